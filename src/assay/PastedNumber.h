#pragma once
// The text of one pasted cell (a spreadsheet's or a plate reader's) brought to
// the form that ParseNum reads as typed, so that a pasted value is stored
// exactly as the same value typed into the cell would be.
//
// Blanks (space, tab, line feed, carriage return, no-break and narrow
// no-break space) are removed first, as ParseNum removes them from typed
// text, and the minus sign U+2212 becomes "-". What is left must be a whole
// number in one of two forms:
//   - as typed: an optional sign, digits with at most one ".", at least one
//     digit, an optional exponent ("E" or "e", optional sign, digits);
//   - regional: the same with the regional decimal symbol in place of ".",
//     and the regional grouping symbol allowed between groups of three digits
//     of the whole part ("1.234.567,5" under "," and ".").
// A text that reads as typed is read as typed: under "," as decimal and "."
// as grouping symbol, "1.234" is 1.234 (a reading with "." as the decimal
// point, as instruments export it), and "1.234,5" is 1234.5.
#include <string>
#include <string_view>

#include "assay/NumberText.h"

namespace valorin {

struct PastedCell {
    enum Kind { Empty, Number, NotNumber };
    Kind kind = Empty;
    std::string typed; // Number: the text as it would be typed ("1234.5")
};

// text and the symbols in UTF-8.
PastedCell ReadPastedCell(std::string_view text, const DisplaySymbols& regional);

} // namespace valorin
