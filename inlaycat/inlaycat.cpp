// The prologue prepender: writes the cover prologue ahead of each hand-written
// PostScript program named on the command line and copies the program behind
// it unchanged, so that the result is a complete job for the printer.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

// Writes each line to standard error with every "%s" replaced by `pgm`.
template <std::size_t N>
void print_lines(const std::string_view (&lines)[N], std::string_view pgm) {
  std::string text;
  for (std::string_view line : lines) {
    for (std::size_t conv; (conv = line.find("%s")) != std::string_view::npos;) {
      text.append(line.substr(0, conv));
      text.append(pgm);
      line.remove_prefix(conv + 2);
    }
    text.append(line);
  }
  std::fwrite(text.data(), 1, text.size(), stderr);
}

void print_usage(std::string_view pgm) { print_lines(kUsageLines, pgm); }

void print_help(std::string_view pgm) {
  print_lines(kHelpLines, pgm);
  print_usage(pgm);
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
  const std::string prog = program_name(argc > 0 && argv[0] != nullptr ? argv[0] : "");
  if (argc < 2) {
    print_help(prog);
    return 0;
  }

  // Standard output until the first -o; then the file of the latest -o,
  // which stays open for every input file behind it.
  auto out = std::make_unique<Output>(stdout, false, "standard output");
  // Set once a write to an output has failed: the run then ends with 1
  // where it would have ended with 0.
  bool write_failed = false;
  auto finish = [&]() {
    if (!close_output(*out, prog)) write_failed = true;
    out.reset();
  };

  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (arg[0] == '-') {
      switch (arg[1]) {
        case 'h':
          finish();
          print_help(prog);
          return write_failed ? 1 : 0;
        case 'o': {
          const char* name = arg[2] != '\0' ? arg + 2 : (i + 1 < argc ? argv[++i] : nullptr);
          finish();
          std::FILE* f = name != nullptr ? std::fopen(name, "w") : nullptr;
          if (f == nullptr) {
            message({prog, ": Can't open output file ", name != nullptr ? name : "(null)", "!"});
            return 1;
          }
          out = std::make_unique<Output>(f, true, name);
          break;
        }
        default:
          finish();
          message({prog, ": Invalid option (", arg, ")"});
          print_usage(prog);
          return 2;
      }
      continue;
    }

    // Copying the output file into itself would chase its own growing end.
    if (writes_into(*out, arg)) {
      message({prog, ": Can't copy ", arg, " into itself."});
      continue;
    }
    std::FILE* in = open_input(arg);
    if (in == nullptr) {
      message({prog, ": Can't open file ", arg, "."});
      continue;
    }
    prologue_ps(out->stream);
    InStream fp(in);
    copy_file(fp, out->stream);
    if (fp.failed()) message({prog, ": Error reading ", arg});
    std::fclose(in);
  }
  finish();
  return write_failed ? 1 : 0;
}
