/*
 * Builds the wipe effect from its parameter table and connects it to the registry options, the
 * settings files, the tab dialog and the vesker picker. The constructor defines the parameters,
 * lays the default settings file over them if there is one, and then reads its registry words.
 * Editor options and LiteDirection belong to the process and are shared by its wipes, while
 * silent_, bpp8_, resolver_ and tab_ belong to one effect. Values are changed in their buffers and
 * then synced, and a settings load ends by refreshing the effect.
 */
#include "mapwipe/effect/wipe.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "mapfx/core/params/keycurve.h"
#include "mapfx/core/vesker/gradient.h"
#include "mapwipe/effect/control_layout.h"
#include "mapwipe/effect/param_table.h"
#include "mapwipe/effect/program.h"
#include "mapwipe/effect/services.h"
#include "platform/base/le.h"
#include "platform/regvalues/reg_values.h"

namespace mapwipe {

std::string ProgramFolder;
std::string LibraryProgramPath;
std::atomic<int> LiteDirection{1};

namespace {

using namespace fx::regvalues;

// Ties a registry name to its field, so that loading and saving walk the same table and a new
// option needs only one more row.
struct OptionWord {
  const char* name;
  int EditorOptions::*word;
};

// In the order SaveOptions writes them.
constexpr OptionWord kOptionWords[] = {
    {"ConfirmDelete", &EditorOptions::ConfirmDelete},
    {"TimeInFrames", &EditorOptions::TimeInFrames},
    {"ConfirmExit", &EditorOptions::ConfirmExit},
    {"ShowPIPUI", &EditorOptions::ShowPIPUI},
    {"Tooltips", &EditorOptions::Tooltips},
    {"ShowSafe", &EditorOptions::ShowSafe},
    {"Acceleration", &EditorOptions::Acceleration},
    {"PreviewDropFrame", &EditorOptions::PreviewDropFrame},
    {"PreviewNoUpdateSource", &EditorOptions::PreviewNoUpdateSource},
    {"PreviewNoUpdateUI", &EditorOptions::PreviewNoUpdateUI},
};

int ReadWord(const char* name, int fallback) {
  uint32_t v;
  return RegReadDword(name, &v) ? static_cast<int>(v) : fallback;
}

}  // namespace

EditorOptions& Options() {
  static EditorOptions options;
  return options;
}

void LoadOptions() {
  EditorOptions& o = Options();
  for (const OptionWord& w : kOptionWords) {
    uint32_t v;
    // A word that is missing or not a DWORD leaves the option at its present value.
    if (!RegReadDword(w.name, &v)) continue;
    o.*w.word = static_cast<int>(v);
    if (w.word == &EditorOptions::TimeInFrames) o.timeDisplay = v == 0 ? 1 : 0;
  }
}

// The resolver takes the program folder as it is now; a later change of ProgramFolder does not
// reach its copy.
CFxYM::CFxYM() : resolver_(ProgramFolder) {
  DefineParams();
  bpp8_ = ReadWord("Bpp8", 0);
  silent_ = ReadWord("Silent", 0);
  uint32_t lite;
  // Stored only when the word is present, so a wipe made without it leaves the process-wide
  // setting alone.
  if (RegReadDword("LiteDirection", &lite)) LiteDirection.store(static_cast<int>(lite));
}

CFxYM::~CFxYM() { DeleteControls(); }

void CFxYM::DefineParams() {
  CFxParam scratch;
  uint8_t gradient[kEdgeGradientBytes];
  WipeEdgeGradientDefault(gradient);
  const uint8_t colour[4] = {0, 0, 0, 0};
  const char empty[1] = {0};
  for (const WipeParamRow& r : kWipeParams) {
    FxParamDef d;
    d.id = r.id;
    d.group = r.group;
    d.controlID = r.control;
    d.type = r.type;
    d.name = r.name;
    d.label = r.label;
    WipeGraphColours(r.id, d.graphColor, d.graphColor2);
    d.blockFlags = r.blockFlags;
    d.defFlags = r.defFlags;
    d.valueSize = r.size;
    // The definition holds pointers to these two locals, so they must live until Define has been
    // called below.
    const double number = r.value;
    const int32_t integer = static_cast<int32_t>(r.value);
    if (r.type == FxTypeDouble)
      d.initialValue = &number;
    else if (r.type == FxTypeText)
      d.initialValue = empty;
    else if (r.id == kEdgeColors)
      d.initialValue = gradient;
    else if (r.type == FxTypeSpecial)
      d.initialValue = colour;
    else
      d.initialValue = &integer;
    if (!scratch.Define(d)) continue;
    if (r.type == FxTypeDouble) scratch.SetClampRange(r.clampLow, r.clampHigh, r.low2, r.high2);
    // Equal limits mark a row that sets none, and its view range is then not applied either.
    if (r.limitLow != r.limitHigh) {
      scratch.SetLimits(r.limitLow, r.limitHigh);
      scratch.SetViewRange(r.viewLow, r.viewHigh);
    }
    // Completion alone starts with two keys, the second holding 100 at time 1.0, so a new wipe
    // runs over its whole length without any editing. The first key is made current again
    // afterwards.
    if (r.id == kCompletion) {
      double hundred = 100;
      scratch.Select(true);
      scratch.InsertKey(1, 1.0, &hundred, kFxInterpStraight);
      scratch.SetCurrentKey(0);
    }
    AddParam(scratch.GetKeyBlock(), &scratch.GetInfo());
  }
  // Comes after the loop because the settings are loaded into parameters that must already exist.
  LoadDefaultSettings(nullptr, 0);
}

int CFxYM::GetHostMode() { return CFxEffect::GetHostMode(); }

int CFxYM::GetTabState() { return tab_ ? tab_->GetTabState() : -1; }

namespace {

int IntAt(CFxEffect& e, int id, double p) {
  uint8_t v[kFxValueMax] = {};
  e.GetParamValue(id, p, v);
  return fx::le::I32(v);
}

}  // namespace

// The mask keeps contract alpha out of the mode's half: a value of -1 would fill 65535 and no
// more.
int CFxYM::GetFieldOptions() { return (IntAt(*this, kContractAlpha, 0) & 0xFFFF) | (IntAt(*this, kMode, 0) << 16); }

int CFxYM::GetInvertAlpha() { return IntAt(*this, kInvertAlpha, 0); }

void CFxYM::SaveOptions() {
  const EditorOptions& o = Options();
  for (const OptionWord& w : kOptionWords) RegWriteDword(w.name, static_cast<uint32_t>(o.*w.word));
}

void CFxYM::EnableRedoButton(int on) {
  if (tab_) tab_->EnableRedoButton(on);
}

void CFxYM::EnableUndoButton(int on) {
  if (tab_) tab_->EnableUndoButton(on);
}

// The controls are the panes' children: they go first, then the dialog.
void CFxYM::DeleteControls() {
  CFxEffect::DeleteControls();
  tab_.reset();
}

int CFxYM::CreateControls(HWND parent, int x, int y) {
  if (!parent) return 0;
  // A second build replaces the first one's controls with its tab dialog.
  DeleteControls();
  const SectionTabsMaker make = GetSectionTabsMaker();
  std::unique_ptr<SectionTabs> tabs = make ? make() : nullptr;
  if (!tabs) return 0;
  const uint8_t* saved = GetValueBuffer(kUIState);
  // A negative state means none was saved, and the dialog then keeps its own starting tab. A saved
  // one is set before Create.
  const int state = saved ? fx::le::I32(saved) : -1;
  if (state >= 0) tabs->SetTabState(state);
  if (!tabs->Create(parent)) return 0;
  tabs->Place(x + 168, y, 459, 340);
  tabs->SetPaneHelp(kPipPane, 14);
  tabs->SetPaneHelp(kPrefsPane, 15);
  tabs->SetTabsHelp(19);
  // The dialog becomes a member only once it has been created; on the earlier returns the local
  // pointer destroys it and tab_ stays empty. The layout below needs it in place.
  tab_ = std::move(tabs);
  LoadOptions();
  if (!BuildWipeLayout(*this, parent, x, y, *tab_)) return 0;
  RedrawControls();
  return 1;
}

void CFxYM::InvalidateTabs() {
  if (tab_) tab_->Invalidate();
}

// Returns the previous value so that a caller can put it back.
int CFxYM::SetSilent(int value) {
  const int old = silent_;
  silent_ = value;
  return old;
}

int CFxYM::InterpolateSpecial(int id, double fraction, const void* a, uint32_t wordA, const void* b, uint32_t wordB,
                              void* out) {
  // 0 tells the caller that nothing was written, either for a missing buffer or for a parameter
  // not blended here.
  if (!a || !b || !out || (id != kEdgeColors && id != kGlowColor)) return 0;
  double t = EvalKeyCurveValueBySearch(fraction, 0.0, wordA, 1.0, wordB);
  // Written as a negated comparison so that a NaN also becomes 0.
  t = !(t >= 0) ? 0 : t > 1 ? 1 : t;
  const auto* pa = static_cast<const uint8_t*>(a);
  const auto* pb = static_cast<const uint8_t*>(b);
  auto* o = static_cast<uint8_t*>(out);
  if (id == kGlowColor) {
    // The weights add up to 256, with m from 1 to 256. At t = 0.5 m is 128, so bytes 0 and 255
    // give 127; only t = 1 yields B exactly.
    const int m = 1 + static_cast<int>(255 * t);
    for (int c = 0; c < 4; ++c) o[c] = static_cast<uint8_t>((pa[c] * (256 - m) + pb[c] * m) / 256);
    return 1;
  }
  // Five stops {float position; colour word}: every colour byte and the
  // position moved toward B's by t.
  for (int i = 0; i < 5; ++i) {
    const float fa = fx::le::F32(pa + 8 * i), fb = fx::le::F32(pb + 8 * i);
    fx::le::PutF32(o + 8 * i, static_cast<float>((1 - t) * fa + t * fb));
    for (int c = 4; c < 8; ++c)
      o[8 * i + c] = static_cast<uint8_t>(static_cast<int>(t * pb[8 * i + c] + (1 - t) * pa[8 * i + c]));
  }
  return 1;
}

// ---------------------------------------------------------------- settings files

int CFxYM::LoadSettingsFile(const char* path, const int* ids, int n) {
  std::vector<uint8_t> bytes;
  // The read is bounded, so an oversized file costs no more than the header and the largest block.
  if (!path || !ReadFilePrefix(path, kSettingsHeaderSize + kFxParamBlockMax, bytes)) return 0;
  return LoadSettingsData(bytes.data(), bytes.size(), ids, n);
}

int CFxYM::LoadSettingsData(const uint8_t* data, size_t size, const int* ids, int n) {
  // At least one byte must follow the header, which also makes the 32 header bytes readable for
  // the comparison.
  if (!data || size <= kSettingsHeaderSize) return 0;
  // The header text with its NUL must stand within the 32 bytes, exactly.
  auto is = [&](const char* text) { return std::memcmp(data, text, std::strlen(text) + 1) == 0; };
  if (!is(kSettingsHeaderOld) && !is(kSettingsHeader)) return 0;
  const uint8_t* block = data + kSettingsHeaderSize;
  const size_t blockSize = std::min<size_t>(size - kSettingsHeaderSize, kFxParamBlockMax);
  // Noted before the load, which can take the keyframes from the selected parameter; in that case
  // the selection moves to the first parameter below.
  const int selected = GetSelectedParamID();
  LoadParamBlock(block, blockSize, ids, n);
  // Only a block of the wipe's own version counts as loaded.
  uint8_t version[4] = {};  // as read into a cleared buffer
  // A block shorter than four bytes leaves the remaining version bytes 0.
  std::memcpy(version, block, std::min<size_t>(blockSize, 4));
  const int result = fx::le::I32(version) == GetBlockVersion() ? 1 : 0;
  if (!IsKeyframed(selected) && GetParamCount() > 0) SelectParam(GetParamID(0));
  RefreshAll(1);
  return result;
}

int CFxYM::LoadDefaultSettings(const int* ids, int n) {
  if (!Folder().empty()) {
    const int r = LoadSettingsFile((Folder() + kDefaultSettingsFile).c_str(), ids, n);
    if (r) return r;
  }
  // Reached without a folder, without a file or with a file that was refused. The loop relies on
  // the ids running from 1 to the count without gaps, and it spares the two vesker texts so the
  // user's choice survives a reset.
  for (int id = 1; id <= kWipeParamCount; ++id)
    if (id != kVesker && id != kVeskerFull) RestoreSaved(id);
  return 0;
}

// ---------------------------------------------------------------- vesker paths

void CFxYM::ResolveVeskerPath(char* path, const char* full) { resolver_.Resolve(path, full); }

int CFxYM::BrowseVesker() {
  UserInterface* ui = GetUserInterface();
  std::string picked;
  if (!ui || !ui->PickVesker(ProgramFolder, picked)) return 0;
  std::vector<uint8_t> probe;
  // Reading one byte proves that the file can be opened before the stored path is replaced. The
  // length limit leaves room for the NUL in the value.
  if (!ReadFilePrefix(picked, 1, probe) || picked.size() >= 261) {
    Ask("The following file cannot be opened:\n\n" + picked, "Error!", fx::PromptButtons::Ok, Alert::Error);
    return 0;
  }
  // The picked path goes into both texts, so the full path the resolver falls back on agrees with
  // the stored one.
  for (int id : {kVesker, kVeskerFull}) {
    uint8_t* v = GetValueBuffer(id);
    if (!v) continue;
    // Clearing first supplies the NUL, since the copy below brings only the characters.
    std::memset(v, 0, 262);
    std::memcpy(v, picked.c_str(), picked.size());
    SyncParamValue(id, 0);
  }
  UpdateControl(kVesker);
  return 1;
}

}  // namespace mapwipe
