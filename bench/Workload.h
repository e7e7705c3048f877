#pragma once
// How much work a benchmark does.  With KLAVOLO_BENCH_SMOKE set (CTest runs
// every benchmark so, as bench_<name>, also under the sanitizers) it does the
// least that still goes through all of its code, and its figures mean nothing:
// the run proves that the benchmark builds, runs and ends well.

#include <QtGlobal>

namespace Workload {

inline bool smoke() { return qEnvironmentVariableIsSet("KLAVOLO_BENCH_SMOKE"); }

// `full` for a measurement, `tiny` for a smoke run.
inline int size(int full, int tiny) { return smoke() ? tiny : full; }

}
