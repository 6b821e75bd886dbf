// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/traditional_input.h"

#include "store/text_cp936.h"

#include <cstdint>
#include <opencc.h>

namespace {

// The converter is loaded once, on first use, and kept for the run.
class TConverter {
  public:
    TConverter() : FHandle(opencc_open(OPENCC_DEFAULT_CONFIG_TRAD_TO_SIMP)) {}
    ~TConverter() {
        if (Available()) {
            opencc_close(FHandle);
        }
    }
    TConverter(const TConverter&) = delete;
    TConverter& operator=(const TConverter&) = delete;

    bool Available() const {
        return FHandle != reinterpret_cast<opencc_t>(static_cast<intptr_t>(-1));
    }

    std::string Convert(std::string_view utf8) const {
        if (!Available() || utf8.empty()) {
            return std::string(utf8);
        }
        char* out = opencc_convert_utf8(FHandle, utf8.data(), utf8.size());
        if (out == nullptr) {
            return std::string(utf8);
        }
        std::string result(out);
        opencc_convert_utf8_free(out);
        return result;
    }

  private:
    opencc_t FHandle;
};

const TConverter& Converter() {
    static const TConverter converter;
    return converter;
}

int Progress(TAnswerVerdict verdict) {
    switch (verdict) {
    case TAnswerVerdict::Empty:
        return 0;
    case TAnswerVerdict::MissingKeyword:
    case TAnswerVerdict::OffTheme:
    case TAnswerVerdict::WrongPlace:
    case TAnswerVerdict::MissingKeywords:
        return 1;
    case TAnswerVerdict::NotInStore:
        return 2;
    case TAnswerVerdict::AlreadySaid:
        return 3; // a line of the poems, said before
    case TAnswerVerdict::Accepted:
        return 4;
    }
    return 0;
}

} // namespace

std::string SimplifiedUtf8(std::string_view utf8) {
    return Converter().Convert(utf8);
}

std::string SimplifiedAnsi(std::string_view ansi) {
    return Utf8ToAnsi(SimplifiedUtf8(AnsiToUtf8(ansi)));
}

bool TraditionalConversionAvailable() {
    return Converter().Available();
}

const std::string&
PreferredAnswerForm(const std::string& typed, const std::string& simplified,
                    const std::function<TAnswerVerdict(const std::string&)>& verdictOf) {
    if (simplified == typed) {
        return typed;
    }
    const TAnswerVerdict asTyped = verdictOf(typed);
    if (asTyped == TAnswerVerdict::Accepted) {
        return typed;
    }
    return Progress(verdictOf(simplified)) > Progress(asTyped) ? simplified : typed;
}

const std::string& PreferredKeywordForm(const std::string& typed, const std::string& simplified,
                                        const std::function<bool(const std::string&)>& occurs) {
    if (simplified == typed || simplified.empty() || occurs(typed)) {
        return typed;
    }
    return simplified;
}
