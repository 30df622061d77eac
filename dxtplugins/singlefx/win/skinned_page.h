// The skinned page the five single-effect plug-ins share: bitmap sliders,
// read-only edits, combo boxes, a hint picture, and per plug-in the
// letterbox colour area or the blur link button. Each page is this code and
// a PageLayout naming its controls and the record fields they edit.
#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <span>

#include "dxtplugins/singlefx/page_math.h"
#include "platform/dxt/gdiplus.h"

namespace singlefx {

// Resource and control ids of the page (dialog 107).
enum PageIds : int {
  kSkinBitmap = 209,
  kFilledBitmap = 210,
  kEmptyBitmap = 211,
  kStripBitmap = 218,  // the letterbox colour strip
  kUnlinkedBitmap = 218,
  kLinkedBitmap = 219,
  kDropperBitmap = 220,
  kDropperCursor = 232,
  kDefaultHint = 216,
  kSkinControl = 200,
  kExtraControl = 228,  // the colour area or the link button
  kHintControl = 232,
  kSiteArea = 233,
  kRenderSettingsBox = 234,
  kSiteString = 150,  // the maker's web address
};

struct SliderRow {
  int id;
  size_t field;  // offset of its double in the record
  double lo, hi;
  int mode;  // the drag mode
  int hint;
  int edit, edit_hint;
};

struct ComboRow {
  int id;
  size_t field;  // offset of its int32
  UINT first_string;
  int count;
  int hint;
};

enum class PageExtra { None, ColorArea, LinkButton };

struct PageLayout {
  std::span<const SliderRow> sliders;  // top to bottom
  std::span<const ComboRow> combos;    // in fill order
  size_t render_settings;
  size_t key_field;  // the value the keys step
  PageExtra extra = PageExtra::None;
  size_t extra_field = 0;  // red (then green, blue) or linked
  int extra_hint = 0;
  int first_hint = 212, hint_count = 6;
  int seed_slider = 0;  // the slider whose drag takes a new seed
  size_t seed_field = 0;
};

// What the page asks of the system, so that tests can answer instead:
// an object given to the page may answer IID_IPageSeams.
struct IPageSeams : public IUnknown {
  // The colour dialog, fully open at `color`; TRUE with the chosen colour on OK.
  virtual BOOL STDMETHODCALLTYPE ChooseColour(HWND owner, COLORREF* color) = 0;
  virtual void STDMETHODCALLTYPE OpenAddress(HWND owner, const wchar_t* address) = 0;
  virtual LONG STDMETHODCALLTYPE Seconds() = 0;  // the clock
  virtual void STDMETHODCALLTYPE CursorPos(POINT* at) = 0;
};
// {4F0C2C53-8E0B-4C7A-9C1B-6E2A51D7B3A4}
inline constexpr IID IID_IPageSeams = {0x4f0c2c53, 0x8e0b, 0x4c7a, {0x9c, 0x1b, 0x6e, 0x2a, 0x51, 0xd7, 0xb3, 0xa4}};

class SkinnedPage {
 public:
  SkinnedPage(const PageLayout& layout, void* record, size_t record_size)
      : layout_(layout), record_(static_cast<unsigned char*>(record)), record_size_(record_size) {}
  ~SkinnedPage() { Free(); }
  SkinnedPage(const SkinnedPage&) = delete;
  SkinnedPage& operator=(const SkinnedPage&) = delete;

  // WM_INITDIALOG: controls filled, pictures and cursors loaded.
  void Init(HWND page, IUnknown* object, std::function<void()> apply);
  // Every control from the record (Refresh after the record was read).
  void Show();
  // The page's own messages; TRUE when handled.
  BOOL OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);

  int mode() const { return mode_; }

 private:
  double Value(size_t field) const;
  void SetValue(size_t field, double v);
  int Int(size_t field) const;
  void SetInt(size_t field, int v);

  void Free();
  HWND Item(int id) const { return GetDlgItem(page_, id); }
  RECT ScreenRect(int id) const;
  POINT Cursor() const;
  LONG Seconds() const;
  void ShowHint(int hint);
  void ShowValue(const SliderRow& s);
  void ShowLink();
  void Redraw(int id) const { InvalidateRect(Item(id), nullptr, FALSE); }

  void Press();
  void Move(bool release);
  void SliderFromPointer(const SliderRow& s, int x);
  void TrackColor(POINT at, bool press);
  void KeyDown(unsigned key);
  void OnCommand(int id, int code);
  void DrawSlider(const DRAWITEMSTRUCT& item, const SliderRow& s) const;
  void DrawColorArea(const DRAWITEMSTRUCT& item) const;
  const SliderRow* SliderById(int id) const;
  const SliderRow* SliderByMode(int mode) const;
  static LRESULT CALLBACK SliderProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

  const PageLayout& layout_;
  unsigned char* record_;
  size_t record_size_;
  HWND page_ = nullptr;
  IPageSeams* seams_ = nullptr;
  std::function<void()> apply_;
  int mode_ = 0;
  HBITMAP filled_ = nullptr, empty_ = nullptr, skin_ = nullptr, strip_ = nullptr, dropper_ = nullptr;
  HBITMAP links_[2] = {};
  HBITMAP hints_[8] = {};
  HCURSOR hand_ = nullptr, arrow_ = nullptr, dropper_cursor_ = nullptr;
  fx::dxt::GdiplusSession gdiplus_;
};

}  // namespace singlefx
