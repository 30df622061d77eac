// fxhost's adapter for the DirectX-transform deliverables: effects are the
// coclasses of a module's type library that are transforms (by index, name,
// coclass name or CLSID); --preset K applies a preset, --record-hex HEX loads a raw record
// of exactly the plug-in's length, --progress/--frames set IDXEffect's progress per frame.
// Other options are refused.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/com/com.h"
#include "testhost/adapter.h"
#include "testhost/transform/page_frame.h"
#include "testhost/transform/transform_host.h"

namespace fxhost {
namespace {

// Lengths are compared first, so the loop can index both strings with i. The cast to unsigned char
// is needed because tolower is undefined for negative values, which a plain char above 127 can be.
bool SameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Settles which class the other methods work on. Empty text is accepted only when the library has
// exactly one class; otherwise the first class that matches in any form wins. A class named "1" at
// index 0 is therefore found before the class at index 1. On failure out keeps its old value and
// error is set.
bool FindEffect(const std::string& path, const std::string& effect, EffectClass& out, std::string& error) {
  std::vector<EffectClass> classes;
  if (!EffectClasses(path, classes, error)) return false;
  if (effect.empty()) {
    if (classes.size() == 1) {
      out = classes[0];
      return true;
    }
    error = "name an effect: an index, name or CLSID";
    return false;
  }
  // The index is compared as text, so "1" selects the second class but "01" matches no index.
  for (size_t i = 0; i < classes.size(); ++i)
    if (effect == std::to_string(i) || SameText(effect, classes[i].name) || SameText(effect, classes[i].coclass) ||
        SameText(effect, ClsidText(classes[i].clsid))) {
      out = classes[i];
      return true;
    }
  error = "no effect " + effect + " in " + path;
  return false;
}

std::string HresultText(HRESULT hr) {
  if (hr == E_OUTOFMEMORY) return "out of memory";
  char text[16];
  // Eight zero-padded digits after 0x, so E_FAIL reads 0x80004005: ten characters and the
  // terminator, which fit the 16-byte buffer. The cast gives %lx the unsigned long it expects.
  std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(hr));
  return text;
}

std::string HexText(const std::vector<uint8_t>& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  // High four bits first, so the byte 0xA5 becomes "a5" and the text has twice as many characters
  // as there are bytes.
  for (uint8_t b : bytes) text += {kDigits[b >> 4], kDigits[b & 15]};
  return text;
}

class TransformAdapter : public Adapter {
 public:
  const char* Family() const override { return "transform"; }
  std::vector<std::string> Deliverables() const override {
    // Base names, spelled as in the table of testhost/deliverables.cpp. Entries of that table such
    // as Kelvoran are not claimed here.
    return {"KelvoranHost",  "PictovaHost",  "Calvora_Letterbox", "Calvora_Random", "Calvora_Grain",
            "Calvora_Glow",  "Calvora_Blur", "Zarnick",           "Quenlor",        "Brimsel",
            "Hadrune",       "Vostrel",      "Ball",              "Pimlask",        "Burinex"};
  }

  bool List(const std::string& path, std::vector<EffectEntry>& out, std::string& error) override {
    ComApartment com;
    std::vector<EffectClass> classes;
    if (!EffectClasses(path, classes, error)) return false;
    for (const EffectClass& c : classes) {
      TransformHost host;
      // Each class is instantiated only to ask for its input count. One that can't be created is
      // still listed, with 1 input, and its message goes here so that the caller's error stays
      // untouched.
      std::string ignored;
      const int inputs = host.Create(c.clsid, ignored) ? host.InputCount() : 1;
      out.push_back({c.name, ClsidText(c.clsid), inputs});
    }
    return true;
  }

  bool Render(const std::string& path, const RenderRequest& req, const FrameSink& sink, std::string& error) override {
    // Locals are destroyed in reverse order, so the apartment declared first outlives the host
    // below it. Keep this order in the other methods too.
    ComApartment com;
    EffectClass effect;
    if (!FindEffect(path, req.effect, effect, error)) return false;
    if (!OnlyOptions(req, effect.name, {"--preset", "--record-hex"}, error)) return false;
    TransformHost host;
    if (!host.Create(effect.clsid, error)) return false;
    if (req.preset) {
      const HRESULT hr = host.ApplyPreset(*req.preset);
      if (FAILED(hr)) {
        error = "no preset " + std::to_string(*req.preset) + " in " + effect.name;
        return false;
      }
    }
    // Runs after the preset, so when both options are given the record is the last to be set.
    if (!req.record_hex.empty()) {
      std::vector<uint8_t> record;
      if (!ParseHex(req.record_hex, record)) {
        error = "--record-hex takes pairs of hexadecimal digits";
        return false;
      }
      std::vector<uint8_t> own;
      // The length is checked only when the effect hands out a record of its own: 46 digits make
      // 23 bytes, which a 24-byte record refuses with both sizes in the message. If GetRecord
      // fails, SetRecord alone decides.
      if (SUCCEEDED(host.GetRecord(own)) && record.size() != own.size()) {
        error = effect.name + "'s record is " + std::to_string(own.size()) + " bytes, not " +
                std::to_string(record.size());
        return false;
      }
      const HRESULT hr = host.SetRecord(record);
      if (FAILED(hr)) {
        error = "the record was refused (" + HresultText(hr) + ")";
        return false;
      }
    }
    const int inputs = host.InputCount();
    // At most two pictures are passed, source A before source B. With no inputs the list stays
    // empty and A goes in through the last argument of Render instead.
    std::vector<const Picture*> pictures;
    if (inputs >= 1) pictures.push_back(&req.a);
    if (inputs >= 2) pictures.push_back(&req.b);
    for (size_t i = 0; i < req.positions.size(); ++i) {
      HRESULT hr = host.SetProgress(static_cast<float>(req.positions[i]));
      // E_UNEXPECTED does not stop the render; the frame is still drawn and sent. Other failures
      // end the whole request, though frames already given to the sink stay delivered.
      if (FAILED(hr) && hr != E_UNEXPECTED) {
        error = "progress refused (" + HresultText(hr) + ")";
        return false;
      }
      Picture out;
      // Transforms without inputs work in place on an output that holds source A.
      hr = host.Render(pictures, req.width, req.height, SurfaceOptions{}, out, inputs == 0 ? &req.a : nullptr);
      if (FAILED(hr)) {
        error = "the transform failed (" + HresultText(hr) + ")";
        return false;
      }
      sink(static_cast<int>(i), out);
    }
    return true;
  }

  bool Describe(const std::string& path, const std::string& effect_name, EffectDetails& out,
                std::string& error) override {
    ComApartment com;
    EffectClass effect;
    if (!FindEffect(path, effect_name, effect, error)) return false;
    TransformHost host;
    if (!host.Create(effect.clsid, error)) return false;
    // Reset only once the effect exists, so a failed lookup or creation leaves the caller's
    // details as they were.
    out = {};
    out.entry = {effect.name, ClsidText(effect.clsid), host.InputCount()};
    for (const std::wstring& name : host.PresetNames()) out.presets.push_back(fx::com::Narrow(name));
    std::vector<uint8_t> record;
    // The record has to be read before the loop below applies a preset, or it would no longer show
    // the defaults.
    if (SUCCEEDED(host.GetRecord(record))) {
      out.notes.push_back("record (--record-hex): " + std::to_string(record.size()) + " bytes, by default");
      out.notes.push_back("  " + HexText(record));
      // All presets go through the same host in turn, each replacing the state of the one before.
      // A preset that is refused gets no note but keeps its name in out.presets.
      for (size_t k = 0; k < out.presets.size(); ++k)
        if (SUCCEEDED(host.ApplyPreset(static_cast<int>(k))) && SUCCEEDED(host.GetRecord(record)))
          out.notes.push_back("  preset " + std::to_string(k) + ": " + HexText(record));
    } else {
      out.notes.push_back("no record: this effect takes no --record-hex");
    }
    return true;
  }

  // Each effect with its presets.
  std::vector<GalleryItem> Gallery(const std::string& path) override {
    std::vector<GalleryItem> items;
    std::vector<EffectEntry> effects;
    std::string error;
    if (!List(path, effects, error)) return items;
    for (const EffectEntry& e : effects) {
      EffectDetails d;
      // Goes back through FindEffect and creates the effect anew. One that can't be described is
      // skipped without ending the gallery, and a failed List gives an empty one; neither message
      // reaches the caller.
      if (!Describe(path, e.id, d, error)) continue;
      std::vector<GalleryItem> rows = PresetRows(d.entry, d.presets);
      items.insert(items.end(), rows.begin(), rows.end());
    }
    return items;
  }

  bool Page(const std::string& path, const std::string& effect_name, const std::string& shot,
            std::string& error) override {
    ComApartment com;
    EffectClass effect;
    if (!FindEffect(path, effect_name, effect, error)) return false;
    TransformHost host;
    if (!host.Create(effect.clsid, error)) return false;
    CLSID page{};
    if (!host.PageClass(page)) {
      error = effect.name + " names no property page";
      return false;
    }
    // One frame first, as in the editor: pages that show the frame know its size.
    const Picture card = MakeCardA(320, 240);
    Picture rendered;
    const int inputs = host.InputCount();
    // The card is repeated once per input: two inputs get it twice, none get it as the in-place
    // output. The max keeps a negative count from turning into a huge vector size. The page opens
    // whatever this render returns.
    host.Render(std::vector<const Picture*>(std::max(inputs, 0), &card), card.width, card.height, SurfaceOptions{},
                rendered, inputs == 0 ? &card : nullptr);
    // Declared after host and so destroyed before it, while the object the page was opened on
    // still exists.
    PageFrame frame;
    if (!frame.Open(page, host.object(), effect.name, error)) return false;
    // A window paints while its messages are handled, so they are pumped before the capture.
    PumpMessages(200);
    return CaptureWindow(frame.frame(), shot, error);
  }
};

FXHOST_ADAPTER(TransformAdapter);

}  // namespace
}  // namespace fxhost
