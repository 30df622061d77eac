#include "effectlib/transformations/kelvoran.h"

#include <new>

#include "effectlib/transformations/checker_board.h"
#include "effectlib/transformations/effect_tables.h"
#include "effectlib/transformations/transitions.h"

namespace effectlib::kelvoran {

IVideoEffect* Kelvoran::CreateEffect(int index) {
  switch (index) {
    case 0: return new (std::nothrow) D3DBoxInversion();
    case 1: return new (std::nothrow) D3DChessBoard();
    case 2: return new (std::nothrow) D3DComb();
    case 3: return new (std::nothrow) D3DHalfRotate();
    case 4: return new (std::nothrow) D3DFlyAway();
    case 5: return new (std::nothrow) D3DMNJalousie();
    case 6: return new (std::nothrow) D3DJalousie();
    case 7: return new (std::nothrow) D3DWave();
    case 8: return new (std::nothrow) D3DPageCurl();
    case 9: return new (std::nothrow) D3DLayers();
    case 10: return new (std::nothrow) D3DRings();
    case 11: return new (std::nothrow) D3DSpiralJelly();
    case 12: return new (std::nothrow) D3DTwist();
    default: return nullptr;
  }
}

IEffectLibrary* NewLibrary() { return new (std::nothrow) Kelvoran(); }

}  // namespace effectlib::kelvoran
