// Naming the preview's outputs, guarding the input, and putting the page
// pictures in place.
#include "outputs.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool same_file(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec) && !ec;
}

std::string rendered_picture(const std::string& folder, long page) {
  std::string name(kRenderedPicture);
  return folder + "/" + name.replace(name.find("%d"), 2, std::to_string(page));
}

}  // namespace

std::string PreviewFiles::picture(long page) const {
  return page == 1 ? base_ + ".png" : base_ + "-" + std::to_string(page) + ".png";
}

std::string PreviewFiles::overwritten_input(const std::string& input) const {
  for (const std::string& output : {postscript(), pdf(), picture(1)}) {
    if (same_file(output, input)) return output;
  }
  // A later page's picture: any BASE-N.png already there may be the input,
  // under that name or through a link to it.
  const fs::path base(base_);
  const std::string stem = base.filename().string() + "-";
  std::error_code ec;
  const fs::path folder = base.parent_path().empty() ? fs::path(".") : base.parent_path();
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= stem.size() + 4 || name.compare(0, stem.size(), stem) != 0) continue;
    const std::string digits = name.substr(stem.size(), name.size() - stem.size() - 4);
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string output = picture(std::stol(digits));
    if (fs::path(output).filename() == name && same_file(output, input)) return output;
  }
  return "";
}

ScratchFolder::ScratchFolder() {
  std::error_code ec;
  std::string pattern = (fs::temp_directory_path(ec) / "inlayer-preview-XXXXXX").string();
  if (!ec && ::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  if (!path_.empty()) fs::remove_all(path_, ec);
}

PlacedPictures place_pictures(const std::string& rendered, const PreviewFiles& files) {
  PlacedPictures placed;
  std::error_code ec;
  for (long page = 1; fs::exists(rendered_picture(rendered, page), ec); ++page) {
    const std::string target = files.picture(page);
    fs::copy_file(rendered_picture(rendered, page), target, fs::copy_options::overwrite_existing,
                  ec);
    if (ec) {
      placed.failed = target;
      break;
    }
    placed.written.push_back(target);
  }
  return placed;
}
