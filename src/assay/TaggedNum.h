#pragma once
// TaggedNum: a number that carries its kind. The kind is data: it decides the
// kind of an arithmetic result, how NumText writes the number, and the type
// code with which the .vld file stores it.
#include <compare>
#include <cstdint>

namespace valorin {

// The values are the type codes of the .vld layout.
enum class NumKind : std::uint16_t { Unset = 0, Int16 = 2, Int32 = 3, Float = 4, Double = 5 };

class TaggedNum {
public:
    constexpr TaggedNum() = default; // unset

    static constexpr TaggedNum I16(std::int16_t v) { return TaggedNum(NumKind::Int16, v); }
    static constexpr TaggedNum I32(std::int32_t v) { return TaggedNum(NumKind::Int32, v); }
    static constexpr TaggedNum F32(float v) { return TaggedNum(NumKind::Float, v); }
    static constexpr TaggedNum F64(double v) { return TaggedNum(NumKind::Double, v); }

    constexpr NumKind kind() const { return kind_; }
    constexpr bool isUnset() const { return kind_ == NumKind::Unset; }
    // The value, exact in a double for every kind; an unset number is 0.
    constexpr double value() const { return value_; }
    // The value as an index or loop bound (rounded half to even; code 6 when
    // it leaves the 32-bit range).
    std::int32_t toInt() const;

    // Arithmetic with the kinds of the record's data model:
    //   + - *  int16,int16 -> int16 (int32 when it does not fit)
    //          int32 with int16/int32 -> int32 (double when it does not fit)
    //          float with int16/float -> float (double when it does not fit)
    //          float with int32 -> double; a double operand -> double
    //   /      each operand int16 or float -> float (double when it does not fit)
    //          anything else -> double
    //   Pow    always double
    // An unset operand counts as the 16-bit integer 0. A double result that
    // is not finite is the overflow failure (6); division by zero is 11, or
    // 6 for 0/0.
    friend TaggedNum operator+(const TaggedNum& a, const TaggedNum& b);
    friend TaggedNum operator-(const TaggedNum& a, const TaggedNum& b);
    friend TaggedNum operator*(const TaggedNum& a, const TaggedNum& b);
    friend TaggedNum operator/(const TaggedNum& a, const TaggedNum& b);
    friend TaggedNum Pow(const TaggedNum& a, const TaggedNum& b);

    // Comparisons compare values, whatever the kinds.
    friend constexpr bool operator==(const TaggedNum& a, const TaggedNum& b) { return a.value_ == b.value_; }
    friend constexpr auto operator<=>(const TaggedNum& a, const TaggedNum& b) { return a.value_ <=> b.value_; }

    // Bitwise identity: same kind and same value.
    constexpr bool same(const TaggedNum& o) const { return kind_ == o.kind_ && value_ == o.value_; }

private:
    constexpr TaggedNum(NumKind k, double v) : kind_(k), value_(v) {}
    NumKind kind_ = NumKind::Unset;
    double value_ = 0.0;
};

} // namespace valorin
