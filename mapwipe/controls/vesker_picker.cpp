/*
 * Keeps a picker's path, position, rotation and five switches in step with the variables they are
 * bound to. UpdateValue reads those variables into the members; the field, button, mouse and file
 * handlers change the members and call StoreValues, which writes them back and sends the notice. A
 * commit closes an edit: buttons and chosen files commit at once, while typing and dragging store
 * as they go and commit on loss of focus or release of the mouse button. The mouse handlers work
 * in the rectangle last given to SetPreviewRect, and a drag carries its state from OnLButtonDown
 * to OnLButtonUp.
 */
#include "mapwipe/controls/vesker_picker.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "mapfx/editor/controls/typed_value.h"
#include "mapwipe/effect/vesker_path.h"
#include "platform/base/ascii.h"
#include "platform/base/number_text.h"

namespace mapwipe {
namespace {

double Hold(double v, double lo, double hi) {
  // The negated test also catches NaN, which fails every comparison, so a stored NaN becomes lo
  // instead of passing through.
  if (!(v >= lo)) return lo;
  return v > hi ? hi : v;
}

std::string AfterLastBackslash(const std::string& s) {
  const size_t b = s.rfind('\\');
  return b == std::string::npos ? s : s.substr(b + 1);
}

// Copies at most capacity - 1 bytes and terminates.
void CopyBounded(char* buffer, int capacity, const std::string& text) {
  if (!buffer || capacity <= 0) return;
  const size_t n = std::min(text.size(), static_cast<size_t>(capacity) - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
}

std::string ReadBounded(const char* buffer, int capacity) {
  if (!buffer || capacity <= 0) return {};
  // strnlen stops at capacity, so a buffer without a terminator is still read within its bounds.
  return std::string(buffer, strnlen(buffer, static_cast<size_t>(capacity)));
}

}  // namespace

void RecentVeskers::Add(const std::string& path) {
  if (path.empty()) return;
  const std::string low = fx::AsciiLower(path);
  // Erasing before inserting moves a known path to the front, in its newest spelling, and keeps
  // the list from growing past kSize for a path it already holds.
  std::erase_if(entries, [&](const std::string& e) { return fx::AsciiLower(e) == low; });
  entries.insert(entries.begin(), path);
  if (entries.size() > kSize) entries.resize(kSize);
}

std::vector<RecentItem> RecentMenuItems(const std::vector<std::string>& entries, const std::string& current) {
  std::vector<RecentItem> items;
  const size_t n = std::min(entries.size(), RecentVeskers::kSize);
  for (size_t i = 0; i < n; ++i) {
    const std::string& e = entries[i];
    if (e.empty() || e == current) continue;
    std::string text = AfterLastBackslash(e);
    // Searching for the dot from index 1 means the cut leaves at least one character, so a name
    // whose sole dot comes first stays whole. Only the last extension goes: "a.b.png" becomes
    // "a.b".
    if (text.size() > 4 && text.find('.', 1) != std::string::npos) text.resize(text.rfind('.'));
    if (text.size() > 23) text = text.substr(0, 21) + "..";
    // The number is the position in entries, not in the menu, since OnRecentChosen indexes entries
    // with it. If the first entry is skipped as the current path, the second still gets command 2.
    items.push_back({text, static_cast<int>(i) + 1});
  }
  if (items.empty()) items.push_back({kNoPriorChoices, 0});
  return items;
}

// A side smaller than the picture keeps the frame's full size. A frame 200 wide gives x = 36. With
// spare height of 22 or more the picture sits slightly below the middle: h = 130 leaves s = 34 and
// y = 22. From 3 to 21 it sits 2 above the bottom, so s = 10 gives y = 8.
ChildBox PlacePreviewPicture(int w, int h) {
  ChildBox r{0, 0, w, h};
  if (w > 128) {
    r.x = (w - 128) / 2;
    r.w = 128;
  }
  const int s = h - 96;
  if (s > 0) {
    r.h = 96;
    r.y = s / 2 > 10 ? (s - 10) / 2 + 10 : s > 2 ? s - 2 : s / 2;
  }
  return r;
}

VeskerPickerModel::VeskerPickerModel(ControlBase& core, const CFxVeskerPickerDef& def, PickerHost& host,
                                     LibraryLink* link, std::string folder, std::string libraryProgramPath)
    : core_(core),
      def_(def),
      host_(host),
      link_(link),
      folder_(fx::AsciiLower(folder)),
      libraryProgramPath_(std::move(libraryProgramPath)),
      x_(Hold(def.initialX, -0.5, 0.5)),
      y_(Hold(def.initialY, -0.5, 0.5)),
      rotation_(def.initialRotation) {
  core_.controlID = def.controlID;
  for (int f = 0; f < 5; ++f) flags_[f] = def.initialSwitches[f] & 1;
}

void* VeskerPickerModel::FlagPtr(int f) const {
  // The order must follow the Flag enum, because flags_ and paramIDs[4 + f] use the same index. An
  // unbound flag gives null, which the callers test for.
  void* const ptrs[5] = {def_.flipHValue, def_.flipVValue, def_.invertValue, def_.oversizeValue, def_.autoLevelValue};
  return ptrs[f];
}

std::string VeskerPickerModel::Text(Field f) const {
  if (f == kFieldRotation) return fx::FormatFixed(rotation_, 0);
  return fx::FormatFixed((f == kFieldX ? x_ : y_) + 0.5, 2);
}

std::string VeskerPickerModel::NameText() const {
  if (!def_.pathBuffer) return def_.labelText && *def_.labelText ? def_.labelText : kDefaultVeskerName;
  const std::string bound = ReadBounded(def_.pathBuffer, def_.capacity);
  return bound.empty() ? kDefaultVeskerName : AfterLastBackslash(bound);
}

void VeskerPickerModel::UpdateValue() {
  for (int f = 0; f < 5; ++f)
    if (void* p = FlagPtr(f)) flags_[f] = fxeditor::ReadTypedInt(p, def_.switchType) != 0;
  // Stored values may be anything: held to the ranges the drawing and the mouse rely on.
  if (def_.xValue) x_ = Hold(fxeditor::ReadTypedValue(def_.xValue, def_.positionType) - 0.5, -0.5, 0.5);
  if (def_.yValue) y_ = Hold(fxeditor::ReadTypedValue(def_.yValue, def_.positionType) - 0.5, -0.5, 0.5);
  if (def_.rotationValue)
    rotation_ = Hold(fxeditor::ReadTypedValue(def_.rotationValue, def_.positionType), def_.rotationMin,
                     def_.rotationMax);
  if (def_.fullPathBuffer) fullPath_ = ReadBounded(def_.fullPathBuffer, def_.capacity);
  if (!def_.pathBuffer) return;
  currentPath_ = ReadBounded(def_.pathBuffer, def_.capacity);
  // An empty or overlong path is kept as read and not resolved; the length limit is also what
  // makes the memcpy into the fixed array fit.
  if (currentPath_.empty() || currentPath_.size() >= kMaxVeskerPath) return;
  char path[kMaxVeskerPath + 2] = {};
  std::memcpy(path, currentPath_.c_str(), currentPath_.size() + 1);
  std::string full = fullPath_.size() < kMaxVeskerPath ? fullPath_ : std::string();
  VeskerPathResolver resolver(folder_, [this](const std::string& p) { return host_.Exists(p); });
  // The resolver works on the local array, so the result reaches currentPath_ while the bound
  // buffer keeps its text until the next StoreValues.
  resolver.Resolve(path, full.c_str());
  currentPath_ = path;
}

// The values are written before the notice goes out, so a listener that reads the bound variables
// finds the new set. The id tells which parameter changed: paramIDs holds path, X, Y and rotation
// at 0 to 3 and the flags from 4 on.
void VeskerPickerModel::StoreValues(int id) {
  for (int f = 0; f < 5; ++f)
    if (void* p = FlagPtr(f)) fxeditor::WriteTypedInt(p, def_.switchType, flags_[f]);
  fxeditor::WriteTypedDouble(def_.xValue, def_.positionType, x_ + 0.5);
  fxeditor::WriteTypedDouble(def_.yValue, def_.positionType, y_ + 0.5);
  fxeditor::WriteTypedDouble(def_.rotationValue, def_.positionType, rotation_);
  std::string stored = currentPath_;
  // The comparison ignores case but the remainder keeps its spelling: with folder "c:\app",
  // "C:\App\Maps\a.png" is stored as "<RAVodira>\Maps\a.png". The full path buffer gets the path
  // without the token.
  if (useFolderToken_ && !folder_.empty() && stored.size() > folder_.size() &&
      fx::AsciiLower(stored).compare(0, folder_.size(), folder_) == 0)
    stored = kFolderToken + stored.substr(folder_.size());
  CopyBounded(def_.pathBuffer, def_.capacity, stored);
  CopyBounded(def_.fullPathBuffer, def_.capacity, currentPath_);
  core_.SetChanged(1);
  core_.NotifyKeyClick(id);
}

VeskerPickerModel::Typed VeskerPickerModel::OnFieldChange(Field f, std::string_view text) {
  if (!fx::IsNumberText(text)) {
    host_.Tell(kPleaseEnterANumber);
    return Typed::NotANumber;
  }
  const double v = fx::ParseLeadingNumber(text);
  double& target = f == kFieldX ? x_ : f == kFieldY ? y_ : rotation_;
  // X and Y are typed on the 0 to 1 scale, so 0.75 is held as 0.25. Limiting comes before the
  // comparison: typing 2 when X is already at 0.5 counts as Unchanged and sends no notice.
  const double held = f == kFieldRotation ? Hold(v, def_.rotationMin, def_.rotationMax) : Hold(v - 0.5, -0.5, 0.5);
  if (held == target) return Typed::Unchanged;
  target = held;
  StoreValues(def_.paramIDs[1 + f]);
  return Typed::Taken;
}

void VeskerPickerModel::OnFlag(Flag f, int checked) {
  const int c = checked & 1;
  if (c == flags_[f]) return;
  flags_[f] = c;
  StoreValues(def_.paramIDs[4 + f]);
  Commit();
}

void VeskerPickerModel::OnCentre() {
  if (x_ == 0 && y_ == 0) return;
  x_ = y_ = 0;
  // One notice, under the X parameter's id, stands for both coordinates; the drag code does the
  // same.
  StoreValues(def_.paramIDs[1]);
  Commit();
}

void VeskerPickerModel::OnClearRotation() {
  if (rotation_ == 0) return;
  rotation_ = 0;
  StoreValues(def_.paramIDs[3]);
  Commit();
}

void VeskerPickerModel::SetPreviewRect(int left, int top, int right, int bottom) {
  left_ = left;
  top_ = top;
  right_ = right;
  bottom_ = bottom;
}

int VeskerPickerModel::CentreX() const {
  const int w = right_ - left_;
  // The position goes through whole 1/2048 steps, the same grid OnMouseMove uses. With w = 128 and
  // x_ = 0.25 this is 512 * 128 / 2048 = 32 pixels right of the middle.
  return left_ + w / 2 + static_cast<int>(static_cast<int>(x_ * 2048) * w / 2048);
}

int VeskerPickerModel::CentreY() const {
  const int h = bottom_ - top_;
  return top_ + h / 2 + static_cast<int>(static_cast<int>(y_ * 2048) * h / 2048);
}

// Degrees clockwise from straight up.
double VeskerPickerModel::Angle(int dx, int dy) {
  if (dx == 0) return dy > 0 ? 180 : 0;
  // 90 - atan(-dy / dx), plus 180 on the left: the same angle as atan2 gives it.
  const double a = std::atan2(static_cast<double>(dx), static_cast<double>(-dy)) * 180 / std::numbers::pi;
  return a < 0 ? a + 360 : a;
}

// The centre handle is tested first, then the ring, then the rectangle, so handle and ring can
// still be grabbed where they reach past the preview's edge. A press on either changes no value; a
// press elsewhere inside moves the centre there at once.
bool VeskerPickerModel::OnLButtonDown(int x, int y) {
  if (drag_ != kNoDrag) return false;
  const int cx = CentreX(), cy = CentreY();
  if (std::abs(x - cx) < 4 && std::abs(y - cy) < 4) {
    drag_ = kMoveDrag;
    startX_ = lastX_ = x;
    startY_ = lastY_ = y;
    return true;
  }
  const int d = static_cast<int>(std::hypot(x - cx, y - cy));
  if (d > 20 && d < 28) {
    drag_ = kRotateDrag;
    lastX_ = x;
    lastY_ = y;
    // Remembering the gap between pointer and rotation keeps the value from jumping on the first
    // move. Grabbing at 90 degrees with rotation 30 gives 60, so moving to 100 degrees yields 40.
    grabOffset_ = Angle(x - cx, y - cy) - std::fmod(rotation_, 360.0);
    return true;
  }
  if (x < left_ || x > right_ || y < top_ || y > bottom_) return false;
  drag_ = kMoveDrag;
  startX_ = lastX_ = x;
  startY_ = lastY_ = y;
  const int w = right_ - left_, h = bottom_ - top_;
  x_ = w > 0 ? Hold(static_cast<double>(x - left_) / w - 0.5, -0.5, 0.5) : 0;
  y_ = h > 0 ? Hold(static_cast<double>(y - top_) / h - 0.5, -0.5, 0.5) : 0;
  StoreValues(def_.paramIDs[1]);
  return true;
}

void VeskerPickerModel::OnMouseMove(int x, int y, bool shift) {
  if (drag_ == kMoveDrag) {
    int tx = x, ty = y;
    // Shift keeps the axis with the larger travel since the press and returns the other to its
    // starting coordinate, even if it had already moved.
    if (shift) {
      if (std::abs(x - startX_) >= std::abs(y - startY_))
        ty = startY_;
      else
        tx = startX_;
    }
    auto step = [](double v, int target, int& last, int size, int lo, int hi) {
      if (size <= 0) return v;
      // Pointer travel is added in 1/2048 steps: 32 pixels in a width of 128 adds 512, which is
      // 0.25.
      int k = static_cast<int>(v * 2048) + (target - last) * 2048 / size;
      if (k > 1023) {
        k = 1024;
        // At a limit the reference point becomes the edge, not the pointer, so the value stays at
        // the limit until the pointer comes back inside and then follows it without an offset.
        last = hi;
      } else if (k < -1023) {
        k = -1024;
        last = lo;
      } else {
        last = target;
      }
      return k / 2048.0;
    };
    x_ = step(x_, tx, lastX_, right_ - left_, left_, right_);
    y_ = step(y_, ty, lastY_, bottom_ - top_, top_, bottom_);
    StoreValues(def_.paramIDs[1]);
  } else if (drag_ == kRotateDrag) {
    double a = Angle(x - CentreX(), y - CentreY()) - grabOffset_;
    if (shift) a = std::trunc(a / 15) * 15;
    a = std::fmod(a, 360.0);
    const double c = std::fmod(rotation_, 360.0);
    // The full turns are kept apart from the angle. A jump of more than 270 degrees is read as
    // crossing zero: from 350 to 5 adds a turn and gives 365, from 5 to 355 removes one and gives
    // -5.
    double n = std::trunc(rotation_ / 360);
    if (c <= a && std::fabs(a - c) > 270) n -= 1;
    if (c > a && std::fabs(a - c) > 270) n += 1;
    rotation_ = Hold(a + 360 * n, def_.rotationMin, def_.rotationMax);
    StoreValues(def_.paramIDs[3]);
  }
}

bool VeskerPickerModel::OnLButtonUp() {
  if (drag_ == kNoDrag) return false;
  drag_ = kNoDrag;
  startX_ = startY_ = lastX_ = lastY_ = 0;
  Commit();
  return true;
}

VeskerPickerModel::Cursor VeskerPickerModel::HoverCursor(int x, int y) const {
  const int cx = CentreX(), cy = CentreY();
  if (std::abs(x - cx) < 4 && std::abs(y - cy) < 4) return Cursor::Move;
  const int d = static_cast<int>(std::hypot(x - cx, y - cy));
  if (d >= 21 && d <= 27 && x != cx && y != cy) return Cursor::Rotate;
  return Cursor::Normal;
}

VeskerPickerModel::NameAction VeskerPickerModel::OnNameButton(bool ctrl) {
  const bool found = (!folder_.empty() && host_.Exists(folder_ + "\\Zadure.exe")) ||
                     (!libraryProgramPath_.empty() && host_.Exists(libraryProgramPath_));
  if (!found || ctrl || !link_) return NameAction::FileDialog;
  // Remembered before the program starts, so that OnLibraryMessage can tell whether the path
  // really changed in the end.
  savedPath_ = currentPath_;
  link_->StartLibrary(currentPath_);
  return NameAction::Library;
}

bool VeskerPickerModel::TakePath(const std::string& path) {
  // Both checks come before any change, so a refused file leaves the path, the bound values and
  // the recent list as they were.
  if (path.size() >= kMaxVeskerPath || !host_.CanRead(path)) {
    host_.Tell(kCannotOpenFile);
    return false;
  }
  currentPath_ = path;
  StoreValues(def_.paramIDs[0]);
  Commit();
  recent_.Add(path);
  return true;
}

bool VeskerPickerModel::OnFileChosen(const std::string& path) { return TakePath(path); }

bool VeskerPickerModel::OnRecentChosen(int command) {
  const int n = static_cast<int>(std::min(recent_.entries.size(), RecentVeskers::kSize));
  if (command < 1 || command > n) return false;
  // This must be a copy: TakePath passes its reference on to Add, which erases and shifts the very
  // elements it would refer to.
  const std::string entry = recent_.entries[command - 1];
  if (entry.empty() || entry == currentPath_) return false;
  return TakePath(entry);
}

void VeskerPickerModel::OnLibraryMessage(int code) {
  // A close report reads no path, so the last one taken stands. Reports other than close store the
  // path for preview, but the commit and the recent entry wait for code 1 or 2 and a path that
  // differs from savedPath_.
  if (code != 2 && link_) {
    const std::string path = link_->CurrentPath();
    if (path.size() >= kMaxVeskerPath) {
      host_.Tell(kCannotOpenFile);
    } else {
      currentPath_ = path;
      StoreValues(def_.paramIDs[0]);
    }
  }
  if ((code == 1 || code == 2) && currentPath_ != savedPath_) {
    recent_.Add(currentPath_);
    Commit();
  }
}

void VeskerPickerModel::FillPreview(const void* map, int depth,
                                    std::array<uint32_t, kPreviewWidth * kPreviewHeight>& pixels) const {
  if (!map) return;
  constexpr int W = kPreviewWidth, H = kPreviewHeight;
  for (int i = 0; i < W * H; ++i) {
    // Shifting by 4 brings 12-bit values to 8 bits (4095 becomes 255), and the multiplication
    // below repeats that byte in every channel.
    const uint32_t g = depth == 2 ? static_cast<const uint16_t*>(map)[i] >> 4 & 0xFF : static_cast<const uint8_t*>(map)[i];
    pixels[i] = g * 0x01010101u;
  }
  // The cross and ring reach 24 pixels from the centre and can leave the picture, so each pixel is
  // checked before writing.
  auto put = [&](int col, int row, uint32_t c) {
    if (col >= 0 && col < W && row >= 0 && row < H) pixels[row * W + col] = c;
  };
  const double x = Hold(x_, -0.5, 0.5), y = Hold(y_, -0.5, 0.5);
  // The upper limits 125 and 93 leave room for the 3 x 3 mark: x = 0.5 gives 128 and is held at
  // 125. Rows run bottom-up, hence the minus sign for y.
  const int cx = std::clamp(static_cast<int>((2 * x + 1) * 64), 0, 125);
  const int cy = std::clamp(static_cast<int>(48 - 96 * y), 0, 93);
  const double a = -rotation_ * std::numbers::pi / 180;
  const double ca = std::cos(a), sa = std::sin(a);
  for (int v = -24; v <= 23; ++v) {
    put(cx - static_cast<int>(v * ca), cy + 1 - static_cast<int>(v * sa), 0xC06000);
    put(cx + 1 + static_cast<int>(v * sa), cy - static_cast<int>(v * ca), 0xC06000);
  }
  // The radius of 24 lies in the middle of the 21 to 27 pixel band in which OnLButtonDown starts a
  // rotation.
  for (int i = 0; i < 64; ++i) {
    const double t = i * 2 * std::numbers::pi / 64;
    put(cx + 1 - static_cast<int>(24 * std::cos(t)), cy + 1 - static_cast<int>(24 * std::sin(t)), 0xC06000);
  }
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      if (r != 1 || c != 1) put(cx + c, cy + r, 0xFF8000);
}

}  // namespace mapwipe
