// Reading the rows of a poem table into poem records: the one place that maps the columns
// CONTENT, TITLE, AUTHOR, DYNASTY, FAME and READINGS to a record. No widgets: the window shows the
// progress it is told about through a callback.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/db/poem_sources.h"
#include "store/index_prework.h"
#include "store/poem_array.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TDbConnection;
class TDbQuery;

// What the rows of one result gave.
struct TPoemRows {
    TPoemArray Poems;
    // The result had a FAME column (ASCII case aside).
    bool HasFame = false;
    // When set, every stored poem's sentences go to it as well, so that the index is mostly
    // worked out by the time the rows end.
    std::unique_ptr<TIndexPrework> Prework;

    // Ends the prework: parts for exactly the sentences of Poems, or null (none was started,
    // or it failed: the index is then built from the poems alone). Never throws.
    std::unique_ptr<TIndexParts> FinishPrework();
};

// Called after every row, stored or dropped, with the number of poems stored so far.
using TRowProgress = std::function<void(int32_t stored)>;

// Reads every row of the open query, from its first row to the end, into rows. A row whose
// content has no sentence is dropped; a poem without a title is named displayNameAnsi
// followed by its 1-based place among the stored poems. Database errors pass on as
// TDbError; the poems read before one stay in rows.
void ReadPoemRows(TDbQuery& query, const std::string& displayNameAnsi, TPoemRows& rows,
                  const TRowProgress& afterRow = {});

// Runs the rows query of the source on an open connection and reads its rows as above.
// expectedRows, when known (the row count of a remote source), sizes the records once, and
// when it is large the index is worked out beside the reading (TPoemRows::Prework).
void ReadSourceRows(TDbConnection& connection, const TPoemSource& source, TPoemRows& rows,
                    const TRowProgress& afterRow = {}, int64_t expectedRows = 0);
