// The translator program: command line, output files, interactive prompts
// and exit status.
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "about.h"
#include "diagnostics.h"
#include "files.h"
#include "output.h"
#include "progname.h"
#include "prologue.h"
#include "text_encoding.h"
#include "translator.h"

namespace {

// What --help writes to standard output.
constexpr std::string_view kLongHelp =
    "Usage: inlayer [-c|-d] [-t] [-o OUTFILE] [-i] [FILE...]\n"
    "  -c           cassette covers for the files that follow (the default)\n"
    "  -d           DAT covers for the files that follow\n"
    "  -h           write a short help to standard error and go on\n"
    "  -i           ask for the names of input and output files, pair by pair\n"
    "  -o OUTFILE   write the translations of the files that follow to OUTFILE\n"
    "  -t           report how each line is understood instead of translating\n"
    "  --help       write this help and stop\n"
    "  --version    write the program's name and version and stop\n"
    "Manual: man inlayer (the program), man 5 inlayer (the description language)\n";

void print_usage(Diagnostics& diagnostics) {
  diagnostics.report_without_name({"Usage:\t", diagnostics.program(), " [-i] [-t] [files]"});
}

void print_help(Diagnostics& diagnostics) {
  diagnostics.report_without_name(
      {"This program creates postscript programs for cassette covers."});
  print_usage(diagnostics);
}

// True when `name` is the file that `open` reads, under this name or
// another.
bool same_file(std::FILE* open, const std::string& name) {
  struct stat opened {}, named {};
  return ::fstat(::fileno(open), &opened) == 0 && ::stat(name.c_str(), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// The interactive prompt: asks for the name of a file until one opens.
// Returns null on an empty answer or at the end of standard input. An
// output that is the file `input` reads is refused before it is opened
// (which would empty it), with the command line's message, and the
// question is asked again.
std::FILE* ask_for_file(InStream& answers, std::string_view kind, const char* mode,
                        std::string& name, std::FILE* input = nullptr,
                        const std::string& input_name = "",
                        Diagnostics* diagnostics = nullptr) {
  constexpr std::size_t kAnswerSize = 512;
  char answer[kAnswerSize];
  for (;;) {
    std::printf("Enter name of %.*s file, or press ENTER to quit: ", static_cast<int>(kind.size()),
                kind.data());
    std::fflush(stdout);
    std::size_t len = answers.read_line(answer, sizeof answer - 1);
    // An answer longer than the buffer is consumed whole and never opened.
    const bool too_long = len == sizeof answer - 1 && answer[len - 1] != '\n';
    if (too_long) {
      char rest[kAnswerSize];
      for (std::size_t n; (n = answers.read_line(rest, sizeof rest)) > 0 && rest[n - 1] != '\n';) {
      }
    }
    std::string_view text(answer, len);
    text = text.substr(0, text.find_first_of("\r\n"));
    if (text.empty()) return nullptr;
    name.assign(text);
    if (input != nullptr && diagnostics != nullptr && same_file(input, name)) {
      diagnostics->report({"Can't translate ", input_name, " into itself"});
      continue;
    }
    std::FILE* f = nullptr;
    if (!too_long && name.find('\0') == std::string::npos) {
      f = mode[0] == 'r' ? open_input(name.c_str()) : std::fopen(name.c_str(), mode);
    }
    if (f != nullptr) return f;
    std::printf("Couldn't open %s\n", name.c_str());
  }
}

// Interactive mode: pairs of input and output names until an empty answer.
// An input in UTF-16 is refused like one that cannot be opened, and the
// question is asked again. Nothing is written behind a translation: a
// description that is to print its last page ends with its own wrapup.
// Returns 1 when an output could not be written, else 0.
int run_interactive(Translator& translator, Diagnostics& diagnostics, CoverType cover, Mode mode) {
  InStream answers(stdin);
  int status = 0;
  std::string in_name;
  std::string out_name;
  for (;;) {
    std::FILE* in = ask_for_file(answers, "input", "r", in_name);
    if (in == nullptr) return status;
    InStream description(in);
    if (begins_as_utf16(description.peek(2))) {
      std::printf("Couldn't translate %s%.*s\n", in_name.c_str(),
                  static_cast<int>(kUtf16Refused.size()), kUtf16Refused.data());
      std::fclose(in);
      continue;
    }
    std::FILE* out_file =
        ask_for_file(answers, "output", "w", out_name, in, in_name, &diagnostics);
    if (out_file == nullptr) {
      std::fclose(in);
      return status;
    }
    Output out(out_file, true, out_name);
    translator.translate(description, out.stream, cover, mode, in_name);
    if (description.failed()) diagnostics.report({"Error reading ", in_name});
    std::fclose(in);
    if (!close_output(out, diagnostics)) status = 1;
  }
}

// Translates the description file `name` to the run's output, then ends its
// last page with "WrapUp". A file in UTF-16 is refused, and nothing of it
// is written.
void translate_file(const char* name, Translator& translator, RunOutput& output,
                    Diagnostics& diagnostics, CoverType cover, Mode mode) {
  if (output.writes_into(name)) {
    diagnostics.report({"Can't translate ", name, " into itself"});
    return;
  }
  std::FILE* in = open_input(name);
  if (in == nullptr) {
    diagnostics.report({"Can't open input file ", name});
    return;
  }
  InStream description(in);
  if (begins_as_utf16(description.peek(2))) {
    diagnostics.report({"Can't translate ", name, kUtf16Refused});
    std::fclose(in);
    return;
  }
  translator.translate(description, output.stream(), cover, mode, name);
  if (description.failed()) diagnostics.report({"Error reading ", name});
  std::fclose(in);
  output.stream().write("WrapUp\n");
}

}  // namespace

int main(int argc, char** argv) {
  hold_standard_streams();
  Diagnostics diagnostics(program_name(argc > 0 && argv[0] != nullptr ? argv[0] : ""));
  Translator translator(cover_prologue_text(), diagnostics);
  RunOutput output(diagnostics);
  // Each option acts on the inputs behind it.
  CoverType cover = CoverType::as_marked;
  Mode mode = Mode::translate;

  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (arg[0] != '-') {
      translate_file(arg, translator, output, diagnostics, cover, mode);
      continue;
    }
    // The two long options end the run, after what was translated before.
    if (const AboutOption about = about_option(arg); about != AboutOption::none) {
      output.finish();
      return print_about(about, "inlayer", kLongHelp) | (output.write_failed() ? 1 : 0);
    }
    switch (arg[1]) {
      case 'c': cover = CoverType::cassette; break;
      case 'd': cover = CoverType::dat; break;
      case 'h': print_help(diagnostics); break;
      case 'i':
        // Whatever was translated before goes out ahead of the first prompt.
        output.finish();
        return run_interactive(translator, diagnostics, cover, mode) |
               (output.write_failed() ? 1 : 0);
      case 'o':
        if (!output.open(output_option_name(argc, argv, i), "")) return 1;
        break;
      case 't': mode = Mode::test; break;
      default:
        diagnostics.report({"Invalid option (", arg, ")"});
        print_usage(diagnostics);
        break;
    }
  }
  output.finish();
  return output.write_failed() ? 1 : 0;
}
