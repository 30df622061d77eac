#include "effectlib/explosions/kaboral.h"

#include <new>

#include "effectlib/explosions/transitions.h"

namespace effectlib::kaboral {

IVideoEffect* Kaboral::CreateEffect(int index) {
  switch (index) {
    case 0: return new (std::nothrow) D3DLeafBlower();       // "3D Blow Apart", blow_apart.cpp
    case 1: return new (std::nothrow) D3DMNCubesFly();       // "3D Jumping Cubes", jumping_cubes.cpp
    case 2: return new (std::nothrow) D3DRingsVibration();   // "3D Jumping Frames", jumping_frames.cpp
    case 3: return new (std::nothrow) D3DBoxExplode();       // "3D Box Explosion", box_explosion.cpp
    case 4: return new (std::nothrow) D3DBlowingLeaves();    // "3D Confetti", confetti.cpp
    case 5: return new (std::nothrow) D3DGridExplosion();    // "3D Grid Explosion", grid_explosion.cpp
    case 6: return new (std::nothrow) D3DGridFallAway();     // "3D Grid Fading Away", grid_fading_away.cpp
    case 7: return new (std::nothrow) D3DIntensityGrid();    // "3D Brightness Grid", brightness_grid.cpp
    case 8: return new (std::nothrow) D3DPlaneExplode();     // "3D Plane Explosion", plane_explosion.cpp
    case 9: return new (std::nothrow) D3DSpiral();           // "3D Spiral", spiral.cpp
    case 10: return new (std::nothrow) D3DSpiralRotation();  // "3D Spiral Rotation", spiral_rotation.cpp
    case 11: return new (std::nothrow) D3DVortex();          // "3D Vortex", vortex.cpp
    case 12: return new (std::nothrow) D3DKnolls();          // "3D Swing", swing.cpp
    default: return nullptr;
  }
}

IEffectLibrary* NewLibrary() { return new (std::nothrow) Kaboral(); }

}  // namespace effectlib::kaboral
