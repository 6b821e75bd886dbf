// One iterator for the store's sequences (a poem's sentences, the poems of the store, a
// posting list): each sequence writes only a cursor that reads the element it stands on,
// steps to the next and compares with another cursor. A cursor that can also jump by n
// and measure the distance to another (Advance, Distance) gives a random-access iterator;
// one that only steps, a forward one. Elements are read by value (views, numbers).
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <compare>
#include <concepts>
#include <cstddef>
#include <iterator>
#include <type_traits>
#include <utility>

// Default construction is not asked of the cursor here: a cursor nested in its sequence's
// class is not default-constructible until that class is complete.
template <typename TCursor>
concept TSteppingCursor = std::copyable<TCursor> && std::equality_comparable<TCursor> &&
    requires(TCursor c, const TCursor& k) {
    k.Read();
    c.Next();
};

template <typename TCursor>
concept TJumpingCursor = TSteppingCursor<TCursor> &&
    requires(TCursor c, const TCursor& k, std::ptrdiff_t n) {
    c.Advance(n);
    { k.Distance(k) } -> std::convertible_to<std::ptrdiff_t>;
};

template <TSteppingCursor TCursor> class TCursorIterator {
  public:
    using value_type = std::remove_cvref_t<decltype(std::declval<const TCursor&>().Read())>;
    using reference = value_type;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using iterator_category =
        std::conditional_t<TJumpingCursor<TCursor>, std::random_access_iterator_tag,
                           std::forward_iterator_tag>;

    TCursorIterator() = default;
    explicit TCursorIterator(TCursor cursor) : FCursor(std::move(cursor)) {}

    reference operator*() const { return FCursor.Read(); }
    TCursorIterator& operator++() {
        FCursor.Next();
        return *this;
    }
    TCursorIterator operator++(int) {
        TCursorIterator before = *this;
        FCursor.Next();
        return before;
    }
    bool operator==(const TCursorIterator& other) const { return FCursor == other.FCursor; }

    reference operator[](difference_type n) const requires TJumpingCursor<TCursor> {
        TCursor at = FCursor;
        at.Advance(n);
        return at.Read();
    }
    TCursorIterator& operator--() requires TJumpingCursor<TCursor> {
        FCursor.Advance(-1);
        return *this;
    }
    TCursorIterator operator--(int) requires TJumpingCursor<TCursor> {
        TCursorIterator before = *this;
        FCursor.Advance(-1);
        return before;
    }
    TCursorIterator& operator+=(difference_type n) requires TJumpingCursor<TCursor> {
        FCursor.Advance(n);
        return *this;
    }
    TCursorIterator& operator-=(difference_type n) requires TJumpingCursor<TCursor> {
        FCursor.Advance(-n);
        return *this;
    }
    friend TCursorIterator operator+(TCursorIterator it,
                                     difference_type n) requires TJumpingCursor<TCursor> {
        return it += n;
    }
    friend TCursorIterator operator+(difference_type n,
                                     TCursorIterator it) requires TJumpingCursor<TCursor> {
        return it += n;
    }
    friend TCursorIterator operator-(TCursorIterator it,
                                     difference_type n) requires TJumpingCursor<TCursor> {
        return it -= n;
    }
    friend difference_type operator-(const TCursorIterator& a,
                                     const TCursorIterator& b) requires TJumpingCursor<TCursor> {
        return a.FCursor.Distance(b.FCursor);
    }
    std::strong_ordering
    operator<=>(const TCursorIterator& other) const requires TJumpingCursor<TCursor> {
        return FCursor.Distance(other.FCursor) <=> 0;
    }

  private:
    TCursor FCursor{};
};
