#include "platform/bands/bands.h"

#include <algorithm>
#include <atomic>
#include <cfenv>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace fxbands {

std::atomic<int> FxWorkerCount{1};

namespace {

struct Job {
  BandKernel kernel;
  BandWork* work;
  const std::fenv_t* env;  // the caller's, read-only while the call runs
};

// Set on a worker while it runs a band: a RunBands from inside a band runs
// there as one band (waiting for other workers could wait for ever).
thread_local bool inside_band = false;

// Workers wait for jobs; after each kernel returns they wake a caller that
// sleeps, and callers test their own done flags. A worker never touches a
// record after its kernel has returned: the record lives in the caller's
// frame. Idle workers and waiting callers poll for a while before they
// sleep, so back-to-back banded calls need no wake-ups: a submit wakes only
// sleeping workers, a finished band only a sleeping caller.
class BandPool {
 public:
  static constexpr int kSpins = 200;       // a caller's polls before it sleeps
  static constexpr int kIdleSpins = 1000;  // an idle worker's polls before it sleeps

  // False when no worker could be started: the caller then runs the bands itself.
  bool Submit(const Job* jobs, int n) {
    std::unique_lock lock(mutex_);
    restarted_.wait(lock, [&] { return !stop_; });  // a Stop in progress ends first
    try {
      while (static_cast<int>(threads_.size()) < n) threads_.emplace_back([this] { Loop(); });
    } catch (...) {
      if (threads_.empty()) return false;
    }
    for (int i = 0; i < n; ++i) queue_.push_back(jobs[i]);
    queued_.fetch_add(n, std::memory_order_release);
    const bool wake = sleepers_ > 0;
    lock.unlock();
    if (wake) work_.notify_all();
    return true;
  }

  // Polls `done` for a while, yielding as the Sleep(0) loop would, then
  // blocks until the workers report; `done` turns true once the last of the
  // caller's kernels has stored its result.
  template <typename Done>
  void Wait(const Done& done) {
    for (int spin = 0; spin < kSpins; ++spin) {
      if (done()) return;
      std::this_thread::yield();
    }
    // Counted before the flags are read again: a worker that finishes after
    // this sees the count and wakes the caller (both sides order their store
    // before their load).
    waiting_.fetch_add(1, std::memory_order_seq_cst);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    {
      std::unique_lock lock(mutex_);
      finished_.wait(lock, done);
    }
    waiting_.fetch_sub(1, std::memory_order_relaxed);
  }

  // Until every band's done flag is set.
  void Wait(BandWork* bands, int n) {
    Wait([&] {
      for (int i = 0; i < n; ++i)
        if (!std::atomic_ref<int>(bands[i].done).load(std::memory_order_acquire)) return false;
      return true;
    });
  }

  void Stop() {
    std::vector<std::thread> threads;
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
      stopping_.store(true, std::memory_order_release);
      threads.swap(threads_);
    }
    work_.notify_all();
    for (auto& t : threads) t.join();
    {
      std::lock_guard lock(mutex_);
      stop_ = false;
      stopping_.store(false, std::memory_order_release);
    }
    restarted_.notify_all();
  }

 private:
  void Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
      if (queue_.empty() && !stop_) {
        lock.unlock();
        for (int spin = 0; spin < kIdleSpins; ++spin) {
          if (queued_.load(std::memory_order_acquire) > 0 || stopping_.load(std::memory_order_acquire)) break;
          std::this_thread::yield();
        }
        lock.lock();
        ++sleepers_;
        work_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        --sleepers_;
      }
      if (stop_) return;
      Job job = queue_.front();
      queue_.pop_front();
      queued_.fetch_sub(1, std::memory_order_relaxed);
      lock.unlock();
      std::fenv_t own;
      std::fegetenv(&own);
      std::fesetenv(job.env);
      inside_band = true;
      job.kernel(job.work);
      inside_band = false;
      std::fesetenv(&own);
      // The kernel's done flag is stored; order it before reading the count.
      std::atomic_thread_fence(std::memory_order_seq_cst);
      const bool wake = waiting_.load(std::memory_order_relaxed) > 0;
      lock.lock();
      if (wake) finished_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable work_, finished_, restarted_;
  std::deque<Job> queue_;
  std::vector<std::thread> threads_;
  bool stop_ = false;
  int sleepers_ = 0;                 // workers blocked on work_ (under mutex_)
  std::atomic<int> queued_{0};       // jobs in queue_, for the idle polls
  std::atomic<int> waiting_{0};      // callers blocked or about to block on finished_
  std::atomic<bool> stopping_{false};
};

// Never destroyed: at process exit the system ends the workers.
BandPool& Pool() {
  static BandPool* pool = new BandPool;
  return *pool;
}

// The runs of one RunShares call, shared by the caller and its jobs. On the
// heap, freed by whichever of them lets go last: a job that starts after the
// call has returned still finds it, and takes no run.
struct Shares {
  ShareKernel kernel;
  const void* params;
  int extent, runs;
  std::atomic<int> next{0};      // the next run to take
  std::atomic<int> finished{0};  // runs done
  std::atomic<int> holders{0};   // the caller and its queued jobs
  std::fenv_t env;               // the caller's
  BandWork work{this, 0, 0, 0};  // what the jobs are given

  int Start(int run) const { return static_cast<int>(int64_t{run} * extent / runs); }
  // Runs the next run left until none is. A kernel that throws ends the
  // program here, as it does on a worker: the other runs may still be
  // reading the caller's records.
  void Take() noexcept {
    for (int run; (run = next.fetch_add(1, std::memory_order_relaxed)) < runs;) {
      kernel(params, Start(run), Start(run + 1));
      finished.fetch_add(1, std::memory_order_release);
    }
  }
  void Release() {
    if (holders.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }
};

unsigned TakeShares(BandWork* work) {
  auto* shares = static_cast<Shares*>(const_cast<void*>(work->params));
  shares->Take();
  shares->Release();
  return 0;
}

// FxWorkerCount, kept to 1..8 (a corrected value stored back).
int Workers() {
  int n = FxWorkerCount.load();
  if (n < 1 || n > 8) {
    n = n < 1 ? 1 : 8;
    FxWorkerCount.store(n);
  }
  return n;
}

}  // namespace

int FxClampWorkerCount(long processors) {
  if (processors > 8) return 8;
  if (processors < 1) return 1;
  return static_cast<int>(processors);
}

void FinishBand(BandWork* work) { std::atomic_ref<int>(work->done).store(1, std::memory_order_release); }

int RunBands(int extent, BandKernel kernel, const void* params) {
  if (!kernel || !params) return 1;
  int n = Workers();
  if (extent < 8 || inside_band) n = 1;
  if (n == 1) {
    BandWork w{params, 0, extent, 0};
    kernel(&w);
    return 0;
  }
  BandWork bands[8];
  Job jobs[8];
  std::fenv_t env;
  std::fegetenv(&env);
  for (int i = 0; i < n; ++i) {
    bands[i] = {params, static_cast<int>(int64_t{i} * extent / n), static_cast<int>(int64_t{i + 1} * extent / n), 0};
    jobs[i] = {kernel, &bands[i], &env};
  }
  if (Pool().Submit(jobs, n)) {
    Pool().Wait(bands, n);
  } else {
    for (int i = 0; i < n; ++i) kernel(&bands[i]);
  }
  return 0;
}

void RunShares(int extent, ShareKernel kernel, const void* params) {
  if (!kernel || !params) return;
  int n = Workers();
  if (extent < 8 || inside_band) n = 1;
  Shares* shares = n > 1 ? new (std::nothrow) Shares : nullptr;
  if (shares == nullptr) {
    kernel(params, 0, extent);
    return;
  }
  shares->kernel = kernel, shares->params = params, shares->extent = extent;
  shares->runs = std::min(extent, 8 * n);
  shares->holders.store(n, std::memory_order_relaxed);
  std::fegetenv(&shares->env);
  Job jobs[7];
  for (int i = 0; i < n - 1; ++i) jobs[i] = {TakeShares, &shares->work, &shares->env};
  if (!Pool().Submit(jobs, n - 1)) shares->holders.fetch_sub(n - 1, std::memory_order_relaxed);
  // The caller's runs count as a band: a banded call inside one runs there.
  inside_band = true;
  shares->Take();
  inside_band = false;
  Pool().Wait([&] { return shares->finished.load(std::memory_order_acquire) == shares->runs; });
  shares->Release();
}

void StopBandWorkers() { Pool().Stop(); }

}  // namespace fxbands
