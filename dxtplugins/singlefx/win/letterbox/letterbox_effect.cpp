/*
 * Builds the letterbox effect as a COM transform with no inputs that works on its output surface.
 * The constructor sets the counts and flags and sizes the first buffer, and Interfaces lists what
 * a caller can ask the object for. For a frame, WorkProc cleans a copy of the current properties
 * and hands RunSingleEffectFrame the surface, the buffer, the optional settings text and the
 * RenderLetterbox callback.
 */
#include "dxtplugins/singlefx/win/letterbox/letterbox_effect.h"

#include "dxtplugins/singlefx/win/letterbox/resource.h"
#include "platform/dxt/plugin_shell.h"

namespace singlefx {

using namespace fx::com;

std::span<const CATID> CLetterbox::ImplementedCategories() { return fx::dxt::TransformCategories(); }

// The table is a function static, so the returned pointer stays valid after the call. IDispatch
// and IDXEffect are both reached through ILetterbox, which picks one path where several bases
// could supply them.
const InterfaceEntry* CLetterbox::Interfaces() {
  static const InterfaceEntry table[] = {
      Entry<CLetterbox, ISfVideoPluginExtension>(),
      Entry<CLetterbox, IDXTSfAutomation>(),
      Entry<CLetterbox, IStaticFilterPreset>(),
      Entry<CLetterbox, IPersistStreamInit>(),
      Entry<CLetterbox, ISfExchangeProps<tLETTERBOXPROPS>>(),
      Entry<CLetterbox, ILetterbox>(),
      Entry<CLetterbox, IDispatch, ILetterbox>(),
      Aggregate<CLetterbox, CDXBaseNTo1, &CDXBaseNTo1::m_cpUnkMarshaler>(IID_IMarshal),
      Entry<CLetterbox, IDXEffect, ILetterbox>(),
      Entry<CLetterbox, IObjectSafety>(),
      Entry<CLetterbox, IPersistStorage>(),
      Entry<CLetterbox, ISpecifyPropertyPages>(),
      Entry<CLetterbox, IPersistPropertyBag>(),
      Chain<CLetterbox, CDXBaseNTo1>(),
      {}};
  return table;
}

CLetterbox::CLetterbox()
    : CSFVideoPlugin(kLetterboxPresets, ThisModule().GetModuleInstance(), IDS_PRESET_FIRST, kLetterboxPresetCount,
                     CLSID_Letterbox) {
  // No input: the output is read and written in place.
  m_ulMaxInputs = 0;
  m_ulNumInRequired = 0;
  m_dwMiscFlags |= 0x1000000;
  m_dwOptionFlags = 12;
  m_Duration = 0.5f;
  m_ulMaxImageBands = 1;
  m_pluginInfo.kind = 2;
  m_pluginInfo.one = 1.0;
  // Repeats the zero input counts given to the transform above, so change both places together.
  m_pluginInfo.maxInputs = 0;
  m_pluginInfo.requiredInputs = 0;
  m_pluginInfo.flags = 1;
  // A PAL frame needs no allocation.
  if (!m_buffers[0].Load(720, 576, nullptr, 0)) ShowStartupFailure("Bad Startup A");
}

void CLetterbox::InterpolateProps(tLETTERBOXPROPS* out, const tLETTERBOXPROPS* a, const tLETTERBOXPROPS* b,
                                  double t) {
  // The three pointers are dereferenced unchecked, so none may be null.
  InterpolateLetterbox(*out, *a, *b, t);
}

HRESULT CLetterbox::WorkProc(const DXWorkInfo& info, BOOL*) {
  // Everything below uses this one sanitized copy, so the picture and the settings text agree.
  const tLETTERBOXPROPS props = SanitizeLetterbox(GetCurrentProps());
  // Only the exact value 1 turns the settings on; otherwise the text is empty and
  // LetterboxSettingsText is not run. The callback holds props by reference and so must not
  // outlive this call.
  return RunSingleEffectFrame(OutputSurface(), info, m_buffers[0], props.renderSettings == 1,
                              props.renderSettings == 1 ? LetterboxSettingsText(props) : std::string(),
                              [&](CImageBuffer& buffer) { RenderLetterbox(buffer, props); });
}

}  // namespace singlefx
