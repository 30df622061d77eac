// Gaspeth.dll across a real DLL boundary: every slot called through an
// explicitly typed pointer from the object's table (COM convention for slots
// 0-2, thiscall after); the host is the stand-in host's parameter table.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "effectlib/framework/protocol.h"
#include "effectlib/motion/tests/gaspeth_fixture.h"
#include "testhost/deliverables.h"
#include "testhost/effectlib/effect_host.h"
#include "testhost/effectlib/tests/library_slots.h"

namespace fxhost::effectlib {
namespace {

using ::effectlib::FrameInfo;
using ::effectlib::ParamInfo;
using ::effectlib::ParamValue;
using ::effectlib::VideoFrame;

using namespace slots;

// Position is the library's effect index, so this order, kFlags and kDefaultsHash must agree row
// by row: index 5 is Wiggle in all three.
const char* const kNames[10] = {"Active Camera", "Earthquake", "Motion Blur", "Shear Energy", "Spin Blur",
                                "Wiggle",        "Zoom Blur",  "Ripple",      "Rolling Waves", "Warp"};
const uint32_t kFlags[10] = {13, 13, 13, 13, 13, 13, 13, 1, 1, 1};

// Loads the DLL afresh for each test. A failed ASSERT in SetUp makes gtest skip the test body, so
// the tests use get_ without checking it again.
class GaspethDll : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(dll_.module(), nullptr);
    ASSERT_NE(dll_.get(), nullptr);
    get_ = dll_.get();
  }
  LibraryModule dll_{"Gaspeth.dll"};
  ::effectlib::GetEffectsLibraryFn get_ = nullptr;
};

TEST_F(GaspethDll, ExportsExactlyGetEffectsLibrary) {
  EXPECT_EQ(ExportNames(dll_.module()), std::vector<std::string>{"GetEffectsLibrary"});
}

TEST_F(GaspethDll, EveryEffectDescribedRenderedAsNativelyAndReleased) {
  void* lib = get_();
  ASSERT_NE(lib, nullptr);
  EXPECT_STREQ(Slot<NameFn>(lib, 3)(lib), "Ostrany Gaspeth");
  // Valid indices run from 0 to 9, so 10 and -1 are the nearest ones outside; both must give null
  // rather than an object.
  EXPECT_EQ(Slot<CreateFn>(lib, 4)(lib, 10), nullptr);
  EXPECT_EQ(Slot<CreateFn>(lib, 4)(lib, -1), nullptr);
  const int w = ::effectlib::gaspeth::fixture::kWidth, h = ::effectlib::gaspeth::fixture::kHeight;
  const std::vector<uint8_t> source = FixturePicture(w, h);
  for (int i = 0; i < 10; ++i) {
    void* e = Slot<CreateFn>(lib, 4)(lib, i);
    ASSERT_NE(e, nullptr) << i;
    EXPECT_STREQ(Slot<NameFn>(e, 3)(e), kNames[i]);
    EXPECT_EQ(Slot<FlagsFn>(e, 4)(e), kFlags[i]);
    std::vector<ParamInfo> params;
    // No count is asked for: the walk ends when slot 5 refuses an index, and the rows gathered so
    // far become the host's parameter table.
    for (int k = 0;; ++k) {
      ParamInfo info;
      // Zeroed so that a field the DLL leaves unwritten reads as zero and not as stack leftovers.
      std::memset(&info, 0, sizeof info);
      if (!Slot<ParamInfoFn>(e, 5)(e, k, &info)) break;
      params.push_back(info);
    }
    EXPECT_FALSE(params.empty());
    EXPECT_NE(Slot<PresetNameFn>(e, 7)(e, 0), nullptr);
    // The 3 is a marker: a refused cell index must leave the caller's value untouched.
    ParamValue cell = ParamValue::Word(3);
    EXPECT_FALSE(Slot<PresetValueFn>(e, 8)(e, 0, -1, &cell));
    EXPECT_EQ(cell.word(), 3u);

    ParamTableHost host(params);
    // The filter gets a copy of the picture, so comparing it with source afterwards shows that the
    // input was not written. The 0xCD fill gives any byte the filter skips a fixed value, which
    // keeps the hash repeatable.
    std::vector<uint8_t> a = source, out(source.size(), 0xCD);
    VideoFrame fa = MakeFrame(a.data(), w, h, w * 4), fo = MakeFrame(out.data(), w, h, w * 4);
    const FrameInfo frame = MakeFrameInfo(0.5, 2.0, 25.0);
    EXPECT_TRUE(Slot<ProcessFn>(e, 6)(e, &host, &fa, nullptr, &fo, &frame)) << kNames[i];
    EXPECT_EQ(Fnv1a(out.data(), out.size()), ::effectlib::gaspeth::fixture::kDefaultsHash[i]) << kNames[i];
    EXPECT_EQ(a, source);
    EXPECT_EQ(Release(e), 0u) << kNames[i];
  }
  // Comes after every effect has been released; zero means this was the last reference to the
  // library.
  EXPECT_EQ(Release(lib), 0u);
}

}  // namespace
}  // namespace fxhost::effectlib
