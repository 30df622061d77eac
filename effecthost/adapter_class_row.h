// One row of an adapter's class table: an effect class and its page class.
#pragma once

#include <cstdint>

#include "platform/base/guid.h"

namespace effecthost {

struct AdapterClassRow {
  int index;  // IEffectLibrary::CreateEffect
  const char* effect_class;
  const GUID* effect_clsid;
  unsigned effect_script;
  const char* page_class;
  const GUID* page_clsid;
  unsigned page_script, page_dialog, title;  // resource ids
  int params;   // parameter cells of the record
  int presets;  // presets the library effect offers
  int32_t host_flags = 0;  // plug-in information flags (filters: per class)
  int help_context = 0;    // what the page passes to ShowHelp
};

}  // namespace effecthost
