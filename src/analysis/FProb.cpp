#include "analysis/FProb.h"

#include <algorithm>
#include <cmath>

#include "assay/Checked.h"

namespace valorin {

namespace {

constexpr double Pi11 = 3.14159265359;

// The negative binomial series 1 + T_1 + T_2 + ... in 32-bit steps:
// T = ((T x z) x (other + i - 2)) / i, then S = S + T, for i = 2, 4, ..., last.
//
// While no step leaves the float range the steps are done in float: the
// product or quotient of two floats rounded once is the same as their double
// result rounded to a float (the integers here are exact floats), and it
// overflows to infinity exactly when that rounding would. A step that leaves
// the float range hands over, from the same term, to the general form with
// Round32, where the values go on in double.
//
// Early end, with the same result: once a term T >= 0 no longer changes S
// (S + T rounds to S) and no later term can exceed T, no later addition can
// change S either (rounding is monotonic). Later terms cannot exceed T when
// T = 0, or when z >= 0 and every later ratio z x (other + i) / (i + 2),
// bounded by rho = z x max((other + i) / (i + 2), 1), stays below 1 by more
// than three float roundings can add ((1 + 2^-24)^3 < 1 + 2^-21; the test
// uses 2^-20).
double Series32(double z, int other, int last)
{
    float S = 1.0f, T = 1.0f;
    const float zf = static_cast<float>(z); // z is a 32-bit value already
    int i = 2;
    for (; i <= last; i += 2) {
        const float t = ((T * zf) * static_cast<float>(other + i - 2)) / static_cast<float>(i);
        const float s = S + t;
        if (!std::isfinite(t) || !std::isfinite(s)) [[unlikely]]
            break; // this term leaves the float range: redo it below
        if (s == S) {
            if (t == 0.0f)
                return S;
            if (t > 0.0f && zf >= 0.0f) {
                const double rho = z * std::max((other + i) / static_cast<double>(i + 2), 1.0);
                if (rho < 1 - 0x1p-20)
                    return S;
            }
        }
        T = t;
        S = s;
    }
    double Sw = S, Tw = T;
    bool wideS = false, wideT = false;
    for (; i <= last; i += 2) {
        Tw = Round32(Tw * z, wideT);
        Tw = Round32(Tw * (other + i - 2), wideT);
        Tw = Round32(Tw / i, wideT);
        wideS = wideS || wideT;
        Sw = Round32(Sw + Tw, wideS);
    }
    return Sw;
}

// df1 even.
double EvenNumerator(int df1, int df2, double F)
{
    const double x = f32(Div(df1, Add(df1, Div(df2, F))));
    const double S = Series32(x, df2, df1 - 2);
    return Mul(S, Pow(f32(1 - x), df2 / 2.0));
}

// df1 odd, df2 even.
double OddEven(int df1, int df2, double F)
{
    const double y = f32(Div(df2, Add(df2, Mul(df1, F))));
    const double S = Series32(y, df1, df2 - 2);
    return Sub(1, Mul(S, Pow(f32(1 - y), df1 / 2.0)));
}

// df1 odd, df2 odd.
double BothOdd(int df1, int df2, double F)
{
    const double theta = std::atan(Sqrt(Div(Mul(df1, F), df2)));
    const double cs = std::cos(theta);
    const double sn = std::sin(theta);
    const double theta2 = theta / 2;

    double A = 0;
    double T = (sn * cs) / 2;
    const double cs2 = cs * cs;
    // Early end, with the same result: a term of 0 stays 0, so A and T are
    // final. Without the B loop (df1 = 1) T is not used after this loop (it
    // is multiplied by B = 0), and once A + T rounds to A while the terms
    // can only shrink (every ratio i / (i + 1) x cs^2 below 1 by more than
    // three double roundings can add), A is final too.
    const bool onlyA = df1 < 3 && cs2 < 1 - 0x1p-40;
    for (int i = 2; i <= df2 - 1; i += 2) {
        if (T == 0 || (onlyA && A + T == A))
            break;
        A = A + T;
        T = ((T * i) / (i + 1)) * cs2;
    }

    double B = 0, w = 1;
    bool wideB = false, wideW = false;
    const double sn2 = sn * sn;
    for (int i = 1; i <= df1 - 2; i += 2) {
        wideB = wideB || wideW;
        B = Round32(B + w, wideB);
        w = Round32(w * (i + df2), wideW);
        w = Round32(w / (i + 2), wideW);
        w = Round32(w * sn2, wideW); // the multiplication by sn^2 in double, then rounded
    }

    const double core = Sub(Sub(Mul(Mul(T, df2), B), theta2), A);
    return Add(1, Mul(Div(core, Pi11), 4));
}

} // namespace

float FProb(std::int16_t df1, std::int16_t df2, float F)
{
    double P;
    if (df1 % 2 == 0)
        P = EvenNumerator(df1, df2, F);
    else if (df2 % 2 != 0)
        P = BothOdd(df1, df2, F);
    else
        P = OddEven(df1, df2, F);
    return f32(P);
}

} // namespace valorin
