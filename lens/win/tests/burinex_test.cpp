// Burinex.dll in this process: registration, creation, its interfaces and
// presets, and frames rendered into the host's memory surfaces.
#include <gtest/gtest.h>
#include <windows.h>
#include <objsafe.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "lens/lens_frame.h"
#include "lens/lens_params.h"
#include "lens/win/ids.h"
#include "platform/com/registrar.h"
#include "platform/hostsdk/sfvideo.h"
#include "platform/picture/picture.h"
#include "testhost/transform/memory_surface.h"

namespace fx::lens {
namespace {

using fx::com::ComPtr;
using fxhost::MemorySurface;
using fxhost::Picture;
using fxhost::SurfaceOptions;

const std::string kEffect = "CLSID\\{BC8D15F3-A367-402E-8071-0FEE02974672}";
const std::string kLib = "TypeLib\\{C6B1D1AA-B0BC-4FF1-A1D6-A38DF498634F}";
const std::string kCategory = "\\Implemented Categories\\{C501EDBE-9E70-11D1-9053-00C04FD9189D}";

std::string Reg(const std::string& path, const std::string& name = "") {
  // An absent value comes back as a visible marker, so a failed comparison shows that it was
  // missing and not merely different.
  std::string v;
  return fx::com::ReadRegistryString(HKEY_CLASSES_ROOT, path, name, v) ? v : "<missing>";
}
bool Has(const std::string& path) { return fx::com::RegistryKeyExists(HKEY_CLASSES_ROOT, path); }

std::string DllPath() {
  char exe[MAX_PATH];
  GetModuleFileNameA(nullptr, exe, MAX_PATH);
  std::string p = exe;
  // The cut keeps the last backslash: "C:\t\run.exe" gives "C:\t\Burinex.dll". Without a backslash
  // npos + 1 wraps to 0 and the bare file name is left.
  return p.substr(0, p.find_last_of('\\') + 1) + "Burinex.dll";
}

HRESULT CallExport(const char* name) {
  HMODULE dll = LoadLibraryA(DllPath().c_str());
  // A library that does not load and an export that is not found both give E_FAIL, so callers need
  // only compare with S_OK.
  if (!dll) return E_FAIL;
  auto fn = reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(GetProcAddress(dll, name));
  const HRESULT hr = fn ? fn() : E_FAIL;
  FreeLibrary(dll);
  return hr;
}

std::vector<uint8_t> Bytes(const tLENSPARAMS& b) {
  uint8_t raw[kLensParamsSize];
  LensParamsToBytes(b, raw);
  return std::vector<uint8_t>(raw, raw + kLensParamsSize);
}

IStream* StreamOf(const std::vector<uint8_t>& bytes) {
  IStream* s = nullptr;
  // TRUE ties the memory to the stream, which frees it on the last Release. The caller owns the
  // returned reference.
  CreateStreamOnHGlobal(nullptr, TRUE, &s);
  ULONG written = 0;
  s->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
  LARGE_INTEGER zero{};
  // Writing leaves the position at the end; without this seek a reader would get no bytes.
  s->Seek(zero, STREAM_SEEK_SET, nullptr);
  return s;
}

std::vector<uint8_t> BytesOf(IStream* s) {
  LARGE_INTEGER zero{};
  s->Seek(zero, STREAM_SEEK_SET, nullptr);
  // At most 1024 bytes are read, and the vector is then cut to the number received. Comparing it
  // with Bytes() therefore checks the length as well as the contents.
  std::vector<uint8_t> out(1024);
  ULONG got = 0;
  s->Read(out.data(), static_cast<ULONG>(out.size()), &got);
  out.resize(got);
  return out;
}

// An opaque picture with colours that vary across it.
Picture Card(int w, int h, uint8_t alpha = 255) {
  Picture p(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* q = p.row(y) + x * 4;
      // The first byte is a checkerboard of 4-pixel cells and the next two are ramps down and
      // across, so a shifted, flipped or mirrored picture differs from the original. At width 64
      // the last column gives 63 * 255 / 63 = 255. The test for sizes above 1 avoids dividing by
      // zero on a one-pixel card. Colours are not multiplied by `alpha`.
      q[0] = static_cast<uint8_t>(((x / 4 + y / 4) % 2) ? 210 : 40);
      q[1] = static_cast<uint8_t>(y * 255 / (h > 1 ? h - 1 : 1));
      q[2] = static_cast<uint8_t>(x * 255 / (w > 1 ? w - 1 : 1));
      q[3] = alpha;
    }
  return p;
}

// Registers the library once for the suite and creates a new object for each test, so settings
// loaded into one object do not reach the next test through that object. The tests change settings
// through SetBlock and draw through Render.
class Burinex : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // CoCreateInstance finds the class through the registry, so this has to succeed before the
    // first SetUp.
    ASSERT_EQ(CallExport("DllRegisterServer"), S_OK);
  }
  static void TearDownTestSuite() { CoUninitialize(); }

  void SetUp() override {
    ASSERT_EQ(CoCreateInstance(CLSID_LensEffect, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&object_)),
              S_OK);
    ASSERT_EQ(object_->QueryInterface(__uuidof(IDXTransform), reinterpret_cast<void**>(&transform_)), S_OK);
  }

  HRESULT SetBlock(const tLENSPARAMS& b) {
    ComPtr<IPersistStreamInit> persist;
    HRESULT hr = object_->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&persist));
    if (FAILED(hr)) return hr;
    ComPtr<IStream> s;
    s.Reset(StreamOf(Bytes(b)));
    // The block goes in through the object's own persistence interface, so its byte reader is
    // exercised too. The stream is released when this method returns.
    return persist->Load(s.get());
  }

  // The frame in an output surface of `options`, rendered in place, read back as plain samples.
  HRESULT Render(const Picture& frame, const SurfaceOptions& options, Picture& out) {
    MemorySurface* surface = MemorySurface::Create(frame.width, frame.height, options);
    if (!surface) return E_OUTOFMEMORY;
    // The transform gets no inputs: the frame must already be in the output surface when Execute
    // runs.
    surface->Write(frame);
    IUnknown* outs[] = {static_cast<IDXSurface*>(surface)};
    HRESULT hr = transform_->Setup(nullptr, 0, outs, 1, 0);
    if (SUCCEEDED(hr)) hr = transform_->Execute(nullptr, nullptr, nullptr);
    // `out` is replaced only on success; after a failure it still holds whatever the caller had in
    // it.
    if (SUCCEEDED(hr)) out = surface->Read();
    // Setup with no surfaces makes the transform drop the output before the reference held here is
    // released. It runs after failures too.
    transform_->Setup(nullptr, 0, nullptr, 0, 0);
    static_cast<IDXSurface*>(surface)->Release();
    return hr;
  }

  // Both pointers go away with the fixture after each test, and so before CoUninitialize at the
  // end of the suite.
  ComPtr<IUnknown> object_;
  ComPtr<IDXTransform> transform_;
};

TEST_F(Burinex, RegistersItsScriptTypeLibraryAndCategory) {
  EXPECT_EQ(Reg("Main.Merivask Burinex.3.5"), "Merivask Burinex 3.5");
  // The text must match exactly, with a lower-case "402e", while kEffect can spell it "402E"
  // because registry key names ignore case.
  EXPECT_EQ(Reg("Main.Merivask Burinex.3.5\\CLSID"), "{BC8D15F3-A367-402e-8071-0FEE02974672}");
  EXPECT_EQ(Reg("Main.Merivask Burinex 3.5"), "Merivask Burinex 3.5");
  EXPECT_EQ(Reg("Main.Merivask Burinex 3.5\\CurVer"), "Main.Merivask Burinex 3.5");
  EXPECT_EQ(Reg(kEffect), "Merivask Burinex 3.5");
  EXPECT_EQ(Reg(kEffect + "\\ProgID"), "Main.Merivask Burinex 3.5");
  EXPECT_EQ(Reg(kEffect + "\\VersionIndependentProgID"), "Main.Merivask Burinex 3.5");
  EXPECT_TRUE(Has(kEffect + "\\Programmable"));
  // Windows paths ignore case, so this comparison does too.
  EXPECT_EQ(lstrcmpiA(Reg(kEffect + "\\InprocServer32").c_str(), DllPath().c_str()), 0);
  EXPECT_EQ(Reg(kEffect + "\\InprocServer32", "ThreadingModel"), "Both");
  EXPECT_EQ(Reg(kEffect + "\\TypeLib"), "{C6B1D1AA-B0BC-4FF1-A1D6-A38DF498634F}");
  EXPECT_TRUE(Has(kEffect + kCategory));
  EXPECT_EQ(Reg(kLib + "\\1.5"), "Main 1.5 Type Library");

  // The object is let go before its class is unregistered.
  object_.Reset();
  transform_.Reset();
  ASSERT_EQ(CallExport("DllUnregisterServer"), S_OK);
  EXPECT_FALSE(Has("Main.Merivask Burinex.3.5"));
  EXPECT_FALSE(Has("Main.Merivask Burinex 3.5"));
  EXPECT_FALSE(Has(kEffect));
  EXPECT_FALSE(Has(kLib));
  // Removing the class must not take the shared parent key with it.
  EXPECT_TRUE(Has("CLSID"));
  // The tests that follow create the object through the registry, so the registration is put back.
  ASSERT_EQ(CallExport("DllRegisterServer"), S_OK);
}

TEST_F(Burinex, InterfacesInformationAndPresets) {
  const IID* iids[] = {&__uuidof(ISfVideoPluginExtension), &__uuidof(IDXTSfAutomation), &__uuidof(IStaticFilterPreset),
                       &IID_IPersistStreamInit, &IID_ISfExchangeProps, &__uuidof(IMerivask_Burinex_3_5),
                       &IID_IDispatch, &IID_IMarshal, &__uuidof(IDXEffect), &IID_IObjectSafety,
                       &IID_IPersistStorage, &IID_ISpecifyPropertyPages, &IID_IPersistPropertyBag,
                       &__uuidof(IDXTransform), &IID_IObjectWithSite};
  for (const IID* iid : iids) {
    // A successful QueryInterface adds a reference, which is given back at once; the null test
    // lets the loop go on after a failed query.
    IUnknown* p = nullptr;
    EXPECT_EQ(object_->QueryInterface(*iid, reinterpret_cast<void**>(&p)), S_OK);
    if (p) p->Release();
  }
  ComPtr<ISpecifyPropertyPages> pages;
  ASSERT_EQ(object_->QueryInterface(IID_ISpecifyPropertyPages, reinterpret_cast<void**>(&pages)), S_OK);
  CAUUID cauuid{};
  ASSERT_EQ(pages->GetPages(&cauuid), S_OK);
  ASSERT_EQ(cauuid.cElems, 1u);
  EXPECT_TRUE(IsEqualCLSID(cauuid.pElems[0], CLSID_LensEffectPP));
  // GetPages allocates the array with the COM task allocator, and the caller has to free it.
  CoTaskMemFree(cauuid.pElems);

  ComPtr<ISfVideoPluginExtension> ext;
  ASSERT_EQ(object_->QueryInterface(__uuidof(ISfVideoPluginExtension), reinterpret_cast<void**>(&ext)), S_OK);
  PluginInfoBlock info;
  ext->GetPluginInfo(reinterpret_cast<BYTE*>(&info), sizeof info);
  EXPECT_EQ(info.kind, 2);
  EXPECT_EQ(info.maxInputs, 0);
  EXPECT_EQ(info.requiredInputs, 0);
  EXPECT_EQ(info.flags, 1);
  DWORD misc = 0;
  ASSERT_EQ(transform_->GetMiscFlags(&misc), S_OK);
  EXPECT_TRUE(misc & 0x1000000);

  // Duration through the type library's dual interface.
  ComPtr<IDispatch> dispatch;
  ASSERT_EQ(object_->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);
  // GetIDsOfNames takes a non-const string, hence the cast.
  LPOLESTR member = const_cast<LPOLESTR>(L"Duration");
  DISPID id = 0;
  ASSERT_EQ(dispatch->GetIDsOfNames(IID_NULL, &member, 1, 0, &id), S_OK);
  VARIANT result;
  VariantInit(&result);
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  ASSERT_EQ(dispatch->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr), S_OK);
  EXPECT_EQ(result.vt, VT_R4);
  // 0.5 has an exact binary form, so plain equality is enough.
  EXPECT_EQ(result.fltVal, 0.5f);

  ComPtr<IStaticFilterPreset> presets;
  ASSERT_EQ(object_->QueryInterface(__uuidof(IStaticFilterPreset), reinterpret_cast<void**>(&presets)), S_OK);
  LONG count = 0;
  ASSERT_EQ(presets->GetPresetCount(&count), S_OK);
  ASSERT_EQ(count, kLensPresetCount);
  WCHAR name[64];
  ASSERT_EQ(presets->GetPresetName(0, name, 64), S_OK);
  EXPECT_STREQ(name, L"(Default)");
  ASSERT_EQ(presets->GetPresetName(12, name, 64), S_OK);
  EXPECT_STREQ(name, L"Hexoctahedron");
  // Preset 2 is the torus; the static record starts as preset 0.
  ComPtr<IDXTSfAutomation> automation;
  ASSERT_EQ(object_->QueryInterface(__uuidof(IDXTSfAutomation), reinterpret_cast<void**>(&automation)), S_OK);
  ComPtr<IStream> saved;
  CreateStreamOnHGlobal(nullptr, TRUE, &saved);
  ASSERT_EQ(automation->SavePropsToStream(saved.get()), S_OK);
  // Read before a preset is applied by this test, so it checks the starting values; the read after
  // ApplyPreset must then show every byte of the chosen block.
  EXPECT_EQ(BytesOf(saved.get()), Bytes(DefaultLensParams()));
  ASSERT_EQ(presets->ApplyPreset(2), S_OK);
  ComPtr<IStream> torus;
  CreateStreamOnHGlobal(nullptr, TRUE, &torus);
  ASSERT_EQ(automation->SavePropsToStream(torus.get()), S_OK);
  EXPECT_EQ(BytesOf(torus.get()), Bytes(LensPresetBlocks()[2]));
}

TEST_F(Burinex, InterpolatesKeysWithTheLensRule) {
  ComPtr<IDXTSfAutomation> automation;
  ASSERT_EQ(object_->QueryInterface(__uuidof(IDXTSfAutomation), reinterpret_cast<void**>(&automation)), S_OK);
  tLENSPARAMS a = DefaultLensParams(), b = DefaultLensParams();
  // Halfway between 3 and 25 is 14. The shape id is not blended: the expected result is 0, not 4.
  // Each colour channel goes from 0 to 255, and 127.5 is cut to 127, or 0x7F.
  a.vertexCount = 3;
  b.vertexCount = 25;
  b.shapeId = 8;
  b.glassColor = 0x00FFFFFF;
  a.glassColor = 0;
  ComPtr<IStream> sa, sb, out;
  sa.Reset(StreamOf(Bytes(a)));
  sb.Reset(StreamOf(Bytes(b)));
  CreateStreamOnHGlobal(nullptr, TRUE, &out);
  ASSERT_EQ(automation->InterpolateStreams(sa.get(), sb.get(), 0.5, out.get()), S_OK);
  const std::vector<uint8_t> got = BytesOf(out.get());
  // The size must be confirmed first, because the copy below reads exactly kLensParamsSize bytes.
  ASSERT_EQ(got.size(), kLensParamsSize);
  uint8_t raw[kLensParamsSize];
  std::memcpy(raw, got.data(), kLensParamsSize);
  const tLENSPARAMS r = LensParamsFromBytes(raw);
  EXPECT_EQ(r.vertexCount, 14);
  EXPECT_EQ(r.shapeId, 0);
  EXPECT_EQ(r.glassColor, 0x007F7F7Fu);
}

TEST_F(Burinex, FramesMatchThePortableFrameProcedure) {
  const Picture card = Card(64, 48);
  tLENSPARAMS b = DefaultLensParams();
  b.sizeY = 0.3;
  b.rotation = 20;
  for (int32_t shape : {kShapeEllipse, kShapeTorus}) {
    b.shapeId = shape;
    ASSERT_EQ(SetBlock(b), S_OK);
    Picture out;
    ASSERT_EQ(Render(card, {}, out), S_OK);
    // RenderLensFrame also works in place, so it gets its own copy of the card.
    Picture expect = card;
    ASSERT_EQ(RenderLensFrame(expect.bgra.data(), expect.stride(), expect.width, expect.height, b), S_OK);
    EXPECT_EQ(out.bgra, expect.bgra) << shape;
    // Without this check, two renderers that both left the frame alone would pass.
    EXPECT_NE(out.bgra, card.bgra) << shape;
    // Sixteen bytes are the first four pixels of the top row.
    EXPECT_EQ(std::memcmp(out.row(0), card.row(0), 16), 0);  // the corner keeps the frame
  }
  // Bottom-up rows and plain samples give the same picture.
  b.cutAlpha = 1;
  // The block still has the torus shape from the last turn of the loop, now with cutAlpha set.
  ASSERT_EQ(SetBlock(b), S_OK);
  Picture premultiplied, plain, bottomUp;
  ASSERT_EQ(Render(card, {}, premultiplied), S_OK);
  SurfaceOptions o;
  o.premultiplied = false;
  ASSERT_EQ(Render(card, o, plain), S_OK);
  o.bottom_up = true;
  ASSERT_EQ(Render(card, o, bottomUp), S_OK);
  // Read returns plain samples whatever the surface layout, so the three pictures can be compared
  // byte for byte.
  EXPECT_EQ(plain.bgra, premultiplied.bgra);
  EXPECT_EQ(bottomUp.bgra, premultiplied.bgra);
  EXPECT_EQ(std::memcmp(premultiplied.row(0), "\0\0\0\0", 4), 0);  // outside the lens: cut
}

// An ellipse and a torus over the host's test card, saved beside the test
// program for a person to look at.
TEST_F(Burinex, DrawsGlassOverTheTestCard) {
  const Picture card = fxhost::MakeCardA(360, 288);
  tLENSPARAMS b = DefaultLensParams();
  b.sizeY = 0.35;
  b.rotation = 25;
  for (int32_t shape : {kShapeEllipse, kShapeTorus}) {
    b.shapeId = shape;
    ASSERT_EQ(SetBlock(b), S_OK);
    Picture out;
    ASSERT_EQ(Render(card, {}, out), S_OK);
    EXPECT_NE(out.bgra, card.bgra);
    const char* name = shape == kShapeEllipse ? "burinex_ellipse.png" : "burinex_torus.png";
    // The names are relative, so the pictures land in the current directory.
    EXPECT_TRUE(fx::picture::WritePng(name, out.bgra.data(), out.width, out.height, out.stride()));
  }
}

TEST_F(Burinex, NoShapeKeepsColoursWithOpaqueAlpha) {
  tLENSPARAMS b = DefaultLensParams();
  // Id 7 draws no lens, so an opaque card must come back unchanged.
  b.shapeId = 7;
  ASSERT_EQ(SetBlock(b), S_OK);
  const Picture card = Card(16, 12);
  Picture out;
  ASSERT_EQ(Render(card, {}, out), S_OK);
  EXPECT_EQ(out.bgra, card.bgra);
  // A translucent frame: the colours as the surface holds them (premultiplied), alpha 255.
  const Picture faint = Card(16, 12, 128);
  ASSERT_EQ(Render(faint, {}, out), S_OK);
  for (size_t i = 0; i < out.bgra.size(); i += 4) {
    EXPECT_EQ(out.bgra[i + 3], 255);
    // The expected value is the premultiplied colour rounded to the nearest step: 119 gives (119 *
    // 128 + 127) / 255 = 60. With alpha at 255, reading the surface back does not divide it out
    // again.
    EXPECT_EQ(out.bgra[i + 2], (faint.bgra[i + 2] * 128 + 127) / 255);
  }
}

TEST_F(Burinex, SmallCorruptAndFailingFrames) {
  ASSERT_EQ(SetBlock(DefaultLensParams()), S_OK);
  Picture out;
  // A single pixel is the smallest frame tried, where any division by width - 1 or height - 1
  // would meet zero.
  EXPECT_EQ(Render(Card(1, 1), {}, out), S_OK);
  tLENSPARAMS bad = DefaultLensParams();
  // Oversized, NaN and negative values must neither be refused on loading nor make the rendering
  // fail.
  bad.sizeX = bad.sizeY = 7;
  bad.refraction = std::numeric_limits<double>::quiet_NaN();
  bad.vertexCount = -9;
  for (int32_t shape : {kShapeEllipse, kShapeTorus, kShapeCube}) {
    bad.shapeId = shape;
    ASSERT_EQ(SetBlock(bad), S_OK);
    EXPECT_EQ(Render(Card(40, 30), {}, out), S_OK);
  }
  SurfaceOptions failing;
  failing.lock_error = E_ACCESSDENIED;
  // The surface's own lock error has to reach the caller unchanged.
  EXPECT_EQ(Render(Card(8, 8), failing, out), E_ACCESSDENIED);
}

}  // namespace
}  // namespace fx::lens
