/*
 * One process-wide set of option words moves to and from the registry through a single table of
 * value names and member pointers, so reading and writing use the same names.
 */
#include "mapwipe/effect/panel_options.h"

#include <cstdint>

#include "platform/regvalues/reg_values.h"

namespace mapwipe {
namespace {

struct Word {
  const char* name;
  int PanelOptions::*word;
  bool stored;  // written back by a panel's end
};
constexpr Word kWords[] = {{"AutoAdd", &PanelOptions::AutoAdd, false},
                           {"AutoOpen", &PanelOptions::AutoOpen, true},
                           {"AutoClose", &PanelOptions::AutoClose, true},
                           {"AutoHide", &PanelOptions::AutoHide, true},
                           {"MiniUIText", &PanelOptions::MiniUIText, true}};

}  // namespace

PanelOptions& PanelOpts() {
  static PanelOptions options;
  return options;
}

void ReadPanelOptions() {
  for (const Word& w : kWords) {
    uint32_t v;
    // A failed read leaves the word as it was, which is the struct's default on a first call.
    if (fx::regvalues::RegReadDword(w.name, &v)) PanelOpts().*w.word = static_cast<int>(v);
  }
}

void WritePanelOptions() {
  for (const Word& w : kWords)
    if (w.stored) fx::regvalues::RegWriteDword(w.name, static_cast<uint32_t>(PanelOpts().*w.word));
}

}  // namespace mapwipe
