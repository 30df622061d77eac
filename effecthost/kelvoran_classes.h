// The classes of KelvoranHost: one effect class and one page class per
// Kelvoran transition, by factory index (alphabetical by class name).
#pragma once

#include <array>
#include <cstdint>

#include "platform/base/guid.h"

namespace effecthost {

// Ties a transition's effect half to its page half, so both are looked up through one row. Numbers
// may repeat between columns because Windows resource ids are separate for each resource type: row
// 0 uses 107 for its effect script and again for its dialog.
struct AdapterClassRow {
  // Equals the row's position in kKelvoranClasses, 0 to 12. It must agree with the library's
  // factory order, or the row's class would render a different transition.
  int index;  // IEffectLibrary::CreateEffect
  const char* effect_class;
  // Points at a constant below with static storage, so the pointer stays valid for the life of the
  // module and nothing owns it.
  const GUID* effect_clsid;
  // One above the page's script in the table, as 107 and 106 for BoxFold, except for Flip with 101
  // and 105. Read it from the row; don't compute it from the index.
  unsigned effect_script;
  const char* page_class;
  const GUID* page_clsid;
  // Titles step by three, 105 + 3 x index: Comb at 2 has 111 and Twist at 12 has 141. Dialog
  // numbers follow no such rule.
  unsigned page_script, page_dialog, title;  // resource ids
  // Fixes the record at 8 + 8 x params bytes, so 4 cells take 40 and 11 take 96. A changed count
  // no longer fits records already stored.
  int params;   // parameter cells of the record
  // Independent of the cell count: BoxFold and Flip both offer 8, with 5 and 8 cells.
  int presets;  // presets the library effect offers
};

namespace kelvoran_ids {
using fx::MakeGuid;
// COM finds a class by this value alone, so a changed value is a different class to anything that
// registered or saved the old one. The effect and its PP page need separate values because each is
// created by its own CLSID.
inline constexpr GUID BoxFold = MakeGuid(0x12090C0B, 0xA3F0, 0x424A, 0xA0, 0x57, 0x7D, 0x59, 0x45, 0x07, 0x9B, 0x83);
inline constexpr GUID BoxFoldPP = MakeGuid(0x9199D14C, 0x7E15, 0x4B6A, 0xA1, 0xE1, 0x2A, 0x42, 0x3A, 0x62, 0x73, 0xF9);
inline constexpr GUID Checkerboard = MakeGuid(0xE78D114C, 0xAD29, 0x437C, 0xBD, 0xC1, 0x06, 0x52, 0x8A, 0xC9, 0x61, 0x70);
inline constexpr GUID CheckerboardPP = MakeGuid(0xD2EFED5E, 0xC2A2, 0x4F62, 0xB3, 0xB0, 0x58, 0x26, 0xBA, 0xA9, 0x28, 0x06);
inline constexpr GUID Comb = MakeGuid(0xB7ACDA34, 0x0FE3, 0x4C95, 0x8C, 0x3A, 0xC6, 0x0D, 0x6D, 0x5E, 0xFD, 0x32);
inline constexpr GUID CombPP = MakeGuid(0xD39EAE88, 0x50DB, 0x47A3, 0xA1, 0xC1, 0x30, 0xEF, 0x7A, 0x91, 0x43, 0xE5);
// Flip's scripts, 101 and 105, lie below those of the other rows, which run from 106 to 129.
inline constexpr GUID Flip = MakeGuid(0x5EBF82D1, 0xFF31, 0x4498, 0xB3, 0x1F, 0x6B, 0x24, 0x13, 0xB0, 0xAB, 0x2E);
inline constexpr GUID FlipPP = MakeGuid(0x2CE11982, 0x21A4, 0x497A, 0x91, 0x45, 0x7F, 0x13, 0xCD, 0xC4, 0xB1, 0x4D);
inline constexpr GUID Flyaway = MakeGuid(0x0F5E3909, 0x4609, 0x40C3, 0x91, 0x97, 0x7E, 0x05, 0x3B, 0x51, 0x4B, 0xE7);
inline constexpr GUID FlyawayPP = MakeGuid(0xF5B33EBF, 0xC1ED, 0x491D, 0xA5, 0x54, 0x7B, 0xEC, 0x8E, 0x7F, 0xC2, 0x1F);
// Sorts before Louvers because "g" precedes "s", which gives the two indexes 5 and 6.
inline constexpr GUID Louvergrid = MakeGuid(0xDC3A1CD2, 0x920F, 0x4D93, 0xBB, 0x31, 0xEC, 0xCD, 0x1C, 0x3C, 0x8C, 0x7C);
inline constexpr GUID LouvergridPP = MakeGuid(0x4658B269, 0xBBF9, 0x4148, 0xBB, 0x20, 0x00, 0xD7, 0x62, 0x70, 0xD3, 0x62);
inline constexpr GUID Louvers = MakeGuid(0xE2A630CF, 0x4BFF, 0x485D, 0x80, 0x8D, 0xF7, 0xD0, 0xF0, 0x34, 0x01, 0xC4);
inline constexpr GUID LouversPP = MakeGuid(0x8E59DE8F, 0xB6DB, 0x4EF8, 0x8F, 0xE5, 0x68, 0xAE, 0x70, 0x2A, 0x71, 0xEF);
// The smallest class in the table, with 4 cells and 6 presets.
inline constexpr GUID Magiccarpet = MakeGuid(0x9C47085A, 0xA97A, 0x4EB5, 0x95, 0x13, 0x16, 0xC8, 0xFF, 0x15, 0x88, 0x02);
inline constexpr GUID MagiccarpetPP = MakeGuid(0x9FA5C8BA, 0xEB05, 0x4FAF, 0xB6, 0xBF, 0x3E, 0xF7, 0x83, 0xC0, 0x72, 0x3A);
inline constexpr GUID Pageturn = MakeGuid(0x5C06C28E, 0x817D, 0x4F10, 0x99, 0xF1, 0x9C, 0xF7, 0x33, 0x6F, 0xB5, 0x55);
inline constexpr GUID PageturnPP = MakeGuid(0x337505B2, 0xB4C6, 0x4460, 0x92, 0xA2, 0x58, 0x7D, 0x22, 0x90, 0xF7, 0x62);
inline constexpr GUID Pizzaboxes = MakeGuid(0x7D684FA0, 0x5E1B, 0x4974, 0x90, 0xAD, 0x04, 0x14, 0x0D, 0x98, 0xFB, 0xB7);
inline constexpr GUID PizzaboxesPP = MakeGuid(0x2160893E, 0xDB18, 0x448A, 0x90, 0x07, 0x33, 0x18, 0x7E, 0x3F, 0x23, 0x9B);
// Its dialog, 106, sits outside the run that falls from 118 at Flip to 112 at Pizzaboxes and
// resumes with 111 at Spiralbounce.
inline constexpr GUID Rotatingframes = MakeGuid(0xB89AE8E6, 0x4AA9, 0x494E, 0xB0, 0x97, 0x6A, 0xA0, 0xE6, 0xFB, 0xA9, 0x4E);
inline constexpr GUID RotatingframesPP = MakeGuid(0x1ED566D9, 0x9257, 0x4FF4, 0x9E, 0xD8, 0x93, 0x8D, 0xA4, 0x93, 0x4D, 0xEE);
inline constexpr GUID Spiralbounce = MakeGuid(0xF9799A47, 0x39FF, 0x432F, 0xB7, 0x65, 0x02, 0x62, 0x2D, 0xE5, 0x59, 0xB7);
inline constexpr GUID SpiralbouncePP = MakeGuid(0xEEF56169, 0xC33B, 0x45F2, 0xBE, 0x09, 0xBD, 0x81, 0x3F, 0x4C, 0xC5, 0x60);
// The last row, index 12. A further transition needs a larger array size, and one that sorts
// earlier would shift the indexes after it.
inline constexpr GUID Twist = MakeGuid(0x0DB629EF, 0x45A8, 0x4A6B, 0x8D, 0xA5, 0x12, 0x50, 0x01, 0xB7, 0x6C, 0x6B);
inline constexpr GUID TwistPP = MakeGuid(0xF14550BB, 0x51ED, 0x4F77, 0x81, 0x18, 0x3A, 0x46, 0xCB, 0x7A, 0xC7, 0xDE);
// MAINLib
inline constexpr GUID Library = MakeGuid(0x1833314D, 0x9677, 0x4F24, 0xB9, 0x25, 0x8E, 0xA6, 0x6A, 0xC5, 0x5A, 0x01);
}  // namespace kelvoran_ids

// clang-format off
inline constexpr std::array<AdapterClassRow, 13> kKelvoranClasses = {{
//  index  effect class       effect CLSID                    script page class           page CLSID                        script dialog title params presets
    {0,  "BoxFold",        &kelvoran_ids::BoxFold,        107, "BoxFoldPP",        &kelvoran_ids::BoxFoldPP,        106, 107, 105,  5,  8},
    {1,  "Checkerboard",   &kelvoran_ids::Checkerboard,   109, "CheckerboardPP",   &kelvoran_ids::CheckerboardPP,   108, 108, 108,  7, 18},
    {2,  "Comb",           &kelvoran_ids::Comb,           111, "CombPP",           &kelvoran_ids::CombPP,           110, 109, 111, 11, 20},
    {3,  "Flip",           &kelvoran_ids::Flip,           101, "FlipPP",           &kelvoran_ids::FlipPP,           105, 118, 114,  8,  8},
    {4,  "Flyaway",        &kelvoran_ids::Flyaway,        113, "FlyawayPP",        &kelvoran_ids::FlyawayPP,        112, 117, 117,  6, 13},
    {5,  "Louvergrid",     &kelvoran_ids::Louvergrid,     115, "LouvergridPP",     &kelvoran_ids::LouvergridPP,     114, 116, 120,  9, 12},
    {6,  "Louvers",        &kelvoran_ids::Louvers,        117, "LouversPP",        &kelvoran_ids::LouversPP,        116, 115, 123,  8, 11},
    {7,  "Magiccarpet",    &kelvoran_ids::Magiccarpet,    119, "MagiccarpetPP",    &kelvoran_ids::MagiccarpetPP,    118, 114, 126,  4,  6},
    {8,  "Pageturn",       &kelvoran_ids::Pageturn,       121, "PageturnPP",       &kelvoran_ids::PageturnPP,       120, 113, 129,  5, 14},
    {9,  "Pizzaboxes",     &kelvoran_ids::Pizzaboxes,     123, "PizzaboxesPP",     &kelvoran_ids::PizzaboxesPP,     122, 112, 132, 11, 18},
    {10, "Rotatingframes", &kelvoran_ids::Rotatingframes, 125, "RotatingframesPP", &kelvoran_ids::RotatingframesPP, 124, 106, 135,  8, 11},
    {11, "Spiralbounce",   &kelvoran_ids::Spiralbounce,   127, "SpiralbouncePP",   &kelvoran_ids::SpiralbouncePP,   126, 111, 138,  7, 10},
    {12, "Twist",          &kelvoran_ids::Twist,          129, "TwistPP",          &kelvoran_ids::TwistPP,          128, 110, 141, 11, 16},
}};
// clang-format on

// The library beside the adapter.
inline constexpr char kKelvoranLibrary[] = "Kelvoran.dll";

}  // namespace effecthost
