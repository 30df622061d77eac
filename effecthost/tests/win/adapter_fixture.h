// The adapters' COM tests: the DLL beside the test registered for the suite
// in a COM apartment, and its classes made by row of their class table.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "testhost/transform/plugin_checks.h"
#include "testhost/transform/transform_host.h"

namespace effecthost {

template <const char* kModule, const auto& kClasses>
class RegisteredAdapter : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    com_ = new fxhost::ComApartment;
    std::string error;
    ASSERT_TRUE(fxhost::RunRegsvr32(fxhost::ModuleBesideTest(kModule), false, error)) << error;
  }
  static void TearDownTestSuite() {
    std::string error;
    fxhost::RunRegsvr32(fxhost::ModuleBesideTest(kModule), true, error);
    delete com_;
    com_ = nullptr;
  }
  static fxhost::TransformHost& Create(fxhost::TransformHost& host, int row) {
    std::string error;
    EXPECT_TRUE(host.Create(*kClasses[row].effect_clsid, error)) << error;
    return host;
  }
  static inline fxhost::ComApartment* com_ = nullptr;
};

}  // namespace effecthost
