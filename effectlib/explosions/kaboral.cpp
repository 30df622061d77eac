#include "effectlib/explosions/kaboral.h"

#include <new>

#include "effectlib/explosions/box_explode.h"
#include "effectlib/explosions/cubes_fly.h"
#include "effectlib/explosions/effect_tables.h"
#include "effectlib/explosions/grid_explosion.h"
#include "effectlib/explosions/intensity_grid.h"
#include "effectlib/explosions/knolls.h"
#include "effectlib/explosions/leaves.h"
#include "effectlib/explosions/rings_vibration.h"
#include "effectlib/explosions/spiral.h"

namespace effectlib::kaboral {
IVideoEffect* Kaboral::CreateEffect(int index) {
  switch (index) {
    case 0: return new (std::nothrow) D3DLeafBlower();
    case 1: return new (std::nothrow) D3DMNCubesFly();
    case 2: return new (std::nothrow) D3DRingsVibration();
    case 3: return new (std::nothrow) D3DBoxExplode();
    case 4: return new (std::nothrow) D3DBlowingLeaves();
    case 5: return new (std::nothrow) D3DGridExplosion();
    case 6: return new (std::nothrow) D3DGridFallAway();
    case 7: return new (std::nothrow) D3DIntensityGrid();
    case 8: return new (std::nothrow) D3DPlaneExplode();
    case 9: return new (std::nothrow) D3DSpiral();
    case 10: return new (std::nothrow) D3DSpiralRotation();
    case 11: return new (std::nothrow) D3DVortex();
    case 12: return new (std::nothrow) D3DKnolls();
    default: return nullptr;
  }
}

IEffectLibrary* NewLibrary() { return new (std::nothrow) Kaboral(); }

}  // namespace effectlib::kaboral
