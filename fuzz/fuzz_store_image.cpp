// A store image of any bytes: refused, or mapped into a store whose every poem, sentence,
// look-up and character list reads inside the bytes (AddressSanitizer watches).
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/poem_store.h"
#include "store/store_image.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why;
    std::optional<TMappedStore> image = ReadStoreImage(data, size, nullptr, why);
    if (!image) {
        if (why.empty()) {
            std::abort();
        }
        return 0;
    }
    TPoemStore store;
    store.AssignMapped(std::move(image->Poems), std::move(image->Index), image->HasFame, nullptr);
    size_t bytes = 0;
    for (const TStoredPoem poem : store.Poems()) {
        bytes += poem.Title.size() + poem.Author.size() + poem.Dynasty.size() + poem.Content.size();
        for (std::string_view sentence : poem.Sentences) {
            bytes += sentence.size();
            const int found = store.Index().FindPoem(sentence);
            if (found >= store.Count()) {
                std::abort();
            }
            for (uint32_t id : store.Index().SentencesWithChar(sentence.substr(0, 2))) {
                if (id >= store.Index().SentenceCount()) {
                    std::abort();
                }
            }
        }
    }
    for (uint32_t id = 0; id < store.Index().SentenceCount(); ++id) {
        bytes +=
            store.Index().SentenceText(id).size() + static_cast<size_t>(store.Index().PoemOf(id));
    }
    return bytes == SIZE_MAX ? 1 : 0;
}
