// Fixture that sets the band worker count and restores it afterwards.
#pragma once

#include <gtest/gtest.h>

#include "mapfx/core/kernels/bands.h"

namespace fxtest {

class WithWorkers : public ::testing::Test {
 protected:
  void Workers(int n) { FxWorkerCount.store(n); }
  void TearDown() override { FxWorkerCount.store(saved_); }

 private:
  int saved_ = FxWorkerCount.load();
};

}  // namespace fxtest
