// XSPF playlists, read with expat.
#include "xspf.h"

#if IMPORT_HAS_EXPAT
#include <expat.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <vector>
#endif

#if IMPORT_HAS_EXPAT

namespace {

// The element names from the root down to the current one, without a
// namespace prefix, and the text gathered for the current one.
struct XspfReader {
  // Kept so that start_element can ask expat for the line of a track's start tag.
  XML_Parser parser = nullptr;
  std::vector<std::string> path;
  // Cleared at every start and end tag, so at an end tag it holds a leaf element's whole text.
  std::string text;
  PlaylistText list;
  bool in_track = false;
  // Set only by a non-empty location: an empty one lets a later location in the same track still
  // count.
  bool has_location = false;
};

// The parser is created without namespace processing, so a prefixed name such as "x:track" arrives
// whole. Only the part after the last colon is kept.
std::string_view local_name(const XML_Char* name) {
  std::string_view n(name);
  std::size_t colon = n.rfind(':');
  return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

// True only when the whole path equals `tail`, not when it merely ends with it.
bool at(const XspfReader& r, std::initializer_list<std::string_view> tail) {
  if (r.path.size() != tail.size()) return false;
  std::size_t i = 0;
  for (std::string_view name : tail) {
    if (r.path[i++] != name) return false;
  }
  return true;
}

void XMLCALL start_element(void* data, const XML_Char* name, const XML_Char**) {
  auto& r = *static_cast<XspfReader*>(data);
  r.path.emplace_back(local_name(name));
  r.text.clear();
  // The entry is pushed at the start tag, so that the line recorded is the track's own. Its fields
  // are filled in later by the end tags of its children.
  if (at(r, {"playlist", "trackList", "track"})) {
    r.in_track = true;
    r.has_location = false;
    PlaylistEntry entry;
    entry.line = static_cast<int>(XML_GetCurrentLineNumber(r.parser));
    entry.location_is_uri = true;
    r.list.entries.push_back(std::move(entry));
  }
}

void XMLCALL end_element(void* data, const XML_Char*) {
  auto& r = *static_cast<XspfReader*>(data);
  // Every field except location uses this cleaned form. Control characters become spaces, and the
  // ends are trimmed.
  std::string text = one_line(r.text);
  // A path of four names is a direct child of a track. Elements nested deeper are ignored, and so
  // is their text.
  if (r.in_track && r.path.size() == 4 && !r.list.entries.empty()) {
    PlaylistEntry& entry = r.list.entries.back();
    const std::string& field = r.path.back();
    if (field == "location" && !r.has_location) {
      // A URI has no white space of its own; around it, it is layout.
      std::size_t first = r.text.find_first_not_of(" \t\r\n");
      std::size_t last = r.text.find_last_not_of(" \t\r\n");
      entry.location = first == std::string::npos ? "" : r.text.substr(first, last - first + 1);
      r.has_location = !entry.location.empty();
    } else if (field == "title") {
      entry.title = text;
      entry.has_extinf = entry.has_extinf || !text.empty();
    } else if (field == "creator") {
      entry.artist = text;
      entry.has_extinf = entry.has_extinf || !text.empty();
    } else if (field == "album") {
      entry.album = text;
    } else if (field == "duration") {
      char* end = nullptr;
      long long ms = std::strtoll(text.c_str(), &end, 10);
      // The whole text must parse as a number and be non-negative. The cap below 10^10 ms keeps
      // the result within long. For example, "215500" rounds to (215500+500)/1000 = 216 seconds.
      if (!text.empty() && *end == '\0' && ms >= 0 && ms < 10'000'000'000LL) {
        entry.seconds = rounded_seconds(ms, 1000);
        entry.has_extinf = true;
      }
    }
  } else if (at(r, {"playlist", "title"})) {
    r.list.name = text;
  } else if (at(r, {"playlist", "trackList", "track"})) {
    r.in_track = false;
    // A track without a location names no file: nothing to read.
    if (!r.has_location) r.list.entries.pop_back();
  }
  r.path.pop_back();
  r.text.clear();
}

void XMLCALL character_data(void* data, const XML_Char* s, int len) {
  auto& r = *static_cast<XspfReader*>(data);
  // Only the leaves' text is kept; a title never runs to megabytes.
  if (r.text.size() < (1u << 16)) r.text.append(s, static_cast<std::size_t>(len));
}

}  // namespace

std::optional<PlaylistText> parse_xspf(std::string_view text, std::string& problem) {
  // The parser is freed by XML_ParserFree on every return path.
  std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate("UTF-8"),
                                                                  XML_ParserFree);
  if (!parser) {
    problem = "cannot read it (out of memory)";
    return std::nullopt;
  }
  XspfReader reader;
  reader.parser = parser.get();
  XML_SetUserData(parser.get(), &reader);
  XML_SetElementHandler(parser.get(), start_element, end_element);
  XML_SetCharacterDataHandler(parser.get(), character_data);
  // Fed in pieces: expat takes a length in an int.
  constexpr std::size_t kPiece = 1 << 20;
  bool ok = true;
  do {
    std::size_t n = std::min(text.size(), kPiece);
    ok = XML_Parse(parser.get(), text.data(), static_cast<int>(n), n == text.size()) !=
         XML_STATUS_ERROR;
    text.remove_prefix(n);
  } while (ok && !text.empty());
  if (!ok) {
    // The line given is expat's position where the parse stopped.
    problem = "not an XSPF playlist that can be read (line " +
              std::to_string(XML_GetCurrentLineNumber(parser.get())) + ": " +
              XML_ErrorString(XML_GetErrorCode(parser.get())) + ")";
    return std::nullopt;
  }
  return std::move(reader.list);
}

#else

// Without expat, every XSPF text gives none, with this reason.
std::optional<PlaylistText> parse_xspf(std::string_view, std::string& problem) {
  problem = "an XSPF playlist, which this inlayer-import cannot read (built without expat)";
  return std::nullopt;
}

#endif
