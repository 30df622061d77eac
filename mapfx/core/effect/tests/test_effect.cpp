/*
 * Registers its parameters through one reused CFxParam and then loads the defaults, so an instance
 * can render as soon as it is built. Render logs its field mode, frame and destination flags, lets
 * PrepareFrames set up the frames, and blends the first two into the third.
 */
#include "mapfx/core/effect/tests/test_effect.h"

#include <cstring>

#include "mapfx/core/kernels/mix.h"
#include "platform/base/le.h"

CFxTestEffect::CFxTestEffect() {
  displayName = "Test";
  versionText = "1.1";
  registryKey = "SOFTWARE\\Vuriroz Software\\ZeravivE\\Test\\1.0";
  effectType_ = 0;
  CFxParam scratch;
  auto add = [&](const FxParamDef& d, double lo, double hi) {
    // A definition that Define refuses is skipped, so its id never reaches AddParam.
    if (!scratch.Define(d)) return;
    scratch.SetClampRange(lo, hi, lo, hi);
    scratch.SetLimits(lo, hi);
    scratch.SetViewRange(lo, hi);
    AddParam(scratch.GetKeyBlock(), &scratch.GetInfo());
  };
  double amount = 50, offset = 0;
  int mode = 1;
  char path[262] = "";
  add({kAmount, 1, 1, FxTypeDouble, "Amount", "Mix > Amount", 0xFFFF0000, 0xFF800000, FxKeyLerp, FxDefClamped,
       &amount},
      0, 100);
  add({kMode, 2, 2, FxTypeInt, "Mode", "Mix > Mode", 0, 0, 0, 0, &mode}, 0, 0);
  add({kPath, 3, 3, FxTypeText, "Path", "Map > Path", 0, 0, 0, 0, path, 262}, 0, 0);
  add({kOffsetX, 4, 4, FxTypeDouble, "X", "Map > X", 0, 0, FxKeyLerp, FxDefClamped, &offset}, -100, 100);
  add({kOffsetY, 4, 5, FxTypeDouble, "Y", "Map > Y", 0, 0, FxKeyLerp, FxDefClamped, &offset}, 0, 1);
  add({kToggle, 6, 6, FxTypeDouble, "On", "Mix > On", 0, 0, 0, FxDefToggle, &offset}, 0, 100);
  // Comes last because LoadDefaultSettings walks the parameters added so far; before the add calls
  // it would find none.
  LoadDefaultSettings(nullptr, 0);
}

int CFxTestEffect::LoadDefaultSettings(const int* ids, int n) {
  ++defaultsLoaded;
  for (int i = 0; i < Params().GetParamCount(); ++i) {
    int id = Params().GetParamID(i);
    if (FxIdSelected(id, ids, n)) RestoreSaved(id);
  }
  return 1;
}

CFxFrame* CFxTestEffect::Render(int fieldMode) {
  renderedModes.push_back(fieldMode);
  // The step back must precede PrepareFrames, which works from the current frame. Frame 0 has no
  // predecessor and stays.
  if (lookBack && GetCurrentFrame() > 0) SetCurrentFrame(GetCurrentFrame() - 1);
  renderedFrames.push_back(GetCurrentFrame());
  if (!PrepareFrames(fieldMode)) return nullptr;
  CFxFrame *a = GetFrame(0), *b = GetFrame(1), *d = GetFrame(2);
  renderedFlags.push_back(d->GetFlags());
  double amount = 0;
  GetParamValue(kAmount, GetProgress(), &amount);
  // Scales 0..100 to a byte range and truncates: 50 becomes 127.
  int k = static_cast<int>(amount * 2.55);
  int w, h, sa, sb, sd;
  uint8_t *pa, *pb, *pd;
  // The answers are ignored on purpose: GetFieldView returns false for a single field even when it
  // has filled the outputs.
  a->GetFieldView(fieldMode, w, h, sa, pa);
  b->GetFieldView(fieldMode, w, h, sb, pb);
  d->GetFieldView(fieldMode, w, h, sd, pd);
  // The views give strides in bytes, the crossfade steps in 4-byte pixels, hence the division.
  CrossfadeARGB(w, h, reinterpret_cast<uint32_t*>(pa), sa / 4, reinterpret_cast<uint32_t*>(pb), sb / 4,
                reinterpret_cast<uint32_t*>(pd), sd / 4, lookBack ? 255 : k);
  return d;
}
