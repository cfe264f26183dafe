// Command handlers and the PostScript text output helpers.
#pragma once

#include <string_view>

#include "define.h"
#include "stream.h"

// Output helpers. None writes a separating space or a line end of its own.

// Writes `p` as one PostScript string literal.
void out_str(std::string_view p, OutStream& ofp);
// Writes cmd_dat, after its leading white space, as a string literal.
void dat_str(OutStream& ofp);
// Writes the justification word of `just`: Left, Right, Full or Center.
void out_just(int just, OutStream& ofp);
// Writes the whole call for a song line, marker character included in `buf`.
void print_song(const LineBuf& buf, OutStream& ofp);

// Handlers of the command table, one per command word or family of words.
void do_cover(InStream& fp, OutStream& ofp, LineBuf& buf, const keytab& cmd);
void do_wrapup(InStream& fp, OutStream& ofp, LineBuf& buf, const keytab& cmd);
void do_artist(InStream& fp, OutStream& ofp, LineBuf& buf, const keytab& cmd);
void do_title(InStream& fp, OutStream& ofp, LineBuf& buf, const keytab& cmd);
void do_tapeno(InStream& fp, OutStream& ofp, LineBuf& buf, const keytab& cmd);
void do_tab(InStream& fp, OutStream& ofp, LineBuf& buf, const keytab& cmd);
void do_side(InStream& fp, OutStream& ofp, LineBuf& buf, const keytab& cmd);
void do_date(InStream& fp, OutStream& ofp, LineBuf& buf, const keytab& cmd);
void do_noise(InStream& fp, OutStream& ofp, LineBuf& buf, const keytab& cmd);
void do_newline(InStream& fp, OutStream& ofp, LineBuf& buf, const keytab& cmd);
void do_song(InStream& fp, OutStream& ofp, LineBuf& buf, const keytab& cmd);
void do_songs(InStream& fp, OutStream& ofp, LineBuf& buf, const keytab& cmd);
void do_newfont(InStream& fp, OutStream& ofp, LineBuf& buf, const keytab& cmd);
void do_set(InStream& fp, OutStream& ofp, LineBuf& buf, const keytab& cmd);
void do_dblsong(InStream& fp, OutStream& ofp, LineBuf& buf, const keytab& cmd);
void do_marg(InStream& fp, OutStream& ofp, LineBuf& buf, const keytab& cmd);
void do_code(InStream& fp, OutStream& ofp, LineBuf& buf, const keytab& cmd);
