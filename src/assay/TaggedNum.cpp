/*
 * Implements TaggedNum's arithmetic. Each operator first forms the double result from the two
 * values, then picks the result's kind from the operand kinds and from whether the value fits that
 * kind. +, - and * share the table in additive; / has its own rule; Pow is always double. An unset
 * operand is treated as Int16 through effective, and every double result passes through Fin.
 */
#include "assay/TaggedNum.h"

#include <cmath>

#include "assay/Checked.h"

namespace valorin {

namespace {

NumKind effective(NumKind k) { return k == NumKind::Unset ? NumKind::Int16 : k; }

bool fitsInt16(double v) { return v >= -32768.0 && v <= 32767.0; }
bool fitsInt32(double v) { return v >= -2147483648.0 && v <= 2147483647.0; }
// The bound lies halfway between the largest float and 2^128, so any value strictly below it
// rounds to a finite float. For example, 3.5e38 falls back to double.
bool fitsFloat(double v) { return std::fabs(v) < 0x1.ffffffp127; }

TaggedNum doubleResult(double v) { return TaggedNum::F64(Fin(v)); }

// + - * share one kind table; r is the exact (or correctly rounded) double result.
TaggedNum additive(NumKind ka, NumKind kb, double r)
{
    ka = effective(ka);
    kb = effective(kb);
    if (ka == NumKind::Double || kb == NumKind::Double)
        return doubleResult(r);
    const bool aInt = ka == NumKind::Int16 || ka == NumKind::Int32;
    const bool bInt = kb == NumKind::Int16 || kb == NumKind::Int32;
    if (aInt && bInt) {
        if (ka == NumKind::Int16 && kb == NumKind::Int16)
            return fitsInt16(r) ? TaggedNum::I16(static_cast<std::int16_t>(r)) : TaggedNum::I32(static_cast<std::int32_t>(r));
        // With an int32 operand, 2147483647 + 1 leaves the 32-bit range and becomes a double.
        return fitsInt32(r) ? TaggedNum::I32(static_cast<std::int32_t>(r)) : doubleResult(r);
    }
    // At least one float here.
    if (ka == NumKind::Int32 || kb == NumKind::Int32)
        return doubleResult(r);
    // Float with int16 or float. The double result rounds once to the float
    // result: for + - * of such operands double rounding cannot differ.
    return fitsFloat(r) ? TaggedNum::F32(static_cast<float>(r)) : doubleResult(r);
}

} // namespace

std::int32_t TaggedNum::toInt() const { return ToInt32(value_); }

TaggedNum operator+(const TaggedNum& a, const TaggedNum& b) { return additive(a.kind_, b.kind_, a.value_ + b.value_); }
TaggedNum operator-(const TaggedNum& a, const TaggedNum& b) { return additive(a.kind_, b.kind_, a.value_ - b.value_); }
TaggedNum operator*(const TaggedNum& a, const TaggedNum& b) { return additive(a.kind_, b.kind_, a.value_ * b.value_); }

TaggedNum operator/(const TaggedNum& a, const TaggedNum& b)
{
    // Div supplies the quotient and the division-by-zero failures.
    const double r = Div(a.value_, b.value_);
    const NumKind ka = effective(a.kind_);
    const NumKind kb = effective(b.kind_);
    const bool aSmall = ka == NumKind::Int16 || ka == NumKind::Float;
    const bool bSmall = kb == NumKind::Int16 || kb == NumKind::Float;
    // Int16 operands do not give an integer: I16(1) / I16(3) gives F32(0.33333334f), and I16(6) /
    // I16(3) gives F32(2).
    if (aSmall && bSmall && fitsFloat(r))
        return TaggedNum::F32(static_cast<float>(r));
    return doubleResult(r);
}

// The operand kinds are ignored.
TaggedNum Pow(const TaggedNum& a, const TaggedNum& b) { return TaggedNum::F64(valorin::Pow(a.value_, b.value_)); }

} // namespace valorin
