/*
 * Converts between frame numbers and the MM:SS:FF read-out in whole numbers, keeping no state.
 * Both directions go through GuardedRate, so a text from TimeCodeText leads TypedFrame back to the
 * same frame, provided the rate is the same and the frame is under an hour and inside the clip.
 */
#include "mapfx/editor/navigator/time_code.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace fxnavigator {

int GuardedRate(int rate) { return rate >= 1 && rate <= 60 ? rate : 30; }

int TickRate(int rate) { return rate > 0 ? rate : 30; }

int PlayInterval(int rate) { return 2000 / GuardedRate(rate) - 1; }

std::string TimeCodeText(int n, int rate) {
  const int r = GuardedRate(rate);
  n = std::max(n, 0);
  const int ff = n % r, s = n / r, ss = s % 60, mm = (s / 60) % 60;
  char text[40];
  // Each part is below 60, so the text always has the 8 characters TypedFrame asks for.
  std::snprintf(text, sizeof text, "%2i:%2i:%2i", mm, ss, ff);
  std::string out = text;
  std::replace(out.begin(), out.end(), ' ', '0');
  return out;
}

std::string TimeText(int n, int rate, bool timeCode) {
  return timeCode ? TimeCodeText(n, rate) : std::to_string(n);
}

namespace {

int Digit(const std::string& text, size_t i) {
  const char c = text[i];
  return c >= '0' && c <= '9' ? c - '0' : 0;
}

// The leading integer as the C library reads it, saturated to int.
int64_t LeadingInteger(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int64_t v = 0;
  // Capping after each digit keeps v * 10 well inside 64 bits however many digits follow.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) v = std::min<int64_t>(v * 10 + (text[i] - '0'), INT32_MAX);
  return negative ? -v : v;
}

}  // namespace

int TypedFrame(const std::string& text, bool timeCode, int rate, int frameCount) {
  int64_t frame;
  if (timeCode) {
    if (text.size() < 8) return -1;
    const int64_t r = GuardedRate(rate);
    // The characters at 2 and 5 are skipped unchecked, so any separator will do, and text after
    // the eighth character is ignored.
    frame = Digit(text, 7) + 10 * Digit(text, 6) + r * (Digit(text, 4) + 10 * Digit(text, 3)) +
            60 * r * (Digit(text, 1) + 10 * Digit(text, 0));
  } else {
    frame = LeadingInteger(text);
  }
  return static_cast<int>(std::clamp<int64_t>(frame, 0, std::max(frameCount - 1, 0)));
}

}  // namespace fxnavigator
