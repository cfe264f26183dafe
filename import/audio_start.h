// The first bytes of an audio file: each kind of file that TagLib reads
// begins in its own way, so a file that does not (a file of zeros, a
// download not yet finished) is known at once, without TagLib searching
// it to its end.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// How many first bytes are looked at.
constexpr std::size_t kAudioStartBytes = 4096;

// The first kAudioStartBytes bytes of the file at `path` (fewer when it is
// shorter); none when it cannot be opened or read, with errno telling why.
std::optional<std::string> file_start(const std::string& path);

// True when `start`, the first bytes of a file whose name ends in
// `extension` (without the dot, in any case), begins as a file of that
// kind does. An extension with no fixed beginning, or none known here,
// passes: TagLib decides then.
bool begins_like_audio(std::string_view extension, std::string_view start);
