// The editor's committed bitmaps: the artwork tool draws exactly them, and each has the
// size, format and fixed content the editor's controls rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include <unistd.h>

#include "tests/artwork/BmpImage.h"

namespace artworktest {
namespace {

namespace fs = std::filesystem;

struct Resource {
  int id;
  const char* file;
  int width, height;
  bool transparentGround;  // drawn with white as transparent, so white is allowed
};

// Every bitmap the editor loads.
const Resource kResources[] = {
    {118, "118-background.bmp", 600, 198, false}, {119, "119-slider-cap.bmp", 19, 12, true},
    {128, "128-knob.bmp", 31, 4340, true},        {132, "132-about.bmp", 463, 164, false},
    {141, "141-clear.bmp", 25, 18, false},        {142, "142-copy.bmp", 21, 18, false},
    {143, "143-fill.bmp", 21, 18, false},         {144, "144-invert.bmp", 17, 18, false},
    {145, "145-paste.bmp", 25, 18, false},        {147, "147-digit-0.bmp", 9, 18, false},
    {148, "148-digit-1.bmp", 9, 18, false},       {149, "149-digit-2.bmp", 9, 18, false},
    {152, "152-digit-3.bmp", 9, 18, false},       {153, "153-digit-4.bmp", 9, 18, false},
    {154, "154-digit-5.bmp", 9, 18, false},       {156, "156-digit-6.bmp", 9, 18, false},
    {157, "157-digit-7.bmp", 9, 18, false},       {158, "158-digit-8.bmp", 9, 18, false},
    {159, "159-digit-9.bmp", 9, 18, false},       {160, "160-step-bar-odd.bmp", 17, 79, true},
    {161, "161-step-bar-even.bmp", 17, 79, true}, {162, "162-step-bar-playing.bmp", 17, 79, true},
};

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kPanel{156, 176, 166};

std::string committed(const std::string& file) {
  return std::string(GW_COMMITTED_BITMAPS) + "/" + file;
}

BmpImage load(const std::string& file) {
  std::optional<BmpImage> img = readBmp(committed(file));
  if (!img) ADD_FAILURE() << file << " is missing or too short";
  return img.value_or(BmpImage{});
}

std::set<std::string> filesIn(const fs::path& folder, const std::string& extension) {
  std::set<std::string> names;
  if (!fs::is_directory(folder)) return names;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == extension) names.insert(entry.path().filename().string());
  return names;
}

std::set<std::string> subfoldersOf(const fs::path& folder) {
  std::set<std::string> names;
  if (!fs::is_directory(folder)) return names;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_directory()) names.insert(entry.path().filename().string());
  return names;
}

// The tool draws the 100 % Classic set as BMP files and every other look and scale as PNG
// files in folders of their own; each file must be the committed one, byte for byte.
TEST(Artwork, ToolDrawsExactlyTheCommittedBitmaps) {
  const fs::path out =
      fs::temp_directory_path() / ("gatewright-artwork-" + std::to_string(::getpid()));
  fs::remove_all(out);
  fs::create_directories(out / "sets");
  const std::string command = std::string("\"") + GW_ARTWORK_TOOL + "\" \"" + out.string() +
                              "\" --sets \"" + (out / "sets").string() + "\"";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  std::set<std::string> expected;
  for (const Resource& r : kResources) expected.insert(r.file);
  EXPECT_EQ(filesIn(out, ".bmp"), expected) << "files the tool writes";
  EXPECT_EQ(filesIn(GW_COMMITTED_BITMAPS, ".bmp"), expected) << "files committed";
  for (const Resource& r : kResources) {
    const auto drawn = readFile((out / r.file).string());
    EXPECT_FALSE(drawn.empty()) << r.file;
    EXPECT_TRUE(drawn == readFile(committed(r.file)))
        << r.file << " differs from what the tool draws (build the target update-artwork)";
  }

  const std::set<std::string> sets = {"classic-125", "classic-150", "classic-175",
                                      "classic-200", "clear-100",   "clear-125",
                                      "clear-150",   "clear-175",   "clear-200"};
  EXPECT_EQ(subfoldersOf(out / "sets"), sets) << "sets the tool draws";
  EXPECT_EQ(subfoldersOf(GW_COMMITTED_SETS), sets) << "sets committed";
  std::set<std::string> pngs;
  for (const Resource& r : kResources)
    pngs.insert(fs::path(r.file).replace_extension(".png").string());
  for (const std::string& set : sets) {
    SCOPED_TRACE(set);
    const fs::path drawnSet = out / "sets" / set, committedSet = fs::path(GW_COMMITTED_SETS) / set;
    EXPECT_EQ(filesIn(drawnSet, ".png"), pngs);
    EXPECT_EQ(filesIn(committedSet, ".png"), pngs);
    for (const std::string& file : pngs) {
      const auto drawn = readFile((drawnSet / file).string());
      EXPECT_FALSE(drawn.empty()) << file;
      EXPECT_TRUE(drawn == readFile((committedSet / file).string()))
          << file << " differs from what the tool draws (build the target update-artwork)";
    }
  }
  fs::remove_all(out);
}

TEST(Artwork, EveryBitmapIsAClassicBottomUp24BitFileOfItsSize) {
  for (const Resource& r : kResources) {
    SCOPED_TRACE(r.file);
    const BmpImage img = load(r.file);
    const std::size_t stride = (static_cast<std::size_t>(r.width) * 3 + 3) / 4 * 4;
    EXPECT_EQ(img.bfType, 0x4D42);  // "BM"
    EXPECT_EQ(img.bfReserved1, 0);
    EXPECT_EQ(img.bfReserved2, 0);
    EXPECT_EQ(img.bfOffBits, 54u);
    EXPECT_EQ(img.biSize, 40u);  // BITMAPINFOHEADER
    EXPECT_EQ(img.biWidth, r.width);
    EXPECT_EQ(img.biHeight, r.height);  // positive: bottom-up
    EXPECT_EQ(img.biPlanes, 1);
    EXPECT_EQ(img.biBitCount, 24);
    EXPECT_EQ(img.biCompression, 0u);
    EXPECT_EQ(img.biClrUsed, 0u);
    EXPECT_EQ(img.biSizeImage, stride * r.height);
    EXPECT_EQ(img.bytes.size(), 54 + stride * r.height);
    EXPECT_EQ(img.bfSize, img.bytes.size());
    if (img.bytes.size() != 54 + stride * r.height) continue;
    for (int row = 0; row < r.height; ++row)
      for (std::size_t pad = r.width * 3; pad < stride; ++pad)
        ASSERT_EQ(img.bytes[54 + row * stride + pad], 0) << "padding of row " << row;
  }
}

TEST(Artwork, OpaqueBitmapsHaveNoTransparentWhite) {
  for (const Resource& r : kResources) {
    if (r.transparentGround) continue;
    const BmpImage img = load(r.file);
    int white = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (img.at(x, y) == kWhite && white++ == 0) firstX = x, firstY = y;
    EXPECT_EQ(white, 0) << r.file << ", first at (" << firstX << ", " << firstY << ")";
  }
}

TEST(Artwork, DisplayGroundOfTheBackgroundIsPlainPanelColour) {
  const BmpImage img = load("118-background.bmp");
  ASSERT_EQ(img.width(), 600);
  for (int y = 114; y < 121; ++y)
    for (int x = 420; x < 460; ++x) ASSERT_EQ(img.at(x, y), kPanel) << "(" << x << ", " << y << ")";
}

TEST(Artwork, StepBarsHaveTheirExactRowsAndColours) {
  const Rgb line{83, 92, 87};
  const struct {
    const char* file;
    Rgb bar;
  } bars[] = {{"160-step-bar-odd.bmp", {134, 150, 142}},
              {"161-step-bar-even.bmp", {143, 161, 152}},
              {"162-step-bar-playing.bmp", {153, 173, 163}}};
  for (const auto& b : bars) {
    SCOPED_TRACE(b.file);
    const BmpImage img = load(b.file);
    ASSERT_EQ(img.width(), 17);
    ASSERT_EQ(img.height(), 79);
    for (int y = 0; y < 79; ++y)
      for (int x = 0; x < 17; ++x) {
        const Rgb expected = y < 38 ? kWhite : (y == 38 || x == 0 || x == 16) ? line : b.bar;
        ASSERT_EQ(img.at(x, y), expected) << "(" << x << ", " << y << ")";
      }
  }
}

// Behind every step column, exactly under its slider, the same quiet well: a ground that is
// neither the panel nor a bar, and a mark on the row under the column. A well that is
// shifted against its column shows as a differing pixel at its edges.
TEST(Artwork, EveryStepColumnHasTheSameWellUnderIt) {
  const BmpImage img = load("118-background.bmp");
  ASSERT_EQ(img.width(), 600);
  const Rgb well = img.at(62, 40), mark = img.at(62, 71);
  for (const Rgb& taken : {kPanel, Rgb{134, 150, 142}, Rgb{143, 161, 152}, Rgb{153, 173, 163}}) {
    EXPECT_FALSE(well == taken);
    EXPECT_FALSE(mark == taken);
  }
  for (int i = 0; i < 48; ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    const int left = 60 + 19 * (i % 16), top = 30 + 50 * (i / 16);
    for (int y = top + 1; y < top + 41; ++y)
      for (int x = left + 1; x < left + 17; ++x)
        ASSERT_EQ(img.at(x, y), well) << "(" << x << ", " << y << ")";
    for (int x = left; x < left + 17; ++x) ASSERT_EQ(img.at(x, top + 41), mark) << x;
    // The column's own edges frame the well; the panel shows beside it.
    EXPECT_FALSE(img.at(left, top + 20) == well);
    EXPECT_FALSE(img.at(left - 1, top + 20) == well);
  }
}

double brightness(const BmpImage& img, int x0, int y0, int x1, int y1) {
  double sum = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) sum += img.at(x, y).r + img.at(x, y).g + img.at(x, y).b;
  return sum / (3.0 * (x1 - x0) * (y1 - y0));
}

// Two-state buttons: the lower image must differ from the upper one and read as the active
// state at a glance: its face dark where the upper one is light. The pattern buttons' lower
// (on) image frames the digit with a dark one-pixel border that the off image lacks, and the
// digit shows light on it.
TEST(Artwork, ButtonsShowTwoDistinctStates) {
  std::set<std::vector<std::uint8_t>> offDigits;
  for (const Resource& r : kResources) {
    if (r.id < 141 || r.id > 159) continue;
    SCOPED_TRACE(r.file);
    const BmpImage img = load(r.file);
    ASSERT_EQ(img.height(), 18);
    std::vector<std::uint8_t> upper, lower;
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < img.width(); ++x) {
        const Rgb u = img.at(x, y), l = img.at(x, y + 9);
        upper.insert(upper.end(), {u.r, u.g, u.b});
        lower.insert(lower.end(), {l.r, l.g, l.b});
      }
    EXPECT_NE(upper, lower);
    const int w = img.width();
    EXPECT_GT(brightness(img, 1, 1, w - 1, 8), 120) << "released or off face not light";
    EXPECT_LT(brightness(img, 1, 10, w - 1, 17), 100) << "pressed or on face not dark";
    if (r.id < 147) continue;
    double lightest = 0;
    for (int y = 10; y < 17; ++y)
      for (int x = 1; x < 8; ++x)
        lightest = std::max(lightest, brightness(img, x, y, x + 1, y + 1));
    EXPECT_GT(lightest, 170) << "no light digit on the on face";
    offDigits.insert(upper);
    const Rgb frame = img.at(0, 9);
    EXPECT_LT(frame.r + frame.g + frame.b, 3 * 110) << "frame not dark";
    for (int i = 0; i < 9; ++i) {
      EXPECT_EQ(img.at(i, 9), frame);
      EXPECT_EQ(img.at(i, 17), frame);
      EXPECT_EQ(img.at(0, 9 + i), frame);
      EXPECT_EQ(img.at(8, 9 + i), frame);
      EXPECT_FALSE(img.at(i, 0) == frame && img.at(0, i) == frame) << "off image framed";
    }
  }
  EXPECT_EQ(offDigits.size(), 10u) << "two digits look the same";
}

// The knob frames: transparent outside the knob's circle, solid inside it, and the pointer
// (what differs from the knob's usual look, the median of all frames) turning clockwise over
// 270 degrees from the lower left, through straight up between frames 69 and 70, to the
// lower right.
TEST(Artwork, KnobStripTurnsItsPointerFromLowerLeftToLowerRight) {
  const BmpImage img = load("128-knob.bmp");
  ASSERT_EQ(img.width(), 31);
  ASSERT_EQ(img.height(), 140 * 31);
  const double c = 15.5;
  std::vector<Rgb> usual(31 * 31);
  for (int y = 0; y < 31; ++y)
    for (int x = 0; x < 31; ++x) {
      std::vector<int> r, g, b;
      for (int f = 0; f < 140; ++f) {
        const Rgb p = img.at(x, f * 31 + y);
        r.push_back(p.r), g.push_back(p.g), b.push_back(p.b);
      }
      for (auto* v : {&r, &g, &b}) std::nth_element(v->begin(), v->begin() + 70, v->end());
      usual[y * 31 + x] = {std::uint8_t(r[70]), std::uint8_t(g[70]), std::uint8_t(b[70])};
    }
  double previous = -1000;
  for (int f = 0; f < 140; ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    double sx = 0, sy = 0, total = 0;
    for (int y = 0; y < 31; ++y)
      for (int x = 0; x < 31; ++x) {
        const Rgb p = img.at(x, f * 31 + y);
        const double d = std::hypot(x + 0.5 - c, y + 0.5 - c);
        if (d > 15.5) {
          ASSERT_EQ(p, kWhite) << "corner (" << x << ", " << y << ")";
        }
        if (d < 12.0) {
          ASSERT_FALSE(p == kWhite) << "knob (" << x << ", " << y << ")";
        }
        if (d > 10.0) continue;
        const Rgb u = usual[y * 31 + x];
        const double w = std::abs(p.r - u.r) + std::abs(p.g - u.g) + std::abs(p.b - u.b);
        sx += w * (x + 0.5 - c), sy += w * (y + 0.5 - c), total += w;
      }
    ASSERT_GT(total, 0);
    const double angle = std::atan2(sx, -sy) * 180 / M_PI;  // clockwise from up
    EXPECT_NEAR(angle, -135.0 + 270.0 * f / 139, 4.0);
    EXPECT_GT(angle, previous);
    previous = angle;
  }
}

// The cap is drawn transparent over the slider's slot: only its corner pixels may let the
// slot show through.
TEST(Artwork, SliderCapIsSolidInsideItsCorners) {
  const BmpImage img = load("119-slider-cap.bmp");
  ASSERT_EQ(img.width(), 19);
  ASSERT_EQ(img.height(), 12);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 19; ++x) {
      const bool corner = (x == 0 || x == 18) && (y == 0 || y == 11);
      if (!corner) {
        EXPECT_FALSE(img.at(x, y) == kWhite) << "(" << x << ", " << y << ")";
      }
    }
}

}  // namespace
}  // namespace artworktest
