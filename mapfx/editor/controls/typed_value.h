// Typed access to the values that definition records bind: one numbering of
// value types shared by every parameter control.
//
//   type  storage              read as a number   written from int/unsigned  written from a double
//   0     32-bit int boolean   0 (not readable)   1 when nonzero, else 0     1 when != 0.0, else 0
//   1     unsigned 8-bit       zero-extended      low byte                   truncated toward zero, low byte
//   2     signed 8-bit         sign-extended      low byte                   truncated toward zero, low byte
//   3, 5  unsigned 32-bit      unsigned           the 32 bits                truncated toward zero
//   4, 6  signed 32-bit        signed             the 32 bits                truncated toward zero
//   7     32-bit float         the float          converted                  rounded to float
//   8     64-bit double        the double         converted                  stored as is
//   other -                    0                  nothing                    nothing
//
// Truncation saturates: a double beyond the target's range gives the nearest
// end of it and NaN the lower end (for the byte types: of the 64-bit range,
// before the low byte is taken, so NaN writes 0).
#pragma once

namespace fxeditor {

double ReadTypedValue(const void* p, int type);
// Float and double truncated toward zero (saturated); 0 for null or an unknown type.
int ReadTypedInt(const void* p, int type);
void WriteTypedInt(void* p, int type, int value);
void WriteTypedUnsigned(void* p, int type, unsigned value);
void WriteTypedDouble(void* p, int type, double value);

}  // namespace fxeditor
