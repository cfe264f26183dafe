#include "do_cmd.h"

#include <array>
#include <cstring>
#include <string>

#include "files.h"
#include "find_cmd.h"
#include "inlayer.h"

namespace {

// The bytes that out_str treats specially: the four it escapes and the
// backslash.
constexpr std::array<bool, 256> kSpecialInString = [] {
  std::array<bool, 256> t{};
  for (unsigned char c : {'(', ')', '{', '}', '\\'}) t[c] = true;
  return t;
}();

std::size_t skip_white(std::string_view s, std::size_t pos) {
  while (pos < s.size() && is_white(s[pos])) ++pos;
  return pos;
}

// Titles, artists and tabs have no centre form: centre is written as full.
int center_as_full(int just) { return just == JUST_CENTER ? JUST_FULL : just; }
// Songs, lines and margins have no full form: full is written as centre.
int full_as_center(int just) { return just == JUST_FULL ? JUST_CENTER : just; }

// A prologue call with the data part as its one string argument.
void data_call(OutStream& ofp, int just, std::string_view ending) {
  dat_str(ofp);
  if (just != 0) out_just(just, ofp);
  ofp.write(ending);
}

void report(std::string_view text, const LineBuf& buf) {
  message({Prog, ": ", text, " (", buf.view(), ")"});
}

void write_banner(OutStream& ofp, std::string_view title) {
  static constexpr std::string_view kRule = "%%%%%%%%%%%%%%%%%%%%%%\n";  // 22 signs
  ofp.write(kRule);
  ofp.write(title);
  ofp.write(kRule);
}

// The common shape of set and newfont: a first word, white space, the rest.
// On success writes "<first> <rest><ending>"; otherwise reports and writes
// nothing.
void two_part_definition(const LineBuf& buf, OutStream& ofp, std::string_view prefix,
                         std::string_view ending, std::string_view nothing_msg,
                         std::string_view no_second_msg) {
  if (cmd_dat.empty()) return report(nothing_msg, buf);
  std::size_t begin = skip_white(cmd_dat, 0);
  std::size_t end = begin;
  while (end < cmd_dat.size() && !is_white(cmd_dat[end])) ++end;
  if (end == cmd_dat.size()) return report(no_second_msg, buf);
  std::string_view first = cmd_dat.substr(begin, end - begin);
  std::string_view second = cmd_dat.substr(skip_white(cmd_dat, end));
  ofp.write(prefix);
  ofp.write(first);
  ofp.put(' ');
  ofp.write(second);
  ofp.write(ending);
}

}  // namespace

void out_str(std::string_view p, OutStream& ofp) {
  // Parentheses and braces are escaped. A backslash is written as it stands,
  // so users can write PostScript escapes such as octal codes, except where
  // it would break the literal: a backslash that the user put in front of a
  // parenthesis already escapes it and is kept as the only one, and a lone
  // backslash at the very end is doubled so that it cannot escape the
  // closing parenthesis.
  ofp.put('(');
  std::size_t start = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    char c = p[i];
    if (!kSpecialInString[static_cast<unsigned char>(c)]) continue;
    if (c != '\\') {
      ofp.write(p.substr(start, i - start));
      ofp.put('\\');
      start = i;
    } else {
      if (i + 1 == p.size()) {
        ofp.write(p.substr(start, i - start));
        ofp.put('\\');
        start = i;
      } else if (char next = p[i + 1]; next == '(' || next == ')' || next == '\\') {
        ++i;  // an escape pair of the user's own, written unchanged
      }
    }
  }
  ofp.write(p.substr(start));
  ofp.put(')');
}

void dat_str(OutStream& ofp) {
  cmd_dat.remove_prefix(skip_white(cmd_dat, 0));
  out_str(cmd_dat, ofp);
}

void out_just(int just, OutStream& ofp) {
  switch (just) {
    case JUST_LEFT: return ofp.write("Left");
    case JUST_RIGHT: return ofp.write("Right");
    case JUST_FULL: return ofp.write("Full");
    case JUST_CENTER: return ofp.write("Center");
    default:
      message({Prog, ": Internal error - invalid justification (", std::to_string(just), ")"});
  }
}

void print_song(const LineBuf& buf, OutStream& ofp) {
  cmd_dat = buf.view().substr(1);
  dat_str(ofp);
  // Until a songs or side command sets one, songs are left-justified, as
  // after a side command.
  out_just(song_just != 0 ? song_just : JUST_LEFT, ofp);
  ofp.write("Song\n");
}

void do_cover(InStream&, OutStream& ofp, LineBuf& buf, const keytab&) {
  switch (cmd_just) {
    case JUST_LEFT: return new_page(ofp);
    case JUST_CENTER: return ofp.write("CenterCover\n");
    case JUST_RIGHT: return ofp.write("RightCover\n");
    default: return report("Invalid cover type", buf);
  }
}

void do_wrapup(InStream&, OutStream& ofp, LineBuf&, const keytab&) { ofp.write("WrapUp\n"); }

void do_artist(InStream&, OutStream& ofp, LineBuf&, const keytab&) {
  data_call(ofp, center_as_full(cmd_just), "Artist\n");
}

void do_title(InStream&, OutStream& ofp, LineBuf&, const keytab&) {
  data_call(ofp, center_as_full(cmd_just), "Title\n");
}

void do_tab(InStream&, OutStream& ofp, LineBuf&, const keytab&) {
  data_call(ofp, center_as_full(cmd_just), "Tab\n");
}

void do_tapeno(InStream&, OutStream& ofp, LineBuf&, const keytab&) {
  data_call(ofp, 0, "TapeNo\n");
}

void do_side(InStream&, OutStream& ofp, LineBuf&, const keytab&) {
  out_just(cmd_just, ofp);
  ofp.write("Side\n");
  song_just = JUST_LEFT;
}

void do_date(InStream&, OutStream& ofp, LineBuf&, const keytab&) {
  data_call(ofp, 0, "PrintDate\n");
}

void do_noise(InStream&, OutStream& ofp, LineBuf&, const keytab&) {
  data_call(ofp, 0, "PrintNoise\n");
}

void do_newline(InStream&, OutStream& ofp, LineBuf&, const keytab& cmd) {
  ofp.write(cmd.key_word == "newline" ? "NewLine\n" : "OldLine\n");
}

void do_song(InStream&, OutStream& ofp, LineBuf&, const keytab& cmd) {
  data_call(ofp, full_as_center(cmd_just), cmd.key_word == "line" ? "Line\n" : "Song\n");
}

void do_songs(InStream&, OutStream& ofp, LineBuf&, const keytab&) {
  song_just = full_as_center(cmd_just);
  ofp.write("% Song justification: ");
  out_just(song_just, ofp);
  ofp.put('\n');
}

void do_newfont(InStream&, OutStream& ofp, LineBuf& buf, const keytab&) {
  two_part_definition(buf, ofp, "", " NewFont\n", "No font name given for newfont command",
                      "No font size given for newfont command");
}

void do_set(InStream&, OutStream& ofp, LineBuf& buf, const keytab&) {
  two_part_definition(buf, ofp, "/", " def\n", "Nothing following set command",
                      "No value given for set command");
}

void do_dblsong(InStream&, OutStream& ofp, LineBuf& buf, const keytab& cmd) {
  if (cmd_dat.empty()) {
    return message({"No song titles given for double song (", buf.view(), ")"});
  }
  std::string_view left = cmd_dat.substr(skip_white(cmd_dat, 0));
  std::size_t tab = left.find('\t');
  std::string_view right;
  if (tab != std::string_view::npos) {
    right = left.substr(skip_white(left, tab));
    left = left.substr(0, tab);
    buf.len = static_cast<std::size_t>(left.data() + tab - buf.text);  // the line ends at the tab
  }
  if (right.empty()) {
    return message({"No second string given for double song (", buf.view(), ")"});
  }
  out_str(left, ofp);
  out_str(right, ofp);
  ofp.write(cmd.key_word == "doublesong" ? "DoubleSong\n" : "DoubleLine\n");
}

void do_marg(InStream&, OutStream& ofp, LineBuf&, const keytab&) {
  ofp.write("Go");
  out_just(full_as_center(cmd_just), ofp);
  ofp.put('\n');
}

void do_code(InStream& fp, OutStream& ofp, LineBuf& buf, const keytab& cmd) {
  if (cmd.key_word == "endcode") return message({"EndCode without a BegCode!"});

  write_banner(ofp, "%% BEGIN USER CODE\n");
  // PostScript names are case-sensitive, so each line is copied as it was
  // read; recognition, which lowers the first word, only looks for the end.
  LineBuf line;
  while (get_line(buf, fp)) {
    std::memcpy(line.text, buf.text, buf.len);
    line.len = buf.len;
    if (find_cmd(buf).key_word == "endcode") break;
    ofp.write(line.view());
    ofp.put('\n');
  }
  write_banner(ofp, "%% END USER CODE\n");
}
