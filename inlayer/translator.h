// The translation of cover descriptions into PostScript, one description at
// a time, with the state that a run carries from one to the next.
#pragma once

#include <optional>
#include <string_view>

#include "command.h"
#include "diagnostics.h"
#include "literal_observer.h"
#include "stream.h"

enum class CoverType {
  cassette,
  dat,
  // As the description's first line says: a DAT cover after the line
  // "%%Cover: DAT" (kDatMark), else a cassette cover.
  as_marked,
};

// The first line that marks a description as one of DAT covers; a comment
// to everything else that reads it.
inline constexpr std::string_view kDatMark = "%%Cover: DAT";

enum class Mode {
  translate,  // PostScript: the prologue, page framing, one call per line
  test,       // a plain-text report of how each line was classified and recognised
};

class Translator {
 public:
  // `prologue` is written ahead of every translated description; it,
  // `diagnostics` and `observer` must outlive the translator. The
  // observer, where there is one, is told of every string literal written
  // from a description's text, with the line of the file it comes from.
  Translator(std::string_view prologue, Diagnostics& diagnostics,
             LiteralObserver* observer = nullptr)
      : prologue_(prologue), diagnostics_(diagnostics), observer_(observer) {}

  // Translates the description `in` to `out`. In translate mode it writes
  // the prologue, the cover type ("CassCover" or "DatCover", as `cover`
  // says or, with CoverType::as_marked, the description) and the start
  // of page 1, then the PostScript of each line; the last page is left open
  // for the caller's "WrapUp". Errors in the description are reported, line
  // by line, and the translation goes on. Leaves both streams open.
  //
  // A UTF-8 byte order mark at the start of `in` is skipped. String
  // literals hold UTF-8: the text of a line that holds bytes above 127 and
  // is not UTF-8 is read as windows-1252 and converted; every other byte
  // that is written keeps its value. An input that begins as UTF-16
  // (begins_as_utf16) is the caller's to refuse before it calls this.
  //
  // `name` is the description's file as the user named it: messages about
  // its lines name it, and the pictures it names are read from its folder
  // (from the current folder where it has none: standard input, a pipe).
  // `folder`, where given, is where those pictures are read from instead.
  void translate(InStream& in, OutStream& out, CoverType cover, Mode mode,
                 std::string_view name = {},
                 std::optional<std::string_view> folder = std::nullopt);

 private:
  std::string_view prologue_;
  Diagnostics& diagnostics_;
  LiteralObserver* observer_;
  // The song justification carries over from one description to the next.
  TranslationState state_;
};
