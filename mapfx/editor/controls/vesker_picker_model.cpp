/*
 * Keeps the picker's position, rotation, switches and paths in step with the bound parameters, and
 * turns mouse, field, button and library input into changes of them. UpdateValue pulls the bound
 * values in; StoreValues writes them back and announces one parameter. StoreValues leaves a commit
 * pending until FlushCommit, so a drag stores many times but flushes in Release. SetPreviewRect
 * must have given a non-empty rectangle before Press can start a drag. DrawPreview renders from
 * the same state without changing it.
 */
#include "mapfx/editor/controls/vesker_picker_model.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "mapfx/core/vesker/vesker.h"
#include "mapfx/editor/controls/typed_value.h"
#include "platform/base/ascii.h"
#include "platform/base/number_text.h"

namespace fxeditor {

namespace {

constexpr char kFolderMacro[] = "<RAVodira>";
constexpr int kResolveBuffer = 262;
constexpr uint32_t kHandleColour = 0x00C06000;  // RGB(192, 96, 0) as a 32-bit pixel
constexpr uint32_t kCentreColour = 0x00FF8000;  // RGB(255, 128, 0)

int Trunc(double v) { return static_cast<int>(std::trunc(v)); }

std::string FileNameOf(const std::string& path) {
  const size_t slash = path.find_last_of('\\');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A bound text of at most `capacity` characters.
std::string ReadText(const char* buffer, int capacity) {
  if (!buffer || capacity <= 0) return {};
  return std::string(buffer, strnlen(buffer, static_cast<size_t>(capacity)));
}

// Cuts the text to capacity - 1 characters, so the terminating zero fits.
void WriteText(char* buffer, int capacity, const std::string& text) {
  if (!buffer || capacity <= 0) return;
  const size_t n = std::min(text.size(), static_cast<size_t>(capacity - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = 0;
}

std::string PositionText(double v) { return fx::FormatFixed(v + 0.5, 2); }
std::string RotationText(double v) { return fx::FormatFixed(v, 0); }

}  // namespace

std::string AbbreviateVeskerPath(const std::string& path, const std::string& programFolder) {
  const size_t n = programFolder.size();
  if (n == 0 || path.size() <= n) return path;
  if (fx::AsciiLower(path.substr(0, n)) != fx::AsciiLower(programFolder)) return path;
  return kFolderMacro + path.substr(n);
}

std::string VeskerCaption(bool pathBound, const std::string& pathText, const char* label) {
  std::string caption = pathBound ? FileNameOf(pathText) : std::string(label ? label : "");
  if (pathBound ? pathText.empty() : caption.empty()) caption = "Default";
  return caption;
}

std::string RecentMenuName(const std::string& path) {
  std::string name = FileNameOf(path);
  const size_t dot = name.find_last_of('.');
  if (name.size() > 4 && dot != std::string::npos && dot > 0) name.resize(dot);
  if (name.size() > 23) name = name.substr(0, 21) + "..";
  return name;
}

std::vector<RecentItem> RecentMenuItems(const std::vector<std::string>& entries, const std::string& current) {
  std::vector<RecentItem> items;
  for (size_t i = 0; i < entries.size() && i < 10; ++i) {
    // Skipped entries leave gaps in the commands, so a command minus 1 still indexes the entry
    // list: with entry 1 current, entries 0 and 2 get commands 1 and 3.
    if (entries[i].empty() || entries[i] == current) continue;
    items.push_back({static_cast<int>(i) + 1, RecentMenuName(entries[i]), true});
  }
  if (items.empty()) items.push_back({0, kNoPriorChoices, false});
  return items;
}

PixelRect PlacePreview(int areaWidth, int areaHeight) {
  PixelRect r;
  if (areaWidth > kPreviewWidth) {
    r.x = (areaWidth - kPreviewWidth) / 2;
    r.w = kPreviewWidth;
  } else {
    r.w = std::max(areaWidth, 0);
  }
  if (areaHeight > kPreviewHeight) {
    const int d = areaHeight - kPreviewHeight;
    // Splits the spare height d by its size: d = 30 gives y = 20, d = 10 gives 8 and d = 2 gives
    // 1.
    r.y = d / 2 > 10 ? (d - 10) / 2 + 10 : d > 2 ? d - 2 : d / 2;
    r.h = kPreviewHeight;
  } else {
    r.h = std::max(areaHeight, 0);
  }
  return r;
}

double Bearing(double dx, double dy) {
  // A vertical vector would divide by zero below; the zero vector also ends here and gives 180.
  if (dx == 0) return dy < 0 ? 0 : 180;
  // atan covers only the right half, so the left half is turned by 180: (1, -1) gives 45 and (-1,
  // -1) gives 135 + 180 = 315.
  double b = 90 - std::atan(-(dy / dx)) * 180 / std::numbers::pi;
  return dx < 0 ? b + 180 : b;
}

VeskerPickerModel::VeskerPickerModel(ControlCore& core, const CFxVeskerPickerDef& def, std::string programFolder,
                                     Services services, VeskerLibraryLink* link)
    : core_(core), def_(def), folder_(std::move(programFolder)), services_(std::move(services)), link_(link) {
  core_.controlID = def_.controlID;
  x_ = def_.initialX;
  y_ = def_.initialY;
  rotation_ = def_.initialRotation;
  for (int s = 0; s < 5; ++s) switches_[s] = def_.initialSwitches[s] & 1;
  ShowFields();
  if (link_) link_->SetNoticeHandler([this](int notice, const std::string& path) { OnLibraryNotice(notice, path); });
}

VeskerPickerModel::~VeskerPickerModel() {
  if (link_) {
    // The handler captures this, so it is removed before Exit; a notice sent during the exit then
    // cannot reach a model being destroyed.
    link_->SetNoticeHandler({});
    link_->Exit();
  }
}

void VeskerPickerModel::ShowFields() {
  fields_[kFieldX] = PositionText(x_);
  fields_[kFieldY] = PositionText(y_);
  fields_[kFieldRotation] = RotationText(rotation_);
}

std::string VeskerPickerModel::ButtonText() const {
  return VeskerCaption(def_.pathBuffer != nullptr, ReadText(def_.pathBuffer, def_.capacity), def_.labelText);
}

void VeskerPickerModel::UpdateValue() {
  void* const switchValues[5] = {def_.flipHValue, def_.flipVValue, def_.invertValue, def_.oversizeValue,
                                 def_.autoLevelValue};
  for (int s = 0; s < 5; ++s)
    if (switchValues[s]) switches_[s] = ReadTypedInt(switchValues[s], def_.switchType);
  if (def_.xValue) x_ = ReadTypedValue(def_.xValue, def_.positionType) - 0.5;
  if (def_.yValue) y_ = ReadTypedValue(def_.yValue, def_.positionType) - 0.5;
  if (def_.rotationValue) rotation_ = ReadTypedValue(def_.rotationValue, def_.positionType);
  if (def_.fullPathBuffer) fullPath_ = ReadText(def_.fullPathBuffer, def_.capacity);
  if (def_.pathBuffer) {
    currentPath_ = ReadText(def_.pathBuffer, def_.capacity);
    // resolve rewrites the path in place, so it gets a zeroed buffer with at most 261 characters
    // copied in, which keeps the last byte zero. fullPath_ is the hint and must be read first.
    if (!currentPath_.empty() && services_.resolve) {
      char buffer[kResolveBuffer] = {};
      std::memcpy(buffer, currentPath_.data(), std::min(currentPath_.size(), sizeof buffer - 1));
      services_.resolve(buffer, fullPath_.c_str());
      currentPath_ = ReadText(buffer, kResolveBuffer);
    }
  }
  ShowFields();
}

// Writes all bound values whichever one changed; paramID only says which parameter to report. The
// commit is marked pending before the notification, and callers decide when to flush it.
void VeskerPickerModel::StoreValues(int paramID) {
  void* const switchValues[5] = {def_.flipHValue, def_.flipVValue, def_.invertValue, def_.oversizeValue,
                                 def_.autoLevelValue};
  for (int s = 0; s < 5; ++s)
    if (switchValues[s]) WriteTypedInt(switchValues[s], def_.switchType, switches_[s]);
  if (def_.xValue) WriteTypedDouble(def_.xValue, def_.positionType, x_ + 0.5);
  if (def_.yValue) WriteTypedDouble(def_.yValue, def_.positionType, y_ + 0.5);
  if (def_.rotationValue) WriteTypedDouble(def_.rotationValue, def_.positionType, rotation_);
  WriteText(def_.pathBuffer, def_.capacity, AbbreviateVeskerPath(currentPath_, folder_));
  WriteText(def_.fullPathBuffer, def_.capacity, currentPath_);
  core_.SetCommitPending(1);
  core_.NotifyValueChanged(paramID);
}

bool VeskerPickerModel::OnFieldChanged(int field, const std::string& text) {
  if (field < kFieldX || field > kFieldRotation) return false;
  if (!fx::IsNumberText(text)) {
    if (services_.message) services_.message(kNotANumber);
    return false;
  }
  // The text is kept as typed even when its value is clamped, so it is not reformatted during
  // typing; OnFieldLeft restores the formatted value.
  fields_[field] = text;
  const double typed = fx::ParseLeadingNumber(text);
  if (field == kFieldRotation) {
    // std::max keeps the upper bound from falling below the lower one, which std::clamp does not
    // allow.
    const double v = std::clamp(typed, def_.rotationMin, std::max(def_.rotationMin, def_.rotationMax));
    if (v != rotation_) {
      rotation_ = v;
      StoreValues(def_.paramIDs[3]);
    }
    return true;
  }
  // Typed 0.75 becomes 0.25 inside; typed 1.4 is held to 0.5.
  const double v = std::clamp(typed - 0.5, -0.5, 0.5);
  double& target = field == kFieldX ? x_ : y_;
  if (v != target) {
    target = v;
    StoreValues(def_.paramIDs[field == kFieldX ? 1 : 2]);
  }
  return true;
}

// Shows the value in force again: after 1.4 was typed for X, the field turns to 1.00. Typed
// changes are flushed here, not while typing.
void VeskerPickerModel::OnFieldLeft(int field) {
  if (field == kFieldRotation) {
    fields_[field] = RotationText(rotation_);
  } else if (field == kFieldX || field == kFieldY) {
    fields_[field] = PositionText(field == kFieldX ? x_ : y_);
  }
  core_.FlushCommit();
}

bool VeskerPickerModel::Centre() {
  if (x_ == 0 && y_ == 0) return false;
  x_ = y_ = 0;
  ShowFields();
  StoreValues(def_.paramIDs[1]);
  core_.FlushCommit();
  return true;
}

bool VeskerPickerModel::ClearRotation() {
  if (rotation_ == 0) return false;
  rotation_ = 0;
  ShowFields();
  StoreValues(def_.paramIDs[3]);
  core_.FlushCommit();
  return true;
}

bool VeskerPickerModel::OnSwitchButton(int s, bool on) {
  // Only bit 0 counts, since a bound value may carry other bits: 3 counts as on, and switching it
  // off stores 0.
  if (s < 0 || s > 4 || (switches_[s] & 1) == static_cast<int>(on)) return false;
  switches_[s] = on ? 1 : 0;
  StoreValues(def_.paramIDs[4 + s]);
  core_.FlushCommit();
  return true;
}

bool VeskerPickerModel::OnFileButton(bool controlHeld) {
  if (controlHeld || folder_.empty() || !link_ || !services_.fileExists ||
      !services_.fileExists(folder_ + "\\" + kLibraryProgram))
    return false;
  // Remembered before the library program is started or shown, so OnLibraryNotice can tell whether
  // the path has changed since.
  pathAtStart_ = currentPath_;
  link_->StartOrShow(currentPath_);
  return true;
}

bool VeskerPickerModel::TakeFile(const std::string& path) {
  if (!services_.canOpen || !services_.canOpen(path)) {
    if (services_.message) services_.message(kFileNotFound);
    return false;
  }
  currentPath_ = path;
  StoreValues(def_.paramIDs[0]);
  core_.FlushCommit();
  if (services_.addRecent) services_.addRecent(path);
  return true;
}

bool VeskerPickerModel::OnFileChosen(const std::string& path) { return TakeFile(path); }

bool VeskerPickerModel::OnRecentChosen(const std::string& entry) {
  if (entry.empty() || entry == currentPath_) return false;
  return TakeFile(entry);
}

// Notice 2 leaves the current path standing; the others store the given path at once. Notice 0
// stops there with the commit pending, while the rest add to the recent list and flush if the path
// differs from the one at the start.
void VeskerPickerModel::OnLibraryNotice(int notice, const std::string& path) {
  if (notice != 2) {
    currentPath_ = path;
    StoreValues(def_.paramIDs[0]);
  }
  if (notice == 0 || currentPath_ == pathAtStart_) return;
  if (services_.addRecent) services_.addRecent(currentPath_);
  core_.FlushCommit();
}

// Computes in whole 2048ths: X = 0.25 in a 128-pixel image gives 512 * 128 / 2048 = 32 pixels
// right of the middle.
void VeskerPickerModel::HandleCentre(int& px, int& py) const {
  px = Trunc(x_ * 2048) * preview_.w / 2048 + preview_.w / 2 + preview_.x;
  py = Trunc(y_ * 2048) * preview_.h / 2048 + preview_.h / 2 + preview_.y;
}

VeskerPickerModel::DragMode VeskerPickerModel::CursorAt(int x, int y) const {
  if (preview_.w <= 0 || preview_.h <= 0) return kNoDrag;
  int px, py;
  HandleCentre(px, py);
  if (px - 4 < x && x < px + 4 && py - 4 < y && y < py + 4) return kMoving;
  const int distance = Trunc(std::hypot(x - px, y - py));
  if (x != px && y != py && distance > 20 && distance < 28) return kTurning;
  return kNoDrag;
}

VeskerPickerModel::DragMode VeskerPickerModel::Press(int x, int y) {
  if (drag_ != kNoDrag || preview_.w <= 0 || preview_.h <= 0) return kNoDrag;
  int px, py;
  HandleCentre(px, py);
  if (px - 4 < x && x < px + 4 && py - 4 < y && y < py + 4) {
    drag_ = kMoving;
    startX_ = lastX_ = x;
    startY_ = lastY_ = y;
    return drag_;
  }
  const int distance = Trunc(std::hypot(x - px, y - py));
  // Truncated distances 21 to 27 count, a band around the ring of radius 24 that DrawHandle
  // paints.
  if (distance > 20 && distance < 28) {
    drag_ = kTurning;
    lastX_ = x;
    lastY_ = y;
    // Keeps the angle between pointer and rotation, so turning does not start with a jump:
    // pressing at bearing 90 with rotation 30 gives 60.
    grab_ = Bearing(x - px, y - py) - std::fmod(rotation_, 360);
    return drag_;
  }
  return kNoDrag;
}

bool VeskerPickerModel::Drag(int x, int y, bool shift) {
  if (drag_ == kMoving) {
    if (preview_.w <= 0 || preview_.h <= 0) return false;
    if (shift) {
      // Shift holds the drag to the axis with the larger travel since Press; the other coordinate
      // returns to its start, which also takes back earlier movement there.
      if (std::abs(x - startX_) >= std::abs(y - startY_)) {
        y = startY_;
      } else {
        x = startX_;
      }
    }
    // One step along an axis: sixteenths of a pixel in 2048ths of the half range, held to the edges.
    auto step = [](double value, int to, int& last, int size, int low) {
      // Ten pixels across a 128-pixel image add 10 * 2048 / 128 = 160, or 0.078125 of the image.
      int m = Trunc(value * 2048) + (to - last) * 2048 / size;
      if (m > 1023) {
        m = 1024;
        // Taking the edge as the last position, not the pointer, makes the handle wait there until
        // the pointer has come back inside.
        last = low + size;
      } else if (m < -1023) {
        m = -1024;
        last = low;
      } else {
        last = to;
      }
      return m / 2048.0;
    };
    x_ = step(x_, x, lastX_, preview_.w, preview_.x);
    y_ = step(y_, y, lastY_, preview_.h, preview_.y);
    ShowFields();
    StoreValues(def_.paramIDs[1]);
    return true;
  }
  if (drag_ == kTurning) {
    int px, py;
    HandleCentre(px, py);
    const double dx = x - px, dy = y - py;
    const double g = -grab_ * std::numbers::pi / 180;
    // Turning the vector by -grab_ takes the press offset out of the bearing, leaving the new
    // rotation within one turn.
    const int tx = Trunc(dx * std::cos(g) - dy * std::sin(g));
    const int ty = Trunc(dx * std::sin(g) + dy * std::cos(g));
    double w = Bearing(tx, ty);
    // Truncation snaps downwards: 44 degrees gives 30.
    if (shift) w = Trunc(w / 15) * 15;
    const double d = std::fmod(w, 360), b = std::fmod(rotation_, 360);
    int turns = Trunc(rotation_ / 360);
    // A difference above 270 means the pointer passed straight up, so a whole turn is added or
    // taken: from 350 to 5 gives 365, and from 365 to 350 gives 350.
    if (std::fabs(d - b) > 270) turns += d < b ? 1 : -1;
    rotation_ = d + turns * 360.0;
    ShowFields();
    StoreValues(def_.paramIDs[3]);
    return true;
  }
  return false;
}

void VeskerPickerModel::Release() {
  if (drag_ == kNoDrag) return;
  drag_ = kNoDrag;
  core_.FlushCommit();
}

void VeskerPickerModel::DrawHandle(uint32_t* pixels, double x, double y, double rotation) {
  auto set = [pixels](int px, int py, uint32_t colour) {
    if (px >= 0 && px < kPreviewWidth && py >= 0 && py < kPreviewHeight) pixels[py * kPreviewWidth + px] = colour;
  };
  // The limits 125 and 93 leave room for the three-pixel centre mark inside 128 x 96; x = 0 gives
  // column 64.
  const int cx = std::clamp(Trunc((2 * x + 1) * 64), 0, 125);
  const int cy = std::clamp(Trunc(48 - 2 * y * 48), 0, 93);
  // Rows run upwards here, so the clockwise rotation needs the opposite sign.
  const double a = -rotation * std::numbers::pi / 180;
  const double c = std::cos(a), s = std::sin(a);
  for (int i = -24; i <= 23; ++i) {
    set(cx - Trunc(i * c), cy - Trunc(i * s) + 1, kHandleColour);
    set(cx + Trunc(i * s) + 1, cy - Trunc(i * c), kHandleColour);
  }
  for (int j = 0; j < 64; ++j) {
    const double b = j * 2 * std::numbers::pi / 64;
    set(cx - Trunc(24 * std::cos(b)) + 1, cy - Trunc(24 * std::sin(b)) + 1, kHandleColour);
  }
  for (int py = cy; py <= cy + 2; ++py)
    for (int px = cx; px <= cx + 2; ++px)
      if (px != cx + 1 || py != cy + 1) set(px, py, kCentreColour);
}

bool VeskerPickerModel::DrawPreview(CFxVesker& preview, uint32_t* pixels) const {
  if (!def_.vesker || !pixels) return false;
  preview.SetDepth(def_.vesker->GetDepth());
  // UpdateValue takes bound values without a range check, so these copies are clamped; the members
  // stay as they are.
  const double x = std::clamp(x_, -0.5, 0.5), y = std::clamp(y_, -0.5, 0.5);
  // Bit 0 follows the horizontal switch, but bit 1 is set while the vertical one is off: no flips
  // give 2, both give 1.
  const int flags = ((switches_[kFlipH] & 1) ? 1 : 0) + ((switches_[kFlipV] & 1) ? 0 : 2);
  int error = 0;
  const void* map = preview.GetMap(currentPath_, kPreviewWidth, kPreviewHeight, flags, 2 * x, -2 * y, rotation_, 1.0,
                                   switches_[kOversize] & 1, switches_[kAutoLevel] & 1, switches_[kInvert] & 1, &error);
  if (!map) return false;
  const int step = (kPreviewWidth + 7) / 8 * 8;
  const bool deep = preview.GetDepth() == 2;
  for (int r = 0; r < kPreviewHeight; ++r) {
    for (int k = 0; k < kPreviewWidth; ++k) {
      const uint32_t v = deep ? static_cast<const uint16_t*>(map)[r * step + k] >> 4
                              : static_cast<const uint8_t*>(map)[r * step + k];
      // A deep sample above 4095 would still exceed 255 after the shift and spill into the next
      // colour channel.
      const uint32_t g = std::min<uint32_t>(v, 255);
      pixels[r * kPreviewWidth + k] = g << 16 | g << 8 | g;
    }
  }
  DrawHandle(pixels, x, y, rotation_);
  return true;
}

}  // namespace fxeditor
