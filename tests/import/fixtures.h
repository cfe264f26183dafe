// Audio files that the importer's tests make themselves: WAV files of
// known running times, tagged through TagLib.
#pragma once

#include <string>
#include <utility>
#include <vector>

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

// Both: a tagged WAV file of `seconds`; `more_artists` are artists after
// the first, each a value of its own.
void tagged_wav(const std::string& path, long seconds, const Tags& tags,
                const std::vector<std::string>& more_artists = {});

// Writes a WAV file of `tenths` tenths of a second whose tags are a RIFF
// LIST INFO chunk of the given chunk ids and texts ("INAM", "IART"...),
// written byte by byte as recorders write them, without TagLib.
void write_wav_with_info(const std::string& path, long tenths,
                         const std::vector<std::pair<std::string, std::string>>& info);

// Writes an MP3 file of silent MPEG 1 layer III frames at 48 kHz (24 ms a
// frame): `first_kbps` for the first frame, then `frames - 1` frames of
// `rest_kbps`, without a Xing or VBRI header; then tags it with `tags` as
// ID3v2 through TagLib.
void write_mp3(const std::string& path, int frames, int first_kbps, int rest_kbps,
               const Tags& tags);

// Writes a FLAC file of `seconds` at 8 kHz, mono, 16 bits: its stream
// information block alone, which holds the running time.
void write_flac(const std::string& path, long seconds);

// A picture that a file's tags hold: its type (3 is the front cover, 4 the
// back cover, 8 the artist) and its bytes.
struct EmbeddedArt {
  int type;
  std::string bytes;
};

// Adds `pictures` to the MP3 file at `path` as ID3v2 APIC frames, in order.
void add_mp3_pictures(const std::string& path, const std::vector<EmbeddedArt>& pictures);

// Tags the FLAC file at `path` with `tags` and adds `pictures` as picture
// blocks, in order.
void tag_flac(const std::string& path, const Tags& tags, const std::vector<EmbeddedArt>& pictures);
