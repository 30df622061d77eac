// A parent that records the messages a control sends it.
#pragma once

#include <cstdint>
#include <vector>

#include "mapfx/editor/controls/control_core.h"

namespace fxeditor {

// The defaulted comparison lets a test compare whole vectors, which checks the number and order of
// messages too.
struct SentMessage {
  unsigned message;
  uintptr_t wParam;
  intptr_t lParam;
  bool operator==(const SentMessage&) const = default;
};

class SpyParent : public ControlParent {
 public:
  // Reads a plain field, so a test can make the parent vanish halfway.
  bool Exists() const override { return exists; }
  void Send(unsigned message, uintptr_t wParam, intptr_t lParam) override { sent.push_back({message, wParam, lParam}); }
  int Count(unsigned message) const {
    int n = 0;
    for (const SentMessage& m : sent) n += m.message == message;
    return n;
  }
  bool exists = true;
  std::vector<SentMessage> sent;
};

inline SentMessage ValueChanged(int id) { return {kMsgValueChanged, 3, id}; }
// The cast through intptr_t sign-extends a negative id to the full width of wParam.
inline SentMessage KeyChange(int id, int code) { return {kMsgKeyChange, static_cast<uintptr_t>(static_cast<intptr_t>(id)), code}; }
inline SentMessage Commit(int id) { return {kMsgCommit, 0, id}; }

}  // namespace fxeditor
