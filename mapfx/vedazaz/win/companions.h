// Installs the editor's real companion windows (preview, navigator, graph).
#pragma once

void FxInstallEditorCompanions();
