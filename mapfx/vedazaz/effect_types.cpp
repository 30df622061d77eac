/*
 * Turns an effect type number into a newly allocated effect object, which the caller owns and must
 * delete.
 */
#include "mapfx/vedazaz/effect_types.h"

#include <new>

#include "mapfx/effects/devoradido.h"
#include "mapfx/effects/divoreduze.h"
#include "mapfx/effects/dizarozir.h"
#include "mapfx/effects/rirodozedov.h"
#include "mapfx/effects/vezozuvev.h"
#include "mapfx/effects/zezarov.h"
#include "mapfx/effects/zozedeza.h"
#include "mapfx/effects/zozedezav.h"
#include "mapfx/effects/vadororode.h"
#include "mapfx/effects/vadororodev.h"

CFxEffect* FxCreateEffect(unsigned type) {
  //  0 CFxZK  1 CFxZV  2 CFxGD  3 CFxNoise  4 CFxGB  5 CFxXY  6 CFxGW
  //  7 CFxGZ  8 CFxMB  9 CFxPT  10 CFxPTS  11 CFxMBS  12 CFxJQ
  switch (type) {
    case 0: return new (std::nothrow) fxeffects::CFxZK;
    case 1: return new (std::nothrow) fxeffects::CFxZV;
    case 2: return new (std::nothrow) fxeffects::CFxGD;
    case 4: return new (std::nothrow) fxeffects::CFxGB;
    case 5: return new (std::nothrow) fxeffects::CFxXY;
    case 8: return new (std::nothrow) fxeffects::CFxMB;
    case 9: return new (std::nothrow) fxeffects::CFxPT;
    case 10: return new (std::nothrow) fxeffects::CFxPTS;
    case 11: return new (std::nothrow) fxeffects::CFxMBS;
    case 12: return new (std::nothrow) fxeffects::CFxJQ;
    // Types 3, 6 and 7 have no case, so they end here together with numbers above 12. A failed
    // allocation is null as well, because the new is nothrow, so callers need one null check for
    // both.
    default: return nullptr;
  }
}
