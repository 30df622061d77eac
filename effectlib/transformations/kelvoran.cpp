#include "effectlib/transformations/kelvoran.h"

#include <new>

#include "effectlib/transformations/transitions.h"

namespace effectlib::kelvoran {

IVideoEffect* Kelvoran::CreateEffect(int index) {
  switch (index) {
    case 0: return new (std::nothrow) D3DBoxInversion();  // "3D Box Fold", box_fold.cpp
    case 1: return new (std::nothrow) D3DChessBoard();    // "3D Flat Checker Board", checker_board.cpp
    case 2: return new (std::nothrow) D3DComb();          // "3D Comb", comb.cpp
    case 3: return new (std::nothrow) D3DHalfRotate();    // "3D Flip", flip.cpp
    case 4: return new (std::nothrow) D3DFlyAway();       // "3D Fly Away", fly_away.cpp
    case 5: return new (std::nothrow) D3DMNJalousie();    // "3D Louver Grid", louver_grid.cpp
    case 6: return new (std::nothrow) D3DJalousie();      // "3D Louvers", louvers.cpp
    case 7: return new (std::nothrow) D3DWave();          // "3D Magic Carpet", magic_carpet.cpp
    case 8: return new (std::nothrow) D3DPageCurl();      // "3D Page Turn", page_turn.cpp
    case 9: return new (std::nothrow) D3DLayers();        // "3D Pizza Box", pizza_boxes.cpp
    case 10: return new (std::nothrow) D3DRings();        // "3D Rotating Frames", rotating_frames.cpp
    case 11: return new (std::nothrow) D3DSpiralJelly();  // "3D Spiral Bounce", spiral_bounce.cpp
    case 12: return new (std::nothrow) D3DTwist();        // "3D Twist", twist.cpp
    default: return nullptr;
  }
}

IEffectLibrary* NewLibrary() { return new (std::nothrow) Kelvoran(); }

}  // namespace effectlib::kelvoran
