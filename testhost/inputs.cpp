/*
 * Turns picture files into Picture frames. LoadPicture reads a file's bytes, decodes them by
 * content, copies the pixels out and scales them when a size is given. LoadNumberedPictures scans
 * a folder, orders the files by their trailing number and passes them one by one to LoadPicture,
 * whose error text it returns unchanged. Both assign the out argument only on success, so a failed
 * call leaves the caller's pictures as they were.
 */
#include "testhost/inputs.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <tuple>

#include "platform/picture/picture.h"

namespace fxhost {

bool LoadPicture(const std::string& path, int width, int height, Picture& out, std::string& error) {
  using fx::picture::Result;
  std::vector<uint8_t> bytes;
  fx::picture::Image img;
  if (fx::picture::ReadFileBytes(path, bytes) != Result::Ok) {
    error = "cannot read picture " + path;
    return false;
  }
  const fx::picture::Format format = fx::picture::Detect(bytes.data(), bytes.size());
  const Result r = fx::picture::Decode(bytes.data(), bytes.size(), img);
  if (r == Result::OutOfMemory) {
    error = path + ": too large (a " + fx::picture::FormatName(format) + " picture above " +
            std::to_string(fx::picture::kMaxSide) + " pixels a side or " +
            std::to_string(fx::picture::kMaxPixels >> 20) + " megapixels)";
    return false;
  }
  // The copy below fills a buffer of four bytes a pixel, so any other channel count is refused
  // together with a failed decode.
  if (r != Result::Ok || img.channels != 4) {
    error = format == fx::picture::Format::None
                ? path + ": not a picture (BMP, TGA, PICT, JPEG, PNG or TIFF)"
                : path + ": truncated or damaged " + fx::picture::FormatName(format) + " file";
    return false;
  }
  Picture p(img.width, img.height);
  std::copy(img.pixels.begin(), img.pixels.end(), p.bgra.begin());
  // Scaling needs both sides positive: 0 x 480 keeps the picture's own size, just as 0 x 0 does.
  out = width > 0 && height > 0 ? ScaleTo(p, width, height) : std::move(p);
  return true;
}

bool LoadNumberedPictures(const std::string& folder, int width, int height, std::vector<Picture>& out,
                          std::string& error) {
  namespace fs = std::filesystem;
  constexpr uint64_t kMaxBytes = uint64_t{1} << 29;
  struct Entry {
    std::string digits, name;
    fs::path path;
  };
  std::vector<Entry> files;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    std::string ext = p.extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const char* const kPictureExtensions[] = {".png", ".bmp", ".tga", ".pct", ".pict",
                                                     ".jpg", ".jpeg", ".tif", ".tiff"};
    if (std::find(std::begin(kPictureExtensions), std::end(kPictureExtensions), ext) ==
            std::end(kPictureExtensions) ||
        !it->is_regular_file(ec))
      continue;
    const std::string stem = p.stem().string();
    // Walks back over the digits at the end of the stem: "shot_0007" stops at 5 and yields "0007",
    // while "take2_b" ends in no digit and is skipped.
    size_t first = stem.size();
    while (first > 0 && std::isdigit(static_cast<unsigned char>(stem[first - 1]))) --first;
    if (first == stem.size()) continue;
    std::string digits = stem.substr(first);
    // For "000" the search finds nothing and returns npos, so the minimum with size - 1 leaves one
    // "0" instead of an empty string.
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));  // "0007" sorts as "7"
    files.push_back({digits, p.filename().string(), p});
  }
  if (ec) {
    error = "cannot read folder " + folder;
    return false;
  }
  if (files.empty()) {
    error = "no numbered pictures (NAME0001.png, .bmp, .tga ...) in " + folder;
    return false;
  }
  // Without leading zeros the shorter digit string is the smaller number, so length and then text
  // give number order ("9" before "10") with no integer to overflow on long names.
  std::sort(files.begin(), files.end(), [](const Entry& x, const Entry& y) {
    return std::make_tuple(x.digits.size(), x.digits, x.name) < std::make_tuple(y.digits.size(), y.digits, y.name);
  });
  // Four bytes a pixel, and a total equal to the limit still passes. At 1920 x 1080 a frame takes
  // 8294400 bytes, so 64 frames fit and 65 do not.
  auto fit = [&](int w, int h) {
    if (uint64_t{files.size()} * static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * 4 <= kMaxBytes) return true;
    error = "the " + std::to_string(files.size()) + " pictures in " + folder + " are too many for the frame size";
    return false;
  };
  // A given size is checked before anything is decoded. With 0 x 0 the product is 0 and passes,
  // hence the second check once the first picture has set the size.
  if (!fit(width, height)) return false;
  std::vector<Picture> frames;
  for (const Entry& f : files) {
    Picture p;
    if (!LoadPicture(f.path.string(), width, height, p, error)) return false;
    if (frames.empty()) {
      width = p.width;  // 0 x 0: the first picture's size
      height = p.height;
      if (!fit(width, height)) return false;
    }
    frames.push_back(std::move(p));
  }
  out = std::move(frames);
  return true;
}

}  // namespace fxhost
