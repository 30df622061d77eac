// The classes of PictovaHost: one effect class and one page class per
// Pictova filter, by factory index. Rows 0 to 6 are template classes (their
// records and presets are the adapter's own), rows 7 to 9 panel classes over
// the library's parameters.
#pragma once

#include <array>

#include "effecthost/adapter_class_row.h"

namespace effecthost {

namespace pictova_ids {
using fx::MakeGuid;
inline constexpr GUID AirBrush = MakeGuid(0x952fb6e1, 0x477a, 0x4770, 0xaf, 0x38, 0x66, 0x1f, 0x9a, 0xf5, 0xab, 0x8d);
inline constexpr GUID AirBrushPP = MakeGuid(0xb415fd10, 0xed21, 0x4620, 0xa4, 0x1a, 0x55, 0x46, 0x13, 0xdb, 0x1a, 0x84);
inline constexpr GUID Colorize = MakeGuid(0x3df0a492, 0xf601, 0x463f, 0xa6, 0xaa, 0x35, 0x8b, 0x5a, 0x3c, 0xa3, 0x76);
inline constexpr GUID ColorizePP = MakeGuid(0x2fc6216b, 0x8324, 0x4b5a, 0xbd, 0xf0, 0x2d, 0xa1, 0x66, 0xd4, 0x4c, 0x7a);
inline constexpr GUID DreamGlow = MakeGuid(0xdbb1ef99, 0x3deb, 0x4bba, 0x84, 0x61, 0xa4, 0x22, 0x6c, 0xac, 0xb4, 0xc5);
inline constexpr GUID DreamGlowPP = MakeGuid(0x7a82782a, 0xb3b2, 0x435d, 0x81, 0xe2, 0x18, 0xc6, 0xe4, 0xac, 0x57, 0x4b);
inline constexpr GUID DuoChrome = MakeGuid(0xbefbeec5, 0x6bae, 0x426b, 0xb2, 0xe8, 0x76, 0xd1, 0x9b, 0x37, 0x81, 0x0e);
inline constexpr GUID DuoChromePP = MakeGuid(0x84943f77, 0x8ef0, 0x4989, 0xa5, 0xeb, 0xb6, 0x3c, 0x23, 0x81, 0xc1, 0xf5);
inline constexpr GUID LineDrawing = MakeGuid(0x67eceffc, 0x0dd6, 0x4f9d, 0xa7, 0x09, 0x1c, 0xe0, 0xf0, 0xdb, 0xed, 0x2a);
inline constexpr GUID LineDrawingPP = MakeGuid(0xdf6fa19a, 0x06ba, 0x477d, 0x82, 0x76, 0x66, 0x52, 0x76, 0xd0, 0xc2, 0x97);
inline constexpr GUID Metallic = MakeGuid(0xe3a00d06, 0x4eb9, 0x4b50, 0xa8, 0x17, 0x86, 0xaa, 0xca, 0x4f, 0xf1, 0x14);
inline constexpr GUID MetallicPP = MakeGuid(0xd027eef8, 0x922d, 0x4e4f, 0xb6, 0xb8, 0xc1, 0xd1, 0x47, 0x06, 0x48, 0xf3);
inline constexpr GUID PastelSketch = MakeGuid(0x7df87c52, 0xe6ee, 0x483b, 0x86, 0xd0, 0xbb, 0xeb, 0x9a, 0xac, 0xe0, 0x1a);
inline constexpr GUID PastelSketchPP = MakeGuid(0x402debad, 0xccc3, 0x4de6, 0x93, 0x48, 0xc7, 0xfe, 0x5a, 0x3b, 0xa3, 0x9a);
inline constexpr GUID Colormelt = MakeGuid(0x00b6c28e, 0x7775, 0x40a5, 0x85, 0x54, 0x83, 0x66, 0x5c, 0xd2, 0xea, 0xa5);
inline constexpr GUID ColormeltPP = MakeGuid(0xf698fcfa, 0x0faa, 0x4232, 0xa5, 0x6a, 0xa8, 0xf0, 0x64, 0x7d, 0xf2, 0x5e);
inline constexpr GUID Ghost = MakeGuid(0xe9000877, 0x3f53, 0x4b24, 0xa8, 0x8c, 0xe2, 0xc5, 0x84, 0x1d, 0x8c, 0xc1);
inline constexpr GUID GhostPP = MakeGuid(0xdcf65f3a, 0xbe84, 0x4a84, 0xb2, 0x6f, 0xa1, 0x6c, 0x08, 0xda, 0x84, 0xb9);
inline constexpr GUID Handdrawn = MakeGuid(0x067f008a, 0x909f, 0x475e, 0x83, 0xc2, 0x19, 0x13, 0x85, 0x2a, 0xc7, 0xa0);
inline constexpr GUID HanddrawnPP = MakeGuid(0x3712a8cc, 0x18eb, 0x4db5, 0xa1, 0x7e, 0x92, 0xe2, 0x51, 0x9a, 0xd4, 0x58);
// MAINLib
inline constexpr GUID Library = MakeGuid(0x75C20786, 0x10F9, 0x43F2, 0xB3, 0x5F, 0x36, 0xEC, 0xB3, 0x2C, 0x51, 0xD1);
}  // namespace pictova_ids

// Template classes have no parameter cells; their preset counts are the
// adapter's tables. Panel classes take theirs from the library.
// clang-format off
inline constexpr std::array<AdapterClassRow, 10> kPictovaClasses = {{
//  index effect class    effect CLSID                  script page class         page CLSID                      script dialog title params presets flags  help
    {0, "AirBrush",     &pictova_ids::AirBrush,     109, "AirBrushPP",     &pictova_ids::AirBrushPP,     108, 108, 105, 0,  6, 0x440, 101},
    {1, "Colorize",     &pictova_ids::Colorize,     111, "ColorizePP",     &pictova_ids::ColorizePP,     110, 109, 108, 0, 12, 0x401, 102},
    {2, "DreamGlow",    &pictova_ids::DreamGlow,    113, "DreamGlowPP",    &pictova_ids::DreamGlowPP,    112, 110, 111, 0, 11, 0x400, 103},
    {3, "DuoChrome",    &pictova_ids::DuoChrome,    115, "DuoChromePP",    &pictova_ids::DuoChromePP,    114, 111, 114, 0, 10, 0x4c1, 104},
    {4, "LineDrawing",  &pictova_ids::LineDrawing,  117, "LineDrawingPP",  &pictova_ids::LineDrawingPP,  116, 112, 117, 0, 11, 0x441, 105},
    {5, "Metallic",     &pictova_ids::Metallic,     119, "MetallicPP",     &pictova_ids::MetallicPP,     118, 113, 123, 0, 10, 0x4c1, 106},
    {6, "PastelSketch", &pictova_ids::PastelSketch, 107, "PastelSketchPP", &pictova_ids::PastelSketchPP, 106, 107, 120, 0,  9, 0x441, 107},
    {7, "Colormelt",    &pictova_ids::Colormelt,    121, "ColormeltPP",    &pictova_ids::ColormeltPP,    120, 257, 126, 5, 10, 0x440, 108},
    {8, "Ghost",        &pictova_ids::Ghost,        123, "GhostPP",        &pictova_ids::GhostPP,        122, 256, 129, 8, 11, 0x540, 109},
    {9, "Handdrawn",    &pictova_ids::Handdrawn,    125, "HanddrawnPP",    &pictova_ids::HanddrawnPP,    124, 106, 132, 5, 10, 0x440, 110},
}};
// clang-format on

// Rows of the class table by class.
namespace pictova_rows {
inline constexpr int AirBrush = 0, Colorize = 1, DreamGlow = 2, DuoChrome = 3, LineDrawing = 4, Metallic = 5,
                     PastelSketch = 6, Colormelt = 7, Ghost = 8, Handdrawn = 9;
}

// The library beside the adapter.
inline constexpr char kPictovaLibrary[] = "Pictova.dll";

}  // namespace effecthost
