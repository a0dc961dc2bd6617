/*
 * Gives each failure code a short message, and any other code the word "failure".
 */
#include "assay/Failure.h"

namespace valorin {

const char* Failure::what() const noexcept
{
    switch (code) {
    case InvalidArgument: return "invalid argument";
    case Overflow: return "overflow";
    case OutOfBounds: return "index out of bounds";
    case DivisionByZero: return "division by zero";
    default: return "failure";
    }
}

} // namespace valorin
