// CSFVideoPlugin with a probe record: presets, keys, persistence, exchange.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <vector>

#include "platform/hostsdk/sf_video_plugin.h"
#include "testhost/transform/transform_host.h"

namespace {

using fx::com::CComObject;
using fx::com::Entry;
using fx::com::InterfaceEntry;

// Plain fields with no padding, so records can be compared and streamed as raw memory.
struct tPROBEPROPS {
  int32_t level;
  float amount;
};
static_assert(sizeof(tPROBEPROPS) == 8);

// Preset 0 doubles as the default: a new object, InitNew and a failed load or key read are each
// expected to leave this record.
const tPROBEPROPS kPresets[] = {{1, 0.5f}, {2, 1.0f}, {3, 0.0f}};
// {4712DEA1-554A-45CC-8F92-1812701486C2}
const CLSID CLSID_ProbePlugin = {0x4712dea1, 0x554a, 0x45cc, {0x8f, 0x92, 0x18, 0x12, 0x70, 0x14, 0x86, 0xc2}};

// A concrete plug-in whose InterpolateProps override stores the keys and fraction it receives,
// which lets the tests see what the base class passes in.
class CProbePlugin : public fx::com::CComObjectRoot, public CSFVideoPlugin<tPROBEPROPS> {
 public:
  // Preset 2's name string (20002) is missing on purpose.
  CProbePlugin() : CSFVideoPlugin(kPresets, GetModuleHandleW(nullptr), 20000, 3, CLSID_ProbePlugin) {
    // These differ from the PluginInfoBlock defaults (2, 1 and 1), so the GetPluginInfo test can
    // tell that the plug-in's own values are copied out.
    m_pluginInfo.kind = 5;
    m_pluginInfo.maxInputs = m_pluginInfo.requiredInputs = 2;
  }
  static const InterfaceEntry* Interfaces() {
    static const InterfaceEntry table[] = {Entry<CProbePlugin, ISfVideoPluginExtension>(),
                                           Entry<CProbePlugin, IDXTSfAutomation>(),
                                           Entry<CProbePlugin, IStaticFilterPreset>(),
                                           Entry<CProbePlugin, IPersistStreamInit>(),
                                           Entry<CProbePlugin, ISfExchangeProps<tPROBEPROPS>>(),
                                           {}};
    return table;
  }
  int interpolations = 0;
  double last_t = -1;
  tPROBEPROPS last_a{}, last_b{};

 protected:
  void InterpolateProps(tPROBEPROPS* out, const tPROBEPROPS* a, const tPROBEPROPS* b, double t) override {
    ++interpolations;
    last_t = t;
    last_a = *a;
    last_b = *b;
    // The level comes from key a unblended; only the amount moves, so amounts 0 and 1 at 0.25 give
    // 0 + (1 − 0) × 0.25 = 0.25.
    out->level = a->level;
    out->amount = static_cast<float>(a->amount + (b->amount - a->amount) * t);
  }
};

// Lives on a test's stack, so Release only counts and deletes nothing. The count starts at 1 for
// the test itself; a return to 1 shows that the plug-in gave back its reference.
class Sink : public ISfChangeSink {
 public:
  STDMETHOD(QueryInterface)(REFIID, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHOD_(ULONG, AddRef)() override { return ++refs; }
  STDMETHOD_(ULONG, Release)() override { return --refs; }
  STDMETHOD(OnPropsChanged)() override {
    ++changes;
    return S_OK;
  }
  ULONG refs = 1;
  int changes = 0;
};

IStream* StreamOf(const void* bytes, size_t n) {
  const auto* p = static_cast<const uint8_t*>(bytes);
  return fxhost::StreamOf(std::vector<uint8_t>(p, p + n));
}
using fxhost::BytesOf;

// Compares bits rather than values, so a NaN amount still matches an identical record.
bool Same(const tPROBEPROPS& a, const tPROBEPROPS& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class Plugin : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CComObject<CProbePlugin>::CreateInstance(&p_), S_OK);
    // A message-only window is never shown, yet messages posted to it wait in this thread's queue,
    // where PageCommands collects them without a message loop.
    window_ = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override {
    p_->SetChangeSink(nullptr);
    // A count other than 0 means that something still holds a reference to the plug-in.
    EXPECT_EQ(p_->Release(), 0u);
    DestroyWindow(window_);
  }
  tPROBEPROPS Props() {
    tPROBEPROPS r{};
    EXPECT_EQ(p_->GetProps(&r), S_OK);
    return r;
  }
  // The page commands waiting for the window.
  int PageCommands() {
    int n = 0;
    MSG m;
    // Removing the messages makes each call count only what was posted since the previous one.
    while (PeekMessageW(&m, window_, WM_COMMAND, WM_COMMAND, PM_REMOVE))
      if (LOWORD(m.wParam) == 0x7f00) ++n;
    return n;
  }
  CComObject<CProbePlugin>* p_ = nullptr;
  HWND window_ = nullptr;
};

TEST_F(Plugin, PresetsNamesAndApply) {
  EXPECT_TRUE(Same(Props(), kPresets[0]));
  LONG count = 0;
  EXPECT_EQ(p_->GetPresetCount(&count), S_OK);
  EXPECT_EQ(count, 3);
  WCHAR name[64];
  EXPECT_EQ(p_->GetPresetName(0, name, 64), S_OK);
  EXPECT_STREQ(name, L"Soft");
  EXPECT_EQ(p_->GetPresetName(1, name, 7), S_OK);
  EXPECT_STREQ(name, L"A rath");  // at most length − 1 characters, terminated
  // Spoils the buffer, so the empty string checked below must have been written by the failing
  // call.
  name[0] = L'x';
  EXPECT_EQ(p_->GetPresetName(2, name, 64), E_FAIL);
  EXPECT_STREQ(name, L"");
  // −1 and 3 lie just outside the valid 0 to 2; 0x7fffffff would overflow if it were added to the
  // string base 20000 before a range check.
  for (LONG bad : {-1L, 3L, 0x7fffffffL}) {
    EXPECT_EQ(p_->GetPresetName(bad, name, 64), E_INVALIDARG);
    EXPECT_EQ(p_->ApplyPreset(bad), E_INVALIDARG);
  }

  Sink sink;
  p_->SetChangeSink(&sink);
  p_->SetNotifyWindow(window_, 0x7f00);
  EXPECT_EQ(p_->ApplyPreset(1), S_OK);
  EXPECT_TRUE(Same(Props(), kPresets[1]));
  EXPECT_EQ(PageCommands(), 1);
  EXPECT_EQ(sink.changes, 1);
  p_->SetNotifyWindow(window_, 0);  // the page has gone
  EXPECT_EQ(p_->ApplyPreset(2), S_OK);
  EXPECT_EQ(PageCommands(), 0);
  // The sink is a local, so it must be detached before the test body ends: TearDown runs when it
  // is already gone.
  p_->SetChangeSink(nullptr);
  EXPECT_EQ(sink.refs, 1u);
}

TEST_F(Plugin, SaveLoadRoundTripsRawBytesAndBadLoadsGivePresetZero) {
  // Matches no preset, so a fallback to a preset cannot pass for a successful load.
  const tPROBEPROPS odd = {-7, 123.25f};
  ASSERT_EQ(p_->SetProps(&odd), S_OK);
  EXPECT_EQ(p_->IsDirty(), S_OK);
  IStream* saved = StreamOf(nullptr, 0);
  ASSERT_EQ(p_->Save(saved, TRUE), S_OK);
  EXPECT_EQ(p_->IsDirty(), S_FALSE);
  const std::vector<uint8_t> bytes = BytesOf(saved);
  ASSERT_EQ(bytes.size(), 8u);
  EXPECT_EQ(std::memcmp(bytes.data(), &odd, 8), 0);
  ULARGE_INTEGER max{};
  EXPECT_EQ(p_->GetSizeMax(&max), S_OK);
  EXPECT_EQ(max.QuadPart, 8u);

  // Replaces the record, so the load has to bring the saved one back. The stream also needs
  // rewinding first, because saving and reading move its position.
  p_->ApplyPreset(2);
  LARGE_INTEGER zero{};
  saved->Seek(zero, STREAM_SEEK_SET, nullptr);
  ASSERT_EQ(p_->LoadPropsFromStream(saved), S_OK);
  EXPECT_TRUE(Same(Props(), odd));
  saved->Release();

  p_->SetNotifyWindow(window_, 0x7f00);
  // Records are little-endian: the ten-byte case holds level 9 and amount bits 0x7f800000, which
  // is infinity, followed by two bytes that must be ignored.
  struct Case {
    std::vector<uint8_t> bytes;
    bool ok;
  } cases[] = {
      {{}, false},
      {{1, 2, 3}, false},                                  // short
      {{9, 0, 0, 0, 0, 0, 0x80, 0x7f, 0xAA, 0xBB}, true},  // long: the first 8 bytes
      {{0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}, true},  // garbage stays raw (a NaN)
  };
  for (const Case& c : cases) {
    for (int api = 0; api < 2; ++api) {
      // Starts from preset 1, which is neither the fallback nor a case's bytes, then drains the
      // command this change posted so that the count below belongs to the load alone.
      p_->ApplyPreset(1);
      PageCommands();
      IStream* s = StreamOf(c.bytes.data(), c.bytes.size());
      const HRESULT hr = api == 0 ? p_->LoadPropsFromStream(s) : p_->Load(s);
      s->Release();
      EXPECT_EQ(SUCCEEDED(hr), c.ok) << c.bytes.size();
      const tPROBEPROPS got = Props();
      if (c.ok) EXPECT_EQ(std::memcmp(&got, c.bytes.data(), 8), 0);
      else EXPECT_TRUE(Same(got, kPresets[0]));
      // A failed load posts a command too, since falling back to preset 0 also changes the record.
      EXPECT_EQ(PageCommands(), 1);
    }
  }
  EXPECT_EQ(p_->InitNew(), S_OK);
  EXPECT_TRUE(Same(Props(), kPresets[0]));
}

TEST_F(Plugin, CurrentPropsInterpolateTheKeysWhenAnimated) {
  const tPROBEPROPS a = {10, 0.0f}, b = {20, 1.0f};
  IStream* sa = StreamOf(&a, 8);
  IStream* sb = StreamOf(&b, 8);
  ASSERT_EQ(p_->SetKeyPair(sa, sb), S_OK);
  p_->SetKeyFraction(0.25);
  EXPECT_TRUE(Same(p_->GetCurrentProps(), kPresets[0]));  // not animated: the static record
  EXPECT_EQ(p_->interpolations, 0);
  p_->SetAnimated(TRUE);
  const tPROBEPROPS now = p_->GetCurrentProps();
  EXPECT_EQ(p_->interpolations, 1);
  EXPECT_EQ(p_->last_t, 0.25);
  EXPECT_TRUE(Same(p_->last_a, a));
  EXPECT_TRUE(Same(p_->last_b, b));
  EXPECT_EQ(now.amount, 0.25f);
  p_->SetKeyFraction(7.0);  // kept in [0, 1]
  p_->GetCurrentProps();
  EXPECT_EQ(p_->last_t, 1.0);

  IStream* out = StreamOf(nullptr, 0);
  LARGE_INTEGER zero{};
  // SetKeyPair has already read both streams to their end, so they are rewound before being read
  // again.
  sa->Seek(zero, STREAM_SEEK_SET, nullptr);
  sb->Seek(zero, STREAM_SEEK_SET, nullptr);
  ASSERT_EQ(p_->InterpolateStreams(sa, sb, 0.5, out), S_OK);
  const std::vector<uint8_t> mid = BytesOf(out);
  ASSERT_EQ(mid.size(), 8u);
  tPROBEPROPS m;
  std::memcpy(&m, mid.data(), 8);
  EXPECT_EQ(m.amount, 0.5f);
  out->Release();

  // A failed read: preset 0 in the static record and both keys.
  p_->ApplyPreset(2);
  // Four bytes are half a record. The first key is complete, yet it must be dropped as well, so
  // that a good key is not blended with a default one.
  IStream* short_key = StreamOf(&a, 4);
  sa->Seek(zero, STREAM_SEEK_SET, nullptr);
  EXPECT_FALSE(SUCCEEDED(p_->SetKeyPair(sa, short_key)));
  EXPECT_TRUE(Same(Props(), kPresets[0]));
  p_->GetCurrentProps();
  EXPECT_TRUE(Same(p_->last_a, kPresets[0]));
  EXPECT_TRUE(Same(p_->last_b, kPresets[0]));
  short_key->Release();
  sa->Release();
  sb->Release();
}

TEST_F(Plugin, ExchangeInfoAndUnitValue) {
  EXPECT_EQ(p_->GetProps(nullptr), E_FAIL);
  EXPECT_EQ(p_->SetProps(nullptr), E_FAIL);
  Sink sink;
  p_->SetChangeSink(&sink);
  const tPROBEPROPS r = {5, 2.0f};
  EXPECT_EQ(p_->SetProps(&r), S_OK);
  EXPECT_EQ(sink.changes, 1);
  p_->SetChangeSink(nullptr);

  uint8_t info[40];
  // The fill pattern reveals writes past the 32-byte block and, in the second call, past the 4
  // bytes asked for.
  std::memset(info, 0xCD, sizeof info);
  EXPECT_EQ(p_->GetPluginInfo(info, sizeof info), S_OK);
  EXPECT_EQ(info[0], 5);
  EXPECT_EQ(info[16], 2);
  EXPECT_EQ(info[32], 0xCD);  // 32 bytes at most
  std::memset(info, 0xCD, sizeof info);
  EXPECT_EQ(p_->GetPluginInfo(info, 4), S_OK);
  EXPECT_EQ(info[4], 0xCD);

  // NaN fails every ordered comparison, so a clamp made of plain < and > tests would let it
  // through; here it must become 0.
  const struct {
    double in, kept;
  } units[] = {{0.3, 0.3}, {2.0, 1.0}, {-1.0, 0.0}, {NAN, 0.0}};
  for (const auto& u : units) {
    p_->SetUnitValue(u.in);
    EXPECT_EQ(p_->UnitValue(), u.kept);
  }
  CLSID id{};
  EXPECT_EQ(p_->GetClassID(&id), S_OK);
  EXPECT_TRUE(IsEqualCLSID(id, CLSID_ProbePlugin));
}

}  // namespace
