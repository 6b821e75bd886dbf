// Helpers for the game's tests: texts, small stores and the literal scans that the index
// and the computer's pool must agree with.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/sentence_tests.h"
#include "game/used_sentences.h"
#include "store/poem_array.h"
#include "store/sentence_split.h"
#include "store/text_cp936.h"

#include <algorithm>
#include <string>
#include <vector>

// UTF-8 literal to code page 936.
inline std::string G(const char* utf8) {
    return Utf8ToAnsi(utf8);
}

// A poem whose sentences are cut from its content, as the loader does it.
inline TPoemRecord MakePoem(const char* title, const char* author, const char* dynasty,
                            const char* content) {
    TPoemRecord poem{G(title), G(author), G(dynasty), G(content), {}};
    int count = 0;
    SplitSentences(poem.Content, poem.Sentences, count);
    return poem;
}

// Five sentences with 月, in store order: 床前明月光, 举头望明月 (poem 0), 举杯邀明月 (1),
// 海上明月共潮生 (2), 月落乌啼霜满天 (3).
inline TPoemArray MoonPoems() {
    return {
        MakePoem("静夜思", "李白", "唐", "床前明月光，疑是地上霜。举头望明月，低头思故乡。"),
        MakePoem("月下独酌", "李白", "唐", "花间一壶酒，独酌无相亲。举杯邀明月，对影成三人。"),
        MakePoem("春江花月夜", "张若虚", "", "春江潮水连海平，海上明月共潮生。"),
        MakePoem("枫桥夜泊", "张继", "唐", "月落乌啼霜满天，江枫渔火对愁眠。"),
    };
}

struct TScanCandidate {
    int Poem;
    int Sentence;
    bool operator==(const TScanCandidate&) const = default;
};

// The computer's candidates by a scan of records 0..count-1: fitting, not said, in order.
inline std::vector<TScanCandidate> ScanCandidates(const TPoemArray& poems, int count,
                                                  const TRule& rule, const TUsedSentences& used) {
    std::vector<TScanCandidate> out;
    const int n = std::min(count, static_cast<int>(poems.size()));
    for (int i = 0; i < n; ++i) {
        const auto& sentences = poems[static_cast<size_t>(i)].Sentences;
        for (int j = 0; j < static_cast<int>(sentences.size()); ++j) {
            const std::string t(sentences[static_cast<size_t>(j)]);
            if (!used.Contains(t) && FitsRule(t, rule)) {
                out.push_back({i, j});
            }
        }
    }
    return out;
}
