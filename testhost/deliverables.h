// The suite's deliverables by file name, and where fxhost finds them.
#pragma once

#include <string>
#include <vector>

namespace fxhost {

struct Deliverable {
  const char* name;  // base name, also what `render` takes
  const char* file;  // file name beside fxhost
};

const std::vector<Deliverable>& AllDeliverables();

// Keeps a deliverable loaded while the object lives, as the editor keeps a
// plug-in loaded between renders: loads and unloads in between only count
// references. Nothing natively.
class PinnedDeliverable {
 public:
  explicit PinnedDeliverable(const std::string& path);
  ~PinnedDeliverable();
  PinnedDeliverable(const PinnedDeliverable&) = delete;
  PinnedDeliverable& operator=(const PinnedDeliverable&) = delete;

 private:
  void* handle_ = nullptr;
};

// The folder that holds the running program.
std::string ProgramFolder();

// A deliverable given by name (looked up beside fxhost) or by path. Empty when
// no such file exists; `name` receives the deliverable's base name.
std::string FindDeliverable(const std::string& given, std::string& name);

}  // namespace fxhost
