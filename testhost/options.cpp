/*
 * Turns the command line into an Options record and derives from it how many frames there are and
 * where each lies in the effect. ParseOptions sorts the arguments into positional ones, flags and
 * options with a value, checking each value as it is read. Rules that involve several options wait
 * until after the loop, because options may come in any order. The first problem ends parsing with
 * a message and leaves the record partly filled. FrameCount and FramePositions expect a record
 * that passed these checks.
 */
#include "testhost/options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace fxhost {

const char kUsage[] =
    "usage: fxhost list [DELIVERABLE [EFFECT]]\n"
    "       fxhost render DELIVERABLE [EFFECT] [--a PIC|DIR] [--b PIC|DIR] [--size WxH]\n"
    "                     [--progress P | --frames N] [--order I,J,...] [--preset K] [--record-hex HEX]\n"
    "                     [--param I=VALUE ...] [--raw-param I=VALUE ...] [--block FILE] [--vesker PATH]\n"
    "                     --out DIR\n"
    "       fxhost page DELIVERABLE [EFFECT] [--panel] --shot FILE.png\n"
    "       fxhost gallery [--a PIC] [--b PIC] [--size WxH] [--no-pages] --out DIR\n";

namespace {

// The number must fill the whole string, so "12x", " 12" and "+5" fail, as does a value too large
// for int. A minus sign is accepted, so callers check the range themselves.
bool ParseInt(const std::string& s, int& v) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

// from_chars also reads "inf" and "nan". These are refused here because a NaN would slip through
// range checks such as p < 0 || p > 1, both of which are false for it.
bool ParseDouble(const std::string& s, double& v) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && end == s.data() + s.size() && !s.empty() && std::isfinite(v);
}

// Two digits make one byte, so an odd count such as "0a1" is refused, and so is an empty string.
bool IsHex(const std::string& s) {
  if (s.empty() || s.size() % 2) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

// I=VALUE with an index I from 0.
bool ParseIndexed(const std::string& value, std::pair<int, std::string>& out) {
  // Splits at the first equals sign, so the value may contain more of them or be empty: "5=a=b"
  // gives index 5 and text "a=b".
  const size_t eq = value.find('=');
  int index;
  if (eq == std::string::npos || !ParseInt(value.substr(0, eq), index) || index < 0) return false;
  out = {index, value.substr(eq + 1)};
  return true;
}

// The options each command takes.
bool Takes(const std::string& command, const std::string& option) {
  // A new option is accepted by render unless it is excluded here, while gallery and page must
  // name it. The list command takes none.
  if (command == "render") return option != "--shot";
  if (command == "gallery") return option == "--a" || option == "--b" || option == "--size" || option == "--out";
  if (command == "page") return option == "--shot";
  return false;
}

}  // namespace

bool ParseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
  if (args.empty()) {
    error = "no command (list, render, page or gallery)";
    return false;
  }
  o.command = args[0];
  if (o.command != "list" && o.command != "render" && o.command != "page" && o.command != "gallery") {
    error = "unknown command '" + o.command + "'";
    return false;
  }
  std::vector<std::string> positional;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Only a leading "--" marks an option; an argument with a single dash counts as positional.
    if (arg.rfind("--", 0) != 0) {
      positional.push_back(arg);
      continue;
    }
    // The two flags have no value, so they are matched before the code below consumes the next
    // argument.
    if (arg == "--no-pages" && o.command == "gallery") {
      o.no_pages = true;
      continue;
    }
    if (arg == "--panel" && o.command == "page") {
      o.panel = true;
      continue;
    }
    if (i + 1 >= args.size()) {
      error = arg + " needs a value";
      return false;
    }
    // The next argument is taken whatever it looks like, so a value may itself begin with dashes;
    // the loop then skips it.
    const std::string& value = args[++i];
    // Separates an option that belongs to another command from one that does not exist, which
    // falls through to the last branch. An option added to the chain below must be listed here
    // too, or every command would accept it.
    static const char* const kKnown[] = {"--a",      "--b",          "--size",  "--progress",  "--frames",
                                         "--order",  "--preset",     "--record-hex", "--param", "--raw-param",
                                         "--block",  "--vesker",     "--out",   "--shot"};
    if (std::find(std::begin(kKnown), std::end(kKnown), arg) != std::end(kKnown) && !Takes(o.command, arg)) {
      error = o.command + " takes no " + arg;
      return false;
    }
    if (arg == "--a") {
      o.a = value;
    } else if (arg == "--b") {
      o.b = value;
    } else if (arg == "--size") {
      const size_t x = value.find('x');
      if (x == std::string::npos || !ParseInt(value.substr(0, x), o.width) ||
          !ParseInt(value.substr(x + 1), o.height) || o.width < 1 || o.height < 1 || o.width > 8192 ||
          o.height > 8192) {
        error = "--size takes WxH, each 1 to 8192";
        return false;
      }
      o.size_given = true;
    } else if (arg == "--progress") {
      double p;
      if (!ParseDouble(value, p) || p < 0 || p > 1) {
        error = "--progress takes a number from 0 to 1";
        return false;
      }
      o.progress = p;
    } else if (arg == "--frames") {
      if (!ParseInt(value, o.frames) || o.frames < 1 || o.frames > 100000) {
        error = "--frames takes a whole number from 1 to 100000";
        return false;
      }
    } else if (arg == "--order") {
      // A repeated --order replaces the earlier list, whereas repeated --param options add up.
      o.order.clear();
      // The bound includes value.size() so that an empty last piece is seen and refused. For "3,1"
      // the pieces start at 0 and 2, then at becomes 4 and the loop ends; for "3," the second
      // piece is empty and fails to parse.
      for (size_t at = 0; at <= value.size();) {
        size_t comma = value.find(',', at);
        if (comma == std::string::npos) comma = value.size();
        int index;
        if (!ParseInt(value.substr(at, comma - at), index) || index < 0 || index >= 100000) {
          error = "--order takes frame indexes from 0 to 99999, separated by commas";
          return false;
        }
        o.order.push_back(index);
        at = comma + 1;
      }
    } else if (arg == "--preset") {
      int k;
      if (!ParseInt(value, k) || k < 0) {
        error = "--preset takes a whole number from 0";
        return false;
      }
      o.preset = k;
    } else if (arg == "--record-hex") {
      if (!IsHex(value)) {
        error = "--record-hex takes a record: an even number of hexadecimal digits, at least two";
        return false;
      }
      o.record_hex = value;
    } else if (arg == "--param" || arg == "--raw-param") {
      std::pair<int, std::string> p;
      if (!ParseIndexed(value, p)) {
        error = arg + " takes I=VALUE with a parameter index I from 0";
        return false;
      }
      (arg == "--param" ? o.params : o.raw_params).push_back(std::move(p));
    } else if (arg == "--block") {
      o.block_file = value;
    } else if (arg == "--vesker") {
      o.vesker = value;
    } else if (arg == "--out") {
      o.out = value;
    } else if (arg == "--shot") {
      o.shot = value;
    } else {
      error = "unknown option " + arg;
      return false;
    }
  }
  // Tests whether --progress was given, not its value, so --progress 0 conflicts as well.
  if (o.progress && (o.frames || !o.order.empty())) {
    error = o.frames ? "--progress and --frames exclude each other" : "--progress and --order exclude each other";
    return false;
  }
  // Applies only with --frames. Without it the frame count follows from the largest index, so no
  // index can be out of range.
  for (int index : o.order)
    if (o.frames && index >= o.frames) {
      error = "--order index " + std::to_string(index) + " is not a frame of --frames " + std::to_string(o.frames);
      return false;
    }
  const bool needs_deliverable = o.command == "render" || o.command == "page";
  const size_t max_positional = needs_deliverable || o.command == "list" ? 2 : 0;
  if (positional.size() > max_positional) {
    // The element at max_positional is the first one too many: the third for list, render and
    // page, the first for gallery.
    error = "unexpected argument '" + positional[max_positional] + "'";
    return false;
  }
  if (needs_deliverable) {
    if (positional.empty()) {
      error = o.command + " needs a deliverable";
      return false;
    }
  }
  if (!positional.empty()) {
    o.deliverable = positional[0];
    if (positional.size() > 1) o.effect = positional[1];
  }
  if ((o.command == "render" || o.command == "gallery") && o.out.empty()) {
    error = o.command + " needs --out DIR";
    return false;
  }
  if (o.command == "page" && o.shot.empty()) {
    error = "page needs --shot FILE.png";
    return false;
  }
  return true;
}

// --frames wins over --order when both are given, so the order may pick a few frames out of a
// longer duration. With --order 4,2 alone the count is 5.
int FrameCount(const Options& o) {
  if (o.frames > 0) return o.frames;
  if (!o.order.empty()) return *std::max_element(o.order.begin(), o.order.end()) + 1;
  return 1;
}

std::vector<double> FramePositions(const Options& o) {
  const int n = FrameCount(o);
  std::vector<double> p;
  // The first frame lies at 0 and the last at 1, so n frames have n - 1 steps; a single frame is
  // handled apart to avoid dividing by zero. With five frames, --order 4,2 gives 1.0 and then 0.5.
  auto at = [n](int i) { return n == 1 ? 0.0 : static_cast<double>(i) / (n - 1); };
  if (!o.order.empty()) {
    // Keeps the order given and any repeated index, so a frame can be rendered twice or backwards.
    for (int i : o.order) p.push_back(at(i));
  } else if (o.frames > 0) {
    for (int i = 0; i < n; ++i) p.push_back(at(i));
  } else {
    p.push_back(o.progress.value_or(0.5));
  }
  return p;
}

}  // namespace fxhost
