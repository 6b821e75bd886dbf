// The class round's texts on the screen, in code page 936.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "classround/class_client.h"

#include <string>

// Why a call was refused, as the message line says it.
std::string RefusalText(TClassRefusal refusal);

// The history's line for one entry ("小明：花落知多少", "小红 加入了", …); empty for entries
// the history does not show.
std::string EntryText(const TRoomEntry& entry);

// The message line: whose turn it is (or that the round waits, is paused or is over).
std::string ClassTurnText(const TRoomView& view, int ownSeat);

// Every seat with its score, one line each, in joining order (with teams: the teams' sums
// first).
std::string ClassScoresText(const TRoomView& view);
