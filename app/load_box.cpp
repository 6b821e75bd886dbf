// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/load_box.h"

#include "store/load/load_store.h"

TMessageBoxCall LoadBox(const TLoadMessage& message) {
    TMsgIcon icon = TMsgIcon::Error;
    switch (message.Icon) {
    case TLoadIcon::Information:
        icon = TMsgIcon::Information;
        break;
    case TLoadIcon::Warning:
        icon = TMsgIcon::Warning;
        break;
    case TLoadIcon::Error:
        break;
    }
    return {message.TextAnsi, message.CaptionAnsi, icon};
}
