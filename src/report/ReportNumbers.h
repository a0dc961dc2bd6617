#pragma once
// How the report writes its own numbers (the analysis of variance, the
// figure's data, parameters), always with the regional decimal and grouping
// symbols. A value that is not finite is named in words.
#include <string>

#include "assay/NumberText.h"

namespace valorin::report {

// "not finite" (not a number), "infinite", "minus infinite".
std::string NonFiniteWord(double v);

// At least `sig` significant digits: fixed-point with a grouped whole part
// while the magnitude lies between 1E-04 and 1E+15, otherwise a mantissa
// and exponent ("1.23457E-07"). 0 is "0".
std::string FmtSig(double v, const DisplaySymbols& sym, int sig = 6);

// A probability with four decimals; "< 0.0001" below 0.0001.
std::string FmtP(double p, const DisplaySymbols& sym);

// A parameter as the main window's boxes show it (NumText: "." replaced by
// the regional decimal symbol, no leading blank).
std::string FmtParam(double v, const DisplaySymbols& sym);

} // namespace valorin::report
