#include "effectlib/transformations/kelvoran.h"

#include <new>

#include "effectlib/transformations/checker_board.h"
#include "effectlib/transformations/effect_tables.h"

namespace effectlib::kelvoran {
namespace {

// Transitions whose renders are still to come: they describe their parameters
// and presets, and their render fails.
class D3DBoxInversion final : public BaseEffect {
 public:
  D3DBoxInversion() : BaseEffect(kBoxInversionTable) {}
};
class D3DComb final : public BaseEffect {
 public:
  D3DComb() : BaseEffect(kCombTable) {}
};
class D3DHalfRotate final : public BaseEffect {
 public:
  D3DHalfRotate() : BaseEffect(kHalfRotateTable) {}
};
class D3DFlyAway final : public BaseEffect {
 public:
  D3DFlyAway() : BaseEffect(kFlyAwayTable) {}
};
class D3DMNJalousie final : public BaseEffect {
 public:
  D3DMNJalousie() : BaseEffect(kMNJalousieTable) {}
};
class D3DJalousie final : public BaseEffect {
 public:
  D3DJalousie() : BaseEffect(kJalousieTable) {}
};
class D3DWave final : public BaseEffect {
 public:
  D3DWave() : BaseEffect(kWaveTable) {}
};
class D3DPageCurl final : public BaseEffect {
 public:
  D3DPageCurl() : BaseEffect(kPageCurlTable) {}
};
class D3DLayers final : public BaseEffect {
 public:
  D3DLayers() : BaseEffect(kLayersTable) {}
};
class D3DRings final : public BaseEffect {
 public:
  D3DRings() : BaseEffect(kRingsTable) {}
};
class D3DSpiralJelly final : public BaseEffect {
 public:
  D3DSpiralJelly() : BaseEffect(kSpiralJellyTable) {}
};
class D3DTwist final : public BaseEffect {
 public:
  D3DTwist() : BaseEffect(kTwistTable) {}
};

}  // namespace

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

}  // namespace effectlib::kelvoran
