// fxhost: runs the suite's deliverables without the editor.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/picture/picture.h"
#include "testhost/adapter.h"
#include "testhost/deliverables.h"
#include "testhost/inputs.h"
#include "testhost/options.h"
#include "testhost/picture.h"

namespace fxhost {
namespace {

namespace fs = std::filesystem;

int Fail(const std::string& message, int code = 1) {
  std::fprintf(stderr, "fxhost: %s\n", message.c_str());
  return code;
}

Adapter* AdapterFor(const std::string& name) {
  for (Adapter* a : Adapters()) {
    auto names = a->Deliverables();
    if (std::find(names.begin(), names.end(), name) != names.end()) return a;
  }
  return nullptr;
}

// A picture, or a folder of numbered pictures as a clip (`clip` empty for a picture).
bool LoadInput(const std::string& path, int width, int height, Picture& first, std::vector<Picture>& clip,
               std::string& error) {
  std::error_code ec;
  if (!fs::is_directory(path, ec)) return LoadPicture(path, width, height, first, error);
  if (!LoadNumberedPictures(path, width, height, clip, error)) return false;
  first = clip.front();
  return true;
}

bool Save(const Picture& p, const fs::path& file, std::string& error) {
  if (!fx::picture::WritePng(file.string(), p.bgra.data(), p.width, p.height, p.stride())) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

bool MakeFolder(const std::string& dir, std::string& error) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir)) {
    error = "cannot create folder " + dir;
    return false;
  }
  return true;
}

std::string Safe(std::string s) {
  for (char& c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') c = '_';
  return s.empty() ? "effect" : s;
}

int List() {
  int found = 0;
  for (const auto& d : AllDeliverables()) {
    std::string name;
    std::string path = FindDeliverable(d.name, name);
    if (path.empty()) continue;
    ++found;
    Adapter* a = AdapterFor(name);
    if (!a) {
      std::printf("%s: no adapter for it in this fxhost\n", name.c_str());
      continue;
    }
    std::vector<EffectEntry> effects;
    std::string error;
    if (!a->List(path, effects, error)) {
      std::printf("%s (%s): %s\n", name.c_str(), a->Family(), error.c_str());
      continue;
    }
    std::printf("%s (%s): %zu effect%s\n", name.c_str(), a->Family(), effects.size(), effects.size() == 1 ? "" : "s");
    for (const auto& e : effects)
      std::printf("  %s  %s  (%d input%s)\n", e.id.c_str(), e.name.c_str(), e.inputs, e.inputs == 1 ? "" : "s");
  }
  if (!found) std::printf("no deliverable is built yet\n");
  return 0;
}

bool Prepare(const Options& o, RenderRequest& req, std::string& error) {
  req.width = o.width;
  req.height = o.height;
  req.a = MakeCardA(o.width, o.height);
  req.b = MakeCardB(o.width, o.height);
  if (!o.a.empty() && !LoadInput(o.a, o.width, o.height, req.a, req.clip_a, error)) return false;
  if (!o.b.empty() && !LoadInput(o.b, o.width, o.height, req.b, req.clip_b, error)) return false;
  req.card_a = o.a.empty();
  req.positions = FramePositions(o);
  req.frames = FrameCount(o);
  req.preset = o.preset;
  req.record_hex = o.record_hex;
  req.params = o.params;
  req.block_file = o.block_file;
  req.vesker = o.vesker;
  req.effect = o.effect;
  return true;
}

int Render(const Options& o) {
  std::string name, error;
  std::string path = FindDeliverable(o.deliverable, name);
  if (path.empty()) return Fail("no deliverable " + o.deliverable + " beside fxhost");
  Adapter* a = AdapterFor(name);
  if (!a) return Fail("no adapter for " + name + " in this fxhost");
  RenderRequest req;
  if (!Prepare(o, req, error) || !MakeFolder(o.out, error)) return Fail(error);
  const std::string stem = Safe(name) + (o.effect.empty() ? "" : "_" + Safe(o.effect));
  bool ok = true;
  int written = 0;
  FrameSink sink = [&](int index, const Picture& frame) {
    char file[64];
    std::snprintf(file, sizeof file, "_%04d.png", index);
    fs::path out = fs::path(o.out) / (stem + file);
    if (!Save(frame, out, error)) {
      ok = false;
      return;
    }
    ++written;
    const double p = index < static_cast<int>(req.positions.size()) ? req.positions[index] : 0.0;
    std::printf("frame %d/%zu progress %.4f -> %s\n", index + 1, req.positions.size(), p, out.string().c_str());
    std::fflush(stdout);
  };
  if (!a->Render(path, req, sink, error)) return Fail(error);
  if (!ok) return Fail(error);
  if (written == 0) return Fail("no frame was rendered");
  return 0;
}

int Page(const Options& o) {
  std::string name, error;
  std::string path = FindDeliverable(o.deliverable, name);
  if (path.empty()) return Fail("no deliverable " + o.deliverable + " beside fxhost");
  Adapter* a = AdapterFor(name);
  if (!a) return Fail("no adapter for " + name + " in this fxhost");
  if (!a->Page(path, o.effect, o.shot, error)) return Fail(error);
  std::printf("page of %s -> %s\n", name.c_str(), o.shot.c_str());
  return 0;
}

// One contact sheet: a row per item, a column per position.
Picture Sheet(const std::vector<std::vector<Picture>>& rows, int w, int h) {
  const int gap = 4;
  size_t cols = 0;
  for (const auto& r : rows) cols = std::max(cols, r.size());
  Picture s(static_cast<int>(cols) * (w + gap) + gap, static_cast<int>(rows.size()) * (h + gap) + gap);
  for (size_t i = 3; i < s.bgra.size(); i += 4) s.bgra[i - 3] = s.bgra[i - 2] = s.bgra[i - 1] = 48, s.bgra[i] = 255;
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c) {
      const Picture& f = rows[r][c];
      const int x0 = gap + static_cast<int>(c) * (w + gap), y0 = gap + static_cast<int>(r) * (h + gap);
      for (int y = 0; y < std::min(h, f.height); ++y)
        std::copy_n(f.row(y), std::min(w, f.width) * 4, s.row(y0 + y) + x0 * 4);
    }
  return s;
}

std::string Html(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '&') out += "&amp;";
    else out += c;
  }
  return out;
}

int Gallery(const Options& o) {
  std::string error;
  if (!MakeFolder(o.out, error)) return Fail(error);
  const int w = o.size_given ? o.width : 240, h = o.size_given ? o.height : 180;
  const std::vector<double> positions = {0.25, 0.5, 0.75};
  std::string html =
      "<!doctype html>\n<html><head><meta charset=\"utf-8\"><title>fxhost gallery</title>\n"
      "<style>body{font-family:sans-serif;background:#222;color:#ddd}img{image-rendering:pixelated}"
      "li{margin:2px 0}</style></head><body>\n<h1>fxhost gallery</h1>\n";

  Picture a = MakeCardA(w, h), b = MakeCardB(w, h);
  if (!Save(Sheet({{a, b}}, w, h), fs::path(o.out) / "cards.png", error)) return Fail(error);
  html += "<h2>Test cards</h2>\n<p>Source A and source B.</p>\n<img src=\"cards.png\">\n";
  std::printf("cards -> %s\n", (fs::path(o.out) / "cards.png").string().c_str());

  int sheets = 0;
  for (const auto& d : AllDeliverables()) {
    std::string name;
    std::string path = FindDeliverable(d.name, name);
    Adapter* adapter = path.empty() ? nullptr : AdapterFor(name);
    if (!adapter) continue;
    std::vector<std::vector<Picture>> rows;
    std::vector<std::string> labels;
    for (const GalleryItem& item : adapter->Gallery(path)) {
      RenderRequest req;
      req.width = w;
      req.height = h;
      req.a = a;
      req.b = b;
      req.positions = positions;
      req.frames = 1;
      if (!item.strip.empty()) {
        req.frames = std::max(item.frames, *std::max_element(item.strip.begin(), item.strip.end()) + 1);
        req.positions.clear();
        const int last = *std::max_element(item.strip.begin(), item.strip.end());
        for (int i = 0; i <= last; ++i) req.positions.push_back(req.frames == 1 ? 0.0 : double(i) / (req.frames - 1));
      }
      req.effect = item.effect;
      req.preset = item.preset;
      req.params = item.params;
      req.vesker = item.vesker;
      std::vector<Picture> frames;
      std::string item_error;
      FrameSink sink = [&](int i, const Picture& f) {
        if (item.strip.empty() || std::find(item.strip.begin(), item.strip.end(), i) != item.strip.end())
          frames.push_back(f);
      };
      if (!adapter->Render(path, req, sink, item_error) || frames.empty()) {
        labels.push_back(item.label + " (failed: " + item_error + ")");
        rows.push_back({});
        continue;
      }
      std::string shown;
      for (int i : item.strip) shown += (shown.empty() ? " (frames " : ", ") + std::to_string(i);
      labels.push_back(item.label + (shown.empty() ? "" : shown + " of " + std::to_string(req.frames) + ")"));
      rows.push_back(std::move(frames));
    }
    if (rows.empty()) continue;
    const std::string file = Safe(name) + ".png";
    if (!Save(Sheet(rows, w, h), fs::path(o.out) / file, error)) return Fail(error);
    ++sheets;
    std::printf("%s: %zu rows -> %s\n", name.c_str(), rows.size(), (fs::path(o.out) / file).string().c_str());
    html += "<h2>" + Html(name) +
            "</h2>\n<p>Columns: progress 0.25, 0.5, 0.75, or the frames a row names. Rows:</p>\n<ol>\n";
    for (const auto& l : labels) html += "<li>" + Html(l) + "</li>\n";
    html += "</ol>\n<img src=\"" + file + "\">\n";
  }
  if (!sheets) html += "<p>No deliverable is built yet.</p>\n";
  html += "</body></html>\n";
  std::ofstream index(fs::path(o.out) / "index.html", std::ios::binary);
  index << html;
  if (!index) return Fail("cannot write index.html");
  std::printf("index -> %s\n", (fs::path(o.out) / "index.html").string().c_str());
  return 0;
}

}  // namespace
}  // namespace fxhost

int main(int argc, char** argv) {
  using namespace fxhost;
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    std::fputs(kUsage, args.empty() ? stderr : stdout);
    return args.empty() ? 2 : 0;
  }
  Options o;
  std::string error;
  if (!ParseOptions(args, o, error)) return Fail(error, 2);
  if (o.command == "list") return List();
  if (o.command == "render") return Render(o);
  if (o.command == "page") return Page(o);
  return Gallery(o);
}
