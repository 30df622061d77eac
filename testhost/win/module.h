// A DLL loaded by full path for the life of the object.
#pragma once

#include <windows.h>

#include <string>

namespace fxhost {

class Module {
 public:
  Module() = default;
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;
  ~Module() { Unload(); }

  // Loads exactly the given file; dependencies resolve from its folder first.
  bool Load(const std::string& path, std::string& error);
  void Unload();
  FARPROC Proc(const char* name) const { return handle_ ? GetProcAddress(handle_, name) : nullptr; }
  template <typename F>
  F Proc(const char* name) const {
    return reinterpret_cast<F>(reinterpret_cast<void*>(Proc(name)));
  }
  HMODULE handle() const { return handle_; }

 private:
  HMODULE handle_ = nullptr;
};

}  // namespace fxhost
