// Command recognition: splits a command line into variation, command word
// and data part, and finds the command's table entry.
#pragma once

#include <string>
#include <string_view>

#include "define.h"
#include "stream.h"

// Recognises the command line in `str`. Sets cmd_dat and cmd_just, lowers
// the letters A to Z of the first word in place (and of the second word,
// when the first is a variation word on its own), and returns the entry
// found, or one of the ErrTab entries; never fails.
const keytab& find_cmd(LineBuf& str);

// Prefix test, case included: when `str1` begins with `str2`, sets `rest` to
// what follows the prefix and returns true; otherwise returns false.
bool strbeg(std::string_view str1, std::string_view str2, std::string_view& rest);

// Copies the word that starts at `pos` in `buf` into `cmd_name`, lowering
// the letters A to Z both in the copy and in the line. Returns the position
// after the word, stepped over one more character when the word ended at
// white space.
std::size_t get_data(std::string& cmd_name, LineBuf& buf, std::size_t pos);

// Handler of both error entries: reports the line on standard error.
void do_err(InStream& fp, OutStream& ofp, LineBuf& buf, const keytab& cmd);
