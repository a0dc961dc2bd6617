/*
 * Records the fields of a record that decide an analysis and later reports whether the record
 * still matches them. One shared parameter list fixes the order of params and unset. Numbers
 * compare by value with NaN equal to NaN, while weights and responses compare bit for bit, so any
 * changed bit counts as a change.
 */
#include "datafile/StoredSnapshot.h"

#include <bit>
#include <cmath>

namespace valorin {

namespace {

// Both functions take their order from this list, which keeps the snapshot's arrays aligned with
// the record's fields.
std::array<const TaggedNum*, 9> params(const AssayData& a)
{
    return {&a.SmpN, &a.RepN, &a.DilN, &a.AssayTyp, &a.AssayDes, &a.LinMin, &a.LinMax, &a.DilFactor, &a.StdPot};
}

// NaN equals NaN, and 0.0 equals -0.0, so neither counts as a change.
bool sameValue(double x, double y) { return x == y || (std::isnan(x) && std::isnan(y)); }

} // namespace

StoredSnapshot TakeSnapshot(const AssayData& a)
{
    StoredSnapshot s;
    const auto p = params(a);
    for (std::size_t i = 0; i < p.size(); ++i) {
        s.params[i] = p[i]->value();
        s.unset[i] = p[i]->isUnset();
    }
    s.linMode = a.LinMode;
    // MaxPrep is inclusive, so MaxPrep + 1 weights are stored, each as its raw bits.
    for (int i = 0; i <= MaxPrep; ++i)
        s.weights[static_cast<std::size_t>(i)] = std::bit_cast<std::uint32_t>(a.SmpWeight(i));
    const auto& raw = a.RawDat.raw();
    s.responses.resize(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i)
        s.responses[i] = std::bit_cast<std::uint32_t>(raw[i]);
    return s;
}

bool StoredFieldsDiffer(const AssayData& a, const StoredSnapshot& s)
{
    const auto p = params(a);
    for (std::size_t i = 0; i < p.size(); ++i)
        if (p[i]->isUnset() != s.unset[i] || !sameValue(p[i]->value(), s.params[i]))
            return true;
    if (a.LinMode != s.linMode)
        return true;
    for (int i = 0; i <= MaxPrep; ++i)
        if (std::bit_cast<std::uint32_t>(a.SmpWeight(i)) != s.weights[static_cast<std::size_t>(i)])
            return true;
    const auto& raw = a.RawDat.raw();
    // A different count of responses counts as a change before any bit is compared.
    if (raw.size() != s.responses.size())
        return true;
    for (std::size_t i = 0; i < raw.size(); ++i)
        if (std::bit_cast<std::uint32_t>(raw[i]) != s.responses[i])
            return true;
    return false;
}

} // namespace valorin
