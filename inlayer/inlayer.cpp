#include "inlayer.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "do_cmd.h"
#include "files.h"
#include "find_cmd.h"
#include "output.h"
#include "progname.h"
#include "prologue.h"

namespace {

void do_usage(std::string_view pgm) { message({"Usage:\t", pgm, " [-i] [-t] [files]"}); }

void do_help(std::string_view pgm) {
  message({"This program creates postscript programs for cassette covers."});
  do_usage(pgm);
}

// Test report for a song line.
void copy_line(OutStream& ofp, const LineBuf& buf) {
  ofp.write("Copying line: ");
  ofp.write(buf.view());
  ofp.put('\n');
}

// Test report for a command line, as recognition left it.
void parse_cmd(OutStream& ofp, const LineBuf& buf, const keytab& cmd) {
  ofp.write("Command found (");
  ofp.write(cmd.key_word);
  ofp.write(") >>");
  ofp.write(buf.view());
  ofp.write("<<\n");
}

// Copies a comment line. In PostScript a form feed ends a comment as a line
// end does, so a '%' goes behind every form feed that text follows, and the
// whole line stays a comment with every byte of it kept.
void copy_comment(OutStream& ofp, std::string_view line) {
  for (std::size_t ff; (ff = line.find('\f')) != std::string_view::npos;) {
    ofp.write(line.substr(0, ff + 1));
    line.remove_prefix(ff + 1);
    if (!line.empty() && line.front() != '%') ofp.put('%');
  }
  ofp.write(line);
  ofp.put('\n');
}

// The interactive prompt: asks for the name of a file until one opens.
// Returns null on an empty answer or at the end of standard input.
std::FILE* open_file(InStream& answers, std::string_view ftype, const char* fmode,
                     std::string& name) {
  char answer[LineBuf::kSize];
  for (;;) {
    std::printf("Enter name of %.*s file, or press ENTER to quit: ", static_cast<int>(ftype.size()),
                ftype.data());
    std::fflush(stdout);
    std::size_t len = answers.read_line(answer, sizeof answer - 1);
    // An answer longer than the buffer is consumed whole and never opened.
    bool too_long = len == sizeof answer - 1 && answer[len - 1] != '\n';
    if (too_long) {
      char rest[LineBuf::kSize];
      for (std::size_t n; (n = answers.read_line(rest, sizeof rest)) > 0 && rest[n - 1] != '\n';) {
      }
    }
    std::string_view text(answer, len);
    text = text.substr(0, text.find_first_of("\r\n"));
    if (text.empty()) return nullptr;
    name.assign(text);
    std::FILE* f = nullptr;
    if (!too_long && name.find('\0') == std::string::npos) {
      f = fmode[0] == 'r' ? open_input(name.c_str()) : std::fopen(name.c_str(), fmode);
    }
    if (f != nullptr) return f;
    std::printf("Couldn't open %s\n", name.c_str());
  }
}

// Interactive mode: pairs of input and output names until an empty answer.
// Returns 1 when an output could not be written, else 0.
int interactive(int cov_type, int optflag) {
  InStream answers(stdin);
  int status = 0;
  std::string in_name;
  std::string out_name;
  for (;;) {
    std::FILE* in = open_file(answers, "input", "r", in_name);
    if (in == nullptr) return status;
    std::FILE* outf = open_file(answers, "output", "w", out_name);
    if (outf == nullptr) {
      std::fclose(in);
      return status;
    }
    Output out(outf, true, out_name);
    InStream fp(in);
    inlayer(fp, out.stream, cov_type, optflag);
    if (fp.failed()) message({Prog, ": Error reading ", in_name});
    std::fclose(in);
    if (!close_output(out, Prog)) status = 1;
  }
}

}  // namespace

bool get_line(LineBuf& buf, InStream& fp) {
  std::size_t len = fp.read_line(buf.text, LineBuf::kSize - 1);
  if (len == 0) return false;
  // A line feed can only be the last byte read; a carriage return anywhere
  // ends the text too.
  if (buf.text[len - 1] == '\n') --len;
  const void* cr = std::memchr(buf.text, '\r', len);
  buf.len = cr != nullptr ? static_cast<std::size_t>(static_cast<const char*>(cr) - buf.text) : len;
  buf.text[buf.len] = '\0';
  return true;
}

void new_page(OutStream& ofp) {
  if (PageNo > 0) ofp.write("WrapUp\n");
  ++PageNo;
  ofp.write("%%Page: ");
  ofp.write_number(PageNo);
  ofp.put(' ');
  ofp.write_number(PageNo);
  ofp.write("\nLeftCover\n");
}

void inlayer(InStream& fp, OutStream& ofp, int cov_type, int optflag) {
  const bool translate = optflag == MODE_TRANSLATE;
  if (translate) {
    prologue_ps(ofp);
    ofp.write(cov_type == 'c' ? "CassCover\n" : "DatCover\n");
    PageNo = 0;
    new_page(ofp);
  } else {
    ofp.write(Prog);
    ofp.write(": Testing input cassette file ...\n");
  }

  LineBuf buf;
  while (get_line(buf, fp)) {
    if (buf.len == 0 || buf.text[0] == '%') {
      if (translate) {
        copy_comment(ofp, buf.view());
      } else {
        ofp.write(buf.view());
        ofp.put('\n');
      }
    } else if (buf.text[0] == '\t' || buf.text[0] == ' ') {
      if (translate) {
        print_song(buf, ofp);
      } else {
        copy_line(ofp, buf);
      }
    } else {
      const keytab& cmd = find_cmd(buf);
      if (translate) {
        cmd.key_fcn(fp, ofp, buf, cmd);
      } else {
        parse_cmd(ofp, buf, cmd);
      }
    }
  }
}

int inlayer_main(int argc, char** argv) {
  hold_standard_streams();
  Prog = program_name(argc > 0 && argv[0] != nullptr ? argv[0] : "");
  int cov_type = 'c';
  int optflag = MODE_TRANSLATE;
  int status = 0;
  auto out = std::make_unique<Output>(stdout, false, "standard output");

  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (arg[0] != '-') {
      if (writes_into(*out, arg)) {
        message({Prog, ": Can't translate ", arg, " into itself"});
        continue;
      }
      std::FILE* in = open_input(arg);
      if (in == nullptr) {
        message({Prog, ": Can't open input file ", arg});
        continue;
      }
      InStream fp(in);
      inlayer(fp, out->stream, cov_type, optflag);
      if (fp.failed()) message({Prog, ": Error reading ", arg});
      std::fclose(in);
      out->stream.write("WrapUp\n");
      continue;
    }
    switch (arg[1]) {
      case 'c': cov_type = 'c'; break;
      case 'd': cov_type = 'd'; break;
      case 'h': do_help(Prog); break;
      case 'i': {
        // Whatever was translated before goes out ahead of the first prompt.
        if (!close_output(*out, Prog)) status = 1;
        out.reset();
        return interactive(cov_type, optflag) | status;
      }
      case 'o': {
        const char* name = arg[2] != '\0' ? arg + 2 : (i + 1 < argc ? argv[++i] : nullptr);
        // The previous output is finished first, so that naming the same
        // file again starts it afresh behind everything already written.
        if (!close_output(*out, Prog)) status = 1;
        out.reset();
        std::FILE* f = name != nullptr ? std::fopen(name, "w") : nullptr;
        if (f == nullptr) {
          message({Prog, ": Can't open output file ", name != nullptr ? name : "(null)"});
          return 1;
        }
        out = std::make_unique<Output>(f, true, name);
        break;
      }
      case 't': optflag = MODE_TEST; break;
      default:
        message({Prog, ": Invalid option (", arg, ")"});
        do_usage(Prog);
        break;
    }
  }
  if (!close_output(*out, Prog)) status = 1;
  return status;
}
