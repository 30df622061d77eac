// Every effect of every library draws the same bytes on one band worker and
// on four: the primitives that run in bands split only independent rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "effectlib/artistic/pictova.h"
#include "effectlib/blends/mixolve.h"
#include "effectlib/engine3d/tests/transition_fixture.h"
#include "effectlib/explosions/kaboral.h"
#include "effectlib/framework/filter_steps.h"
#include "effectlib/framework/image_operations.h"
#include "effectlib/motion/gaspeth.h"
#include "effectlib/transformations/kelvoran.h"
#include "platform/bands/tests/workers.h"

namespace effectlib {
namespace {

using testing::ParamHost;
using testing::TransitionFrames;

class EffectBands : public fxtest::WithWorkers {
 protected:
  // The destination's bytes after a render with `workers` band workers, by
  // a new effect object (the film effects keep state from frame to frame).
  std::vector<uint32_t> Render(IEffectLibrary& library, int index, int preset, int workers, int w, int h) {
    Workers(workers);
    IVideoEffect* effect = library.CreateEffect(index);
    ParamHost host(*effect);
    if (preset >= 0) host.LoadPreset(*effect, preset);
    TransitionFrames f(w, h);
    const bool drawn = f.Render(*effect, host, 0.5);
    effect->Release();
    EXPECT_TRUE(f.GuardsIntact());
    std::vector<uint32_t> out;
    if (!drawn) return out;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) out.push_back(f.out.At(x, y));
    return out;
  }
};

TEST_F(EffectBands, FourWorkersDrawWhatOneDraws) {
  // Not the film library: its film state lives on from frame to frame across
  // effect objects, so no two of its renders are alike.
  // The 3-D libraries also on a larger frame, where each band draws parts of
  // many faces and the faces' interior runs are long.
  const struct {
    IEffectLibrary* (*make)();
    bool faces;
  } kLibraries[] = {{kaboral::NewLibrary, true}, {kelvoran::NewLibrary, true}, {pictova::NewLibrary, false},
                    {gaspeth::NewLibrary, false}, {mixolve::NewLibrary, false}};
  // Odd sizes, so that bands differ in height; every preset, for the
  // settings that reach the banded steps (fog, shine, smears).
  const int sizes[][2] = {{61, 37}, {33, 9}, {203, 117}};
  for (const auto& [make, faces] : kLibraries) {
    IEffectLibrary* library = make();
    ASSERT_NE(library, nullptr);
    for (int i = 0;; ++i) {
      IVideoEffect* effect = library->CreateEffect(i);
      if (effect == nullptr) break;
      SCOPED_TRACE(effect->GetName());
      for (int p = -1; p < 0 || effect->GetPresetName(p) != nullptr; ++p)
        for (const auto& s : sizes) {
          if (s[0] > 100 && !faces) continue;
          const std::vector<uint32_t> one = Render(*library, i, p, 1, s[0], s[1]);
          EXPECT_EQ(Render(*library, i, p, 4, s[0], s[1]), one) << "preset " << p << " " << s[0] << "x" << s[1];
        }
      effect->Release();
    }
    library->Release();
  }
}

// The bytes after step(a, b, d) on `workers` band workers, where d is a
// picture, a is d itself or d shifted down by a row, and b is d or a picture
// apart from it.
template <typename Step>
std::vector<uint8_t> OverShiftedRows(int a_row, bool b_apart, Step step) {
  const int w = 45, h = 29, stride = w * 4 + 8;
  auto picture = [&](std::vector<uint8_t>& bytes, int row) {
    ImageBuffer image;
    image.Attach(bytes.data() + static_cast<size_t>(row) * stride, w, h, stride, 4, 0);
    return image;
  };
  std::vector<uint8_t> bytes(static_cast<size_t>(stride) * (h + 1)), other(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<uint8_t>(i * 37 + (i >> 7));
    other[i] = static_cast<uint8_t>(i * 11 + 5);
  }
  ImageBuffer d = picture(bytes, 0), a = picture(bytes, a_row), b = b_apart ? picture(other, 0) : d;
  step(a, b, d);
  bytes.insert(bytes.end(), other.begin(), other.end());
  return bytes;
}

// The blend runs in bands over its own rows (the destination one of the
// pictures, or apart from both), and stays one band when a picture is the
// destination shifted by a row, where a row reads another row's result.
TEST_F(EffectBands, BlendOverItsOwnRowsAndOverShiftedRows) {
  auto blend = [&](int workers, int a_row, bool b_apart) {
    Workers(workers);
    return OverShiftedRows(a_row, b_apart, [](ImageBuffer& a, ImageBuffer& b, ImageBuffer& d) {
      EXPECT_TRUE(BlendImages(a, b, d, 0.7f, 0.6f));
    });
  };
  for (int a_row : {0, 1})
    for (bool b_apart : {false, true})
      EXPECT_EQ(blend(4, a_row, b_apart), blend(1, a_row, b_apart)) << "a at row " << a_row << " b apart " << b_apart;
}

// The same for the steps that read a second picture row by row: the
// weighted mix (which writes both) and the melt.
TEST_F(EffectBands, PairStepsOverTheirOwnRowsAndOverShiftedRows) {
  using Step = void (*)(ImageBuffer&, ImageBuffer&, ImageBuffer&);
  const std::pair<const char*, Step> steps[] = {
      {"mix", [](ImageBuffer& a, ImageBuffer&, ImageBuffer& d) { EXPECT_TRUE(MixWithWeights(d, 90, a, 200)); }},
      {"mix apart", [](ImageBuffer&, ImageBuffer& b, ImageBuffer& d) { EXPECT_TRUE(MixWithWeights(d, 90, b, 200)); }},
      {"melt", [](ImageBuffer& a, ImageBuffer&, ImageBuffer& d) { MeltInto(a, d, d.width, d.height, 300); }},
      {"melt apart", [](ImageBuffer&, ImageBuffer& b, ImageBuffer& d) { MeltInto(b, d, d.width, d.height, 300); }},
  };
  for (const auto& [name, step] : steps)
    for (int a_row : {0, 1}) {
      Workers(1);
      const std::vector<uint8_t> one = OverShiftedRows(a_row, true, step);
      Workers(4);
      EXPECT_EQ(OverShiftedRows(a_row, true, step), one) << name << ", a at row " << a_row;
    }
}

// Copies run in bands when the two blocks lie apart and stay one band over
// a block shifted onto itself by a row, or meeting it in one row only.
TEST_F(EffectBands, CopiesApartAndOverlapping) {
  const int w = 45, h = 29, stride = w * 4 + 8;
  auto copy = [&](int workers, int from_row, bool rect) {
    Workers(workers);
    std::vector<uint8_t> bytes(static_cast<size_t>(stride) * (2 * h + 2));
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 37 + (i >> 7));
    ImageBuffer to, from;
    to.Attach(bytes.data() + stride, w, h, stride, 4, 0);
    from.Attach(bytes.data() + static_cast<size_t>(from_row) * stride, w, h, stride, 4, 0);
    EXPECT_TRUE(rect ? CopyImageRect(from, 1, 2, w - 3, h - 2, to, 2, 0) : CopyImage(from, to));
    return bytes;
  };
  for (bool rect : {false, true})
    for (int from_row : {0, 2, h, h + 1})
      EXPECT_EQ(copy(4, from_row, rect), copy(1, from_row, rect)) << from_row << " " << rect;
  // Apart: a copy into a second picture.
  std::vector<uint8_t> source(static_cast<size_t>(stride) * h), one, four;
  for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint8_t>(i * 13 + 1);
  for (int workers : {1, 4}) {
    Workers(workers);
    std::vector<uint8_t>& out = workers == 1 ? one : four;
    out.assign(source.size(), 0);
    ImageBuffer from, to;
    from.Attach(source.data(), w, h, stride, 4, 0);
    to.Attach(out.data(), w, h, stride, 4, 0);
    EXPECT_TRUE(CopyImage(from, to));
  }
  EXPECT_EQ(four, one);
  for (int y = 0; y < h; ++y)
    EXPECT_TRUE(std::equal(source.begin() + y * stride, source.begin() + y * stride + w * 4, one.begin() + y * stride));
}

}  // namespace
}  // namespace effectlib
