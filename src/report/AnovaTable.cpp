/*
 * Builds an analysis-of-variance table from a block of assay responses, with p-values from the F
 * distribution through FUpperTail. AnovaTable first takes the grand mean, the dose means and the
 * preparation means with compensated sums. It then splits the total sum of squares into
 * preparations, treatments, regression, non-parallelism and non-linearity, plus either blocks or
 * the rows and columns of a square, depending on the design code. The residual follows, either by
 * direct sum or by subtraction. Each tested row gets its mean square divided by the residual mean
 * square as F, and its upper-tail probability.
 */
#include "report/AnovaTable.h"

#include <cmath>
#include <limits>

#include <boost/math/distributions/fisher_f.hpp>

namespace valorin::report {

namespace {

// Compensated (Neumaier) sum: the sums of squares below add thousands of
// terms of very different sizes.
class Sum {
public:
    // The low-order bits lost when t is rounded are recovered into c_ from whichever operand is
    // larger. Example: with s_ = 1e16 and v = 1, t rounds to 1e16 and c_ gains 1, which a plain
    // sum would drop.
    void add(double v)
    {
        const double t = s_ + v;
        if (std::fabs(s_) >= std::fabs(v))
            c_ += (s_ - t) + v;
        else
            c_ += (v - t) + s_;
        s_ = t;
    }
    double value() const { return s_ + c_; }

private:
    double s_ = 0, c_ = 0;
};

double sq(double v) { return v * v; }

using FPolicy = boost::math::policies::policy<
    boost::math::policies::domain_error<boost::math::policies::ignore_error>,
    boost::math::policies::overflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::underflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::evaluation_error<boost::math::policies::ignore_error>,
    boost::math::policies::pole_error<boost::math::policies::ignore_error>>;

} // namespace

double FUpperTail(double f, int df1, int df2)
{
    // A NaN statistic or a degree of freedom below 1 has no probability and yields NaN.
    if (std::isnan(f) || df1 < 1 || df2 < 1)
        return std::numeric_limits<double>::quiet_NaN();
    if (f <= 0)
        return 1.0;
    if (std::isinf(f))
        return 0.0;
    const boost::math::fisher_f_distribution<double, FPolicy> dist(df1, df2);
    // complement computes the upper tail directly rather than as 1 - cdf, keeping small p-values
    // from cancelling to zero. FPolicy makes boost return a value instead of throwing.
    return boost::math::cdf(boost::math::complement(dist, f));
}

std::vector<AnovaRow> AnovaTable(const Responses& y)
{
    std::vector<AnovaRow> rows;
    // Responses not marked valid give an empty table rather than rows of NaN.
    if (!y.valid)
        return rows;
    const int h = y.h, d = y.d, n = y.n;
    const double N = static_cast<double>(h) * d * n;

    // Grand mean, dose means m(s, j), preparation means P(s): first n slotCount.
    Sum g;
    // m is laid out preparation by preparation with j one-based. Example: with d = 3, the mean of
    // s = 1, j = 2 sits at index 4.
    std::vector<double> m(static_cast<std::size_t>(h * d)), P(static_cast<std::size_t>(h));
    for (int s = 0; s < h; ++s) {
        Sum ps;
        for (int j = 1; j <= d; ++j) {
            Sum t;
            for (int r = 1; r <= n; ++r) {
                t.add(y.at(s, r, j));
                g.add(y.at(s, r, j));
            }
            m[static_cast<std::size_t>(s * d + j - 1)] = t.value() / n;
            ps.add(m[static_cast<std::size_t>(s * d + j - 1)]);
        }
        P[static_cast<std::size_t>(s)] = ps.value() / d;
    }
    const double mean = g.value() / N;
    auto M = [&](int s, int j) { return m[static_cast<std::size_t>(s * d + j - 1)]; };

    Sum tot, treat, prep;
    for (int s = 0; s < h; ++s) {
        prep.add(sq(P[static_cast<std::size_t>(s)] - mean));
        for (int j = 1; j <= d; ++j) {
            treat.add(sq(M(s, j) - mean));
            for (int r = 1; r <= n; ++r)
                tot.add(sq(y.at(s, r, j) - mean));
        }
    }
    const double ssTot = tot.value();
    // Each dose mean stands for n responses, hence the factor n on its squared deviation.
    const double ssTreat = n * treat.value();
    const double ssPrep = static_cast<double>(n) * d * prep.value();

    // Linear contrasts with the coefficients c(j) = 2j - d - 1, whose
    // squares add up to (d^3 - d) / 3.
    const double c2 = (static_cast<double>(d) * d * d - d) / 3;
    // C(s) is each preparation's linear contrast. Example: with d = 3 the coefficients are -2, 0,
    // 2, and their squares add up to 8 = (27 - 3) / 3.
    std::vector<double> C(static_cast<std::size_t>(h));
    Sum cAll;
    for (int s = 0; s < h; ++s) {
        Sum c;
        for (int j = 1; j <= d; ++j)
            c.add((2.0 * j - d - 1) * M(s, j));
        C[static_cast<std::size_t>(s)] = c.value();
        cAll.add(c.value());
    }
    const double cMean = cAll.value() / h;
    Sum np, lin;
    for (int s = 0; s < h; ++s) {
        const double cs = C[static_cast<std::size_t>(s)];
        np.add(sq(cs - cMean));
        // Departure of the dose means from the preparation's own line.
        for (int j = 1; j <= d; ++j)
            lin.add(sq(M(s, j) - P[static_cast<std::size_t>(s)] - cs / c2 * (2.0 * j - d - 1)));
    }
    // cMean is the contrast of the common slope across preparations; non-parallelism below is the
    // spread of each C(s) around it.
    const double ssReg = n * h * sq(cMean) / c2;
    const double ssNonPar = n * np.value() / c2;
    // This is the departure of each preparation's dose means from its own straight line, times n
    // responses per mean.
    const double ssLin = n * lin.value();

    // Blocks, rows and columns, and the residual.
    const double hd = static_cast<double>(h) * d;
    double ssBlock = 0, ssRows = 0, ssCols = 0, ssRes = 0;
    // Sized slotCount + 1 so that the one-based slot r indexes directly; entry 0 stays unused.
    std::vector<double> slotMean(static_cast<std::size_t>(y.slotCount + 1));
    for (int r = 1; r <= y.slotCount; ++r) {
        Sum t;
        for (int s = 0; s < h; ++s)
            for (int j = 1; j <= d; ++j)
                t.add(y.at(s, r, j));
        slotMean[static_cast<std::size_t>(r)] = t.value() / hd;
    }
    if (y.design == 3) {
        // Slots 1..k are the rows of the square, slotCount k+1..2k its columns.
        Sum rs, cs, ct;
        for (int r = 1; r <= n; ++r) {
            rs.add(sq(slotMean[static_cast<std::size_t>(r)] - mean));
            ct.add(slotMean[static_cast<std::size_t>(n + r)]);
        }
        const double colMean = ct.value() / n;
        for (int r = 1; r <= n; ++r)
            cs.add(sq(slotMean[static_cast<std::size_t>(n + r)] - colMean));
        ssRows = hd * rs.value();
        // Sum of the column totals' squares / k - the correction term, which
        // is the usual sum when the columns hold the rows' responses.
        ssCols = hd * cs.value() + N * (colMean - mean) * (colMean + mean);
        // The residual is whatever remains of the total after treatments, rows and columns have
        // been taken out.
        ssRes = ((ssTot - ssTreat) - ssRows) - ssCols;
    } else {
        Sum res;
        // Design 1 has no block term, so its residual is measured around the dose means alone and
        // ssBlock stays 0.
        const bool blocks = y.design != 1;
        Sum bs;
        if (blocks)
            for (int r = 1; r <= n; ++r)
                bs.add(sq(slotMean[static_cast<std::size_t>(r)] - mean));
        ssBlock = hd * bs.value();
        for (int s = 0; s < h; ++s)
            for (int j = 1; j <= d; ++j)
                for (int r = 1; r <= n; ++r) {
                    double e = y.at(s, r, j) - M(s, j);
                    if (blocks)
                        e = e - (slotMean[static_cast<std::size_t>(r)] - mean);
                    res.add(sq(e));
                }
        ssRes = res.value();
    }

    // Degrees of freedom.
    const int resDf = y.design == 1 ? h * d * (n - 1) : y.design == 3 ? (n - 1) * (n - 2) : (h * d - 1) * (n - 1);
    // With no residual degrees of freedom the mean square is NaN; add then attaches no F or p to
    // any row.
    const double resMs = resDf > 0 ? ssRes / resDf : std::numeric_limits<double>::quiet_NaN();

    auto add = [&](const char* name, int df, double ss, bool tested) {
        AnovaRow row;
        row.source = name;
        row.df = df;
        row.ss = ss;
        if (df > 0)
            row.ms = ss / df;
        // A row gets an F and a p only if it is tested, has a mean square (df > 0) and the
        // residual has degrees of freedom.
        if (tested && row.ms && resDf > 0) {
            row.f = *row.ms / resMs;
            row.p = FUpperTail(*row.f, df, resDf);
        }
        rows.push_back(row);
    };
    add("Preparations", h - 1, ssPrep, true);
    add("Regression", 1, ssReg, true);
    add("Non-parallelism", h - 1, ssNonPar, true);
    // With two doses a line fits the means exactly, so the row appears only for d > 2, with h * (d
    // - 2) degrees of freedom.
    if (d > 2)
        add("Non-linearity", h * (d - 2), ssLin, true);
    add("Treatments", h * d - 1, ssTreat, true);
    if (y.design == 2 || y.design == 4)
        add("Blocks", n - 1, ssBlock, true);
    if (y.design == 3) {
        add("Rows", n - 1, ssRows, true);
        add("Columns", n - 1, ssCols, true);
    }
    add("Residual error", resDf, ssRes, false);
    // Total is pushed directly: it carries df and ss but no mean square, F or p.
    AnovaRow total;
    total.source = "Total";
    total.df = h * d * n - 1;
    total.ss = ssTot;
    rows.push_back(total);
    return rows;
}

} // namespace valorin::report
