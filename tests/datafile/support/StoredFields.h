#pragma once
// Helpers for the data-file tests: a record whose stored fields all hold
// distinct values, and a bit-exact comparison of the stored fields.
#include <string>

#include "assay/AssayData.h"

namespace valorin::test {

// Every stored field set to a value that depends on seed, with every tagged
// kind the reader accepts, data beyond any count, and a comment with a line
// break and accented letters (all of them Windows-1252 characters).
void FillDistinct(AssayData& a, int seed);

// The first stored field in which a and b differ (tagged numbers by kind and
// value bits, floats by bits), or an empty text when they are identical.
std::string StoredDiff(const AssayData& a, const AssayData& b);

} // namespace valorin::test
