// Committed hashes of renders that the native build, the win32 build and
// Vedazaz.dll under Wine must all give: each effect type's default settings
// and a busier setting on Card(96, 64, seed 5), 8-bit, one frame.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace fxeffects::test {

struct RenderHash {
  unsigned type;
  std::vector<std::pair<int, std::string>> params;  // static values on top of the defaults
  uint32_t hash;
};

inline const std::vector<RenderHash>& RenderHashes() {
  static const std::vector<RenderHash> hashes = {
      {0, {}, 0xFE83B672},
      {0, {{1, "1"}, {3, "8"}, {7, "1"}, {24, "40"}, {5, "6"}, {6, "50"}}, 0x764E3718},
      {1, {}, 0xEE5BC267},
      {1, {{10, "2"}, {11, "2"}, {9, "20"}, {12, "3"}, {28, "7"}}, 0x0390C36E},
      {12, {}, 0x1788E435},
      {12, {{1, "9"}, {2, "5"}, {6, "40"}, {7, "0x3080FF"}, {8, "60"}}, 0xC1A46893},
      {4, {}, 0xBDD43BEE},
      {4, {{12, "60"}, {15, "5"}, {17, "40"}, {25, "30"}, {14, "0"}}, 0xE86A93B9},
      {5, {}, 0x8BF24861},
      {5, {{1, "30"}, {2, "20"}, {6, "30"}, {16, "60"}, {15, "1"}}, 0x1E1C8B37},
      {2, {}, 0x4CABF5CC},
      {2, {{37, "40"}, {13, "50"}, {22, "50"}, {25, "30"}, {11, "45"}, {20, "2"}}, 0xF1CD14DD},
      {8, {}, 0x1788E435},
      {8, {{8, "1"}, {1, "80"}, {4, "0.5"}}, 0x9B05B38B},
      {9, {}, 0x1788E435},
      {9, {{6, "1"}, {1, "0"}, {2, "60"}, {3, "40"}}, 0x9B05B38B},
      {10, {}, 0x1543714F},
      {10, {{10, "1"}, {3, "30"}, {7, "1"}}, 0x5BC86208},
      {11, {}, 0x1788E435},
      {11, {{8, "1"}, {7, "1"}, {1, "70"}}, 0x9B05B38B},
  };
  return hashes;
}

}  // namespace fxeffects::test
