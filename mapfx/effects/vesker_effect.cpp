/*
 * Gets the vesker map for a frame and deals with files that fail to load. FetchMap turns the
 * current parameters into one map request and passes its status to Report, which may show a
 * message, let FindFile store another path or bring back the saved name, and which decides whether
 * the request is repeated. missingPath_ links the fetches: a path held there is not reported
 * again. The picker control is handed the parameters' own buffers and the same vesker_ object the
 * render uses.
 */
#include "mapfx/effects/vesker_effect.h"

#include <cstring>
#include <vector>

#include "mapfx/core/effect/registry.h"
#include "mapfx/effects/param_kinds.h"
#include "mapfx/settings/file_store.h"
#include "mapfx/settings/settings_file.h"

namespace fxeffects {
namespace {

using fx::PromptAnswer;
using fx::PromptButtons;

constexpr const char* kNotFoundTitle = "File not Found!";
constexpr const char* kNotFoundHead = "The following file was not found:\n\n";
constexpr const char* kAskTail =
    "\n\nPerhaps you moved or deleted it. Click Yes if you want to try to find this file. Click No to have Vedazaz "
    "substitute a default file.";
constexpr const char* kTellTail = "\n\nPerhaps you moved or deleted it. Vedazaz will substitute a default file.";
// A user who keeps answering Yes and cancelling is asked this often in one frame.
constexpr int kMaxQuestions = 64;

constexpr FileFilterRow kPictureFilter[] = {
    {"All Format Types ", "*.bmp; *.dib; *.jpg; *.tga; *.tif; *.png; *.pct; *.vkg"},
    {"Bitmap Files (*.bmp;*.dib)", "*.bmp; *.dib"},
    {"JPEG Files (*.jpg;*.jpeg)", "*.jpg; *.jpeg"},
    {"TIFF Files (*.tif)", "*.tif"},
    {"PNG Files (*.png)", "*.png"},
    {"PICT Files (*.pct)", "*.pct"},
    {"TGA Files (*.tga)", "*.tga"},
    {"VKG Files (*.vkg)", "*.vkg"},
};

fx::Prompt* RenderPrompt() {
  EditorServices* s = GetEditorServices();
  return s ? s->RenderPrompt() : nullptr;
}

}  // namespace

VeskerEffect::VeskerEffect(const EffectSpec& def) : PatternEffect(def) {
  uint32_t silent = 0;
  // Without a key or a stored value the mode stays 0, which asks. For a missing file, Report takes
  // 1 as tell without asking and other values as silence.
  if (registryKey && RegReadDword(registryKey, "Silent", &silent)) silentMode_ = static_cast<int>(silent);
}

int VeskerEffect::SwitchVeskerOn(int menuID) {
  SetMenuParam(menuID, 0, 1);
  UpdateControl(menuID);
  return 1;
}

MaskSettings VeskerEffect::ReadMask(const MaskIDs& ids, double p) {
  MaskSettings m;
  m.mixer = Double(ids.mixer, p) * 0.01;
  m.invertChannel = Int(ids.invertMixer, p) != 0;
  m.progress = Double(ids.progress, p) * 0.01;
  m.softness = Double(ids.softness, p) * 0.01;
  m.fold = Int(ids.fold, p) != 0;
  return m;
}

int VeskerEffect::LoadDefaultsKeepingVesker(const int* ids, int n) {
  if (int r = fxsettings::LoadDefaultSettings(*this, BaseFolder(), 0, ids, n)) return r;
  const VeskerIDs& v = *Definition().vesker;
  for (int id = 1; id <= Definition().lastContentID; ++id)
    if (id != v.name && id != v.fullPath) RestoreSaved(id);
  return 0;
}

bool VeskerEffect::CreatePicker(HWND parent, int x, int y) {
  const VeskerIDs& v = *Definition().vesker;
  auto buffer = [&](int id) { return GetValueBuffer(id); };
  auto state = [&](int id) { return FindParam(id) ? FindParam(id)->GetState() : nullptr; };
  for (int id : {v.name, v.fullPath, v.x, v.y, v.rotation, v.flipH, v.flipV, v.invert, v.fit, v.normalise})
    if (!buffer(id)) return false;
  fxeditor::CFxVeskerPickerDef picker;
  picker.SetValues(buffer(v.x), buffer(v.y), buffer(v.rotation), 8, buffer(v.flipH), buffer(v.flipV),
                   buffer(v.invert), buffer(v.fit), buffer(v.normalise), 4, reinterpret_cast<char*>(buffer(v.name)),
                   260, 9);
  picker.SetRect(x, y, 164, 190);
  picker.SetVesker(&vesker_);
  picker.SetControlID(v.name);
  picker.SetParamIDs(v.name, v.x, v.y, v.rotation, v.flipH, v.flipV, v.invert, v.fit, v.normalise);
  picker.SetKeyStates(state(v.x), state(v.y), state(v.rotation));
  picker.SetFullPath(reinterpret_cast<char*>(buffer(v.fullPath)));
  if (!CreateControl(FxCtlVeskerPicker, v.name, &picker, parent)) return false;
  // The keyframe switch and its label sit at y 198 whatever y is.
  return CreateKeyframeSwitch(parent, x + 10, 198);
}

bool VeskerEffect::FetchMap(RenderImages& f) {
  const VeskerIDs& v = *Definition().vesker;
  const double p = f.progress;
  char name[kTextBytes] = {}, full[kTextBytes] = {};
  GetParamValue(v.name, p, name);
  GetParamValue(v.fullPath, p, full);
  // Ends both texts inside their arrays even when a stored value fills one, since Resolve gets
  // bare char pointers.
  name[kTextBytes - 1] = full[kTextBytes - 1] = 0;
  resolver_.Resolve(name, full);
  const std::string path(name);
  const int bytes = vesker_.SetDepth(2);
  // Rows are padded to a multiple of 8 pixels: a width of 100 gives 107 / 8 = 13, so 104 pixels
  // times `bytes`.
  const int stride = (f.width + 7) / 8 * 8 * bytes;
  int flags = (Int(v.flipH, p) != 0 ? 1 : 0) | (Int(v.flipV, p) != 0 ? 2 : 0);
  // Bit 1 is the horizontal flip, bit 2 the vertical. Toggling cancels a vertical flip the user
  // has set: 2 ^ 2 = 0.
  if (f.lowerFirst) flags ^= 2;
  // Positions are centred on 0.5 and doubled, with y turned round: x 0.75 gives 0.5, y 0.75 gives
  // -0.5.
  const double offsetX = (Double(v.x, p) - 0.5) * 2, offsetY = -(Double(v.y, p) - 0.5) * 2;
  const double angle = Double(v.rotation, p);
  const int fit = Int(v.fit, p) != 0, normalise = Int(v.normalise, p) != 0, invert = Int(v.invert, p) != 0;
  void* map = nullptr;
  for (int asked = 0;; ++asked) {
    int status = 0;
    map = vesker_.GetMap(path, f.width, f.height, flags, offsetX, offsetY, angle, GetPixelAspect(), fit, normalise,
                         invert, &status);
    // The count is tested first, so Report runs for `asked` 0 to 63 and a 65th fetch ends the loop
    // whatever its status.
    if (asked >= kMaxQuestions || !Report(status, path, f.width)) break;
  }
  return map && f.AttachMap(map, stride);
}

bool VeskerEffect::Report(int status, const std::string& path, int frameWidth) {
  if (status != kVeskerCannotOpen && status != kVeskerBad && status != kVeskerNoMemory) return false;
  fx::Prompt* prompt = RenderPrompt();
  // Without a prompt nothing is recorded, so the path can still be reported later.
  if (!prompt || path == missingPath_) return false;
  if (status != kVeskerCannotOpen) {
    // Unreadable or too large: said once per path, the stored name is kept.
    if (silentMode_ != 0) return false;
    missingPath_ = path;
    prompt->Ask(status == kVeskerBad ? "Unsupported file format!" : "Not enough memory to load gradient!", "Error!",
                PromptButtons::Ok);
    return false;
  }
  // Narrow frames return before the path is recorded, so a wider frame can still raise the
  // question.
  if (frameWidth <= 32 || (silentMode_ != 0 && silentMode_ != 1)) return false;
  const int nameID = Definition().vesker->name;
  if (silentMode_ == 1) {
    prompt->Ask(kNotFoundHead + path + kTellTail, kNotFoundTitle, PromptButtons::Ok);
    missingPath_ = path;
    RestoreSaved(nameID);
    return false;
  }
  // A positive skip count bypasses the question and goes the same way as a No, using up one count:
  // with 2, two missing paths get the default unasked and the third is asked about.
  if (missingPromptsToSkip <= 0 &&
      prompt->Ask(kNotFoundHead + path + kAskTail, kNotFoundTitle, PromptButtons::YesNo) == PromptAnswer::Yes) {
    // After a cancelled dialog the path is not recorded, so a repeated failure leads back to the
    // question. After a choice it is, and a further failure on this path ends the loop quietly.
    if (FindFile(path)) missingPath_ = path;
    return true;
  }
  if (missingPromptsToSkip > 0) --missingPromptsToSkip;
  missingPath_ = path;
  RestoreSaved(nameID);
  return false;
}

int VeskerEffect::FindFile(const std::string& missing) {
  EditorServices* services = GetEditorServices();
  OpenFileRequest request;
  request.initialFolder = missing;
  request.defaultExtension = "bmp";
  request.filter = kPictureFilter;
  request.filterRows = static_cast<int>(std::size(kPictureFilter));
  std::string chosen;
  if (!services || !services->ChooseFile(request, chosen)) return 0;
  std::vector<uint8_t> probe;
  // The length must leave room for the closing zero. The read only tests that the file can be
  // read; its bytes are dropped.
  if (chosen.size() >= static_cast<size_t>(kTextBytes) || !fxsettings::DefaultFileStore().Read(chosen, 0, probe)) {
    if (fx::Prompt* prompt = RenderPrompt()) prompt->Ask("File not found!", "Error!", PromptButtons::Ok);
    return 0;
  }
  const VeskerIDs& v = *Definition().vesker;
  uint8_t* name = GetValueBuffer(v.name);
  if (!name) return 0;
  for (int id : {v.name, v.fullPath}) {
    uint8_t* b = GetValueBuffer(id);
    if (!b) continue;
    // Clearing first removes the tail of a longer old path and supplies the closing zero. Both
    // buffers must hold at least kTextBytes.
    std::memset(b, 0, kTextBytes);
    std::memcpy(b, chosen.c_str(), chosen.size());
    SyncParamValue(id, 0);
  }
  UpdateControl(v.name);
  return 1;
}

}  // namespace fxeffects
