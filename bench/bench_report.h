// What the Windows benchmarks report. A check (a count, a leak, a result) fails the run; a goal
// of time or size, which a busy machine moves, is printed beside its figure, met or MISSED, and
// the missed ones are counted at the end without failing the run.
#pragma once

#include <cstdio>

namespace morvane::bench {

inline int g_failures = 0;
inline int g_goalsMissed = 0;

inline void Check(bool ok, const char* what) {
    if (ok) return;
    std::printf("FAIL: %s\n", what);
    ++g_failures;
}

// The goal line under a figure: "(goal: at most 1.20)", and "MISSED" when `value` is above it.
inline void PrintGoal(double value, double goal, const char* format = "%.2f") {
    const bool missed = value > goal;
    g_goalsMissed += missed;
    std::printf("  (goal: at most ");
    std::printf(format, goal);
    std::printf(missed ? ")   MISSED\n" : ")\n");
}

// The last lines of a run; its exit code.
inline int Summary() {
    if (g_goalsMissed) std::printf("%d goal(s) MISSED\n", g_goalsMissed);
    std::printf(g_failures ? "%d check(s) FAILED\n" : "all checks passed\n", g_failures);
    return g_failures ? 1 : 0;
}

}  // namespace morvane::bench
