// TemplatePage: the property page of a template class, a dialog that holds
// the kit's controls at fixed places. Control objects are bound to them, one
// per field of the class's record; every change goes into the page's copy
// of the record and, when the user made it, to the effect object at once.
#pragma once

#include <windows.h>

#include <array>
#include <cstring>
#include <span>

#include "effecthost/frame_handoff.h"
#include "effecthost/panel_math.h"
#include "effecthost/template_page_layout.h"
#include "effecthost/win/adapter_effect.h"
#include "effecthost/win/control_kit.h"
#include "effecthost/win/effect_library_loader.h"

namespace effecthost {

// The Layout tables drive the class: index i joins a control object to its dialog ids and to a
// byte offset in m_props, the page's record copy. InitControls has to attach the objects before
// ShowProps fills them. Edits come back through OnPageMessage or the owner callbacks, which look
// up the id, write the field and call Apply.
template <const auto& kClasses, int kRow, class Record>
class TemplatePage : public fx::dxt::PluginPage<TemplatePage<kClasses, kRow, Record>, Record,
                                                kClasses[kRow].page_clsid, AdapterPageIds<kClasses, kRow>::value>,
                     public KnobOwner,
                     public ColorOwner {
 public:
  using Base = fx::dxt::PluginPage<TemplatePage, Record, kClasses[kRow].page_clsid,
                                   AdapterPageIds<kClasses, kRow>::value>;
  using Layout = TemplatePageLayout<Record>;
  static constexpr size_t kKnobs = std::size(Layout::kKnobs);
  static constexpr size_t kSwatches = std::size(Layout::kSwatches);

  TemplatePage() : Base(Record{}) {
    const HINSTANCE module = fx::com::ThisModule().GetResourceInstance();
    // A dialog can't create a control whose window class is unknown, so the classes are registered
    // here, before the page has a window.
    for (const char* name : {kKnobClass, kBitButtonClass, kTitleClass}) RegisterControlClass(module, name);
    if (kSwatches > 0)
      for (const char* name : {kColorClass, kDropperClass}) RegisterControlClass(module, name);
  }
  ~TemplatePage() {
    // Balances the AddRef in InitControls; the pointer is still null if that never obtained a
    // library.
    if (library_) library_->Release();
  }

  STDMETHOD(Help)(LPCOLESTR) override {
    // Without a library no help appears, yet the call still reports success.
    if (library_) library_->ShowHelp(this->m_hWnd, kClasses[kRow].help_context);
    return S_OK;
  }

  void InitControls() {
    // The reference is taken once, however often this runs. If no library was there, the next call
    // asks again.
    if (!library_ && (library_ = TheLoader().Root())) library_->AddRef();
    BitmapCache& cache = TheBitmapCache();
    const HWND page = this->m_hWnd;
    title_.Attach(page, kTemplateTitleId);
    help_.Attach(page, kTemplateHelpId, cache.Get(kHelpBitmap));
    for (size_t i = 0; i < kKnobs; ++i)
      knobs_[i].Attach(this, page, Layout::kKnobs[i].knob, Layout::kKnobs[i].edit, cache.Get(kKnobBitmap),
                       kKnobFrames);
    for (size_t i = 0; i < kSwatches; ++i) {
      const SwatchBinding& b = Layout::kSwatches[i];
      swatches_[i].Attach(this, page, b.swatch, b.dropper, cache.Get(kSwatchBitmap));
      // The dropper receives its swatch's address, so it is attached second; both are members and
      // stay put as long as the page does.
      droppers_[i].Attach(this, page, b.dropper, &swatches_[i], cache.Get(kDropperBitmap), cache.Cursor());
    }
  }
  // The record copy into the controls; the setters report as the owner's own.
  void ShowProps() {
    // The edit boxes aren't filled here: OnKnobChange writes their percent text when the knob
    // reports its new value.
    for (size_t i = 0; i < kKnobs; ++i) knobs_[i].SetValue(Field<float>(Layout::kKnobs[i].offset));
    for (size_t i = 0; i < kSwatches; ++i) swatches_[i].SetColor(Field<uint32_t>(Layout::kSwatches[i].offset));
  }
  BOOL OnPageMessage(UINT msg, WPARAM wp, LPARAM, LRESULT&) {
    if (msg != WM_COMMAND) return FALSE;
    const int id = LOWORD(wp);
    if (id == kTemplateHelpId) {
      Help(nullptr);
      return TRUE;
    }
    // A typed value is taken when the box loses focus, so half-typed numbers aren't applied.
    if (HIWORD(wp) != EN_KILLFOCUS) return FALSE;
    for (size_t i = 0; i < kKnobs; ++i) {
      if (Layout::kKnobs[i].edit != id) continue;
      char text[64] = {};
      GetDlgItemTextA(this->m_hWnd, id, text, sizeof text);
      // Percent typed, kept within the knob's range before it is stored.
      const float v = NumberFromText(0, 100, text);
      SetField(Layout::kKnobs[i].offset, v);
      // Moving the knob also brings the edit text back to its standard form through OnKnobChange.
      // That isn't a user change, so Apply is called explicitly below.
      knobs_[i].SetValue(v);
      this->Apply();
      return TRUE;
    }
    return FALSE;
  }

  // KnobOwner, ColorOwner.
  void OnKnobChange(KnobControl* knob, bool by_user) override {
    for (size_t i = 0; i < kKnobs; ++i) {
      if (Layout::kKnobs[i].knob != knob->id()) continue;
      SetField(Layout::kKnobs[i].offset, knob->value());
      SetDlgItemTextA(this->m_hWnd, Layout::kKnobs[i].edit, PercentText(knob->value()).c_str());
      // Without this test, filling the controls in ShowProps would apply the record once per knob.
      if (by_user) this->Apply();
      return;
    }
  }
  void OnSwatchColor(ColorControl* swatch, bool by_user) override { StoreColour(swatch->id(), swatch->color(), by_user); }
  void OnDropperColor(DropperControl* dropper, bool by_user) override {
    StoreColour(dropper->id(), dropper->color(), by_user);
  }
  void OnDropper(bool finished) override {
    // The bypass is on from the start of a pick until it finishes.
    SetEyedropperBypass(!finished);
    if constexpr (RecordLayout<Record>::kDropper != DropperRule::kNone) {
      auto* bytes = reinterpret_cast<uint8_t*>(&this->m_props);
      // Each call flips the byte: 0 becomes 1 and any other value becomes 0. A byte that starts at
      // 0 is therefore 1 during the pick and 0 after it, so the record differs at both Apply
      // calls.
      bytes[RecordLayout<Record>::kDropperOffset] = bytes[RecordLayout<Record>::kDropperOffset] ? 0 : 1;
    }
    this->Apply();
  }

  const Record& record() const { return this->m_props; }
  const KnobControl& knob(size_t i) const { return knobs_[i]; }
  const TitleControl& title() const { return title_; }

 private:
  // T must have the size of the field at the offset. Copying bytes avoids any demand on the
  // alignment or declared type of the field.
  template <class T>
  T Field(uint16_t offset) const {
    T v;
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(&this->m_props) + offset, sizeof v);
    return v;
  }
  template <class T>
  void SetField(uint16_t offset, T v) {
    std::memcpy(reinterpret_cast<uint8_t*>(&this->m_props) + offset, &v, sizeof v);
  }
  // The colour field of the swatch or eyedropper `id`.
  void StoreColour(int id, COLORREF colour, bool by_user) {
    for (size_t i = 0; i < kSwatches; ++i) {
      const SwatchBinding& b = Layout::kSwatches[i];
      // Swatch and dropper share one field, so either id leads to it; the first match ends the
      // search.
      if (b.swatch != id && b.dropper != id) continue;
      SetField(b.offset, static_cast<uint32_t>(colour));
      if (by_user) this->Apply();
      return;
    }
  }

  TitleControl title_;
  BitButton help_;
  // A plain array needs at least one knob in the layout, whereas the std::array members below also
  // allow a class without swatches.
  KnobControl knobs_[kKnobs];
  std::array<ColorControl, kSwatches> swatches_;
  // Declared after swatches_, so the droppers are destroyed before the swatches they were given.
  std::array<DropperControl, kSwatches> droppers_;
  ::effectlib::IEffectLibrary* library_ = nullptr;
};

}  // namespace effecthost
