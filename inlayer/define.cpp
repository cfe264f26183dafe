/*
 * Defines the command table that find_cmd searches in order, the two error rows it returns instead
 * of a command, and the globals that recognition sets and the handlers read. Rows may share a
 * handler: do_newline, do_song, do_dblsong and do_code choose their output by the row's word.
 */
#include "define.h"

#include "do_cmd.h"
#include "find_cmd.h"

// Masks of accepted variation codes; find_cmd tests a mask only for rows of type 1, so kAny on a
// type 0 row is never read.
constexpr std::uint16_t kAny = 0;
constexpr std::uint16_t kAll = JUST_LEFT | JUST_RIGHT | JUST_FULL | JUST_CENTER;
constexpr std::uint16_t kNoCenter = JUST_LEFT | JUST_RIGHT | JUST_FULL;

// One row per command: word, type, accepted variations, handler.
// clang-format off
extern constexpr std::array<keytab, 23> KeyTab{{
    {"cover", 1, kAll, do_cover},
    {"wrapup", 0, kAny, do_wrapup},
    {"artist", 1, kAll, do_artist},
    {"title", 1, kAll, do_title},
    {"tapeno", 0, kAny, do_tapeno},
    {"tab", 1, kAll, do_tab},
    {"side", 1, kNoCenter, do_side},
    {"date", 0, kAny, do_date},
    {"noise", 0, kAny, do_noise},
    {"nr", 0, kAny, do_noise},
    {"newline", 0, kAny, do_newline},
    {"oldline", 0, kAny, do_newline},
    {"song", 1, kAll, do_song},
    {"songs", 1, kAll, do_songs},
    {"newfont", 0, kAny, do_newfont},
    {"set", 0, kAny, do_set},
    {"print", 1, kAll, do_song},
    {"line", 1, kAll, do_song},
    {"doublesong", 0, kAny, do_dblsong},
    {"doubleline", 0, kAny, do_dblsong},
    {"marg", 1, kNoCenter, do_marg},
    {"begcode", 0, kAny, do_code},
    {"endcode", 0, kAny, do_code},
}};
// clang-format on

extern constexpr std::array<keytab, 2> ErrTab{{
    {"Command not found", 0, 0, do_err},
    {"Invalid variation", 0, 0, do_err},
}};

// cmd_dat is empty until find_cmd points it into a line buffer; song_just stays 0 until a songs or
// side command sets it.
std::string_view cmd_dat;
int cmd_just = 0;
int song_just = 0;
long PageNo = 0;
std::string Prog;
