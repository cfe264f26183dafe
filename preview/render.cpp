// Running the translator and Ghostscript on a preview's own files.
#include "render.h"

#include <cstdio>
#include <future>

namespace {

// Ghostscript's options for every run: no file access beyond the job's own
// files, no pauses between pages, no banner.
constexpr std::string_view kGhostscriptBase[] = {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE"};

// Run behind the job: writes the findings of a last page that no WrapUp
// ended (a program that forgot it, an interactive translation). Where the
// job has no prologue, or has left it unable to run, it does nothing, and
// an error in it is caught: it never fails the job.
constexpr std::string_view kFlushLastPage =
    "{ /FlushFindings where { pop FlushFindings } if } stopped pop";

bool write_whole(const std::string& path, std::string_view bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && written;
}

// Runs Ghostscript in `work` on the job's PostScript with the options of
// every run, then `options`; then runs `after` (PostScript) in the same job.
ProgramRun run_ghostscript(const std::string& gs, const std::string& work,
                           const std::vector<std::string>& options, std::string_view after = {}) {
  std::vector<std::string> argv = {gs};
  for (std::string_view option : kGhostscriptBase) argv.emplace_back(option);
  argv.insert(argv.end(), options.begin(), options.end());
  argv.emplace_back(kWorkPostScript);
  if (!after.empty()) argv.insert(argv.end(), {"-c", std::string(after)});
  return run_program(argv, work);
}

}  // namespace

std::string work_picture(long page) {
  std::string name(kWorkPicture);
  return name.replace(name.find("%d"), 2, std::to_string(page));
}

std::string work_view(long page) {
  std::string name(kWorkView);
  return name.replace(name.find("%d"), 2, std::to_string(page));
}

Render render(const RenderRequest& request, const std::string& work) {
  Render result;
  const std::string_view source_name = request.handwritten ? kWorkProgram : kWorkDescription;
  result.source_written = write_whole(work + "/" + std::string(source_name), request.source);
  if (!result.source_written) return result;

  std::vector<std::string> translate = {request.translator};
  translate.insert(translate.end(), request.cover_options.begin(), request.cover_options.end());
  if (request.handwritten) {
    translate.insert(translate.end(),
                     {"-o", std::string(kWorkPostScript), std::string(source_name)});
    result.translated = run_program(translate, work);
  } else {
    translate.emplace_back(kTranslatedInput);
    const std::string folder = request.picture_folder.empty() ? "." : request.picture_folder;
    result.translated =
        run_program(translate, folder,
                    {work + "/" + std::string(source_name), work + "/" + std::string(kWorkPostScript)});
  }
  if (!result.translated.started || result.translated.status != 0 ||
      request.ghostscript.empty()) {
    return result;
  }

  result.rendered = true;
  // The runs read the same PostScript and write files of their own: they
  // run at the same time, each on a core where there are several.
  const std::string& gs = request.ghostscript;
  // The PDF: fonts embedded, and pages kept upright although the covers'
  // text runs sideways.
  std::future<ProgramRun> pdf = std::async(std::launch::async, [&gs, &work] {
    return run_ghostscript(gs, work,
                           {"-sDEVICE=pdfwrite", "-dPDFSETTINGS=/prepress",
                            "-dAutoRotatePages=/None", "-sOutputFile=" + std::string(kWorkPdf)});
  });
  std::future<ProgramRun> view;
  if (request.view_dpi > 0) {
    view = std::async(std::launch::async, [&gs, &work, dpi = request.view_dpi] {
      return run_ghostscript(gs, work,
                             {"-sDEVICE=png16m", "-r" + std::to_string(dpi), "-dTextAlphaBits=4",
                              "-dGraphicsAlphaBits=4", "-sOutputFile=" + std::string(kWorkView)});
    });
  }
  result.pictures = run_ghostscript(gs, work,
                                    {"-sDEVICE=png16m", "-r96", "-dTextAlphaBits=4",
                                     "-dGraphicsAlphaBits=4",
                                     "-sOutputFile=" + std::string(kWorkPicture)},
                                    kFlushLastPage);
  result.pdf = pdf.get();
  if (view.valid()) result.view = view.get();
  return result;
}
