/*
 * Runs what the effects have in common, driven by the tables of one EffectSpec: parameters,
 * settings, editor state, help, section presets and the frame around each render. Construction
 * defines the parameters and then loads the default settings into them. Editor calls read and
 * write parameters by the ids in the spec and reach the tab dialog only while it exists. Render
 * prepares the frames, hands a RenderImages to the derived class's RenderWork and applies the
 * common tail when that succeeds.
 */
#include "mapfx/effects/pattern_effect.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "mapfx/core/effect/app.h"
#include "mapfx/effects/param_kinds.h"
#include "mapfx/settings/settings_file.h"
#include "platform/base/ascii.h"
#include "platform/base/le.h"

namespace fxeffects {

// The spec is kept by reference and its texts are handed on, so it must outlive the effect.
PatternEffect::PatternEffect(const EffectSpec& def) : def_(def) {
  effectType_ = def.type;
  const EffectTexts& t = def.texts;
  displayName = t.displayName;
  versionText = t.version;
  registryKey = t.registryKey;
  settingsHeader = t.settingsHeader;
  settingsExtension = t.extension;
  fileFilter = t.fileFilter;
  presetListName = t.presetList;
  veskerListName = t.veskerList;
  savedSettingsFolder = t.savedSettingsFolder;
  effectFolder = t.effectFolder;
  sectionPresetsFolder = t.sectionPresetsFolder;
  defaultSettingsName = t.defaultSettingsFile;
  baseFolder_ = FxProgramFolder;
  // The parameters have to exist, and baseFolder_ has to be set, before the defaults are loaded.
  // The qualified call shows that no override of a derived class can run this early.
  DefineParams(*this, def.params);
  PatternEffect::LoadDefaultSettings(nullptr, 0);
}

PatternEffect::~PatternEffect() { PatternEffect::DeleteControls(); }

// ---------------------------------------------------------------- parameter values

double PatternEffect::Double(int id, double progress) {
  CFxParam* p = FindParam(id);
  double v = 0;
  // The size check comes before the read because GetParamValue writes into a buffer of exactly
  // eight bytes. The 0 returned on failure is not clamped, so it can lie outside the parameter's
  // range.
  if (!p || p->GetValueSize() != 8 || !GetParamValue(id, progress, &v)) return 0;
  p->ClampValue(v);
  return v;
}

int PatternEffect::Int(int id, double progress) {
  CFxParam* p = FindParam(id);
  uint8_t v[4] = {};
  if (!p || p->GetValueSize() != 4 || !GetParamValue(id, progress, v)) return 0;
  return fx::le::I32(v);
}

// Reads the value buffer directly, so unlike Int it takes no progress.
int PatternEffect::CurrentInt(int id, int fallback) const {
  CFxParam* p = FindParam(id);
  return p && p->GetValueSize() == 4 ? fx::le::I32(p->GetValueBuffer()) : fallback;
}

int PatternEffect::Index(int value, int last) { return std::clamp(value, 0, last); }

int PatternEffect::GetFieldOptions() {
  int bits = 0;
  // Field i sets bit i, read at progress 0: the first and third switched on give 5.
  for (int i = 0; i < 3; ++i)
    if (Int(def_.service.fields[i], 0) != 0) bits |= 1 << i;
  return bits;
}

// ---------------------------------------------------------------- settings

int PatternEffect::LoadSettingsFile(const char* path, const int* ids, int n) {
  return fxsettings::LoadSettingsFile(*this, path, ids, n);
}

int PatternEffect::LoadDefaultSettings(const int* ids, int n) {
  return fxsettings::LoadDefaultSettings(*this, baseFolder_, def_.lastContentID, ids, n);
}

// Bit 1 of kinds asks for the keyable table, bit 4 for the vesker name and path, so 5 asks for
// both. The list needs room for as many entries as there are parameters. An id that matches both
// ways is still listed once, and the order is that of the parameters.
int PatternEffect::GetKeyableParams(int* list, int& count, int kinds) {
  count = 0;
  const int n = GetParamCount();
  if (n == 0 || n > kFxBlocksMax || !list || kinds == 0) return 0;
  const VeskerIDs* v = def_.vesker;
  for (int i = 0; i < n; ++i) {
    const int id = GetParamID(i);
    const bool keyable = (kinds & 1) && std::ranges::find(def_.keyable, id) != def_.keyable.end();
    const bool vesker = (kinds & 4) && v && (id == v->name || id == v->fullPath);
    if (keyable || vesker) list[count++] = id;
  }
  return count;
}

int PatternEffect::ImportExportSettings(int* ids, int& count, int) {
  if (!ids) return 0;
  EditorServices* services = GetEditorServices();
  const std::span<const ExportRow> rows = def_.exportRows;
  std::vector<fxeditor::FxSettingsItem> items(rows.size());
  // Sized in full up front because the dialog items hold pointers into it; growing it later would
  // leave them dangling. Every box starts checked.
  std::vector<int> checked(rows.size(), 1);
  for (size_t i = 0; i < rows.size(); ++i) {
    const ExportRow& r = rows[i];
    items[i] = {r.kind, r.x, r.y, r.width, r.height, 0, r.key, r.text, r.kind == 9 ? &checked[i] : nullptr};
  }
  // A cancelled dialog leaves ids and count as they were.
  if (!services || !services->RunSettingsDialog(items.data(), static_cast<int>(items.size()), nullptr)) return 0;
  count = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].kind != 9 || !checked[i]) continue;
    // Ids beyond kFxBlocksMax are dropped. With no box checked the result is still 1, with a count
    // of 0.
    for (int id : rows[i].ids)
      if (count < kFxBlocksMax) ids[count++] = id;
  }
  return 1;
}

// ---------------------------------------------------------------- editor state

int PatternEffect::StoreUIState() {
  // Writes only to parameters of four bytes, then syncs, since the value buffer was changed behind
  // the parameter's back.
  auto store = [&](int id, int value) {
    uint8_t* b = GetValueBuffer(id);
    if (!b || !FindParam(id) || FindParam(id)->GetValueSize() != 4) return false;
    fx::le::PutI32(b, value);
    SyncParamValue(id, 0);
    return true;
  };
  store(def_.service.keyframeWindow, keyframeWindow);
  store(def_.service.selection, GetSelectedParamID());
  const int state = GetTabState();
  return store(def_.service.tabState, state) ? state : 0;
}

int PatternEffect::GetTabState() {
  if (!tab_) return -1;
  // Packs the current tab in bits 0..3, the second in 4..7 and the dual pane in bit 8: tabs 2 and
  // 5 with both panes give 2 + 80 + 256 = 338.
  return (tab_->CurrentTab() & 15) | ((tab_->SecondTab() & 15) << 4) | ((tab_->DualPane() & 1) << 8);
}

void PatternEffect::InvalidatePreview() {
  if (tab_) tab_->Repaint();
}

void PatternEffect::DeleteControls() {
  CFxEffect::DeleteControls();
  // From here on the repaint and button calls do nothing and GetTabState answers -1.
  tab_.reset();
}

void PatternEffect::EnableRedoButton(bool on) {
  if (tab_) tab_->EnableButton(1253, on);
}

void PatternEffect::EnableUndoButton(bool on) {
  if (tab_) tab_->EnableButton(1252, on);
}

int PatternEffect::GetPanelSize(int index) { return index >= 0 && index <= 2 ? def_.panelSize[index] : 0; }

// ---------------------------------------------------------------- help and section presets

int PatternEffect::GetHelpPage(char* page, int context, int x, int y) {
  if (!page) return 0;
  if (context == 0) {
    std::strcpy(page, "help.htm");
    return 1;
  }
  const char* own = def_.texts.helpPage;
  const char* name = nullptr;
  switch (context & 0xFFFF) {
    case 1: case 5: case 6: case 15: name = own; break;
    case 2: case 10: case 11: case 12: case 16: name = "bt01.htm"; break;
    case 3: name = "k01.htm"; break;
    case 4: name = ((context >> 16) & 0xFFFF) == 0x0001 ? "ws01.htm" : "ws02.htm"; break;
    case 9: name = "prefs01.htm"; break;
    case 13: {
      // The tab dialog by position: tab k of the first caption row covers
      // dx 41k..41k+40 (tab 0 from 1), of the second row 184 more.
      const int dx = x - tabLeft_;
      if (dx < 0) break;
      name = own;
      if (y >= 20) break;
      // A point in the second row is moved back onto the first: dx 230 becomes 46, which is tab 1.
      // Only the last tab has the preferences page; the others keep the effect's own.
      const int along = dx > 221 ? dx - 184 : dx;
      const int tab = along >= 41 ? along / 41 : along >= 1 ? 0 : -1;
      if (tab == static_cast<int>(def_.tabNames.size()) - 1) name = "prefs01.htm";
      break;
    }
    default: break;
  }
  // Tested after the switch so that these two values win over any page chosen there.
  const int high = (context >> 16) & 0xFFFF;
  if (high == 0x0100) name = "k01.htm";
  if (high == 0x0200) name = "sfe01.htm";
  if (!name || !*name) return 0;
  std::strcpy(page, name);
  return 1;
}

int PatternEffect::SectionIndex(int controlID) const {
  const int64_t n = static_cast<int64_t>(def_.sections.size());
  for (int64_t i = 0; i < n; ++i) {
    const int own = def_.sections[static_cast<size_t>(i)].controlID;
    // A section without a control id of its own answers to kSectionTitle + i. The difference is
    // taken in 64 bits because kSectionTitle is close to the lowest int: for control 1000 it is
    // 2147484642, more than an int holds.
    if (own != 0 ? own == controlID : int64_t{controlID} - kSectionTitle == i) return static_cast<int>(i);
  }
  return -1;
}

int PatternEffect::IsSectionPresetControl(int controlID) { return SectionIndex(controlID) >= 0; }

int PatternEffect::SectionPresetMenu(int controlID, HWND parent) {
  const int index = SectionIndex(controlID);
  if (index < 0 || !parent) return 0;
  std::string folder = FxProgramFolder.empty() || !sectionPresetsFolder ? std::string()
                                                                         : FxProgramFolder + sectionPresetsFolder;
  CFxControl* control = FindControl(controlID);
  EditorServices* services = GetEditorServices();
  if (folder.empty() || !control || !services) return 0;
  int left = 0, top = 0, right = 0, bottom = 0;
  services->ControlScreenRect(control, left, top, right, bottom);
  FileMenuRequest request;
  request.folder = folder + def_.sections[static_cast<size_t>(index)].presetFolder;
  const int path = def_.sections[static_cast<size_t>(index)].pathIndex;
  // Sections with the same pathIndex share one remembered file; a negative pathIndex gives the
  // section the slot of its own index.
  const int slot = path >= 0 ? path : index;
  request.currentFile = sectionPaths[slot];
  request.extension = "." + fx::AsciiLower(settingsExtension ? settingsExtension : "");
  request.x = left + 199;
  request.y = bottom;
  request.owner = parent;
  int result = 0;
  std::string chosen;
  if (services->TrackFileMenu(request, chosen)) {
    sectionPaths[slot] = chosen;
    const int selected = GetSelectedParamID();
    LoadSettingsFile(chosen.c_str(), nullptr, 0);
    // The selection was read before the load and is judged by its state after it: a parameter
    // without keys now is deselected and the controls are refreshed.
    if (!IsKeyframed(selected) && GetParamID(0) != 0) {
      SelectParam(-1);
      RefreshAll(true);
    }
    result = 1;
  }
  InvalidatePreview();
  return result;
}

// ---------------------------------------------------------------- render frame

CFxFrame* PatternEffect::Render(int fieldMode) {
  // The guard is set for the whole render, so a nested call leaves the outer one's kept images
  // alone.
  if (renderGuard_) return nullptr;
  renderGuard_ = 1;
  if (PrepareFrames(fieldMode)) {
    const int frames = GetFrameCount();
    // Frame 25 of 101 gives 0.25, and the last frame gives exactly 1.
    const double p = frames >= 2 ? static_cast<double>(GetCurrentFrame()) / (frames - 1) : 0.5;
    RenderImages frame(*this, fieldMode, p, kept_);
    if (frame.Ready() && RenderWork(frame))
      frame.Finish(Int(def_.service.ccir, p) != 0, Int(def_.service.output, p) != 0, GetHostFlags());
  }
  renderGuard_ = 0;
  // The destination is returned even when a step above refused and nothing was drawn.
  return GetFrame(2);
}

}  // namespace fxeffects
