// The live preview: a preview made again at every save of its input, and a
// web page on this machine that shows the newest one.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics.h"

// Where the page is served unless the command line says otherwise: this
// machine only.
inline constexpr std::string_view kDefaultAddress = "127.0.0.1";
inline constexpr int kDefaultPort = 8420;

struct LiveOptions {
  std::string address{kDefaultAddress};
  int port = kDefaultPort;
};

struct LiveJob {
  std::string input;       // the file followed
  std::string postscript;  // the PostScript program that a preview writes
  std::string pdf;         // and its PDF
  // Makes one preview, as the command line asks for it, with its messages
  // to the Diagnostics given; returns the exit status of a one-off run.
  // Makes the picture of every page at `dpi` pixels to the inch too, into
  // `pages` (PNG files' bytes, in page order), which it leaves empty
  // where Ghostscript did not run the whole job.
  std::function<int(Diagnostics&, int dpi, std::vector<std::string>& pages)> preview;
  // The files the input names as it reads now (its pictures), followed
  // like the input itself; asked again after every render.
  std::function<std::vector<std::string>()> named_files;
};

// The exit status of a preview that could not run at all.
inline constexpr int kPreviewCannotRun = 2;

// Makes the preview, serves the page, and makes the preview again after
// every save of the input or of a file it names until the program is interrupted (SIGINT, SIGTERM or SIGHUP).
// Prints the page's address on standard output. Returns the program's exit
// status: 0 once interrupted, 2 when it cannot watch the input or serve.
int serve_live(const LiveJob& job, const LiveOptions& options, Diagnostics& diagnostics);
