// PictovaHost's classes, by class name: the panel classes over the
// library's parameters, the template classes over records of their own, and
// each one's page class.
#pragma once

#include <type_traits>

#include "effecthost/pictova_classes.h"
#include "effecthost/win/adapter_effect.h"
#include "effecthost/win/panel_page.h"
#include "effecthost/win/pictovahost/ids.h"
#include "effecthost/win/template_effect.h"
#include "effecthost/win/template_page.h"

namespace effecthost::pictova {

// One input, required; the plug-in information flags of the row.
template <int kRow>
inline constexpr AdapterTraits kFilterTraits{
    {.inputs = 1, .duration = 0.5f, .kind = 2, .flags = kPictovaClasses[kRow].host_flags}};

template <int kRow>
using Panel = AdapterEffect<kPictovaClasses, kRow, IPlugin, kFilterTraits<kRow>>;
template <int kRow, class Record>
using Template = TemplateEffect<kPictovaClasses, kRow, IPlugin, Record, kFilterTraits<kRow>>;
// The panel classes' pages carry the parameter panel; the template classes'
// pages are dialogs that hold their controls.
template <class Effect>
using Page = std::conditional_t<std::is_same_v<Effect, Panel<Effect::kRowOf>>,
                                PanelPage<kPictovaClasses, Effect::kRowOf, typename Effect::PropsOf>,
                                TemplatePage<kPictovaClasses, Effect::kRowOf, typename Effect::PropsOf>>;

namespace rows = pictova_rows;
using AirBrush = Template<rows::AirBrush, tAIRBRUSHPROPS>;
using Colorize = Template<rows::Colorize, tCOLORIZEPROPS>;
using DreamGlow = Template<rows::DreamGlow, tDREAMGLOWPROPS>;
using DuoChrome = Template<rows::DuoChrome, tDUOCHROMEPROPS>;
using LineDrawing = Template<rows::LineDrawing, tLINEDRAWINGPROPS>;
using Metallic = Template<rows::Metallic, tMETALLICPROPS>;
using PastelSketch = Template<rows::PastelSketch, tPASTELSKETCHPROPS>;
using Colormelt = Panel<rows::Colormelt>;
using Ghost = Panel<rows::Ghost>;
using Handdrawn = Panel<rows::Handdrawn>;

}  // namespace effecthost::pictova
