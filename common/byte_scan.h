// Eight bytes at a time: finding given byte values in a 64-bit word of text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace byte_scan {

inline constexpr std::uint64_t kOnes = 0x0101010101010101u;
inline constexpr std::uint64_t kHighs = 0x8080808080808080u;

// The `N` bytes at `p` as one number whose lowest byte is p[0], on any
// machine.
template <std::size_t N>
inline std::uint64_t load_bytes(const char* p) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  std::uint64_t w = 0;
  std::memcpy(&w, p, N);  // the machine's own order is this one
  return w;
#else
  std::uint64_t w = 0;
  for (std::size_t i = N; i-- > 0;) w = w << 8 | static_cast<unsigned char>(p[i]);
  return w;
#endif
}

// The eight bytes at `p`, as load_bytes reads them.
inline std::uint64_t load(const char* p) { return load_bytes<8>(p); }

// The four bytes at `p` in the same way, in the low half of the number.
inline std::uint64_t load4(const char* p) { return load_bytes<4>(p); }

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
