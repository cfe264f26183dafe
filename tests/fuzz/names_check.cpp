// Checking the preview's output names and the names shown in messages.
#include "names_check.h"

#include "outputs.h"
#include "render.h"
#include "shown_name.h"
#include "text_encoding.h"

namespace {

// Only bytes below 0x20 and DEL fail; bytes above 0x7F pass, so UTF-8 is tested on its own.
bool printable(std::string_view s) {
  for (char c : s) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) return false;
  }
  return true;
}

}  // namespace

std::string check_names(std::string_view base) {
  const std::string b(base);
  const PreviewFiles files(b);
  if (files.postscript() != b + ".ps") return "PostScript name";
  if (files.pdf() != b + ".pdf") return "PDF name";
  if (files.picture(1) != b + ".png") return "first picture's name";
  // Page 1 has no suffix. Pages 2, 10 and a nine-digit number check that "-N" is the plain decimal
  // page, with no padding or width limit.
  for (long page : {2L, 10L, 999999999L}) {
    if (files.picture(page) != b + "-" + std::to_string(page) + ".png") return "picture name";
    // The work folder's own names never depend on the user's.
    if (work_picture(page) != "page-" + std::to_string(page) + ".png") return "work picture";
  }
  const std::string shown = shown_name(base);
  if (!printable(shown)) return "a control character shown";
  if (!is_utf8(shown)) return "shown name not UTF-8";
  // shown_name may only rewrite a name that is not already printable UTF-8.
  if (printable(base) && is_utf8(base) && shown != base) return "printable UTF-8 name changed";
  // An empty base must show as empty, and any other base must not.
  if (shown.empty() != base.empty()) return "shown name empty or not";
  return "";
}
