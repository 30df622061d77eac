// One adapter per plug-in family: how fxhost lists, renders and shows the
// deliverables of that family. Adapters register themselves at start-up
// (FXHOST_ADAPTER) from testhost/adapters/*.cpp, which the build picks up.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "testhost/picture.h"

namespace fxhost {

struct EffectEntry {
  std::string name;  // display name
  std::string id;    // index, type or CLSID, as `render` accepts it
  int inputs = 1;    // 0 (works in place), 1 (filter) or 2 (transition)
};

struct RenderRequest {
  std::string effect;                 // as given; empty for a deliverable with one effect
  Picture a, b;                       // inputs, already at the frame size
  std::vector<Picture> clip_a, clip_b;  // --a DIR / --b DIR: the numbered pictures, at the frame size; a, b
                                        // are their first
  bool card_a = true;                   // source A is the built-in card (no --a)
  int width = 0, height = 0;
  std::vector<double> positions;      // progress of each frame to render, in order
  int frames = 1;                     // frame count of the sequence (--frames), 1 for --progress
  std::optional<int> preset;          // --preset K
  std::string record_hex;             // --record-hex HEX
  std::vector<std::pair<int, std::string>> params;  // --param I=VALUE
  std::vector<std::pair<int, std::string>> raw_params;  // --raw-param I=VALUE: to the effect unchecked
  std::string block_file;             // --block FILE
  std::string vesker;                 // --vesker PATH
};

// One parameter as `fxhost list` shows it, in the terms --param takes.
struct ParamEntry {
  std::string id;     // what --param I= takes
  std::string name;
  std::string kind;   // slider, menu, colour, ...
  std::string range;  // what VALUE may be
  std::string value;  // the default, as VALUE
};

// What `fxhost list DELIVERABLE EFFECT` shows of one effect.
struct EffectDetails {
  EffectEntry entry;
  std::vector<ParamEntry> params;
  std::vector<std::string> presets;  // by number, as --preset takes them
  std::vector<std::string> notes;    // further lines: the record --record-hex takes, ...
};

// Called once per rendered frame, in order; the picture has the frame size.
using FrameSink = std::function<void(int index, const Picture& frame)>;

struct GalleryItem {
  std::string label;        // caption on the contact sheet
  std::string effect;       // as `render` takes it
  std::optional<int> preset;
  std::vector<std::pair<int, std::string>> params;  // as --param
  std::string vesker;                               // as --vesker
  // A strip: frames 0..frames - 1 rendered in order over the clip, the
  // frames listed shown. Empty: one frame per position.
  std::vector<int> strip;
  int frames = 0;
  // Progress of each column; empty: 0, 0.25, 0.5, 0.75 and 1 for a transition, 0.5 for a filter.
  std::vector<double> positions;
  bool transition = false;
  // One column per preset (number, name), each at progress 0.5, in place of positions.
  std::vector<std::pair<int, std::string>> preset_columns;
};

// The gallery's rows for one effect with these presets: a filter in one row,
// a column per preset; a transition at five positions with its first preset
// (or its defaults), then a row per further preset at 0.5.
std::vector<GalleryItem> PresetRows(const EffectEntry& effect, const std::vector<std::string>& presets);

// False with "NAME takes no OPTION" for the first option of `req` given but
// not among `taken` ("--preset", "--record-hex", "--param", "--raw-param",
// "--block", "--vesker").
bool OnlyOptions(const RenderRequest& req, const std::string& name, std::initializer_list<std::string_view> taken,
                 std::string& error);

class Adapter {
 public:
  virtual ~Adapter() = default;
  virtual const char* Family() const = 0;
  // Deliverable base names (without extension) this adapter drives.
  virtual std::vector<std::string> Deliverables() const = 0;
  virtual bool List(const std::string& path, std::vector<EffectEntry>& out, std::string& error) = 0;
  virtual bool Render(const std::string& path, const RenderRequest& req, const FrameSink& sink, std::string& error) = 0;
  // What the gallery shows of a deliverable; the default is every listed effect.
  virtual std::vector<GalleryItem> Gallery(const std::string& path);
  // Parameters and presets of one effect (given as `render` takes it); the
  // default finds it in List and lists neither.
  virtual bool Describe(const std::string& path, const std::string& effect, EffectDetails& out, std::string& error);
  // Opens the property page or editor in a frame and saves a picture of it.
  virtual bool Page(const std::string& path, const std::string& effect, const std::string& shot, std::string& error);
  // The effect's panel inside a stand-in of the host's window, pictured.
  virtual bool PanelPage(const std::string& path, const std::string& effect, const std::string& shot,
                         std::string& error);
};

std::vector<Adapter*>& Adapters();

// Where a page that also opens an editor pictures it: the shot's name with
// "_editor" before its extension.
std::string EditorShotPath(const std::string& shot);

struct AdapterRegistration {
  explicit AdapterRegistration(Adapter* a) { Adapters().push_back(a); }
};
#define FXHOST_ADAPTER(Type) static ::fxhost::AdapterRegistration fxhost_registration_##Type(new Type)

}  // namespace fxhost
