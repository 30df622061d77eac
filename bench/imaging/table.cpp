/*
 * Collects benchmark times by primitive and side, then prints them as a comparison table.
 * ReportRuns passes runs on to the console output and files each time under the two parts of its
 * name. RunAll calls PrintTable only after the benchmarks have finished, when both sides of a row
 * are known.
 */
#include "bench/imaging/table.h"

#include <algorithm>
#include <cstdio>

namespace fxbench {

void TableReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& r : runs) {
    // Skips aggregates such as means, and runs that have no time.
    if (r.run_type != Run::RT_Iteration || r.iterations == 0) continue;
    const std::string name = r.benchmark_name();
    const size_t slash = name.find('/');
    if (slash == std::string::npos) continue;
    const size_t end = name.find('/', slash + 1);  // options such as /min_time follow
    // "ours/copy C4/min_time:0.300" gives side "ours" and primitive "copy C4"; a label therefore
    // cannot contain a slash.
    const std::string side = name.substr(0, slash), prim = name.substr(slash + 1, end == std::string::npos ? end : end - slash - 1);
    // The map sorts by name, so first appearance is recorded separately for printing.
    if (!ms_.count(prim)) order_.push_back(prim);
    ms_[prim][side] = r.GetAdjustedRealTime() * (r.time_unit == benchmark::kMillisecond ? 1.0
                                                 : r.time_unit == benchmark::kMicrosecond ? 1e-3
                                                                                           : 1e-6);
  }
}

void TableReporter::PrintTable() const {
  std::printf("\n%-34s %10s %10s %8s\n", "primitive", "ours ms", "OpenCV ms", "ratio");
  for (const std::string& p : order_) {
    const auto& sides = ms_.at(p);
    // A missing side becomes -1, which no real time can equal.
    auto get = [&](const char* s) { auto it = sides.find(s); return it == sides.end() ? -1.0 : it->second; };
    double ours = get("ours"), cv = get("opencv"), floor = get("floor");
    if (floor >= 0) {
      std::printf("%-36s %10.3f %10s %8s  (memory copy floor)\n", p.c_str(), floor, "-", "-");
      continue;
    }
    if (cv > 0) std::printf("%-36s %10.3f %10.3f %8.2f\n", p.c_str(), ours, cv, ours / cv);
    else std::printf("%-36s %10.3f %10s %8s\n", p.c_str(), ours, "-", "-");
  }
}

int RunAll(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintTable();
  benchmark::Shutdown();
  return 0;
}

}  // namespace fxbench
