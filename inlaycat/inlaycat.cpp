// The prologue prepender: writes the cover prologue ahead of each hand-written
// PostScript program named on the command line and copies the program behind
// it unchanged, so that the result is a complete job for the printer.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "about.h"
#include "diagnostics.h"
#include "files.h"
#include "output.h"
#include "progname.h"
#include "prologue.h"
#include "stream.h"

namespace {

// Bytes moved at a time by the copy: more than the streams' own blocks, so
// that the data goes from file to file without passing through them.
constexpr std::size_t kCopyBlock = 1 << 17;

// The help and usage texts, each line a format whose only conversion, where
// it has one, takes the program name.
constexpr std::string_view kHelpLines[] = {
    "This program inserts sleeve.ps in front of a PostScript program file.\n",
    "The output from this program is a PostScript program that prints covers.\n",
    "\nThis program may be used as an alternative to using the language defined\n",
    "by the inlayer program to create cassette covers.\n",
};

constexpr std::string_view kUsageLines[] = {
    "\nUsage:\t%s [-o outfile] pspgm ...\n",
    "-OR- for help, type:\n",
    "\t%s -h\n",
    "Where:\n",
    "\toutfile\tis the output file to create (default is stdout)\n",
    "\tpspgm\tis the postscript program to create the covers\n",
};

// What --help writes to standard output.
constexpr std::string_view kLongHelp =
    "Usage: inlaycat [-o OUTFILE] PSFILE...\n"
    "  -h           write a short help and the usage to standard error and stop\n"
    "  -o OUTFILE   write the output for the files that follow to OUTFILE\n"
    "  --help       write this help and stop\n"
    "  --version    write the program's name and version and stop\n"
    "Manual: man inlaycat (the prologue's procedures: man 5 inlayer)\n";

// Writes each line as a message with every "%s" replaced by the program
// name.
template <std::size_t N>
void print_lines(const std::string_view (&lines)[N], Diagnostics& diagnostics) {
  std::string text;
  for (std::string_view line : lines) {
    for (std::size_t conv; (conv = line.find("%s")) != std::string_view::npos;) {
      text.append(line.substr(0, conv));
      text.append(diagnostics.program());
      line.remove_prefix(conv + 2);
    }
    text.append(line);
  }
  diagnostics.write(text);
}

void print_usage(Diagnostics& diagnostics) { print_lines(kUsageLines, diagnostics); }

void print_help(Diagnostics& diagnostics) {
  print_lines(kHelpLines, diagnostics);
  print_usage(diagnostics);
}

// Copies everything that `fp` still holds to `ofp`, block by block. A read
// error ends the copy as the end of the file does; the copy also stops once
// the output has refused a write, as nothing more reaches it.
void copy_file(InStream& fp, OutStream& ofp) {
  std::vector<char> block(kCopyBlock);
  for (std::size_t got; (got = fp.read_block(block.data(), block.size())) > 0 && !ofp.failed();) {
    ofp.write(std::string_view(block.data(), got));
  }
}

}  // namespace

int main(int argc, char** argv) {
  hold_standard_streams();
  Diagnostics diagnostics(program_name(argc > 0 && argv[0] != nullptr ? argv[0] : ""));
  if (argc < 2) {
    print_help(diagnostics);
    return 0;
  }

  // Standard output until the first -o; then the file of the latest -o,
  // which stays open for every input file behind it. A failed write ends
  // the run with 1 where it would have ended with 0.
  RunOutput output(diagnostics);
  const std::string_view prologue = prepender_prologue_text();

  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (arg[0] == '-') {
      // The two long options end the run, after what was copied before.
      if (const AboutOption about = about_option(arg); about != AboutOption::none) {
        output.finish();
        return print_about(about, "inlaycat", kLongHelp) | (output.write_failed() ? 1 : 0);
      }
      switch (arg[1]) {
        case 'h':
          output.finish();
          print_help(diagnostics);
          return output.write_failed() ? 1 : 0;
        case 'o':
          if (!output.open(output_option_name(argc, argv, i), "!")) return 1;
          break;
        default:
          output.finish();
          diagnostics.report({"Invalid option (", arg, ")"});
          print_usage(diagnostics);
          return 2;
      }
      continue;
    }

    // Copying the output file into itself would chase its own growing end.
    if (output.writes_into(arg)) {
      diagnostics.report({"Can't copy ", arg, " into itself."});
      continue;
    }
    std::FILE* in = open_input(arg);
    if (in == nullptr) {
      diagnostics.report({"Can't open file ", arg, "."});
      continue;
    }
    output.stream().write(prologue);
    InStream program(in);
    copy_file(program, output.stream());
    if (program.failed()) diagnostics.report({"Error reading ", arg});
    std::fclose(in);
  }
  output.finish();
  return output.write_failed() ? 1 : 0;
}
