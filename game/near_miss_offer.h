// The offer of the nearest line after a refusal: the window's side of game/near_miss.h.
#pragma once

#include <QString>
#include <string>

class TfrmMain;

// After CheckAnswer refused checked (the line as the checks took it; typed as it stood in
// the input box): when the line is not in the store, 纠错提示 is on and a near line fits,
// the message line names it and the input box holds it, all selected, so that Enter submits
// it and typing replaces it. Otherwise nothing changes.
void OfferNearMiss(TfrmMain& w, const std::string& checked, const QString& typed);
