// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/load_box.h"

#include "store/load/load_store.h"

#include <cstddef>

TMessageBoxCall LoadBox(const TLoadMessage& message) {
    // The loader's icons in the order TLoadIcon lists them.
    static constexpr TMsgIcon kIcons[] = {TMsgIcon::Information, TMsgIcon::Warning,
                                          TMsgIcon::Error};
    const auto at = static_cast<size_t>(message.Icon);
    return {message.TextAnsi, message.CaptionAnsi,
            at < std::size(kIcons) ? kIcons[at] : TMsgIcon::Error};
}
