/*
 * Formatting helpers for both outputs. Numbers are printed with %g to a given count of significant
 * digits. JSON members map a non-finite value to null plus a reason, strings are escaped byte by
 * byte, and text is padded into fixed-width columns.
 */
#include "cli/OutputFormat.h"

#include <cmath>
#include <cstdio>

namespace valorin {

namespace {

std::string g(double v, int digits)
{
    char buf[64];
    // %g drops trailing zeros and may switch to an exponent: 17 digits give "0.10000000000000001"
    // for 0.1, and 1.0 gives "1".
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    return buf;
}

} // namespace

std::string FullDigits(double v) { return g(v, 17); }
std::string FullDigits32(float v) { return g(v, 9); }

std::string JsonMember(const std::string& key, double v, bool is32)
{
    std::string m = "\"" + key + "\": ";
    if (std::isfinite(v))
        return m + (is32 ? FullDigits32(static_cast<float>(v)) : FullDigits(v));
    return m + "null, \"" + key + "_reason\": \""
           + (std::isnan(v) ? "not a number" : v > 0 ? "positive infinity" : "negative infinity") + "\"";
}

std::string JsonString(const std::string& s)
{
    std::string out = "\"";
    // Reading bytes as unsigned char lets UTF-8 bytes of 0x80 and above pass the control test
    // unchanged.
    for (unsigned char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

std::string LeftCol(const std::string& s, std::size_t width)
{
    // "Source" in width 20 gets 14 trailing spaces; a text of 20 or more characters gets exactly
    // one.
    return s.size() < width ? s + std::string(width - s.size(), ' ') : s + ' ';
}

std::string RightCol(const std::string& s, std::size_t width)
{
    // "df" in width 6 gets four leading spaces.
    return s.size() < width ? std::string(width - s.size(), ' ') + s : ' ' + s;
}

} // namespace valorin
