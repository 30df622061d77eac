// Burinex.dll through the transform host: registration with regsvr32,
// creation by CLSID, its interfaces and presets, records and keys, and frames
// rendered in place on the host's memory surfaces.
#include <gtest/gtest.h>
#include <windows.h>
#include <objsafe.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "lens/lens_frame.h"
#include "lens/lens_params.h"
#include "lens/win/ids.h"
#include "platform/hostsdk/sfvideo.h"
#include "platform/picture/picture.h"
#include "testhost/transform/memory_surface.h"
#include "testhost/transform/page_frame.h"
#include "testhost/transform/plugin_checks.h"
#include "testhost/transform/transform_host.h"

namespace fx::lens {
namespace {

using fx::com::ComPtr;
using fxhost::MemorySurface;
using fxhost::Picture;
using fxhost::SurfaceOptions;
using fxhost::ClassesHas;
using fxhost::ClassesText;

// Registry key lookups ignore case, so the capital 402E here still reaches the key. The CLSID
// value read in the first test is compared as text, and that one keeps its lower-case 402e.
const std::string kEffect = "CLSID\\{BC8D15F3-A367-402E-8071-0FEE02974672}";
const std::string kLib = "TypeLib\\{C6B1D1AA-B0BC-4FF1-A1D6-A38DF498634F}";
// Starts with a backslash because it is appended to kEffect to make the full key path.
const std::string kCategory = "\\Implemented Categories\\{C501EDBE-9E70-11D1-9053-00C04FD9189D}";

// Gives both the path handed to regsvr32 and the path expected back from InprocServer32, so the
// two must come from one place.
std::string DllPath() { return fxhost::ModuleBesideTest("Burinex.dll"); }

// Goes through LensParamsToBytes instead of copying the struct, so tests set and compare records
// in the form the host exchanges. The buffer is not cleared first, so the comparisons rely on
// every byte being written.
std::vector<uint8_t> Bytes(const tLENSPARAMS& b) {
  uint8_t raw[kLensParamsSize];
  LensParamsToBytes(b, raw);
  return std::vector<uint8_t>(raw, raw + kLensParamsSize);
}

// A short record is filled up with zeros and a long one is cut at kLensParamsSize, so the parser
// gets a full buffer whatever the size of the input.
tLENSPARAMS BlockOf(const std::vector<uint8_t>& bytes) {
  uint8_t raw[kLensParamsSize] = {};
  std::memcpy(raw, bytes.data(), std::min(bytes.size(), kLensParamsSize));
  return LensParamsFromBytes(raw);
}

// The host's card A with every alpha set to `alpha`.
Picture Card(int w, int h, uint8_t alpha = 255) {
  Picture p = fxhost::MakeCardA(w, h);
  // Samples lie as blue, green, red, alpha, so alpha is byte 3 of each group of four. The colours
  // stay as they are, not scaled by the new alpha.
  for (size_t i = 3; i < p.bgra.size(); i += 4) p.bgra[i] = alpha;
  return p;
}

// A named array is needed because the name is a template argument of PluginTest, and C++ does not
// accept a string literal there.
constexpr char kDll[] = "Burinex.dll";

// Tests begin with a live effect object in host_, made from the DLL and class given as template
// arguments. A block set with SetBlock is the one that later Render calls draw, so a test sets it
// before rendering.
class Burinex : public fxhost::PluginTest<kDll, &CLSID_LensEffect> {
 protected:
  HRESULT SetBlock(const tLENSPARAMS& b) { return host_.SetRecord(Bytes(b)); }
  // The frame in the output surface, rendered in place, read back as plain samples.
  HRESULT Render(const Picture& frame, const SurfaceOptions& options, Picture& out) {
    // The effect has no input surfaces, so the input list is empty. The frame goes in last, as the
    // starting content of the output surface that the lens is drawn into.
    return host_.Render({}, frame.width, frame.height, options, out, &frame);
  }
};

TEST_F(Burinex, RegistersItsScriptTypeLibraryAndCategory) {
  // Two script names lead to the class. The dotted one holds the CLSID, the spaced one holds
  // CurVer naming itself, and both ProgID and VersionIndependentProgID give the spaced one.
  EXPECT_EQ(ClassesText("Main.Merivask Burinex.3.5"), "Merivask Burinex 3.5");
  EXPECT_EQ(ClassesText("Main.Merivask Burinex.3.5\\CLSID"), "{BC8D15F3-A367-402e-8071-0FEE02974672}");
  EXPECT_EQ(ClassesText("Main.Merivask Burinex 3.5"), "Merivask Burinex 3.5");
  EXPECT_EQ(ClassesText("Main.Merivask Burinex 3.5\\CurVer"), "Main.Merivask Burinex 3.5");
  EXPECT_EQ(ClassesText(kEffect), "Merivask Burinex 3.5");
  EXPECT_EQ(ClassesText(kEffect + "\\ProgID"), "Main.Merivask Burinex 3.5");
  EXPECT_EQ(ClassesText(kEffect + "\\VersionIndependentProgID"), "Main.Merivask Burinex 3.5");
  EXPECT_TRUE(ClassesHas(kEffect + "\\Programmable"));
  // The registered path may differ from the computed one in letter case alone, so this comparison
  // ignores case; 0 means equal.
  EXPECT_EQ(lstrcmpiA(ClassesText(kEffect + "\\InprocServer32").c_str(), DllPath().c_str()), 0);
  EXPECT_EQ(ClassesText(kEffect + "\\InprocServer32", "ThreadingModel"), "Both");
  EXPECT_EQ(ClassesText(kEffect + "\\TypeLib"), "{C6B1D1AA-B0BC-4FF1-A1D6-A38DF498634F}");
  EXPECT_TRUE(ClassesHas(kEffect + kCategory));
  EXPECT_EQ(ClassesText(kLib + "\\1.5"), "Main 1.5 Type Library");

  // The object is released before regsvr32 runs, so the unregistered state is checked without a
  // live instance, and Create below has to go through the new registration.
  host_.Release();
  std::string error;
  // True unregisters and false registers.
  ASSERT_TRUE(fxhost::RunRegsvr32(DllPath(), true, error)) << error;
  EXPECT_FALSE(ClassesHas("Main.Merivask Burinex.3.5"));
  EXPECT_FALSE(ClassesHas("Main.Merivask Burinex 3.5"));
  EXPECT_FALSE(ClassesHas(kEffect));
  EXPECT_FALSE(ClassesHas(kLib));
  // The shared parent key must outlive the removal of the class below it. This also shows that the
  // lookups above fail because the keys are gone, not because no lookup succeeds.
  EXPECT_TRUE(ClassesHas("CLSID"));
  // Registration is put back for the tests that follow, and creating the object shows that the new
  // entries work.
  ASSERT_TRUE(fxhost::RunRegsvr32(DllPath(), false, error)) << error;
  EXPECT_TRUE(host_.Create(CLSID_LensEffect, error)) << error;
}

TEST_F(Burinex, InterfacesInformationAndPresets) {
  const IID* iids[] = {&__uuidof(ISfVideoPluginExtension), &__uuidof(IDXTSfAutomation), &__uuidof(IStaticFilterPreset),
                       &IID_IPersistStreamInit, &IID_ISfExchangeProps, &__uuidof(IMerivask_Burinex_3_5),
                       &IID_IDispatch, &IID_IMarshal, &__uuidof(IDXEffect), &IID_IObjectSafety,
                       &IID_IPersistStorage, &IID_ISpecifyPropertyPages, &IID_IPersistPropertyBag,
                       &__uuidof(IDXTransform), &IID_IObjectWithSite};
  for (const IID* iid : iids) {
    IUnknown* p = nullptr;
    // Each successful query adds a reference, which is released at once. EXPECT lets the loop go
    // on, so one refused interface does not hide the others.
    EXPECT_EQ(host_.object()->QueryInterface(*iid, reinterpret_cast<void**>(&p)), S_OK);
    if (p) p->Release();
  }
  ComPtr<ISpecifyPropertyPages> pages;
  ASSERT_EQ(host_.object()->QueryInterface(IID_ISpecifyPropertyPages, reinterpret_cast<void**>(&pages)), S_OK);
  CAUUID cauuid{};
  ASSERT_EQ(pages->GetPages(&cauuid), S_OK);
  // Checked before the array is indexed. GetPages allocates the array and the caller owns it,
  // hence CoTaskMemFree below.
  ASSERT_EQ(cauuid.cElems, 1u);
  EXPECT_TRUE(IsEqualCLSID(cauuid.pElems[0], CLSID_LensEffectPP));
  CoTaskMemFree(cauuid.pElems);

  fxhost::ExpectSettings(host_, {.inputs = 0, .kind = 2, .flags = 1, .duration = 0.5f});

  // Duration through the type library's dual interface.
  ComPtr<IDispatch> dispatch;
  ASSERT_EQ(host_.object()->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);
  // GetIDsOfNames takes a pointer to non-const text though it only reads the name, so the cast is
  // needed.
  LPOLESTR member = const_cast<LPOLESTR>(L"Duration");
  DISPID id = 0;
  ASSERT_EQ(dispatch->GetIDsOfNames(IID_NULL, &member, 1, 0, &id), S_OK);
  VARIANT result;
  VariantInit(&result);
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  ASSERT_EQ(dispatch->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr), S_OK);
  // The variant's type is checked first because fltVal has a meaning only for VT_R4. 0.5 is exact
  // in binary, so plain equality will do.
  EXPECT_EQ(result.vt, VT_R4);
  EXPECT_EQ(result.fltVal, 0.5f);

  const std::vector<std::wstring> names = host_.PresetNames();
  ASSERT_EQ(names.size(), static_cast<size_t>(kLensPresetCount));
  for (int i = 0; i < kLensPresetCount; ++i) EXPECT_EQ(fx::com::Narrow(names[i]), kLensPresets[i].name) << i;
  // The static record starts as preset 0; preset 2 is the torus.
  std::vector<uint8_t> record;
  ASSERT_EQ(host_.GetRecord(record), S_OK);
  EXPECT_EQ(record, Bytes(DefaultLensParams()));
  ASSERT_EQ(host_.ApplyPreset(2), S_OK);
  ASSERT_EQ(host_.GetRecord(record), S_OK);
  EXPECT_EQ(record, Bytes(LensPresetBlocks()[2]));
  // Valid indexes run from 0 to kLensPresetCount - 1, so the count itself is the first one
  // refused.
  EXPECT_EQ(host_.ApplyPreset(kLensPresetCount), E_INVALIDARG);
}

TEST_F(Burinex, InterpolatesKeysWithTheLensRule) {
  tLENSPARAMS a = DefaultLensParams(), b = DefaultLensParams();
  a.vertexCount = 3;
  b.vertexCount = 25;
  b.shapeId = 8;
  a.glassColor = 0;
  b.glassColor = 0x00FFFFFF;
  ComPtr<IStream> sa, sb, out;
  sa.Reset(fxhost::StreamOf(Bytes(a)));
  sb.Reset(fxhost::StreamOf(Bytes(b)));
  out.Reset(fxhost::StreamOf({}));
  ASSERT_EQ(host_.automation()->InterpolateStreams(sa.get(), sb.get(), 0.5, out.get()), S_OK);
  const std::vector<uint8_t> got = fxhost::BytesOf(out.get());
  ASSERT_EQ(got.size(), kLensParamsSize);
  const tLENSPARAMS r = BlockOf(got);
  // Halfway from 3 to 25 is 14. The shape id is not blended: it stays 0 and does not move toward
  // 8. Each colour channel is halved by itself and rounded down, 255 / 2 giving 127, or 7F.
  EXPECT_EQ(r.vertexCount, 14);
  EXPECT_EQ(r.shapeId, 0);
  EXPECT_EQ(r.glassColor, 0x007F7F7Fu);

  // Animated frames render the interpolated block: key A torus, key B
  // ellipse, at 0.25 the frame of the blend.
  tLENSPARAMS ka = DefaultLensParams(), kb = DefaultLensParams();
  ka.shapeId = kShapeTorus;
  kb.centerX = 0.7;
  kb.sizeY = 0.2;
  ASSERT_EQ(host_.SetKeys(Bytes(ka), Bytes(kb), 0.25), S_OK);
  const Picture card = Card(48, 36);
  Picture frame;
  ASSERT_EQ(Render(card, {}, frame), S_OK);
  tLENSPARAMS blend;
  // The expected picture is made in this process with the same blend and the portable renderer on
  // a copy of the card, so a difference points to the plug-in's handling of keys or surfaces.
  InterpolateProps(blend, ka, kb, 0.25);
  Picture expect = card;
  ASSERT_EQ(RenderLensFrame(expect.pixels(), blend), S_OK);
  EXPECT_EQ(frame.bgra, expect.bgra);
}

// Every shape id with a renderer.
constexpr int32_t kDrawnShapes[] = {kShapeEllipse, kShapeSquare,  kShapeTorus, kShapeBorder,        kShapeDroplet,
                                    kShapeRose,    kShapeClam,    kShapeCube,  kShapePrism,         kShapePyramid,
                                    kShapeDiamond, kShapeStar,    kShapeHexoctahedron, kShapeResolit};

TEST_F(Burinex, FramesMatchThePortableFrameProcedure) {
  const Picture card = Card(64, 48);
  tLENSPARAMS b = DefaultLensParams();
  b.sizeY = 0.3;
  b.rotation = 20;
  for (int32_t shape : kDrawnShapes) {
    b.shapeId = shape;
    ASSERT_EQ(SetBlock(b), S_OK);
    Picture out;
    ASSERT_EQ(Render(card, {}, out), S_OK);
    Picture expect = card;
    ASSERT_EQ(RenderLensFrame(expect.pixels(), b), S_OK);
    EXPECT_EQ(out.bgra, expect.bgra) << shape;
    // Without this check, two renderers that both drew nothing would pass the comparison above.
    EXPECT_NE(out.bgra, card.bgra) << shape;
    EXPECT_EQ(std::memcmp(out.row(0), card.row(0), 16), 0);  // the corner keeps the frame
  }
  // Bottom-up rows and plain samples give the same picture.
  b.cutAlpha = 1;
  // The block still holds the last shape of the loop, kShapeResolit, now with cutAlpha set.
  ASSERT_EQ(SetBlock(b), S_OK);
  Picture premultiplied, plain, bottomUp;
  ASSERT_EQ(Render(card, {}, premultiplied), S_OK);
  SurfaceOptions o;
  o.premultiplied = false;
  ASSERT_EQ(Render(card, o, plain), S_OK);
  // The options carry over, so this surface is bottom-up and not premultiplied at the same time.
  o.bottom_up = true;
  ASSERT_EQ(Render(card, o, bottomUp), S_OK);
  EXPECT_EQ(plain.bgra, premultiplied.bgra);
  EXPECT_EQ(bottomUp.bgra, premultiplied.bgra);
  EXPECT_EQ(std::memcmp(premultiplied.row(0), "\0\0\0\0", 4), 0);  // outside the lens: cut
}

// Each shape over the host's test card, saved beside the test program for a
// person to look at.
TEST_F(Burinex, DrawsGlassOverTheTestCard) {
  const Picture card = fxhost::MakeCardA(360, 288);
  tLENSPARAMS b = DefaultLensParams();
  b.sizeY = 0.35;
  b.rotation = 25;
  for (int32_t shape : kDrawnShapes) {
    b.shapeId = shape;
    ASSERT_EQ(SetBlock(b), S_OK);
    Picture out;
    ASSERT_EQ(Render(card, {}, out), S_OK);
    // Only a change is asked for here; exact pixels are compared in
    // FramesMatchThePortableFrameProcedure.
    EXPECT_NE(out.bgra, card.bgra);
    // The shape id in the name gives each shape its own picture, where a fixed name would leave
    // only the last.
    const std::string name = "burinex_shape" + std::to_string(shape) + ".png";
    EXPECT_TRUE(fx::picture::WritePng(name.c_str(), out.bgra.data(), out.width, out.height, out.stride()));
  }
}

TEST_F(Burinex, NoShapeKeepsColoursWithOpaqueAlpha) {
  tLENSPARAMS b = DefaultLensParams();
  // With this id no lens is drawn, so an opaque card must come back byte for byte.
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
    // Adding 127 before the division rounds to nearest: red 200 at alpha 128 gives 25727 / 255 =
    // 100. Once alpha is 255, reading back no longer divides the colour, so the premultiplied
    // value shows.
    EXPECT_EQ(out.bgra[i + 2], (faint.bgra[i + 2] * 128 + 127) / 255);
  }
}

TEST_F(Burinex, SmallCorruptAndFailingFrames) {
  ASSERT_EQ(SetBlock(DefaultLensParams()), S_OK);
  Picture out;
  EXPECT_EQ(Render(Card(1, 1), {}, out), S_OK);
  tLENSPARAMS bad = DefaultLensParams();
  // Sizes far above those used elsewhere, a refraction that is not a number and a negative count
  // must still end in S_OK. Only the result code is checked, as no particular picture is expected.
  bad.sizeX = bad.sizeY = 7;
  bad.refraction = std::numeric_limits<double>::quiet_NaN();
  bad.vertexCount = -9;
  for (int32_t shape : {kShapeEllipse, kShapeTorus, kShapeCube}) {
    bad.shapeId = shape;
    ASSERT_EQ(SetBlock(bad), S_OK);
    EXPECT_EQ(Render(Card(40, 30), {}, out), S_OK);
  }
  // An output whose lock fails gives its error.
  MemorySurface* surface = MemorySurface::Create(8, 8, fxhost::FailingSurfaces());
  ASSERT_TRUE(surface);
  // The cast by way of IDXSurface settles which base the IUnknown pointer is taken from.
  IUnknown* outs[] = {static_cast<IDXSurface*>(surface)};
  // Setup accepts the surface; the lock is first needed in Execute, so that is where the error
  // must come out.
  ASSERT_EQ(host_.transform()->Setup(nullptr, 0, outs, 1, 0), S_OK);
  EXPECT_EQ(host_.transform()->Execute(nullptr, nullptr, nullptr), E_ACCESSDENIED);
  // Setting up with no outputs detaches the surface from the transform before the test gives up
  // its own reference.
  host_.transform()->Setup(nullptr, 0, nullptr, 0, 0);
  static_cast<IDXSurface*>(surface)->Release();
}


// The page through COM: a field left while typing takes its keyboard hook
// with it, so the module unloads and later keys reach no freed code.
TEST(BurinexPage, TypingLeavesNoHookBehindTheUnloadedModule) {
  std::string error;
  // This test does not use the fixture, whose live object would keep the module in use, so it
  // registers the DLL itself.
  ASSERT_TRUE(fxhost::RunRegsvr32(DllPath(), false, error)) << error;
  {
    fxhost::ComApartment com;
    {
      fxhost::TransformHost host;
      ASSERT_TRUE(host.Create(CLSID_LensEffect, error)) << error;
      CLSID page{};
      ASSERT_TRUE(host.PageClass(page));
      EXPECT_TRUE(IsEqualCLSID(page, CLSID_LensEffectPP));
      fxhost::PageFrame frame;
      ASSERT_TRUE(frame.Open(page, host.object(), "Lens", error, {480, 700})) << error;
      HWND shine = GetDlgItem(frame.page_window(), 115);
      ASSERT_TRUE(shine);
      SendMessageA(shine, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
      SendMessageA(shine, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
      // Shows that typing really began; otherwise the rest would pass without a hook having been
      // set. Child 1 is the field's inner edit.
      EXPECT_TRUE(IsWindowVisible(GetDlgItem(shine, 1)));
      // The page closes with the edit still open and neither Return nor Escape sent, so the
      // clean-up has to come from the window's destruction.
      frame.Close();
      host.Release();
    }
    // The inner scope has ended, so page, frame and effect are gone, while the COM apartment lives
    // on for the unload call.
    fxhost::ExpectCanUnload(kDll);
    // A delay of 0 asks COM to unload the module now instead of after its usual wait.
    CoFreeUnusedLibrariesEx(0, 0);
    for (int i = 0; i < 2; ++i) {
      // These keys enter the system's input, where a keyboard hook would see them. Pumping
      // messages after each round gives a hook left behind its chance to be called.
      keybd_event(VK_RETURN, 0, 0, 0);
      keybd_event(VK_RETURN, 0, KEYEVENTF_KEYUP, 0);
      keybd_event(VK_ESCAPE, 0, 0, 0);
      keybd_event(VK_ESCAPE, 0, KEYEVENTF_KEYUP, 0);
      fxhost::PumpMessages(50);
    }
  }
  // Getting here is the result: a call into the unloaded module would have ended the process.
  SUCCEED();
}

}  // namespace
}  // namespace fx::lens
