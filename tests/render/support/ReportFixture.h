#pragma once
// Hand-made report models for the renderer's tests: the renderer only
// places texts, so any model with the right shape serves.
#include "report/Report.h"

namespace valorin::report {

// A report of the worked example's shape: header fields with a full SHA-256,
// a response table per preparation, the analysis of variance, the validity
// tests, the estimates and the figure, with texts in the given decimal
// symbol.
Report SmallReport(const std::string& decimal = ".");

// A report of `preps` preparations with `reps` replicas and `dils`
// dilutions: response tables of dils rows by reps + 1 columns, an estimates
// table of preps columns and a figure with every response.
Report LargeReport(int preps, int reps, int dils);

inline constexpr const char* FixtureSha256 = "3f1c0d5e9a7b24681357acebdf0246813579bdf02468ace13579bdf02468ace1";

} // namespace valorin::report
