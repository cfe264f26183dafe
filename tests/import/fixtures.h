// Audio files that the importer's tests make themselves: WAV files of
// known running times, tagged through TagLib.
#pragma once

#include <string>

// Tags to write; an empty text is left out.
struct Tags {
  std::string title, artist, album, album_artist;
  unsigned year = 0, track = 0, disc = 0;
};

// Writes a mono 8-bit WAV file of `tenths` tenths of a second, sampled at
// 10 Hz so that even an hour stays small.
void write_wav(const std::string& path, long tenths);

// Writes `tags` into the WAV file at `path` as an ID3v2 tag (UTF-8 text).
void tag_wav(const std::string& path, const Tags& tags);

// Both: a tagged WAV file of `seconds`.
void tagged_wav(const std::string& path, long seconds, const Tags& tags);
