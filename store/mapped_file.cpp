// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/mapped_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

std::unique_ptr<TMappedFile> TMappedFile::Open(const std::string& path, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) {
        why = "not a regular file with contents";
        ::close(fd);
        return nullptr;
    }
    const auto size = static_cast<size_t>(st.st_size);
    void* data = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
    const int mapError = errno;
    ::close(fd); // the mapping keeps the file
    if (data == MAP_FAILED) {
        why = std::strerror(mapError);
        return nullptr;
    }
    return std::unique_ptr<TMappedFile>(
        new TMappedFile(static_cast<const unsigned char*>(data), size));
}

TMappedFile::~TMappedFile() {
    ::munmap(const_cast<unsigned char*>(FData), FSize);
}

namespace {

// Maps the pages of [at, at + length) into the process's page tables. at is page-aligned.
void Populate(const unsigned char* at, size_t length, size_t page) {
#ifdef MADV_POPULATE_READ
    // One call for the whole block; kernels before 5.14 do not know it (EINVAL).
    static std::atomic<bool> madviseWorks{true};
    if (madviseWorks.load(std::memory_order_relaxed)) {
        if (::madvise(const_cast<unsigned char*>(at), length, MADV_POPULATE_READ) == 0) {
            return;
        }
        if (errno != EINVAL && errno != ENOSYS) {
            return; // EFAULT (the file shrank under us): touching it would raise SIGBUS
        }
        madviseWorks.store(false, std::memory_order_relaxed);
    }
#endif
    for (size_t i = 0; i < length; i += page) {
        (void)*static_cast<const volatile unsigned char*>(at + i);
    }
}

// The one thread that warms mappings, started by the first request and joined at exit.
class TPageWarmer {
  public:
    static TPageWarmer& Instance() {
        static TPageWarmer warmer;
        return warmer;
    }

    ~TPageWarmer() {
        {
            std::lock_guard lock(FMutex);
            FQuit = true;
            FJob.reset();
        }
        FWake.notify_all();
        if (FThread.joinable()) {
            FThread.join();
        }
    }

    void Start(std::weak_ptr<const TMappedFile> file, std::vector<TMappedFile::TByteRange> ranges) {
        std::lock_guard lock(FMutex);
        if (!FThread.joinable()) {
            try {
                FThread = std::thread([this] { Run(); });
            } catch (const std::system_error&) {
                return; // the reads fault their pages in themselves
            }
        }
        FJob = TJob{std::move(file), std::move(ranges)};
        FNewJob = true;
        FWake.notify_all();
    }

    void WaitIdle() {
        std::unique_lock lock(FMutex);
        FIdle.wait(lock, [this] { return !FJob && !FBusy; });
    }

  private:
    struct TJob {
        std::weak_ptr<const TMappedFile> File;
        std::vector<TMappedFile::TByteRange> Ranges;
    };
    // Small enough that a dropped mapping is let go of soon, large enough that the calls
    // cost nothing beside the faults.
    static constexpr size_t kBlock = size_t{1} << 20;

    void Run() {
        // Below the threads that play and paint: this only saves them faults later.
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
        const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
        std::unique_lock lock(FMutex);
        for (;;) {
            FWake.wait(lock, [this] { return FQuit || FJob.has_value(); });
            if (FQuit) {
                return;
            }
            TJob job = std::move(*FJob);
            FJob.reset();
            FNewJob = false;
            FBusy = true;
            lock.unlock();
            Warm(job, page);
            job = TJob{};
            lock.lock();
            FBusy = false;
            if (!FJob) {
                FIdle.notify_all();
            }
        }
    }

    void Warm(const TJob& job, size_t page) {
        for (const TMappedFile::TByteRange& range : job.Ranges) {
            size_t at = range.Offset / page * page;
            for (;;) {
                if (FQuit || FNewJob) {
                    return;
                }
                // Held only for this block: the last owner may let go in between.
                const std::shared_ptr<const TMappedFile> file = job.File.lock();
                if (!file) {
                    return;
                }
                const size_t end = std::min(range.Offset + range.Length, file->Size());
                if (range.Offset >= end || at >= end) {
                    break;
                }
                const size_t length = std::min(kBlock, end - at);
                Populate(file->Data() + at, length, page);
                at += length;
            }
        }
    }

    std::mutex FMutex;
    std::condition_variable FWake;
    std::condition_variable FIdle;
    std::optional<TJob> FJob;
    std::atomic<bool> FQuit{false};
    std::atomic<bool> FNewJob{false};
    bool FBusy = false;
    std::thread FThread;
};

} // namespace

void TMappedFile::WarmInBackground(const std::shared_ptr<const TMappedFile>& file,
                                   std::vector<TByteRange> ranges) {
    if (file) {
        TPageWarmer::Instance().Start(file, std::move(ranges));
    }
}

void TMappedFile::WaitForWarming() {
    TPageWarmer::Instance().WaitIdle();
}
