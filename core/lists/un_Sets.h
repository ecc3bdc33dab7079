/*
 * Set arithmetic on one 64-bit word: + is union, - difference and * intersection, with equality
 * comparing the words.
 */
#pragma once
// A small set of enumeration members, held as bits by ordinal (at most 64 members).
#include <cstdint>
#include <initializer_list>
#include <type_traits>

template <class E>
class TSet {
    static_assert(std::is_enum_v<E>, "TSet needs an enumeration");

public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> members) {
        for (E m : members) FBits |= Bit(m);
    }

    constexpr bool Contains(E m) const { return (FBits & Bit(m)) != 0; }
    constexpr TSet& Include(E m) { FBits |= Bit(m); return *this; }
    constexpr TSet& Exclude(E m) { FBits &= ~Bit(m); return *this; }
    constexpr bool IsEmpty() const { return FBits == 0; }
    constexpr std::uint64_t Bits() const { return FBits; }

    constexpr TSet operator+(TSet o) const { return FromBits(FBits | o.FBits); }
    constexpr TSet operator-(TSet o) const { return FromBits(FBits & ~o.FBits); }
    constexpr TSet operator*(TSet o) const { return FromBits(FBits & o.FBits); }
    constexpr TSet& operator+=(TSet o) { FBits |= o.FBits; return *this; }
    constexpr TSet& operator-=(TSet o) { FBits &= ~o.FBits; return *this; }
    constexpr bool operator==(const TSet&) const = default;

    // Takes the bits as they are, so a bit that belongs to no member still counts in IsEmpty and
    // in comparisons.
    static constexpr TSet FromBits(std::uint64_t bits) { TSet s; s.FBits = bits; return s; }

private:
    // Ordinals must lie in 0 to 63, as a larger shift is undefined. Ordinals 0 and 2 together give
    // 1 + 4 = 5.
    static constexpr std::uint64_t Bit(E m) { return std::uint64_t(1) << static_cast<unsigned>(m); }
    std::uint64_t FBits = 0;
};
