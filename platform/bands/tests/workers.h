// Fixture that sets the band worker count and restores it afterwards.
#pragma once

#include <gtest/gtest.h>

#include "platform/bands/bands.h"

namespace fxtest {

class WithWorkers : public ::testing::Test {
 protected:
  void Workers(int n) { fxbands::FxWorkerCount.store(n); }
  void TearDown() override { fxbands::FxWorkerCount.store(saved_); }

 private:
  int saved_ = fxbands::FxWorkerCount.load();
};

}  // namespace fxtest
