// A whole file mapped read-only into memory, shared with every other process that maps it,
// and the warming of its pages: a mapping's pages are first touched on a thread of their own,
// so that the first reads through it do not each stop for a page fault.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class TMappedFile {
  public:
    // The file mapped, or null with why set (missing, unreadable, empty, not a regular file).
    static std::unique_ptr<TMappedFile> Open(const std::string& path, std::string& why);
    ~TMappedFile();
    TMappedFile(const TMappedFile&) = delete;
    TMappedFile& operator=(const TMappedFile&) = delete;

    const unsigned char* Data() const { return FData; }
    size_t Size() const { return FSize; }

    struct TByteRange {
        size_t Offset = 0;
        size_t Length = 0;
    };
    // Faults in the pages of file's byte ranges (clipped to the file), in the order given, on
    // a thread the process keeps for this; returns at once. The thread holds the mapping only
    // while it touches one block of it, so that dropping the last other owner unmaps it soon
    // after and never under the thread's reads. A later call replaces what is left of an
    // earlier one. Nothing happens when no thread can be had.
    static void WarmInBackground(const std::shared_ptr<const TMappedFile>& file,
                                 std::vector<TByteRange> ranges);
    // Waits until the warming thread has nothing left to do.
    static void WaitForWarming();

  private:
    TMappedFile(const unsigned char* data, size_t size) : FData(data), FSize(size) {}

    const unsigned char* FData;
    size_t FSize;
};
