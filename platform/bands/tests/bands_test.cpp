/*
 * Tests how RunBands cuts an extent into one band per worker and how RunShares cuts it into
 * smaller runs, on which threads they execute and in which rounding mode. Kernels get their state
 * through an untyped params pointer, record what they were given there, and the test compares the
 * record once the call has returned. A band kernel ends with FinishBand after its last use of
 * params; a run kernel has no such step. The worker count is a global that tests set before
 * calling, so the fixtures put it back afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cfenv>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <memory>
#include <utility>
#include <vector>

#include "platform/bands/bands.h"

namespace {

using namespace fxbands;

// Filled from several threads at once, so both vectors are appended under m and stay the same
// length.
struct Recorder {
  std::mutex m;
  std::vector<std::pair<int, int>> bands;
  std::vector<std::thread::id> threads;
};

unsigned Record(BandWork* w) {
  auto* r = static_cast<Recorder*>(const_cast<void*>(w->params));
  {
    std::lock_guard lock(r->m);
    r->bands.push_back({w->first, w->end});
    r->threads.push_back(std::this_thread::get_id());
  }
  // Comes after the lock is released and params has had its last use: the Recorder is a local of
  // Split, which goes on to read and destroy it.
  FinishBand(w);
  return 0;
}

struct WorkerCount : ::testing::Test {
  // Read when the fixture is constructed, before the test body changes the count, so TearDown
  // restores it even when an ASSERT leaves the body early.
  int saved = FxWorkerCount.load();
  void TearDown() override { FxWorkerCount.store(saved); }
  std::vector<std::pair<int, int>> Split(int workers, int extent, bool* inlineOnly = nullptr) {
    FxWorkerCount.store(workers);
    Recorder r;
    EXPECT_EQ(RunBands(extent, Record, &r), 0);
    // Bands are recorded in whatever order the threads reach the lock; sorting by first row makes
    // the result comparable.
    std::sort(r.bands.begin(), r.bands.end());
    // Evaluated on the calling thread, so get_id here is the caller's own id and the flag is true
    // only if it ran every band.
    if (inlineOnly)
      *inlineOnly = std::all_of(r.threads.begin(), r.threads.end(),
                                [](std::thread::id id) { return id == std::this_thread::get_id(); });
    return r.bands;
  }
};

using Bands = std::vector<std::pair<int, int>>;

TEST_F(WorkerCount, SplitsAsTruncatingDivision) {
  // Band i of n covers extent * i / n up to extent * (i + 1) / n, truncated: for 10 rows and 3
  // workers the cuts are 0, 3, 6 and 10.
  EXPECT_EQ(Split(3, 10), (Bands{{0, 3}, {3, 6}, {6, 10}}));
  EXPECT_EQ(Split(3, 11), (Bands{{0, 3}, {3, 7}, {7, 11}}));
  Bands b13 = Split(8, 13);
  std::vector<int> sizes;
  for (auto [f, e] : b13) sizes.push_back(e - f);
  // The cuts for 13 rows are 0, 1, 3, 4, 6, 8, 9, 11, 13, so the longer bands are spread out
  // instead of gathered at one end.
  EXPECT_EQ(sizes, (std::vector<int>{1, 2, 1, 2, 2, 1, 2, 2}));
  Bands b1080 = Split(8, 1080);
  ASSERT_EQ(b1080.size(), 8u);
  for (auto [f, e] : b1080) EXPECT_EQ(e - f, 135);
  EXPECT_EQ(Split(8, 8).size(), 8u);
}

TEST_F(WorkerCount, InlineBelowEightRowsOrWithOneWorker) {
  // An empty or negative extent still calls the kernel once, with the extent passed through as
  // end, so a kernel can see end <= first.
  for (int extent : {0, 1, 7, -3}) {
    bool inlineOnly = false;
    EXPECT_EQ(Split(8, extent, &inlineOnly), (Bands{{0, extent}})) << extent;
    EXPECT_TRUE(inlineOnly);
  }
  bool inlineOnly = false;
  EXPECT_EQ(Split(1, 5000, &inlineOnly), (Bands{{0, 5000}}));
  EXPECT_TRUE(inlineOnly);
  Split(4, 100, &inlineOnly);
  EXPECT_FALSE(inlineOnly);  // the caller runs none of the bands
}

TEST_F(WorkerCount, CorrectedCountsAreStoredBack) {
  // A count outside 1..8 is corrected by the call and the corrected value is written to the
  // global, which is why the count is read back after each Split.
  EXPECT_EQ(Split(0, 100).size(), 1u);
  EXPECT_EQ(FxWorkerCount.load(), 1);
  EXPECT_EQ(Split(-4, 100).size(), 1u);
  EXPECT_EQ(FxWorkerCount.load(), 1);
  EXPECT_EQ(Split(12, 100).size(), 8u);
  EXPECT_EQ(FxWorkerCount.load(), 8);
}

// A band that itself calls RunBands (an operation that bands itself, used
// inside a band) gets the single band on its own thread, and both calls return.
struct Nested {
  // Atomic because the outer bands update both fields from different threads.
  std::atomic<int> rows{0};
  std::atomic<bool> single_on_own_thread{true};
};

struct Inner {
  Nested* outer;
  std::thread::id thread;
};

unsigned CountInner(BandWork* w) {
  const auto* in = static_cast<const Inner*>(w->params);
  // A mismatch only clears the flag and nothing sets it again, so one wrong inner band among the
  // four is enough to fail the test.
  if (std::this_thread::get_id() != in->thread || w->first != 0 || w->end != 100)
    in->outer->single_on_own_thread = false;
  in->outer->rows += w->end - w->first;
  FinishBand(w);
  return 0;
}

unsigned RunInner(BandWork* w) {
  // Lives on the stack of the outer band, and carries that band's thread id for the inner kernel
  // to compare with its own.
  const Inner inner{static_cast<Nested*>(const_cast<void*>(w->params)), std::this_thread::get_id()};
  RunBands(100, CountInner, &inner);
  FinishBand(w);
  return 0;
}

TEST_F(WorkerCount, RunBandsInsideABandRunsOneBandOnThatThread) {
  FxWorkerCount.store(4);
  Nested n;
  EXPECT_EQ(RunBands(40, RunInner, &n), 0);
  EXPECT_TRUE(n.single_on_own_thread.load());
  // Each of the 4 outer bands covers the inner 100 rows once, giving 400.
  EXPECT_EQ(n.rows.load(), 4 * 100);
}

// Every band sees the caller's rounding mode, and the worker's own comes back after.
unsigned RecordRounding(BandWork* w) {
  // Needs no lock: each band writes only the element at its own first row, and those differ.
  auto* modes = static_cast<std::vector<int>*>(const_cast<void*>(w->params));
  (*modes)[static_cast<size_t>(w->first)] = std::fegetround();
  FinishBand(w);
  return 0;
}

TEST_F(WorkerCount, BandsRunInTheCallersRoundingMode) {
  FxWorkerCount.store(4);
  for (int mode : {FE_UPWARD, FE_TOWARDZERO, FE_TONEAREST}) {
    // With 4 workers the bands start at 0, 10, 20 and 30; only those slots are written, and a band
    // that never ran would leave -1 there.
    std::vector<int> modes(40, -1);
    ASSERT_EQ(std::fesetround(mode), 0);
    EXPECT_EQ(RunBands(40, RecordRounding, &modes), 0);
    // Back to nearest before the checks, so a failed expectation cannot carry the mode into later
    // code.
    std::fesetround(FE_TONEAREST);
    for (int first : {0, 10, 20, 30}) EXPECT_EQ(modes[static_cast<size_t>(first)], mode) << first;
  }
}

TEST(StartUp, ProcessorsClampedToOneToEight) {
  EXPECT_EQ(FxClampWorkerCount(16), 8);
  EXPECT_EQ(FxClampWorkerCount(0), 1);
  EXPECT_EQ(FxClampWorkerCount(-3), 1);
  EXPECT_EQ(FxClampWorkerCount(6), 6);
}

TEST(RunBands, NullKernelOrParamsRunNothing) {
  int dummy = 0;
  // 1 reports that nothing was run, against 0 for a call that ran its bands. Had Record been
  // called with null params, it would have locked a mutex through a null pointer.
  EXPECT_EQ(RunBands(100, nullptr, &dummy), 1);
  EXPECT_EQ(RunBands(100, Record, nullptr), 1);
}

// A kernel whose scratch fails for the band holding row 40: it writes nothing.
struct Fill {
  std::vector<int>* rows;
};
unsigned FillRows(BandWork* w) {
  const Fill& f = *static_cast<const Fill*>(w->params);
  // Bands are half-open, so exactly one band of a split that reaches row 40 matches. The failing
  // path calls FinishBand too, before returning 1.
  if (w->first <= 40 && 40 < w->end) {
    FinishBand(w);
    return 1;
  }
  for (int y = w->first; y < w->end; ++y) (*f.rows)[y] = y;
  FinishBand(w);
  return 0;
}

TEST_F(WorkerCount, FailedBandKeepsItsRowsAndTheCallStillReturns) {
  FxWorkerCount.store(8);
  std::vector<int> rows(80, -1);
  Fill f{&rows};
  // The kernel's 1 does not become the result of the call. 80 rows over 8 workers give bands of
  // 10, so the failing one is 40..49 and its rows keep their -1.
  EXPECT_EQ(RunBands(80, FillRows, &f), 0);
  for (int y = 0; y < 80; ++y) EXPECT_EQ(rows[y], (y >= 40 && y < 50) ? -1 : y) << y;
}

TEST_F(WorkerCount, ConcurrentCallersAndRestart) {
  FxWorkerCount.store(8);
  std::vector<std::thread> callers;
  // Counts mismatches from all four caller threads; it is checked once, after they are joined.
  std::atomic<int> wrong{0};
  for (int t = 0; t < 4; ++t)
    callers.emplace_back([&] {
      for (int i = 0; i < 50; ++i) {
        // Each call has its own rows and Fill, so a band run with another call's params or missing
        // at return shows up as a wrong row. With 64 rows the failing band is 40..47.
        std::vector<int> rows(64, -1);
        Fill f{&rows};
        RunBands(64, FillRows, &f);
        for (int y = 0; y < 64; ++y)
          if (rows[y] != ((y >= 40 && y < 48) ? -1 : y)) ++wrong;
      }
    });
  for (auto& c : callers) c.join();
  EXPECT_EQ(wrong.load(), 0);
  // Stopped only after all callers are joined, so no call is in progress.
  StopBandWorkers();
  EXPECT_EQ(Split(8, 16).size(), 8u);  // workers start again
  StopBandWorkers();
}

// ---- RunShares: runs taken by whichever thread is free ----

struct Taken {
  // The three vectors share an index only as recorded: Share sorts runs alone, after which threads
  // and rounding no longer line up with it.
  std::vector<std::pair<int, int>> runs;
  std::vector<std::thread::id> threads;
  std::vector<int> rounding;
};
// The mutex is kept apart from Taken because a mutex cannot be copied, while Share returns Taken
// by value.
struct Runs {
  std::mutex m;
  Taken taken;
};

void RecordRun(const void* params, int first, int end) {
  auto* r = static_cast<Runs*>(const_cast<void*>(params));
  std::lock_guard lock(r->m);
  r->taken.runs.push_back({first, end});
  r->taken.threads.push_back(std::this_thread::get_id());
  r->taken.rounding.push_back(std::fegetround());
}

struct Shared : WorkerCount {
  Taken Share(int workers, int extent) {
    FxWorkerCount.store(workers);
    Runs r;
    RunShares(extent, RecordRun, &r);
    std::sort(r.taken.runs.begin(), r.taken.runs.end());
    return r.taken;
  }
};

TEST_F(Shared, RunsCoverTheExtentOnceCutAsTheBandsAre) {
  const struct {
    int workers, extent;
    Bands runs;
  } cases[] = {
      {1, 5000, {{0, 5000}}},
      {8, 7, {{0, 7}}},
      {8, 0, {{0, 0}}},
      {4, -3, {{0, -3}}},
      {2, 20, {{0, 1}, {1, 2}, {2, 3}, {3, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 10},
               {10, 11}, {11, 12}, {12, 13}, {13, 15}, {15, 16}, {16, 17}, {17, 18}, {18, 20}}},
      {3, 9, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 9}}},
  };
  for (const auto& c : cases) EXPECT_EQ(Share(c.workers, c.extent).runs, c.runs) << c.workers << " " << c.extent;
  // 8 runs a worker (as many as there are rows to), ascending and touching, of the truncating division's sizes.
  const Taken wide = Share(4, 1081);
  // An ASSERT, since the loop below indexes 32 elements.
  ASSERT_EQ(wide.runs.size(), 32u);
  for (size_t i = 0; i < 32; ++i) {
    // The first cuts are 0, 33 and 67 (1081 / 32 and 2162 / 32 truncated), and the last end is
    // exactly 1081.
    EXPECT_EQ(wide.runs[i].first, static_cast<int>(i * 1081 / 32));
    EXPECT_EQ(wide.runs[i].second, static_cast<int>((i + 1) * 1081 / 32));
  }
}

TEST_F(Shared, OneRunOnTheCallingThreadBelowEightRowsWithOneWorkerOrInsideABand) {
  for (auto [workers, extent] : {std::pair{8, 7}, std::pair{1, 400}}) {
    const Taken r = Share(workers, extent);
    EXPECT_EQ(r.runs, (Bands{{0, extent}}));
    EXPECT_EQ(r.threads, std::vector<std::thread::id>{std::this_thread::get_id()});
  }
  // From inside a band: the band's own thread, one run.
  FxWorkerCount.store(4);
  struct Inside {
    std::atomic<int> calls{0}, wrong{0};
  } inside;
  RunBands(
      40,
      [](BandWork* w) -> unsigned {
        auto* in = static_cast<Inside*>(const_cast<void*>(w->params));
        // Sits on the band's stack and is read by the run, so it has to outlive the RunShares
        // call.
        struct Seen {
          Inside* in;
          std::thread::id thread;
        } seen{in, std::this_thread::get_id()};
        RunShares(
            100,
            [](const void* p, int first, int end) {
              const auto* s = static_cast<const Seen*>(p);
              ++s->in->calls;
              if (first != 0 || end != 100 || std::this_thread::get_id() != s->thread) ++s->in->wrong;
            },
            &seen);
        FinishBand(w);
        return 0;
      },
      &inside);
  // 4 bands, each making a single run of all 100 rows.
  EXPECT_EQ(inside.calls.load(), 4);
  EXPECT_EQ(inside.wrong.load(), 0);
}

TEST_F(Shared, NullKernelOrParamsRunNothing) {
  FxWorkerCount.store(4);
  Runs r;
  RunShares(100, nullptr, &r);
  RunShares(100, RecordRun, nullptr);
  EXPECT_TRUE(r.taken.runs.empty());
}

TEST_F(Shared, EveryRunSeesTheCallersRoundingMode) {
  for (int mode : {FE_UPWARD, FE_TOWARDZERO, FE_TONEAREST}) {
    ASSERT_EQ(std::fesetround(mode), 0);
    const Taken r = Share(4, 64);
    std::fesetround(FE_TONEAREST);
    // 4 workers and 64 rows give 32 runs; comparing whole vectors checks their number as well as
    // the mode.
    EXPECT_EQ(r.rounding, std::vector<int>(32, mode)) << mode;
  }
}

// A banded call made from one of the caller's own runs stays on its thread
// (as from a worker's), so that no run waits for workers the call holds.
TEST_F(Shared, BandsCalledFromARunStayOnItsThread) {
  FxWorkerCount.store(4);
  struct Nest {
    std::atomic<int> rows{0}, wrong{0};
  } nest;
  RunShares(
      64,
      [](const void* p, int first, int end) {
        auto* n = static_cast<Nest*>(const_cast<void*>(p));
        struct Inner {
          Nest* n;
          std::thread::id thread;
        } inner{n, std::this_thread::get_id()};
        // One banded call per row of the run, 64 in all, each adding 16 rows to the total.
        for (int y = first; y < end; ++y)
          RunBands(
              16,
              [](BandWork* w) -> unsigned {
                const auto* in = static_cast<const Inner*>(w->params);
                if (w->first != 0 || w->end != 16 || std::this_thread::get_id() != in->thread) ++in->n->wrong;
                in->n->rows += w->end - w->first;
                FinishBand(w);
                return 0;
              },
              &inner);
      },
      &nest);
  EXPECT_EQ(nest.rows.load(), 64 * 16);
  EXPECT_EQ(nest.wrong.load(), 0);
}

// With every worker held by another caller's bands, the calling thread takes
// every run and returns without waiting for its jobs; they run once the
// workers are free, and take nothing (the caller's records are gone by then:
// the sanitizers would see a touch).
TEST_F(Shared, TheCallerTakesTheRunsNoWorkerGetsTo) {
  // Every worker the pool can have (8) held, whatever earlier calls started.
  FxWorkerCount.store(8);
  // The counters and the flag are guarded by m. The one condition variable serves both directions:
  // bands announce that they started, and the test announces the release.
  struct Hold {
    std::mutex m;
    std::condition_variable cv;
    int started = 0, left = 0;
    bool released = false;
  } hold;
  std::thread other([&] {
    RunBands(
        40,
        [](BandWork* w) -> unsigned {
          auto* h = static_cast<Hold*>(const_cast<void*>(w->params));
          std::unique_lock lock(h->m);
          ++h->started;
          h->cv.notify_all();
          // Bounded, so that a caller that waits for its jobs fails the test instead of hanging it.
          h->cv.wait_for(lock, std::chrono::seconds(20), [&] { return h->released; });
          ++h->left;
          // Unlocked by hand so that the lock's destructor does not touch the mutex after
          // FinishBand.
          lock.unlock();
          FinishBand(w);
          return 0;
        },
        &hold);
  });
  {
    std::unique_lock lock(hold.m);
    // 40 rows over 8 workers make 8 bands; once all have started, every worker is blocked.
    hold.cv.wait(lock, [&] { return hold.started == 8; });
  }
  FxWorkerCount.store(4);
  // On the heap so that it can be destroyed while the late jobs may still be queued.
  auto r = std::make_unique<Runs>();
  RunShares(100, RecordRun, r.get());
  bool held;
  {
    std::lock_guard lock(hold.m);
    // Read before the release, under the same lock: zero means RunShares returned while all 8
    // bands were still held. Had it waited for its jobs, the bands would have timed out and raised
    // left.
    held = hold.left == 0;
    hold.released = true;
  }
  hold.cv.notify_all();
  EXPECT_TRUE(held);
  EXPECT_EQ(r->taken.runs.size(), 32u);
  EXPECT_TRUE(std::all_of(r->taken.threads.begin(), r->taken.threads.end(),
                          [](std::thread::id id) { return id == std::this_thread::get_id(); }));
  // Destroyed before the join, so a late job that touched the records would touch freed memory.
  r.reset();
  other.join();
  // The pool still serves: the late jobs ran through and left the queue.
  EXPECT_EQ(Share(4, 64).runs.size(), 32u);
}

}  // namespace
