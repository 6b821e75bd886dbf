// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/line_check.h"

#include "game/traditional_input.h"
#include "store/lookups.h"
#include "store/text_cp936.h"

#include <algorithm>
#include <istream>
#include <ostream>

namespace {

// The verdict of the game's checks when no rule applies and nothing was said.
TAnswerVerdict VerdictWithoutRule(const TPoemStore& store, bool readings, const std::string& line) {
    if (line.empty()) {
        return TAnswerVerdict::Empty;
    }
    const TFoundLine found = FindLine(line, store.Poems(), store.Count(), &store.Index(), readings);
    return found.Found() ? TAnswerVerdict::Accepted : TAnswerVerdict::NotInStore;
}

} // namespace

TLineCheck CheckLine(const TPoemStore& store, const TGameOptions& options,
                     std::string_view utf8Line) {
    const std::string typed = TrimBytes(Utf8ToAnsi(utf8Line));
    std::string line = typed;
    if (options.TraditionalInput) {
        const std::string simplified = TrimBytes(Utf8ToAnsi(SimplifiedUtf8(utf8Line)));
        line = PreferredAnswerForm(typed, simplified, [&](const std::string& form) {
            return VerdictWithoutRule(store, options.Readings, form);
        });
    }
    TLineCheck check;
    check.Verdict = VerdictWithoutRule(store, options.Readings, line);
    if (check.Verdict == TAnswerVerdict::Accepted) {
        const TFoundLine found =
            FindLine(line, store.Poems(), store.Count(), &store.Index(), options.Readings);
        check.Reference = ReferenceOf(store.Poem(found.Poem));
    }
    return check;
}

TLineCheckCounts CheckLines(const TPoemStore& store, const TGameOptions& options, std::istream& in,
                            std::ostream& out) {
    TLineCheckCounts counts;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (counts.Lines == 0 && line.starts_with("\xEF\xBB\xBF")) {
            line.erase(0, 3);
        }
        ++counts.Lines;
        const TLineCheck check = CheckLine(store, options, line);
        std::replace(line.begin(), line.end(), '\t', ' ');
        out << line << '\t';
        if (check.Verdict == TAnswerVerdict::Accepted) {
            out << "ok\t" << AnsiToUtf8(check.Reference);
        } else {
            ++counts.Refused;
            out << AnsiToUtf8(VerdictMessage(check.Verdict, std::string()));
        }
        out << '\n';
    }
    out.flush();
    return counts;
}
