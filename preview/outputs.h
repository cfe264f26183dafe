// The files a preview writes: their names, the check that none of them is
// the input, and the outputs moved into place from the work folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "signal_cleanup.h"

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

// A fresh folder of its own below the system's temporary folder, only
// this user's to read, removed with everything in it when the object goes,
// or when a signal ends the program; path() is empty when it could not be
// made.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::optional<RemovedOnSignal> removed_on_signal_;
};

// Puts a copy of the file `from` at `to`: written under a temporary name
// beside `to` (so on the same file system), then renamed to `to` in one
// step. A run stopped on the way leaves `to` as it was, and nothing else.
// A file at `to` is replaced, a link there too (not the file it leads to).
// The copy gets the permissions of a new file. Returns false when it could
// not be written or renamed; the temporary file is gone then.
bool place_file(const std::string& from, const std::string& to);

struct PlacedPictures {
  std::vector<std::string> written;  // in page order
  std::string failed;                // the picture that could not be written, if any
};

// Places the pictures that Ghostscript rendered into the work folder
// `work` among `files`, in page order, up to the first page missing;
// stops at the first that cannot be written.
PlacedPictures place_pictures(const std::string& work, const PreviewFiles& files);
