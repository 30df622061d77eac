/*
 * Turns an effect's parameter descriptions into child controls of a parent window and carries
 * values both ways. Build asks the effect for one description per index, gives that entry a run of
 * control ids and creates its windows. Refresh pushes the record cells into the controls; control
 * callbacks and OnCommand find the entry by id and send the new value through Store to the owner,
 * followed by Apply. An entry's index is also its cell index. Create has to run before Build, and
 * the header flags must be set by then, because Build ends by making the header.
 */
#include "effecthost/win/param_panel.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace effecthost {

using ::effectlib::ParamInfo;
using ::effectlib::ParamValue;

namespace {

// A null window gives an empty string, and longer text is cut to 63 characters so that the
// terminator fits.
std::string WindowString(HWND window) {
  char text[64] = {};
  if (window) GetWindowTextA(window, text, sizeof text);
  return text;
}

void SetText(HWND window, const std::string& text) {
  if (window) SetWindowTextA(window, text.c_str());
}

constexpr DWORD kEditStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_CENTER | ES_AUTOHSCROLL;
constexpr DWORD kCustomStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

}  // namespace

ParamPanel::ParamPanel() = default;

// Destroy covers only the entries, so the title and help windows go separately. A parent window
// takes its children down with it, which is why the handles are tested with IsWindow first.
ParamPanel::~ParamPanel() {
  Destroy();
  if (help_.window() && IsWindow(help_.window())) help_.Destroy();
  if (title_window_ && IsWindow(title_window_)) DestroyWindow(title_window_);
  if (effect_) effect_->Release();
}

void ParamPanel::Create(HWND parent, int x0, int y0, HINSTANCE module, PanelOwner* owner,
                        ::effectlib::IVideoEffect* effect, ParamValue* cells, int cell_count, BitmapCache* cache) {
  parent_ = parent;
  x0_ = x0;
  y0_ = y0;
  module_ = module;
  owner_ = owner;
  // The new reference is taken before the old one is dropped: passing the same effect again could
  // otherwise free it in between.
  if (effect) effect->AddRef();
  if (effect_) effect_->Release();
  effect_ = effect;
  cells_ = cells;
  // Without cells the count becomes 0, which turns off reading in Refresh and writing in Store.
  cell_count_ = cells ? std::max(0, cell_count) : 0;
  cache_ = cache;
  width_ = 0;
}

HWND ParamPanel::Child(const char* cls, const char* text, DWORD style, DWORD ex_style, int x, int y, int w, int h,
                       int id) {
  HWND c = CreateWindowExA(ex_style, cls, text, style, x, y, w, h, parent_,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), module_, nullptr);
  // Plain child windows start with the system font, so the parent's font is handed on to each one.
  if (c) SendMessageA(c, WM_SETFONT, SendMessageA(parent_, WM_GETFONT, 0, 0), FALSE);
  return c;
}

void ParamPanel::Build() {
  Destroy();
  // Ids restart on every build, so the same descriptions get the same ids again.
  next_id_ = kFirstControlId;
  width_ = 0;
  if (!effect_) return;
  int right = 0;
  // The list ends at the first index the effect refuses, or at kMaxEntries.
  for (int index = 0; count_ < kMaxEntries; ++index) {
    auto entry = std::make_unique<PanelEntry>();
    ParamInfo& info = entry->info;
    std::memset(&info, 0, sizeof info);
    // Set ahead of the call, so it holds for an effect that leaves decimals unwritten.
    info.decimals = 1;
    if (!effect_->GetParamInfo(index, &info)) break;
    // The label is used as a C string later, so it is terminated here whatever the effect wrote.
    info.label[sizeof info.label - 1] = 0;
    entry->kind = info.kind;
    if (info.kind == kMenu) info.item_count = MenuItemCount(info.item_count);
    if (info.kind == kNumber) info.decimals = Decimals(info.decimals);
    // The entry has to be in place and counted before MakeEntry, which reads it by index, and
    // before any control callback, which searches only up to count_.
    entries_[count_++] = std::move(entry);
    // Building puts the described defaults into the covered cells. A caller that wants other
    // values shown writes them after Build and then calls Refresh.
    if (index < cell_count_) owner_->SetParamValue(index, info.default_value);
    MakeEntry(index);
    const Extent e = EntryExtent(info.kind, info.width, info.height);
    // An entry with an empty extent doesn't widen the panel, whatever its x.
    if (e.right > 0 || e.bottom > 0) right = std::max(right, info.x + e.right);
  }
  // The width is at least 180: a rightmost edge of 150 gives 180, one of 330 stays 330.
  // BuildHeader places the help button from it, so it comes last.
  width_ = std::max(right, 180);
  BuildHeader();
}

void ParamPanel::MakeEntry(int index) {
  PanelEntry& e = *entries_[index];
  ParamInfo& info = e.info;
  // Parameters start 42 pixels below y0_, clear of the 31-pixel title. With y0_ = 10 and info.y =
  // 90 the control sits at 142.
  const int x = x0_ + info.x, y = y0_ + 42 + info.y, n = next_id_;
  const ParamValue value = info.default_value;
  const int ids = EntryIdCount(e.kind, info.framed != 0);
  e.first_id = n;
  // The range is inclusive. With n = 100 and three ids it is 100 to 102 and the next entry starts
  // at 103; with no ids last_id is 99, so no command can match.
  e.last_id = n + ids - 1;
  next_id_ += ids;
  const char* label = info.label;
  switch (e.kind) {
    case kPoint:
      e.windows[0] = Child(kXYClass, label, kCustomStyle, WS_EX_NOPARENTNOTIFY, x, y, 198, 30, n);
      e.windows[1] = Child("EDIT", "", kEditStyle, WS_EX_CLIENTEDGE | WS_EX_NOPARENTNOTIFY, x + 48, y, 66, 17, n + 1);
      e.windows[2] = Child("EDIT", "", kEditStyle, WS_EX_CLIENTEDGE | WS_EX_NOPARENTNOTIFY, x + 48, y + 20, 66, 17, n + 2);
      // Attach is given ids, not handles, so the three windows are created first. The order n, n +
      // 1, n + 2 is what OnCommand relies on to tell x from y.
      e.xy.Attach(this, parent_, cache_->Get(kPositionBitmap), cache_->Get(kHandleBitmap), n, n + 1, n + 2);
      e.xy.SetPos(value.x(), value.y());
      break;
    case kMenu: {
      // The caption's id of -1 keeps it outside the entry's own id range.
      e.windows[2] = Child("STATIC", label, WS_CHILD | WS_VISIBLE, 0, x, y, info.width, 16, -1);
      e.windows[0] = Child("COMBOBOX", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                           WS_EX_NOPARENTNOTIFY, x, y + 18, info.width, 160, n);
      for (int i = 0; i < info.item_count; ++i) {
        // Item names may fill all 20 bytes without a terminator; the 21st byte supplies it.
        char item[21] = {};
        std::memcpy(item, info.items[i], 20);
        SendMessageA(e.windows[0], CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
      }
      SendMessageA(e.windows[0], CB_SETMINVISIBLE, std::max(1, static_cast<int>(info.item_count)), 0);
      SendMessageA(e.windows[0], CB_SETCURSEL, static_cast<WPARAM>(value.menu()), 0);
      break;
    }
    case kNumber:
      e.windows[0] = Child(kKnobClass, label, kCustomStyle, WS_EX_NOPARENTNOTIFY, x, y, 66, 30, n);
      e.windows[1] = Child("EDIT", "", kEditStyle, WS_EX_CLIENTEDGE | WS_EX_NOPARENTNOTIFY, x, y + 37, 48, 20, n + 1);
      e.knob.Attach(this, parent_, n, n + 1, cache_->Get(kKnobBitmap), kKnobFrames);
      e.knob.SetValue(value.slider());
      break;
    case kColour:
      e.windows[0] = Child(kColorClass, label, kCustomStyle, WS_EX_NOPARENTNOTIFY, x, y, 66, 30, n);
      e.windows[1] = Child(kDropperClass, label, kCustomStyle, WS_EX_NOPARENTNOTIFY, x, y + 20, 66, 15, n + 1);
      e.swatch.Attach(this, parent_, n, n + 1, cache_->Get(kSwatchBitmap));
      // The dropper keeps company with its swatch by address, so the swatch is attached first.
      // Entries live on the heap and don't move when entries_ is filled.
      e.dropper.Attach(this, parent_, n + 1, &e.swatch, cache_->Get(kDropperBitmap), cache_->Cursor());
      e.swatch.SetColor(value.colour());
      break;
    case kCheck:
      e.windows[0] = Child("BUTTON", label, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                           WS_EX_NOPARENTNOTIFY, x, y, info.width, 17, n);
      SendMessageA(e.windows[0], BM_SETCHECK, value.bytes[0] ? BST_CHECKED : BST_UNCHECKED, 0);
      break;
    case kGroup:
      // An unframed group creates no window; framed is also passed to EntryIdCount for the id
      // count.
      if (info.framed)
        e.windows[0] = Child("BUTTON", label, WS_CHILD | WS_VISIBLE | BS_GROUPBOX, WS_EX_NOPARENTNOTIFY, x, y,
                             info.width, info.height, n);
      break;
    default:
      break;  // a kind no library describes: no controls
  }
}

void ParamPanel::BuildHeader() {
  // The old help button and title are removed first, so repeated builds don't stack headers.
  if (help_.window()) help_.Destroy();
  if (title_window_ && IsWindow(title_window_)) DestroyWindow(title_window_);
  title_window_ = nullptr;
  int title_width = 0;
  if (flags_ & kPanelTitle) {
    const char* name = effect_ ? effect_->GetName() : nullptr;
    char bounded[260] = {};
    // Copying at most 259 characters into the zeroed buffer leaves the last byte as terminator.
    if (name) std::strncpy(bounded, name, sizeof bounded - 1);
    const SIZE s = TitleControl::Measure(name ? bounded : nullptr);
    // If no title is made, title_width stays 0 and the help button is placed as if there were
    // none.
    if (s.cx > 0 && title_.Create(parent_, kTitleId, x0_, y0_, s.cx, 31, bounded)) {
      title_width = s.cx;
      title_window_ = title_.window();
    }
  }
  if (flags_ & kPanelHelp)
    help_.Create(parent_, kHelpId, cache_ ? cache_->Get(kHelpBitmap) : nullptr, HelpButtonX(x0_, width_, title_width),
                 y0_ + 3);
}

// Entries without a cell keep what they show. Menu, colour and check values are recorded here,
// while those of knobs and points, with their edit texts, are set in OnKnobChange and OnXYChange.
// Nothing is stored or applied directly.
void ParamPanel::Refresh() {
  for (int i = 0; i < count_ && i < cell_count_; ++i) {
    PanelEntry& e = *entries_[i];
    const ParamValue v = cells_[i];
    switch (e.kind) {
      case kPoint: e.xy.SetPos(v.x(), v.y()); break;
      case kMenu:
        e.info.default_value = v;
        SendMessageA(e.windows[0], CB_SETCURSEL, static_cast<WPARAM>(v.menu()), 0);
        break;
      case kNumber: e.knob.SetValue(v.slider()); break;
      case kColour:
        e.info.default_value = v;
        e.swatch.SetColor(v.colour());
        break;
      case kCheck:
        e.info.default_value = v;
        SendMessageA(e.windows[0], BM_SETCHECK, v.bytes[0] ? BST_CHECKED : BST_UNCHECKED, 0);
        break;
      default: break;
    }
  }
}

// The value sent is the entry's default_value, so callers update that first. Indices past the
// cells are ignored.
void ParamPanel::Store(int index) {
  if (index >= 0 && index < cell_count_) owner_->SetParamValue(index, entries_[index]->info.default_value);
}

void ParamPanel::OnKnobChange(KnobControl* knob, bool by_user) {
  for (int i = 0; i < count_; ++i) {
    PanelEntry& e = *entries_[i];
    if (e.kind != kNumber || e.first_id != knob->id()) continue;
    SetText(e.windows[1], NumberText(e.info.minimum, e.info.maximum, knob->value(), e.info.decimals));
    e.info.default_value = ParamValue::Slider(knob->value());
    // Text and current value follow the knob in either case, but only a user's change is stored
    // and applied; values set by the program would otherwise be applied again.
    if (by_user && i < cell_count_) {
      Store(i);
      owner_->Apply();
    }
    return;
  }
}

void ParamPanel::OnXYChange(XYControl* control, bool by_user) {
  for (int i = 0; i < count_; ++i) {
    PanelEntry& e = *entries_[i];
    if (e.kind != kPoint || e.first_id != control->id()) continue;
    e.info.default_value = ParamValue::Point(control->x(), control->y());
    SetText(e.windows[1], PointXText(control->x()));
    SetText(e.windows[2], PointYText(control->y()));
    if (by_user && i < cell_count_) {
      Store(i);
      owner_->Apply();
    }
    return;
  }
}

void ParamPanel::OnSwatchColor(ColorControl* swatch, bool by_user) {
  for (int i = 0; i < count_; ++i) {
    PanelEntry& e = *entries_[i];
    if (e.kind != kColour || e.first_id != swatch->id()) continue;
    e.info.default_value = ParamValue::Colour(swatch->color());
    if (by_user && i < cell_count_) {
      Store(i);
      owner_->Apply();
    }
    return;
  }
}

void ParamPanel::OnDropperColor(DropperControl* dropper, bool by_user) {
  for (int i = 0; i < count_; ++i) {
    PanelEntry& e = *entries_[i];
    // The dropper has the id after its swatch, as MakeEntry assigned them.
    if (e.kind != kColour || e.first_id + 1 != dropper->id()) continue;
    e.info.default_value = ParamValue::Colour(dropper->color());
    if (by_user && i < cell_count_) {
      Store(i);
      owner_->Apply();
    }
    return;
  }
}

void ParamPanel::OnDropper(bool finished) { owner_->OnDropper(finished); }

bool ParamPanel::OnCommand(WPARAM wp, LPARAM) {
  const int id = LOWORD(wp), code = HIWORD(wp);
  if (id == kHelpId) {
    if (owner_) owner_->OnPanelCommand(4, 0);
    // False although the click was handled: no parameter changed.
    return false;
  }
  for (int i = 0; i < count_; ++i) {
    PanelEntry& e = *entries_[i];
    if (id < e.first_id || id > e.last_id) continue;
    ParamValue& v = e.info.default_value;
    switch (e.kind) {
      case kPoint: {
        // Edits count only when the box loses focus, not per keystroke; first_id is the XY control
        // itself, not an edit box.
        if (code != EN_KILLFOCUS || id == e.first_id) return false;
        const std::string text = WindowString(GetDlgItem(parent_, id));
        // Both coordinates start from the current value, so typing in one box leaves the other
        // unchanged.
        float x = v.x(), y = v.y();
        (id == e.first_id + 1 ? x : y) =
            id == e.first_id + 1 ? PointXFromText(text.c_str()) : PointYFromText(text.c_str());
        v = ParamValue::Point(x, y);
        Store(i);
        // v already holds the new point, and moving the control lets OnXYChange rewrite the typed
        // text in its standard form.
        e.xy.SetPos(x, y);
        break;
      }
      case kMenu: {
        if (code != CBN_SELCHANGE) return false;
        const LRESULT sel = SendMessageA(e.windows[0], CB_GETCURSEL, 0, 0);
        if (sel == CB_ERR) return false;
        v = ParamValue::Menu(static_cast<int32_t>(sel));
        Store(i);
        break;
      }
      case kNumber: {
        if (code != EN_KILLFOCUS || id != e.first_id + 1) return false;
        const std::string text = WindowString(e.windows[1]);
        const float k = NumberFromText(e.info.minimum, e.info.maximum, text.c_str());
        v = ParamValue::Slider(k);
        e.knob.SetValue(k);
        Store(i);
        break;
      }
      case kCheck: {
        // An auto check box flips itself before it reports the click, so this reads the new state.
        const bool on = SendMessageA(e.windows[0], BM_GETCHECK, 0, 0) == BST_CHECKED;
        v.bytes[0] = on ? 1 : 0;
        Store(i);
        break;
      }
      // Colours arrive through the swatch and dropper callbacks instead, and groups have no value.
      default:
        return false;
    }
    if (owner_) owner_->Apply();
    return true;
  }
  return false;
}

// Handles are cleared and count_ returns to 0, so a second call does nothing. The title and help
// button stay.
void ParamPanel::Destroy() {
  for (int i = 0; i < count_; ++i) {
    PanelEntry& e = *entries_[i];
    e.knob.Destroy();
    e.xy.Destroy();
    e.swatch.Destroy();
    for (HWND& w : e.windows) {
      if (w && IsWindow(w)) DestroyWindow(w);
      w = nullptr;
    }
    entries_[i].reset();
  }
  count_ = 0;
}

}  // namespace effecthost
