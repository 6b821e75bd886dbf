// A message of the loader (store/load/load_store.h) as the box that shows it.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/message_box.h"

struct TLoadMessage;

TMessageBoxCall LoadBox(const TLoadMessage& message);
