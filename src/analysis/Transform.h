#pragma once
// The response transformation: TrDat from RawDat by the linearisation the
// user chose (LinMode 1 none, 2 angular, 3 ln).
#include "analysis/RunShape.h"
#include "assay/AssayData.h"

namespace valorin {

// The angular transformation of one stored response x with the bounds lo and
// hi: the arcsine of the square root of (x - lo) / (hi - lo) in degrees,
// worked in double through the arctangent, as a 32-bit float.
//   x < lo or x > hi: code 5; x = hi: code 11; hi = lo: code 11, or 6 at x = lo.
float AngularResponse(float x, double lo, double hi);

// ln of one stored response as a 32-bit float; x <= 0 (an empty cell) is code 5.
float LnResponse(float x);

// Writes TrDat(s, r, j) for s = 0..SmpN (outer), r = 1..repSlots, j = 1..DilN
// (inner), each element from the RawDat element with the same indexes. A
// failure leaves the elements before the failing one written; a slot past
// the record's 32 is the out-of-bounds failure (code 9) before it is touched.
// Any LinMode other than 2 or 3 copies the responses unchanged.
void TransformResponses(AssayData& a, const RunShape& sh);

} // namespace valorin
