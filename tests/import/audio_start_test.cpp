// Files that do not begin like audio of their kind are refused at once,
// whatever their size; those that do are left to TagLib.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "audio_start.h"
#include "fixtures.h"
#include "support.h"

namespace {

TEST(AudioStart, MarksOfEachKind) {
  const std::string zeros(kAudioStartBytes, '\0');
  const struct {
    const char* extension;
    std::string start;
    bool audio;
  } cases[] = {
      {"mp3", "ID3\x04", true},
      {"mp3", std::string("\0\0\xFF\xFB\x90", 5), true},  // a frame behind padding
      {"MP3", "\xFF\xF3", true},
      {"mp3", zeros, false},
      {"mp3", "\xFF\x1F", false},  // not eleven bits set
      {"mp3", "these are notes, not audio\n", false},
      {"flac", "fLaC\0\0\0\x22", true},
      {"flac", "ID3\x03", true},
      {"flac", zeros, false},
      {"ogg", "OggS", true},
      {"opus", "OggS", true},
      {"ogg", "oggs", false},
      {"wav", "RIFF\x24\0\0\0WAVE", true},
      {"Wav", "RIFF", true},
      {"wav", "", false},
      {"wav", zeros, false},
      {"aiff", "FORM", true},
      {"m4a", std::string("\0\0\0\x20" "ftypM4A ", 12), true},
      {"m4a", std::string("\0\0\0\x08" "free", 8), true},
      {"m4a", zeros, false},
      {"m4a", "ftyp", false},  // the box type belongs behind its size
      {"wma", std::string("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16),
       true},
      {"wma", zeros, false},
      {"ape", "MAC ", true},
      {"s3m", std::string(44, 'x') + "SCRM", true},
      {"s3m", "SCRM", false},
      // No fixed beginning, or a kind not known here: TagLib decides.
      {"mod", zeros, true},
      {"xyz", zeros, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.extension) + ": " + testing::PrintToString(c.start.substr(0, 16)));
    EXPECT_EQ(begins_like_audio(c.extension, c.start), c.audio);
  }
}

// A big file of zeros (sparse: it takes no room) with an audio extension:
// refused as no audio, long before the time bound, which only guards
// against a run that reads it all.
TEST(AudioStart, BigFileOfZerosIsRefusedAtOnce) {
  for (const char* name : {"zeros.mp3", "zeros.flac", "zeros.wav", "zeros.m4a", "zeros.ogg"}) {
    SCOPED_TRACE(name);
    ScratchDir dir;
    dir.write(name, "");
    std::filesystem::resize_file(dir.file(name), 64ull << 30);
    write_wav(dir.file("real.wav"), 600);
    RunResult r = run_program({IMPORT_BIN, dir.file(name), dir.file("real.wav")}, "", "", 60);
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "inlayer-import: " + dir.file(name) + ": not an audio file\n");
    EXPECT_NE(r.out.find("doublesong real\t1:00\n"), std::string::npos) << r.out;
  }
}

}  // namespace
