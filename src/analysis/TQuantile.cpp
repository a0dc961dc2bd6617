/*
 * Approximates the two-sided 5 % t point by adding the series terms to the normal point in
 * ascending powers, rounding to float only at the end.
 */
#include "analysis/TQuantile.h"

#include "assay/Checked.h"

namespace valorin {

float TQuantile(std::int16_t df)
{
    const double b = df;
    double t = 1.959964;
    t = t + Div(2.37228, Pow(b, 1));
    t = t + Div(2.82202, Pow(b, 2));
    t = t + Div(2.56449, Pow(b, 3));
    t = t + Div(1.51956, Pow(b, 4));
    t = t + Div(1.02579, Pow(b, 5));
    t = t + Div(0.4421, Pow(b, 7));
    return f32(t);
}

} // namespace valorin
