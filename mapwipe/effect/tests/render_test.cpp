#include <cmath>
#include <limits>

#include "mapfx/core/kernels/tests/workers.h"
#include "mapwipe/effect/param_table.h"
#include "mapwipe/effect/services.h"
#include "mapwipe/effect/tests/wipe_fixture.h"
#include "platform/picture/picture.h"

namespace mapwipe {
namespace {

uint32_t Px(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

// Answers every question the same way and counts them.
class Answers : public UserInterface {
 public:
  explicit Answers(fx::PromptAnswer a) : answer(a) {}
  fx::PromptAnswer Ask(const std::string& text, const std::string&, fx::PromptButtons, Alert) override {
    ++asked;
    last = text;
    return answer;
  }
  bool PickVesker(const std::string&, std::string& path) override {
    ++picked;
    path = pick;
    return !pick.empty();
  }
  fx::PromptAnswer answer;
  int asked = 0, picked = 0;
  std::string last, pick;
};

// Two distinct opaque sources, a destination, and a wipe bound to them.
class Render : public WipeTest {
 protected:
  void Frames(int w, int h, int flags = 3) {
    w_ = w;
    h_ = h;
    a_.assign(static_cast<size_t>(w) * h, 0);
    b_ = a_;
    d_ = a_;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        a_[y * w + x] = Px(255, 200, x * 255 / std::max(w - 1, 1), 30);
        b_[y * w + x] = Px(255, 20, (x * 37) & 255, y * 255 / std::max(h - 1, 1));
      }
    flags_ = flags;
  }
  std::vector<uint32_t> Run(CFxYM& e, int frame = 50, int count = 101, uint32_t fill = 0xDEADBEEFu) {
    std::fill(d_.begin(), d_.end(), fill);
    CFxFrame a, b, d;
    a.Init(w_, h_, w_ * 4, a_.data(), flags_);
    b.Init(w_, h_, w_ * 4, b_.data(), flags_);
    d.Init(w_, h_, w_ * 4, d_.data(), flags_);
    e.BindFrames(&a, &b, &d, frame);
    e.SetFrameCount(count);
    e.SetCurrentFrame(frame);
    e.Render(3);
    return d_;
  }
  // A quiet wipe: no questions, defaults otherwise.
  std::unique_ptr<CFxYM> Quiet() {
    auto e = std::make_unique<CFxYM>();
    e->SetSilent(2);
    return e;
  }
  // A gray ramp picture vesker of the frame's size (8-bit values x * 255 / (w - 1)).
  std::string RampVesker() {
    std::vector<uint8_t> bgra(static_cast<size_t>(w_) * h_ * 4, 255);
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        uint8_t* p = &bgra[(static_cast<size_t>(y) * w_ + x) * 4];
        p[0] = p[1] = p[2] = static_cast<uint8_t>(x * 255 / (w_ - 1));
      }
    const std::string path = Path("ramp.png");
    EXPECT_TRUE(fx::picture::WritePng(path, bgra.data(), w_, h_, w_ * 4));
    return path;
  }
  int w_ = 0, h_ = 0, flags_ = 3;
  std::vector<uint32_t> a_, b_, d_;
};

TEST_F(Render, CompletionRunsFromTheFirstSourceToTheSecond) {
  Frames(48, 36);
  auto e = Quiet();
  Set(*e, kCompletion, 0);
  EXPECT_EQ(Run(*e), a_);
  Set(*e, kCompletion, 100);
  EXPECT_EQ(Run(*e), b_);
  // The keyed default runs from 0 to 100 over the event; one frame renders at 0.5.
  auto keyed = Quiet(), half = Quiet();
  Set(*half, kCompletion, 50);
  EXPECT_EQ(Run(*keyed, 0, 1), Run(*half));
  EXPECT_NE(Run(*keyed, 0, 1), a_);
  for (uint32_t v : d_) ASSERT_NE(v, 0xDEADBEEFu);  // every pixel written
}

TEST_F(Render, HardCutAtTheVeskerValue) {
  Dword("Bpp8", 1);
  Frames(64, 8);
  auto e = Quiet();
  SetText(*e, kVesker, RampVesker());
  Set(*e, kSoftness, 0);
  Set(*e, kCompletion, 50);
  const auto out = Run(*e);
  for (int x = 0; x < w_; ++x) {
    const double v = (x * 255 / (w_ - 1)) / 255.0;
    ASSERT_EQ(out[x], v > 0.5 ? a_[x] : b_[x]) << x;  // equal values show the second clip
  }
  Set(*e, kCompletion, 100.0 * (32 * 255 / 63) / 255);  // exactly the value of column 32
  EXPECT_EQ(Run(*e)[32], b_[32]);
}

TEST_F(Render, TwelveBitMapsGiveFinerSteps) {
  Frames(240, 180);
  // Steps of 1/4095 in completion move the hard cut of a 12-bit map nearly
  // every time; an 8-bit map passes at most two of its levels in 16 steps.
  // The turned default map holds every level.
  auto changes = [&](int bpp8) {
    Dword("Bpp8", static_cast<uint32_t>(bpp8));
    auto e = Quiet();
    Set(*e, kSoftness, 0);
    Set(*e, kRotation, 33);
    int n = 0;
    std::vector<uint32_t> last;
    for (int i = 0; i <= 16; ++i) {
      Set(*e, kCompletion, 100 * (0.45 + i / 4095.0));
      const auto out = Run(*e);
      if (i > 0 && out != last) ++n;
      last = out;
    }
    return n;
  };
  EXPECT_GE(changes(0), 12);
  EXPECT_LE(changes(1), 2);
}

TEST_F(Render, MissingVeskersAreReportedOncePerPath) {
  Frames(64, 16);
  Answers ui(fx::PromptAnswer::No);
  SetUserInterface(&ui);
  Dword("Silent", 1);
  CFxYM e;
  SetText(e, kVesker, Path("gone.vkg"));
  Run(e);
  Run(e);
  EXPECT_EQ(ui.asked, 1);
  EXPECT_NE(ui.last.find("gone.vkg"), std::string::npos);
  EXPECT_STREQ(reinterpret_cast<const char*>(e.GetValueBuffer(kVesker)), "");  // back to its saved value
  Frames(32, 16);  // thumbnails never ask
  SetText(e, kVesker, Path("other.vkg"));
  Run(e);
  EXPECT_EQ(ui.asked, 1);
  SetUserInterface(nullptr);
}

TEST_F(Render, AMissingVeskerAsksAndFindsTheFile) {
  Frames(64, 16);
  Answers ui(fx::PromptAnswer::Yes);
  SetUserInterface(&ui);
  CFxYM e;
  const std::string found = RampVesker();
  ui.pick = found;
  SetText(e, kVesker, Path("gone.png"));
  const auto first = Run(e);
  EXPECT_EQ(ui.asked, 1);
  EXPECT_EQ(ui.picked, 1);
  EXPECT_STREQ(reinterpret_cast<const char*>(e.GetValueBuffer(kVeskerFull)), found.c_str());
  Run(e);
  EXPECT_EQ(ui.asked, 1);
  SetUserInterface(nullptr);
}

TEST_F(Render, MovingMaskMovesTheShapeWhileTheClipsStay) {
  Frames(80, 60);
  auto make = [&](int mode, double x) {
    auto e = Quiet();
    Set(*e, kSoftness, 0);
    Set(*e, kSubpixel, 0);
    Set(*e, kMode, mode);
    Set(*e, kMaskX, x);
    Set(*e, kCompletion, 40);
    return Run(*e);
  };
  const auto still = make(3, 0), moved = make(3, 0.25);
  EXPECT_NE(still, moved);
  for (size_t i = 0; i < moved.size(); ++i) ASSERT_TRUE(moved[i] == a_[i] || moved[i] == b_[i]) << i;
  // PIP moves the first clip with its mask: some pixels are neither source's own.
  const auto pip = make(1, 0.25);
  size_t foreign = 0;
  for (size_t i = 0; i < pip.size(); ++i) foreign += pip[i] != a_[i] && pip[i] != b_[i];
  EXPECT_GT(foreign, 0u);
}

TEST_F(Render, LayersThatAreOffDrawNothing) {
  Frames(60, 40);
  auto render = [&](auto&& setup) {
    auto e = Quiet();
    Set(*e, kCompletion, 45);
    setup(*e);
    return Run(*e);
  };
  // The band is the larger of softness and edge width: equal here, so only the edge layer can differ.
  const auto plain = render([](CFxYM& e) { Set(e, kSoftness, 30); });
  auto edge = [](double width, bool transparent) {
    return [=](CFxYM& e) {
      Set(e, kSoftness, 30);
      Set(e, kEdgeWidth, width);
      uint8_t* g = e.FindParam(kEdgeColors)->GetKeyValuePtr(0);
      for (int i = 0; i < 5 && transparent; ++i) g[8 * i + 7] = 0;
    };
  };
  EXPECT_EQ(render(edge(30, true)), plain);  // transparent colours at any width
  EXPECT_EQ(render(edge(0.5, false)), plain);  // no width and no softness
  EXPECT_NE(render(edge(30, false)), plain);
  // The glow at Never, whatever its strength.
  auto glow = [](int type) {
    return [=](CFxYM& e) {
      Set(e, kSoftness, 30);
      Set(e, kGlowTransparency, 100);
      Set(e, kGlowType, type);
    };
  };
  EXPECT_EQ(render(glow(0)), plain);
  EXPECT_NE(render(glow(1)), plain);
  // Opacity from 99.9 up leaves the composite as it is.
  EXPECT_EQ(render([](CFxYM& e) {
              Set(e, kSoftness, 30);
              Set(e, kOpacity, 99.95);
            }),
            plain);
  // Opacity 0 in the host's mode: (almost) the other clip, 1/256 of the composite left.
  const auto clear = render([](CFxYM& e) { Set(e, kOpacity, 0); });
  for (size_t i = 0; i < clear.size(); ++i)
    for (int s = 0; s < 32; s += 8) ASSERT_LE(std::abs(int((clear[i] >> s) & 255) - int((a_[i] >> s) & 255)), 1);
}

TEST_F(Render, EditorPreviewShowsTheCheckerboard) {
  Frames(32, 24);
  for (auto* src : {&a_, &b_})
    for (auto& v : *src) v &= 0x00FFFFFF;  // transparent sources
  auto e = Quiet();
  e->SetEditorMode(2);
  const auto out = Run(*e);
  EXPECT_EQ(out[0], 0xFFC0C080u);       // row 0, column 0: bit 3 equal
  EXPECT_EQ(out[8], 0xFF408080u);       // column 8
  EXPECT_EQ(out[8 * 32 + 8], 0xFFC0C080u);
  e->SetBackgroundMode(3);
  EXPECT_EQ(Run(*e)[8], 0xFFFFFFFFu);
}

TEST_F(Render, HostileValuesAndTinyFrames) {
  const double big = 1e300;
  for (auto [w, h] : {std::pair{1, 1}, std::pair{2, 2}, std::pair{1, 9}, std::pair{9, 1}, std::pair{33, 17}}) {
    Frames(w, h);
    auto e = Quiet();
    for (int i = 0; i < e->GetParamCount(); ++i) {
      const int id = e->GetParamID(i);
      if (e->GetParamType(id) == FxTypeDouble) Set(*e, id, (i % 2 ? -big : big));
      if (e->GetParamType(id) == FxTypeInt && id != kUIState) Set(*e, id, i % 3 == 0 ? 2147483647 : -7);
    }
    Run(*e);
    for (int mode : {1, 2, 3, 4, 5, 6, 7}) {
      Set(*e, kMode, mode);
      Run(*e);
    }
  }
}

// No pixel of the destination keeps what the host left there, in any mode,
// on the smallest frames and with values no page would store.
TEST_F(Render, EveryPixelOfTheDestinationIsWritten) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (auto [w, h] : {std::pair{1, 1}, std::pair{2, 1}, std::pair{1, 3}, std::pair{17, 9}})
    for (bool hostile : {false, true}) {
      Frames(w, h);
      auto e = Quiet();
      if (hostile)
        for (int i = 0; i < e->GetParamCount(); ++i) {
          const int id = e->GetParamID(i);
          if (e->GetParamType(id) == FxTypeDouble) Set(*e, id, nan);
        }
      for (int mode : {1, 2, 3, 4, 5, 6, 7}) {
        Set(*e, kMode, mode);
        for (int frame : {0, 50, 100}) {
          const auto one = Run(*e, frame, 101, 0x77777777u);
          const auto two = Run(*e, frame, 101, 0x88888888u);
          int unwritten = 0;
          for (size_t i = 0; i < one.size(); ++i) unwritten += one[i] == 0x77777777u && two[i] == 0x88888888u;
          EXPECT_EQ(unwritten, 0) << w << "x" << h << " mode " << mode << " frame " << frame << " hostile " << hostile;
        }
      }
    }
}

class RenderBands : public Render {
 protected:
  void TearDown() override {
    FxWorkerCount.store(saved_);
    Render::TearDown();
  }
  int saved_ = FxWorkerCount.load();
};

TEST_F(RenderBands, OneAndEightWorkersGiveTheSameBits) {
  Frames(96, 64);
  auto render = [&] {
    auto e = Quiet();
    for (auto [id, v] : std::vector<std::pair<int, double>>{{kCompletion, 40}, {kEdgeWidth, 10}, {kEdgeSoftness, 30},
                                                            {kGlowType, 1}, {kGlowTransparency, 90}, {kBevelType, 2},
                                                            {kShift, 40}, {kNoiseAmount, 30}, {kNoiseWidth, 50},
                                                            {kRaw, 20}, {kMaskSoftness, 30}})
      Set(*e, id, v);
    return Run(*e);
  };
  FxWorkerCount.store(1);
  const auto one = render();
  FxWorkerCount.store(8);
  EXPECT_EQ(render(), one);
}

}  // namespace
}  // namespace mapwipe
