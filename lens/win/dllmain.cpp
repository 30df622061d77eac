// Burinex.dll's entry point and COM exports: the effect class (script 101)
// and its property page (script 105).
#include "lens/win/lens_effect.h"
#include "lens/win/lens_page.h"
#include "platform/com/server_exports.h"

FX_COM_SERVER(fx::lens::LIBID_MAINLib, fx::lens::CLensEffect, fx::lens::CLensEffectPP)
