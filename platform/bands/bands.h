// Band executor shared by every library: RunBands cuts an extent (rows, or
// columns for a column kernel) into up to FxWorkerCount contiguous bands and
// runs the kernel once per band.
//
// Contract for kernels:
//  - the band is first <= r < end; the bands of one call are disjoint,
//    ascending, and cover 0..extent-1; with extent >= 8 none is empty;
//  - params are read-only and outlive the call;
//  - a kernel writes only its own band of the destination, allocates its own
//    scratch, and calls FinishBand as its very last act on every path (also
//    when its scratch could not be allocated: then it writes nothing and
//    answers 1).
// Below 8 rows of extent, or with one worker, the single band {0, extent}
// runs on the calling thread. Otherwise each band runs on a worker of a
// persistent pool (the calling thread runs none) and RunBands returns once
// every done flag is set. A worker runs its band under the caller's
// floating-point environment (rounding, x87 precision, MXCSR), so bands give
// the bits one thread gives. A RunBands called from inside a band runs the
// single band {0, extent} on that band's thread.
#pragma once

#include <atomic>

namespace fxbands {

// Band workers, 1..8, process-wide; set at start-up (RunBands stores a
// corrected value back).
extern std::atomic<int> FxWorkerCount;

// Processor count clamped to 1..8.
int FxClampWorkerCount(long processors);

struct BandWork {
  const void* params;
  int first;  // inclusive
  int end;    // exclusive
  int done;   // set to 1 by FinishBand
};

using BandKernel = unsigned (*)(BandWork* work);

// 1 without running anything when kernel or params is null; otherwise 0 once every band has finished.
int RunBands(int extent, BandKernel kernel, const void* params);

// Publishes the band's writes and sets its done flag (release).
void FinishBand(BandWork* work);

// Ends the pool's threads (they start again with the next banded call).
// Call it with no RunBands in flight, never from a library's unload notification.
void StopBandWorkers();

// Runs rows(first, end) through RunBands over 0..count-1, for a loop whose
// rows read nothing another row writes and write only themselves; `rows`
// is read-only while it runs.
template <typename Rows>
void RunRowBands(int count, const Rows& rows) {
  RunBands(
      count,
      [](BandWork* w) -> unsigned {
        (*static_cast<const Rows*>(w->params))(w->first, w->end);
        FinishBand(w);
        return 0;
      },
      &rows);
}

// Rows whose cost differs from row to row, or on a machine where a worker
// may start late: RunShares cuts 0..extent-1 into up to 8 runs per worker
// (contiguous, ascending, covering it once, as the bands are cut) and calls
// kernel(params, first, end) once per run. The calling thread and
// FxWorkerCount - 1 pool workers take the runs in order, each the next one
// left as it finishes its last, under the caller's floating-point
// environment; it returns once every run has finished. A worker that comes
// after the last run was taken touches nothing of the caller's. With one
// worker, below 8 rows of extent or inside a band (a run is one):
// kernel(params, 0, extent) on the calling thread. Nothing runs for a null
// kernel or params. A kernel that throws from a split run ends the program,
// as from a band on a worker; from the single run it reaches the caller.
using ShareKernel = void (*)(const void* params, int first, int end);
void RunShares(int extent, ShareKernel kernel, const void* params);

// RunRowBands' loop through RunShares.
template <typename Rows>
void RunRowShares(int count, const Rows& rows) {
  RunShares(
      count, [](const void* params, int first, int end) { (*static_cast<const Rows*>(params))(first, end); }, &rows);
}

}  // namespace fxbands
