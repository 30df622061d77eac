// The navigator's time read-out: frame numbers or the time code MM:SS:FF,
// and the frame a typed text names.
#pragma once

#include <string>

namespace fxnavigator {

// The frame rate the play timer and the read-out use: 30 for a rate outside 1..60.
int GuardedRate(int rate);
// The rate a play tick paces by: 30 for a rate of 0 or less (no upper limit).
int TickRate(int rate);
// Milliseconds between play ticks; a tick covers two frames.
int PlayInterval(int rate);

// "MM:SS:FF" of frame n (minutes wrap at 60), zero-padded; the rate is guarded.
std::string TimeCodeText(int n, int rate);
// The time code or "%i" of n.
std::string TimeText(int n, int rate, bool timeCode);

// The frame a typed text names, within 0..frameCount - 1, or -1 when a time
// code has fewer than 8 characters. Time code: digits at 0-1 minutes, 3-4
// seconds, 6-7 frames (a non-digit counts 0); frame numbers: the leading integer.
int TypedFrame(const std::string& text, bool timeCode, int rate, int frameCount);

}  // namespace fxnavigator
