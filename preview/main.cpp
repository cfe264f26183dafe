// inlayer-preview: turns a cover description, or a PostScript program written
// by hand, into PostScript, a PDF and a picture of every page, and reports on
// standard error every piece of text that does not fit on its cover.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "about.h"
#include "description_lines.h"
#include "diagnostics.h"
#include "files.h"
#include "findings.h"
#include "named_pictures.h"
#include "outputs.h"
#include "progname.h"
#include "programs.h"
#include "render.h"
#include "serve.h"
#include "shown_name.h"
#include "signal_cleanup.h"
#include "stream.h"
#include "text_encoding.h"

namespace {

namespace fs = std::filesystem;

// Exit statuses.
constexpr int kClean = 0;
constexpr int kReported = 1;  // a finding, a PostScript error or a message of the translator
constexpr int kCannotRun = 2;

constexpr std::string_view kHelpLines[] = {
    "Makes PostScript, a PDF and a PNG picture of every page from a cover",
    "description (through inlayer) or a hand-written PostScript program whose",
    "name ends in .ps (through inlaycat), named BASENAME.ps, BASENAME.pdf,",
    "BASENAME.png and BASENAME-2.png on, and reports text that does not fit.",
    "  -c  cassette covers (the default)",
    "  -d  DAT covers",
    "  --serve           keep running: render again at every save of INPUT and",
    "                    show the newest render on a web page on this machine",
    "  --port N          the page's port (default 8420)",
    "  --listen ADDRESS  the address the page is served on (default 127.0.0.1)",
    "An INPUT of - reads the description from standard input; BASENAME is then needed.",
};

// What --help writes to standard output.
constexpr std::string_view kLongHelp =
    "Usage: inlayer-preview [OPTION]... INPUT [BASENAME]\n"
    "  -c                cassette covers (the default)\n"
    "  -d                DAT covers\n"
    "  --serve           keep running: render again at every save of INPUT and\n"
    "                    show the newest render on a web page on this machine\n"
    "  --port N          the page's port (default 8420)\n"
    "  --listen ADDRESS  the address the page is served on (default 127.0.0.1)\n"
    "  -h                write a short help and the usage to standard error\n"
    "  --help            write this help\n"
    "  --version         write the program's name and version\n"
    "An INPUT of - reads standard input; BASENAME is then needed.\n"
    "Manual: man inlayer-preview\n";

struct Request {
  std::vector<std::string> cover_options;  // -c and -d, passed to the translator in order
  std::string input;         // a file name, or "-" for standard input
  std::string base;          // the outputs' names without their extensions
  bool handwritten = false;  // a PostScript program, which goes through the prepender
  bool serve = false;        // keep running, and serve the live preview page
  LiveOptions live;          // where the page is served
};

// The input as messages and reports name it.
std::string shown_input(const Request& request) {
  return request.input == "-" ? "standard input" : shown_name(request.input);
}

void print_usage(Diagnostics& diagnostics) {
  diagnostics.report_without_name(
      {"Usage: ", diagnostics.program(),
       " [-c|-d] [--serve [--port N] [--listen ADDRESS]] INPUT [BASENAME]"});
}

bool ends_with(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

enum class CommandLine { run, help, bad };

// Reads the arguments into `request`; reports a mistake in them itself.
CommandLine read_command_line(int argc, char** argv, Diagnostics& diagnostics, Request& request) {
  int i = 1;
  bool port_or_address = false;
  for (; i < argc && argv[i][0] == '-' && argv[i][1] != '\0'; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") {
      ++i;
      break;
    }
    if (arg == "-h") return CommandLine::help;
    if (arg == "--serve") {
      request.serve = true;
      continue;
    }
    if (arg == "--port" || arg == "--listen") {
      if (i + 1 == argc) {
        diagnostics.report({arg, " needs a value"});
        return CommandLine::bad;
      }
      const std::string value = argv[++i];
      if (arg == "--listen") {
        request.live.address = value;
        port_or_address = true;
        continue;
      }
      char* end = nullptr;
      const long port = std::strtol(value.c_str(), &end, 10);
      if (value.empty() || *end != '\0' || port < 1 || port > 65535) {
        diagnostics.report({"Invalid port (", value, "): give a number from 1 to 65535"});
        return CommandLine::bad;
      }
      request.live.port = static_cast<int>(port);
      port_or_address = true;
      continue;
    }
    if (arg != "-c" && arg != "-d") {
      diagnostics.report({"Invalid option (", shown_name(arg), ")"});
      return CommandLine::bad;
    }
    request.cover_options.emplace_back(arg);
  }
  if (port_or_address && !request.serve) {
    diagnostics.report({"--port and --listen are for --serve"});
    return CommandLine::bad;
  }
  const int names = argc - i;
  if (names < 1 || names > 2) {
    diagnostics.report({names < 1 ? "No input named" : "Too many arguments"});
    return CommandLine::bad;
  }
  request.input = argv[i];
  if (request.input == "-" && names < 2) {
    diagnostics.report({"A description read from standard input (-) needs a BASENAME"});
    return CommandLine::bad;
  }
  request.base = names == 2 ? argv[i + 1] : fs::path(request.input).stem().string();
  request.handwritten = request.input != "-" && ends_with(request.input, ".ps");
  if (request.handwritten && !request.cover_options.empty()) {
    diagnostics.report(
        {request.cover_options.front(),
         " is for cover descriptions; a PostScript program chooses its covers itself (",
         shown_input(request), ")"});
    return CommandLine::bad;
  }
  return CommandLine::run;
}

// Reads the whole input once: every step of the preview works on this
// copy, so that a pipe or other input that can be read only once serves
// them all. Returns the reason (an errno value) when it cannot be read.
int read_input(const Request& request, std::string& bytes) {
  const bool standard = request.input == "-";
  const int in = standard ? 0 : ::open(request.input.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return errno;
  int error = 0;
  struct stat about {};
  if (::fstat(in, &about) == 0 && S_ISDIR(about.st_mode)) error = EISDIR;
  std::array<char, 1 << 16> block;
  while (error == 0) {
    const ssize_t got = ::read(in, block.data(), block.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) error = errno;
    if (got <= 0) break;
    bytes.append(block.data(), static_cast<std::size_t>(got));
  }
  if (!standard) ::close(in);
  return error;
}

// The program `name` beside this one, else on PATH; empty when neither.
std::string companion(const std::string& own, std::string_view name) {
  std::string found = program_in(own, name);
  return found.empty() ? program_on_path(name) : found;
}

// Where the pictures that the description names are: its own folder, or
// the current one for standard input.
std::string picture_folder(const Request& request) {
  return request.input == "-" ? std::string() : fs::path(request.input).parent_path().string();
}

// The pictures that the description names, as it reads now; none for a
// program written by hand or an input that cannot be read. A picture that
// is one of the preview's own outputs is left out: each render writes it
// again, and following it would render without end.
std::vector<std::string> named_files(const Request& request) {
  std::string source;
  if (request.handwritten || read_input(request, source) != 0) return {};
  std::vector<std::string> files = named_pictures(source, picture_folder(request));
  const PreviewFiles outputs(request.base);
  files.erase(std::remove_if(files.begin(), files.end(),
                             [&outputs](const std::string& file) {
                               return !outputs.overwritten_input(file).empty();
                             }),
              files.end());
  return files;
}

// The one line that tells why a Ghostscript run failed: its own "Error:"
// line, which names the PostScript error and the object that met it.
std::string failure_line(const ProgramRun& run) {
  constexpr std::string_view kError = "Error: ";
  std::string_view out = run.out;
  for (std::size_t at = 0; (at = out.find(kError, at)) != std::string_view::npos; ++at) {
    std::string_view line = out.substr(at + kError.size());
    line = line.substr(0, line.find('\n'));
    // At the start of a line, or behind output of the job's own that did
    // not end its line: then it names an error, as in "/undefined".
    if (at == 0 || out[at - 1] == '\n' || (!line.empty() && line.front() == '/')) {
      return "PostScript error: " + std::string(line);
    }
  }
  return "Ghostscript stopped with status " + std::to_string(run.status);
}

// For each finding, the line of the description that wrote its text, or 0
// where none did; all 0 for a PostScript program written by hand. Behind
// them, in order, the line of the call that each "over" finding prints over
// or each "under" finding's picture covers.
std::vector<long> source_lines(const Request& request, std::string_view source,
                               const std::vector<Finding>& findings) {
  std::vector<Finding> calls = findings;
  for (const Finding& f : findings) {
    if (std::optional<PrintedOver> over = printed_over(f)) {
      calls.push_back({f.page, f.cover, f.kind, "", over->call, over->text});
    }
  }
  if (request.handwritten) return std::vector<long>(calls.size(), 0);
  InStream in(source);
  return description_lines(in, calls, kTranslatedInput, picture_folder(request));
}

// The translator's messages, each one about a line of the description led
// by "FILE:LINE: ", so that an editor can go to it.
std::string located_messages(const Request& request, std::string_view source,
                             const std::string& translator, const std::string& messages) {
  if (request.handwritten || messages.empty()) return messages;
  InStream in(source);
  return messages_with_lines(in, shown_input(request), program_name(translator), messages,
                             kTranslatedInput, picture_folder(request));
}

// Reports each finding, GNU style: "FILE:LINE: what: text", or by page and
// cover where no line of the input is known. Text under a picture is
// reported at its own line, naming the picture's.
void report(const Request& request, std::string_view source,
            const std::vector<Finding>& findings, Diagnostics& diagnostics) {
  const std::vector<long> lines = source_lines(request, source, findings);
  std::size_t over_lines = findings.size();  // where the lines printed over begin
  for (std::size_t i = 0; i < findings.size(); ++i) {
    const Finding& f = findings[i];
    const std::optional<PrintedOver> other = printed_over(f);
    const long over_line = other ? lines[over_lines++] : 0;
    const bool under = f.kind == "under";
    const long line = under ? over_line : lines[i];
    std::string where = shown_input(request);
    if (line > 0) {
      where += ":" + std::to_string(line);
    } else {
      where += ": page " + std::to_string(f.page);
      where += f.cover == 0 ? ", outside any cover" : ", cover " + std::to_string(f.cover);
    }
    diagnostics.report_without_name({where, ": ", describe(f, under ? lines[i] : over_line), ": ",
                                     shown_text(under ? other->text : f.text)});
  }
}

// Tells of an output put in place. A failed write to standard output is
// found at the end (see main).
void print_written(const std::string& name) {
  std::printf("wrote %s\n", shown_name(name).c_str());
  std::fflush(stdout);
}

// Checks that the input was read and can be translated, and that no output
// would replace it.
bool can_preview(const Request& request, std::string_view source, int read_error,
                 const PreviewFiles& files, Diagnostics& diagnostics) {
  if (read_error != 0) {
    diagnostics.report({"Can't read ", shown_input(request), ": ", std::strerror(read_error)});
    return false;
  }
  // A description saved as UTF-16 is refused as the translator refuses it,
  // before anything is written.
  if (!request.handwritten && begins_as_utf16(source.substr(0, 2))) {
    diagnostics.report({"Can't translate ", shown_input(request), kUtf16Refused});
    return false;
  }
  // "." and ".." name folders, not files: they would make hidden files
  // such as "..ps".
  if (const fs::path name = fs::path(request.base).filename();
      name.empty() || name == "." || name == "..") {
    diagnostics.report({"No file name in the base name (", shown_name(request.base), ")"});
    return false;
  }
  // Standard input may be a file redirected from one of the outputs.
  const std::string input = request.input == "-" ? "/dev/stdin" : request.input;
  if (const std::string clash = files.overwritten_input(input); !clash.empty()) {
    diagnostics.report({"Writing ", shown_name(clash), " would overwrite the input ",
                        shown_input(request), "; give another BASENAME"});
    return false;
  }
  return true;
}

// Previews as the request asks. Where `view` is given, also puts in it the
// picture of every page at `view_dpi` pixels to the inch, made beside the
// others; it stays empty where Ghostscript did not run the whole job.
int preview(const Request& request, Diagnostics& diagnostics, const char* argv0,
            int view_dpi = 0, std::vector<std::string>* view = nullptr) {
  std::string source;
  const int read_error = read_input(request, source);
  const PreviewFiles files(request.base);
  if (!can_preview(request, source, read_error, files, diagnostics)) return kCannotRun;

  // The PostScript, from the translator or the prepender.
  const std::string translator_name = request.handwritten ? "inlaycat" : "inlayer";
  const std::string translator = companion(own_folder(argv0), translator_name);
  if (translator.empty()) {
    diagnostics.report({"Can't find ", translator_name, " beside this program or on PATH"});
    return kCannotRun;
  }
  const std::string gs = program_on_path("gs");

  const ScratchFolder work;
  if (work.path().empty()) {
    diagnostics.report({"Can't make a temporary folder to work in"});
    return kCannotRun;
  }
  const Render made =
      render({request.cover_options, request.handwritten, source, picture_folder(request),
              translator, gs, view == nullptr ? 0 : view_dpi},
             work.path());
  if (view != nullptr && made.rendered && made.view.started && made.view.status == 0) {
    for (long page = 1;; ++page) {
      std::optional<std::string> png = file_bytes(work.path() + "/" + work_view(page));
      if (!png) break;
      view->push_back(std::move(*png));
    }
  }
  if (!made.source_written) {
    diagnostics.report({"Can't write the input into the temporary folder ", work.path()});
    return kCannotRun;
  }
  // The translator's own messages, with their lines.
  diagnostics.write(located_messages(request, source, translator, made.translated.err));
  if (!made.translated.started) diagnostics.report({"Can't run ", translator});
  if (!made.translated.started || made.translated.status != 0) return kCannotRun;
  if (!place_file(work.path() + "/" + std::string(kWorkPostScript), files.postscript())) {
    diagnostics.report({"Can't write ", shown_name(files.postscript())});
    return kCannotRun;
  }
  print_written(files.postscript());
  int status = made.translated.err.empty() ? kClean : kReported;

  if (gs.empty()) {
    diagnostics.report(
        {"Ghostscript (gs) not found: no PDF, pictures or fit check made;"
         " install it (Debian, Ubuntu: apt install ghostscript) and run again"});
    return status;
  }
  const ProgramRun& pictures = made.pictures;
  const ProgramRun& pdf = made.pdf;
  if (!pictures.started || !pdf.started) {
    diagnostics.report({"Can't run ", gs});
    return kCannotRun;
  }
  // A job that runs to its end for the pictures fails for the PDF only
  // where the file cannot be written.
  const std::string work_pdf = work.path() + "/" + std::string(kWorkPdf);
  std::error_code ec;
  if ((pictures.status == 0 && pdf.status != 0) ||
      (fs::exists(work_pdf, ec) && !place_file(work_pdf, files.pdf()))) {
    diagnostics.report({"Can't write ", shown_name(files.pdf())});
    return kCannotRun;
  }
  if (fs::exists(work_pdf, ec)) print_written(files.pdf());
  const PlacedPictures placed = place_pictures(work.path(), files);
  for (const std::string& picture : placed.written) print_written(picture);
  if (!placed.failed.empty()) {
    diagnostics.report({"Can't write ", shown_name(placed.failed)});
    return kCannotRun;
  }

  const std::vector<Finding> findings = read_findings(pictures.out);
  report(request, source, findings, diagnostics);
  if (!findings.empty()) status = kReported;
  if (pictures.status != 0) {
    diagnostics.report_without_name({shown_input(request), ": ", failure_line(pictures)});
    status = kReported;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  hold_standard_streams();
  const char* argv0 = argc > 0 && argv[0] != nullptr ? argv[0] : "";
  Diagnostics diagnostics(program_name(argv0));
  // --help and --version among the options in front of the names.
  for (int i = 1; i < argc && argv[i][0] == '-' && std::string_view(argv[i]) != "--"; ++i) {
    const AboutOption about = about_option(argv[i]);
    if (about != AboutOption::none) return print_about(about, "inlayer-preview", kLongHelp);
  }
  Request request;
  switch (read_command_line(argc, argv, diagnostics, request)) {
    case CommandLine::help:
      for (std::string_view line : kHelpLines) diagnostics.report_without_name({line});
      print_usage(diagnostics);
      return kClean;
    case CommandLine::bad: print_usage(diagnostics); return kCannotRun;
    case CommandLine::run: break;
  }
  install_signal_cleanup();
  if (request.serve) {
    const PreviewFiles files(request.base);
    const LiveJob job{request.input, files.postscript(), files.pdf(),
                      [&](Diagnostics& messages, int dpi, std::vector<std::string>& pages) {
                        return preview(request, messages, argv0, dpi, &pages);
                      },
                      [&] { return named_files(request); }};
    return serve_live(job, request.live, diagnostics);
  }
  int status = preview(request, diagnostics, argv0);
  // A full disk or a reader gone away: the "wrote" lines did not all get
  // through.
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    diagnostics.report({"Error writing standard output"});
    if (status == kClean) status = kReported;
  }
  return status;
}
