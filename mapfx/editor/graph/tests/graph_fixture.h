// The graph over the test effect in a 200 x 100 client: time 0..1 across,
// values 0..100 up, so time t sits at x = 200 t and value v at y = 100 - v.
#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "mapfx/core/effect/tests/test_effect.h"
#include "mapfx/editor/graph/graph_model.h"

namespace fxgraph {

// Stands in for the window: it records what the graph sends and answers its dialogs from fields
// set by the test. With answer false each dialog counts as cancelled, though the output values are
// still filled in.
struct RecordingSink : GraphSink {
  void Notify(int code, const int* data) override { sent.push_back({code, data ? *data : -1}); }
  void Redraw() override { ++redraws; }
  void InvalidateRect(int l, int t, int r, int b) override { invalid = {l, t, r, b}; }
  bool EnterKey(double& percent, double& value) override {
    // The offered values must be saved before the next line overwrites the same variables.
    shownPercent = percent, shownValue = value;
    percent = enterPercent, value = enterValue;
    return answer;
  }
  bool ScaleMove(double& multiply, double& add) override {
    multiply = scaleBy, add = addTo;
    return answer;
  }
  bool ConfirmDelete() override { return answer; }
  // A notification without data is stored as -1, so the default matches just those.
  bool Sent(int code, int data = -1) const {
    for (auto& s : sent)
      if (s.first == code && s.second == data) return true;
    return false;
  }

  std::vector<std::pair<int, int>> sent;
  int redraws = 0;
  std::vector<int> invalid;
  bool answer = true;
  double shownPercent = 0, shownValue = 0, enterPercent = 0, enterValue = 0, scaleBy = 1, addTo = 0;
};

class GraphFixture : public ::testing::Test {
 protected:
  static constexpr int A = CFxTestEffect::kAmount;

  void SetUp() override {
    // With 101 frames, hundredths of the duration fall on frames, which keeps the times in the
    // tests exact.
    e.SetFrameCount(101);
    e.SetKeyFollow(0);
    e.SelectParam(A);
    e.SetKeyMode(A, 3);
    g.SetEffect(&e);
    g.SetClientSize(200, 100);
    g.SetViewRange(0, 1, 0, 100, false);
  }
  // Keys at the given (time, value) pairs, all straight.
  void Keys(std::initializer_list<std::pair<double, double>> keys, int id = A) {
    // Leaving the key mode and entering it again drops the old keys down to a single one at time
    // 0. That is why the loop below skips time 0.
    e.SetKeyMode(id, 4);
    e.SetKeyMode(id, 3);
    for (auto& k : keys)
      if (k.first > 0) e.InsertKeyAtProgress(id, k.first);
    int i = 0;
    // Keys are written by index, so the list must start at time 0 and be in time order.
    for (auto& k : keys) Set(i++, k.first, k.second, 0x3F3F3F3F, id);
    e.SetCurrentKey(id, 0);
  }
  void Set(int k, double t, double v, uint32_t w, int id = A) {
    CFxKeyPoint kp;
    kp.time = t, kp.value = v, kp.interp = w;
    e.SetKeyPoint(id, k, kp);
  }
  CFxKeyPoint Key(int k, int id = A) {
    CFxKeyPoint kp;
    e.GetKeyPoint(id, k, kp);
    return kp;
  }

  CFxTestEffect e;
  RecordingSink sink;
  // Takes the sink's address, so sink is declared first and outlives it.
  GraphModel g{&sink};
};

}  // namespace fxgraph
