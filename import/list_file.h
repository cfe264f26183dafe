// The text files that list tracks (CUE sheets and playlists): reading them
// whole, and finding the files they name.
#pragma once

#include <optional>
#include <string>

#include "diagnostics.h"

// The bytes of the file at `path`; none, with the reason reported to
// `diag`, when it cannot be read, is larger than a list of tracks can be,
// or is not text (UTF-16, or bytes with zeros among them).
std::optional<std::string> read_list_file(const std::string& path, Diagnostics& diag);

// `name` as written in the list at `list_path`: relative names are taken
// from the list's folder.
std::string beside_list(const std::string& list_path, const std::string& name);
