// inlayer-import: from audio files, folders, CUE sheets and playlists to a
// cover description that fits the tape.
#include <sys/stat.h>
#include <taglib/tdebuglistener.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "about.h"
#include "command_line.h"
#include "cover_pictures.h"
#include "description.h"
#include "diagnostics.h"
#include "progname.h"
#include "sources.h"
#include "text.h"

namespace {

// TagLib's own notes about damaged files would come between our messages;
// every file it cannot read is reported by us in one line.
class SilentTagLib : public TagLib::DebugListener {
 public:
  void printMessage(const TagLib::String&) override {}
};

enum ExitStatus { kDone = 0, kTrouble = 1, kBadUsage = 2 };

// True when the existing file `output` is `source` under any name: writing
// the description there would destroy what we read.
bool same_file(const std::string& output, const std::string& source) {
  struct stat out {
  }, in{};
  return ::stat(output.c_str(), &out) == 0 && ::stat(source.c_str(), &in) == 0 &&
         out.st_dev == in.st_dev && out.st_ino == in.st_ino;
}

// Writes `text` to the file `name`, or to standard output when none.
bool write_out(const std::optional<std::string>& name, const std::string& text, Diagnostics& diag) {
  std::FILE* file = name ? std::fopen(name->c_str(), "wb") : stdout;
  std::string shown = name ? shown_name(*name) : "standard output";
  if (file == nullptr) {
    diag.report({"cannot write ", shown, " (", std::strerror(errno), ")"});
    return false;
  }
  bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  ok = std::fflush(file) == 0 && ok;
  if (name) ok = std::fclose(file) == 0 && ok;
  if (!ok) diag.report({"cannot write ", shown});
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  CommandLine command_line = parse_command_line(args);
  Diagnostics diag(program_name(argc > 0 && argv[0] != nullptr ? argv[0] : "inlayer-import"));
  if (!command_line.options) {
    diag.report({shown_name(command_line.error)});
    return kBadUsage;
  }
  const Options& options = *command_line.options;
  if (options.help) {
    std::fputs(kHelpText, stdout);
    return std::fflush(stdout) == 0 ? kDone : kTrouble;
  }
  if (options.version) return print_about(AboutOption::version, "inlayer-import", kHelpText);
  if (options.output) {
    for (const std::string& source : options.sources) {
      if (same_file(*options.output, source)) {
        diag.report({shown_name(*options.output), " is one of the sources; it is left as it is"});
        return kBadUsage;
      }
    }
  }

  SilentTagLib silent;
  TagLib::setDebugListener(&silent);

  TrackList tracks;
  Layout layout = options.layout;
  for (const std::string& source : options.sources) {
    Source found = read_source(source, diag);
    tracks.insert(tracks.end(), std::make_move_iterator(found.tracks.begin()),
                  std::make_move_iterator(found.tracks.end()));
    // A collection's name stands for the cover only where it is all there is.
    if (options.sources.size() == 1) layout.collection = std::move(found.name);
  }
  if (tracks.empty()) {
    diag.report({"nothing to import; nothing written"});
    return kTrouble;
  }
  if (options.output) {
    for (const Track& track : tracks) {
      if (!track.file.empty() && same_file(*options.output, track.file)) {
        diag.report({shown_name(*options.output),
                     " is an audio file read for the cover; it is left as it is"});
        return kBadUsage;
      }
    }
  }
  if (options.pictures) {
    layout.picture = [&](const TrackList& all, std::size_t first, std::size_t end) {
      return cover_picture(all, first, end, options.output, diag);
    };
  }
  Description description = describe(tracks, options.tape, options.cover, layout);
  for (const std::string& overrun : description.overruns) diag.report({overrun});
  write_out(options.output, description.text, diag);
  TagLib::setDebugListener(nullptr);
  return diag.reports() == 0 ? kDone : kTrouble;
}
