// CDXBaseNTo1 and SurfaceLock with a probe transform over the host's memory surfaces.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "platform/com/dispatch.h"
#include "platform/dxt/dxbase.h"
#include "testhost/transform/memory_surface.h"

namespace fxhost {
namespace {

using fx::com::CComObject;
using fx::com::InterfaceEntry;

// One entry per WorkProc run that gets past the throw switches. The thread id lets a test tell
// work done on the caller's thread from work done on another.
struct Call {
  DXWorkInfo info;
  std::thread::id thread;
};

// Copies its input to its output through SurfaceLock and records each call.
class CProbeTransform : public CDXBaseNTo1, public fx::com::IDispatchImpl<IDXEffect> {
 public:
  // IMarshal is answered by the object in the base's m_cpUnkMarshaler, other base interfaces come
  // through the chain, and the empty entry ends the table.
  static const InterfaceEntry* Interfaces() {
    static const InterfaceEntry table[] = {
        fx::com::Entry<CProbeTransform, IDXEffect>(),
        fx::com::Aggregate<CProbeTransform, CDXBaseNTo1, &CDXBaseNTo1::m_cpUnkMarshaler>(IID_IMarshal),
        fx::com::Chain<CProbeTransform, CDXBaseNTo1>(), {}};
    return table;
  }
  FX_IDXEFFECT_METHODS(0)

  void SetBandLimit(ULONG n) { m_ulMaxImageBands = n; }
  // The sample format WorkProc asks of both locks, which need not be the one the surfaces store.
  bool premultiplied = true;
  // Guards calls, because bands may append to it from several threads at once.
  std::mutex lock;
  std::vector<Call> calls;
  bool in_place_in = false, in_place_out = false;
  HostSurfaceInfo seen;
  int throws = 0;  // 1: bad_alloc, 2: another exception

 protected:
  // Handles one band: doBounds selects the input area and outputBounds the output area. The call
  // is recorded before locking, so a run whose lock fails still counts.
  HRESULT WorkProc(const DXWorkInfo& wi, BOOL*) override {
    if (throws == 1) throw std::bad_alloc();
    if (throws == 2) throw 7;
    {
      std::lock_guard<std::mutex> g(lock);
      calls.push_back({wi, std::this_thread::get_id()});
    }
    SurfaceLock in, out;
    HRESULT hr = in.Lock(InputSurface(0), &wi.doBounds, premultiplied);
    if (FAILED(hr)) return hr;
    hr = out.Lock(OutputSurface(), &wi.outputBounds, premultiplied);
    if (FAILED(hr)) return hr;
    // Rows are addressed through each view, so the copy does not depend on pitch or on top-down or
    // bottom-up storage. A sample takes 4 bytes.
    for (LONG y = 0; y < out.height; ++y) std::memcpy(out.View().Row(y), in.View().Row(y), static_cast<size_t>(out.width) * 4);
    in_place_in = in.InPlace();
    in_place_out = out.InPlace();
    seen = in.info;
    // Both unlocks run before either result is looked at, so a failure on the input cannot skip
    // the output. If both fail, the input's error is returned.
    HRESULT a = in.Unlock(), b = out.Unlock();
    return FAILED(a) ? a : b;
  }
};

class Probe : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(CComObject<CProbeTransform>::CreateInstance(&t_), S_OK); }
  // The fixture's reference must be the last one, so a test has to give back every interface it
  // obtained from the probe.
  void TearDown() override {
    if (t_) {
      EXPECT_EQ(t_->Release(), 0u);
    }
  }
  // Sets the probe up over two new surfaces (released by the caller).
  void Connect(MemorySurface* in, MemorySurface* out) {
    IUnknown* ins[] = {static_cast<IDXSurface*>(in)};
    IUnknown* outs[] = {static_cast<IDXSurface*>(out)};
    ASSERT_EQ(t_->Setup(ins, 1, outs, 1, 0), S_OK);
  }
  CComObject<CProbeTransform>* t_ = nullptr;
};

// Colours wrap at 256, for example x = 40 gives 280 - 256 = 24 in the first byte. As 7 and 5 are
// odd, neither of the first two bytes repeats within 256 steps, so in a 200-row picture a
// misplaced row shows up.
Picture Gradient(int w, int h, uint8_t alpha = 255) {
  Picture p(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* s = p.row(y) + x * 4;
      s[0] = static_cast<uint8_t>(x * 7), s[1] = static_cast<uint8_t>(y * 5), s[2] = static_cast<uint8_t>(x + y);
      s[3] = alpha;
    }
  return p;
}

TEST_F(Probe, BandLimitOneRunsOnceOnTheCallingThreadOverTheWholeFrame) {
  t_->SetBandLimit(1);
  MemorySurface* in = MemorySurface::Create(300, 200);
  MemorySurface* out = MemorySurface::Create(300, 200);
  in->Write(Gradient(300, 200));
  Connect(in, out);
  ASSERT_EQ(t_->Execute(nullptr, nullptr, nullptr), S_OK);
  ASSERT_EQ(t_->calls.size(), 1u);
  EXPECT_EQ(t_->calls[0].thread, std::this_thread::get_id());
  const DXBounds& b = t_->calls[0].info.doBounds;
  EXPECT_EQ(b.xMin, 0);
  EXPECT_EQ(b.xMax, 300);
  EXPECT_EQ(b.yMin, 0);
  EXPECT_EQ(b.yMax, 200);
  EXPECT_EQ(out->Read().bgra, in->Read().bgra);
  in->Release();
  out->Release();
}

TEST_F(Probe, BandLimitFourSplitsByTheRule) {
  SYSTEM_INFO si{};
  GetSystemInfo(&si);
  // The expected band count depends on the machine, so the real processor count goes into
  // BandCount.
  const ULONG procs = si.dwNumberOfProcessors;
  // By the rule checked at the end, with four or more processors these give 1, 2, 3 and 4 bands:
  // 100x100 is (10000 >> 12) + 1 = 3, and 256x256 would be 17 but is capped at the limit of 4.
  struct Size {
    int w, h;
  } sizes[] = {{16, 16}, {64, 64}, {100, 100}, {256, 256}};
  t_->SetBandLimit(4);
  for (const Size& s : sizes) {
    // The probe is reused for all sizes, so the calls of the previous size must go first.
    t_->calls.clear();
    MemorySurface* in = MemorySurface::Create(s.w, s.h);
    MemorySurface* out = MemorySurface::Create(s.w, s.h);
    in->Write(Gradient(s.w, s.h));
    Connect(in, out);
    ASSERT_EQ(t_->Execute(nullptr, nullptr, nullptr), S_OK);
    const ULONG expected = CDXBaseNTo1::BandCount(procs, 4, s.w, s.h);
    EXPECT_EQ(t_->calls.size(), expected) << s.w << "x" << s.h;
    // Band heights must add up to the frame height; together with the picture comparison this
    // shows that the bands cover the frame without overlapping.
    int rows = 0;
    for (const Call& c : t_->calls) rows += c.info.outputBounds.Height();
    EXPECT_EQ(rows, s.h);
    EXPECT_EQ(out->Read().bgra, in->Read().bgra);
    in->Release();
    out->Release();
  }
  EXPECT_EQ(CDXBaseNTo1::BandCount(8, 4, 64, 64), 2u);  // (4096 >> 12) + 1
  // 256x256 asks for 17 bands, so the smaller of band limit and processor count decides here and
  // in the checks below.
  EXPECT_EQ(CDXBaseNTo1::BandCount(8, 4, 256, 256), 4u);
  EXPECT_EQ(CDXBaseNTo1::BandCount(3, 4, 256, 256), 3u);
  EXPECT_EQ(CDXBaseNTo1::BandCount(1, 4, 256, 256), 1u);
  EXPECT_EQ(CDXBaseNTo1::BandCount(8, 1, 256, 256), 1u);
}

TEST_F(Probe, LocksInPlaceOnlyWhenTheFormatMatches) {
  t_->SetBandLimit(1);
  struct Case {
    // Only surface_pm equal to asked_pm decides in_place; each outcome appears once top-down and
    // once bottom-up to show that row order plays no part.
    bool surface_pm, asked_pm, bottom_up, in_place;
  } cases[] = {{true, true, false, true}, {false, false, true, true}, {false, true, false, false},
               {true, false, true, false}};
  for (const Case& c : cases) {
    SurfaceOptions o;
    o.premultiplied = c.surface_pm;
    o.bottom_up = c.bottom_up;
    MemorySurface* in = MemorySurface::Create(8, 4, o);
    MemorySurface* out = MemorySurface::Create(8, 4, o);
    // Alpha 128 makes premultiplied and straight samples differ; at 255 they would be equal and a
    // wrong conversion would go unnoticed.
    in->Write(Gradient(8, 4, 128));
    Connect(in, out);
    t_->premultiplied = c.asked_pm;
    ASSERT_EQ(t_->Execute(nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(t_->in_place_in, c.in_place);
    EXPECT_EQ(t_->in_place_out, c.in_place);
    // A lock in place needs no conversion. Otherwise the input is unpacked once and the output
    // packed once.
    EXPECT_EQ(in->unpacks, c.in_place ? 0 : 1);
    EXPECT_EQ(out->packs, c.in_place ? 0 : 1);
    // Unpacked and packed back, the stored samples come through unchanged.
    EXPECT_EQ(out->memory(), in->memory());
    in->Release();
    out->Release();
  }
}

TEST_F(Probe, HostSurfaceInfoOrItsDefaults) {
  t_->SetBandLimit(1);
  SurfaceOptions o;
  o.info = {0.9, 25.0, 400000};
  for (bool answers : {true, false}) {
    o.host_info = answers;
    MemorySurface* in = MemorySurface::Create(4, 4, o);
    // The output keeps default options because the probe copies its info from the input's lock
    // alone.
    MemorySurface* out = MemorySurface::Create(4, 4);
    Connect(in, out);
    ASSERT_EQ(t_->Execute(nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(t_->seen.pixelAspect, answers ? 0.9 : 1.0);
    EXPECT_EQ(t_->seen.frameRate, answers ? 25.0 : 0.0);
    EXPECT_EQ(t_->seen.time, answers ? 400000 : 0);
    in->Release();
    out->Release();
  }
}

// A work routine that throws, on one band or on four, gives its failure as
// a result and nothing leaves Execute.
TEST_F(Probe, ExceptionsFromTheWorkRoutineBecomeResults) {
  MemorySurface* in = MemorySurface::Create(300, 200);
  MemorySurface* out = MemorySurface::Create(300, 200);
  Connect(in, out);
  // 300x200 is large enough for four bands, given the processors. An exception leaving a
  // std::thread function would end the process, so each band's failure has to be caught on its own
  // thread.
  for (ULONG bands : {1u, 4u}) {
    t_->SetBandLimit(bands);
    t_->throws = 1;
    EXPECT_EQ(t_->Execute(nullptr, nullptr, nullptr), E_OUTOFMEMORY) << bands;
    t_->throws = 2;
    EXPECT_EQ(t_->Execute(nullptr, nullptr, nullptr), E_FAIL) << bands;
  }
  t_->throws = 0;
  // The same setup must still work after four failed runs.
  EXPECT_EQ(t_->Execute(nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(t_->Setup(nullptr, 0, nullptr, 0, 0), S_OK);
  in->Release();
  out->Release();
}

TEST_F(Probe, FailuresAndSettings) {
  t_->SetBandLimit(1);
  EXPECT_EQ(t_->Execute(nullptr, nullptr, nullptr), E_UNEXPECTED);  // not set up
  MemorySurface* out = MemorySurface::Create(4, 4);
  IUnknown* outs[] = {static_cast<IDXSurface*>(out)};
  EXPECT_EQ(t_->Setup(nullptr, 0, outs, 1, 0), E_INVALIDARG);  // one input required
  SurfaceOptions failing;
  failing.lock_error = E_ACCESSDENIED;
  // Connect succeeds with this surface, since its error appears only when Execute locks it.
  MemorySurface* in = MemorySurface::Create(4, 4, failing);
  Connect(in, out);
  EXPECT_EQ(t_->Execute(nullptr, nullptr, nullptr), E_ACCESSDENIED);  // the lock's error
  EXPECT_EQ(t_->Setup(nullptr, 0, nullptr, 0, 0), S_OK);              // lets go of the surfaces
  in->Release();
  // A count of zero shows that neither the refused Setup nor the emptied one left a reference on
  // the output.
  EXPECT_EQ(out->Release(), 0u);

  DWORD misc = 0;
  EXPECT_EQ(t_->GetMiscFlags(&misc), S_OK);
  // Bit 0x1000000, which ExpectSettings expects only on classes without inputs, is clear: the top
  // byte is 06, not 07.
  EXPECT_EQ(misc, 0x06030003u);
  // Starting from a value the getter should not return exposes a call that succeeds without
  // writing.
  float v = -1;
  EXPECT_EQ(t_->get_Duration(&v), S_OK);
  EXPECT_EQ(v, 1.0f);
  // NaN compares false with everything, so a plain test for below 0 or above 1 would let it
  // through. The upper end, 1.0, is itself accepted below.
  const float bad_progress[] = {1.5f, -0.01f, NAN, INFINITY};
  for (float p : bad_progress) EXPECT_EQ(t_->put_Progress(p), E_INVALIDARG) << p;
  const float bad_duration[] = {0.0f, -1.0f, NAN, INFINITY};
  for (float d : bad_duration) EXPECT_EQ(t_->put_Duration(d), E_INVALIDARG) << d;
  EXPECT_EQ(t_->put_Progress(1.0f), S_OK);
  EXPECT_EQ(t_->get_Progress(&v), S_OK);
  EXPECT_EQ(v, 1.0f);
  EXPECT_EQ(t_->put_Duration(0.5f), S_OK);
  LONG caps = -1;
  EXPECT_EQ(t_->get_Capabilities(&caps), S_OK);
  EXPECT_EQ(caps, 0);

  IUnknown* marshal = nullptr;
  // Reaches the aggregate entry of Interfaces(); the reference is returned at once so that
  // TearDown can count down to zero.
  EXPECT_EQ(t_->QueryInterface(IID_IMarshal, reinterpret_cast<void**>(&marshal)), S_OK);
  if (marshal) marshal->Release();
}

}  // namespace
}  // namespace fxhost
