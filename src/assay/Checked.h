#pragma once
// Checked arithmetic: every operation of the computations that can leave the
// domain or the range of its type goes through one of these helpers, which
// raise the Failure with the code that the operation stands for. None of them
// reorders or fuses anything: the caller writes the order of operations.
#include <cmath>
#include <cstdint>

#include "assay/Failure.h"

namespace valorin {

// A finite double result, or the overflow failure.
inline double Fin(double v)
{
    if (!std::isfinite(v))
        throw Failure(Overflow);
    return v;
}

// v rounded to the nearest 32-bit float. A finite value that would round to
// infinity is the overflow failure (code 6). The range is tested before the
// conversion, so no out-of-range conversion is ever performed.
inline float f32(double v)
{
    // 0x1.ffffffp127 is FLT_MAX plus half a unit in its last place: from
    // there on, round-to-nearest gives infinity.
    if (!(std::fabs(v) < 0x1.ffffffp127))
        throw Failure(Overflow);
    return static_cast<float>(v);
}

// a / b: a non-zero number divided by zero is code 11, zero by zero code 6.
inline double Div(double a, double b)
{
    if (b == 0.0)
        throw Failure(a == 0.0 ? Overflow : DivisionByZero);
    return Fin(a / b);
}

inline double Mul(double a, double b) { return Fin(a * b); }
inline double Add(double a, double b) { return Fin(a + b); }
inline double Sub(double a, double b) { return Fin(a - b); }

// Natural logarithm; a non-positive argument is code 5.
inline double Log(double x)
{
    if (!(x > 0.0))
        throw Failure(InvalidArgument);
    return std::log(x);
}

// Square root; a negative argument is code 5.
inline double Sqrt(double x)
{
    if (x < 0.0)
        throw Failure(InvalidArgument);
    return std::sqrt(x);
}

// x to the power y; a negative base with a fractional exponent is code 5,
// zero to a negative power is a division by zero (11).
inline double Pow(double x, double y)
{
    if (x < 0.0 && std::trunc(y) != y)
        throw Failure(InvalidArgument);
    if (x == 0.0 && y < 0.0)
        throw Failure(DivisionByZero);
    return Fin(std::pow(x, y));
}

inline double Exp(double x) { return Fin(std::exp(x)); }

// A whole number as a 16-bit integer, as a value is passed where a 16-bit
// integer is required: rounded half to even, outside -32768..32767 code 6.
inline std::int16_t ToInt16(double v)
{
    double r = std::nearbyint(v);
    if (!(r >= -32768.0 && r <= 32767.0))
        throw Failure(Overflow);
    return static_cast<std::int16_t>(r);
}

// A value used as an index or loop bound: rounded half to even; outside the
// 32-bit range code 6.
inline std::int32_t ToInt32(double v)
{
    double r = std::nearbyint(v);
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        throw Failure(Overflow);
    return static_cast<std::int32_t>(r);
}

// One step of a 32-bit running value: r (the double result of one operation
// on the running value) rounded to a 32-bit float while it fits one. A result
// too large for a float does not fail: the value continues as a double from
// then on (`wide` is set and stays set; later results are not rounded again).
// Only a result beyond the double range fails (code 6).
inline double Round32(double r, bool& wide)
{
    if (!wide) {
        if (std::fabs(r) < 0x1.ffffffp127)
            return static_cast<float>(r);
        wide = true;
    }
    return Fin(r);
}

// A 32-bit running sum of 32-bit values: starts at 0, rounded to a float
// after every addition, and continuing in double past the float range as
// Round32 says. The float path adds in float directly: the sum of two floats
// rounded once is the same as their double sum rounded to a float, and it
// overflows to infinity exactly when that rounding would.
struct Sum32 {
    float f = 0.0f;
    double w = 0.0;
    bool wide = false;

    void add(float y)
    {
        if (!wide) {
            const float r = f + y;
            if (!std::isinf(r)) [[likely]] {
                f = r;
                return;
            }
            wide = true;
            w = static_cast<double>(f);
        }
        w = Fin(w + static_cast<double>(y));
    }
    double value() const { return wide ? w : static_cast<double>(f); }
};

} // namespace valorin
