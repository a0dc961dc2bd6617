/*
 * Builds the data of the responses figure from the transformed responses in one pass per
 * preparation: each response and each dose mean is placed at its log dose, and the preparation
 * mean and the cross-products needed for a pooled slope are gathered on the way. A second pass
 * then gives each preparation a line with that common slope through its own mean point. An invalid
 * layout yields only the titles, and a slope that is not finite yields series without lines.
 */
#include "report/FigureData.h"

#include <cmath>

namespace valorin::report {

namespace {
std::string prepName(int s) { return s == 0 ? "Standard" : "Sample " + std::to_string(s); }
} // namespace

Figure FigureData(const Responses& y, double dilFactor)
{
    Figure fig;
    fig.title = "Responses and fitted parallel lines";
    fig.xTitle = "Log dose (ln, lowest dose 0)";
    fig.yTitle = y.linMode == 2 || y.linMode == 3 ? "Transformed response" : "Response";
    if (!y.valid)
        return fig;
    const int h = y.h, d = y.d, n = y.n;
    const double step = std::log(dilFactor);
    // The doses are evenly spaced from 0, so their mean is half the last one. For example, with d
    // = 3 and a factor of 2, x is 0, 0.693 and 1.386, and xMean is 0.693.
    const double xMean = (d - 1) * step / 2;

    // Dose means and preparation means; the common slope on the x scale is
    // sum over s and j of (x_j - mean x)(m(s, j) - P(s)) / (h sum over j of (x_j - mean x)^2).
    std::vector<double> prepMean(static_cast<std::size_t>(h));
    double sxy = 0, sxx = 0;
    for (int s = 0; s < h; ++s) {
        FigureSeries ser;
        ser.name = prepName(s);
        double ps = 0;
        for (int j = 1; j <= d; ++j) {
            const double x = (j - 1) * step;
            double t = 0;
            for (int r = 1; r <= n; ++r) {
                ser.px.push_back(x);
                ser.py.push_back(y.at(s, r, j));
                t += y.at(s, r, j);
            }
            ser.mx.push_back(x);
            ser.my.push_back(t / n);
            ps += t / n;
        }
        prepMean[static_cast<std::size_t>(s)] = ps / d;
        for (int j = 1; j <= d; ++j) {
            const double dx = (j - 1) * step - xMean;
            sxy += dx * (ser.my[static_cast<std::size_t>(j - 1)] - prepMean[static_cast<std::size_t>(s)]);
            // sxx is added once per preparation, which gives the factor h in the pooled slope's
            // denominator.
            sxx += dx * dx;
        }
        fig.series.push_back(std::move(ser));
    }
    // With one dilution, or a factor of 1, sxx is 0, and the slope is NaN or infinite. The series
    // already pushed keep their points and have hasLine false.
    const double slope = sxy / sxx;
    if (!std::isfinite(slope))
        return fig;
    const double x1 = (d - 1) * step;
    for (int s = 0; s < h; ++s) {
        FigureSeries& ser = fig.series[static_cast<std::size_t>(s)];
        const double p = prepMean[static_cast<std::size_t>(s)];
        ser.lineX0 = 0;
        // At x = xMean the line gives p, so it passes through the preparation's mean point.
        ser.lineY0 = p + slope * (0 - xMean);
        ser.lineX1 = x1;
        ser.lineY1 = p + slope * (x1 - xMean);
        ser.hasLine = std::isfinite(ser.lineY0) && std::isfinite(ser.lineY1);
    }
    return fig;
}

} // namespace valorin::report
