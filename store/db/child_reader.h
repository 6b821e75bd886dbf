// Work that may crash or never end, done by a reader program in a process of its own: the
// program sends requests and reads the answers frame by frame, and a reader that dies, goes
// quiet for too long or writes garbage ends as an error instead of taking the program with
// it. (Used for mdbtools, which can crash or loop on a damaged .mdb file.)
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/db/child_frames.h"
#include "store/db/child_process.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

class TChildReader {
  public:
    // Starts argv with one end of a socket pair as the child's descriptor channelFd (its
    // standard descriptors go to /dev/null). failureMessage is the TDbError message when the
    // child crashes, is killed, stays quiet longer than quietLimit or breaks the framing.
    // Throws TDbError when no child can be started.
    TChildReader(const std::vector<std::string>& argv, int channelFd,
                 std::chrono::milliseconds quietLimit, std::string failureMessage);
    ~TChildReader();
    TChildReader(const TChildReader&) = delete;
    TChildReader& operator=(const TChildReader&) = delete;

    void SetFailureMessage(std::string message) { FFailureMessage = std::move(message); }

    // Sends a request. Throws TDbError (the failure message) when the child has gone.
    void Send(char kind, const std::vector<std::string>& items);

    // The next frame of the current answer; false at its end (a 'Z' frame), the child then
    // waits for the next request. An 'X' frame throws TDbError with its message; the child
    // stays. Throws TDbError with the failure message as above; the child is then gone.
    bool Next(TChildFrame& frame);

    // False once the child has failed or been stopped.
    bool Running() const { return FFd >= 0; }
    // Ends the child at once (it is killed and reaped).
    void Stop();

  private:
    void ReadExactly(char* buffer, size_t size);
    [[noreturn]] void Fail(const std::string& message);

    std::unique_ptr<TChildProcess> FChild;
    int FFd = -1;
    std::chrono::milliseconds FQuietLimit;
    std::string FFailureMessage;
};
