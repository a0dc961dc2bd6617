/*
 * Gives every stored field of an assay record a value derived from a seed, and finds the first
 * stored field in which two records differ. A round-trip test fills a record with FillDistinct,
 * writes and reads it, and passes both records to StoredDiff, which names the first mismatch or
 * returns an empty text.
 */
#include "StoredFields.h"

#include <bit>
#include <cstdint>

namespace valorin::test {

void FillDistinct(AssayData& a, int seed)
{
    StartAssay(a);
    const double s = seed;
    a.SmpN = TaggedNum::F64(3 + s);
    a.RepN = TaggedNum::I16(static_cast<std::int16_t>(-4 - seed));
    a.DilN = TaggedNum::I32(70000 + seed);
    a.AssayTyp = TaggedNum::F32(2.5f + static_cast<float>(seed));
    a.AssayDes = TaggedNum::I16(static_cast<std::int16_t>(4 + seed));
    a.LinMode = static_cast<std::int16_t>(-7 - seed);
    a.LinMin = TaggedNum::F64(-0.1 - s);
    // One step of 1e290 is far above the spacing of doubles near 1e300, so seeds 1 and 2 still
    // give distinct values.
    a.LinMax = TaggedNum::F64(1e300 + s * 1e290);
    a.DilFactor = TaggedNum::F32(1.0f / 3.0f + static_cast<float>(seed));
    a.StdPot = TaggedNum::I32(-123456789 - seed);
    for (int p = 0; p <= MaxPrep; ++p)
        a.SmpWeight(p) = 0.375f + static_cast<float>(p * 7 + seed);
    auto& r = a.RawDat.raw();
    for (std::size_t i = 0; i < r.size(); ++i) {
        const float v = static_cast<float>(i) * 0.25f + static_cast<float>(seed) + 0.5f;
        // Alternating signs: with seed 2, element 0 is 2.5 and element 1 is -2.75.
        r[i] = (i % 2) ? -v : v;
    }
    std::u32string c = U"Zeile eins\r\nligne 2: \u00E9t\u00E9, \u00FC\u00DF, \u20AC 12 \u2026 #";
    c += static_cast<char32_t>(U'A' + seed % 26);
    // Pads with spaces to exactly CommWidth characters, so CommWidth must be at least c.size().
    a.CommText = c + std::u32string(CommWidth - c.size(), U' ');
}

namespace {

std::string TaggedDiff(const char* name, const TaggedNum& x, const TaggedNum& y)
{
    if (x.kind() != y.kind())
        return std::string(name) + ": kind " + std::to_string(int(x.kind())) + " vs "
               + std::to_string(int(y.kind()));
    // Comparing bits, not values, tells -0.0 from 0.0 and lets equal NaNs match; value() must be
    // eight bytes wide for this cast.
    if (std::bit_cast<std::uint64_t>(x.value()) != std::bit_cast<std::uint64_t>(y.value()))
        return std::string(name) + ": value " + std::to_string(x.value()) + " vs " + std::to_string(y.value());
    return {};
}

} // namespace

std::string StoredDiff(const AssayData& a, const AssayData& b)
{
    const struct {
        const char* name;
        // A member pointer lets one loop check all nine tagged fields in order.
        TaggedNum AssayData::*f;
    } tagged[] = {{"SmpN", &AssayData::SmpN},         {"RepN", &AssayData::RepN},
                  {"DilN", &AssayData::DilN},         {"AssayTyp", &AssayData::AssayTyp},
                  {"AssayDes", &AssayData::AssayDes}, {"LinMin", &AssayData::LinMin},
                  {"LinMax", &AssayData::LinMax},     {"DilFactor", &AssayData::DilFactor},
                  {"StdPot", &AssayData::StdPot}};
    for (const auto& t : tagged) {
        const std::string d = TaggedDiff(t.name, a.*t.f, b.*t.f);
        if (!d.empty())
            return d;
    }
    if (a.LinMode != b.LinMode)
        return "LinMode: " + std::to_string(a.LinMode) + " vs " + std::to_string(b.LinMode);
    for (int p = 0; p <= MaxPrep; ++p)
        if (std::bit_cast<std::uint32_t>(a.SmpWeight(p)) != std::bit_cast<std::uint32_t>(b.SmpWeight(p)))
            return "SmpWeight(" + std::to_string(p) + ")";
    if (a.CommText != b.CommText)
        return "CommText";
    const auto& ra = a.RawDat.raw();
    const auto& rb = b.RawDat.raw();
    // Uses ra's length for both arrays, so the two raw arrays must be the same size.
    for (std::size_t i = 0; i < ra.size(); ++i)
        if (std::bit_cast<std::uint32_t>(ra[i]) != std::bit_cast<std::uint32_t>(rb[i]))
            return "RawDat element " + std::to_string(i);
    return {};
}

} // namespace valorin::test
