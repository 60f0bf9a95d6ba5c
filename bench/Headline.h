// The row of a benchmark's results that a closing line speaks for: the mean when the run was
// repeated, the single run otherwise. Standard deviation and spread rows carry no figure to
// compare with a goal.
#pragma once

#include <benchmark/benchmark.h>

namespace tenfold::bench {

inline bool IsHeadline(const benchmark::BenchmarkReporter::Run& r)
{
    if (r.error_occurred) return false;
    if (r.run_type == benchmark::BenchmarkReporter::Run::RT_Aggregate) return r.aggregate_name == "mean";
    return r.repetitions <= 1;
}

} // namespace tenfold::bench
