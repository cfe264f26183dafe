// Folders of audio files and the CUE sheets among them.
#include "folder.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <vector>

#include "audio_files.h"
#include "cue_sheet.h"
#include "text.h"

namespace fs = std::filesystem;

namespace {

// Compares names as people number files: runs of digits by their value,
// everything else byte by byte.
bool natural_less(std::string_view a, std::string_view b) {
  auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (digit(a[i]) && digit(b[j])) {
      std::size_t ei = i, ej = j;
      while (ei < a.size() && digit(a[ei])) ++ei;
      while (ej < b.size() && digit(b[ej])) ++ej;
      std::string_view na = a.substr(i, ei - i), nb = b.substr(j, ej - j);
      na.remove_prefix(std::min(na.find_first_not_of('0'), na.size()));
      nb.remove_prefix(std::min(nb.find_first_not_of('0'), nb.size()));
      if (na.size() != nb.size()) return na.size() < nb.size();
      if (na != nb) return na < nb;
      i = ei;
      j = ej;
    } else {
      if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
      ++i;
      ++j;
    }
  }
  if ((a.size() - i) != (b.size() - j)) return a.size() - i < b.size() - j;
  return a < b;  // equal by value: "01" and "1" still get an order
}

bool hidden(const fs::path& p) {
  std::string name = p.filename().string();
  return !name.empty() && name[0] == '.';
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

TrackList read_folder(const std::string& path, Diagnostics& diag) {
  struct Found {
    Track track;
    fs::path file;
    std::string album;  // its album's title and album artist, which tell albums apart
  };
  std::vector<Found> found;
  // Folder by folder: one that cannot be listed is named, and the folders
  // beside it are still read. A link to a folder is not followed.
  std::vector<fs::path> folders = {fs::path(path)};
  while (!folders.empty()) {
    fs::path folder = std::move(folders.back());
    folders.pop_back();
    std::error_code ec;
    std::vector<fs::path> audio, sheets;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      const fs::directory_entry& entry = *it;
      if (hidden(entry.path())) continue;
      std::error_code type_ec;
      if (entry.is_directory(type_ec)) {
        if (!entry.is_symlink(type_ec)) folders.push_back(entry.path());
        continue;
      }
      if (lower(entry.path().extension().string()) == ".cue") sheets.push_back(entry.path());
      if (has_audio_extension(entry.path().string())) audio.push_back(entry.path());
    }
    if (ec) diag.report({shown_name(folder.string()), ": cannot read it (", ec.message(), ")"});
    // A sheet that names an audio file here stands for it.
    std::set<std::string> imaged;
    std::sort(sheets.begin(), sheets.end());
    for (const fs::path& sheet : sheets) {
      std::vector<std::string> named = files_of_sheet(sheet.string());
      bool here = false;
      for (const std::string& name : named) {
        for (const fs::path& a : audio) here = here || a.string() == name;
      }
      if (!here) continue;
      TrackList tracks = read_cue_sheet(sheet.string(), diag);
      for (Track& t : tracks) {
        imaged.insert(t.file);
        fs::path file = t.file.empty() ? sheet : fs::path(t.file);
        found.push_back({std::move(t), file, {}});
      }
    }
    for (const fs::path& a : audio) {
      if (imaged.count(a.string())) continue;
      AudioFile file = read_audio_file(a.string());
      if (file.status == AudioFile::Status::ok) {
        found.push_back({std::move(file.track), a, {}});
      } else {
        diag.report({shown_name(a.string()), ": ", file.problem});
      }
    }
  }

  // Each album together, the albums in the order of their first files.
  std::map<std::string, std::string> first_file;  // album key -> its first file's path
  for (Found& f : found) {
    f.album = one_line(as_utf8(f.track.album)) + '\n' + one_line(as_utf8(f.track.album_artist));
    auto [it, fresh] = first_file.try_emplace(f.album, f.file.string());
    if (!fresh && natural_less(f.file.string(), it->second)) it->second = f.file.string();
  }
  // An untagged disc or track number sorts after the numbered ones.
  auto numbered = [](int n) { return n > 0 ? n : std::numeric_limits<int>::max(); };
  std::stable_sort(found.begin(), found.end(), [&](const Found& a, const Found& b) {
    if (a.album != b.album) {
      const std::string &fa = first_file[a.album], &fb = first_file[b.album];
      if (fa != fb) return natural_less(fa, fb);
      return a.album < b.album;
    }
    if (a.track.disc != b.track.disc) return numbered(a.track.disc) < numbered(b.track.disc);
    std::string da = a.file.parent_path().string(), db = b.file.parent_path().string();
    if (da != db) return natural_less(da, db);
    if (a.track.number != b.track.number) {
      return numbered(a.track.number) < numbered(b.track.number);
    }
    return natural_less(a.file.filename().string(), b.file.filename().string());
  });
  TrackList tracks;
  for (Found& f : found) tracks.push_back(std::move(f.track));
  return tracks;
}
