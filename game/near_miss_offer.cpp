#include "game/near_miss_offer.h"

#include "game/answer_check.h"
#include "game/near_miss.h"
#include "game/traditional_input.h"
#include "game/window_helpers.h"

void OfferNearMiss(TfrmMain& w, const std::string& checked, const QString& typed) {
    if (!OptionsInForce(w).SuggestCorrection || w.FInputEdit == nullptr) {
        return;
    }
    const TRule rule = CurrentRule(w);
    if (CheckAnswerRules(checked, rule, w.FUsedSentences.get(), w.FPoems, w.FPoemCount,
                         &w.FPoemIndex) != TAnswerVerdict::NotInStore) {
        return;
    }
    // With traditional input the simplified form is searched too: the check keeps the form
    // as typed when neither is in the store.
    std::vector<std::string> forms{checked};
    if (OptionsInForce(w).TraditionalInput) {
        const QByteArray utf8 = typed.toUtf8();
        forms.push_back(TrimBytes(Utf8ToAnsi(
            SimplifiedUtf8(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size()))))));
    }
    const std::optional<TNearMiss> best =
        BestNearMiss(w.FPoems, w.FPoemIndex, rule, w.FUsedSentences.get(), forms);
    if (!best) {
        return;
    }
    SetCaption(w.FMessageLabel, NearMissMessage(best->Sentence));
    w.FInputEdit->setText(AnsiToQString(best->Sentence));
    w.FInputEdit->selectAll();
}
