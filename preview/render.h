// One render of a preview, in a work folder of its own: the translator or
// the prepender makes the PostScript, and Ghostscript the pictures of every
// page, the prologue's findings and the PDF. Every program run here sees
// only the fixed names below, in the work folder, which is its current
// folder: never a name that came from the user.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "programs.h"

// The files of a render in its work folder.
constexpr std::string_view kWorkDescription = "description";  // the input, as read
constexpr std::string_view kWorkProgram = "program.ps";       // the same for a program by hand
constexpr std::string_view kWorkPostScript = "cover.ps";
constexpr std::string_view kWorkPdf = "cover.pdf";
// Ghostscript's pattern for the picture of each page: page-1.png, ...
constexpr std::string_view kWorkPicture = "page-%d.png";

// The name the translator reads a description by: its standard input, which
// is the copy in the work folder. The translator runs in the description's
// own folder, so that the pictures the description names are found there,
// as the translator finds them for the description itself.
constexpr std::string_view kTranslatedInput = "/dev/stdin";

// The same for the larger pictures that a render may make beside them.
constexpr std::string_view kWorkView = "view-%d.png";

// The name of the picture of page `page` in the work folder.
std::string work_picture(long page);
// The name of the larger picture of page `page` in the work folder.
std::string work_view(long page);

struct RenderRequest {
  std::vector<std::string> cover_options;  // -c and -d, passed to the translator in order
  bool handwritten = false;  // a PostScript program, which goes through the prepender
  std::string_view source;   // the description or program, as read from the input
  // Where the pictures that a description names are read from: its own
  // folder; empty for the current folder.
  std::string picture_folder;
  std::string translator;    // the path of inlayer, or of inlaycat for a program by hand
  std::string ghostscript;   // the path of gs; empty to make the PostScript only
  // Where above 0, the pictures of every page are made once more at this
  // many pixels to the inch (kWorkView), for a screen of many pixels.
  int view_dpi = 0;
};

struct Render {
  bool source_written = false;  // false when the input could not be put in the work folder
  ProgramRun translated;        // the translator's or prepender's run
  // Ghostscript's runs, made only when the PostScript was made and
  // Ghostscript is known, side by side: the pictures, whose output holds
  // the findings, the PDF, and the larger pictures where asked for.
  bool rendered = false;
  ProgramRun pictures;
  ProgramRun pdf;
  ProgramRun view;
};

// Renders `request` in `work`, an empty folder that the caller owns and
// clears. Can be called any number of times, each with a folder of its own.
Render render(const RenderRequest& request, const std::string& work);
