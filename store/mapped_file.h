// A whole file mapped read-only into memory, shared with every other process that maps it.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <memory>
#include <string>

class TMappedFile {
  public:
    // The file mapped, or null with why set (missing, unreadable, empty, not a regular file).
    static std::unique_ptr<TMappedFile> Open(const std::string& path, std::string& why);
    ~TMappedFile();
    TMappedFile(const TMappedFile&) = delete;
    TMappedFile& operator=(const TMappedFile&) = delete;

    const unsigned char* Data() const { return FData; }
    size_t Size() const { return FSize; }

  private:
    TMappedFile(const unsigned char* data, size_t size) : FData(data), FSize(size) {}

    const unsigned char* FData;
    size_t FSize;
};
