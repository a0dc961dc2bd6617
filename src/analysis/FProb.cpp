#include "analysis/FProb.h"

#include <cmath>

#include "assay/Checked.h"

namespace valorin {

namespace {

constexpr double Pi11 = 3.14159265359;

// The negative binomial series 1 + T_1 + T_2 + ... in 32-bit steps:
// T = ((T x z) x (other + i - 2)) / i, then S = S + T, for i = 2, 4, ..., last.
double Series32(double z, int other, int last)
{
    double S = 1, T = 1;
    bool wideS = false, wideT = false;
    for (int i = 2; i <= last; i += 2) {
        T = Round32(T * z, wideT);
        T = Round32(T * (other + i - 2), wideT);
        T = Round32(T / i, wideT);
        wideS = wideS || wideT;
        S = Round32(S + T, wideS);
    }
    return S;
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
    for (int i = 2; i <= df2 - 1; i += 2) {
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
