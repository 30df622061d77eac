/*
 * Moves values between dialog controls and variables, in the direction given by saving_. The
 * Number methods go through Text and then parse the result strictly, independent of the user's
 * locale. The first text that does not parse sets failed_ in Refuse, and each exchange method
 * returns at once while that is set. Values stored before the failure stay changed; the refused
 * one keeps its old value.
 */
#include <charconv>
#include <cstdio>

#include "platform/winui/dialog.h"

namespace winui {

namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The whole text, blanks aside, must be one decimal number in the "C"
// conventions: sign, digits, optional point and digits, optional exponent.
// The text without surrounding blanks and without a leading "+".
void Trim(const std::string& s, const char*& first, const char*& last) {
  size_t b = 0, e = s.size();
  while (b < e && Blank(s[b])) ++b;
  while (e > b && Blank(s[e - 1])) --e;
  // std::from_chars does not accept a leading plus. Just one is removed, so "+5" parses as 5 and
  // "++5" is refused.
  if (b < e && s[b] == '+') ++b;
  first = s.data() + b;
  last = s.data() + e;
}

bool ParseDouble(const std::string& s, double& out) {
  const char *first, *last;
  Trim(s, first, last);
  // An empty or blank field is refused, not read as zero.
  if (first == last) return false;
  // from_chars also takes "inf", "nan" and hexadecimal: only digits and the point may start.
  const char lead = *first == '-' && first + 1 < last ? first[1] : *first;
  if (!((lead >= '0' && lead <= '9') || lead == '.')) return false;
  double v = 0;
  auto [end, ec] = std::from_chars(first, last, v, std::chars_format::general);
  // The end check refuses trailing text such as "12abc", where parsing stops after 12.
  // Out-of-range input such as "1e400" comes back as an error. Parsing into v keeps out unchanged
  // in both cases.
  if (ec != std::errc() || end != last) return false;
  out = v;
  return true;
}

bool ParseInt(const std::string& s, int& out) {
  const char *first, *last;
  Trim(s, first, last);
  if (first == last || *first == '+') return false;
  int v = 0;
  auto [end, ec] = std::from_chars(first, last, v);
  if (ec != std::errc() || end != last) return false;
  out = v;
  return true;
}

std::string FormatDouble(double v) {
  char buf[64];
  // Fifteen digits hide binary rounding noise: 0.1 + 0.2 is shown as 0.3, not 0.30000000000000004.
  // The point is a "." in any locale, as ParseDouble expects.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

}  // namespace

void DataExchange::Refuse(HWND control) {
  // Set before the question is asked, so the fields that follow are skipped and UpdateData reports
  // failure.
  failed_ = true;
  dialog_.prompt().Ask(kNotANumber, "", fx::PromptButtons::Ok);
  if (control) {
    SetFocus(control);
    // Selects the whole text, so typing replaces the refused entry.
    SendMessageA(control, EM_SETSEL, 0, -1);
  }
}

void DataExchange::Text(int id, std::string& value, int max_length) {
  if (failed_) return;
  HWND c = dialog_.Item(id);
  if (!c) return;
  if (saving_) {
    const int n = GetWindowTextLengthA(c);
    // The extra byte holds the terminator that GetWindowTextA writes; the resize below then cuts
    // the string to the characters received.
    std::string s(static_cast<size_t>(n > 0 ? n : 0) + 1, '\0');
    const int got = GetWindowTextA(c, s.data(), static_cast<int>(s.size()));
    s.resize(static_cast<size_t>(got > 0 ? got : 0));
    value = s;
  } else {
    if (max_length > 0) SendMessageA(c, EM_LIMITTEXT, static_cast<WPARAM>(max_length), 0);
    SetWindowTextA(c, value.c_str());
  }
}

void DataExchange::Number(int id, int& value) {
  if (failed_) return;
  // When saving, a missing control leaves s as it is, so the current value is parsed back and
  // stays the same without a refusal.
  std::string s = std::to_string(value);
  Text(id, s);
  if (!saving_ || failed_) return;
  if (!ParseInt(s, value)) Refuse(dialog_.Item(id));
}

void DataExchange::Number(int id, double& value) {
  if (failed_) return;
  std::string s = FormatDouble(value);
  Text(id, s);
  if (!saving_ || failed_) return;
  if (!ParseDouble(s, value)) Refuse(dialog_.Item(id));
}

void DataExchange::Check(int id, int& value) {
  if (failed_) return;
  HWND c = dialog_.Item(id);
  if (!c) return;
  if (saving_) {
    value = static_cast<int>(SendMessageA(c, BM_GETCHECK, 0, 0));
  } else {
    // A value outside 0 to 2 is shown as unchecked: 5 sends 0. The variable itself is not changed
    // by loading.
    SendMessageA(c, BM_SETCHECK, static_cast<WPARAM>(value < 0 || value > 2 ? 0 : value), 0);
  }
}

}  // namespace winui
