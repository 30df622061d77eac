// A reporter that keeps each run's time and prints, after Google
// Benchmark's own output, one row per primitive: ours, the peer's, the
// ratio (ours / peer). Benchmarks are named "<side>/<primitive>", side
// "ours", "opencv" or "floor"; the floor row is the memory copy.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace fxbench {

class TableReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;
  void PrintTable() const;

 private:
  std::map<std::string, std::map<std::string, double>> ms_;  // primitive → side → ms per iteration
  std::vector<std::string> order_;
};

// Runs every registered benchmark, then prints the table.
int RunAll(int argc, char** argv);

}  // namespace fxbench
