// The vesker picker apart from its window: the nine bound parameters (path,
// X, Y, rotation, five flags), the number fields, the preview's mouse
// gestures and picture, the name button, the recent veskers and the
// companion program's reports.
//
// X and Y are kept in -0.5..0.5; the bound variables hold X + 0.5 and Y + 0.5.
// A path of 260 characters or more is never taken (the "cannot be opened"
// message); a stored path is copied with a terminator inside the buffer.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "mapwipe/controls/control_base.h"
#include "mapwipe/controls/definitions.h"
#include "mapwipe/controls/layouts.h"

namespace mapwipe {

inline constexpr const char* kFolderToken = "<RAVodira>";
inline constexpr const char* kCannotOpenFile = "The file cannot be opened.";
inline constexpr const char* kNoPriorChoices = "No prior choices";
inline constexpr const char* kDefaultVeskerName = "Default";
inline constexpr size_t kMaxVeskerPath = 260;  // characters; a longer path is refused

// The companion dialog of the library program, as the picker uses it.
class LibraryLink {
 public:
  virtual ~LibraryLink() = default;
  // Starts the program on `path`, or shows it when it runs.
  virtual void StartLibrary(const std::string& path) = 0;
  // The path the dialog holds now (the last one reported, or restored).
  virtual std::string CurrentPath() const = 0;
};

// The file system and the message box, as the picker needs them.
class PickerHost {
 public:
  virtual ~PickerHost() = default;
  virtual bool Exists(const std::string& path) = 0;
  virtual bool CanRead(const std::string& path) = 0;
  virtual void Tell(const std::string& text) = 0;  // OK only
};

// The profile's recent veskers: at most ten, newest first, no path twice (case ignored).
class RecentVeskers {
 public:
  static constexpr size_t kSize = 10;
  void Add(const std::string& path);
  std::vector<std::string> entries;
};

struct RecentItem {
  std::string text;  // at most 23 characters
  int command;       // the entry's number 1..10; 0 for the greyed "none" item
};
// The menu: every entry but empty ones and the current path, or the greyed item alone.
std::vector<RecentItem> RecentMenuItems(const std::vector<std::string>& entries, const std::string& current);

// The 128 x 96 picture in a frame of w x h (the preview frame, the settings file dialog's preview area).
ChildBox PlacePreviewPicture(int w, int h);

class VeskerPickerModel {
 public:
  enum Field { kFieldX, kFieldY, kFieldRotation };
  enum Flag { kFlipH, kFlipV, kInvert, kFitRotation, kAutoAdjust };
  enum DragMode { kNoDrag, kMoveDrag, kRotateDrag };
  enum class Cursor { Normal, Move, Rotate };
  enum class NameAction { Library, FileDialog };
  static constexpr int kPreviewWidth = 128, kPreviewHeight = 96;

  // `folder`: the program folder, lower case (empty: no token and no search).
  VeskerPickerModel(ControlBase& core, const CFxVeskerPickerDef& def, PickerHost& host, LibraryLink* link,
                    std::string folder, std::string libraryProgramPath);

  double X() const { return x_; }
  double Y() const { return y_; }
  double Rotation() const { return rotation_; }
  int FlagState(Flag f) const { return flags_[f]; }
  const std::string& CurrentPath() const { return currentPath_; }
  const std::string& SavedPath() const { return savedPath_; }
  DragMode Drag() const { return drag_; }
  RecentVeskers& Recent() { return recent_; }
  void SetLink(LibraryLink* link) { link_ = link; }

  // "%.2lf" of X + 0.5 and Y + 0.5, "%.0lf" of the rotation.
  std::string Text(Field f) const;
  // The name button's text.
  std::string NameText() const;

  // Reads the bound values and resolves the bound path (nothing is written).
  void UpdateValue();
  // Writes every bound value, then the value notice with `id`.
  void StoreValues(int id);

  enum class Typed { NotANumber, Unchanged, Taken };
  Typed OnFieldChange(Field f, std::string_view text);
  // Leaving a field ends the gesture.
  void OnFieldKillFocus() { core_.CommitChange(); }
  void OnFlag(Flag f, int checked);
  void OnCentre();
  void OnClearRotation();

  // The preview rectangle (picker client pixels) the mouse works in.
  void SetPreviewRect(int left, int top, int right, int bottom);
  int CentreX() const;
  int CentreY() const;
  // True when the press starts a drag (the window captures the mouse).
  bool OnLButtonDown(int x, int y);
  void OnMouseMove(int x, int y, bool shift);
  // True when a drag ended (the window releases the capture).
  bool OnLButtonUp();
  Cursor HoverCursor(int x, int y) const;

  // The name button (or its hidden twin): the library program when it is
  // found and Ctrl is not held, else the file dialog.
  NameAction OnNameButton(bool ctrl);
  // A file from the dialog, or recent entry `command` (1-based).
  bool OnFileChosen(const std::string& path);
  bool OnRecentChosen(int command);
  // Reports of the companion dialog: 0 preview, 1 applied or restored, 2 closed.
  void OnLibraryMessage(int code);

  // The preview picture (rows bottom-up, 0x00RRGGBB) from a 128 x 96 map of
  // `depth` (1: bytes, 2: 12-bit values in 16-bit samples), with the cross,
  // the ring and the centre mark.
  void FillPreview(const void* map, int depth, std::array<uint32_t, kPreviewWidth * kPreviewHeight>& pixels) const;

 private:
  bool TakePath(const std::string& path);
  void Commit() { core_.CommitChange(); }
  void* FlagPtr(int f) const;
  static double Angle(int dx, int dy);

  ControlBase& core_;
  CFxVeskerPickerDef def_;
  PickerHost& host_;
  LibraryLink* link_;
  std::string folder_, libraryProgramPath_;
  double x_, y_, rotation_;
  int flags_[5];
  std::string currentPath_, savedPath_, fullPath_;
  bool useFolderToken_ = true;
  RecentVeskers recent_;
  DragMode drag_ = kNoDrag;
  int startX_ = 0, startY_ = 0, lastX_ = 0, lastY_ = 0;
  double grabOffset_ = 0;
  int left_ = 0, top_ = 0, right_ = kPreviewWidth, bottom_ = kPreviewHeight;
};

}  // namespace mapwipe
