// The pacing of a transport window's playback: the performance counter and
// the window's own timers, each replaceable by a test's.
#pragma once

#include <windows.h>

#include <cstdint>

#include "mapfx/editor/navigator/navigator_model.h"
#include "platform/winui/window.h"

namespace fxnavigator {

// Gives a playback model a clock and a timer source whose targets can be swapped while the model
// keeps its references. clock() and timers() return forwarding objects that stay the same for the
// life of this object; SetClock and SetTimers only change the pointer inside them. At the start
// they lead to the performance counter and to timers on the owner window, which must outlive this
// object.
class WindowPacing {
 public:
  explicit WindowPacing(winui::Window& owner) : windowTimers_(owner) {}
  // The forwarders point at members of this same object, so those of a copy would still lead into
  // the original.
  WindowPacing(const WindowPacing&) = delete;
  WindowPacing& operator=(const WindowPacing&) = delete;

  Clock& clock() { return clock_; }
  Timers& timers() { return timers_; }
  // Null puts the counter (the window's timers) back.
  void SetClock(Clock* clock) { clock_.to = clock ? clock : &counter_; }
  void SetTimers(Timers* timers) { timers_.to = timers ? timers : &windowTimers_; }

 private:
  struct CounterClock : Clock {
    int64_t Count() override {
      LARGE_INTEGER v{};
      QueryPerformanceCounter(&v);
      return v.QuadPart;
    }
    int64_t Frequency() override {
      LARGE_INTEGER v{};
      QueryPerformanceFrequency(&v);
      return v.QuadPart;
    }
  };
  struct WindowTimers : Timers {
    explicit WindowTimers(winui::Window& owner) : owner(owner) {}
    uintptr_t Start(int id, int ms) override {
      // SetTimer with a null window would start a timer that belongs to no window, so 0 is
      // returned instead.
      return owner.hwnd() ? SetTimer(owner.hwnd(), static_cast<UINT_PTR>(id), static_cast<UINT>(ms), nullptr) : 0;
    }
    void Kill(uintptr_t id) override {
      if (owner.hwnd()) KillTimer(owner.hwnd(), id);
    }
    winui::Window& owner;
  };
  struct ClockRef : Clock {
    explicit ClockRef(Clock* clock) : to(clock) {}
    int64_t Count() override { return to->Count(); }
    int64_t Frequency() override { return to->Frequency(); }
    Clock* to;
  };
  struct TimersRef : Timers {
    explicit TimersRef(Timers* timers) : to(timers) {}
    uintptr_t Start(int id, int ms) override { return to->Start(id, ms); }
    void Kill(uintptr_t id) override { to->Kill(id); }
    Timers* to;
  };

  CounterClock counter_;
  WindowTimers windowTimers_;
  ClockRef clock_{&counter_};
  TimersRef timers_{&windowTimers_};
};

}  // namespace fxnavigator
