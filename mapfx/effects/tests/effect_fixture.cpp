#include "mapfx/effects/tests/effect_fixture.h"

#include <algorithm>
#include <cstring>
#include <ostream>

#include "mapfx/core/image/image.h"
#include "mapfx/vedazaz/effect_types.h"
#include "mapfx/vedazaz/exports.h"
#include "platform/base/le.h"

namespace fxeffects::test {

// Gives values that are distinct and not null, 0x101 for pane 1, which tests can compare. They
// name no real window.
HWND PaneHandle(int index) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x100 + index)); }

// A null name is stored as an empty string, so there are four entries and the position still tells
// the tab.
void FakeTabDialog::SetTabNames(const char* const n[4]) {
  names.clear();
  for (int i = 0; i < 4; ++i) names.push_back(n[i] ? n[i] : "");
}

bool FakeTabDialog::Create(HWND p, int px, int py, int w, int h) {
  parent = p;
  x = px;
  y = py;
  width = w;
  height = h;
  return true;
}

void FakeTabDialog::SetPaneHelp(int index, int context) {
  // Slot 0 stays unused so that pane numbers index directly, and numbers outside 1 to 4 are
  // dropped.
  if (index >= 1 && index <= 4) paneHelp[index] = context;
}

// Every id other than 1252 lands in redo. Both start at -1, which tells a button never touched
// from one that was disabled.
void FakeTabDialog::EnableButton(int id, bool on) { (id == 1252 ? undo : redo) = on ? 1 : 0; }

fx::PromptAnswer ScriptedPrompt::Ask(const std::string& text, const std::string& caption, fx::PromptButtons b) {
  // The question has to be stored first because its count selects the answer. With two answers,
  // questions 1, 2, 3 get the first, second and second again.
  asked.push_back({text, caption, b});
  if (answers_.empty()) return fx::PromptAnswer::Ok;
  const size_t i = std::min(asked.size() - 1, answers_.size() - 1);
  return answers_[i];
}

// Remembers the services in place before, and the destructor puts them back. Nested editors must
// therefore be destroyed in reverse order.
FakeEditor::FakeEditor() : previous_(GetEditorServices()) { SetEditorServices(this); }
FakeEditor::~FakeEditor() { SetEditorServices(previous_); }

std::unique_ptr<TabDialog> FakeEditor::MakeTabDialog() {
  if (!makeTabs) return nullptr;
  auto t = std::make_unique<FakeTabDialog>();
  // The caller owns the dialog, and tab is only a view of it that must not be used once the dialog
  // is gone.
  tab = t.get();
  return t;
}

bool FakeEditor::RunSettingsDialog(fxeditor::FxSettingsItem* items, int count, HWND) {
  // Copied before the scripted user acts, so the test sees the items as offered. The copies still
  // hold the same value pointers, so what they point at shows later changes.
  settingsItems.assign(items, items + count);
  if (settingsUser) settingsUser(items, count);
  return settingsAnswer;
}

// An empty choice means the menu was dismissed: the result is false and chosen is emptied.
bool FakeEditor::TrackFileMenu(const FileMenuRequest& request, std::string& chosen) {
  menus.push_back(request);
  chosen = menuChoice;
  return !menuChoice.empty();
}

bool FakeEditor::ControlScreenRect(CFxControl*, int& left, int& top, int& right, int& bottom) {
  // A fixed rectangle of 219 by 18 whatever the control, so menu positions can be predicted.
  left = 300;
  top = 200;
  right = 519;
  bottom = 218;
  return true;
}

bool FakeEditor::ChooseFile(const OpenFileRequest& request, std::string& chosen) {
  fileDialogs.push_back(request);
  chosen = fileChoice;
  return !fileChoice.empty();
}

int Pixels::At(int x, int y, int c) const {
  // In a 40 pixel wide frame, sample 1 of pixel (3, 2) is byte 83 x 4 + 1 = 333, or 83 x 8 + 2 =
  // 666 with 16-bit samples. Coordinates are not checked, so callers must keep them inside the
  // frame.
  const size_t i = (static_cast<size_t>(y) * width + x) * PixelBytes();
  return deep ? fx::le::U16(&bytes[i + 2 * c]) : bytes[i + c];
}

void Pixels::Set(int x, int y, int c, int v) {
  const size_t i = (static_cast<size_t>(y) * width + x) * PixelBytes();
  if (deep) {
    // Low byte first, as At reads it. Values are cut to the sample size, so 256 becomes 0 in an
    // 8-bit frame.
    bytes[i + 2 * c] = static_cast<uint8_t>(v);
    bytes[i + 2 * c + 1] = static_cast<uint8_t>(v >> 8);
  } else {
    bytes[i + c] = static_cast<uint8_t>(v);
  }
}

uint32_t Hash(const uint8_t* bytes, size_t n) {
  uint32_t h = 2166136261u;
  // The product is meant to wrap at 32 bits. Committed hashes depend on this exact order of xor
  // and multiply.
  for (size_t i = 0; i < n; ++i) h = (h ^ bytes[i]) * 16777619u;
  return h;
}

void PrintTo(const Pixels& p, std::ostream* out) {
  *out << p.width << 'x' << p.height << (p.deep ? " 16-bit" : " 8-bit") << " hash " << std::hex << Hash(p)
       << std::dec;
}

Pixels Blank(int width, int height, bool deep, uint8_t fill) {
  Pixels p;
  p.width = width;
  p.height = height;
  p.deep = deep;
  // The fill applies to bytes, so 0xA5 makes a 16-bit sample 0xA5A5.
  p.bytes.assign(static_cast<size_t>(width) * height * p.PixelBytes(), fill);
  return p;
}

Pixels Card(int width, int height, bool deep, uint32_t seed) {
  Pixels p = Blank(width, height, deep);
  const int top = deep ? 65535 : 255;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The generator steps once per pixel in row order, so equal size and seed give equal
      // pictures, while another width shifts the noise.
      seed = seed * 1103515245u + 12345u;
      const int noise = static_cast<int>((seed >> 16) & 31);
      // max keeps the division valid for a frame one pixel wide, and the remainder wraps gradient
      // plus noise back into 0 to 255.
      const int b = (x * 255 / std::max(1, width - 1) + noise) % 256;
      const int g = (y * 255 / std::max(1, height - 1) + 2 * noise) % 256;
      const int r = ((x + y) % 16 < 8 ? 200 : 40) + noise;
      const int v[4] = {b, g, r, 255};
      // Times 257 stretches 255 to 65535. The xor then alters the low bits, 51400 with noise 5
      // becoming 51405, so that deep colour samples are not just repeated bytes.
      for (int c = 0; c < 4; ++c) p.Set(x, y, c, deep ? (v[c] * 257) ^ (c < 3 ? noise : 0) : v[c]);
      p.Set(x, y, 3, top);
    }
  return p;
}

Pixels Refilled(const Pixels& a, int clip, int fieldFlags) {
  const int rows = fieldFlags == 3 ? a.height : a.height / 2;
  const int step = a.width * a.PixelBytes();
  CFxImage view, copy;
  view.Attach(a.width, rows, const_cast<uint8_t*>(a.bytes.data()), step, CFxImage::Color, 0, a.deep ? 16 : 8);
  if (fieldFlags != 3) view.SetScale(0x40000, fieldFlags);
  copy.CopyFormat(&view);
  // The refill works in place, so it runs on a copy and the caller's frame stays as it was.
  copy.SetSource(&view);
  copy.CopyPixels();
  copy.SetScale(view.GetScale(), view.GetFieldNumber());
  // Rows to rebuild in a field are half the clip width rounded up: 3 gives 2. The table ends at 4,
  // the largest clip allowed for a field.
  static constexpr int kFieldRows[5] = {0, 1, 1, 2, 2};
  const int r = fieldFlags == 3 ? clip : kFieldRows[clip];
  copy.FillBorders(clip, r, clip, r, 0, 0, 0, 0, 0);
  Pixels out = Blank(a.width, a.height, a.deep, 0xA5);
  for (int y = 0; y < rows; ++y)
    std::memcpy(out.bytes.data() + y * a.width * a.PixelBytes(), copy.GetFirstRow() + y * copy.GetRowStep(),
                static_cast<size_t>(a.width * a.PixelBytes()));
  return out;
}

void Render(CFxEffect& effect, const Pixels& a, Pixels& out, const RenderOptions& o) {
  std::vector<uint8_t> block;
  if (o.withBlock) {
    block = BlockOf(effect);
    // Padded with zeros to the maximum size. The vector is declared outside this branch because
    // the record points into it until ProcessFrame returns.
    block.resize(kFxParamBlockMax);
  }
  Pixels b = a;
  FxHostFrame r{};
  r.frameRate = 30;
  r.frameCount = o.frames;
  r.currentFrame = o.frame;
  r.fieldFlags = o.fieldFlags | (a.deep ? FxFrame16Bit : 0);
  r.lowerFieldFirst = o.lowerFieldFirst;
  r.hostFlags = o.hostFlags;
  r.width = a.width;
  r.height = a.height;
  // Strides count 4-byte units: a row of 40 pixels gives 40, or 80 with 16-bit samples.
  r.strideA = r.strideB = r.strideDst = a.width * a.PixelBytes() / 4;
  r.pixelAspect = 1.0;
  r.pixelsA = const_cast<uint8_t*>(a.bytes.data());
  r.pixelsB = b.bytes.data();
  r.pixelsDst = out.bytes.data();
  if (o.bottomUp) {
    // Each pointer moves to the start of its last row, 29 x 160 = 4640 bytes into a 40 by 30 frame
    // of 8-bit samples, and the negative stride then leads back up.
    const size_t last = static_cast<size_t>(a.height - 1) * a.width * a.PixelBytes();
    r.pixelsA = static_cast<uint8_t*>(r.pixelsA) + last;
    r.pixelsB = static_cast<uint8_t*>(r.pixelsB) + last;
    r.pixelsDst = static_cast<uint8_t*>(r.pixelsDst) + last;
    r.strideA = r.strideB = r.strideDst = -r.strideA;
  }
  r.paramBlock = o.withBlock ? block.data() : nullptr;
  r.frameRequest = o.frameRequest;
  r.callbackContext = o.callbackContext;
  ProcessFrame(&effect, &r);
}

Pixels Render(CFxEffect& effect, const Pixels& a, const RenderOptions& o) {
  Pixels out = Blank(a.width, a.height, a.deep, 0xA5);
  Render(effect, a, out, o);
  return out;
}

void SetValue(CFxEffect& e, int id, double value) {
  CFxParam* p = e.FindParam(id);
  if (!p) return;
  // The value size alone decides between double and 32-bit integer. The step through 64 bits lets
  // unsigned colours such as 0xFFFFFFFF keep their bits. An unknown id is ignored without a
  // message.
  if (p->GetValueSize() == 8)
    fx::le::PutF64(p->GetValueBuffer(), value);
  else
    fx::le::PutI32(p->GetValueBuffer(), static_cast<int32_t>(static_cast<int64_t>(value)));
  e.SyncParamValue(id, 0);
}

void SetText(CFxEffect& e, int id, const std::string& text) {
  CFxParam* p = e.FindParam(id);
  if (!p) return;
  std::memset(p->GetValueBuffer(), 0, static_cast<size_t>(p->GetValueSize()));
  // Copies at most one byte less than the buffer, so the zeros written before always leave a
  // terminator.
  std::memcpy(p->GetValueBuffer(), text.data(), std::min<size_t>(text.size(), p->GetValueSize() - 1));
  e.SyncParamValue(id, 0);
}

void AddKey(CFxEffect& e, int id, double t, double value) {
  CFxParam* p = e.FindParam(id);
  if (!p) return;
  if (!p->IsKeyframed()) p->SetKeyMode(3);
  uint8_t v[8] = {};
  if (p->GetValueSize() == 8)
    fx::le::PutF64(v, value);
  else
    fx::le::PutI32(v, static_cast<int32_t>(value));
  // Inserted at the end of the list, so keys must be added in rising time.
  p->InsertKey(p->GetKeyCount(), t, v, kFxInterpStraight);
}

double GetDouble(CFxEffect& e, int id) {
  // Starts at 0, which is returned if nothing is written. The parameter must hold a double; GetInt
  // is for the 4-byte ones.
  double v = 0;
  e.GetParamValue(id, e.GetProgress(), &v);
  return v;
}

int GetInt(CFxEffect& e, int id) {
  uint8_t v[4] = {};
  e.GetParamValue(id, e.GetProgress(), v);
  return fx::le::I32(v);
}

std::vector<uint8_t> BlockOf(CFxEffect& e, const int* ids, int n) {
  std::vector<uint8_t> block(kFxParamBlockMax);
  // Saved into a buffer of the maximum size, then cut to the length returned. A negative result
  // gives an empty block.
  block.resize(static_cast<size_t>(std::max(0, e.SaveParamBlock(block.data(), ids, n))));
  return block;
}

std::unique_ptr<CFxEffect> Make(unsigned type) { return std::unique_ptr<CFxEffect>(FxCreateEffect(type)); }

}  // namespace fxeffects::test
