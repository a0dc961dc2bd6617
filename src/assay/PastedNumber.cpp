#include "assay/PastedNumber.h"

namespace valorin {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Blanks out, U+2212 as "-".
std::string withoutBlanks(std::string_view s)
{
    static constexpr std::string_view nbsp = "\xC2\xA0", narrowNbsp = "\xE2\x80\xAF", minus = "\xE2\x88\x92";
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const std::string_view rest = s.substr(i);
        const char c = s[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++i;
        } else if (rest.starts_with(nbsp)) {
            i += nbsp.size();
        } else if (rest.starts_with(narrowNbsp)) {
            i += narrowNbsp.size();
        } else if (rest.starts_with(minus)) {
            out += '-';
            i += minus.size();
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

// One number from the start of s to its end: sign, whole part, an optional
// decimal symbol and fraction, an optional exponent. The whole part may hold
// the grouping symbol (when it is not empty) between groups of three digits.
// The form as typed is written to *typed.
bool readForm(std::string_view s, std::string_view decimal, std::string_view grouping, std::string* typed)
{
    std::size_t i = 0;
    std::string out;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        out += s[i++];
    int digits = 0, group = 0;
    bool grouped = false;
    for (;;) {
        if (i < s.size() && isDigit(s[i])) {
            out += s[i++];
            ++digits;
            ++group;
        } else if (!grouping.empty() && s.substr(i).starts_with(grouping) && group > 0 && (grouped ? group == 3 : group <= 3)) {
            i += grouping.size();
            grouped = true;
            group = 0;
        } else {
            break;
        }
    }
    if (grouped && group != 3)
        return false;
    if (!decimal.empty() && s.substr(i).starts_with(decimal)) {
        i += decimal.size();
        out += '.';
        while (i < s.size() && isDigit(s[i])) {
            out += s[i++];
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        out += s[i++];
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            out += s[i++];
        int expDigits = 0;
        while (i < s.size() && isDigit(s[i])) {
            out += s[i++];
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    if (i != s.size())
        return false;
    *typed = std::move(out);
    return true;
}

} // namespace

PastedCell ReadPastedCell(std::string_view text, const DisplaySymbols& regional)
{
    const std::string s = withoutBlanks(text);
    if (s.empty())
        return {PastedCell::Empty, {}};
    std::string typed;
    if (readForm(s, ".", "", &typed) || readForm(s, regional.decimal, regional.grouping, &typed))
        return {PastedCell::Number, typed};
    return {PastedCell::NotNumber, {}};
}

} // namespace valorin
