// ParamPanel: one group of controls per parameter a library effect
// describes, laid out on a property page from the descriptions, kept in step
// with the page's record copy. Every user change goes to the owner, which
// stores it in its copy and applies it.
#pragma once

#include <windows.h>

#include <memory>

#include "effecthost/panel_math.h"
#include "effecthost/win/control_kit.h"
#include "effectlib/framework/protocol.h"

namespace effecthost {

struct PanelEntry;

struct PanelOwner {
  // The entry's value into cell `index` of the record copy.
  virtual void SetParamValue(int index, const ::effectlib::ParamValue& value) = 0;
  // The page's property-page Apply (one override serves both).
  virtual HRESULT STDMETHODCALLTYPE Apply() = 0;
  virtual void OnDropper(bool finished) = 0;
  // 4: the help button.
  virtual void OnPanelCommand(int command, int argument) = 0;
};

// Header flags.
constexpr unsigned kPanelTitle = 1, kPanelHelp = 4;

class ParamPanel final : public KnobOwner, public XYOwner, public ColorOwner {
 public:
  ParamPanel();
  ~ParamPanel();
  ParamPanel(const ParamPanel&) = delete;
  ParamPanel& operator=(const ParamPanel&) = delete;

  // `cells` of the record copy, `cell_count` of them: entries at or past the
  // count are shown but never read or written.
  void Create(HWND parent, int x0, int y0, HINSTANCE module, PanelOwner* owner, ::effectlib::IVideoEffect* effect,
              ::effectlib::ParamValue* cells, int cell_count, BitmapCache* cache);
  void SetHeaderFlags(unsigned flags) { flags_ = flags; }
  void Build();
  void Refresh();
  // True when a parameter took a value from an edit box, combo box or check box.
  bool OnCommand(WPARAM wp, LPARAM lp);
  void Destroy();

  int entry_count() const { return count_; }
  int width() const { return width_; }
  const PanelEntry& entry(int i) const { return *entries_[i]; }

  void OnKnobChange(KnobControl* knob, bool by_user) override;
  void OnXYChange(XYControl* control, bool by_user) override;
  void OnDropperColor(DropperControl* dropper, bool by_user) override;
  void OnSwatchColor(ColorControl* swatch, bool by_user) override;
  void OnDropper(bool finished) override;

 private:
  void MakeEntry(int index);
  void BuildHeader();
  void Store(int index);
  HWND Child(const char* cls, const char* text, DWORD style, DWORD ex_style, int x, int y, int w, int h, int id);

  HWND parent_ = nullptr;
  int x0_ = 0, y0_ = 0;
  HINSTANCE module_ = nullptr;
  PanelOwner* owner_ = nullptr;
  ::effectlib::IVideoEffect* effect_ = nullptr;
  ::effectlib::ParamValue* cells_ = nullptr;
  int cell_count_ = 0;
  BitmapCache* cache_ = nullptr;
  std::unique_ptr<PanelEntry> entries_[kMaxEntries];
  int count_ = 0;
  int width_ = 0;
  int next_id_ = kFirstControlId;
  unsigned flags_ = 0;
  TitleControl title_;
  BitButton help_;
  HWND title_window_ = nullptr;
};

struct PanelEntry {
  ::effectlib::ParamInfo info;  // the value field is the entry's current value
  int kind = 0;
  int first_id = 0, last_id = -1;  // the ids it uses; none when last < first
  HWND windows[4] = {};            // control, edits, caption, as the kind makes them
  KnobControl knob;
  XYControl xy;
  ColorControl swatch;
  DropperControl dropper;
};

}  // namespace effecthost
