// String literals, prologue calls and justification words.
#include "postscript_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "byte_scan.h"

namespace {

// The bytes that a string literal treats specially: the four it escapes
// and the backslash.
constexpr std::array<bool, 256> kSpecialInString = [] {
  std::array<bool, 256> t{};
  for (unsigned char c : {'(', ')', '{', '}', '\\'}) t[c] = true;
  return t;
}();

bool is_special(char c) { return kSpecialInString[static_cast<unsigned char>(c)]; }

// Marks the bytes of `w` that may be special: every special byte, and the
// few others that text seldom holds (']', '|' and DEL), which the writer
// then finds to be plain.
inline std::uint64_t special_marks(std::uint64_t w) {
  using namespace byte_scan;
  return zero_marks((w | kOnes) ^ (kOnes * ')')) |           // ( )
         zero_marks((w | (kOnes * 0x21)) ^ (kOnes * '}')) |  // \ ] | }
         zero_marks((w | (kOnes * 0x04)) ^ (kOnes * 0x7f));  // { DEL
}

// What the body writer does with a byte from 128 up.
enum class HighBytes {
  plain,  // writes it as it stands
  stop,   // ends the writing there, for the caller to see how the line reads
};

bool is_high(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// The marks of special_marks, and with HighBytes::stop the bytes from 128
// up as well, exactly.
template <HighBytes kHigh>
inline std::uint64_t marks_of(std::uint64_t w) {
  if constexpr (kHigh == HighBytes::stop) return special_marks(w) | (w & byte_scan::kHighs);
  return special_marks(w);
}

// The most that a literal body of `size` bytes can grow to: every byte
// escaped.
constexpr std::size_t max_body(std::size_t size) { return 2 * size; }

// What put_special did: the bytes of the text it took, the bytes it wrote.
struct Escape {
  unsigned taken;
  unsigned written;
};

// Writes the special byte at `p` at `out`, with what goes with it; `end` is
// the end of the whole text.
inline Escape put_special(const char* p, const char* end, char* out) {
  out[0] = '\\';
  if (*p != '\\') {
    out[1] = *p;  // a parenthesis or brace, escaped
    return {1, 2};
  }
  if (p + 1 == end) {
    out[1] = '\\';  // a lone backslash at the very end is doubled
    return {1, 2};
  }
  if (p[1] == '(' || p[1] == ')' || p[1] == '\\') {
    out[1] = p[1];  // an escape pair of the user's own, written unchanged
    return {2, 2};
  }
  return {1, 1};  // a backslash that begins an escape of another kind
}

// Writes the body of a literal (without its parentheses) for the bytes
// from `from` up to at least `stop` at `out`, which has room for
// max_body(stop - from) bytes; `end` is the end of the whole text. Returns
// where the writing ended and moves `from` past the bytes written: to
// `stop`, or one past it when an escape pair of the user's own straddles it.
// With HighBytes::stop the writing ends instead at the first byte from 128
// up, if one comes first, and `from` moves to it.
template <HighBytes kHigh>
char* put_body(const char*& from, const char* stop, const char* end, char* out) {
  const char* p = from;
  // The bytes from `plain_from` up to `p` went out unchanged, just before
  // `out`: none of them is special.
  const char* plain_from = p;
  // Eight bytes at a time: they go out whole, and the writing goes on from
  // the first special one among them, if any. Eight bytes go out even where
  // fewer are kept; the room suffices, as eight or more are still to come.
  while (stop - p >= 8) {
    const std::uint64_t marks = marks_of<kHigh>(byte_scan::load(p));
    std::memcpy(out, p, 8);
    if (marks == 0) {
      p += 8;
      out += 8;
      continue;
    }
    const unsigned plain = byte_scan::first_mark(marks);
    if (kHigh == HighBytes::stop && is_high(p[plain])) {
      from = p + plain;
      return out + plain;
    }
    if (!is_special(p[plain])) {
      p += plain + 1;  // a plain byte after all, already written
      out += plain + 1;
      continue;
    }
    const Escape e = put_special(p + plain, end, out + plain);
    p += plain + e.taken;
    out += plain + e.written;
    plain_from = p;
  }
  // The last few bytes, when they hold nothing special, go out in at most
  // two moves: the eight that end at `stop`, where they reach back only
  // into bytes that went out unchanged, over their own copy; or the first
  // four and the last four of four to seven bytes.
  const auto rest = static_cast<std::size_t>(stop - p);
  if (rest > 0 && stop - plain_from >= 8) {
    if (marks_of<kHigh>(byte_scan::load(stop - 8)) == 0) {
      std::memcpy(out + rest - 8, stop - 8, 8);
      from = stop;
      return out + rest;
    }
  } else if (rest >= 4) {
    const std::uint64_t ends = byte_scan::load4(p) | byte_scan::load4(stop - 4) << 32;
    if (marks_of<kHigh>(ends) == 0) {
      std::memcpy(out, p, 4);
      std::memcpy(out + rest - 4, stop - 4, 4);
      from = stop;
      return out + rest;
    }
  }
  while (p < stop) {
    if (kHigh == HighBytes::stop && is_high(*p)) break;
    if (is_special(*p)) {
      const Escape e = put_special(p, end, out);
      p += e.taken;
      out += e.written;
    } else {
      *out++ = *p++;
    }
  }
  from = p;
  return out;
}

// The most that a literal body of `size` bytes of windows-1252 text can
// grow to: every byte a character of three bytes in UTF-8.
constexpr std::size_t max_converted_body(std::size_t size) { return 3 * size; }

// A text too long to claim room for at once goes out in pieces of this
// size; the room for one piece never exceeds what a stream grants.
constexpr std::size_t kPiece = (OutStream::kMaxClaim - 2) / 2 - 1;

}  // namespace

void write_string_literal(std::string_view text, OutStream& out) {
  const char* p = text.data();
  const char* end = p + text.size();
  out.put('(');
  while (p < end) {
    const std::size_t piece = std::min(static_cast<std::size_t>(end - p), kPiece);
    char* start = out.claim(max_body(piece) + 2);
    out.commit(
        static_cast<std::size_t>(put_body<HighBytes::plain>(p, p + piece, end, start) - start));
  }
  out.put(')');
}

void append_string_literal(std::string_view text, std::string& out) {
  const std::size_t at = out.size();
  out.resize(at + max_body(text.size()) + 2);
  char* start = out.data() + at;
  const char* p = text.data();
  *start = '(';
  char* last = put_body<HighBytes::plain>(p, p + text.size(), p + text.size(), start + 1);
  *last++ = ')';
  out.resize(static_cast<std::size_t>(last - out.data()));
}

namespace {

// Writes `name` at `at` and returns its end; a name of four to sixteen
// bytes, as prologue procedure names are, in two moves.
char* put_name(std::string_view name, char* at) {
  const std::size_t n = name.size();
  const char* p = name.data();
  if (n >= 8 && n <= 16) {
    std::memcpy(at, p, 8);
    std::memcpy(at + n - 8, p + n - 8, 8);
  } else if (n >= 4 && n < 8) {
    std::memcpy(at, p, 4);
    std::memcpy(at + n - 4, p + n - 4, 4);
  } else {
    name.copy(at, n);
  }
  return at + n;
}

// Writes the rest of a literal body, from the byte from 128 up at `p` to
// `end`, the end of the text, at `out`, which has room for
// max_converted_body(end - p) bytes: when `line` reads as windows-1252,
// each byte from 128 up as the UTF-8 of its character and the bytes
// between them as put_body writes them, else everything as put_body writes
// it. An unjudged line is judged here. Returns where the writing ended.
[[gnu::noinline]] char* put_from_high_byte(const char* p, const char* end, char* out,
                                           const SourceLine& line) {
  if (line.reads_as() == TextEncoding::utf8) return put_body<HighBytes::plain>(p, end, end, out);
  while (p != end) {
    out = put_windows1252_as_utf8(static_cast<unsigned char>(*p++), out);
    out = put_body<HighBytes::stop>(p, end, end, out);
  }
  return out;
}

// What write_call_of does with each literal it has written: nothing, for
// a translation that nobody watches, or tell the watch.
struct Unwatched {
  static constexpr bool kTells = false;
  void operator()(std::string_view) const {}
};
struct Watched {
  static constexpr bool kTells = true;
  const LiteralWatch& watch;
  void operator()(std::string_view literal) const { watch.tell(literal); }
};

// Writes `text` of `line` as a string literal as write_call does, for a
// text too long to claim room for at once, and hands it to `tell`.
template <typename Tell>
[[gnu::noinline]] void write_long_literal(std::string_view text, const SourceLine& line,
                                          OutStream& out, Tell tell) {
  const bool convert = line.reads_as() == TextEncoding::windows1252;
  if constexpr (Tell::kTells) {
    // Made whole first, so that it can be told as it is written.
    std::string literal;
    append_string_literal(convert ? windows1252_to_utf8(text) : std::string(text), literal);
    out.write(literal);
    tell(literal);
  } else if (convert) {
    write_string_literal(windows1252_to_utf8(text), out);
  } else {
    write_string_literal(text, out);
  }
}

// Writes the call of write_call for the `texts`, and hands each literal, as
// written, to `tell`. Inlined into each write_call, where it is the whole
// of the work for most lines.
template <std::size_t N, typename Tell>
[[gnu::always_inline]] inline void write_call_of(const std::string_view (&texts)[N],
                                                 std::string_view procedure, OutStream& out,
                                                 const SourceLine& source, Tell tell) {
  std::size_t room = procedure.size() + 1;
  for (std::string_view text : texts) room += max_converted_body(text.size()) + 2;
  if (room > OutStream::kMaxClaim) {
    for (std::string_view text : texts) write_long_literal(text, source, out, tell);
    out.write(procedure);
    out.put('\n');
    return;
  }
  // The whole call in place, in one piece. Each text goes out as it stands
  // up to its first byte from 128 up, if it has one; from there on, as the
  // line reads.
  char* const start = out.claim(room);
  char* at = start;
  for (std::string_view text : texts) {
    const char* p = text.data();
    const char* const end = p + text.size();
    char* const literal = at;
    *at++ = '(';
    at = put_body<HighBytes::stop>(p, end, end, at);
    if (p != end) at = put_from_high_byte(p, end, at, source);
    *at++ = ')';
    if constexpr (Tell::kTells) {
      tell(std::string_view(literal, static_cast<std::size_t>(at - literal)));
    }
  }
  at = put_name(procedure, at);
  *at++ = '\n';
  out.commit(static_cast<std::size_t>(at - start));
}

}  // namespace

void write_call(std::string_view text, std::string_view procedure, OutStream& out,
                const SourceLine& source) {
  const std::string_view texts[] = {text};
  write_call_of(texts, procedure, out, source, Unwatched{});
}

void write_call(std::string_view first, std::string_view second, std::string_view procedure,
                OutStream& out, const SourceLine& source) {
  const std::string_view texts[] = {first, second};
  write_call_of(texts, procedure, out, source, Unwatched{});
}

void write_call(std::string_view text, std::string_view procedure, OutStream& out,
                const SourceLine& source, const LiteralWatch& watch) {
  const std::string_view texts[] = {text};
  write_call_of(texts, procedure, out, source, Watched{watch});
}

void write_call(std::string_view first, std::string_view second, std::string_view procedure,
                OutStream& out, const SourceLine& source, const LiteralWatch& watch) {
  const std::string_view texts[] = {first, second};
  write_call_of(texts, procedure, out, source, Watched{watch});
}

std::string_view justification_word(Variation variation) {
  switch (variation) {
    case Variation::left: return "Left";
    case Variation::right: return "Right";
    case Variation::full: return "Full";
    case Variation::center: return "Center";
    case Variation::none: break;
  }
  return {};
}

void write_justification_word(Variation variation, OutStream& out, Diagnostics& diagnostics) {
  std::string_view word = justification_word(variation);
  if (word.empty()) {
    diagnostics.report({"Internal error - invalid justification (",
                        std::to_string(static_cast<int>(variation)), ")"});
    return;
  }
  out.write(word);
}
