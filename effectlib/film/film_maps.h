// How each film-look filter answers the pipeline's 21 listed parameters:
// from one of its own rows (asked of the editor host with the same cell and
// kind) or with a fixed cell. Neutral is the host value 0.5, which the
// pipeline reads as 0; black is colour 0; dirty is menu item 1.
#pragma once

#include "effectlib/film/film_params.h"
#include "effectlib/framework/protocol.h"

namespace effectlib::cinelka {

struct MapEntry {
  int row;  // own row, or -1 for the fixed cell
  ParamValue fixed;
};

constexpr MapEntry Row(int row) { return {row, ParamValue::Word(0)}; }
constexpr MapEntry Fixed(ParamValue v) { return {-1, v}; }

constexpr MapEntry kZero = Fixed(ParamValue::Slider(0));
constexpr MapEntry kNeutral = Fixed(ParamValue::Slider(0.5f));
constexpr MapEntry kBlack = Fixed(ParamValue::Colour(0));
constexpr MapEntry kDirty = Fixed(ParamValue::Menu(1));
constexpr MapEntry kOff = Fixed(ParamValue::Check(false));
constexpr MapEntry kOn = Fixed(ParamValue::Check(true));
constexpr MapEntry kSixASecond = Fixed(ParamValue::Slider(0.2f));

// Columns in factory order.
enum FilmColumn { kProjectorColumn, kColorColumn, kDamageColumn, kExpressColumn, kLookColumn, kFilmColumns };

constexpr MapEntry kFilmMaps[kListedParams][kFilmColumns] = {
    // listed # (pipeline)   CFilmProjector CFilmColor  CFilmDamage  CFilmExpress  CFilmLook
    /*  0 Y jitter        */ {Row(0),       kZero,      kZero,       Row(1),       Row(1)},
    /*  1 X jitter        */ {Row(1),       kZero,      kZero,       Row(1),       Row(2)},
    /*  2 border colour   */ {Row(2),       kBlack,     kBlack,      kBlack,       kBlack},
    /*  3 flicker         */ {Row(3),       kZero,      kZero,       Row(2),       Row(3)},
    /*  4 flicker speed   */ {Row(4),       kZero,      kZero,       kSixASecond,  Row(4)},
    /*  5 brightness      */ {kNeutral,     Row(3),     kNeutral,    kNeutral,     Row(10)},
    /*  6 contrast        */ {kNeutral,     Row(4),     kNeutral,    kNeutral,     Row(11)},
    /*  7 saturation      */ {kNeutral,     Row(2),     kNeutral,    Row(7),       Row(9)},
    /*  8 tint colour     */ {kBlack,       Row(0),     kBlack,      Row(5),       Row(7)},
    /*  9 tint amount     */ {kNeutral,     Row(1),     kNeutral,    Row(6),       Row(8)},
    /* 10 film gamma      */ {kZero,        Row(5),     kZero,       Row(8),       Row(12)},
    /* 11 glow            */ {kZero,        Row(6),     kZero,       kZero,        Row(13)},
    /* 12 grain           */ {kZero,        kZero,      Row(0),      Row(11),      Row(16)},
    /* 13 grain style     */ {kDirty,       kDirty,     Row(1),      kDirty,       Row(18)},
    /* 14 best signal     */ {kOff,         kOff,       Row(2),      kOff,         kOff},
    /* 15 spots           */ {kZero,        kZero,      Row(3),      Row(12),      Row(17)},
    /* 16 scratches       */ {kZero,        kZero,      Row(5),      Row(13),      Row(21)},
    /* 17 scratch depth   */ {kZero,        kZero,      Row(6),      Row(13),      Row(22)},
    /* 18 black scratches */ {kOff,         kOff,       Row(7),      kOn,          Row(23)},
    /* 19 white scratches */ {kOff,         kOff,       Row(8),      kOn,          Row(24)},
    /* 20 thick scratches */ {kOff,         kOff,       Row(9),      kOn,          Row(25)},
};

}  // namespace effectlib::cinelka
