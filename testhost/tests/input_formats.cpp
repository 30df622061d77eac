// Pictures for fxhost's input test, and the check of what fxhost made of them.
//   input_formats write DIR    one picture in every format the decoders read
//                              (ref.bmp ... ref.tif) and three bad files
//   input_formats compare DIR  DIR/<format>/*.png all equal DIR/png/*.png
//                              (JPEG within 4 levels a channel), which has
//                              the size of DIR/in/ref.png
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/picture/picture.h"
#include "testhost/tests/input_formats.h"

namespace fs = std::filesystem;
using fx::picture::Image;
using Bytes = std::vector<uint8_t>;

namespace {

bool Write(const fs::path& file, const Bytes& bytes) {
  // Binary mode keeps Windows from expanding every newline byte in the picture data.
  std::ofstream f(file, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(f);
}

// Loads the first PNG the folder yields. Directory order is unspecified, so the result is only
// definite with one PNG in the folder. A missing folder sets ec and returns false instead of
// throwing.
bool Load(const fs::path& folder, Image& out) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".png") return fx::picture::LoadFile(it->path().string(), out) == fx::picture::Result::Ok;
  return false;
}

}  // namespace

// Both modes walk the same InputFiles() list, so what is compared matches what was written. The
// exit code is 0 for success, 1 for a failure and 2 for wrong usage.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: input_formats write|compare DIR\n");
    return 2;
  }
  const std::string mode = argv[1];
  const fs::path dir = argv[2];
  if (mode == "write") {
    std::error_code ec;
    // The error is not examined here: if the folder cannot be made, the first write into it fails
    // and is reported.
    fs::create_directories(dir, ec);
    for (const fxhost::test::InputFile& f : fxhost::test::InputFiles())
      if (!Write(dir / f.name, f.bytes)) {
        std::fprintf(stderr, "cannot write %s\n", (dir / f.name).string().c_str());
        return 1;
      }
    return 0;
  }
  // The output for the PNG input is the yardstick for the other formats.
  Image reference;
  if (!Load(dir / "png", reference)) {
    std::fprintf(stderr, "no output for the PNG input in %s\n", dir.string().c_str());
    return 1;
  }
  Image input;
  // Comparing outputs only with each other would miss a wrong size they all share, so the
  // yardstick is first held against the input itself.
  if (fx::picture::LoadFile((dir / "in" / "ref.png").string(), input) != fx::picture::Result::Ok ||
      input.width != reference.width || input.height != reference.height) {
    std::fprintf(stderr, "the output is %dx%d, not the input's size\n", reference.width, reference.height);
    return 1;
  }
  int failures = 0;
  for (const fxhost::test::InputFile& f : fxhost::test::InputFiles()) {
    if (!f.good) continue;
    // The extension without its dot names the output folder: "ref.tif" is looked up in DIR/tif.
    const std::string format = fs::path(f.name).extension().string().substr(1);
    Image out;
    if (!Load(dir / format, out)) {
      std::fprintf(stderr, "%s: no output\n", f.name.c_str());
      ++failures;
      continue;
    }
    // Two channel values differ by at most 255, so 256 marks a size mismatch. It also keeps the
    // loop from running, which matters because the loop indexes the reference by the output's
    // length.
    int worst = out.width == reference.width && out.height == reference.height ? 0 : 256;
    for (size_t i = 0; worst < 256 && i < out.pixels.size(); ++i)
      worst = std::max(worst, std::abs(out.pixels[i] - reference.pixels[i]));
    // JPEG is lossy, so small differences are expected; the other formats must match exactly.
    const int tolerance = format == "jpg" ? 4 : 0;
    if (worst > tolerance) {
      std::fprintf(stderr, "%s: output %dx%d differs from the PNG input's %dx%d by %d\n", f.name.c_str(), out.width,
                   out.height, reference.width, reference.height, worst);
      // Counts and goes on, so one run reports every format that fails.
      ++failures;
    }
  }
  return failures ? 1 : 0;
}
