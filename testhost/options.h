// fxhost's command line.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fxhost {

struct Options {
  std::string command;  // list, render, page, gallery
  std::string deliverable;
  std::string effect;
  std::string a, b;  // input pictures
  int width = 320, height = 240;
  bool size_given = false;
  std::optional<double> progress;
  int frames = 0;  // 0: one frame at --progress (default 0.5)
  std::optional<int> preset;
  std::string record_hex;
  std::vector<std::pair<int, std::string>> params;
  std::string block_file;
  std::string vesker;  // a vesker file for the families that take one
  std::string out;   // output folder
  std::string shot;  // page picture
};

// Parses and checks the arguments after the program name. On failure `error`
// holds a one-line message.
bool ParseOptions(const std::vector<std::string>& args, Options& o, std::string& error);

// Progress of each frame: one at --progress, or N spread evenly over [0, 1].
std::vector<double> FramePositions(const Options& o);

extern const char kUsage[];

}  // namespace fxhost
