#pragma once
// The user's regional decimal and grouping symbols, for the display patterns
// and for reading pasted numbers.
#include "assay/NumberText.h"

namespace valorin {

DisplaySymbols RegionalSymbols();

} // namespace valorin
