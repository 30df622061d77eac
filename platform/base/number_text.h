// Numbers in edit boxes, independent of the C run-time and its locale: both
// builds read and print the same texts whatever locale a host sets.
//
// Reading follows the `atof` rule: leading blanks skipped, optional sign,
// digits, optional "." and digits, optional exponent ("e" or "E", optional
// sign, digits); the longest such prefix is the number, 0 when there is none
// ("-" alone reads 0). No "inf", "nan" or hexadecimal forms. Out of range:
// +-infinity above, +-0 below.
//
// Printing is exactly C's printf in the "C" locale: the exact decimal value of
// the double, ties rounded half to even.
#pragma once

#include <charconv>
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

namespace fx {

inline bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// True when every character is a digit, "+", "-" or "." (the edit boxes' filter).
inline bool IsNumberText(std::string_view text) {
  for (char c : text)
    if (!IsAsciiDigit(c) && c != '+' && c != '-' && c != '.') return false;
  return true;
}

inline double ParseLeadingNumber(std::string_view text) {
  size_t i = 0;
  const size_t n = text.size();
  auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (i < n && blank(text[i])) ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const size_t start = i;
  size_t digits = 0;
  bool nonzero = false;
  long position = 0;  // decimal order of the first nonzero digit, plus 1
  while (i < n && IsAsciiDigit(text[i])) {
    if (text[i] != '0') nonzero = true;
    if (nonzero) ++position;
    ++i, ++digits;
  }
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && IsAsciiDigit(text[i])) {
      if (!nonzero && text[i] != '0') {
        nonzero = true;
      } else if (!nonzero) {
        --position;
      }
      ++i, ++digits;
    }
  }
  if (digits == 0) return 0;
  size_t end = i;
  long exponent = 0;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    bool expNegative = false;
    if (j < n && (text[j] == '+' || text[j] == '-')) expNegative = text[j++] == '-';
    if (j < n && IsAsciiDigit(text[j])) {
      while (j < n && IsAsciiDigit(text[j])) {
        if (exponent < 100000) exponent = exponent * 10 + (text[j] - '0');
        ++j;
      }
      if (expNegative) exponent = -exponent;
      end = j;
    }
  }
  double value = 0;
  const auto r = std::from_chars(text.data() + start, text.data() + end, value, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    value = position + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (r.ec != std::errc()) {
    value = 0;
  }
  return negative ? -value : value;
}

// printf("%.*g", precision, v): 5 gives "5", 0.25 "0.25", 1e20 "1e+20".
inline std::string FormatGeneral(double v, int precision) {
  char buffer[64];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, precision);
  return std::string(buffer, r.ptr);
}

// printf("%*.*f", width, decimals, v): blanks on the left up to `width`.
inline std::string FormatFixed(double v, int decimals, int width = 0) {
  char buffer[400];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
  std::string s(buffer, r.ptr);
  if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), ' ');
  return s;
}

}  // namespace fx
