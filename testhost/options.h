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
  std::string a, b;  // input pictures, or folders of numbered pictures
  int width = 320, height = 240;
  bool size_given = false;
  std::optional<double> progress;
  int frames = 0;  // 0: one frame at --progress (default 0.5)
  std::vector<int> order;  // --order: frame indexes to render, in this order
  std::optional<int> preset;
  std::string record_hex;
  std::vector<std::pair<int, std::string>> params;
  std::vector<std::pair<int, std::string>> raw_params;  // --raw-param: handed on unchecked
  std::string block_file;
  std::string vesker;  // a vesker file for the families that take one
  std::string out;   // output folder
  std::string shot;  // page picture
  bool panel = false;  // page --panel: the embedded panel in a stand-in host window
  bool no_pages = false;  // gallery --no-pages: no pictures of the property pages
};

// Parses and checks the arguments after the program name: an option the
// command does not take is an error. On failure `error` holds a one-line message.
bool ParseOptions(const std::vector<std::string>& args, Options& o, std::string& error);

// Frames in the effect's duration: --frames N, else one more than the
// largest --order index, else 1.
int FrameCount(const Options& o);

// Progress of each frame: one at --progress, N spread evenly over [0, 1], or
// the --order indexes of the duration.
std::vector<double> FramePositions(const Options& o);

extern const char kUsage[];

}  // namespace fxhost
