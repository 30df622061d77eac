// The vesker picker apart from its window: the ten bound values, the preview
// and its handle, the drags that move and turn the vesker, the numeric
// fields, the file button's caption, the recently used menu and the link to
// the library program.
//
// Positions: X and Y run -0.5..0.5 (the parameters hold X + 0.5 and Y + 0.5);
// the rotation is in degrees and keeps whole turns.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "mapfx/editor/controls/control_core.h"
#include "mapfx/editor/controls/definitions.h"
#include "mapfx/editor/link/vesker_library.h"

class CFxVesker;

namespace fxeditor {

inline constexpr int kPreviewWidth = 128;
inline constexpr int kPreviewHeight = 96;
inline constexpr char kFileNotFound[] = "File not found!";
inline constexpr char kNoPriorChoices[] = "No prior choices";
inline constexpr char kLibraryProgram[] = "Zadure.exe";

// The path as the path parameter stores it: inside the program folder it
// becomes "<RAVodira>" and the rest (letter case ignored on both sides).
std::string AbbreviateVeskerPath(const std::string& path, const std::string& programFolder);

// The file button's caption before it is shortened: the file name of the
// path buffer's text when one is bound, else the label; "Default" for nothing.
std::string VeskerCaption(bool pathBound, const std::string& pathText, const char* label);

// The recently used menu: entries 0..9 have commands 1..10; empty ones and
// the current path are left out; nothing left gives one disabled item.
struct RecentItem {
  int command;
  std::string text;
  bool enabled;
};
std::string RecentMenuName(const std::string& path);
std::vector<RecentItem> RecentMenuItems(const std::vector<std::string>& entries, const std::string& current);

// The image inside the preview area (area coordinates).
PixelRect PlacePreview(int areaWidth, int areaHeight);

// Bearing in degrees of a vector with y downwards: 0 up, 90 right, 180 down, 270 left.
double Bearing(double dx, double dy);

// Bit 0 of each switch as its button shows it.
enum VeskerSwitch { kFlipH = 0, kFlipV = 1, kInvert = 2, kOversize = 3, kAutoLevel = 4 };
enum VeskerField { kFieldX = 0, kFieldY = 1, kFieldRotation = 2 };

// The link to the library program: started on a path or shown when it
// runs, asked to close; its notices come back through the handler.
using VeskerLibraryLink = fxlink::VeskerLibrary;

class VeskerPickerModel {
 public:
  // What the picker asks of the system; every member may be left empty.
  struct Services {
    std::function<bool(const std::string&)> fileExists;   // the library program in the folder
    std::function<bool(const std::string&)> canOpen;      // a chosen file opens for reading
    std::function<void(char* path, const char* hint)> resolve;  // a stored path made usable here
    std::function<void(const std::string&)> addRecent;    // to the recently used list
    std::function<void(const char* text)> message;        // a message box with OK
  };

  VeskerPickerModel(ControlCore& core, const CFxVeskerPickerDef& def, std::string programFolder, Services services,
                    VeskerLibraryLink* link);
  ~VeskerPickerModel();
  VeskerPickerModel(const VeskerPickerModel&) = delete;
  VeskerPickerModel& operator=(const VeskerPickerModel&) = delete;

  const CFxVeskerPickerDef& Def() const { return def_; }
  double X() const { return x_; }
  double Y() const { return y_; }
  double Rotation() const { return rotation_; }
  int Switch(int s) const { return switches_[s]; }
  const std::string& CurrentPath() const { return currentPath_; }
  const std::string& FullPath() const { return fullPath_; }
  const std::string& FieldText(int field) const { return fields_[field]; }
  // The file button's text; the button shortens it as it draws.
  std::string ButtonText() const;

  void UpdateValue();
  void StoreValues(int paramID);

  // A field's text changed (false: not a number, the message was shown).
  bool OnFieldChanged(int field, const std::string& text);
  void OnFieldLeft(int field);
  // The buttons; false when nothing changed.
  bool Centre();
  bool ClearRotation();
  bool OnSwitchButton(int s, bool on);

  // The file button: the library program when it is there and Control is
  // not held (true), else the caller shows the file dialog (false).
  bool OnFileButton(bool controlHeld);
  // A path chosen in the file dialog or the recently used menu.
  bool OnFileChosen(const std::string& path);
  bool OnRecentChosen(const std::string& entry);
  void OnLibraryNotice(int notice, const std::string& path);

  // The preview: the image rectangle in picker coordinates for the mouse.
  void SetPreviewRect(PixelRect r) { preview_ = r; }
  PixelRect PreviewRect() const { return preview_; }
  // The handle's centre in picker coordinates.
  void HandleCentre(int& px, int& py) const;
  enum DragMode { kNoDrag = 0, kMoving = 1, kTurning = 2 };
  // Left button down: the drag it starts (kNoDrag for none; always with an empty preview).
  DragMode Press(int x, int y);
  bool Drag(int x, int y, bool shift);
  void Release();
  DragMode Dragging() const { return drag_; }
  // The cursor over the preview without a drag.
  DragMode CursorAt(int x, int y) const;

  // The 128 x 96 picture (rows bottom-up) from the effect's sample depth;
  // false when nothing is drawn.
  bool DrawPreview(CFxVesker& preview, uint32_t* pixels) const;
  // The handle over a picture of 128 x 96 (row 0 at the bottom).
  static void DrawHandle(uint32_t* pixels, double x, double y, double rotation);

 private:
  void ShowFields();
  void ChangePath(const std::string& path);
  bool TakeFile(const std::string& path);

  ControlCore& core_;
  CFxVeskerPickerDef def_;
  std::string folder_;
  Services services_;
  VeskerLibraryLink* link_;
  double x_ = 0, y_ = 0, rotation_ = 0;
  int switches_[5] = {};
  std::string currentPath_, pathAtStart_, fullPath_;
  std::string fields_[3];
  PixelRect preview_;
  DragMode drag_ = kNoDrag;
  int startX_ = 0, startY_ = 0, lastX_ = 0, lastY_ = 0;
  double grab_ = 0;
};

}  // namespace fxeditor
