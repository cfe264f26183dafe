// Reading the pictures that audio files carry in their tags.
#include "cover_art.h"

#include <taglib/aifffile.h>
#include <taglib/asffile.h>
#include <taglib/asfpicture.h>
#include <taglib/asftag.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4coverart.h>
#include <taglib/mp4file.h>
#include <taglib/mp4tag.h>
#include <taglib/mpegfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

#include "picture_formats.h"

namespace {

// The picture chosen so far: the first front cover, else the first one.
struct Choice {
  // offer keeps the first non-empty picture until a front cover comes, and then keeps that front
  // cover. For example, the offers other A, other B, front C, front D leave C as a front cover.
  Track::Art art = Track::Art::none;
  TagLib::ByteVector data;  // shared with the tag, not copied

  void offer(bool front, const TagLib::ByteVector& bytes) {
    if (bytes.isEmpty() || art == Track::Art::front) return;
    if (front || art == Track::Art::none) {
      art = front ? Track::Art::front : Track::Art::other;
      data = bytes;
    }
  }
};

// Only APIC frames count, in their order in the tag, and a null tag gives nothing.
void from_id3v2(TagLib::ID3v2::Tag* tag, Choice& choice) {
  if (tag == nullptr) return;
  const auto& frames = tag->frameListMap();
  auto it = frames.find("APIC");
  if (it == frames.end()) return;
  for (TagLib::ID3v2::Frame* frame : it->second) {
    if (auto* apic = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame*>(frame)) {
      choice.offer(apic->type() == TagLib::ID3v2::AttachedPictureFrame::FrontCover,
                   apic->picture());
    }
  }
}

// Null entries in the list are skipped.
void from_flac_pictures(const TagLib::List<TagLib::FLAC::Picture*>& pictures, Choice& choice) {
  for (const TagLib::FLAC::Picture* picture : pictures) {
    if (picture != nullptr) {
      choice.offer(picture->type() == TagLib::FLAC::Picture::FrontCover, picture->data());
    }
  }
}

// The file is matched against the concrete TagLib classes first, and any other file whose main tag
// is a XiphComment falls to the last branch. For FLAC, the metadata block pictures come first,
// then the Xiph comment's pictures, then ID3v2, so a front cover in a later source still replaces
// an earlier other picture.
Choice choose(TagLib::File& file) {
  Choice choice;
  if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(&file)) {
    if (mpeg->hasID3v2Tag()) from_id3v2(mpeg->ID3v2Tag(), choice);
  } else if (auto* flac = dynamic_cast<TagLib::FLAC::File*>(&file)) {
    from_flac_pictures(flac->pictureList(), choice);
    if (flac->hasXiphComment()) from_flac_pictures(flac->xiphComment()->pictureList(), choice);
    if (flac->hasID3v2Tag()) from_id3v2(flac->ID3v2Tag(), choice);
  } else if (auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(&file)) {
    if (wav->hasID3v2Tag()) from_id3v2(wav->ID3v2Tag(), choice);
  } else if (auto* aiff = dynamic_cast<TagLib::RIFF::AIFF::File*>(&file)) {
    if (aiff->hasID3v2Tag()) from_id3v2(aiff->tag(), choice);
  } else if (auto* mp4 = dynamic_cast<TagLib::MP4::File*>(&file)) {
    // An MP4 cover has no type: the first one is the front.
    TagLib::MP4::Tag* tag = mp4->tag();
    // Every MP4 cover is offered as a front cover, so the first non-empty one wins.
    if (tag != nullptr && tag->contains("covr")) {
      for (const TagLib::MP4::CoverArt& art : tag->item("covr").toCoverArtList()) {
        choice.offer(true, art.data());
      }
    }
  } else if (auto* asf = dynamic_cast<TagLib::ASF::File*>(&file)) {
    TagLib::ASF::Tag* tag = asf->tag();
    if (tag != nullptr && tag->attributeListMap().contains("WM/Picture")) {
      for (const TagLib::ASF::Attribute& attribute : tag->attributeListMap()["WM/Picture"]) {
        TagLib::ASF::Picture picture = attribute.toPicture();
        // An attribute that does not make a valid picture is skipped.
        if (picture.isValid()) {
          choice.offer(picture.type() == TagLib::ASF::Picture::FrontCover, picture.picture());
        }
      }
    }
  } else if (auto* xiph = dynamic_cast<TagLib::Ogg::XiphComment*>(file.tag())) {
    // Ogg Vorbis, Opus, Speex and FLAC: METADATA_BLOCK_PICTURE comments.
    from_flac_pictures(xiph->pictureList(), choice);
  }
  return choice;
}

bool starts_with(std::string_view bytes, std::string_view start) {
  return bytes.substr(0, start.size()) == start;
}

}  // namespace

PictureKind picture_kind(std::string_view first) {
  switch (picture_format(first)) {
    case PictureFormat::jpeg: return PictureKind::jpeg;
    case PictureFormat::png: return PictureKind::png;
    case PictureFormat::dos_eps: return PictureKind::eps;
    case PictureFormat::eps: {
      // Only a PostScript file that says it is encapsulated is a picture.
      const std::string_view line = first.substr(0, first.find_first_of("\r\n"));
      return line.find("EPSF") != std::string_view::npos ? PictureKind::eps : PictureKind::other;
    }
    case PictureFormat::unknown: break;
  }
  return PictureKind::other;
}

std::string_view picture_extension(PictureKind kind) {
  switch (kind) {
    case PictureKind::jpeg: return ".jpg";
    case PictureKind::png: return ".png";
    case PictureKind::eps: return ".eps";
    case PictureKind::other: break;
  }
  // The empty text for other means the picture gets no extension.
  return "";
}

std::string_view unplaceable_kind(std::string_view first) {
  if (starts_with(first, "GIF8")) return "a GIF picture";
  if (starts_with(first, "BM")) return "a BMP picture";
  if (starts_with(first, "RIFF") && first.substr(8, 4) == "WEBP") return "a WebP picture";
  using namespace std::string_view_literals;
  // The sv literals keep the embedded NUL bytes; as plain C strings these markers would end at the
  // NUL.
  if (starts_with(first, "II*\0"sv) || starts_with(first, "MM\0*"sv)) return "a TIFF picture";
  return "";
}

Track::Art art_of(TagLib::File& file) { return choose(file).art; }

EmbeddedPicture embedded_picture(const std::string& path) {
  EmbeddedPicture found;
  // The audio properties are not read, since only the tags are needed. A file TagLib cannot open
  // gives art none and size 0.
  TagLib::FileRef ref(path.c_str(), false);
  if (ref.isNull()) return found;
  Choice choice = choose(*ref.file());
  found.art = choice.art;
  found.size = choice.data.size();
  // The limit is 50 << 20 = 52428800 bytes. A larger picture still reports its size but leaves
  // bytes empty, so a caller can tell "too large" apart from "none".
  if (found.size <= kMostPictureBytes) found.bytes.assign(choice.data.data(), choice.data.size());
  return found;
}
