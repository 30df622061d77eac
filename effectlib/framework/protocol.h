// The effect-library protocol: the export, the five interfaces and the records
// that cross the boundary between a host adapter and an effect library.
//
// Binary contract (32-bit Windows): every object starts with a pointer to one
// table of operation addresses in the order declared here. Slots 0-2
// (QueryInterface, AddRef, Release) use the COM convention (stdcall); every
// later slot is a member function (thiscall). Booleans are one byte; strings
// are 8-bit and NUL-terminated. g++ gives a virtual destructor two table slots;
// no caller outside a library calls past the last listed operation.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/base/guid.h"
#include "platform/base/wintypes.h"

#if defined(_WIN32) && defined(__i386__)
#define FXLIB_COM __stdcall
#define FXLIB_MEMBER __attribute__((thiscall))
#else
#define FXLIB_COM
#define FXLIB_MEMBER
#endif

namespace effectlib {

#ifdef _WIN32
using IUnknown = ::IUnknown;
#else
struct IUnknown {
  virtual HRESULT FXLIB_COM QueryInterface(REFIID iid, void** out) = 0;
  virtual ULONG FXLIB_COM AddRef() = 0;
  virtual ULONG FXLIB_COM Release() = 0;
};
#endif

constexpr GUID kIidUnknown = fx::MakeGuid(0x00000000, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
constexpr GUID kIidEffectLibrary =
    fx::MakeGuid(0x9B8D0B5F, 0x065A, 0x46B1, 0x88, 0x9C, 0xF0, 0x57, 0x93, 0x4C, 0xE8, 0xA4);
constexpr GUID kIidVideoEffect =
    fx::MakeGuid(0x0BCF7FCD, 0x6BE5, 0x4A40, 0x9A, 0x49, 0xA6, 0x8D, 0x6B, 0xF6, 0x60, 0x26);
constexpr GUID kIidFrameProcessor =
    fx::MakeGuid(0xB9D19C11, 0x28CC, 0x4C17, 0x80, 0xC6, 0x23, 0x5D, 0xAD, 0x31, 0x68, 0x4A);
constexpr GUID kIidVideoHost = fx::MakeGuid(0x4ABCB36F, 0x7FDC, 0x43E6, 0xB4, 0x5D, 0xFA, 0xD4, 0xD7, 0xAA, 0x80, 0xDD);
constexpr GUID kIidVideoAllocator =
    fx::MakeGuid(0x9F635B81, 0x506A, 0x4DEE, 0x9D, 0xC7, 0x9E, 0x0B, 0xAB, 0xA2, 0xD5, 0xA2);

// Parameter kinds (ParamInfo::kind and the kind argument of GetParam).
enum ParamKind : int32_t {
  kKindPoint = 0,
  kKindMenu = 1,
  kKindSlider = 2,  // float 0..1, scaled by the effect to its own range
  kKindColour = 3,  // 0x00BBGGRR
  kKindCheck = 4,
  kKindGroup = 5,  // carries no value
};

// GetFlags bits.
constexpr uint32_t kFlagFilter = 1;      // one input
constexpr uint32_t kFlagTransition = 2;  // two inputs

// The 8-byte value cell; its meaning follows the parameter kind. Bytes a kind
// does not use are undefined. The builders are usable in constant tables.
union ParamValue {
  uint32_t words[2];
  uint8_t bytes[8];

  static constexpr ParamValue Point(float x, float y) {
    return ParamValue{{std::bit_cast<uint32_t>(x), std::bit_cast<uint32_t>(y)}};
  }
  static constexpr ParamValue Menu(int32_t item) { return Word(static_cast<uint32_t>(item)); }
  static constexpr ParamValue Slider(float value) { return Word(std::bit_cast<uint32_t>(value)); }
  static constexpr ParamValue Colour(uint32_t bgr) { return Word(bgr); }
  static constexpr ParamValue Check(bool on) { return Word(on ? 1u : 0u); }
  static constexpr ParamValue Word(uint32_t w) { return ParamValue{{w, 0}}; }

  float x() const { return F(0); }
  float y() const { return F(4); }
  float slider() const { return F(0); }
  int32_t menu() const { return static_cast<int32_t>(word()); }
  uint32_t colour() const { return word(); }
  bool check() const { return bytes[0] != 0; }
  uint32_t word() const {
    uint32_t w;
    std::memcpy(&w, bytes, 4);
    return w;
  }

 private:
  float F(int at) const {
    float f;
    std::memcpy(&f, bytes + at, 4);
    return f;
  }
};
static_assert(sizeof(ParamValue) == 8);

// Parameter descriptor. A library writes only the fields its kind uses; the
// others keep what the caller put there.
struct ParamInfo {
  ParamValue default_value;  // 0
  int32_t kind;              // 8
  union {                    // 12
    float minimum;           // slider: shown range
    int32_t item_count;      // menu: at most 10
    uint8_t framed;          // group: drawn as a framed box
  };
  union {  // 16
    struct {
      float maximum;     // 16, slider
      int32_t decimals;  // 20, slider: decimal places shown
    };
    char items[10][20];  // 16, menu item texts
  };
  char label[40];  // 216
  int32_t x;       // 256, panel position in dialog pixels
  int32_t y;       // 260
  int32_t width;   // 264
  int32_t height;  // 268
  uint8_t shown;   // 272
  uint8_t padding[3];
};
static_assert(sizeof(ParamInfo) == 276);
static_assert(offsetof(ParamInfo, kind) == 8 && offsetof(ParamInfo, minimum) == 12);
static_assert(offsetof(ParamInfo, maximum) == 16 && offsetof(ParamInfo, decimals) == 20);
static_assert(offsetof(ParamInfo, items) == 16 && offsetof(ParamInfo, label) == 216);
static_assert(offsetof(ParamInfo, x) == 256 && offsetof(ParamInfo, height) == 268 && offsetof(ParamInfo, shown) == 272);

// One source or destination frame. Row i starts at data + i * stride; the
// stride is negative when the rows run bottom-up in memory.
struct VideoFrame {
  uint8_t* data;
  int32_t width;
  int32_t height;
  int32_t stride;
  int32_t bytes_per_pixel;  // 4 from every host: blue, green, red, alpha
  int32_t reserved[2];
  int32_t tag;  // 0 ordinary pixels, 2 YUV with the luma in byte 0
};
static_assert(sizeof(void*) != 4 || sizeof(VideoFrame) == 32);
static_assert(sizeof(void*) != 4 || (offsetof(VideoFrame, width) == 4 && offsetof(VideoFrame, stride) == 12 &&
                                     offsetof(VideoFrame, bytes_per_pixel) == 16 && offsetof(VideoFrame, tag) == 28));

// Frame information built by the host for every Process call (48 bytes).
struct FrameInfo {
  int32_t size;          // 48
  int32_t valid_mask;    // 31
  double progress;       // 0 at the first frame, 1 at the end
  double time;           // seconds
  double duration;       // time / progress, 1.0 when progress is not above 0
  double frame_rate;     // frames per second, 0 when unknown
  int32_t frame_number;  // time * rate, cut toward zero
  int32_t closing;       // 3
};
static_assert(sizeof(FrameInfo) == 48);
static_assert(offsetof(FrameInfo, progress) == 8 && offsetof(FrameInfo, time) == 16 &&
              offsetof(FrameInfo, duration) == 24 && offsetof(FrameInfo, frame_rate) == 32 &&
              offsetof(FrameInfo, frame_number) == 40 && offsetof(FrameInfo, closing) == 44);

struct ImageBuffer;
struct IVideoEffect;
struct IFrameProcessor;

struct IEffectLibrary : IUnknown {
  virtual const char* FXLIB_MEMBER GetName() = 0;
  // A new effect with count 1, or null outside 0..count-1.
  virtual IVideoEffect* FXLIB_MEMBER CreateEffect(int index) = 0;
  // The help window's handle as an integer, 0 when no help could be shown.
  virtual intptr_t FXLIB_MEMBER ShowHelp(HWND parent, int context_id) = 0;
  virtual void* FXLIB_MEMBER Reserved() = 0;  // null in every library
  virtual IFrameProcessor* FXLIB_MEMBER CreateFrameProcessor() = 0;
};

struct IVideoHost;

struct IVideoEffect : IUnknown {
  virtual const char* FXLIB_MEMBER GetName() = 0;
  virtual uint32_t FXLIB_MEMBER GetFlags() = 0;
  // False past the last parameter; parameters are numbered from 0 without gaps.
  virtual bool FXLIB_MEMBER GetParamInfo(int index, ParamInfo* out) = 0;
  // Filters ignore source B (hosts of filters pass null).
  virtual bool FXLIB_MEMBER Process(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                                    VideoFrame* destination, const FrameInfo* info) = 0;
  // Null for any index outside 0..count-1.
  virtual const char* FXLIB_MEMBER GetPresetName(int index) = 0;
  virtual bool FXLIB_MEMBER GetPresetValue(int preset, int param, ParamValue* out) = 0;
};

struct IFrameProcessor : IUnknown {
  virtual bool FXLIB_MEMBER Copy(const VideoFrame* source, VideoFrame* destination) = 0;
  // mode 0 nearest, 1 linear, 2 cubic, any other value linear.
  virtual bool FXLIB_MEMBER Resize(const VideoFrame* source, VideoFrame* destination, int mode) = 0;
  // Packed 4:2:2 YCbCr (2 bytes a pixel) to 4-byte pixels with the given alpha.
  virtual bool FXLIB_MEMBER Convert24To32(const VideoFrame* source, VideoFrame* destination, unsigned char alpha) = 0;
  // 4-byte pixels to packed 4:2:2 YCbCr.
  virtual bool FXLIB_MEMBER Convert32To24(const VideoFrame* source, VideoFrame* destination) = 0;
  virtual ~IFrameProcessor() = default;
};

// Implemented by the host.
struct IVideoHost : IUnknown {
  // Copies the 8-byte value of parameter `index` into `value` when the index is
  // one of the effect's parameters and `kind` is its kind; otherwise false and
  // the cell is left as it was.
  virtual bool FXLIB_MEMBER GetParam(int index, void* value, int kind) = 0;
  // Called by no library; hosts answer false, 0, false and nothing.
  virtual bool FXLIB_MEMBER Reserved4(int32_t a, int32_t b, int32_t c) = 0;
  virtual int32_t FXLIB_MEMBER Reserved5(int32_t a, int32_t b) = 0;
  virtual bool FXLIB_MEMBER Reserved6(int32_t a, int32_t b) = 0;
  virtual void FXLIB_MEMBER Reserved7(int32_t a, int32_t b) = 0;
};

// Optionally offered by a host through QueryInterface on its IVideoHost.
// Results are not used: success is read from the pointer stored.
struct IVideoAllocator : IUnknown {
  virtual bool FXLIB_MEMBER Allocate(void** out, int size) = 0;
  virtual void FXLIB_MEMBER Free(void* memory) = 0;
  // Stores the pixel address in image->pixels and the row stride in bytes.
  virtual bool FXLIB_MEMBER AllocateImage(ImageBuffer* image, int width, int height, int bytes_per_pixel,
                                          int* stride) = 0;
  virtual void FXLIB_MEMBER FreeImage(void* pixels) = 0;
};

// The only export of every effect library (C linkage, undecorated): a new
// library object with count 1 on every call, null when memory runs out.
using GetEffectsLibraryFn = IEffectLibrary* (*)();

// QueryInterface as every protocol object answers it: E_FAIL for a null out
// pointer; IUnknown or `own` gives the object with a reference added; any
// other identifier E_NOINTERFACE with null stored.
inline HRESULT QueryOwnInterface(IUnknown* self, const GUID& own, REFIID iid, void** out) {
  if (out == nullptr) return E_FAIL;
  *out = nullptr;
  if (!fx::SameGuid(iid, kIidUnknown) && !fx::SameGuid(iid, own)) return E_NOINTERFACE;
  *out = self;
  self->AddRef();
  return S_OK;
}

}  // namespace effectlib
