// What the live preview page shows of a render, written as the JSON object
// that the page reads: the messages, whether the render failed, when the
// render and the pictures on show were made, and how many pages there are.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct PageState {
  long version = 0;                 // counts the renders, from 1
  std::string file;                 // the input, as named on the command line
  std::string pdf_name;             // the PDF's file name, for the link's download name
  long long rendered_ms = 0;        // when the last render ended, in ms since 1970
  long long pictures_ms = 0;        // when the pictures on show were rendered
  bool failed = false;              // the last render failed: the pictures are older
  std::vector<std::string> lines;   // the preview's messages, one per line
  long pages = 0;                   // pictures on show
  int dpi = 0;                      // their resolution
  long pictures_version = 0;        // the render that made them
};

// `text` as a JSON string, quotes included. Control characters are escaped;
// other bytes pass as they are.
std::string json_string(std::string_view text);

// The state as one line of JSON.
std::string state_json(const PageState& state);

// The lines of `messages`, without their line feeds; an empty last line is
// no line.
std::vector<std::string> message_lines(std::string_view messages);
