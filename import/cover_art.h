// Album art: the pictures that audio files hold, and what kind of picture
// a run of bytes is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "track.h"

namespace TagLib {
class File;
}

// The most bytes a cover picture may have; larger ones are left out.
constexpr std::size_t kMostPictureBytes = 50u << 20;

// The kinds of picture a cover can hold, told by their first bytes.
enum class PictureKind { jpeg, png, eps, other };
PictureKind picture_kind(std::string_view first_bytes);
// ".jpg", ".png", ".eps"; empty for other.
std::string_view picture_extension(PictureKind kind);
// What a picture that cannot be placed is, for a message: "a GIF picture",
// "a BMP picture"; empty when it is none of those it knows.
std::string_view unplaceable_kind(std::string_view first_bytes);

// Which pictures the tags of an open file hold: an ID3v2 APIC frame of
// the type front cover (3), a FLAC or Ogg picture of that type, an MP4
// cover (covr) or an ASF WM/Picture of that type are front covers.
Track::Art art_of(TagLib::File& file);

// The picture of the audio file at `path`: its first front cover, else
// its first picture of any type.
struct EmbeddedPicture {
  Track::Art art = Track::Art::none;
  std::string bytes;       // empty when none, or when too large
  std::size_t size = 0;    // its size in bytes, taken or not
};
EmbeddedPicture embedded_picture(const std::string& path);
