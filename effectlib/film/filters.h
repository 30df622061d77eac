// The five film-look filters, in factory order (cinelka.cpp), each in the
// file named after it with its descriptor, preset and map tables.
#pragma once

#include "effectlib/film/film_effect.h"

namespace effectlib::cinelka {

#define CINELKA_FILTER(Class, Column)                  \
  class Class final : public FilmEffect<Class> {       \
   public:                                             \
    static constexpr int kColumn = Column;             \
    static const EffectTable& Table();                 \
  }

// Jitter with a border and flicker (index 0, film_projector.cpp).
CINELKA_FILTER(CFilmProjector, kProjectorColumn);
// Tint, saturation, brightness, contrast, film gamma and glow (index 1, film_color.cpp).
CINELKA_FILTER(CFilmColor, kColorColumn);
// Grain, spots and scratches (index 2, film_damage.cpp).
CINELKA_FILTER(CFilmDamage, kDamageColumn);
// A few rows each driving several pipeline settings (index 3, film_express.cpp).
CINELKA_FILTER(CFilmExpress, kExpressColumn);
// Nearly every pipeline setting (index 4, film_look.cpp).
CINELKA_FILTER(CFilmLook, kLookColumn);

#undef CINELKA_FILTER

// Preset cells as the tables show them.
constexpr PresetCell Rgb(uint32_t r, uint32_t g, uint32_t b) { return Bgr(r | g << 8 | b << 16); }
constexpr PresetCell Item(int n) { return V(static_cast<float>(n)); }
constexpr PresetCell kOnCell = V(1);
constexpr PresetCell kOffCell = V(0);
constexpr PresetCell kGroupCell = Raw(0);  // never read

// The seven grain styles, as the menus show them.
constexpr const char* kGrainStyleItems[] = {"Waves", "Dirty", "Grainy", "Fine", "Stained", "Light", "Brittle"};

static_assert(sizeof(void*) != 4 || sizeof(CFilmLook) == 24);

}  // namespace effectlib::cinelka
