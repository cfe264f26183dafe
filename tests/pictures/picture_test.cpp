// Pictures on covers, rendered by Ghostscript at 150 dpi and read back: the
// colour at the centre of each quadrant of a four-colour picture, in every
// form the translator takes, in every place, fitted and filling, on
// cassette and DAT covers; songs that make room; and bad picture files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "fixtures.h"
#include "support.h"

namespace {

constexpr double kDpi = 150;
constexpr double kPagePoints = 792;  // letter, the height of the page

// The cover geometry that the pictures' places derive from, in points.
struct Shape {
  bool dat;
  double right, mid_horiz, bott_tab, bott_title, mid_vert, start_y;
};
constexpr Shape kCassette{false, 288, 144, 349.2, 370.8, 181.8, 720};
constexpr Shape kDat{true, 204.48, 144, 349.2, 298.8, 144, 738};

struct Box {
  double x0, y0, x1, y1;
};

// The place of a picture: front or inside, by its variation.
Box place_of(const Shape& s, bool front, const std::string& variation) {
  const double y0 = front ? s.mid_vert : 0;
  const double y1 = front ? std::min(s.bott_tab, s.bott_title) : s.mid_vert;
  if (variation == "left") return {0, y0, s.mid_horiz, y1};
  if (variation == "right") return {s.mid_horiz, y0, s.right, y1};
  return {0, y0, s.right, y1};
}

// Where a picture shown `w` x `h` lands in `place`, fitted or filling.
Box picture_box(const Box& place, double w, double h, bool fill) {
  const double sx = (place.x1 - place.x0) / w, sy = (place.y1 - place.y0) / h;
  const double s = fill ? std::max(sx, sy) : std::min(sx, sy);
  const double cx = (place.x0 + place.x1) / 2, cy = (place.y0 + place.y1) / 2;
  return {cx - s * w / 2, cy - s * h / 2, cx + s * w / 2, cy + s * h / 2};
}

struct Page {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  Shape shape = kCassette;

  // The colour at the point (x, y) of the first cover.
  Rgb at(double x, double y) const {
    const double page_x = 72 + y, page_y = shape.start_y - x;
    const int px = static_cast<int>(page_x * kDpi / 72);
    const int py = static_cast<int>((kPagePoints - page_y) * kDpi / 72);
    if (px < 0 || py < 0 || px >= width || py >= height) return {-1, -1, -1};
    const std::size_t at = (static_cast<std::size_t>(py) * width + px) * 3;
    return {rgb[at], rgb[at + 1], rgb[at + 2]};
  }
};

// Reads a binary PPM, whose header may hold comment lines.
bool read_ppm(const std::string& data, Page& page) {
  std::size_t at = 0;
  int fields[4] = {};  // magic number, width, height, largest value
  for (int& field : fields) {
    for (;;) {
      while (at < data.size() && std::isspace(static_cast<unsigned char>(data[at]))) ++at;
      if (at < data.size() && data[at] == '#') {
        at = data.find('\n', at);
        if (at == std::string::npos) return false;
        continue;
      }
      break;
    }
    if (&field == &fields[0]) {
      if (data.compare(at, 2, "P6") != 0) return false;
      at += 2;
      continue;
    }
    std::size_t end = at;
    while (end < data.size() && std::isdigit(static_cast<unsigned char>(data[end]))) ++end;
    if (end == at) return false;
    field = std::stoi(data.substr(at, end - at));
    at = end;
  }
  page.width = fields[1];
  page.height = fields[2];
  page.rgb.assign(data.begin() + static_cast<long>(at) + 1, data.end());
  return fields[3] == 255 && page.rgb.size() == static_cast<std::size_t>(page.width) * page.height * 3;
}

double distance(const Rgb& a, const Rgb& b) {
  double d = 0;
  for (int i = 0; i < 3; ++i) d += (a[i] - b[i]) * (a[i] - b[i]);
  return std::sqrt(d);
}

// Of `palette`, the colour nearest to `c`.
Rgb nearest(const Rgb& c, const std::vector<Rgb>& palette) {
  return *std::min_element(palette.begin(), palette.end(), [&](const Rgb& a, const Rgb& b) {
    return distance(c, a) < distance(c, b);
  });
}

std::string text(const Rgb& c) {
  return "(" + std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) + ")";
}

class Pictures : public testing::Test {
 protected:
  // Translates `description` (its file in the scratch folder) for `shape`
  // and renders its first page.
  // `setup` and `back` run in Ghostscript before and after the program.
  Page render(const std::string& description, const Shape& shape = kCassette,
              std::string* messages = nullptr, const std::vector<std::string>& setup = {},
              const std::vector<std::string>& back = {}) {
    dir_.write("cover.cov", description);
    std::vector<std::string> argv = {inlayer_path()};
    if (shape.dat) argv.push_back("-d");
    argv.insert(argv.end(), {"-o", "cover.ps", "cover.cov"});
    const RunResult t = run_program(argv, "", dir_.path());
    if (messages != nullptr) *messages = t.err;
    Page page;
    page.shape = shape;
    std::vector<std::string> args = {"-sDEVICE=ppmraw", "-r150", "-sPAPERSIZE=letter",
                                     "-dFIXEDMEDIA", "-sOutputFile=" + dir_.file("page.ppm")};
    args.insert(args.end(), setup.begin(), setup.end());
    args.push_back(dir_.file("cover.ps"));
    args.insert(args.end(), back.begin(), back.end());
    const RunResult gs = run_ghostscript(args);
    EXPECT_EQ(gs.status, 0) << gs.out << gs.err;
    EXPECT_TRUE(read_ppm(read_file(dir_.file("page.ppm")), page));
    return page;
  }

  // Runs a tool of the distribution in the scratch folder.
  void tool(const std::vector<std::string>& argv) {
    const std::string path = installed_tool(argv[0]);
    ASSERT_FALSE(path.empty()) << argv[0] << " is not installed (tests/run.sh installs it)";
    std::vector<std::string> full = argv;
    full[0] = path;
    const RunResult r = run_program(full, "", dir_.path());
    ASSERT_EQ(r.status, 0) << r.err;
  }

  std::string jpeg(const std::string& name, const Quadrants& q,
                   const std::vector<std::string>& cjpeg_options) {
    write_ppm(dir_.file("q.ppm"), q);
    std::vector<std::string> argv = {"cjpeg", "-quality", "95"};
    argv.insert(argv.end(), cjpeg_options.begin(), cjpeg_options.end());
    argv.insert(argv.end(), {"-outfile", name, "q.ppm"});
    tool(argv);
    return name;
  }

  ScratchDir dir_;
};

constexpr Quadrants kWide{160, 80, kColours};
const std::vector<Rgb> kWhiteBlack = {{255, 255, 255}, {0, 0, 0}};

// The displayed quadrants of a picture shown in `box`: centres, top left
// first, as (x, y) on the cover.
std::array<std::array<double, 2>, 4> quadrant_centres(const Box& box) {
  const double w = box.x1 - box.x0, h = box.y1 - box.y0;
  return {{{box.x0 + w / 4, box.y1 - h / 4},
           {box.x1 - w / 4, box.y1 - h / 4},
           {box.x0 + w / 4, box.y0 + h / 4},
           {box.x1 - w / 4, box.y0 + h / 4}}};
}

// For an Exif orientation, the stored quadrant shown at each displayed
// one: the displayed point (X, Y), Y down, from the stored (u, v), as the
// orientation values are defined (where the stored first row and first
// column are seen).
int stored_quadrant(int orientation, int shown) {
  const double X = shown % 2 ? 0.75 : 0.25, Y = shown / 2 ? 0.75 : 0.25;
  double u = X, v = Y;
  switch (orientation) {
    case 2: u = 1 - X, v = Y; break;
    case 3: u = 1 - X, v = 1 - Y; break;
    case 4: u = X, v = 1 - Y; break;
    case 5: u = Y, v = X; break;
    case 6: u = Y, v = 1 - X; break;
    case 7: u = 1 - Y, v = 1 - X; break;
    case 8: u = 1 - Y, v = X; break;
    default: break;
  }
  return (v > 0.5 ? 2 : 0) + (u > 0.5 ? 1 : 0);
}

// Every form of picture, as "full picture" on a cassette cover, fitted:
// the colour at the centre of each shown quadrant.
TEST_F(Pictures, EveryFormShowsItsQuadrantsUpright) {
  struct Form {
    std::string label;
    std::function<std::string()> make;  // writes the file; its name
    double w, h;                        // shown size
    std::array<Rgb, 4> expected;        // shown quadrants
    std::vector<Rgb> palette;           // empty: exact to within 4 per channel
  };
  const std::vector<Rgb> colour_palette = {kColours[0], kColours[1], kColours[2], kColours[3],
                                           {255, 255, 255}, {0, 0, 0}};
  const Quadrants greys{160, 80, {Rgb{40, 40, 40}, Rgb{100, 100, 100}, Rgb{160, 160, 160}, Rgb{220, 220, 220}}};
  auto luma = [](const Rgb& c) {
    const int y = static_cast<int>(std::lround(0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2]));
    return Rgb{y, y, y};
  };
  const std::array<Rgb, 4> jpeg_greys = {luma(kColours[0]), luma(kColours[1]), luma(kColours[2]),
                                         luma(kColours[3])};
  const std::vector<Rgb> grey_palette = {jpeg_greys[0], jpeg_greys[1], jpeg_greys[2], jpeg_greys[3],
                                         {255, 255, 255}};
  // Over white: c * a / 255 + 255 * (1 - a / 255).
  auto over_white = [](int c, int a) {
    const int v = static_cast<int>(std::lround((c * a + 255.0 * (255 - a)) / 255));
    return v;
  };
  auto png = [&](const std::string& name, PngKind kind, const Quadrants& q,
                 std::array<int, 4> alphas = {255, 255, 255, 255}) {
    return [&, name, kind, q, alphas] {
      EXPECT_TRUE(write_png(dir_.file(name), kind, q, alphas));
      return name;
    };
  };
  std::vector<Form> forms = {
      {"JPEG RGB", [&] { return jpeg("rgb.jpg", kWide, {}); }, 160, 80, kColours, colour_palette},
      {"JPEG grey", [&] { return jpeg("grey.jpg", kWide, {"-grayscale"}); }, 160, 80, jpeg_greys,
       grey_palette},
      {"JPEG progressive", [&] { return jpeg("prog.jpg", kWide, {"-progressive"}); }, 160, 80,
       kColours, colour_palette},
      {"JPEG inverted CMYK (Adobe)",
       [&] {
         write_ppm(dir_.file("q.ppm"), kWide);
         tool({"convert", "q.ppm", "-colorspace", "CMYK", "-quality", "95", "cmyk.jpg"});
         return std::string("cmyk.jpg");
       },
       160, 80, kColours, colour_palette},
#ifdef INLAYER_TEST_HAVE_LIBJPEG
      {"JPEG inverted CMYK, Adobe marker, through libjpeg",
       [&] {
         EXPECT_TRUE(write_cmyk_jpeg(dir_.file("adobe.jpg"), kWide, true));
         return std::string("adobe.jpg");
       },
       160, 80, kColours, colour_palette},
      {"JPEG plain CMYK, no Adobe marker",
       [&] {
         EXPECT_TRUE(write_cmyk_jpeg(dir_.file("plain.jpg"), kWide, false));
         return std::string("plain.jpg");
       },
       160, 80, kColours, colour_palette},
#endif
      {"PNG palette", png("palette.png", PngKind::palette, kWide), 160, 80, kColours, {}},
      {"PNG grey", png("grey.png", PngKind::grey, greys), 160, 80, greys.colours, {}},
      {"PNG grey and alpha", png("ga.png", PngKind::grey_alpha, greys, {255, 0, 255, 128}), 160, 80,
       {greys.colours[0], Rgb{255, 255, 255}, greys.colours[2],
        Rgb{over_white(220, 128), over_white(220, 128), over_white(220, 128)}},
       {}},
      {"PNG RGB", png("rgb.png", PngKind::rgb, kWide), 160, 80, kColours, {}},
      {"PNG RGBA", png("rgba.png", PngKind::rgba, kWide, {255, 0, 128, 255}), 160, 80,
       {kColours[0], Rgb{255, 255, 255}, Rgb{over_white(0, 128), over_white(0, 128), 255},
        kColours[3]},
       {}},
      {"PNG 16-bit", png("rgb16.png", PngKind::rgb16, kWide), 160, 80, kColours, {}},
      {"PNG interlaced", png("adam7.png", PngKind::interlaced, kWide), 160, 80, kColours, {}},
      {"EPS",
       [&] {
         dir_.write("quad.eps",
                    "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 10 20 170 100\n%%EndComments\n"
                    "1 0 0 setrgbcolor 10 60 80 40 rectfill 0 1 0 setrgbcolor 90 60 80 40 rectfill\n"
                    "0 0 1 setrgbcolor 10 20 80 40 rectfill 1 1 0 setrgbcolor 90 20 80 40 rectfill\n"
                    "showpage 1 2 3 10 dict begin\n%%EOF\n");
         return std::string("quad.eps");
       },
       160, 80, kColours, {}},
  };
  for (int o = 1; o <= 8; ++o) {
    std::array<Rgb, 4> shown;
    for (int k = 0; k < 4; ++k) shown[k] = kColours[stored_quadrant(o, k)];
    forms.push_back({"JPEG Exif orientation " + std::to_string(o),
                     [&, o] {
                       const std::string name = "o" + std::to_string(o) + ".jpg";
                       jpeg("plain-" + name, kWide, {});
                       dir_.write(name, with_exif_orientation(read_file(dir_.file("plain-" + name)), o));
                       return name;
                     },
                     o >= 5 ? 80.0 : 160.0, o >= 5 ? 160.0 : 80.0, shown, colour_palette});
  }

  for (const Form& f : forms) {
    SCOPED_TRACE(f.label);
    const std::string name = f.make();
    std::string messages;
    const Page page = render("full picture " + name + "\n", kCassette, &messages);
    EXPECT_EQ(messages, "");
    const Box box = picture_box(place_of(kCassette, true, "full"), f.w, f.h, false);
    const auto centres = quadrant_centres(box);
    for (int k = 0; k < 4; ++k) {
      const Rgb seen = page.at(centres[k][0], centres[k][1]);
      if (f.palette.empty()) {
        EXPECT_LE(distance(seen, f.expected[k]), 6) << "quadrant " << k << ": " << text(seen);
      } else {
        EXPECT_EQ(nearest(seen, f.palette), f.expected[k]) << "quadrant " << k << ": " << text(seen);
      }
    }
  }
}

// The RGB PNG in every place of both cover types, fitted and filling: its
// quadrants, its edges within two device pixels, and nothing past its place.
TEST_F(Pictures, EveryPlaceFitsAndFills) {
  ASSERT_TRUE(write_png(dir_.file("q.png"), PngKind::rgb, kWide));
  const double px = 72 / kDpi;  // a device pixel, in points
  for (const Shape* shape : {&kCassette, &kDat}) {
    for (bool fill : {false, true}) {
      for (std::string variation : {"", "left", "right", "full", "center"}) {
        SCOPED_TRACE((shape->dat ? "DAT, " : "cassette, ") + std::string(fill ? "fill, " : "fit, ") +
                     (variation.empty() ? "no variation" : variation));
        const std::string v = variation.empty() ? "" : variation + " ";
        std::string messages;
        const Page page = render(std::string(fill ? "set PictureFill true\n" : "") + v +
                                     "picture q.png\n" + v + "insidepicture q.png\n",
                                 *shape, &messages);
        EXPECT_EQ(messages, "");
        for (bool front : {true, false}) {
          const Box place = place_of(*shape, front, variation);
          const Box box = picture_box(place, 160, 80, fill);
          // What is seen of the picture: its box within the place.
          const Box seen{std::max(box.x0, place.x0), std::max(box.y0, place.y0),
                         std::min(box.x1, place.x1), std::min(box.y1, place.y1)};
          const auto centres = quadrant_centres(seen);
          for (int k = 0; k < 4; ++k) {
            const Rgb c = page.at(centres[k][0], centres[k][1]);
            EXPECT_LE(distance(c, kColours[k]), 6)
                << (front ? "front" : "inside") << " quadrant " << k << ": " << text(c);
          }
          // Two device pixels inside each edge of what is seen: the picture.
          const double midx = (seen.x0 + seen.x1) / 2, midy = (seen.y0 + seen.y1) / 2;
          const std::array<std::array<double, 2>, 4> inside = {{{seen.x0 + 2 * px, seen.y1 - 2 * px},
                                                                {seen.x1 - 2 * px, seen.y1 - 2 * px},
                                                                {seen.x0 + 2 * px, seen.y0 + 2 * px},
                                                                {seen.x1 - 2 * px, seen.y0 + 2 * px}}};
          for (int k = 0; k < 4; ++k) {
            const Rgb c = page.at(inside[k][0], inside[k][1]);
            EXPECT_LE(distance(c, kColours[k]), 6) << (front ? "front" : "inside") << " corner " << k
                                                   << ": " << text(c);
          }
          // Two device pixels outside its box where it is fitted, and past
          // the place where it fills: no colour of the picture.
          const std::vector<std::array<double, 2>> outside =
              fill ? std::vector<std::array<double, 2>>{{place.x0 - 3 * px, midy}, {place.x1 + 3 * px, midy}}
                   : std::vector<std::array<double, 2>>{{midx, box.y0 - 2 * px}, {midx, box.y1 + 2 * px}};
          for (const auto& p : outside) {
            const Rgb c = page.at(p[0], p[1]);
            for (const Rgb& colour : kColours) {
              EXPECT_GT(distance(c, colour), 60) << (front ? "front" : "inside") << " outside at "
                                                 << p[0] << "," << p[1] << ": " << text(c);
            }
          }
        }
      }
    }
  }
}

// Dark pixels of the first cover within x0..x1, y0..y1, one point apart.
int dark_points(const Page& page, const Box& area) {
  int dark = 0;
  for (double y = area.y0; y <= area.y1; y += 0.5) {
    for (double x = area.x0; x <= area.x1; x += 0.5) {
      const Rgb c = page.at(x, y);
      if (c[0] + c[1] + c[2] < 200) ++dark;
    }
  }
  return dark;
}

// A side beside a front picture begins one line below the fold (its first
// baseline at MidVert - 1.33 x 8 points); without the picture, one line
// below the tab line. The other column does not move.
TEST_F(Pictures, SongsBesideAFrontPictureBeginBelowTheFold) {
  ASSERT_TRUE(write_png(dir_.file("q.png"), PngKind::rgb, kWide));
  const std::string songs = "left side\n\tMMMM MMMM\nright side\n\tMMMM MMMM\n";
  for (const Shape* shape : {&kCassette, &kDat}) {
    SCOPED_TRACE(shape->dat ? "DAT" : "cassette");
    const Page with = render("left picture q.png\n" + songs, *shape);
    const Page without = render(songs, *shape);
    const double fold_line = shape->mid_vert - 1.33 * 8;
    const double tab_line = shape->bott_tab - 1.33 * 8;
    const Box left_below_fold{12, fold_line - 1, 60, fold_line + 5};
    EXPECT_GT(dark_points(with, left_below_fold), 20);
    EXPECT_EQ(dark_points(without, left_below_fold), 0);
    if (!shape->dat) {  // on DAT covers the tab line lies in the flap
      const Box left_at_tab{12, tab_line - 1, 60, tab_line + 5};
      EXPECT_EQ(dark_points(with, left_at_tab), 0);
      EXPECT_GT(dark_points(without, left_at_tab), 20);
      const Box right_at_tab{shape->mid_horiz + 12, tab_line - 1, shape->mid_horiz + 60, tab_line + 5};
      EXPECT_EQ(dark_points(with, right_at_tab), dark_points(without, right_at_tab));
      EXPECT_GT(dark_points(with, right_at_tab), 20);
    }
  }
}

// The dashed line between the columns stops at the fold where the front
// or the inside holds a picture, so that it never crosses one; the other
// part of it stays.
TEST_F(Pictures, TheColumnDividerCrossesNoPicture) {
  const Rgb yellow = kColours[3];
  ASSERT_TRUE(
      write_png(dir_.file("y.png"), PngKind::rgb, {160, 80, {yellow, yellow, yellow, yellow}}));
  const std::string songs = "left side\n\tOne\nright side\n\tTwo\n";
  const struct {
    const char* what;
    std::string pictures;
    bool front_dashes, inside_dashes;
  } cases[] = {
      {"no picture", "", true, true},
      {"front", "picture y.png\n", false, true},
      {"inside", "insidepicture y.png\n", true, false},
      {"both", "picture y.png\ninsidepicture y.png\n", false, false},
  };
  for (const Shape* shape : {&kCassette, &kDat}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(shape->dat ? "DAT, " : "cassette, ") + c.what);
      const Page page = render("set PictureFill true\n" + c.pictures + songs, *shape);
      const double top = std::min(shape->bott_tab, shape->bott_title);
      const Box front{shape->mid_horiz - 1, shape->mid_vert + 4, shape->mid_horiz + 1, top - 4};
      const Box inside{shape->mid_horiz - 1, 4, shape->mid_horiz + 1, shape->mid_vert - 4};
      EXPECT_EQ(dark_points(page, front) > 0, c.front_dashes);
      EXPECT_EQ(dark_points(page, inside) > 0, c.inside_dashes);
    }
  }
}

// The lowest row of dark points in `area`, or -1 where it has none: the
// baseline of letters without descenders.
double lowest_ink(const Page& page, const Box& area) {
  for (double y = area.y0; y <= area.y1; y += 0.25) {
    for (double x = area.x0; x <= area.x1; x += 0.5) {
      const Rgb c = page.at(x, y);
      if (c[0] + c[1] + c[2] < 200) return y;
    }
  }
  return -1;
}

// Songs written with no side, in the cover's own column: a front picture
// placed before the first of them moves it one line below the fold, as a
// column beginning at the fold, one line of the current font: 10-point
// Helvetica on a new cover, 12-point after a title (13.3 and 15.96 points
// a line); after a line has been written, the column stays where it is.
TEST_F(Pictures, TheCoversOwnColumnMakesRoomForAFrontPicture) {
  ASSERT_TRUE(write_png(dir_.file("q.png"), PngKind::rgb, kWide));
  const struct {
    std::string name, description;
    double size;  // the font's, 0 where the songs stay above the fold
  } cases[] = {
      {"full front", "picture q.png\n\tMMMM MMMM\n", 10},
      {"right half", "right picture q.png\n\tMMMM MMMM\n", 10},
      {"filling, after a title", "full title Tape\nset PictureFill true\nleft picture q.png\n\tMMMM\n",
       12},
      {"inside", "insidepicture q.png\n\tMMMM MMMM\n", 0},
      {"after a first line", "\tMMMM MMMM\npicture q.png\n\tMMMM MMMM\n", 0},
      {"after its side", "left side\npicture q.png\n\tMMMM MMMM\n", 8},
      {"after its side and a song", "left side\n\tMMMM MMMM\npicture q.png\n\tMMMM\n", 0},
  };
  for (const Shape* shape : {&kCassette, &kDat}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(shape->dat ? "DAT, " : "cassette, ") + c.name);
      const Page page = render(c.description, *shape);
      const double found = lowest_ink(page, {4, shape->mid_vert - 30, 40, shape->mid_vert - 3});
      if (c.size > 0) {
        EXPECT_NEAR(found, shape->mid_vert - 1.33 * c.size, 1.0);
      } else {
        EXPECT_EQ(found, -1);
      }
    }
  }
}

// A picture between two songs leaves the second where it would have been.
TEST_F(Pictures, APictureLeavesTheLineAndFontAsTheyWere) {
  ASSERT_TRUE(write_png(dir_.file("q.png"), PngKind::rgb, kWide));
  const Page with = render("right side\n\tMMMM one\nleft insidepicture q.png\n\tMMMM two\n");
  const Page without = render("right side\n\tMMMM one\n\tMMMM two\n");
  const Box column{kCassette.mid_horiz + 1, kCassette.mid_vert + 2, kCassette.right - 2,
                   kCassette.bott_tab - 1};
  EXPECT_GT(dark_points(with, column), 40);
  for (double y = column.y0; y <= column.y1; y += 0.5) {
    for (double x = column.x0; x <= column.x1; x += 0.5) {
      ASSERT_EQ(with.at(x, y), without.at(x, y)) << x << "," << y;
    }
  }
}

// Ghostscript's fonts load through its Level 2 machinery, and its page
// device is Level 2 too: the fonts are found before the switch to Level 1,
// and each page is printed at Level 2. The program runs at Level 1.
const char* const kLevel1 = R"(
[/Helvetica /Helvetica-Bold /Helvetica-Narrow /Palatino-Bold /Palatino-Italic /Times-Bold]
{ findfont pop } forall
/showpage { 2 .setlanguagelevel systemdict /showpage get exec 1 .setlanguagelevel } def
1 .setlanguagelevel
)";

// An interpreter that cannot decode a picture prints the rest of the cover
// with no error and leaves the picture's frame empty: at Level 1 every
// picture (no filters), at Level 2 the PNG (Flate is Level 3) while the
// JPEG (DCT) and the EPS draw. The songs still make room for the front
// picture, which is there even where it cannot be seen.
TEST_F(Pictures, AnInterpreterThatCannotDecodeLeavesTheFrameEmpty) {
  ASSERT_TRUE(write_png(dir_.file("q.png"), PngKind::rgb, kWide));
  jpeg("q.jpg", kWide, {});
  dir_.write("q.eps",
             "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 40 20\n%%EndComments\n"
             "1 0 0 setrgbcolor 0 0 40 20 rectfill\n");
  const std::string with =
      "full title Tape\nleft picture q.png\nright picture q.jpg\nfull insidepicture q.eps\n";
  const std::string without = "full title Tape\n";
  const std::string level1 = dir_.write("level1.ps", kLevel1);
  const std::string level2 = dir_.write("level2.ps", "2 .setlanguagelevel\n");
  std::string messages;
  const Page with1 = render(with, kCassette, &messages, {"-dDELAYBIND", level1}, {level2});
  EXPECT_EQ(messages, "");
  const Page without1 = render(without, kCassette, nullptr, {"-dDELAYBIND", level1}, {level2});
  ASSERT_FALSE(with1.rgb.empty());
  EXPECT_TRUE(with1.rgb == without1.rgb) << "the page differs at Level 1";

  // Ghostscript keeps its Flate filter at Level 2; a Level 2 printer has
  // none, which the setup makes it say.
  const std::string no_flate = dir_.write(
      "noflate.ps",
      "2 .setlanguagelevel\n"
      "/resourcestatus { 2 copy /Filter eq exch /FlateDecode eq and\n"
      "  { pop pop false } { systemdict /resourcestatus get exec } ifelse } def\n");
  const Page with2 = render(with, kCassette, nullptr, {"-dDELAYBIND", no_flate});
  const Page without2 = render(without, kCassette, nullptr, {"-dDELAYBIND", no_flate});
  const Box left = place_of(kCassette, true, "left"), right = place_of(kCassette, true, "right");
  const Box inside = place_of(kCassette, false, "full");
  auto centre = [](const Box& b) { return std::array<double, 2>{(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2}; };
  const auto [lx, ly] = centre(left);
  const auto [rx, ry] = centre(right);
  const auto [ix, iy] = centre(inside);
  EXPECT_EQ(with2.at(lx, ly), (Rgb{255, 255, 255}));  // the PNG: empty
  EXPECT_EQ(without2.at(rx, ry), (Rgb{255, 255, 255}));
  EXPECT_NE(with2.at(rx, ry), (Rgb{255, 255, 255}));  // the JPEG: drawn
  EXPECT_EQ(with2.at(ix, iy), (Rgb{255, 0, 0}));      // the EPS: drawn
  // At Level 3, as Ghostscript is by default, the PNG draws too.
  const Page with3 = render(with);
  EXPECT_NE(with3.at(lx, ly), (Rgb{255, 255, 255}));
}

// What the preview finds, by line of a description in a folder of its own
// (the pictures are read from there, not from the folder the preview runs
// in). The right half of the front is 144 x 167.4 points: a picture 298
// pixels wide prints at 298 / 2 = 149 pixels per inch, one 300 wide at 150,
// which is enough. A column's baselines run one line pitch (1.33 x 8
// points) apart from one line below the tab line, 349.2: the 16th lands in
// the fold band and moves below the fold, 181.8, into a picture inside;
// from the 32nd on they fall below the bottom edge.
TEST_F(Pictures, PreviewFindsLowResolutionsAndLinesPastTheFold) {
  ASSERT_EQ(run_program({"/bin/mkdir", dir_.file("sub")}).status, 0);
  ASSERT_TRUE(write_png(dir_.file("sub/big.png"), PngKind::rgb, {400, 200, kColours}));
  ASSERT_TRUE(write_png(dir_.file("sub/p298.png"), PngKind::rgb, {298, 100, kColours}));
  ASSERT_TRUE(write_png(dir_.file("sub/p300.png"), PngKind::rgb, {300, 100, kColours}));
  std::string description = "full title Tape\nleft insidepicture big.png\nleft side\n";
  for (int i = 1; i <= 32; ++i) description += "\tsong " + std::to_string(i) + "\n";
  description += "right picture p300.png\nright picture p298.png\n";
  dir_.write("sub/tape.cov", description);
  const RunResult r = run_program({preview_path(), "sub/tape.cov"}, "", dir_.path(), 120);
  EXPECT_EQ(r.err,
            "sub/tape.cov:19: runs past the fold into the picture inside (and 15 more lines): "
            "song 16\n"
            "sub/tape.cov:35: falls below the bottom edge of the cover: song 32\n"
            "sub/tape.cov:37: picture prints at 149 pixels per inch: p298.png\n");
  // Without the picture inside, the column runs down to the bottom edge.
  const std::string plain = description.substr(0, description.find("left insidepicture")) +
                            description.substr(description.find("left side"));
  dir_.write("sub/plain.cov", plain);
  const RunResult p = run_program({preview_path(), "sub/plain.cov"}, "", dir_.path(), 120);
  EXPECT_EQ(p.err,
            "sub/plain.cov:34: falls below the bottom edge of the cover: song 32\n"
            "sub/plain.cov:36: picture prints at 149 pixels per inch: p298.png\n");
}

// A picture drawn after text on its cover covers it: the preview reports
// each covered line at its own line, naming the picture's. Songs that come
// after a front picture begin below the fold, clear of it. The right front
// half, 144 points wide from x = 144, holds the right column's songs; a
// fitted 2:1 picture there is 144 x 72 points, centred between the tab line
// (349.2) and the fold (181.8): from 229.5 to 301.5. The right column's
// songs are in the current font, 10-point Helvetica, their baselines 13.3
// points apart from 335.9, their letters ("song" has a descender) from
// about 2.1 below to 7.2 above: the 3rd (309.3) stays clear above it, the
// 4th (296.0) reaches into it, the 9th (229.5) too, the 10th (216.2) not.
TEST_F(Pictures, PreviewFindsTextUnderAPicture) {
  ASSERT_TRUE(write_png(dir_.file("wide.png"), PngKind::rgb, {300, 150, kColours}));
  ASSERT_TRUE(write_png(dir_.file("tall.png"), PngKind::rgb, {300, 600, kColours}));
  std::string twelve_songs;
  for (int i = 1; i <= 12; ++i) twelve_songs += "\tsong " + std::to_string(i) + "\n";
  const struct {
    std::string name, description, err;
  } cases[] = {
      {"songs then a filling picture: all of them covered",
       "right side\n\tOne\n\tTwo\nset PictureFill true\nright picture tall.png\n",
       "tape.cov:2: under the picture of line 5: One\n"
       "tape.cov:3: under the picture of line 5: Two\n"},
      {"songs then a fitted picture: only the lines it reaches",
       "right side\n" + twelve_songs + "right picture wide.png\n",
       "tape.cov:5: under the picture of line 14: song 4\n"
       "tape.cov:6: under the picture of line 14: song 5\n"
       "tape.cov:7: under the picture of line 14: song 6\n"
       "tape.cov:8: under the picture of line 14: song 7\n"
       "tape.cov:9: under the picture of line 14: song 8\n"
       "tape.cov:10: under the picture of line 14: song 9\n"},
      {"the other half's songs and the titles are not covered",
       "full title Tape\nleft side\n\tOne\n\tTwo\nset PictureFill true\nright picture tall.png\n",
       ""},
      {"a picture, then songs below the fold", "right picture wide.png\nright side\n\tOne\n\tTwo\n",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dir_.write("tape.cov", c.description);
    const RunResult r = run_program({preview_path(), "tape.cov"}, "", dir_.path(), 120);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, c.err.empty() ? 0 : 1);
  }
}

// Every bad picture file: one line naming the description, the line and
// the file, nothing written for it, and the rest of the cover as it is
// without the line. Memory is bounded to 400 MB, which a picture claiming
// 100,000 x 100,000 pixels would pass at once.
TEST_F(Pictures, BadPictureFilesAreReportedAndLeftOut) {
  const std::string jpg = jpeg("good.jpg", kWide, {});
  const std::string good = read_file(dir_.file(jpg));
  ASSERT_TRUE(write_png(dir_.file("good.png"), PngKind::rgb, kWide));
  const std::string png = read_file(dir_.file("good.png"));
  // The frame header: the marker, then length, precision, height, width.
  const std::size_t sof = good.find("\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  std::string twelve = good, lossless = good, corrupt_png = png;
  twelve[sof + 4] = 12;
  lossless[sof + 1] = '\xC3';
  corrupt_png[png.size() / 2] = static_cast<char>(corrupt_png[png.size() / 2] ^ 0x55);
  dir_.write("twelve.jpg", twelve);
  dir_.write("lossless.jpg", lossless);
  dir_.write("halfcut.jpg", good.substr(0, good.size() - 20));  // in its picture data
  dir_.write("headcut.jpg", good.substr(0, 10));
  dir_.write("corrupt.png", corrupt_png);
  dir_.write("cut.png", png.substr(0, png.size() - 30));
  dir_.write("huge.png", png_header_only(100000, 100000));
  dir_.write("notes.txt", "a picture of the band\n");
  dir_.write("nobox.eps", "%!PS-Adobe-3.0 EPSF-3.0\n%%EndComments\n0 0 10 10 rectfill\n");
  tool({"cjpeg", "-arithmetic", "-outfile", "arith.jpg", "q.ppm"});
  ASSERT_EQ(run_program({"/bin/mkdir", dir_.file("folder.png")}).status, 0);

  struct Case {
    std::string file;
    std::string why;  // the end of the message; a prefix where it ends in "("
  };
  const Case cases[] = {
      {"missing.png", "No such file or directory"},
      {"folder.png", "Is a directory"},
      {"notes.txt", "not a picture (a JPEG, PNG or EPS file)"},
      {"halfcut.jpg", "a JPEG that is cut short (no end marker)"},
      {"headcut.jpg", "a JPEG that ends before its picture data"},
      {"twelve.jpg", "a JPEG of 12-bit samples; PostScript decodes 8-bit ones only"},
      {"lossless.jpg", "a lossless JPEG, which PostScript cannot decode"},
      {"arith.jpg", "an arithmetic-coded JPEG, which PostScript cannot decode"},
      {"corrupt.png", "a PNG that cannot be read ("},
      {"cut.png", "a PNG that cannot be read ("},
      {"huge.png", "100000 x 100000 pixels, more than the 50 megapixels (30000 a side) that a "
                   "picture may have"},
      {"nobox.eps", "an EPS without a %%BoundingBox"},
      {"", "no picture file named"},
  };
  const std::string before = "full title Tape\nleft side\n\tFirst\n";
  const std::string after = "\tSecond\nfull insidepicture good.png\n";
  auto translate = [&](const std::string& description, std::string& err) {
    dir_.write("cover.cov", description);
#ifdef INLAYER_TEST_SANITIZED
    const std::string bound = "";
#else
    const std::string bound = "ulimit -v 400000; ";  // 400 MB at most
#endif
    const RunResult r = run_program(
        {"/bin/sh", "-c", bound + "exec \"$0\" cover.cov", inlayer_path()}, "", dir_.path(), 60);
    EXPECT_EQ(r.status, 0);
    err = r.err;
    return r.out;
  };
  std::string err;
  const std::string expected = translate(before + after, err);
  EXPECT_EQ(err, "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string out = translate(before + "left picture " + c.file + "\n" + after, err);
    EXPECT_EQ(out, expected);
    const std::string start = "inlayer: cover.cov:4: Can't place picture " + c.file + ": ";
    if (c.why.back() == '(') {
      EXPECT_EQ(err.substr(0, start.size() + c.why.size()), start + c.why) << err;
      EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    } else {
      EXPECT_EQ(err, start + c.why + "\n");
    }
  }
}

}  // namespace
