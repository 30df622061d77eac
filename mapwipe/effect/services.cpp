/*
 * Holds the current user interface in one atomic pointer, which it does not own, and puts the
 * render's questions to it. With none set, Ask returns at once: No where the buttons include it,
 * otherwise Ok. The file functions pass each path through HostPath first and report failure as
 * false.
 */
#include "mapwipe/effect/services.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace mapwipe {
namespace {

std::atomic<UserInterface*> g_ui{nullptr};

}  // namespace

UserInterface* GetUserInterface() { return g_ui.load(); }
void SetUserInterface(UserInterface* ui) { g_ui.store(ui); }

fx::PromptAnswer Ask(const std::string& text, const std::string& caption, fx::PromptButtons buttons, Alert style) {
  if (UserInterface* ui = g_ui.load()) return ui->Ask(text, caption, buttons, style);
  return buttons == fx::PromptButtons::YesNo || buttons == fx::PromptButtons::YesNoCancel ? fx::PromptAnswer::No
                                                                                          : fx::PromptAnswer::Ok;
}

std::string HostPath(const std::string& path) {
#ifdef _WIN32
  return path;
#else
  std::string p = path;
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
#endif
}

bool PathExists(const std::string& path) {
  // With an error code, a failed lookup gives false instead of an exception.
  std::error_code ec;
  return !path.empty() && std::filesystem::exists(std::filesystem::path(HostPath(path)), ec);
}

bool ReadFilePrefix(const std::string& path, size_t max, std::vector<uint8_t>& out) {
  out.clear();
  std::FILE* f = std::fopen(HostPath(path).c_str(), "rb");
  if (!f) return false;
  // Allocates max bytes whatever the file's size; an empty file gives true and an empty vector.
  out.resize(max);
  const size_t n = std::fread(out.data(), 1, max, f);
  std::fclose(f);
  out.resize(n);
  return true;
}

}  // namespace mapwipe
