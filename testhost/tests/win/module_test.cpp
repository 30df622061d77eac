/*
 * Checks that a DLL can be loaded by its full path and its exports called through typed pointers,
 * using the small probe library that must lie in the program's folder. A failed load must leave a
 * message and a module that finds nothing.
 */
#include <gtest/gtest.h>

#include "testhost/deliverables.h"
#include "testhost/win/module.h"

namespace fxhost {
namespace {

TEST(Module, LoadsByPathAndCallsExports) {
  Module m;
  std::string error;
  ASSERT_TRUE(m.Load(ProgramFolder() + "\\fxhost_probe.dll", error)) << error;
  auto add = m.Proc<int(__stdcall*)(int, int)>("ProbeAdd");
  auto version = m.Proc<int(__cdecl*)()>("ProbeVersion");
  ASSERT_NE(add, nullptr);  // the name is undecorated
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(add(2, 40), 42);
  EXPECT_EQ(version(), 7);
  // Two 4-byte int arguments would give the __stdcall decoration @8; the lookup must fail because
  // the DLL exports the plain name only.
  EXPECT_EQ(m.Proc("ProbeAdd@8"), nullptr);
}

TEST(Module, MissingFileIsAnError) {
  Module m;
  std::string error;
  EXPECT_FALSE(m.Load(ProgramFolder() + "\\no_such_module.dll", error));
  EXPECT_NE(error.find("cannot load"), std::string::npos);
  EXPECT_EQ(m.Proc("ProbeAdd"), nullptr);
}

}  // namespace
}  // namespace fxhost
