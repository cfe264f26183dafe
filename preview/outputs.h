// The files a preview writes: their names, the check that none of them is
// the input, and the pictures moved into place from Ghostscript's folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class PreviewFiles {
 public:
  // Names the outputs after `base`: BASE.ps, BASE.pdf, and a picture per
  // page, BASE.png for the first and BASE-N.png for page N after it.
  explicit PreviewFiles(std::string base) : base_(std::move(base)) {}

  std::string postscript() const { return base_ + ".ps"; }
  std::string pdf() const { return base_ + ".pdf"; }
  std::string picture(long page) const;

  // The output that would overwrite `input` (the same file under this name
  // or another), or empty when there is none. The pictures of pages after
  // the first are those already in the folder: any of them that is the
  // input is found before anything is written.
  std::string overwritten_input(const std::string& input) const;

 private:
  std::string base_;
};

// A fresh folder of its own below the system's temporary folder, removed
// with everything in it when the object goes; path() is empty when it could
// not be made.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// How Ghostscript names the picture of each page it renders into a folder:
// page-1.png, page-2.png, ...
constexpr std::string_view kRenderedPicture = "page-%d.png";

struct PlacedPictures {
  std::vector<std::string> written;  // in page order
  std::string failed;                // the picture that could not be written, if any
};

// Copies the pictures that Ghostscript rendered into the folder `rendered`
// to their places among `files`, in page order, up to the first page
// missing; stops at the first that cannot be written.
PlacedPictures place_pictures(const std::string& rendered, const PreviewFiles& files);
