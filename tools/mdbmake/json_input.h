// Reads mdbmake's JSON description of a database: tables, their columns and their rows.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "jet/jet_writer.h"

#include <QByteArray>

// Throws std::runtime_error with a message naming the place of the fault, e.g.
// "tables[0].rows[4][2]: a memo column needs a string or null".
TJetDatabase ParseDatabaseJson(const QByteArray& json);
