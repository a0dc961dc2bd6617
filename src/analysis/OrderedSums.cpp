#include "analysis/OrderedSums.h"

#include <cstdint>
#include <cstring>

namespace valorin {

namespace {

using u32 = std::uint32_t;
using u64 = std::uint64_t;

u32 BitsOf(float v)
{
    u32 b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}
float FloatOf(u32 b)
{
    float v;
    std::memcpy(&v, &b, sizeof v);
    return v;
}
u64 BitsOf(double v)
{
    u64 b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}
double DoubleOf(u64 b)
{
    double v;
    std::memcpy(&v, &b, sizeof v);
    return v;
}

// Vector types of W float lanes (vf, vi, vu) and of W / 2 double lanes.
template <int W>
struct Lanes {
    typedef float vf __attribute__((vector_size(W * 4)));
    typedef std::int32_t vi __attribute__((vector_size(W * 4)));
    typedef u32 vu __attribute__((vector_size(W * 4)));
    typedef float vh __attribute__((vector_size(W * 2)));
    typedef double vd __attribute__((vector_size(W * 4)));
    typedef std::int64_t vl __attribute__((vector_size(W * 4)));
    typedef u64 vq __attribute__((vector_size(W * 4)));
};

// One row one addition after the other.
inline float RowSum(float acc, const float* row, int len)
{
    for (int j = 0; j < len; ++j)
        acc = acc + row[j];
    return acc;
}
inline double RowSquareSum(double acc, const float* row, int len)
{
    for (int j = 0; j < len; ++j)
        acc += static_cast<double>(row[j]) * row[j];
    return acc;
}

// A row of len <= 32 floats as 32, the missing ones 0 (a 0 adds no unit and
// is no tie, whatever the binade).
inline const float* Row32(const float* row, int len, float (&pad)[32])
{
    if (len == 32)
        return row;
    for (int j = 0; j < 32; ++j)
        pad[j] = j < len ? row[j] : 0.0f;
    return pad;
}

// The float sum with W lanes. Inside one binade of the running sum (biased
// exponent ex, sign bit sign, |sum| = A units of u = 2^(ex - 150), A in
// [2^23, 2^24)), each row adds its unit counts K to A; a row whose partial
// sums could leave [2^23 + 1, 2^24 - 1] units, or that holds a tie or an
// input not below 2^(ex - 128), goes one addition after the other, and the
// binade is taken anew after it.
template <int W>
[[gnu::always_inline]] inline float SumRows(float acc, const float* base, int rows, std::ptrdiff_t stride, int len)
{
    using vf = typename Lanes<W>::vf;
    using vi = typename Lanes<W>::vi;
    using vu = typename Lanes<W>::vu;
    constexpr int V = 32 / W;
    float pad[32];
    int i = 0;
    if (len > 32) // rows longer than the record's (not met by the run)
        for (; i < rows; ++i)
            acc = RowSum(acc, base + i * stride, len);
    while (i < rows) {
        const u32 ab = BitsOf(acc);
        const u32 ex = (ab >> 23) & 0xffu;
        if (ex < 25 || ex > 254) { // 0, tiny (the half unit is no normal float) or not finite
            acc = RowSum(acc, base + i * stride, len);
            ++i;
            continue;
        }
        const u32 sign = ab & 0x80000000u;
        const vf B = vf{} + FloatOf((ex << 23) | 0x400000u); // 1.5 x 2^e
        const vf H = vf{} + FloatOf((ex - 1) << 23);         // 2^(e-1)
        const vf halfU = vf{} + FloatOf((ex - 24) << 23);    // u / 2
        const vu vsign = vu{} + sign;
        const vu absMask = vu{} + 0x7fffffffu;
        const vi Bbits = reinterpret_cast<vi>(B);
        std::int64_t A = (ab & 0x7fffffu) | 0x800000u;
        bool oneByOne = false;
        for (; i < rows; ++i) {
            const float* row = Row32(base + i * stride, len, pad);
            vu K = vu{}, P = vu{};
            vi bad = vi{};
            for (int v = 0; v < V; ++v) {
                vf x;
                std::memcpy(&x, row + v * W, sizeof x);
                x = reinterpret_cast<vf>(reinterpret_cast<vu>(x) ^ vsign); // the sum's sign taken as +
                const vf ax = reinterpret_cast<vf>(reinterpret_cast<vu>(x) & absMask);
                bad |= ~(ax < H); // also NaN
                const vf t = B + x;
                const vi k = reinterpret_cast<vi>(t) - Bbits; // x rounded to units of u
                const vf r = x - (t - B);                     // exact: what the rounding left
                const vf ar = reinterpret_cast<vf>(reinterpret_cast<vu>(r) & absMask);
                bad |= (ar == halfU);
                K += reinterpret_cast<vu>(k);
                P += reinterpret_cast<vu>(k) & reinterpret_cast<vu>(k > 0);
            }
            u32 anyBad = 0, k = 0, p = 0;
            for (int l = 0; l < W; ++l) {
                anyBad |= static_cast<u32>(bad[l]);
                k += K[l];
                p += P[l];
            }
            // No bad lane: each count is below 2^22 in magnitude, the row's
            // sums below 2^27, so the wrapped 32-bit sums are the true ones.
            const std::int64_t kSum = static_cast<std::int32_t>(k);
            const std::int64_t pSum = static_cast<std::int32_t>(p);
            const std::int64_t nSum = kSum - pSum;
            if (anyBad != 0 || A + nSum < 0x800001 || A + pSum > 0xffffff) [[unlikely]] {
                acc = FloatOf(sign | ((ex << 23) + static_cast<u32>(A - 0x800000)));
                acc = RowSum(acc, base + i * stride, len);
                ++i;
                oneByOne = true;
                break;
            }
            A += kSum;
        }
        if (!oneByOne)
            acc = FloatOf(sign | ((ex << 23) + static_cast<u32>(A - 0x800000)));
    }
    return acc;
}

// The double sum of squares with W / 2 lanes of doubles: as SumRows, with
// |sum| = A units of u = 2^(ex - 1075), A in [2^52, 2^53). The squares are
// never negative, so the partial sums only grow: the row's total count bounds
// them all.
template <int W>
[[gnu::always_inline]] inline double SquareRows(double acc, const float* base, int rows, std::ptrdiff_t stride,
                                                int len)
{
    constexpr int D = W / 2;
    using vh = typename Lanes<W>::vh;
    using vd = typename Lanes<W>::vd;
    using vl = typename Lanes<W>::vl;
    using vq = typename Lanes<W>::vq;
    constexpr int V = 32 / D;
    float pad[32];
    int i = 0;
    if (len > 32)
        for (; i < rows; ++i)
            acc = RowSquareSum(acc, base + i * stride, len);
    while (i < rows) {
        const u64 ab = BitsOf(acc);
        const u64 ex = ab >> 52; // the sign bit included: a negative sum goes one by one
        if (ex < 54 || ex > 2046) {
            acc = RowSquareSum(acc, base + i * stride, len);
            ++i;
            continue;
        }
        const vd B = vd{} + DoubleOf((ex << 52) | (1ULL << 51)); // 1.5 x 2^e
        const vd H = vd{} + DoubleOf((ex - 1) << 52);           // 2^(e-1)
        const vd halfU = vd{} + DoubleOf((ex - 53) << 52);      // u / 2
        const vq absMask = vq{} + 0x7fffffffffffffffULL;
        const vl Bbits = reinterpret_cast<vl>(B);
        u64 A = (ab & 0xfffffffffffffULL) | (1ULL << 52);
        bool oneByOne = false;
        for (; i < rows; ++i) {
            const float* row = Row32(base + i * stride, len, pad);
            vq K = vq{};
            vl bad = vl{};
            for (int v = 0; v < V; ++v) {
                vh xf;
                std::memcpy(&xf, row + v * D, sizeof xf);
                const vd x = __builtin_convertvector(xf, vd);
                const vd q = x * x; // exact
                bad |= ~(q < H);     // also NaN
                const vd t = B + q;
                const vl k = reinterpret_cast<vl>(t) - Bbits;
                const vd r = q - (t - B);
                const vd ar = reinterpret_cast<vd>(reinterpret_cast<vq>(r) & absMask);
                bad |= (ar == halfU);
                K += reinterpret_cast<vq>(k);
            }
            u64 anyBad = 0, k = 0;
            for (int l = 0; l < D; ++l) {
                anyBad |= static_cast<u64>(bad[l]);
                k += K[l];
            }
            // No bad lane: each count is at most 2^51, the row's below 2^56.
            if (anyBad != 0 || A + k > 0x1fffffffffffffULL) [[unlikely]] {
                acc = DoubleOf((ex << 52) + (A - (1ULL << 52)));
                acc = RowSquareSum(acc, base + i * stride, len);
                ++i;
                oneByOne = true;
                break;
            }
            A += k;
        }
        if (!oneByOne)
            acc = DoubleOf((ex << 52) + (A - (1ULL << 52)));
    }
    return acc;
}

float SumPortable(float acc, const float* base, int rows, std::ptrdiff_t stride, int len)
{
    return SumRows<4>(acc, base, rows, stride, len);
}
double SquarePortable(double acc, const float* base, int rows, std::ptrdiff_t stride, int len)
{
    return SquareRows<4>(acc, base, rows, stride, len);
}

#if defined(__x86_64__) || defined(__i386__)
#define VALORIN_X86_DISPATCH 1
__attribute__((target("avx2"))) float SumAvx2(float acc, const float* base, int rows, std::ptrdiff_t stride, int len)
{
    return SumRows<8>(acc, base, rows, stride, len);
}
__attribute__((target("avx2"))) double SquareAvx2(double acc, const float* base, int rows, std::ptrdiff_t stride,
                                                  int len)
{
    return SquareRows<8>(acc, base, rows, stride, len);
}
__attribute__((target("avx512f"))) float SumAvx512(float acc, const float* base, int rows, std::ptrdiff_t stride,
                                                   int len)
{
    return SumRows<16>(acc, base, rows, stride, len);
}
__attribute__((target("avx512f"))) double SquareAvx512(double acc, const float* base, int rows,
                                                       std::ptrdiff_t stride, int len)
{
    return SquareRows<16>(acc, base, rows, stride, len);
}
#endif

using SumFn = float (*)(float, const float*, int, std::ptrdiff_t, int);
using SquareFn = double (*)(double, const float*, int, std::ptrdiff_t, int);

struct Kernels {
    SumFn sum;
    SquareFn square;
};

Kernels KernelsFor(SumIsa isa)
{
#ifdef VALORIN_X86_DISPATCH
    if (isa == SumIsa::Avx512)
        return {SumAvx512, SquareAvx512};
    if (isa == SumIsa::Avx2)
        return {SumAvx2, SquareAvx2};
#endif
    (void)isa;
    return {SumPortable, SquarePortable};
}

SumIsa Widest()
{
#ifdef VALORIN_X86_DISPATCH
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f"))
        return SumIsa::Avx512;
    if (__builtin_cpu_supports("avx2"))
        return SumIsa::Avx2;
#endif
    return SumIsa::Portable;
}

const Kernels& Best()
{
    static const Kernels k = KernelsFor(Widest());
    return k;
}

} // namespace

bool IsaAvailable(SumIsa isa)
{
    switch (Widest()) {
    case SumIsa::Avx512: return true;
    case SumIsa::Avx2: return isa != SumIsa::Avx512;
    case SumIsa::Portable: break;
    }
    return isa == SumIsa::Portable;
}

float OrderedSum(float acc, const float* base, int rows, std::ptrdiff_t stride, int len)
{
    return Best().sum(acc, base, rows, stride, len);
}

double OrderedSquareSum(double acc, const float* base, int rows, std::ptrdiff_t stride, int len)
{
    return Best().square(acc, base, rows, stride, len);
}

float OrderedSumWith(SumIsa isa, float acc, const float* base, int rows, std::ptrdiff_t stride, int len)
{
    return KernelsFor(isa).sum(acc, base, rows, stride, len);
}

double OrderedSquareSumWith(SumIsa isa, double acc, const float* base, int rows, std::ptrdiff_t stride, int len)
{
    return KernelsFor(isa).square(acc, base, rows, stride, len);
}

} // namespace valorin
