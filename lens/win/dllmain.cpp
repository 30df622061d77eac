// Burinex.dll's entry point and COM exports. The object map holds the effect
// class (script 101); the property page class of script 105 is not served
// by this module.
#include "lens/win/lens_effect.h"
#include "platform/com/server_exports.h"

FX_COM_SERVER(fx::lens::LIBID_MAINLib, fx::lens::CLensEffect)
