// Answers several effect classes of Vedazaz share. The pattern serves them
// from these tables: GetPanelSize answers the panel sizes, GetKeyableParams
// the keyable list, and a single section makes the control-id test answer
// 1 for its title control alone.
#pragma once

namespace fxeffects {

// GetPanelSize: narrow width, wide width, height; other indices give 0.
inline constexpr int kPanelNarrow = 228;
inline constexpr int kPanelWide = 460;
inline constexpr int kPanelHeight = 222;

// GetKeyableParams of the effects whose keyable parameters are the ids 1 to 5.
inline constexpr int kKeyableFirstFive[] = {1, 2, 3, 4, 5};

}  // namespace fxeffects
