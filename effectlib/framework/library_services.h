// The process-wide service of one library DLL: where the DLL lives and which
// help file belongs to it. The first Initialize wins; later calls change
// nothing. Help opens module folder + help file name through the help viewer
// given by the platform (HTML Help on Windows). The process's current
// directory is left alone: paths are passed in full.
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/wintypes.h"

namespace effectlib {

class LibraryServices {
 public:
  // What the services need from the system.
  class Platform {
   public:
    virtual ~Platform() = default;
    // Full path of the module, empty when unknown.
    virtual std::string ModulePath(HMODULE module) = 0;
    // Opens a compiled help file at a context; the viewer's window handle as
    // an integer, 0 when no viewer is available.
    virtual intptr_t OpenHelp(HWND owner, const std::string& path, int context_id) = 0;
  };

  explicit LibraryServices(Platform& platform) : platform_(platform) {}

  // The instance of this DLL, over the system's own platform.
  static LibraryServices& Instance();

  // Effective only on the first call that gets the memory it needs; true
  // then. The library object is not needed.
  bool Initialize(HMODULE module, const void* library, const char* help_file);
  // The viewer's answer; 0 before Initialize, without a help file or without
  // memory for the path.
  intptr_t ShowHelp(HWND parent, int context_id);

  HMODULE module() const { return module_; }
  // The DLL's path up to and including its last '\' or '/' (at most 260 characters).
  const std::string& module_folder() const { return folder_; }
  const std::string& help_file() const { return help_file_; }
  std::string HelpPath() const { return folder_ + help_file_; }

 private:
  Platform& platform_;
  bool initialised_ = false;
  HMODULE module_ = nullptr;
  std::string folder_;
  std::string help_file_;
};

// The DLL's module handle, kept by its entry point for the library
// constructor; null in native builds.
HMODULE& LibraryModule();

// Folder part of a module path: up to and including the last '\' or '/';
// empty when there is none.
std::string ModuleFolderOf(const std::string& path);

}  // namespace effectlib
