// DllMain and the four COM exports of a single-effect DLL: the module holds
// the effect class and its page.
#pragma once

#include "platform/com/server_exports.h"

#define FX_SINGLE_EFFECT_MODULE(Effect, Page, Libid)                                                 \
  namespace {                                                                                      \
  const fx::com::ObjectMapEntry kObjectMap[] = {fx::com::ObjectEntry<Effect>(),                    \
                                                fx::com::ObjectEntry<Page>()};                     \
  }                                                                                                \
  FX_COM_SERVER_EXPORTS(kObjectMap, Libid)
