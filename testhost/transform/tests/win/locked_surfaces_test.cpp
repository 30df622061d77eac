// LockedSurfaces over the host's memory surfaces: the areas, the clip to what
// every lock holds, the lock order and the release of every lock on failure.
#include <gtest/gtest.h>

#include "platform/dxt/locked_surfaces.h"
#include "testhost/transform/memory_surface.h"

namespace fxhost {
namespace {

using fx::dxt::InputArea;
using fx::dxt::LockedSurfaces;
using fx::dxt::LockPlan;

// Surfaces released at the end of a test.
struct Surfaces {
  ~Surfaces() {
    for (MemorySurface* s : all) s->Release();
  }
  MemorySurface* Make(int w, int h, const SurfaceOptions& o = {}) {
    all.push_back(MemorySurface::Create(w, h, o));
    return all.back();
  }
  std::vector<MemorySurface*> all;
};

TEST(LockedSurfaces, InputAreasAndTheClipToTheSmallestLock) {
  Surfaces s;
  SurfaceOptions bottom_up;
  bottom_up.bottom_up = true;
  MemorySurface* out = s.Make(10, 8, bottom_up);
  MemorySurface* a = s.Make(12, 9);
  MemorySurface* b = s.Make(12, 9);
  IDXSurface* const inputs[] = {a, b};
  DXWorkInfo info;
  info.doBounds = {4, 12, 3, 9};
  info.outputBounds = {0, 10, 0, 8};
  struct Case {
    InputArea area;
    int a_x, a_y;  // where input A's view starts
    int width, height;
  } cases[] = {{InputArea::kOutputRect, 0, 0, 10, 8}, {InputArea::kWorkRect, 4, 3, 8, 6},
               {InputArea::kWhole, 0, 0, 10, 8}};
  for (const Case& c : cases) {
    LockedSurfaces locked;
    ASSERT_EQ(locked.Lock(out, inputs, info, {.inputs = 2, .area = c.area}), S_OK);
    EXPECT_EQ(locked.width(), c.width);
    EXPECT_EQ(locked.height(), c.height);
    EXPECT_EQ(locked.Input(0).data, a->View().Row(c.a_y) + c.a_x * 4);
    // The output's rows as seen, bottom-up in memory.
    EXPECT_EQ(locked.Output().Row(3), out->View().Row(3));
    EXPECT_LT(locked.Output().pitch, 0);
    EXPECT_EQ(locked.Unlock(), S_OK);
  }
  // One input only: B is not locked.
  LockedSurfaces one;
  ASSERT_EQ(one.Lock(out, inputs, info, {.inputs = 1, .area = InputArea::kWorkRect}), S_OK);
  EXPECT_EQ(one.width(), 8);
  EXPECT_EQ(b->locks, 3);
}

TEST(LockedSurfaces, AFailedLockReleasesWhatWasTakenInThePlansOrder) {
  for (bool inputs_first : {false, true}) {
    Surfaces s;
    SurfaceOptions plain, failing;
    plain.premultiplied = false;
    failing.lock_error = E_ACCESSDENIED;
    MemorySurface* out = s.Make(4, 4, plain);
    MemorySurface* a = s.Make(4, 4, plain);
    MemorySurface* b = s.Make(4, 4, failing);
    IDXSurface* const inputs[] = {a, b};
    DXWorkInfo info;
    info.doBounds = info.outputBounds = {0, 4, 0, 4};
    LockedSurfaces locked;
    EXPECT_EQ(locked.Lock(out, inputs, info, {.inputs = 2, .inputs_first = inputs_first}), E_ACCESSDENIED);
    // A was unpacked for premultiplied samples and packed back at once; the
    // output is locked only when it comes first.
    EXPECT_EQ(a->locks, 1);
    EXPECT_EQ(a->packs, 1);
    EXPECT_EQ(out->locks, inputs_first ? 0 : 1);
    EXPECT_EQ(out->packs, out->locks);
    EXPECT_EQ(locked.width(), 0);
    EXPECT_EQ(locked.Unlock(), S_OK);
    EXPECT_EQ(a->packs, 1);  // nothing is released twice
  }
  // A missing input surface.
  Surfaces s;
  MemorySurface* out = s.Make(4, 4);
  LockedSurfaces locked;
  EXPECT_EQ(locked.Lock(out, {}, DXWorkInfo{{0, 4, 0, 4}, {0, 4, 0, 4}}, {.inputs = 1}), E_POINTER);
}

}  // namespace
}  // namespace fxhost
