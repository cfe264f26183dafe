// The command table: word, variations, handler and prologue procedures.
#include "command_table.h"

#include <array>
#include <cstdint>
#include <iterator>

#include "handlers.h"
#include "picture_command.h"

namespace {

constexpr Variations kAny{};
constexpr Variations kAll{Variation::left, Variation::right, Variation::full, Variation::center};
constexpr Variations kNoCenter{Variation::left, Variation::right, Variation::full};

// Each row: the word; the variations it requires (kAny: any or none); its
// handler; the name its call ends with, for left, right, full and center.
// Titles, artists and tabs have no centre form: centre calls the full one.
// Songs, lines and margins have no full form: full calls the centre one.
// Pictures take a variation or none: none and centre call the full form.
// Adding a word that passes its text to a prologue procedure is one row
// with write_text_call.
// clang-format off
constexpr Command kCommands[] = {
    {"cover", kAll, place_cover,
     per_variation(kNoCall /* a new page */, "RightCover", kNoCall /* refused */, "CenterCover")},
    {"wrapup", kAny, write_plain_call, same_for_all("WrapUp")},
    {"artist", kAll, write_text_call,
     per_variation("LeftArtist", "RightArtist", "FullArtist", "FullArtist")},
    {"title", kAll, write_text_call,
     per_variation("LeftTitle", "RightTitle", "FullTitle", "FullTitle")},
    {"tapeno", kAny, write_text_call, same_for_all("TapeNo")},
    {"tab", kAll, write_text_call, per_variation("LeftTab", "RightTab", "FullTab", "FullTab")},
    {"side", kNoCenter, open_side, per_variation("LeftSide", "RightSide", "FullSide", kNoCall)},
    {"date", kAny, write_text_call, same_for_all("PrintDate")},
    {"noise", kAny, write_text_call, same_for_all("PrintNoise")},
    {"nr", kAny, write_text_call, same_for_all("PrintNoise")},
    {"newline", kAny, write_plain_call, same_for_all("NewLine")},
    {"oldline", kAny, write_plain_call, same_for_all("OldLine")},
    {"song", kAll, write_text_call, kSongProcedures},
    {"songs", kAll, set_song_justification, kNoProcedure},
    {"newfont", kAny, write_font_change, same_for_all("NewFont")},
    {"set", kAny, write_setting, same_for_all("def")},
    {"print", kAll, write_text_call, kSongProcedures},
    {"line", kAll, write_text_call,
     per_variation("LeftLine", "RightLine", "CenterLine", "CenterLine")},
    {"doublesong", kAny, write_double_song, same_for_all("DoubleSong")},
    {"doubleline", kAny, write_double_song, same_for_all("DoubleLine")},
    {"marg", kNoCenter, write_plain_call, per_variation("GoLeft", "GoRight", "GoCenter", kNoCall)},
    {"begcode", kAny, copy_user_code, kNoProcedure},
    {"endcode", kAny, report_stray_user_code_end, kNoProcedure},
    {"picture", kAny, place_picture,
     {"LeftPicture", "RightPicture", "FullPicture", "FullPicture", "FullPicture"}},
    {"insidepicture", kAny, place_picture,
     {"LeftInsidePicture", "RightInsidePicture", "FullInsidePicture", "FullInsidePicture",
      "FullInsidePicture"}},
};
// clang-format on

constexpr const Command& row_of(std::string_view word) {
  for (const Command& command : kCommands) {
    if (command.word == word) return command;
  }
  return kCommands[0];  // not reached for a word of the table
}

// The command that closes a user code block.
constexpr const Command* kUserCodeEnd = &row_of("endcode");

// For each letter a to z, the rows whose word begins with it, in table
// order; kNoRow fills the rest. Lookup compares a word with these alone.
// A fifth word with the same first letter needs a larger kMostPerLetter:
// without it the table below is no constant and the build stops there.
constexpr std::size_t kMostPerLetter = 4;
constexpr std::uint8_t kNoRow = 0xff;
using RowsByLetter = std::array<std::array<std::uint8_t, kMostPerLetter>, 26>;
constexpr RowsByLetter kRowsByLetter = [] {
  RowsByLetter rows{};
  for (auto& letter : rows) {
    for (auto& row : letter) row = kNoRow;
  }
  for (std::size_t i = 0; i < std::size(kCommands); ++i) {
    auto& letter = rows[static_cast<std::size_t>(kCommands[i].word[0] - 'a')];
    std::size_t free = 0;
    while (letter[free] != kNoRow) ++free;
    letter[free] = static_cast<std::uint8_t>(i);
  }
  return rows;
}();

}  // namespace

CommandRows command_table() { return {kCommands, std::size(kCommands)}; }

const Command* find_command(std::string_view word) {
  if (word.empty() || word[0] < 'a' || word[0] > 'z') return nullptr;
  for (std::uint8_t row : kRowsByLetter[static_cast<std::size_t>(word[0] - 'a')]) {
    if (row == kNoRow) break;
    if (same_word(kCommands[row].word, word)) return &kCommands[row];
  }
  return nullptr;
}

bool ends_user_code(const Command& command) { return &command == kUserCodeEnd; }
