/*
 * Holds one process-wide pointer to the installed editor services in an atomic, without owning the
 * object.
 */
#include "mapfx/effects/editor_services.h"

#include <atomic>

namespace fxeffects {
namespace {

std::atomic<EditorServices*> g_services{nullptr};

}  // namespace

EditorServices* GetEditorServices() { return g_services.load(); }
void SetEditorServices(EditorServices* services) { g_services.store(services); }

}  // namespace fxeffects
