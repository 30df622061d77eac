// One adapter per plug-in family: how fxhost lists, renders and shows the
// deliverables of that family. Adapters register themselves at start-up
// (FXHOST_ADAPTER) from testhost/adapters/*.cpp, which the build picks up.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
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
  std::string block_file;             // --block FILE
  std::string vesker;                 // --vesker PATH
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
  // frames listed shown. Empty: progress 0.25, 0.5 and 0.75 of one frame.
  std::vector<int> strip;
  int frames = 0;
};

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
  // Opens the property page or editor in a frame and saves a picture of it.
  virtual bool Page(const std::string& path, const std::string& effect, const std::string& shot, std::string& error);
};

std::vector<Adapter*>& Adapters();

struct AdapterRegistration {
  explicit AdapterRegistration(Adapter* a) { Adapters().push_back(a); }
};
#define FXHOST_ADAPTER(Type) static ::fxhost::AdapterRegistration fxhost_registration_##Type(new Type)

}  // namespace fxhost
