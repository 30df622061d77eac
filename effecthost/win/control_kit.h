// The adapter pages' owner-drawn controls: each object is bound to one child
// window of its registered class (window byte 0 holds the object) and draws
// it from 32-bit premultiplied bitmaps that the process-wide cache loads.
// Value controls report to an owner; `by_user` tells a user's change from
// the owner's own setting.
#pragma once

#include <windows.h>

namespace effecthost {

// Up to 20 bitmaps of this module by resource id, and the eyedropper cursor.
class BitmapCache {
 public:
  static constexpr int kCapacity = 20;
  void Init(HINSTANCE module);
  // The cached bitmap of `id`, else loaded and kept; null when it cannot be
  // loaded or the cache is full.
  HBITMAP Get(int id);
  HCURSOR Cursor() const { return cursor_; }
  int Count() const { return count_; }
  // Deletes every kept bitmap.
  void Clear();

 private:
  HINSTANCE module_ = nullptr;
  HCURSOR cursor_ = nullptr;
  int ids_[kCapacity] = {};
  HBITMAP bitmaps_[kCapacity] = {};
  int count_ = 0;
};
BitmapCache& TheBitmapCache();

// Keeps the module in the cache, loads the cursor and registers the seven
// control classes. At process attach.
void RegisterControls(HINSTANCE module);
// At process detach: the classes and the cached bitmaps go.
void UnregisterControls();
// One control class registered with `module`; nothing changes when it exists.
void RegisterControlClass(HINSTANCE module, const char* name);

inline constexpr char kBitButtonClass[] = "Ostrany BitButton";
inline constexpr char kKnobClass[] = "Ostrany Knob";
inline constexpr char kColorClass[] = "Ostrany Color";
inline constexpr char kDropperClass[] = "Ostrany Dropper";
inline constexpr char kXYClass[] = "Ostrany XYControl";
inline constexpr char kTitleClass[] = "Ostrany Title";
inline constexpr char kSliderClass[] = "Ostrany Slider";

inline constexpr int kKnobBitmap = 201, kHandleBitmap = 202, kHelpBitmap = 206, kDropperBitmap = 231,
                     kPositionBitmap = 233, kSwatchBitmap = 236, kDropperCursor = 207;

// What every bound window's procedure calls.
class BoundControl {
 public:
  virtual ~BoundControl() = default;
  virtual LRESULT OnMessage(HWND window, UINT msg, WPARAM wp, LPARAM lp) = 0;

 protected:
  static void Bind(HWND window, BoundControl* control);
};

class BitButton : public BoundControl {
 public:
  enum State { kNormal = 0, kHover = 1, kPressed = 2, kPressedOutside = 3 };
  bool Create(HWND parent, int id, HBITMAP bitmap, int x, int y);
  bool Attach(HWND parent, int id, HBITMAP bitmap);
  void Destroy();
  HWND window() const { return window_; }
  int id() const { return id_; }
  int state() const { return state_; }
  LRESULT OnMessage(HWND window, UINT msg, WPARAM wp, LPARAM lp) override;

 protected:
  virtual void Paint(HDC dc);
  virtual void OnMouseMove(POINT p);
  virtual void OnButtonDown(POINT p);
  virtual void OnButtonUp();
  void SetState(int state);
  void Repaint();
  void BlendState(HDC dc);

  HWND parent_ = nullptr, window_ = nullptr;
  int id_ = 0;
  HBITMAP bitmap_ = nullptr;
  RECT client_ = {};
  int state_ = kNormal;
};

class TitleControl : public BoundControl {
 public:
  bool Create(HWND parent, int id, int x, int y, int width, int height, const char* text);
  bool Attach(HWND parent, int id);
  HWND window() const { return window_; }
  // The text's size in the title font; 0 x 0 for no text or no font.
  static SIZE Measure(const char* text);
  // The character height the last paint drew with.
  int drawn_height() const { return drawn_height_; }
  LRESULT OnMessage(HWND window, UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  HWND window_ = nullptr;
  RECT client_ = {};
  int drawn_height_ = 0;
};

class SliderControl;
struct SliderOwner {
  virtual void OnSliderChange(SliderControl* slider) = 0;
};

// A horizontal slider: a 112 x 28 track with a 28 x 28 thumb travelling 84
// pixels. Its bitmap holds the thumb at (0, 0), the empty track at (0, 28)
// and the filled track at (0, 56).
class SliderControl : public BoundControl {
 public:
  // Binds to the parent's child `id` and sizes it to the track's hit area.
  bool Attach(SliderOwner* owner, HWND parent, int id, HBITMAP bitmap);
  float value() const { return value_; }
  HWND window() const { return window_; }
  LRESULT OnMessage(HWND window, UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void Follow(int x);
  HWND window_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  float value_ = 0;
  bool dragging_ = false;
  POINT grab_ = {};
  SliderOwner* owner_ = nullptr;
};

class KnobControl;
class XYControl;
class ColorControl;
class DropperControl;

struct KnobOwner {
  virtual void OnKnobChange(KnobControl* knob, bool by_user) = 0;
};
struct XYOwner {
  virtual void OnXYChange(XYControl* control, bool by_user) = 0;
};
struct ColorOwner {
  virtual void OnDropperColor(DropperControl* dropper, bool by_user) = 0;
  virtual void OnSwatchColor(ColorControl* swatch, bool by_user) = 0;
  virtual void OnDropper(bool finished) = 0;
};

class KnobControl : public BoundControl {
 public:
  bool Attach(KnobOwner* owner, HWND parent, int id, int edit_id, HBITMAP bitmap, int frames);
  bool SetValue(float value);
  float value() const { return value_; }
  int id() const { return id_; }
  HWND window() const { return window_; }
  int frame() const;
  void Destroy();
  LRESULT OnMessage(HWND window, UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void DragStep(int y);
  int id_ = 0;
  HBITMAP bitmap_ = nullptr;
  HWND window_ = nullptr, edit_ = nullptr, caption_ = nullptr;
  RECT client_ = {};
  int frames_ = 1;
  float value_ = -1;
  bool dragging_ = false;
  int start_y_ = 0;
  float start_value_ = 0;
  KnobOwner* owner_ = nullptr;
};

class XYControl : public BoundControl {
 public:
  bool Attach(XYOwner* owner, HWND parent, HBITMAP background, HBITMAP handle, int id, int x_edit, int y_edit);
  bool SetPos(float x, float y);
  float x() const { return x_; }
  float y() const { return y_; }
  int id() const { return id_; }
  HWND window() const { return window_; }
  RECT handle_rect() const { return handle_rect_; }
  void Destroy();
  LRESULT OnMessage(HWND window, UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void PlaceHandle();
  int id_ = 0;
  HWND window_ = nullptr, caption_ = nullptr, x_label_ = nullptr, y_label_ = nullptr;
  RECT client_ = {}, inner_ = {}, handle_rect_ = {};
  int handle_w_ = 0, handle_h_ = 0, travel_w_ = 0, travel_h_ = 0;
  HBITMAP background_ = nullptr, handle_ = nullptr;
  float x_ = -1, y_ = -1;
  POINT grab_ = {};
  bool dragging_ = false;
  int state_ = BitButton::kNormal;
  XYOwner* owner_ = nullptr;
};

class ColorControl : public BitButton {
 public:
  bool Attach(ColorOwner* owner, HWND parent, int id, int partner_id, HBITMAP bitmap);
  void SetColor(COLORREF colour);
  COLORREF color() const { return colour_; }
  void Destroy();

 protected:
  void Paint(HDC dc) override;
  void OnButtonUp() override;

 private:
  COLORREF colour_ = 0x505050;
  HWND caption_ = nullptr;
  RECT colour_rect_ = {};
  ColorOwner* owner_ = nullptr;
};

class DropperControl : public BitButton {
 public:
  bool Attach(ColorOwner* owner, HWND parent, int id, ColorControl* swatch, HBITMAP bitmap, HCURSOR cursor);
  COLORREF color() const { return colour_; }
  bool picking() const { return picking_; }

 protected:
  void OnMouseMove(POINT p) override;
  void OnButtonDown(POINT p) override;
  void OnButtonUp() override;
  LRESULT OnMessage(HWND window, UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  HCURSOR cursor_ = nullptr;
  COLORREF colour_ = 0x505050;
  bool picking_ = false;
  ColorOwner* owner_ = nullptr;
  ColorControl* swatch_ = nullptr;
};

// The colour chooser's 16 custom colours, shared by every swatch of the process.
COLORREF* CustomColours();

}  // namespace effecthost
