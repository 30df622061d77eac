// A transition library's DLL draws through the objects' tables the bytes
// its native build commits, and one transition's ends show the sources.
#pragma once

#include <gtest/gtest.h>

#include <span>

#include "effectlib/engine3d/tests/transition_fixture.h"
#include "effectlib/framework/tests/win/library_slots.h"

namespace effectlib::testing {

inline void CheckTransitionDllDraws(const char* file, std::span<const BuildGuard> guards, int ends_index) {
  slots::LibraryDll dll(file);
  ASSERT_NE(dll.get(), nullptr) << file;
  slots::SlotCalls calls;
  IEffectLibrary* library = dll.get()();
  for (const BuildGuard& c : guards) {
    IVideoEffect* e = calls.CreateEffect(library, c.index);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(GuardHash(*e, c, calls), c.hash) << c.index << " " << c.preset;
    EXPECT_EQ(calls.Release(e), 0u);
  }
  IVideoEffect* e = calls.CreateEffect(library, ends_index);
  ParamHost host(*e);
  TransitionFrames f(64, 40);
  ASSERT_TRUE(f.Render(*e, host, 0, calls));
  EXPECT_TRUE(f.OutEquals(f.a));
  ASSERT_TRUE(f.Render(*e, host, 1, calls));
  EXPECT_TRUE(f.OutEquals(f.b));
  ASSERT_TRUE(f.Render(*e, host, 0.4, calls));
  EXPECT_FALSE(f.OutEquals(f.a));
  EXPECT_TRUE(f.GuardsIntact());
  EXPECT_EQ(calls.Release(e), 0u);
  EXPECT_EQ(calls.Release(library), 0u);
}

}  // namespace effectlib::testing
