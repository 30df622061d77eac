/*
 * Generates sample content in memory: grayscale wipe maps encoded as PNG, gradient descriptions
 * patched from a built-in file, and a library that lists such files. SampleVeskerFiles returns
 * names and bytes without writing to disk; SampleLibrary works from paths its caller supplies. The
 * two share the "Soft" sub-folder name, by which the library sorts paths into its folders.
 */
#include "testhost/veskerlib/sample_veskers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "mapfx/core/vesker/vkg_format.h"
#include "platform/base/ascii.h"
#include "platform/base/le.h"
#include "platform/picture/picture.h"

namespace fxhost::zadure {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A map value 0..1 at (u, v) in 0..1.
struct Picture {
  const char* name;
  double (*level)(double u, double v);
};

// Clock rises clockwise from the bottom: left is 0.25, top 0.5, right 0.75. Blinds repeats six
// times down the picture, so v = 0.25 gives 1.5 and wraps to 0.5. Iris divides by the distance
// from centre to corner, and min catches the slight excess there.
const Picture kPictures[] = {
    {"Linear Wipe", [](double u, double) { return u; }},
    {"Diagonal", [](double u, double v) { return (u + v) / 2; }},
    {"Iris", [](double u, double v) { return std::min(1.0, std::hypot(u - 0.5, v - 0.5) / 0.7071); }},
    {"Clock", [](double u, double v) { return (std::atan2(u - 0.5, 0.5 - v) + kPi) / (2 * kPi); }},
    {"Blinds", [](double, double v) { return std::fmod(v * 6, 1.0); }},
    {"Diamond", [](double u, double v) { return std::min(1.0, std::abs(u - 0.5) + std::abs(v - 0.5)); }},
};

// With steps = 8, a level of 0.3 becomes 2.4, rounds to 2 and gives 0.25, stored as 63. Zero steps
// keeps the smooth level.
std::vector<uint8_t> MapPicture(double (*level)(double, double), int steps) {
  const int w = 160, h = 120;
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Sampled at pixel centres, so u runs from 0.003125 to 0.996875 and never reaches 0 or 1.
      double l = level((x + 0.5) / w, (y + 0.5) / h);
      if (steps) l = std::round(l * steps) / steps;  // fewer steps: a banded look
      const uint8_t g = static_cast<uint8_t>(std::clamp(l, 0.0, 1.0) * 255);
      uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = p[1] = p[2] = g;
      p[3] = 255;
    }
  }
  std::vector<uint8_t> png;
  fx::picture::EncodePng(px.data(), w, h, w * 4, png);
  return png;
}

// A .vkg file: the built-in description with leaf A1 (node 2) or the root
// (node 0) changed field by field.
struct Description {
  std::vector<uint8_t> file;
  explicit Description(const char* header) : file(VkgBuiltInFile(), VkgBuiltInFile() + kVkgFileSize) {
    // Clearing the whole header first leaves no remains of the built-in text behind a shorter one.
    // The text and its terminator must fit in kVkgHeaderSize.
    std::fill(file.begin(), file.begin() + kVkgHeaderSize, 0);
    std::memcpy(file.data(), header, std::strlen(header) + 1);
  }
  uint8_t* node(int n) { return file.data() + kVkgHeaderSize + kVkgNodeOffset[n]; }
  // Offsets count from the start of the node, not of the file. Returning the object lets changes
  // be chained on a temporary, whose file is taken before it dies.
  Description& I(int n, int offset, int32_t v) {
    fx::le::PutI32(node(n) + offset, v);
    return *this;
  }
  Description& F(int n, int offset, double v) {
    fx::le::PutF64(node(n) + offset, v);
    return *this;
  }
};

// Leaf fields: shape type at 408, then from 416 on k, centre, size
// reference, multiplier, offset, wrap, exponent, twist or angle, waves.
std::vector<SampleFile> Descriptions() {
  std::vector<SampleFile> out;
  out.push_back({"Ellipse.vkg", Description(kVkgHeaderC2).file});
  out.push_back({"Petals.vkg", Description(kVkgHeaderC2).F(2, 416 + 80, 25).F(2, 416 + 88, 5).file});
  out.push_back({"Spiral.vkg", Description(kVkgHeaderC2).I(2, 408, 1).F(2, 416 + 72, 1.5).I(2, 416 + 56, 0).file});
  out.push_back({"Star.vkg", Description(kVkgHeaderC1).I(2, 408, 3).I(2, 416 + 36, 5).file});
  out.push_back({"Tiles.vkg", Description(kVkgHeaderC1).I(0, 64, 4).I(0, 68, 3).file});
  return out;
}

}  // namespace

// Gives 17 files: six smooth maps, five descriptions, then the six maps again in eight steps under
// Soft.
std::vector<SampleFile> SampleVeskerFiles() {
  std::vector<SampleFile> out;
  for (const Picture& p : kPictures) out.push_back({std::string(p.name) + ".png", MapPicture(p.level, 0)});
  for (SampleFile& d : Descriptions()) out.push_back(std::move(d));
  for (const Picture& p : kPictures) out.push_back({"Soft\\" + std::string(p.name) + ".png", MapPicture(p.level, 8)});
  return out;
}

veskerlib::LibraryBody SampleLibrary(const std::string& folder, const std::vector<std::string>& veskers) {
  veskerlib::LibraryBody b;
  const size_t slash = folder.find_last_of('\\');
  // "C:\X\Sample Veskers" gives "Sample Veskers"; a folder without a backslash is used whole.
  const std::string name = slash == std::string::npos ? folder : folder.substr(slash + 1);
  veskerlib::CPageData favourites, sharp, soft;
  favourites.name = " Favorites";
  sharp.name = name;
  sharp.path = folder;
  sharp.tree_state = 0x20;  // expanded
  soft.name = name + "\\Soft";
  soft.path = folder + "\\Soft";
  for (const std::string& v : veskers) {
    (v.find("\\Soft\\") == std::string::npos ? sharp : soft).entries.push_back({v, 0x004000});
  }
  // Iterates over pointers so that the folders themselves are sorted. This must come before the
  // favourite is picked and before the folders are copied into the library.
  for (veskerlib::CPageData* f : {&sharp, &soft}) {
    // in the order a scan of the folder gives
    std::sort(f->entries.begin(), f->entries.end(), [](const veskerlib::CVeskerData& a, const veskerlib::CVeskerData& b) {
      return fx::AsciiLower(a.path) < fx::AsciiLower(b.path);
    });
  }
  // The favourite is the first sharp entry in sorted order; with no sharp entries the folder stays
  // empty.
  if (!sharp.entries.empty()) favourites.entries.push_back(sharp.entries.front());
  b.folders = {favourites, sharp, soft};
  b.folder_name = name;
  return b;
}

}  // namespace fxhost::zadure
