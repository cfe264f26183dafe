// inlayer-preview: turns a cover description, or a PostScript program written
// by hand, into PostScript, a PDF and a picture of every page, and reports on
// standard error every piece of text that does not fit on its cover.
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "description_lines.h"
#include "diagnostics.h"
#include "files.h"
#include "findings.h"
#include "outputs.h"
#include "progname.h"
#include "programs.h"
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
};

// Ghostscript's options for every run: no file access beyond the job's own
// files, no pauses between pages, no banner.
constexpr std::string_view kGhostscriptBase[] = {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE"};

struct Request {
  std::vector<std::string> cover_options;  // -c and -d, passed to the translator in order
  std::string input;
  std::string base;          // the outputs' names without their extensions
  bool handwritten = false;  // a PostScript program, which goes through the prepender
};

void print_usage(Diagnostics& diagnostics) {
  diagnostics.report_without_name({"Usage: ", diagnostics.program(), " [-c|-d] INPUT [BASENAME]"});
}

bool ends_with(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

enum class CommandLine { run, help, bad };

// Reads the arguments into `request`; reports a mistake in them itself.
CommandLine read_command_line(int argc, char** argv, Diagnostics& diagnostics, Request& request) {
  int i = 1;
  for (; i < argc && argv[i][0] == '-'; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") {
      ++i;
      break;
    }
    if (arg == "-h") return CommandLine::help;
    if (arg != "-c" && arg != "-d") {
      diagnostics.report({"Invalid option (", arg, ")"});
      return CommandLine::bad;
    }
    request.cover_options.emplace_back(arg);
  }
  const int names = argc - i;
  if (names < 1 || names > 2) {
    diagnostics.report({names < 1 ? "No input named" : "Too many arguments"});
    return CommandLine::bad;
  }
  request.input = argv[i];
  request.base = names == 2 ? argv[i + 1] : fs::path(request.input).stem().string();
  request.handwritten = ends_with(request.input, ".ps");
  if (request.handwritten && !request.cover_options.empty()) {
    diagnostics.report(
        {request.cover_options.front(),
         " is for cover descriptions; a PostScript program chooses its covers itself (",
         request.input, ")"});
    return CommandLine::bad;
  }
  return CommandLine::run;
}

// A file name as an argument that no program takes for an option ("-x") or,
// in Ghostscript, for a file of further arguments ("@x").
std::string file_argument(const std::string& name) {
  return !name.empty() && (name[0] == '-' || name[0] == '@') ? "./" + name : name;
}

// A file name in Ghostscript's -sOutputFile, which reads '%' as the start
// of a page number.
std::string percent_escaped(const std::string& name) {
  std::string escaped;
  for (char c : name) {
    if (c == '%') escaped.push_back('%');
    escaped.push_back(c);
  }
  return escaped;
}

// The program `name` beside this one, else on PATH; empty when neither.
std::string companion(const std::string& own, std::string_view name) {
  std::string found = program_in(own, name);
  return found.empty() ? program_on_path(name) : found;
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
// where none did; all 0 for a PostScript program written by hand.
std::vector<long> source_lines(const Request& request, const std::vector<Finding>& findings) {
  std::FILE* description = request.handwritten ? nullptr : open_input(request.input.c_str());
  if (description == nullptr) return std::vector<long>(findings.size(), 0);
  InStream in(description);
  std::vector<long> lines = description_lines(in, findings, request.input);
  std::fclose(description);
  return lines;
}

// Reports each finding, GNU style: "FILE:LINE: what: text", or by page and
// cover where no line of the input is known.
void report(const Request& request, const std::vector<Finding>& findings,
            Diagnostics& diagnostics) {
  const std::vector<long> lines = source_lines(request, findings);
  for (std::size_t i = 0; i < findings.size(); ++i) {
    const Finding& f = findings[i];
    std::string where = request.input;
    if (lines[i] > 0) {
      where += ":" + std::to_string(lines[i]);
    } else {
      where += ": page " + std::to_string(f.page);
      where += f.cover == 0 ? ", outside any cover" : ", cover " + std::to_string(f.cover);
    }
    diagnostics.report_without_name({where, ": ", describe(f), ": ", shown_text(f.text)});
  }
}

// Runs Ghostscript on `postscript` with the options of every run, then
// `options`; then runs `after` (PostScript) in the same job.
ProgramRun run_ghostscript(const std::string& gs, std::initializer_list<std::string> options,
                           const std::string& postscript, std::string_view after = {}) {
  std::vector<std::string> argv = {gs};
  for (std::string_view option : kGhostscriptBase) argv.emplace_back(option);
  argv.insert(argv.end(), options);
  argv.push_back(file_argument(postscript));
  if (!after.empty()) argv.insert(argv.end(), {"-c", std::string(after)});
  return run_program(argv);
}

// Run behind the job: writes the findings of a last page that no WrapUp
// ended (a program that forgot it, an interactive translation). Where the
// job has no prologue, or has left it unable to run, it does nothing, and
// an error in it is caught: it never fails the job.
constexpr std::string_view kFlushLastPage =
    "{ /FlushFindings where { pop FlushFindings } if } stopped pop";

void print_written(const std::string& name) {
  std::printf("wrote %s\n", name.c_str());
  std::fflush(stdout);
}

// Checks that the input can be read and that no output would replace it.
bool can_preview(const Request& request, const PreviewFiles& files, Diagnostics& diagnostics) {
  std::FILE* readable = open_input(request.input.c_str());
  if (readable == nullptr) {
    diagnostics.report({"Can't read ", request.input});
    return false;
  }
  // A description saved as UTF-16 is refused as the translator refuses it,
  // before anything is written. Only a file is looked into: the bytes of a
  // pipe, read here, would be lost to the translator.
  std::error_code ec;
  if (!request.handwritten && fs::is_regular_file(request.input, ec)) {
    InStream start(readable);
    if (begins_as_utf16(start.peek(2))) {
      std::fclose(readable);
      diagnostics.report({"Can't translate ", request.input, kUtf16Refused});
      return false;
    }
  }
  std::fclose(readable);
  // "." and ".." name folders, not files: they would make hidden files
  // such as "..ps".
  if (const fs::path name = fs::path(request.base).filename();
      name.empty() || name == "." || name == "..") {
    diagnostics.report({"No file name in the base name (", request.base, ")"});
    return false;
  }
  if (const std::string clash = files.overwritten_input(request.input); !clash.empty()) {
    diagnostics.report({"Writing ", clash, " would overwrite the input ", request.input,
                        "; give another BASENAME"});
    return false;
  }
  return true;
}

int preview(const Request& request, Diagnostics& diagnostics, const char* argv0) {
  const PreviewFiles files(request.base);
  if (!can_preview(request, files, diagnostics)) return kCannotRun;

  // The PostScript, from the translator or the prepender.
  const std::string translator_name = request.handwritten ? "inlaycat" : "inlayer";
  const std::string translator = companion(own_folder(argv0), translator_name);
  if (translator.empty()) {
    diagnostics.report({"Can't find ", translator_name, " beside this program or on PATH"});
    return kCannotRun;
  }
  std::vector<std::string> translate = {translator};
  translate.insert(translate.end(), request.cover_options.begin(), request.cover_options.end());
  translate.insert(translate.end(),
                   {"-o", file_argument(files.postscript()), file_argument(request.input)});
  // The input may be this program's own standard input (/dev/stdin).
  const ProgramRun translated = run_program(translate, ProgramInput::inherited);
  diagnostics.write(translated.err);  // the translator's own messages
  if (!translated.started) diagnostics.report({"Can't run ", translator});
  if (!translated.started || translated.status != 0) return kCannotRun;
  print_written(files.postscript());
  int status = translated.err.empty() ? kClean : kReported;

  const std::string gs = program_on_path("gs");
  if (gs.empty()) {
    diagnostics.report(
        {"Ghostscript (gs) not found: no PDF, pictures or fit check made;"
         " install it (Debian, Ubuntu: apt install ghostscript) and run again"});
    return status;
  }

  // The pictures of every page; the findings come from this run.
  const ScratchFolder rendered;
  if (rendered.path().empty()) {
    diagnostics.report({"Can't make a temporary folder for the pictures"});
    return kCannotRun;
  }
  const ProgramRun pictures = run_ghostscript(
      gs,
      {"-sDEVICE=png16m", "-r96", "-dTextAlphaBits=4", "-dGraphicsAlphaBits=4",
       "-sOutputFile=" + percent_escaped(rendered.path()) + "/" + std::string(kRenderedPicture)},
      files.postscript(), kFlushLastPage);
  // The PDF: fonts embedded, and pages kept upright although the covers'
  // text runs sideways.
  const ProgramRun pdf =
      run_ghostscript(gs,
                      {"-sDEVICE=pdfwrite", "-dPDFSETTINGS=/prepress", "-dAutoRotatePages=/None",
                       "-sOutputFile=" + percent_escaped(files.pdf())},
                      files.postscript());
  if (!pictures.started || !pdf.started) {
    diagnostics.report({"Can't run ", gs});
    return kCannotRun;
  }
  // A job that runs to its end for the pictures fails for the PDF only
  // where the file cannot be written.
  if (pictures.status == 0 && pdf.status != 0) {
    diagnostics.report({"Can't write ", files.pdf()});
    return kCannotRun;
  }
  std::error_code ec;
  if (fs::exists(files.pdf(), ec)) print_written(files.pdf());
  const PlacedPictures placed = place_pictures(rendered.path(), files);
  for (const std::string& picture : placed.written) print_written(picture);
  if (!placed.failed.empty()) {
    diagnostics.report({"Can't write ", placed.failed});
    return kCannotRun;
  }

  const std::vector<Finding> findings = read_findings(pictures.out);
  report(request, findings, diagnostics);
  if (!findings.empty()) status = kReported;
  if (pictures.status != 0) {
    diagnostics.report_without_name({request.input, ": ", failure_line(pictures)});
    status = kReported;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  hold_standard_streams();
  const char* argv0 = argc > 0 && argv[0] != nullptr ? argv[0] : "";
  Diagnostics diagnostics(program_name(argv0));
  Request request;
  switch (read_command_line(argc, argv, diagnostics, request)) {
    case CommandLine::help:
      for (std::string_view line : kHelpLines) diagnostics.report_without_name({line});
      print_usage(diagnostics);
      return kClean;
    case CommandLine::bad: print_usage(diagnostics); return kCannotRun;
    case CommandLine::run: break;
  }
  return preview(request, diagnostics, argv0);
}
