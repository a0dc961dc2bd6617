#include "assay/NumberText.h"

#include <cfloat>
#include <charconv>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <system_error>

namespace valorin {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Significant digits and decimal exponent of |v| rounded to `sig` digits,
// trailing zeros dropped: 1234.5678 at 7 digits gives {"1234568", 3}.
struct Decimal {
    std::string digits;
    int exponent;
};

Decimal toDecimal(double v, int sig)
{
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, sig - 1);
    std::string_view s(buf, static_cast<std::size_t>(res.ptr - buf)); // d.ddddde+XX
    Decimal d;
    const auto e = s.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (isDigit(s[i]))
            d.digits += s[i];
    std::from_chars(s.data() + e + 1 + (s[e + 1] == '+' ? 1 : 0), s.data() + s.size(), d.exponent);
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

std::string realText(double v, int sig, double maxMagnitude)
{
    if (std::isnan(v) || v == 0.0)
        return " 0";
    if (std::isinf(v))
        v = std::copysign(maxMagnitude, v);
    std::string out = v < 0 ? "-" : " ";
    const Decimal d = toDecimal(v, sig);
    const int n = static_cast<int>(d.digits.size());
    if (d.exponent >= sig || d.exponent < -4) {
        out += d.digits[0];
        if (n > 1) {
            out += '.';
            out.append(d.digits, 1, std::string::npos);
        }
        char e[16];
        std::snprintf(e, sizeof e, "E%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
        return out + e;
    }
    if (d.exponent >= 0) {
        for (int i = 0; i <= d.exponent; ++i)
            out += i < n ? d.digits[static_cast<std::size_t>(i)] : '0';
        if (n > d.exponent + 1) {
            out += '.';
            out.append(d.digits, static_cast<std::size_t>(d.exponent + 1), std::string::npos);
        }
    } else {
        out += '.';
        out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
        out += d.digits;
    }
    return out;
}

// The display patterns never meet a value that is not finite in the
// program's own use; should one reach them, it is named, not garbled.
std::string nonFinite(double v) { return std::isnan(v) ? "nan" : v < 0 ? "-inf" : "inf"; }

bool allZeroDigits(std::string_view s)
{
    for (char c : s)
        if (isDigit(c) && c != '0')
            return false;
    return true;
}

// Writes |v| (finite) with exactly `decimals` (3 or 5) decimals after a
// point and no leading zeros beyond one, the exact binary value rounded half
// to even; returns the end. |v| = m x 2^e with a 53-bit integer m, so
// |v| x 10^decimals = (m x 10^decimals) x 2^e, which is below 2^70 x 2^e:
// in 128 bits for e up to 57, a shift right with the bits shifted out
// deciding the rounding for e below 0. Values of 2^110 and more (never met
// by the figures) take the standard library's conversion, which writes the
// same text.
char* FixedText(double v, int decimals, char* buf, char* end)
{
    __extension__ typedef unsigned __int128 u128;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(v) & 0x7fffffffffffffffULL;
    const int biased = static_cast<int>(bits >> 52);
    std::uint64_t m = bits & 0xfffffffffffffULL;
    int e;
    if (biased == 0) {
        e = -1074; // subnormal or zero
    } else {
        m |= 1ULL << 52;
        e = biased - 1075;
    }
    if (e > 57)
        return std::to_chars(buf, end, std::fabs(v), std::chars_format::fixed, decimals).ptr;
    const std::uint64_t scale = decimals == 3 ? 1000u : 100000u;
    u128 n = static_cast<u128>(m) * scale;
    if (e >= 0) {
        n <<= e;
    } else if (e <= -127) {
        n = 0; // n < 2^70, far below half of 2^-e
    } else {
        const int sh = -e;
        const u128 rest = n & ((static_cast<u128>(1) << sh) - 1);
        const u128 half = static_cast<u128>(1) << (sh - 1);
        n >>= sh;
        if (rest > half || (rest == half && (n & 1) != 0))
            ++n;
    }
    // Digits from the last: the decimals, the point, then the whole part.
    char tmp[48];
    char* p = tmp + sizeof tmp;
    std::uint64_t frac = static_cast<std::uint64_t>(n % scale);
    n /= scale;
    for (int i = 0; i < decimals; ++i) {
        *--p = static_cast<char>('0' + static_cast<int>(frac % 10));
        frac /= 10;
    }
    *--p = '.';
    while (n >> 64 != 0) {
        *--p = static_cast<char>('0' + static_cast<int>(n % 10));
        n /= 10;
    }
    std::uint64_t w = static_cast<std::uint64_t>(n); // the rest in 64 bits
    do {
        *--p = static_cast<char>('0' + static_cast<int>(w % 10));
        w /= 10;
    } while (w != 0);
    const std::size_t len = static_cast<std::size_t>(tmp + sizeof tmp - p);
    if (static_cast<std::size_t>(end - buf) < len)
        return std::to_chars(buf, end, std::fabs(v), std::chars_format::fixed, decimals).ptr;
    for (std::size_t i = 0; i < len; ++i)
        buf[i] = p[i];
    return buf + len;
}

} // namespace

std::string FixedDecimals(double v, int decimals)
{
    char buf[400];
    return std::string(buf, FixedText(v, decimals, buf, buf + sizeof buf));
}

double ParseNum(std::string_view text)
{
    std::string s;
    s.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n')
            s += c;

    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    std::string mantissa;
    long long intDigits = 0, leadingFracZeros = 0;
    bool anyDigit = false, nonZeroSeen = false;
    while (i < s.size() && isDigit(s[i])) {
        anyDigit = true;
        if (s[i] != '0' || nonZeroSeen) {
            nonZeroSeen = true;
            ++intDigits;
        }
        mantissa += s[i++];
    }
    if (i < s.size() && s[i] == '.') {
        mantissa += s[i++];
        while (i < s.size() && isDigit(s[i])) {
            anyDigit = true;
            if (s[i] != '0')
                nonZeroSeen = true;
            else if (!nonZeroSeen)
                ++leadingFracZeros;
            mantissa += s[i++];
        }
    }
    if (!anyDigit || !nonZeroSeen)
        return 0.0;

    std::string number = mantissa;
    long long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        bool expNegative = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            expNegative = s[j++] == '-';
        const std::size_t start = j;
        while (j < s.size() && isDigit(s[j])) {
            if (exponent < 100000000)
                exponent = exponent * 10 + (s[j] - '0');
            ++j;
        }
        if (j > start) { // an exponent letter without digits leaves the number as it is
            if (expNegative)
                exponent = -exponent;
            number += 'e';
            number += std::to_string(exponent);
        }
    }

    double v = 0.0;
    const auto res = std::from_chars(number.data(), number.data() + number.size(), v);
    if (res.ec == std::errc::result_out_of_range) {
        // Decimal exponent of the leading digit decides between too large and too small.
        const long long magnitude = (intDigits > 0 ? intDigits - 1 : -leadingFracZeros - 1) + exponent;
        v = magnitude > 0 ? DBL_MAX : 0.0;
    }
    if (v == 0.0)
        return 0.0; // never a negative zero
    return negative ? -v : v;
}

double ParseWhole(std::string_view text) { return std::floor(ParseNum(text)); }

std::string NumText(const TaggedNum& v)
{
    switch (v.kind()) {
    case NumKind::Unset:
    case NumKind::Int16:
    case NumKind::Int32: return NumTextI(static_cast<long long>(v.value()));
    case NumKind::Float: return NumTextF(static_cast<float>(v.value()));
    case NumKind::Double: break;
    }
    return NumText(v.value());
}

std::string NumText(double v) { return realText(v, 15, DBL_MAX); }
std::string NumTextF(float v) { return realText(v, 7, FLT_MAX); }

std::string NumTextI(long long v)
{
    std::string digits = std::to_string(v < 0 ? -static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v));
    return (v < 0 ? "-" : " ") + digits;
}

std::string IndexLabel(long long index)
{
    const std::string t = NumTextI(index);
    return t.substr(t.size() - 2);
}

std::string FmtValue(double v, const DisplaySymbols& sym)
{
    if (!std::isfinite(v))
        return nonFinite(v);
    // Built in one buffer: the run writes five of these per sample.
    char buf[400];
    const std::string_view fixed(buf, static_cast<std::size_t>(FixedText(v, 3, buf, buf + sizeof buf) - buf));
    const std::size_t point = fixed.size() - 4; // three decimals are always written
    std::size_t fracLen = 3;
    while (fracLen > 1 && fixed[point + fracLen] == '0')
        --fracLen;
    const bool minus = v < 0 && !allZeroDigits(fixed);
    const std::size_t groups = point > 0 ? (point - 1) / 3 : 0;
    const std::size_t length = (minus ? 1 : 0) + point + groups * sym.grouping.size() + sym.decimal.size() + fracLen;
    char text[512];
    if (length <= sizeof text) { // always, but for symbols of hundreds of bytes
        char* o = text;
        if (minus)
            *o++ = '-';
        for (std::size_t i = 0; i < point; ++i) {
            if (i > 0 && (point - i) % 3 == 0)
                o = std::copy(sym.grouping.begin(), sym.grouping.end(), o);
            *o++ = fixed[i];
        }
        o = std::copy(sym.decimal.begin(), sym.decimal.end(), o);
        o = std::copy_n(fixed.begin() + static_cast<std::ptrdiff_t>(point + 1), fracLen, o);
        return std::string(text, static_cast<std::size_t>(o - text));
    }
    std::string out;
    out.reserve(length);
    if (minus)
        out += '-';
    for (std::size_t i = 0; i < point; ++i) {
        if (i > 0 && (point - i) % 3 == 0)
            out += sym.grouping;
        out += fixed[i];
    }
    out += sym.decimal;
    out.append(fixed.substr(point + 1, fracLen));
    return out;
}

std::string FmtProb(double v, const DisplaySymbols& sym)
{
    if (!std::isfinite(v))
        return nonFinite(v);
    char buf[400];
    const std::string_view fixed(buf, static_cast<std::size_t>(FixedText(v, 5, buf, buf + sizeof buf) - buf));
    const std::size_t point = fixed.size() - 6;
    std::string out;
    if (v < 0 && !allZeroDigits(fixed))
        out += '-';
    out.append(fixed.substr(0, point));
    out += sym.decimal;
    out.append(fixed.substr(point + 1));
    return out;
}

std::u32string FixText(std::u32string_view text, std::size_t n)
{
    std::u32string out(text.substr(0, n));
    out.resize(n, U' ');
    return out;
}

std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += '\r';
        out += lines[i];
    }
    return out;
}

float ToStoredFloat(double v)
{
    if (std::isnan(v))
        return 0.0f;
    if (std::fabs(v) >= 0x1.ffffffp127)
        return v < 0 ? -FLT_MAX : FLT_MAX;
    return static_cast<float>(v);
}

} // namespace valorin
