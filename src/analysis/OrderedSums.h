#pragma once
// Running sums over rows of 32-bit responses whose order of addition is part
// of the result, formed faster than one addition after the other and with
// exactly the same bits.
//
// While a running sum stays inside one binade [2^e, 2^(e+1)) of its type,
// each rounded addition equals adding the input rounded to a multiple of the
// binade's unit in the last place u: the sum is a multiple of u, and a
// multiple of u plus an input lands on the nearest multiple of u unless the
// input lies exactly halfway between two. So a row of inputs is rounded to
// multiples of u all at once (vector lanes: B + x - B with B = 1.5 x 2^e,
// and the integer difference of B + x and B counts the units), and the units
// are added as integers. A row goes one addition after the other instead when
// any input is a tie, is not finite or is not below 2^(e-1), or when a
// partial sum could reach either end of the binade (bounded by the sums of
// the row's positive and of its negative unit counts), and while the sum is
// 0, very small or not finite.
//
// The analysis run does not use these yet: on its largest assay (32768
// responses) the double sum of the squares formed this way costs about as
// much as the plain chain of additions it runs beside (ties are common among
// the squares of floats), and the run's response pass is bound by the
// slower of G and the squares. See the benchmarks in bench/.
//
// The rows of a sum: `rows` rows of `len` floats (len at most 32), row i at
// base + i * stride, each row's elements in order.
#include <cstddef>

namespace valorin {

// acc + x, rounded to float after every addition, over the rows in order.
float OrderedSum(float acc, const float* base, int rows, std::ptrdiff_t stride, int len);

// acc + x * x in double over the rows in order (each square the exact double
// square of the float).
double OrderedSquareSum(double acc, const float* base, int rows, std::ptrdiff_t stride, int len);

// The vector widths the sums can run with: the portable one (four lanes,
// SSE2 or whatever the compiler makes of it), and AVX2 and AVX-512 where the
// processor has them. OrderedSum and OrderedSquareSum use the widest one.
enum class SumIsa { Portable, Avx2, Avx512 };
bool IsaAvailable(SumIsa isa);
float OrderedSumWith(SumIsa isa, float acc, const float* base, int rows, std::ptrdiff_t stride, int len);
double OrderedSquareSumWith(SumIsa isa, double acc, const float* base, int rows, std::ptrdiff_t stride, int len);

} // namespace valorin
