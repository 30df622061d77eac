// The built-in presets of PictovaHost's template classes, values in record
// order (colours red/green/blue, the dropper byte 0); the names are the
// module's strings from the table's first string id on, row by row.
#pragma once

#include <span>

#include "effecthost/template_records.h"

namespace effecthost {

template <class Record>
struct TemplatePresets;

// clang-format off
template <>
struct TemplatePresets<tAIRBRUSHPROPS> {
  static constexpr unsigned kFirstString = 10100;
  static constexpr tAIRBRUSHPROPS kRows[] = {
  //  spray  edge
      {0.35f, 1.0f},   // "Air Brushed"
      {0.51f, 0.27f},  // "Dream"
      {0.81f, 0.0f},   // "Fog"
      {0.27f, 0.15f},  // "Out Of Focus"
      {0.0f,  0.0f},   // "Reset To None"
      {0.0f,  0.57f},  // "Touch Up"
  };
};

template <>
struct TemplatePresets<tCOLORIZEPROPS> {
  static constexpr unsigned kFirstString = 10200;
  static constexpr tCOLORIZEPROPS kRows[] = {
  //  colour A             colour B             colour C             A      B      C      smooth saturation
      {Rgb(255, 190, 76),  Rgb(79, 82, 64),     Rgb(168, 33, 9),     0.44f, 0.41f, 0.0f,  0.1f,  0.75f},  // "Blue & Red"
      {Rgb(0, 0, 255),     Rgb(79, 82, 64),     Rgb(255, 0, 0),      0.44f, 0.0f,  0.35f, 0.05f, 0.75f},  // "Cheap Postcard"
      {Rgb(90, 71, 199),   Rgb(244, 104, 0),    Rgb(0, 0, 0),        0.58f, 0.56f, 0.0f,  0.12f, 0.63f},  // "Bad Smog"
      {Rgb(128, 255, 0),   Rgb(255, 255, 0),    Rgb(0, 0, 0),        1.0f,  1.0f,  0.0f,  0.21f, 1.0f},   // "DayGlo"
      {Rgb(210, 130, 130), Rgb(73, 105, 148),   Rgb(66, 111, 84),    0.44f, 0.44f, 0.44f, 0.28f, 0.42f},  // "Faded Primary Colors"
      {Rgb(177, 203, 245), Rgb(73, 86, 45),     Rgb(0, 0, 0),        0.47f, 0.3f,  0.0f,  0.12f, 0.76f},  // "Gray People"
      {Rgb(128, 138, 77),  Rgb(228, 187, 177),  Rgb(177, 202, 241),  0.61f, 0.61f, 0.61f, 0.19f, 0.51f},  // "People Outdoors"
      {Rgb(255, 128, 255), Rgb(244, 104, 0),    Rgb(0, 0, 0),        1.0f,  0.0f,  0.0f,  0.0f,  0.81f},  // "Pink!"
      {Rgb(234, 228, 36),  Rgb(121, 84, 158),   Rgb(0, 0, 0),        1.0f,  1.0f,  0.0f,  0.08f, 1.0f},   // "Purple Yellow"
      {Rgb(255, 255, 255), Rgb(255, 255, 255),  Rgb(255, 255, 255),  0.0f,  0.0f,  0.0f,  0.0f,  0.5f},   // "Reset To None"
      {Rgb(193, 157, 135), Rgb(121, 132, 57),   Rgb(125, 135, 145),  0.8f,  0.8f,  0.53f, 0.2f,  0.53f},  // "Skin Tone"
      {Rgb(180, 172, 13),  Rgb(244, 104, 0),    Rgb(0, 0, 0),        1.0f,  0.0f,  0.0f,  0.0f,  0.46f},  // "Sodium Lights"
  };
};

template <>
struct TemplatePresets<tDREAMGLOWPROPS> {
  static constexpr unsigned kFirstString = 10400;
  static constexpr tDREAMGLOWPROPS kRows[] = {
  //  colour               blur   glow
      {Rgb(255, 255, 255), 1.0f,  0.84f},  // "Afterlife"
      {Rgb(97, 236, 252),  0.83f, 0.59f},  // "Aqua"
      {Rgb(159, 0, 159),   0.4f,  0.61f},  // "Black Light "
      {Rgb(255, 0, 0),     0.1f,  0.74f},  // "Darkroom"
      {Rgb(156, 167, 180), 0.48f, 1.0f},   // "Gray Dream"
      {Rgb(255, 255, 0),   1.0f,  0.89f},  // "Lemon Jello "
      {Rgb(0, 255, 64),    0.08f, 0.74f},  // "Night Vision"
      {Rgb(255, 255, 255), 0.19f, 1.0f},   // "Poltergeist"
      {Rgb(255, 255, 255), 0.0f,  0.0f},   // "Reset To None"
      {Rgb(255, 255, 255), 0.46f, 0.45f},  // "Soft Glow"
      {Rgb(255, 255, 255), 0.71f, 0.58f},  // "Strong Glow"
  };
};

template <>
struct TemplatePresets<tDUOCHROMEPROPS> {
  static constexpr unsigned kFirstString = 10600;
  static constexpr tDUOCHROMEPROPS kRows[] = {
  //  paper                ink                  blend
      {Rgb(255, 255, 0),   Rgb(255, 0, 255),    1.0f},   // "Acid Trip"
      {Rgb(255, 255, 255), Rgb(0, 0, 0),        1.0f},   // "Black & White"
      {Rgb(128, 255, 0),   Rgb(147, 147, 147),  0.67f},  // "Dayglo Highlights"
      {Rgb(255, 185, 40),  Rgb(255, 70, 70),    0.81f},  // "Fire Glow"
      {Rgb(128, 128, 128), Rgb(192, 192, 192),  0.36f},  // "Light Haze"
      {Rgb(10, 128, 128),  Rgb(255, 214, 170),  1.0f},   // "Negative"
      {Rgb(128, 128, 0),   Rgb(248, 250, 216),  1.0f},   // "Radioactive Olive"
      {Rgb(255, 255, 255), Rgb(0, 0, 0),        0.0f},   // "Reset To None"
      {Rgb(185, 124, 70),  Rgb(0, 0, 0),        0.41f},  // "Sepia Tint"
      {Rgb(234, 227, 104), Rgb(98, 145, 191),   1.0f},   // "Yellow - Blue"
  };
};

template <>
struct TemplatePresets<tLINEDRAWINGPROPS> {
  static constexpr unsigned kFirstString = 10700;
  static constexpr tLINEDRAWINGPROPS kRows[] = {
  //  paper                ink                  density contrast
      {Rgb(0, 0, 0),       Rgb(188, 199, 222),  0.44f, 0.74f},  // "Chalkboard"
      {Rgb(192, 192, 192), Rgb(115, 132, 148),  0.47f, 0.42f},  // "Gray Fog"
      {Rgb(0, 128, 64),    Rgb(236, 0, 0),      0.47f, 0.64f},  // "Holiday Season"
      {Rgb(77, 28, 89),    Rgb(240, 202, 51),   1.0f,  0.91f},  // "Nightmare"
      {Rgb(255, 255, 255), Rgb(0, 0, 0),        0.54f, 0.78f},  // "Pen and Paper"
      {Rgb(255, 255, 255), Rgb(0, 0, 0),        0.0f,  0.0f},   // "Reset To None"
      {Rgb(179, 104, 104), Rgb(48, 47, 44),     0.71f, 0.37f},  // "Rust"
      {Rgb(156, 181, 206), Rgb(255, 255, 255),  0.52f, 0.44f},  // "Sky Gazing"
      {Rgb(252, 158, 177), Rgb(211, 29, 162),   0.41f, 0.41f},  // "Valentine"
      {Rgb(140, 115, 78),  Rgb(69, 44, 34),     0.49f, 0.74f},  // "Wood Carving"
      {Rgb(68, 148, 62),   Rgb(255, 255, 0),    0.52f, 0.73f},  // "Yellow On Green"
  };
};

template <>
struct TemplatePresets<tMETALLICPROPS> {
  static constexpr unsigned kFirstString = 10500;
  static constexpr tMETALLICPROPS kRows[] = {
  //  colour               shine  complexity offset metal picture
      {Rgb(140, 120, 83),  1.0f,  0.5f,  0.8f,  0.65f, 0.65f},  // "Bronze"
      {Rgb(73, 65, 122),   1.0f,  0.56f, 0.74f, 0.57f, 0.58f},  // "Cool Steel"
      {Rgb(184, 115, 51),  1.0f,  0.5f,  0.8f,  0.65f, 0.65f},  // "Copper"
      {Rgb(223, 175, 32),  1.0f,  0.5f,  0.8f,  0.65f, 0.65f},  // "Gold"
      {Rgb(255, 128, 0),   1.0f,  1.0f,  0.74f, 0.82f, 0.25f},  // "Halloween"
      {Rgb(251, 0, 125),   0.57f, 0.16f, 0.65f, 0.62f, 0.48f},  // "Pink Wash"
      {Rgb(222, 222, 222), 1.0f,  0.5f,  0.8f,  0.65f, 0.65f},  // "Platinum"
      {Rgb(255, 255, 0),   1.0f,  0.62f, 0.74f, 0.2f,  1.0f},   // "Radiant Lemon"
      {Rgb(255, 255, 255), 0.0f,  0.0f,  0.0f,  0.0f,  1.0f},   // "Reset To None"
      {Rgb(230, 232, 250), 1.0f,  0.5f,  0.8f,  0.65f, 0.65f},  // "Silver"
  };
};

template <>
struct TemplatePresets<tPASTELSKETCHPROPS> {
  static constexpr unsigned kFirstString = 10300;
  static constexpr tPASTELSKETCHPROPS kRows[] = {
  //  paper                ink                  density blend
      {Rgb(255, 255, 255), Rgb(0, 0, 0),        0.5f,  0.57f},  // "Cartoon"
      {Rgb(254, 35, 0),    Rgb(0, 0, 0),        0.62f, 0.33f},  // "Heat"
      {Rgb(255, 255, 0),   Rgb(86, 84, 41),     0.43f, 0.63f},  // "Lemon Meringue"
      {Rgb(255, 255, 255), Rgb(0, 0, 0),        0.42f, 0.24f},  // "Light Shading"
      {Rgb(115, 117, 185), Rgb(0, 0, 0),        0.5f,  0.21f},  // "Night"
      {Rgb(143, 143, 143), Rgb(0, 0, 0),        1.0f,  0.43f},  // "Pepper"
      {Rgb(255, 255, 255), Rgb(0, 0, 0),        0.04f, 1.0f},   // "Reset To None"
      {Rgb(93, 93, 93),    Rgb(255, 255, 255),  1.0f,  0.43f},  // "Salt"
      {Rgb(201, 201, 201), Rgb(0, 0, 0),        0.44f, 0.79f},  // "Subtle"
  };
};
// clang-format on

}  // namespace effecthost
