#include "named_pictures.h"

#include <algorithm>

#include "command_table.h"
#include "line_reader.h"
#include "picture_command.h"
#include "recognize.h"

namespace {

// A command line: neither empty, nor a comment, nor a song line.
bool is_command_line(std::string_view line) {
  return !line.empty() && line[0] != '%' && line[0] != '\t' && line[0] != ' ';
}

}  // namespace

std::vector<std::string> named_pictures(std::string_view description, std::string_view folder) {
  const Command* const picture = find_command("picture");
  const Command* const inside = find_command("insidepicture");
  const Command* const user_code = find_command("begcode");
  std::vector<std::string> files;
  InStream in(description);
  skip_byte_order_mark(in);
  LineReader lines(in);
  LineBuffer line;
  bool in_user_code = false;
  for (InputLine input; lines.next(input);) {
    // Within a user code block every line is PostScript up to the line
    // that ends it, whatever it begins with.
    if (!in_user_code && !is_command_line(input.text)) continue;
    line.assign(input.text);
    const Recognition r = recognize(line);
    if (in_user_code) {
      in_user_code = r.command == nullptr || !ends_user_code(*r.command);
      continue;
    }
    if (r.command == user_code) in_user_code = true;
    if (r.command != picture && r.command != inside) continue;
    const std::string_view name = without_leading_white(r.data);
    if (name.empty() || name.find('\0') != std::string_view::npos) continue;
    std::string file = picture_path(folder, name);
    if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(std::move(file));
  }
  return files;
}
