/*
 * Turns reported benchmark times into ratios between declared pairs. Pairs gather during static
 * initialization, and ReportRuns() then stores seconds by function name. printRatios() joins the
 * two, so it has to run last.
 */
#include "peer_ratio.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace {
// A function-local static exists from its first use, so constructors in other source files can add
// pairs in whatever order they run.
std::vector<std::pair<std::string, std::string>>& pairs() {
    static std::vector<std::pair<std::string, std::string>> declared;
    return declared;
}
}  // namespace

PeerRatio::PeerRatio(const char* ours, const char* peer) { pairs().emplace_back(ours, peer); }

void PeerRatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.error_occurred) {
            continue;
        }
        // The adjusted time is in the run's own unit: 2.5 ms / 1000 gives 0.0025 s.
        const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
            medianSeconds[run.run_name.function_name] = seconds;
        } else if (run.run_type == Run::RT_Iteration) {
            singleSeconds[run.run_name.function_name] = seconds;
        }
    }
}

void PeerRatioReporter::printRatios() const {
    // -1 marks a benchmark that reported no time, which drops its pair below.
    auto timeOf = [this](const std::string& name) -> double {
        const auto median = medianSeconds.find(name);
        if (median != medianSeconds.end()) {
            return median->second;
        }
        const auto single = singleSeconds.find(name);
        return single != singleSeconds.end() ? single->second : -1;
    };
    for (const auto& [ours, peer] : pairs()) {
        const double a = timeOf(ours);
        const double b = timeOf(peer);
        if (a > 0 && b > 0) {
            std::printf("ratio %s / %s: %.3f ms / %.3f ms = %.2f\n", ours.c_str(), peer.c_str(), a * 1e3, b * 1e3,
                        a / b);
        }
    }
    std::fflush(stdout);
}
