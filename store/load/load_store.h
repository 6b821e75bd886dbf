// Loading a body of poems without a window: from the local Access file, from the remote
// database, or, for the shipped 其他诗词, from its store image when the image matches. The
// result is data: the poems (or the mapped store), whether the source had fame, the boxes
// to show and the failure to pass on. The caller shows progress and boxes as it likes;
// callbacks may come from whatever thread runs the load.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/index_prework.h"
#include "store/poem_array.h"
#include "store/poem_store.h"
#include "store/store_image.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct TLoadRequest {
    int Source = 0;               // index into kPoemSources
    std::string ProgramDir;       // with its trailing separator: db21.mdb, poems.sqlite, the image
    std::string JetReaderPath;    // the program that reads db21.mdb (store/db/jet_provider.h)
    std::string DatabasePassword; // UTF-8
    std::string RemoteConnectionString; // UTF-8; never logged or shown
    bool UseImage = true;               // false: always read the rows
};

struct TLoadEvents {
    // The remote source was reached; the load goes on when this returns (the caller shows
    // "连接成功" and waits for the user).
    std::function<void()> Connected;
    // The rows are about to be read: total rows announced by the server's count.
    std::function<void(int64_t total)> RowsStarting;
    // After every row, stored or dropped, with the number of poems stored so far.
    std::function<void(int32_t stored, int64_t total)> AfterRow;
};

enum class TLoadIcon { Information, Warning, Error };

struct TLoadMessage {
    std::string TextAnsi;
    std::string CaptionAnsi;
    TLoadIcon Icon = TLoadIcon::Error;
    bool operator==(const TLoadMessage&) const = default;
};

struct TLoadResult {
    // The rows read (what was read before a failure included), or the mapped store.
    TPoemArray Poems;
    bool HasFame = false;
    std::unique_ptr<TIndexParts> Parts;
    // The index over Poems, built on the loading thread (left unbuilt when that ran out of
    // memory: AssignLoaded then tries again and reports the failure).
    TPoemIndex Index;
    bool IndexBuilt = false;
    std::optional<TMappedStore> Mapped;
    // Boxes to show once the load is over, in order.
    std::vector<TLoadMessage> Messages;
    // A failure the loader does not handle (a database error, out of memory): the caller
    // passes it on after taking the poems read before it.
    std::exception_ptr Failure;
    // Why the image of 其他诗词 was not used although it was looked for (one line for the log).
    std::string ImageNote;
    // The remote source could not be reached: nothing was read at all.
    bool NotConnected = false;
};

// Runs the load. Never throws: every failure ends in Messages or Failure.
TLoadResult LoadSource(const TLoadRequest& request, const TLoadEvents& events = {});

// Puts what the load gave into the store (replacing everything in it). Out of memory while
// building the index throws, leaving the store empty.
void AssignLoaded(TPoemStore& store, TLoadResult& result);

// The box for a load that stored no poem, or nothing when it stored some.
std::optional<TLoadMessage> EmptyResultMessage(int source, int32_t stored);
