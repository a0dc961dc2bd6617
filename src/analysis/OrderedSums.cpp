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

// The units one row adds when some of its inputs are ties (tie bit e set),
// the sum before the row being A units. A tie goes to the even total: its
// count is k when the sum before it is even, and the other neighbour, k + d -
// 1, when it is odd (d = 0 or 2: bit e of `two` says 2); every other count is
// k. The parity before a tie is that of the counts since the previous tie
// (after which the sum is even) or since the row's start; `odd` holds the
// parities of the counts k. Returns what the ties add beyond the k.
inline std::int64_t TieAdjustment(std::uint64_t A, std::uint32_t odd, std::uint32_t tie, std::uint32_t two)
{
    std::uint32_t p = static_cast<std::uint32_t>(A & 1);
    int from = 0; // first element after the last tie
    std::int64_t adj = 0;
    while (tie != 0) {
        const int e = __builtin_ctz(tie);
        tie &= tie - 1;
        const std::uint32_t below = (1u << e) - 1;
        const std::uint32_t since = below & ~((1u << from) - 1);
        const std::uint32_t before = p ^ (static_cast<std::uint32_t>(__builtin_popcount(odd & since)) & 1u);
        if (before != 0)
            adj += ((two >> e) & 1u) ? 1 : -1;
        p = 0;
        from = e + 1;
    }
    return adj;
}

// Rows taken together between two checks; a group that fails its check is
// taken again row by row, and a row that fails goes one addition after the
// other.
constexpr int GroupRows = 4;

// The float sum with W lanes. Inside one binade of the running sum (biased
// exponent ex, sign bit sign, |sum| = A units of u = 2^(ex - 150), A in
// [2^23, 2^24)), with B = 1.5 x 2^e and B' = B + u:
//  - t = B + x rounds x to units of u: k = bits(t) - bits(B) counts them,
//    valid when -2^22 < k < 2^22 (else x was not below 2^(e-1), or not
//    finite);
//  - t' = B' + x rounds the same x from an odd number of units: for every
//    x but a tie bits(t') - bits(t) = 1; a tie goes to the even neighbour
//    from both, 0 or 2 apart;
//  - the partial sums lie between A + (the negative counts) and A + (the
//    positive counts), which must stay inside [2^23 + 1, 2^24 - 1] units, so
//    that every partial sum lies at least half a unit inside the binade.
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
        if (ex == 0 || ex == 255) { // 0, subnormal or not finite
            acc = RowSum(acc, base + i * stride, len);
            ++i;
            continue;
        }
        const u32 sign = ab & 0x80000000u;
        const u32 bBits = (ex << 23) | 0x400000u;
        const vf B = vf{} + FloatOf(bBits);
        const vf B1 = vf{} + FloatOf(bBits + 1);
        const vu Bbits = vu{} + bBits; // bit patterns subtract as unsigned (wrapping)
        const vu vsign = vu{} + sign;
        const vu one = vu{} + 1u;
        std::int64_t A = (ab & 0x7fffffu) | 0x800000u;
        bool oneByOne = false;
        int group = GroupRows;
        while (i < rows) {
            const int n = rows - i < group ? rows - i : group;
            vi kmin = vi{} + 0x7fffffff, kmax = vi{} - 0x7fffffff;
            vu K = vu{}, P = vu{}, tie = vu{};
            for (int g = 0; g < n; ++g) {
                const float* row = Row32(base + (i + g) * stride, len, pad);
                for (int v = 0; v < V; ++v) {
                    vu xb;
                    std::memcpy(&xb, row + v * W, sizeof xb);
                    const vf x = reinterpret_cast<vf>(xb ^ vsign); // the sum's sign taken as +
                    const vu t = reinterpret_cast<vu>(B + x);
                    const vu t1 = reinterpret_cast<vu>(B1 + x);
                    const vi k = reinterpret_cast<vi>(t - Bbits);
                    tie |= (t1 - t) ^ one;
                    kmin = kmin < k ? kmin : k;
                    kmax = kmax > k ? kmax : k;
                    K += reinterpret_cast<vu>(k);
                    P += reinterpret_cast<vu>(k > 0 ? k : vi{});
                }
            }
            u32 anyTie = 0, k = 0, p = 0;
            std::int32_t lo = 0x7fffffff, hi = -0x7fffffff;
            for (int l = 0; l < W; ++l) {
                anyTie |= tie[l];
                k += K[l];
                p += P[l];
                lo = kmin[l] < lo ? kmin[l] : lo;
                hi = kmax[l] > hi ? kmax[l] : hi;
            }
            // Every count inside (-2^22, 2^22): at most 128 of them, so the
            // wrapped 32-bit sums are the true ones.
            const std::int64_t kSum = static_cast<std::int32_t>(k);
            const std::int64_t pSum = static_cast<std::int32_t>(p);
            const bool ok = anyTie == 0 && lo > -0x400000 && hi < 0x400000 && A + (kSum - pSum) >= 0x800001 &&
                            A + pSum <= 0xffffff;
            if (ok) [[likely]] {
                A += kSum;
                i += n;
                group = GroupRows;
                continue;
            }
            if (n > 1) {
                group = 1;
                continue;
            }
            if (anyTie != 0 && lo > -0x400000 && hi < 0x400000) {
                // Counts valid, ties to resolve: the row again, keeping
                // every count and difference.
                const float* row = Row32(base + i * stride, len, pad);
                std::int32_t ks[32], ds[32];
                for (int v = 0; v < V; ++v) {
                    vu xb;
                    std::memcpy(&xb, row + v * W, sizeof xb);
                    const vf x = reinterpret_cast<vf>(xb ^ vsign);
                    const vu t = reinterpret_cast<vu>(B + x);
                    const vu t1 = reinterpret_cast<vu>(B1 + x);
                    const vi kv = reinterpret_cast<vi>(t - Bbits);
                    const vi dv = reinterpret_cast<vi>(t1 - t);
                    std::memcpy(ks + v * W, &kv, sizeof kv);
                    std::memcpy(ds + v * W, &dv, sizeof dv);
                }
                std::uint32_t odd = 0, tieBits = 0, two = 0;
                for (int e = 0; e < 32; ++e) {
                    odd |= static_cast<std::uint32_t>(ks[e] & 1) << e;
                    tieBits |= static_cast<std::uint32_t>(ds[e] != 1) << e;
                    two |= static_cast<std::uint32_t>(ds[e] == 2) << e;
                }
                const std::int64_t ties = __builtin_popcount(tieBits);
                const std::int64_t adj = TieAdjustment(static_cast<std::uint64_t>(A), odd, tieBits, two);
                if (A + (kSum - pSum) - ties >= 0x800001 && A + pSum + ties <= 0xffffff) {
                    A += kSum + adj;
                    ++i;
                    group = GroupRows;
                    continue;
                }
            }
            acc = FloatOf(sign | ((ex << 23) + static_cast<u32>(A - 0x800000)));
            acc = RowSum(acc, base + i * stride, len);
            ++i;
            oneByOne = true;
            break;
        }
        if (!oneByOne)
            acc = FloatOf(sign | ((ex << 23) + static_cast<u32>(A - 0x800000)));
    }
    return acc;
}

// The double sum of squares with W / 2 lanes of doubles: as SumRows, with
// |sum| = A units of u = 2^(ex - 1075), A in [2^52, 2^53), B = 1.5 x 2^e.
// The squares are never negative: every valid count lies in [0, 2^51), and
// the partial sums only grow, so the row's total bounds them all. Ties are
// common here (the squares of floats end in a few fixed bit positions), so
// the rows go one at a time, keeping their counts for TieAdjustment.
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
        if (ex == 0 || ex > 2046) {
            acc = RowSquareSum(acc, base + i * stride, len);
            ++i;
            continue;
        }
        const u64 bBits = (ex << 52) | (1ULL << 51);
        const vd B = vd{} + DoubleOf(bBits);
        const vd B1 = vd{} + DoubleOf(bBits + 1);
        const vq Bbits = vq{} + bBits; // bit patterns subtract as unsigned (wrapping)
        const vq one = vq{} + 1u;
        u64 A = (ab & 0xfffffffffffffULL) | (1ULL << 52);
        bool oneByOne = false;
        for (; i < rows; ++i) {
            const float* row = Row32(base + i * stride, len, pad);
            std::int64_t ks[32], ds[32];
            vq K = vq{}, range = vq{}, tie = vq{};
            for (int v = 0; v < V; ++v) {
                vh xf;
                std::memcpy(&xf, row + v * D, sizeof xf);
                const vd x = __builtin_convertvector(xf, vd);
                const vd q = x * x; // exact
                const vq t = reinterpret_cast<vq>(B + q);
                const vq t1 = reinterpret_cast<vq>(B1 + q);
                const vl kv = reinterpret_cast<vl>(t - Bbits);
                const vl dv = reinterpret_cast<vl>(t1 - t);
                std::memcpy(ks + v * D, &kv, sizeof kv);
                std::memcpy(ds + v * D, &dv, sizeof dv);
                tie |= reinterpret_cast<vq>(dv) ^ one;
                range |= reinterpret_cast<vq>(kv);
                K += reinterpret_cast<vq>(kv);
            }
            u64 anyTie = 0, k = 0, r = 0;
            for (int l = 0; l < D; ++l) {
                anyTie |= tie[l];
                k += K[l];
                r |= range[l];
            }
            // Every count below 2^51 (their OR is): at most 32 of them.
            if (r < (1ULL << 51)) [[likely]] {
                if (anyTie != 0) {
                    std::uint32_t odd = 0, tieBits = 0, two = 0;
                    for (int e = 0; e < 32; ++e) {
                        odd |= static_cast<std::uint32_t>(ks[e] & 1) << e;
                        tieBits |= static_cast<std::uint32_t>(ds[e] != 1) << e;
                        two |= static_cast<std::uint32_t>(ds[e] == 2) << e;
                    }
                    k += static_cast<u64>(TieAdjustment(A, odd, tieBits, two)); // never below 0 in all
                }
                if (A + k <= 0x1fffffffffffffULL) [[likely]] {
                    A += k;
                    continue;
                }
            }
            acc = DoubleOf((ex << 52) + (A - (1ULL << 52)));
            acc = RowSquareSum(acc, base + i * stride, len);
            ++i;
            oneByOne = true;
            break;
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
