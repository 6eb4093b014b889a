#pragma once
// Pairs of benchmarks compared once all have run: the main of the Qt benchmarks prints, for each
// pair that ran, our median time, the peer's and their ratio (one run's time when there were no
// repetitions). Declare a pair at namespace scope:
//   const PeerRatio parseRatio("BM_BrinzolaParse", "BM_QSvgRendererLoad");
#include <benchmark/benchmark.h>

#include <map>
#include <string>

struct PeerRatio {
    PeerRatio(const char* ours, const char* peer);
};

// Console output as usual, remembering each benchmark's time for the ratios.
class PeerRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    // Prints one line per declared pair of which both ran.
    void printRatios() const;

private:
    std::map<std::string, double> medianSeconds;
    std::map<std::string, double> singleSeconds;
};
