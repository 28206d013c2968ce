#pragma once
// The classic "set of" an enumeration: [biSystemMenu, biMinimize]. Members
// are added with << and removed with >>, as the classic C++ binding writes it.

#include <cstdint>
#include <initializer_list>

template <typename E> class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> items) {
        for (E item : items)
            bits |= bit(item);
    }

    constexpr bool Contains(E item) const { return (bits & bit(item)) != 0; }
    constexpr bool Empty() const { return bits == 0; }
    constexpr TSet& operator<<(E item) {
        bits |= bit(item);
        return *this;
    }
    constexpr TSet& operator>>(E item) {
        bits &= ~bit(item);
        return *this;
    }
    friend constexpr bool operator==(TSet, TSet) = default;

private:
    static constexpr std::uint64_t bit(E item) {
        return std::uint64_t{1} << static_cast<unsigned>(item);
    }
    std::uint64_t bits = 0;
};
