// Work that may crash or never end, done in a child process: the program reads what the child
// writes, frame by frame, and a child that dies, goes quiet for too long or writes garbage
// ends as an error instead of taking the program with it. (Used for mdbtools, which can
// crash or loop on a damaged .mdb file.)
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

// One message from the child: a kind letter and a list of byte strings.
struct TChildFrame {
    char Kind = 0;
    std::vector<std::string> Items;
};

// The child's end of the pipe.
class TChildFrameWriter {
  public:
    explicit TChildFrameWriter(int fd) : FFd(fd) {}
    // Kinds 'X' and 'Z' are the reader's own (error, end).
    void Write(char kind, const std::vector<std::string>& items);

  private:
    int FFd;
};

class TChildReader {
  public:
    using TWork = std::function<void(TChildFrameWriter&)>;

    // Starts the work in a forked child (standard input and output to /dev/null, default
    // crash signals, never back into the program's own exit code). An exception the work
    // throws reaches the parent as TDbError with its message. failureMessage is the TDbError
    // message when the child crashes, is killed, stays quiet longer than quietLimit or breaks
    // the framing. Throws TDbError when no child can be started.
    TChildReader(TWork work, std::chrono::milliseconds quietLimit, std::string failureMessage);
    ~TChildReader();
    TChildReader(const TChildReader&) = delete;
    TChildReader& operator=(const TChildReader&) = delete;

    // The next frame the work wrote; false once the work has returned (the child is then
    // reaped). Throws TDbError as above; after a throw the child is gone.
    bool Next(TChildFrame& frame);

  private:
    void ReadExactly(char* buffer, size_t size);
    [[noreturn]] void Fail(const std::string& message);
    void Stop();

    pid_t FPid = -1;
    int FFd = -1;
    std::chrono::milliseconds FQuietLimit;
    std::string FFailureMessage;
};
