// fxhost's adapter for the map-driven plug-in: effects by type 0..12 (or
// name), the parameter block from --block FILE or the type's defaults, with
// --param ID=VALUE making a parameter static and --vesker PATH naming the
// vesker file. Frames come from clips: --a DIR / --b DIR of numbered
// pictures, or, for --frames N or --order without --a, the moving clip over
// card A; a single frame without --a shows card A itself.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/picture/picture.h"
#include "testhost/adapter.h"
#include "testhost/mapfx/mapfx_module.h"
#include "testhost/transform/page_frame.h"
#include "testhost/win/fake_host.h"

namespace fxhost {
namespace {

// Hides every visible top-level window of this thread but `keep`.
BOOL CALLBACK HideAllBut(HWND w, LPARAM keep) {
  // The window passed as keep stays as it is. Returning TRUE in every case keeps the enumeration
  // going, since FALSE would end it at the first window.
  if (w != reinterpret_cast<HWND>(keep) && IsWindowVisible(w)) ShowWindow(w, SW_HIDE);
  return TRUE;
}

bool SameText(const std::string& a, const char* b) {
  std::string t(b);
  // Equal lengths are settled first, so the loop can index both strings with one counter. b must
  // not be null, as a std::string is built from it.
  if (a.size() != t.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(t[i]))) return false;
  return true;
}

// Drives the modal editor from a thread timer: once it has shown, opens its
// keyframe graph as the navigator's button does; a few ticks later saves a
// picture of it with the graph and cancels it, answering any "Warning!" box.
struct EditorShot {
  // Static because a timer procedure receives no pointer of the caller's. Only one shot can
  // therefore run at a time, and Page must reset the fields before it starts the timer.
  static inline std::string path, error;
  static inline int ticks = 0;
  static inline bool saved = false, cancelled = false;
  static BOOL CALLBACK Visit(HWND w, LPARAM) {
    char title[64] = {};
    GetWindowTextA(w, title, sizeof title);
    if (std::string(title) == "Warning!") {
      // Posted, not sent, so the enumeration finishes before the box acts on it. This test comes
      // before the one on cancelled, so a box that appears after the editor was told to close is
      // answered too.
      PostMessageA(w, WM_COMMAND, IDOK, 0);
    } else if (GetDlgItem(w, 1226) && IsWindowVisible(w) && !cancelled) {
      if (++ticks == 1) PostMessageA(w, WM_USER + 6, 4, 1);
      // Ticks 1 to 4 leave the editor time to open and draw the graph; the fifth takes the
      // picture. At Page's 100 ms interval that is about 400 ms after the graph was asked for.
      if (ticks < 5) return TRUE;
      cancelled = true;  // first: the capture handles messages, this timer's too
      saved = CaptureWindow(w, path, error, true);
      // Posted whether or not the capture worked, because the modal call in Page returns only once
      // the editor closes.
      PostMessageA(w, WM_COMMAND, IDCANCEL, 0);
    }
    return TRUE;
  }
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) { EnumThreadWindows(GetCurrentThreadId(), Visit, 0); }
};

bool ParseType(const std::string& effect, unsigned& type, std::string& error) {
  // Accepts the plain decimal type or the name in any case, so "7" works and "07" does not. type
  // is written only on a match; the caller's value is untouched on failure.
  for (unsigned t = 0; t < 13; ++t)
    if (effect == std::to_string(t) || SameText(effect, kMapFxEffectNames[t])) {
      type = t;
      return true;
    }
  error = effect.empty() ? "name an effect: a type 0..12 or its name" : "no effect " + effect + " in Vedazaz";
  return false;
}

class MapFxAdapter : public Adapter {
 public:
  const char* Family() const override { return "mapfx"; }
  std::vector<std::string> Deliverables() const override { return {"Vedazaz"}; }

  bool List(const std::string& path, std::vector<EffectEntry>& out, std::string& error) override {
    MapFxModule m;
    if (!m.Load(path, error)) return false;
    for (unsigned t = 0; t < 13; ++t) {
      // Each type is opened and closed at once just to learn whether the plug-in offers it. A null
      // skips that type without ending the loop, so ids may have gaps, yet each still equals the
      // type number that Render expects.
      void* e = m.Exports().OpenEffect(t);
      if (!e) continue;
      m.Exports().CloseEffect(e, t);
      out.push_back({kMapFxEffectNames[t], std::to_string(t), 1});
    }
    // A plug-in that loads but opens none of the types counts as a failure, not as an empty list.
    if (out.empty()) {
      error = "the effects are not built yet";
      return false;
    }
    return true;
  }

  bool Render(const std::string& path, const RenderRequest& req, const FrameSink& sink, std::string& error) override {
    unsigned type = 0;
    if (!ParseType(req.effect, type, error)) return false;
    if (!OnlyOptions(req, "Vedazaz", {"--param", "--block", "--vesker"}, error)) return false;
    MapFxModule m;
    if (!m.Load(path, error)) return false;
    // Declared after the module, so it is destroyed first, while the exports it was given are
    // still loaded.
    MapFxHost host(m.Exports());
    // At least one frame, so that frames - 1 below never goes negative.
    const int frames = std::max(req.frames, 1);
    SourceClip a, b;
    // Clip A has three sources in order of precedence: the given pictures; the moving clip, which
    // takes only its size from req.a; or req.a as a clip of one picture. The moving clip needs
    // both card A and more than one frame.
    if (!req.clip_a.empty()) {
      if (!SourceClip::FromPictures(req.clip_a, a, error)) return false;
    } else if (req.card_a && frames > 1) {
      a = SourceClip::Moving(req.a.width, req.a.height);
    } else if (!SourceClip::FromPictures({req.a}, a, error)) {
      return false;
    }
    if (!SourceClip::FromPictures(req.clip_b.empty() ? std::vector<Picture>{req.b} : req.clip_b, b, error))
      return false;
    // The clips are moved into the host and must not be used afterwards. The steps from here on
    // keep a fixed order: clips, effect, block, parameters, vesker, frames.
    if (!host.SetClip(std::move(a), std::move(b), error) || !host.Open(type, error)) return false;
    if (!req.block_file.empty()) {
      std::vector<uint8_t> bytes;
      if (fx::picture::ReadFileBytes(req.block_file, bytes) != fx::picture::Result::Ok) {
        error = "cannot read block " + req.block_file;
        return false;
      }
      if (!host.SetBlock(bytes, error)) return false;
    } else if (!host.DefaultBlock(error)) {
      return false;
    }
    // Applied after the block, whether it came from a file or from the defaults, so a parameter
    // given on its own changes that block instead of being overwritten by it.
    for (const auto& [id, value] : req.params)
      if (!host.SetParam(id, value, error)) return false;
    if (!req.vesker.empty()) {
      std::error_code ec;
      // The error_code overload reports a bad path as "not a regular file" instead of throwing, so
      // it ends in the message below.
      if (!std::filesystem::is_regular_file(req.vesker, ec)) {
        error = "no vesker file " + req.vesker;
        return false;
      }
      if (!host.SetVesker(req.vesker, error)) return false;
    }
    for (size_t i = 0; i < req.positions.size(); ++i) {
      // Maps a position from 0 to 1 onto the frames 0 to frames - 1, rounding to the nearest. With
      // 40 frames, 0.5 gives 19.5 + 0.5 = 20 and 1.0 gives 39.5, cut to 39. With a single frame,
      // positions in that range all give 0.
      int index = static_cast<int>(req.positions[i] * (frames - 1) + 0.5);
      Picture out;
      if (!host.Render(index, frames, out, error)) return false;
      sink(static_cast<int>(i), out);
    }
    return true;
  }

  // The full editor on card A, pictured and cancelled.
  bool Page(const std::string& path, const std::string& effect_name, const std::string& shot,
            std::string& error) override {
    unsigned type = 0;
    if (!ParseType(effect_name, type, error)) return false;
    MapFxModule m;
    if (!m.Load(path, error)) return false;
    MapFxHost host(m.Exports());
    SourceClip a, b;
    const Picture card = MakeCardA(320, 240);
    if (!SourceClip::FromPictures({card}, a, error) || !SourceClip::FromPictures({card}, b, error)) return false;
    if (!host.SetClip(std::move(a), std::move(b), error) || !host.Open(type, error) || !host.DefaultBlock(error))
      return false;
    Picture out;
    // The picture itself is not used. The frame is rendered first so that the record copied next
    // comes from a host that has already rendered.
    if (!host.Render(0, 1, out, error)) return false;
    FxHostFrame record = host.Record();
    // Clears what an earlier call left in the static fields; a stale cancelled would keep Visit
    // from ever touching the new editor.
    EditorShot::path = shot;
    EditorShot::error.clear();
    EditorShot::ticks = 0;
    EditorShot::saved = EditorShot::cancelled = false;
    // With no window the timer id is chosen by the system, so KillTimer needs the value returned
    // here. Tick runs from the message loop of the dialog call below, which blocks until the
    // editor is closed.
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, EditorShot::Tick);
    m.Exports().DoExtDialog(nullptr, &record, type);
    KillTimer(nullptr, timer);
    // Set just before the capture, cancelled tells the two failures apart: still false means the
    // editor never stayed visible for five ticks, while true without saved means the capture
    // failed and left its own error.
    if (!EditorShot::cancelled) {
      error = "the editor of " + effect_name + " did not open";
      return false;
    }
    if (!EditorShot::saved) error = EditorShot::error;
    return EditorShot::saved;
  }

  // The panel in the stand-in host window, with the editor it opens beside
  // it, pictured once its start-up timer has run; then closed.
  bool PanelPage(const std::string& path, const std::string& effect_name, const std::string& shot,
                 std::string& error) override {
    unsigned type = 0;
    if (!ParseType(effect_name, type, error)) return false;
    MapFxModule m;
    if (!m.Load(path, error)) return false;
    FakeHostTree tree;
    if (!tree.ok()) {
      error = "cannot make the host's windows";
      return false;
    }
    ShowWindow(tree.effectWindow, SW_SHOWNA);
    void* panel = m.Exports().OpenExtDialog(tree.parent, 1, type);
    if (!panel) {
      error = "the panel of " + effect_name + " did not open";
      return false;
    }
    ShowWindow(tree.effectWindow, SW_SHOWNA);  // the panel hides it while the editor shows
    const DWORD until = GetTickCount() + 800;
    // The unsigned difference read as signed stays right when the tick count wraps. With until at
    // 0x100 and the clock at 0xFFFFFFF0, the difference is 0x110, so 272 ms remain.
    while (static_cast<int>(until - GetTickCount()) > 0) {
      MSG msg;
      // Nothing else runs a message loop here, so timers and painting in the panel depend on this
      // one. The short sleep keeps the wait from spinning.
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
      Sleep(20);
    }
    // The editor the panel opened stands over the host's window: out of the picture.
    EnumThreadWindows(GetCurrentThreadId(), HideAllBut, reinterpret_cast<LPARAM>(tree.effectWindow));
    // The result is kept so that the panel is closed whether or not the capture worked, and before
    // the host windows and the module go away.
    const bool saved = CaptureWindow(tree.effectWindow, shot, error);
    m.Exports().CloseExtDialog(panel);
    return saved;
  }

  std::vector<GalleryItem> Gallery(const std::string& path) override {
    const std::string radial = SampleVesker("radial"), diagonal = SampleVesker("diagonal");
    // Time-based effects show a strip of the moving clip's frames, rendered in order.
    const std::vector<int> lagStrip = {0, 4, 8, 12, 16, 20, 24, 28};
    // The pairs 9, 10 and 19, 20 put the frames on either side of a ten-frame step next to each
    // other.
    const std::vector<int> stepStrip = {0, 3, 6, 9, 10, 13, 16, 19, 20};
    // Strip entries are frame indices and must stay below the frame count of their row: this one
    // ends at 22 of 23 frames, and captureStrip at 26 of 27.
    const std::vector<int> flashStrip = {0, 2, 4, 6, 14, 16, 18, 20, 22};
    const std::vector<int> captureStrip = {0, 4, 6, 10, 14, 16, 20, 24, 26};
    // The rows are filled by position, so they depend on the order of GalleryItem's fields. A
    // parameter is its id and its value as text, as on the command line: {2, "30"} stands for
    // --param 2=30.
    std::vector<GalleryItem> all = {
        // label, effect, preset, parameters, vesker, strip, frames
        {"ZezaRov: box blur", "ZezaRov", std::nullopt, {{2, "30"}}, ""},
        {"ZezaRov: Gaussian blur keeping edges", "ZezaRov", std::nullopt, {{1, "2"}, {2, "40"}, {3, "1"}, {4, "40"}}, ""},
        {"ZezaRov: high pass", "ZezaRov", std::nullopt, {{2, "20"}, {3, "7"}, {4, "40"}}, ""},
        {"ZezaRov: blur where a radial vesker is bright", "ZezaRov", std::nullopt, {{2, "60"}, {7, "1"}, {10, "30"}},
         radial},
        {"DevorAdido: defaults", "DevorAdido", std::nullopt, {}, ""},
        {"DevorAdido: warp in HSV", "DevorAdido", std::nullopt, {{10, "1"}, {11, "1"}, {1, "1"}, {2, "2"}, {3, "1"}},
         ""},
        {"DevorAdido: warp gains by a diagonal vesker", "DevorAdido", std::nullopt, {{12, "2"}}, diagonal},
        {"DivorEduze: smear along a radial vesker", "DivorEduze", std::nullopt, {{15, "6"}, {17, "30"}}, radial},
        {"DivorEduze: two-sided smear by the picture's contours", "DivorEduze", std::nullopt,
         {{12, "70"}, {15, "5"}, {17, "40"}}, radial},
        {"DivorEduze: directions by gray level", "DivorEduze", std::nullopt, {{22, "1"}, {18, "3"}, {15, "5"}, {17, "40"}},
         diagonal},
        {"RirodOzedov: the picture's own lit relief", "RirodOzedov", std::nullopt, {}, ""},
        {"RirodOzedov: a wave through a radial vesker", "RirodOzedov", std::nullopt, {{37, "0"}, {2, "20"}, {13, "60"}},
         radial},
        {"RirodOzedov: noise texture with an added light", "RirodOzedov", std::nullopt,
         {{37, "50"}, {22, "60"}, {23, "40"}, {25, "30"}, {13, "40"}, {20, "1"}}, diagonal},
        {"DazozeDivov: defaults, grain in the middle levels", "DazozeDivov", std::nullopt, {}, ""},
        {"DazozeDivov: spatter along a radial vesker's edge", "DazozeDivov", std::nullopt, {{33, "1"}, {17, "40"}},
         radial},
        {"DazozeDivov: hard particles by the picture's contours", "DazozeDivov", std::nullopt,
         {{33, "1"}, {12, "70"}, {32, "1"}, {17, "60"}, {15, "4"}}, diagonal},
        {"RudeRuduv: still grain", "RudeRuduv", std::nullopt, {{4, "40"}}, ""},
        {"RudeRuduv: moving colour grain", "RudeRuduv", std::nullopt, {{4, "40"}, {10, "60"}, {15, "1"}}, ""},
        {"RudeRuduv: soft grain where a radial vesker is bright", "RudeRuduv", std::nullopt,
         {{4, "60"}, {8, "30"}, {10, "60"}, {16, "1"}, {18, "30"}}, radial},
        {"VezozUvev: defaults", "VezozUvev", std::nullopt, {}, ""},
        {"VezozUvev: with the second light", "VezozUvev", std::nullopt, {{16, "70"}, {15, "1"}}, ""},
        {"ZazurOrara: defaults, levels 30 in HSV", "ZazurOrara", std::nullopt, {}, ""},
        {"ZazurOrara: levels 60", "ZazurOrara", std::nullopt, {{4, "60"}, {5, "60"}, {6, "60"}}, ""},
        {"ZazurOrara: custom colour border", "ZazurOrara", std::nullopt, {{15, "4"}, {19, "40"}, {18, "80"}}, ""},
        {"DizaRozir: 16-pixel mirrored edges", "DizaRozir", std::nullopt, {{1, "9"}, {5, "1"}}, ""},
        {"DizaRozir: red tinted border", "DizaRozir", std::nullopt, {{1, "10"}, {5, "1"}, {7, "0xFF"}, {8, "80"}}, ""},
        {"DizaRozir: lower clips fade the edges", "DizaRozir", std::nullopt, {{1, "11"}, {5, "1"}, {9, "1"}, {8, "100"}},
         ""},
        {"VadorOrode: defaults, a trail behind the mark", "VadorOrode", std::nullopt, {}, "", lagStrip, 40},
        {"VadorOrode: light lingers, dark gives way at once", "VadorOrode", std::nullopt, {{1, "5"}, {2, "90"}}, "",
         lagStrip, 40},
        {"VadorOrodeV: long delays", "VadorOrodeV", std::nullopt, {{1, "80"}, {2, "80"}}, "", lagStrip, 40},
        {"ZozeDeza: hard steps of 10 frames", "ZozeDeza", std::nullopt, {{1, "9"}, {2, "100"}}, "", stepStrip, 40},
        {"ZozeDeza: steps of 10 frames blending to the next", "ZozeDeza", std::nullopt, {{1, "9"}}, "", stepStrip, 40},
        {"ZozeDezaV: defaults, from capture to capture through black", "ZozeDezaV", std::nullopt, {}, "", flashStrip,
         23},
        {"ZozeDezaV: no flash, a hard switch to the later capture past the middle", "ZozeDezaV", std::nullopt,
         {{2, "100"}, {5, "0"}}, "", captureStrip, 27},
    };
    std::vector<EffectEntry> built;
    std::string error;
    // The result is ignored on purpose of the filter below: if the plug-in does not load, built
    // stays empty and so does the gallery.
    List(path, built, error);
    std::vector<GalleryItem> items;
    // Keeps the rows whose effect the plug-in really opened, in the order of the table. Names are
    // compared exactly here, so a row must spell its effect as kMapFxEffectNames does.
    for (const GalleryItem& item : all)
      for (const EffectEntry& e : built)
        if (e.name == item.effect) items.push_back(item);
    return items;
  }

 private:
  // A gray 240 x 180 sample vesker in the temporary folder, written once: "radial" bright in the middle,
  // "diagonal" a ramp from the top-left corner.
  static std::string SampleVesker(const std::string& name) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path folder = fs::temp_directory_path(ec) / "fxhost_veskers";
    const fs::path file = folder / (name + ".png");
    // An existing file is returned without a look at its contents. After a change to the drawing
    // below, the old picture has to be deleted or given a new name before the change shows.
    if (fs::is_regular_file(file, ec)) return file.string();
    fs::create_directories(folder, ec);
    const int w = 240, h = 180;
    // Filled with 255 so that alpha is already opaque; the loop writes only the three colour
    // bytes.
    std::vector<uint8_t> bgra(static_cast<size_t>(w) * h * 4, 255);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const double dx = (x - w / 2.0) / (w / 2.0), dy = (y - h / 2.0) / (h / 2.0);
        // Radial falls from 1 at the centre (120, 90) to 0 at the middle of the left edge, and min
        // holds the corners, at distance 1.41, at 0 too. Diagonal runs from 0 at the top left to
        // (239 + 179) / 418 = 1 at the bottom right. Both stay within 0 to 1, so the byte below
        // cannot overflow.
        const double v = name == "radial" ? 1 - std::min(1.0, std::sqrt(dx * dx + dy * dy)) : (x + y) / double(w + h - 2);
        uint8_t* p = &bgra[(static_cast<size_t>(y) * w + x) * 4];
        p[0] = p[1] = p[2] = static_cast<uint8_t>(std::lround(v * 255));
      }
    fx::picture::WritePng(file.string(), bgra.data(), w, h, w * 4);
    return file.string();
  }
};

}  // namespace

FXHOST_ADAPTER(MapFxAdapter);

}  // namespace fxhost
