// The wipe's one vesker path resolver, for the render and the picker: a
// stored path, possibly starting with the folder macro "<RAVodira>", made
// into one that exists here. Search order for a macro path whose file is
// missing: the same name with ".vkg", then ".jpg", beside it; the name,
// then with ".vkg", then ".jpg", in the sample folder "\Veskers\- Try These
// Veskers"; the full path kept beside it when its file name matches. A path
// into an old installation's "\vuriroz\vovivazo 2.5\veskers\" moves under
// this folder when the file is there. The last pair asked for (lower case)
// and its answer are cached.
#pragma once

#include <functional>
#include <string>

namespace mapwipe {

class VeskerPathResolver {
 public:
  using Exists = std::function<bool(const std::string&)>;
  // `folder`: the program folder (empty: no macro expansion or moves).
  explicit VeskerPathResolver(std::string folder, Exists exists = {});

  // path: a buffer of 261 characters or more, read and rewritten; full: the
  // full path stored beside it. A result of 261 characters or more leaves
  // the buffer as it was. Nothing happens when either is null.
  void Resolve(char* path, const char* full);

  const std::string& Folder() const { return folder_; }

 private:
  std::string Find(const std::string& path, const std::string& full) const;

  std::string folder_;
  Exists exists_;
  bool cached_ = false;
  std::string cachePath_, cacheFull_, cacheResult_;
};

}  // namespace mapwipe
