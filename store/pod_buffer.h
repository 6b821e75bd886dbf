// A growable array of plain values held in one block (store/large_block.h). A large block is
// mapped memory that grows by remapping its pages, so growing never holds an old and a new
// copy at once (std::vector would copy, and for a moment need both), and giving back unused
// capacity happens in place. A buffer may instead view memory it does not own (a mapped store
// image): it reads it as it is and takes a copy of its own before the first change.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/large_block.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

template <typename T> class TPodBuffer {
    static_assert(std::is_trivially_copyable_v<T>);

  public:
    TPodBuffer() = default;
    TPodBuffer(const TPodBuffer& other) { append(other.data(), other.size()); }
    TPodBuffer(TPodBuffer&& other) noexcept
        : FData(std::exchange(other.FData, nullptr)), FSize(std::exchange(other.FSize, 0)),
          FCapacity(std::exchange(other.FCapacity, 0)), FView(std::exchange(other.FView, false)) {}
    TPodBuffer& operator=(const TPodBuffer& other) {
        if (this != &other) {
            TPodBuffer copy(other);
            swap(copy);
        }
        return *this;
    }
    TPodBuffer& operator=(TPodBuffer&& other) noexcept {
        TPodBuffer moved(std::move(other));
        swap(moved);
        return *this;
    }
    ~TPodBuffer() { Release(); }

    // A buffer reading count values at data, which must outlive it and stay unchanged; it
    // is never written: a change first copies the values into a block of its own.
    static TPodBuffer View(const T* data, size_t count) {
        TPodBuffer view;
        view.FData = const_cast<T*>(data);
        view.FSize = count;
        view.FCapacity = count;
        view.FView = count != 0;
        if (!view.FView) {
            view.FData = nullptr;
        }
        return view;
    }
    bool IsView() const { return FView; }
    // A view becomes a copy of its own; writing through data(), [] or back() needs that.
    void MakeOwn() {
        if (FView) {
            Reallocate(FSize);
        }
    }

    void swap(TPodBuffer& other) noexcept {
        std::swap(FData, other.FData);
        std::swap(FSize, other.FSize);
        std::swap(FCapacity, other.FCapacity);
        std::swap(FView, other.FView);
    }

    size_t size() const { return FSize; }
    bool empty() const { return FSize == 0; }
    T* data() { return FData; }
    const T* data() const { return FData; }
    T& operator[](size_t i) { return FData[i]; }
    const T& operator[](size_t i) const { return FData[i]; }
    T& back() { return FData[FSize - 1]; }
    const T& back() const { return FData[FSize - 1]; }
    const T* begin() const { return FData; }
    const T* end() const { return FData + FSize; }

    void push_back(const T& value) {
        if (FSize == FCapacity) {
            Grow(FSize + 1);
        }
        FData[FSize++] = value;
    }
    void append(const T* values, size_t count) {
        if (count == 0) {
            return;
        }
        if (count > FCapacity - FSize) {
            Grow(FSize + count);
        }
        std::memcpy(FData + FSize, values, count * sizeof(T));
        FSize += count;
    }
    // New elements are zero.
    void resize(size_t count) {
        if (count > FCapacity) {
            Reallocate(count);
        }
        if (count > FSize) {
            std::memset(static_cast<void*>(FData + FSize), 0, (count - FSize) * sizeof(T));
        }
        FSize = count;
    }
    // Drops the elements from count on; the capacity stays.
    void truncate(size_t count) {
        if (count < FSize) {
            FSize = count;
        }
    }
    void reserve(size_t count) {
        if (count > FCapacity) {
            Reallocate(count);
        }
    }
    void shrink_to_fit() {
        if (FSize == 0) {
            clear();
        } else if (FSize < FCapacity) {
            Reallocate(FSize);
        }
    }
    // Empties the buffer and gives its memory back.
    void clear() {
        Release();
        FData = nullptr;
        FSize = 0;
        FCapacity = 0;
    }

  private:
    void Grow(size_t least) {
        if (least > kMost) {
            throw std::bad_alloc();
        }
        size_t capacity = FCapacity < 16 ? 16 : FCapacity;
        while (capacity < least) {
            capacity = capacity > kMost / 2 ? kMost : capacity * 2;
        }
        Reallocate(capacity);
    }
    void Reallocate(size_t capacity) {
        if (capacity > kMost) {
            throw std::bad_alloc();
        }
        if (FView) {
            // Viewed memory is never resized in place: its values move into a block of our own.
            T* own = static_cast<T*>(ResizeBlock(nullptr, 0, capacity * sizeof(T)));
            std::memcpy(static_cast<void*>(own), FData, std::min(FSize, capacity) * sizeof(T));
            FData = own;
            FCapacity = capacity;
            FView = false;
            return;
        }
        FData = static_cast<T*>(ResizeBlock(FData, FCapacity * sizeof(T), capacity * sizeof(T)));
        FCapacity = capacity;
    }

    void Release() {
        if (!FView) {
            FreeBlock(FData, FCapacity * sizeof(T));
        }
        FView = false;
    }

    static constexpr size_t kMost = static_cast<size_t>(-1) / 2 / sizeof(T);

    T* FData = nullptr;
    size_t FSize = 0;
    size_t FCapacity = 0;
    bool FView = false; // FData is not ours (FCapacity is then FSize)
};
