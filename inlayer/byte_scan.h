// Eight bytes at a time: finding given byte values in a 64-bit word of text.
#pragma once

#include <cstdint>

namespace byte_scan {

inline constexpr std::uint64_t kOnes = 0x0101010101010101u;
inline constexpr std::uint64_t kHighs = 0x8080808080808080u;

// The eight bytes at `p` as one number whose lowest byte is p[0], on any
// machine (compilers make this a single load where the machine's order
// already is so).
inline std::uint64_t load(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return std::uint64_t{b[0]} | std::uint64_t{b[1]} << 8 | std::uint64_t{b[2]} << 16 |
         std::uint64_t{b[3]} << 24 | std::uint64_t{b[4]} << 32 | std::uint64_t{b[5]} << 40 |
         std::uint64_t{b[6]} << 48 | std::uint64_t{b[7]} << 56;
}

// The four bytes at `p` in the same way, in the low half of the number.
inline std::uint64_t load4(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return std::uint64_t{b[0]} | std::uint64_t{b[1]} << 8 | std::uint64_t{b[2]} << 16 |
         std::uint64_t{b[3]} << 24;
}

// Marks the zero bytes of `w` by their top bit. The lowest mark is always
// right; a mark above it may be false, so only the first one is read.
constexpr std::uint64_t zero_marks(std::uint64_t w) { return (w - kOnes) & ~w & kHighs; }

// Marks the bytes of `w` that are `c`, as zero_marks does.
constexpr std::uint64_t marks(std::uint64_t w, unsigned char c) {
  return zero_marks(w ^ (kOnes * c));
}

// The index (0 to 7) of the first marked byte of a nonzero set of marks.
constexpr unsigned first_mark(std::uint64_t m) {
  // The lowest mark alone, moved to the lowest bit of its byte, picks by
  // multiplication one byte of a table of indices into the top byte.
  const std::uint64_t lowest = (m & (~m + 1)) >> 7;
  return static_cast<unsigned>((lowest * 0x0001020304050607u) >> 56);
}

}  // namespace byte_scan
