#pragma once
// The pieces both outputs of valorin-analyze are written with: numbers in
// full precision, JSON members and strings, and the text tables' columns.
#include <cstddef>
#include <string>

namespace valorin {

// A number in full precision: 17 significant digits for a double, 9 for a
// 32-bit value.
std::string FullDigits(double v);
std::string FullDigits32(float v);

// A JSON member "key": number, in full precision (9 digits when is32). JSON
// has no NaN or infinity: such a value is written as null with the reason
// beside it, "key_reason". (A null without a reason is a figure the run never
// formed.)
std::string JsonMember(const std::string& key, double v, bool is32);

std::string JsonString(const std::string& s);

// Text in a column `width` characters wide, aligned left: a text that fills
// the column or is wider is followed by one space all the same, so it never
// runs into the next column.
std::string LeftCol(const std::string& s, std::size_t width);
// The same aligned right: at least one space before the text.
std::string RightCol(const std::string& s, std::size_t width);

} // namespace valorin
