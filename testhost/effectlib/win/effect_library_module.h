// An effect library DLL loaded by full path, its GetEffectsLibrary resolved by
// name and called once; the root object is kept until the module goes.
#pragma once

#include <string>

#include "effectlib/framework/protocol.h"
#include "testhost/win/module.h"

namespace fxhost::effectlib {

class EffectLibraryModule {
 public:
  EffectLibraryModule() = default;
  EffectLibraryModule(const EffectLibraryModule&) = delete;
  EffectLibraryModule& operator=(const EffectLibraryModule&) = delete;
  ~EffectLibraryModule() { Unload(); }

  // `path` must be a full path (drive or UNC); a relative name is refused.
  bool Load(const std::string& path, std::string& error);
  void Unload();
  ::effectlib::IEffectLibrary* root() const { return root_; }

 private:
  Module module_;
  ::effectlib::IEffectLibrary* root_ = nullptr;
};

}  // namespace fxhost::effectlib
