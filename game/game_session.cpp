// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/game_session.h"

#include "game/sentence_tests.h"
#include "game/traditional_input.h"
#include "store/text_cp936.h"

#include <utility>

namespace {

// The code point of the UTF-8 character at pos, and its length in bytes (1 for a byte that
// begins none).
std::pair<char32_t, size_t> CodePointAt(std::string_view text, size_t pos) {
    // Where char is signed, a byte above 0x7F would be negative and pass the first test below as
    // ASCII.
    const auto lead = static_cast<unsigned char>(text[pos]);
    // The lead byte alone gives the length: 0xE9 gives 3, while a continuation byte such as 0xA3
    // falls through to 1.
    const size_t len = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // A sequence cut off by the end of the text is taken as one byte, so nothing is read past the
    // end and a caller adding the length still moves on.
    if (len == 1 || pos + len > text.size()) {
        return {lead, 1};
    }
    // The shift leaves the payload bits of the lead byte: for length 3 the mask is 0x0F. 风 is E9
    // A3 8E: 9, then 0x263, then 0x98CE.
    char32_t cp = lead & (0x3F >> (len - 1));
    for (size_t i = 1; i < len; ++i) {
        cp = (cp << 6) | (static_cast<unsigned char>(text[pos + i]) & 0x3F);
    }
    return {cp, len};
}

// White space of any script, as an input box's text is trimmed of it.
bool IsSpace(char32_t cp) {
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F ||
           cp == 0x205F || cp == 0x3000;
}

// The text without white space at either end.
std::string_view TrimSpaces(std::string_view text) {
    // begin moves only until the first character that is not a space, end moves past every such
    // character. Two spaces, "a b" and one space give begin 2 and end 5, so the inner space stays.
    size_t begin = 0;
    size_t end = 0;
    for (size_t pos = 0; pos < text.size();) {
        const auto [cp, len] = CodePointAt(text, pos);
        pos += len;
        if (!IsSpace(cp)) {
            end = pos;
        } else if (end == 0) {
            begin = pos;
        }
    }
    // With nothing but spaces end is still 0, and the result is empty.
    return end > begin ? text.substr(begin, end - begin) : std::string_view();
}

} // namespace

// FStore is a reference, so the store must outlive the session.
TGameSession::TGameSession(const TPoemStore& store, TSessionDeps deps)
    : FStore(store), FGame(store, std::move(deps.Random), std::move(deps.Clock)) {}

void TGameSession::UseClock(TTurnCountdown::TClock clock) {
    FGame.UseClock(std::move(clock));
}

void TGameSession::Begin(const TGameOptions& options) {
    FSetup.FSourceIndex = 0;
    FSetup.FVersusComputer = false;
    FSetup.FKeyword.clear();
    FSetup.FTheme.clear();
    FSetup.FKeywordMode = true;
    FSetup.FOptions = options;
    FGame.Reset(options);
}

std::string TGameSession::KeywordForm(std::string_view typedUtf8) const {
    // One character: as typed, or simplified when the typed one is in no sentence. The
    // options as chosen apply, not those of the game in progress: the keyword is for the next.
    const auto oneForm = [this](std::string_view utf8) {
        // The result is in code page 936, the form that the setup and the index lookup below work
        // with.
        const std::string asTyped = TrimBytes(Utf8ToAnsi(utf8));
        if (!FSetup.FOptions.TraditionalInput || asTyped.empty()) {
            return asTyped;
        }
        const std::string simplified = TrimBytes(Utf8ToAnsi(SimplifiedUtf8(utf8)));
        // The test handed over asks the index whether any sentence has the character; the choice
        // between the two forms rests on it.
        return PreferredKeywordForm(asTyped, simplified, [this](const std::string& keyword) {
            return !FStore.Index().SentencesWithChar(keyword).empty();
        });
    };
    if (FSetup.FOptions.PlayKind != TPlayKind::TwoKeywords) {
        return oneForm(typedUtf8);
    }
    // 双字: each character on its own, so that one traditional character is simplified
    // whatever the other one is.
    const std::string_view trimmed = TrimSpaces(typedUtf8);
    std::string keywords;
    for (size_t pos = 0; pos < trimmed.size();) {
        // The length is in UTF-8 bytes: 花月 is six bytes, so oneForm runs on bytes 0 to 2 and then
        // 3 to 5.
        const size_t len = CodePointAt(trimmed, pos).second;
        keywords += oneForm(trimmed.substr(pos, len));
        pos += len;
    }
    return keywords;
}

TKeywordChoice TGameSession::ChooseKeyword(std::string_view typedUtf8) {
    const std::string keyword = KeywordForm(typedUtf8);
    // Both refusals return before FSetup is touched, so an earlier keyword or theme survives a bad
    // answer.
    if (keyword.empty()) {
        return TKeywordChoice::Empty;
    }
    if (!KeywordSuitsPlay(keyword, FSetup.FOptions.PlayKind)) {
        return TKeywordChoice::NotTwoDistinct;
    }
    FSetup.FKeyword = keyword;
    FSetup.FTheme.clear();
    FSetup.FKeywordMode = true;
    return TKeywordChoice::Accepted;
}

void TGameSession::ChooseTheme(const std::string& theme) {
    FSetup.FTheme = theme;
    // The keyword goes when a theme comes, and the other way round in ChooseKeyword, so that the
    // setup holds one rule at a time.
    FSetup.FKeyword.clear();
    FSetup.FKeywordMode = false;
}

bool TGameSession::KeywordReady() const {
    // Worked out on each call, not remembered, because the play kind can change after the keyword
    // was taken.
    return FSetup.FKeywordMode && KeywordSuitsPlay(FSetup.FKeyword, FSetup.FOptions.PlayKind);
}

bool TGameSession::ThemeReady() const {
    return !FSetup.FKeywordMode && !FSetup.FTheme.empty();
}

TRuleQuestion TGameSession::RestartQuestion() const {
    if (FSetup.FKeywordMode && !KeywordReady()) {
        return TRuleQuestion::Keyword;
    }
    if (!FSetup.FKeywordMode && !ThemeReady()) {
        return TRuleQuestion::Theme;
    }
    return TRuleQuestion::None;
}

// Tells a keyword that no longer suits the play kind from one never chosen: an empty keyword gives
// false here.
bool TGameSession::KeywordToAskAgain() const {
    return FSetup.FKeywordMode && !FSetup.FKeyword.empty() && !KeywordReady();
}

void TGameSession::Start() {
    const TGameOptions& options = FSetup.FOptions;
    FGame.Start(MakeRule(FSetup.FKeywordMode, FSetup.FKeyword, FSetup.FTheme, options.PlayKind),
                FSetup.FVersusComputer, options, GivenPlayerNames(options),
                GivenPlayerTeams(options));
    // Read after the start, so that a dialog opened at once is held from this game's time and not
    // from a moment in the game before.
    SeenRunning();
}

void TGameSession::StartRoomGame(const TRule& rule) {
    // Works on a copy, so the time limit the player chose stays in the setup for the next ordinary
    // game.
    TGameOptions options = FSetup.FOptions;
    options.TurnTimeLimitSeconds = 0;
    // Names and teams are left to their defaults, whatever the options hold.
    FGame.Start(rule, false, options);
}

TTurnResult TGameSession::Submit(const std::string& line, std::string_view typedUtf8) {
    SeenRunning();
    return FGame.Submit(line, typedUtf8);
}

TTurnResult TGameSession::GiveUp() {
    SeenRunning();
    return FGame.GiveUp();
}

std::optional<THintStep> TGameSession::Hint() {
    SeenRunning();
    return FGame.Hint();
}

// Each tick also moves FLastSeen forward, which keeps short the time that DialogOpened gives back
// to the player.
TTurnResult TGameSession::Tick() {
    SeenRunning();
    return FGame.Tick();
}

void TGameSession::DialogOpened() {
    // The dialog opened some time after the turn was last seen; that time is not counted.
    FGame.HoldCountdownAt(FLastSeen);
}

void TGameSession::DialogClosed() {
    FGame.ReleaseCountdown();
}

bool TGameSession::HoldCountdown() {
    if (!FGame.Playing() || !FGame.Countdown().Running()) {
        return false;
    }
    // Held at the present moment, not at FLastSeen as for a dialog: the time up to this call
    // counts against the turn.
    FGame.HoldCountdownAt(FGame.Countdown().Now());
    return true;
}

void TGameSession::ReleaseCountdown() {
    FGame.ReleaseCountdown();
    // Without this a dialog opened next would hold the countdown at a moment from before the
    // pause.
    SeenRunning();
}

bool TGameSession::ContainsKeyword(const std::string& sentence) const {
    // The leading :: reaches the free function; the bare name would find this method.
    return ::ContainsKeyword(sentence, FGame.Rule().Keyword);
}

bool TGameSession::MatchesTheme(const std::string& sentence) const {
    return ::MatchesTheme(sentence, FGame.Rule().Theme);
}
