// Writes the record fuzz targets' seeds: for each target a folder under DIR
// (the corpus is dxtplugins/fuzz/corpus) with every preset keyed to the next
// one, and corrupt inputs. Files of the same names are replaced.
//   dxt_record_seeds DIR
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include "dxtplugins/fuzz/record_targets.h"

namespace {

using Bytes = std::vector<uint8_t>;

template <class T>
void Put(Bytes& out, const T& value) {
  const auto* p = reinterpret_cast<const uint8_t*>(&value);
  out.insert(out.end(), p, p + sizeof value);
}

// The frame after the keys, in the order the targets read it.
void PutFrame(Bytes& out, double t, uint8_t w, uint8_t h, uint16_t progress, double aspect, int64_t time) {
  Put(out, t);
  Put(out, w);
  Put(out, h);
  Put(out, progress);
  Put(out, aspect);
  Put(out, time);
}

bool Write(const std::filesystem::path& file, const Bytes& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) std::cerr << "dxt_record_seeds: cannot write " << file.string() << "\n";
  return static_cast<bool>(out);
}

template <class Traits>
bool WriteSeeds(const std::filesystem::path& root, int& written) {
  using Props = typename Traits::Props;
  const std::filesystem::path folder = root / Traits::kName;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const auto presets = Traits::Presets();
  std::vector<std::pair<std::string, Bytes>> seeds;
  for (size_t i = 0; i < presets.size(); ++i) {
    Bytes b;
    Put(b, presets[i]);
    Put(b, presets[(i + 1) % presets.size()]);
    PutFrame(b, 0.25 + 0.5 * (i % 2), 23, 17, static_cast<uint16_t>(8191 * (i % 9)), 1.0, int64_t{4000000} * i);
    seeds.emplace_back("preset" + std::to_string(i), b);
  }
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  // Every byte 0xFF: NaN doubles, -1 integers.
  Bytes ff(2 * sizeof(Props), 0xFF);
  PutFrame(ff, nan, 0, 0, 65535, nan, -1);
  seeds.emplace_back("all_ff", ff);
  Bytes zero(2 * sizeof(Props), 0);
  PutFrame(zero, 0.0, 1, 0, 0, 0.0, 0);
  seeds.emplace_back("all_zero", zero);
  // The integer limits in every 4-byte field, then extreme host values.
  Bytes limits;
  for (size_t i = 0; i < sizeof(Props) / 4; ++i) Put(limits, i % 2 ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max());
  for (size_t i = 0; i < sizeof(Props) / 4; ++i) Put(limits, i % 2 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min());
  PutFrame(limits, inf, 23, 23, 65535, 1e300, std::numeric_limits<int64_t>::max());
  seeds.emplace_back("int_limits", limits);
  // Infinite doubles over every 8-byte field, a tiny aspect.
  Bytes infinite;
  for (size_t i = 0; i < 2 * sizeof(Props) / 8; ++i) Put(infinite, i % 2 ? -inf : inf);
  PutFrame(infinite, -inf, 0, 23, 1, 1e-300, std::numeric_limits<int64_t>::min());
  seeds.emplace_back("infinite", infinite);
  seeds.emplace_back("empty", Bytes{});
  seeds.emplace_back("short", Bytes{0x7F, 0xFF, 0xFF, 0xFF, 0x01});
  for (const auto& [name, bytes] : seeds) {
    if (!Write(folder / name, bytes)) return false;
    ++written;
  }
  return true;
}

template <class... Traits>
bool WriteAll(const std::filesystem::path& root, int& written) {
  return (WriteSeeds<Traits>(root, written) && ...);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: dxt_record_seeds DIR\n";
    return 2;
  }
  using namespace dxtfuzz;
  int written = 0;
  if (!WriteAll<BallRecord, CubesRecord, OverlayRecord, DnrRecord, LumaRecord, LevelsRecord, FlipRecord, LetterboxRecord,
                BlurRecord, GlowRecord, GrainRecord, RandomRecord>(argv[1], written))
    return 1;
  std::cout << written << " seeds written under " << argv[1] << "\n";
  return 0;
}
