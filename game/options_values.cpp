// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/options_values.h"

namespace {

struct TLevelName {
    TComputerLevel Level;
    const char* Name;
};
constexpr TLevelName kLevelNames[] = {
    {TComputerLevel::Erudite, "Erudite"},
    {TComputerLevel::Practiced, "Practiced"},
    {TComputerLevel::Beginner, "Beginner"},
};

struct TPlayKindName {
    TPlayKind Kind;
    const char* Name;
};
constexpr TPlayKindName kPlayKindNames[] = {
    {TPlayKind::Plain, "Plain"},
    {TPlayKind::Place, "Place"},
    {TPlayKind::TwoKeywords, "TwoKeywords"},
};

void ReadFlag(const std::string& value, bool& flag) {
    if (value == "1" || value == "true") {
        flag = true;
    } else if (value == "0" || value == "false") {
        flag = false;
    }
}

} // namespace

TGameOptions OptionsFromValues(const TOptionValues& values) {
    TGameOptions options;
    for (const auto& [key, value] : values) {
        if (key == "ComputerLevel") {
            options.ComputerLevel = TGameOptions{}.ComputerLevel;
            for (const TLevelName& name : kLevelNames) {
                if (value == name.Name) {
                    options.ComputerLevel = name.Level;
                }
            }
        } else if (key == "HighlightKeyword") {
            options.HighlightKeyword = TGameOptions{}.HighlightKeyword;
            ReadFlag(value, options.HighlightKeyword);
        } else if (key == "TraditionalInput") {
            options.TraditionalInput = TGameOptions{}.TraditionalInput;
            ReadFlag(value, options.TraditionalInput);
        } else if (key == "SuggestCorrection") {
            options.SuggestCorrection = TGameOptions{}.SuggestCorrection;
            ReadFlag(value, options.SuggestCorrection);
        } else if (key == "Readings") {
            options.Readings = TGameOptions{}.Readings;
            ReadFlag(value, options.Readings);
        } else if (key == "PlayKind") {
            options.PlayKind = TGameOptions{}.PlayKind;
            for (const TPlayKindName& name : kPlayKindNames) {
                if (value == name.Name) {
                    options.PlayKind = name.Kind;
                }
            }
        } else if (key == "TurnTimeLimitSeconds") {
            options.TurnTimeLimitSeconds = TGameOptions{}.TurnTimeLimitSeconds;
            for (int32_t limit : kTurnTimeLimits) {
                if (value == std::to_string(limit)) {
                    options.TurnTimeLimitSeconds = limit;
                }
            }
        }
    }
    return options;
}

TOptionValues OptionsToValues(const TGameOptions& options) {
    const char* level = kLevelNames[0].Name;
    for (const TLevelName& name : kLevelNames) {
        if (name.Level == options.ComputerLevel) {
            level = name.Name;
        }
    }
    const char* playKind = kPlayKindNames[0].Name;
    for (const TPlayKindName& name : kPlayKindNames) {
        if (name.Kind == options.PlayKind) {
            playKind = name.Name;
        }
    }
    TOptionValues values = {
        {"ComputerLevel", level},
        {"HighlightKeyword", options.HighlightKeyword ? "1" : "0"},
        {"TraditionalInput", options.TraditionalInput ? "1" : "0"},
        {"TurnTimeLimitSeconds", std::to_string(options.TurnTimeLimitSeconds)},
        {"SuggestCorrection", options.SuggestCorrection ? "1" : "0"},
    };
    // Written only when turned off, so that the file of someone who keeps the default reads
    // as it did before the option existed; a missing key is the default.
    if (!options.Readings) {
        values.emplace_back("Readings", "0");
    }
    // 普通 is what a file without the key means: a file saved with it stays as it was.
    if (options.PlayKind != TPlayKind::Plain) {
        values.emplace_back("PlayKind", playKind);
    }
    return values;
}
