#pragma once
// The one failure of Valorin's computations. A computation that cannot go on
// throws a Failure carrying one of the codes below; the analysis command
// catches it in exactly one place and shows its code.
#include <exception>

namespace valorin {

enum FailCode : int {
    InvalidArgument = 5, // log of a non-positive number, sqrt of a negative, fractional power of a negative
    Overflow = 6,        // result beyond the double range, 0/0, too large for a 32-bit float or 16-bit integer
    OutOfBounds = 9,     // an index beyond a fixed array's bounds
    DivisionByZero = 11, // a non-zero number divided by zero
};

struct Failure : std::exception {
    int code;
    explicit Failure(int c) : code(c) {}
    const char* what() const noexcept override;
};

} // namespace valorin
