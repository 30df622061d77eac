// GDI+ for the plug-ins that draw or read pictures with it: its headers with
// what WIN32_LEAN_AND_MEAN leaves out, and a session that keeps it started.
#pragma once

#include <windows.h>
#include <objidl.h>

#include <algorithm>
namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>

namespace fx::dxt {

// GDI+ started for the owner's life; `started` tells whether it did.
class GdiplusSession {
 public:
  GdiplusSession();
  ~GdiplusSession();
  GdiplusSession(const GdiplusSession&) = delete;
  GdiplusSession& operator=(const GdiplusSession&) = delete;
  bool started() const { return token_ != 0; }

 private:
  ULONG_PTR token_ = 0;
};

}  // namespace fx::dxt
