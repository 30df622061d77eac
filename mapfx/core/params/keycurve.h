// Key segments as two-dimensional cubic Beziers.
//
// A segment runs from key a (value va, word w0) to key b (vb, w1). Bytes of
// an interpolation word (byte 0 lowest): 0 incoming handle time, 1 incoming
// handle value, 2 outgoing handle time, 3 outgoing handle value, each /255.
// In the segment's unit square the curve passes (0,0), (A,Y1), (B,Y2), (1,1)
// with A = w0.b2/255, Y1 = w0.b3/255, B = 1 - w1.b0/255, Y2 = 1 - w1.b1/255.
#pragma once

#include <cstdint>

double MinDouble(double a, double b);
double MaxDouble(double a, double b);
double SignOf(double x);    // 1, -1 or 0
double CubeRoot(double x);  // sign(x) * |x|^(1/3)

// Real roots of a0 + a1 x + a2 x^2 + a3 x^3, ascending, each polished by one Newton step.
void SolveCubic(const double a[4], double roots[3], int& count);

// Value at normalised time u (0..1) along the segment.
double EvalKeyCurveValue(double u, double va, uint32_t w0, double vb, uint32_t w1);
// The same value with the curve parameter found by the halving search of
// IntegrateKeyCurve (at most 33 steps, tolerance 1e-9) instead of the cubic's
// roots; |vb - va| < 1e-9 gives va.
double EvalKeyCurveValueBySearch(double u, double va, uint32_t w0, double vb, uint32_t w1);
// Area under the value curve from 0 to normalised time t (0..1).
double IntegrateKeyCurve(double t, double va, uint32_t w0, double vb, uint32_t w1);
// Splits the segment at normalised time t; rewrites w0's outgoing and w1's
// incoming handle and answers the new key's word.
uint32_t SplitKeyCurve(double t, uint32_t& w0, uint32_t& w1);
