// fxhost: runs the suite's deliverables without the editor.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <tuple>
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

// Returns the exit code so that callers can write return Fail(...). The default 1 is a failed run;
// main passes 2 for bad options.
int Fail(const std::string& message, int code = 1) {
  std::fprintf(stderr, "fxhost: %s\n", message.c_str());
  return code;
}

// Names are compared exactly, so callers pass the name that FindDeliverable gave back, not the
// user's own spelling. Null means that no adapter lists it.
Adapter* AdapterFor(const std::string& name) {
  for (Adapter* a : Adapters()) {
    auto names = a->Deliverables();
    if (std::find(names.begin(), names.end(), name) != names.end()) return a;
  }
  return nullptr;
}

// A picture, or a folder of numbered pictures as a clip (`clip` empty for a
// picture); width x height 0 x 0 keeps the first picture's own size.
bool LoadInput(const std::string& path, int width, int height, Picture& first, std::vector<Picture>& clip,
               std::string& error) {
  std::error_code ec;
  // With ec the check does not throw. A path that does not exist counts as no folder and goes to
  // LoadPicture, which reports it.
  if (!fs::is_directory(path, ec)) return LoadPicture(path, width, height, first, error);
  if (!LoadNumberedPictures(path, width, height, clip, error)) return false;
  // A copy, so the clip keeps its first picture too. front() needs a successful load to have given
  // at least one.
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
  // create_directories also returns false for a folder that already exists, so success is judged
  // by the error code and a second look.
  if (ec || !fs::is_directory(dir)) {
    error = "cannot create folder " + dir;
    return false;
  }
  return true;
}

// Makes a file name part: "Air Brush/2" becomes "Air_Brush_2", and an empty name becomes "effect".
// The cast matters because isalnum is undefined for negative char values, which bytes above 127
// can be.
std::string Safe(std::string s) {
  for (char& c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') c = '_';
  return s.empty() ? "effect" : s;
}

// The ids and preset numbers printed here are what --param and --preset take; presets count from
// 0. A parameter without a default shows "-".
void PrintDetails(const EffectDetails& d) {
  const EffectEntry& e = d.entry;
  std::printf("  %s  %s  (%d input%s)\n", e.id.c_str(), e.name.c_str(), e.inputs, e.inputs == 1 ? "" : "s");
  if (!d.params.empty()) {
    std::printf("    parameters (--param I=VALUE): I  name  kind  VALUE  default\n");
    for (const ParamEntry& p : d.params)
      std::printf("      %s  %s  %s  %s  %s\n", p.id.c_str(), p.name.c_str(), p.kind.c_str(), p.range.c_str(),
                  p.value.empty() ? "-" : p.value.c_str());
  }
  if (!d.presets.empty()) {
    std::printf("    presets (--preset K):\n");
    for (size_t k = 0; k < d.presets.size(); ++k) std::printf("      %zu  %s\n", k, d.presets[k].c_str());
  }
  for (const std::string& note : d.notes) std::printf("    %s\n", note.c_str());
}

// Every deliverable with its effects, or one deliverable's effects (one
// effect's) with their parameters and presets.
int List(const Options& o) {
  // With a deliverable named, the first problem ends the command with an error. The listing of all
  // of them further down prints a problem and goes on with the next.
  if (!o.deliverable.empty()) {
    std::string name, error;
    const std::string path = FindDeliverable(o.deliverable, name);
    if (path.empty()) return Fail("no deliverable " + o.deliverable + " beside fxhost");
    Adapter* a = AdapterFor(name);
    if (!a) return Fail("no adapter for " + name + " in this fxhost");
    std::vector<EffectEntry> effects;
    if (o.effect.empty()) {
      if (!a->List(path, effects, error)) return Fail(error);
    } else {
      // The effect given is passed on as the id without reading the list. What gets printed comes
      // from the entry that Describe fills in, not from this one.
      effects.push_back({o.effect, o.effect, 0});
    }
    std::printf("%s (%s)\n", name.c_str(), a->Family());
    for (const EffectEntry& e : effects) {
      EffectDetails d;
      if (!a->Describe(path, e.id, d, error)) return Fail(error);
      PrintDetails(d);
    }
    return 0;
  }
  int found = 0;
  for (const auto& d : AllDeliverables()) {
    std::string name;
    std::string path = FindDeliverable(d.name, name);
    // Deliverables that are not there are passed over in silence. One without an adapter still
    // counts as found.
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
  // Finding nothing is no failure: the exit code stays 0.
  if (!found) std::printf("no deliverable is built yet\n");
  else std::printf("fxhost list DELIVERABLE [EFFECT] shows parameters and presets\n");
  return 0;
}

// The frame size is --size, else the first input's own size, else 320 x 240.
bool Prepare(const Options& o, RenderRequest& req, std::string& error) {
  // 0 x 0 asks the loader to keep the picture's size. With an 800 x 600 --a and no --size, w and h
  // become 800 and 600 below.
  const bool own_size = !o.size_given && !o.a.empty();
  int w = own_size ? 0 : o.width, h = own_size ? 0 : o.height;
  if (!o.a.empty()) {
    if (!LoadInput(o.a, w, h, req.a, req.clip_a, error)) return false;
    // Taken over before B is loaded, so both inputs have the same size. If --b is given alone, B
    // is loaded at the size in the options.
    w = req.a.width;
    h = req.a.height;
  }
  if (!o.b.empty() && !LoadInput(o.b, w, h, req.b, req.clip_b, error)) return false;
  // The cards come last because their size is settled only once the input files are loaded.
  if (o.a.empty()) req.a = MakeCardA(w, h);
  if (o.b.empty()) req.b = MakeCardB(w, h);
  req.width = w;
  req.height = h;
  req.card_a = o.a.empty();
  req.positions = FramePositions(o);
  req.frames = FrameCount(o);
  req.preset = o.preset;
  req.record_hex = o.record_hex;
  req.params = o.params;
  req.raw_params = o.raw_params;
  req.block_file = o.block_file;
  req.vesker = o.vesker;
  req.effect = o.effect;
  return true;
}

// A signal handler may portably do little more than set a flag of this type. The frame sink looks
// at it after each saved frame.
volatile std::sig_atomic_t g_interrupted = 0;
extern "C" void OnInterrupt(int) { g_interrupted = 1; }

// Thrown by the frame sink after Ctrl+C: the adapter's render unwinds between frames.
struct Interrupted {};

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The adapter drives the loop and calls the sink once per finished frame. The sink returns
// nothing, so it reports through ok, error and written, which are read after the adapter is done.
int Render(const Options& o) {
  std::string name, error;
  std::string path = FindDeliverable(o.deliverable, name);
  if (path.empty()) return Fail("no deliverable " + o.deliverable + " beside fxhost");
  Adapter* a = AdapterFor(name);
  if (!a) return Fail("no adapter for " + name + " in this fxhost");
  RenderRequest req;
  if (!Prepare(o, req, error)) return Fail(error);
  // A name "Pictova.dll" with effect "3" gives Pictova_dll_3_0000.png for the first frame.
  const std::string stem = Safe(name) + (o.effect.empty() ? "" : "_" + Safe(o.effect));
  bool ok = true, made = false;
  int written = 0;
  const auto start = std::chrono::steady_clock::now();
  auto last = start;
  FrameSink sink = [&](int index, const Picture& frame) {
    if (!made && !MakeFolder(o.out, error)) {  // nothing is written before the first frame
      // Returning tells the adapter nothing, so it may deliver more frames; ok stays false and the
      // run fails at the end.
      ok = false;
      return;
    }
    made = true;
    char file[64];
    std::snprintf(file, sizeof file, "_%04d.png", index);
    fs::path out = fs::path(o.out) / (stem + file);
    if (!Save(frame, out, error)) {
      ok = false;
      return;
    }
    ++written;
    // An index beyond the requested positions prints progress 0 instead of reading past the
    // vector.
    const double p = index < static_cast<int>(req.positions.size()) ? req.positions[index] : 0.0;
    // Taken after saving, so the printed time covers rendering and writing. For the first frame it
    // also covers whatever the adapter does before it renders.
    const auto now = std::chrono::steady_clock::now();
    std::printf("frame %d/%zu progress %.4f %.0f ms -> %s\n", index + 1, req.positions.size(), p,
                std::chrono::duration<double, std::milli>(now - last).count(), out.string().c_str());
    // Shows each line at once even when the output goes to a pipe, where it would otherwise be
    // buffered.
    std::fflush(stdout);
    last = now;
    // Comes after the save, so the last file on disk is a whole frame and is counted in written.
    if (g_interrupted) throw Interrupted{};
  };
  // Set only now: until here Ctrl+C ends the program in the usual way, as no frame could be left
  // half written.
  std::signal(SIGINT, OnInterrupt);
  bool rendered = false;
  try {
    rendered = a->Render(path, req, sink, error);
  } catch (const Interrupted&) {
    std::printf("stopped after %d frame%s in %.2f s\n", written, written == 1 ? "" : "s", SecondsSince(start));
    // 128 plus the number of SIGINT, 2: the shell convention for a run stopped by Ctrl+C.
    return 130;
  } catch (const std::bad_alloc&) {
    return Fail("out of memory");
  }
  // Checked apart from rendered, because an adapter can report success although the sink could not
  // save a frame.
  if (!ok) return Fail(error);
  if (!rendered) return Fail(error);
  // An adapter that succeeds without delivering a frame still counts as a failure.
  if (written == 0) return Fail("no frame was rendered");
  std::printf("%d frame%s in %.2f s\n", written, written == 1 ? "" : "s", SecondsSince(start));
  return 0;
}

int Page(const Options& o) {
  std::string name, error;
  std::string path = FindDeliverable(o.deliverable, name);
  if (path.empty()) return Fail("no deliverable " + o.deliverable + " beside fxhost");
  Adapter* a = AdapterFor(name);
  if (!a) return Fail("no adapter for " + name + " in this fxhost");
  if (!o.shot.empty()) {
    std::string folder = fs::path(o.shot).parent_path().string();
    // A bare file name has no parent folder, and nothing needs to be made for it.
    if (!folder.empty() && !MakeFolder(folder, error)) return Fail(error);
  }
  if (!(o.panel ? a->PanelPage(path, o.effect, o.shot, error) : a->Page(path, o.effect, o.shot, error)))
    return Fail(error);
  std::printf("%s of %s -> %s\n", o.panel ? "panel" : "page", name.c_str(), o.shot.c_str());
  return 0;
}

// One contact sheet: a row per item, a column per cell.
Picture Sheet(const std::vector<std::vector<Picture>>& rows, int w, int h) {
  const int gap = 4;
  size_t cols = 0;
  // The longest row sets the width; shorter or empty rows stay background to the right.
  for (const auto& r : rows) cols = std::max(cols, r.size());
  Picture s(static_cast<int>(cols) * (w + gap) + gap, static_cast<int>(rows.size()) * (h + gap) + gap);
  // i runs over the alpha bytes, so the three bytes before it are blue, green and red: an opaque
  // dark grey.
  for (size_t i = 3; i < s.bgra.size(); i += 4) s.bgra[i - 3] = s.bgra[i - 2] = s.bgra[i - 1] = 48, s.bgra[i] = 255;
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c) {
      const Picture& f = rows[r][c];
      // With cells 240 wide, column 0 starts at x = 4 and column 1 at 248.
      const int x0 = gap + static_cast<int>(c) * (w + gap), y0 = gap + static_cast<int>(r) * (h + gap);
      for (int y = 0; y < std::min(h, f.height); ++y)
        std::copy_n(f.row(y), std::min(w, f.width) * 4, s.row(y0 + y) + x0 * 4);
    }
  return s;
}

// Each input character is looked at once, so the ampersands added here are not escaped again.
// Single quotes pass unchanged, so attribute values must stand in double quotes.
std::string Html(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '&') out += "&amp;";
    else if (c == '"') out += "&quot;";
    else out += c;
  }
  return out;
}

// Drops trailing zeros: 1.0 prints as 1 and 0.25 as 0.25.
std::string Number(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", v);
  return buffer;
}

// The centre of `src` cropped to the proportions of w x h, scaled to w x h.
Picture Fit(const Picture& src, int w, int h) {
  int cw = src.width, ch = src.height;
  // Compares the proportions by cross-multiplying, in 64 bits so the products cannot overflow. For
  // 1000 x 600 into 240 x 180, 180000 > 144000, so the width is cut to 600 * 240 / 180 = 800.
  if (int64_t{cw} * h > int64_t{ch} * w) cw = static_cast<int>(int64_t{ch} * w / h);
  else ch = static_cast<int>(int64_t{cw} * h / w);
  // Very small or narrow pictures can round to 0: a 1 x 1 source for 240 x 180 gives a height of
  // 180 / 240 = 0.
  cw = std::max(cw, 1);
  ch = std::max(ch, 1);
  Picture crop(cw, ch);
  // Half of the excess goes from each side: 100 columns for 1000 cut to 800.
  const int x0 = (src.width - cw) / 2, y0 = (src.height - ch) / 2;
  for (int y = 0; y < ch; ++y) std::copy_n(src.row(y0 + y) + x0 * 4, cw * 4, crop.row(y));
  return ScaleTo(crop, w, h);
}

// The gallery's photographs, where scripts/setup put them (build/photos, two
// levels above build/win32/bin) or in a photos folder beside fxhost.
std::string PhotoPath(const char* file) {
  // The error code keeps a missing folder from throwing. An empty result makes the gallery use a
  // test card.
  std::error_code ec;
  for (const fs::path& dir : {fs::path(ProgramFolder()) / "photos", fs::path(ProgramFolder()) / ".." / ".." / "photos"})
    if (fs::is_regular_file(dir / file, ec)) return (dir / file).string();
  return {};
}

struct Cell {
  Picture picture;
  std::string caption;  // effect, preset, progress and time
};

// One gallery row: a render per preset column, else one render over the positions (or the strip).
std::vector<Cell> RenderRow(Adapter* adapter, const std::string& path, const GalleryItem& item, RenderRequest req,
                            std::string& error) {
  // The item's strip decides first, then its positions, then its preset columns. req is the
  // caller's request by value, so filling it in here changes nothing outside.
  std::vector<Cell> cells;
  if (!item.strip.empty()) {
    // A strip names the frames to show, but all frames up to the last one are rendered. For {0, 4,
    // 9} and 5 frames, the count rises to 10 and the positions run from 0/9 to 9/9.
    const int last = *std::max_element(item.strip.begin(), item.strip.end());
    req.frames = std::max(item.frames, last + 1);
    // A single frame would divide by zero, so it sits at 0.
    for (int i = 0; i <= last; ++i) req.positions.push_back(req.frames == 1 ? 0.0 : double(i) / (req.frames - 1));
  } else if (!item.positions.empty()) {
    req.positions = item.positions;
  } else if (item.preset_columns.empty()) {
    // A transition shows five steps from start to end; any other effect shows its middle.
    req.positions = item.transition ? std::vector<double>{0, 0.25, 0.5, 0.75, 1} : std::vector<double>{0.5};
  } else {
    req.positions = {0.5};
  }
  req.effect = item.effect;
  req.params = item.params;
  req.vesker = item.vesker;
  std::vector<std::pair<std::optional<int>, std::string>> columns;
  // Without preset columns there is one column with the item's own preset, and its empty name
  // keeps the preset out of the caption.
  if (item.preset_columns.empty()) columns.push_back({item.preset, ""});
  for (const auto& [k, name] : item.preset_columns) columns.push_back({k, name});
  // Each column is a render call of its own with the same positions, and their cells follow one
  // another in the row.
  for (const auto& [preset, preset_name] : columns) {
    req.preset = preset;
    auto last = std::chrono::steady_clock::now();
    FrameSink sink = [&](int i, const Picture& f) {
      const auto now = std::chrono::steady_clock::now();
      const double ms = std::chrono::duration<double, std::milli>(now - last).count();
      // Reset for skipped frames too, so a strip cell shows the time of its own frame and not the
      // sum since the last one shown.
      last = now;
      if (!item.strip.empty() && std::find(item.strip.begin(), item.strip.end(), i) == item.strip.end()) return;
      std::string caption = item.label;
      if (!preset_name.empty()) caption += ", preset " + preset_name;
      if (!item.strip.empty())
        caption += ", frame " + std::to_string(i) + " of " + std::to_string(req.frames);
      else
        caption += ", progress " + Number(req.positions[static_cast<size_t>(i)]);
      char time[32];
      std::snprintf(time, sizeof time, ": %.0f ms", ms);
      cells.push_back({f, caption + time});
    };
    try {
      // A failure drops the cells of earlier columns as well; the row is then listed with its
      // error.
      if (!adapter->Render(path, req, sink, error)) return {};
    } catch (const std::bad_alloc&) {
      // Running out of memory fails this row alone, and the gallery goes on with the next.
      error = "out of memory";
      return {};
    }
  }
  // Makes sure that an empty row comes with a reason for the gallery to print.
  if (cells.empty() && error.empty()) error = "no frame was rendered";
  return cells;
}

// Every property page and editor fxhost can open, one picture each, into DIR/pages.
std::string Pages(const std::string& out) {
  std::string html;
  const fs::path folder = fs::path(out) / "pages";
  for (const auto& d : AllDeliverables()) {
    std::string name, error;
    const std::string path = FindDeliverable(d.name, name);
    Adapter* adapter = path.empty() ? nullptr : AdapterFor(name);
    std::vector<EffectEntry> effects;
    if (!adapter || !adapter->List(path, effects, error)) continue;
    for (size_t k = 0; k < effects.size(); ++k) {
      const EffectEntry& e = effects[k];
      std::error_code ec;
      // Does nothing once the folder exists.
      fs::create_directories(folder, ec);
      // Uses the effect's index, so two effects whose names Safe would make equal keep separate
      // files.
      const std::string file = Safe(name) + "_" + std::to_string(k) + ".png";
      if (!adapter->Page(path, e.id, (folder / file).string(), error)) continue;
      std::printf("page of %s %s -> %s\n", name.c_str(), e.name.c_str(), (folder / file).string().c_str());
      html += "<figure><img src=\"pages/" + file + "\"><figcaption>" + Html(name + ": " + e.name) +
              "</figcaption></figure>\n";
      // A page that opens an editor as well: its picture beside the page's.
      const fs::path editor = EditorShotPath((folder / file).string());
      if (fs::exists(editor, ec))
        html += "<figure><img src=\"pages/" + editor.filename().string() + "\"><figcaption>" +
                Html(name + ": " + e.name + ", editor") + "</figcaption></figure>\n";
    }
  }
  // Without a single picture the heading is left out too.
  return html.empty() ? std::string() : "<h2>Property pages and editors</h2>\n" + html;
}

int Gallery(const Options& o) {
  std::string error;
  if (!MakeFolder(o.out, error)) return Fail(error);
  // The gallery has its own default cell size and takes the one in the options only if --size was
  // given.
  const int w = o.size_given ? o.width : 240, h = o.size_given ? o.height : 180;
  std::string html =
      "<!doctype html>\n<html><head><meta charset=\"utf-8\"><title>fxhost gallery</title>\n"
      "<style>body{font-family:sans-serif;background:#222;color:#ddd}img{image-rendering:pixelated}"
      "figure{display:inline-block;margin:4px;vertical-align:top;width:" + std::to_string(std::max(w, 120)) +
      "px}figcaption{font-size:11px}</style></head><body>\n<h1>fxhost gallery</h1>\n";

  // Sources: --a and --b, else the photographs, else the test cards.
  const Picture card_a = MakeCardA(w, h), card_b = MakeCardB(w, h);
  // Working copies that a photograph may replace. The cards themselves are kept for the sources
  // sheet and for strip rows.
  Picture a = card_a, b = card_b;
  std::string a_name = "card A", b_name = "card B";
  const std::string a_file = !o.a.empty() ? o.a : PhotoPath("astronaut.png");
  const std::string b_file = !o.b.empty() ? o.b : PhotoPath("coffee.png");
  // Handles A and B alike through pointers. An empty file name keeps the card, but a file that is
  // named and cannot be loaded ends the gallery.
  for (auto [file, picture, label] : {std::tuple{&a_file, &a, &a_name}, std::tuple{&b_file, &b, &b_name}}) {
    if (file->empty()) continue;
    Picture p;
    // Loaded at its own size, so that Fit sees the true proportions and crops before scaling.
    if (!LoadPicture(*file, 0, 0, p, error)) return Fail(error);
    *picture = Fit(p, w, h);
    *label = fs::path(*file).filename().string();
  }
  // True as soon as one of the two sources is a file, whether from an option or from the photos
  // folder.
  const bool photos = a_name != "card A" || b_name != "card B";
  if (!Save(Sheet({{a, b, card_a, card_b}}, w, h), fs::path(o.out) / "sources.png", error)) return Fail(error);
  html += "<h2>Sources</h2>\n<p>A: " + Html(a_name) + ", B: " + Html(b_name) +
          "; then the test cards A and B, which rows of moving clips use.";
  // The credit names the two default pictures, so it is left out when either option replaces one.
  if (photos && o.a.empty() && o.b.empty())
    html += " astronaut.png (public domain) and coffee.png (CC0) come from Debian's python3-skimage.";
  html += "</p>\n<img src=\"sources.png\">\n<p>Each cell: effect, preset, progress, and the time its render took "
          "(a row's first cell includes loading the plug-in).</p>\n";

  int sheets = 0;
  for (const auto& d : AllDeliverables()) {
    std::string name;
    std::string path = FindDeliverable(d.name, name);
    Adapter* adapter = path.empty() ? nullptr : AdapterFor(name);
    if (!adapter) continue;
    // Declared outside the item loop, so it lives through all renders of this deliverable and ends
    // before the next one.
    const PinnedDeliverable pin(path);
    std::vector<std::vector<Picture>> rows;
    std::string section;
    for (const GalleryItem& item : adapter->Gallery(path)) {
      RenderRequest req;
      req.width = w;
      req.height = h;
      // Strips follow the moving clip over card A.
      req.card_a = !item.strip.empty() || !photos;
      req.a = item.strip.empty() ? a : card_a;
      req.b = item.strip.empty() ? b : card_b;
      // Kept apart from error: a failed item is noted in its row, while a failure to write a sheet
      // ends the gallery.
      std::string item_error;
      std::vector<Cell> cells = RenderRow(adapter, path, item, req, item_error);
      std::vector<Picture> row;
      section += "<li>";
      if (cells.empty()) section += Html(item.label + " (failed: " + item_error + ")");
      for (size_t c = 0; c < cells.size(); ++c) {
        section += (c ? " | " : "") + Html(cells[c].caption);
        // The picture is moved to spare a copy; the caption has been used by then.
        row.push_back(std::move(cells[c].picture));
      }
      section += "</li>\n";
      // Added even when the item failed, so that the numbers of the HTML list still match the rows
      // of the sheet.
      rows.push_back(std::move(row));
    }
    // An adapter without gallery items gets no sheet and no heading.
    if (rows.empty()) continue;
    const std::string file = Safe(name) + ".png";
    if (!Save(Sheet(rows, w, h), fs::path(o.out) / file, error)) return Fail(error);
    ++sheets;
    std::printf("%s: %zu rows -> %s\n", name.c_str(), rows.size(), (fs::path(o.out) / file).string().c_str());
    html += "<h2>" + Html(name) + "</h2>\n<p>Rows, each cell left to right:</p>\n<ol>\n" + section + "</ol>\n<img src=\"" +
            file + "\">\n";
  }
  if (!sheets) html += "<p>No deliverable is built yet.</p>\n";
  if (!o.no_pages) html += Pages(o.out);
  html += "</body></html>\n";
  std::ofstream index(fs::path(o.out) / "index.html", std::ios::binary);
  index << html;
  // A failed open leaves the stream in a failed state, so this one check covers it too.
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
    // Help that was asked for goes to stdout with code 0; a call without arguments is a usage
    // error, on stderr with code 2.
    std::fputs(kUsage, args.empty() ? stderr : stdout);
    return args.empty() ? 2 : 0;
  }
  Options o;
  std::string error;
  if (!ParseOptions(args, o, error)) return Fail(error, 2);
  if (o.command == "list") return List(o);
  if (o.command == "render") return Render(o);
  if (o.command == "page") return Page(o);
  // Whatever command the parser accepts beyond the three above runs the gallery, so a new command
  // needs its own line before this one.
  return Gallery(o);
}
