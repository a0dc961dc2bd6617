/*
 * Formats numbers for the report text. Values that are not finite become words, and "." is swapped
 * for the regional decimal symbol. FmtSig also adds grouping to the whole part itself.
 */
#include "report/ReportNumbers.h"

#include <cmath>
#include <cstdio>

namespace valorin::report {

namespace {

std::string withDecimal(std::string s, const DisplaySymbols& sym)
{
    // snprintf writes at most one point here, so only the first '.' is replaced.
    const std::size_t point = s.find('.');
    if (point != std::string::npos)
        s.replace(point, 1, sym.decimal);
    return s;
}

} // namespace

std::string NonFiniteWord(double v)
{
    if (std::isnan(v))
        return "not finite";
    return v < 0 ? "minus infinite" : "infinite";
}

std::string FmtSig(double v, const DisplaySymbols& sym, int sig)
{
    if (!std::isfinite(v))
        return NonFiniteWord(v);
    if (v == 0)
        return "0";
    const double mag = std::fabs(v);
    char buf[400];
    if (mag < 1e-4 || mag >= 1e15) {
        // With sig = 6, 1.234567e-7 gives a mantissa with five decimals, "1.23457E-07".
        std::snprintf(buf, sizeof buf, "%.*E", sig - 1, v);
        return withDecimal(buf, sym);
    }
    const int exp10 = static_cast<int>(std::floor(std::log10(mag)));
    // The decimals come from the magnitude's power of ten. For 1234.5678 and sig 6, exp10 is 3 and
    // decimals is 2, giving "1234.57". For 0.00012345, exp10 is -4 and decimals is 9.
    const int decimals = std::max(0, sig - 1 - exp10);
    std::snprintf(buf, sizeof buf, "%.*f", decimals, mag);
    const std::string fixed = buf;
    const std::size_t point = fixed.find('.');
    const std::size_t whole = point == std::string::npos ? fixed.size() : point;
    // The sign is added apart from the digits, which were formatted from the magnitude, so "-"
    // never counts in the grouping.
    std::string out = v < 0 ? "-" : "";
    for (std::size_t i = 0; i < whole; ++i) {
        // A separator goes before each digit that has a multiple of three digits after it:
        // "1234567" becomes 1,234,567.
        if (i > 0 && (whole - i) % 3 == 0)
            out += sym.grouping;
        out += fixed[i];
    }
    if (point != std::string::npos) {
        out += sym.decimal;
        out += fixed.substr(point + 1);
    }
    return out;
}

std::string FmtP(double p, const DisplaySymbols& sym)
{
    if (!std::isfinite(p))
        return NonFiniteWord(p);
    // Negative probabilities also fall here and read "< 0.0001".
    if (p < 0.0001)
        return "< 0" + sym.decimal + "0001";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", p);
    return withDecimal(buf, sym);
}

std::string FmtParam(double v, const DisplaySymbols& sym)
{
    if (!std::isfinite(v))
        return NonFiniteWord(v);
    std::string s = NumText(v);
    if (!s.empty() && s[0] == ' ')
        s.erase(0, 1);
    return withDecimal(s, sym);
}

} // namespace valorin::report
