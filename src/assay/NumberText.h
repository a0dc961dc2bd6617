#pragma once
// The number text rules: every crossing between a number and a text goes
// through one of these. ParseNum, ParseWhole, NumText and IndexLabel always
// use "." and no grouping; the display patterns FmtValue and FmtProb take the
// regional decimal and grouping symbols as arguments.
#include <string>
#include <string_view>
#include <vector>

#include "assay/TaggedNum.h"

namespace valorin {

// The leading number of a text: blanks, tabs and line feeds removed first,
// then sign, digits, "." and digits, exponent. 0 when no digit comes before
// the exponent. A number beyond the double range reads as the largest double
// of its sign; one too small for a double reads as 0.
double ParseNum(std::string_view text);

// ParseNum taken down to the largest whole number not above it.
double ParseWhole(std::string_view text);

// A number as written back into a box or cell: a sign position (" " or "-"),
// integer kinds with all their digits, a 32-bit float with at most 7 and a
// double with at most 15 significant digits, no leading zero before the
// point, and the exponent form ("1.234568E+07") when the whole part needs
// more digits than that or the magnitude is below 1E-04.
std::string NumText(const TaggedNum& v);
std::string NumText(double v);       // as a double
std::string NumTextF(float v);       // as a 32-bit float
std::string NumTextI(long long v);   // as an integer kind

// The last two characters of NumText of an index: " 1", "10", "00" for 100.
std::string IndexLabel(long long index);

// Regional symbols of the display patterns.
struct DisplaySymbols {
    std::string decimal = ".";
    std::string grouping = ",";
};

// "###,##0.0##": three decimals at most, one at least, grouped whole part.
std::string FmtValue(double v, const DisplaySymbols& sym = {});
// "##0.00000": exactly five decimals, no grouping.
std::string FmtProb(double v, const DisplaySymbols& sym = {});

// |v| (finite) with exactly `decimals` (3 or 5) decimals: the digits both
// display patterns start from ("1234.500" for -1234.5 and 3), the exact
// binary value rounded half to even.
std::string FixedDecimals(double v, int decimals);

// Cut to n characters or filled with blanks on the right up to n.
std::u32string FixText(std::u32string_view text, std::size_t n);

// Message lines joined with one carriage return each (no line feed).
std::string JoinLines(const std::vector<std::string>& lines);

// A parsed value stored where a 32-bit float is kept (a response cell, a
// weight): the nearest 32-bit float, a value beyond the float range saturating
// at the largest float of its sign.
float ToStoredFloat(double v);

} // namespace valorin
