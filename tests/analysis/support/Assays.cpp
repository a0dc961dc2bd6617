/*
 * Builds assay records for tests. NewAssay fills a started record with fixed settings,
 * SetResponses copies one preparation's responses from a flat list, and WorkedExample combines the
 * two for a standard and one sample.
 */
#include "Assays.h"

#include <vector>

using namespace valorin;

std::unique_ptr<AssayData> NewAssay(int smpN, int repN, int dilN, int design)
{
    auto a = std::make_unique<AssayData>();
    StartAssay(*a);
    a->SmpN = TaggedNum::F64(smpN);
    // For a Latin square the replica count is derived: smpN 1 and dilN 3 give (1 + 1) x 3 = 6, and
    // repN is ignored.
    a->RepN = TaggedNum::F64(design == 3 ? (smpN + 1) * dilN : repN);
    a->DilN = TaggedNum::F64(dilN);
    a->AssayTyp = TaggedNum::I16(1);
    a->AssayDes = TaggedNum::I16(static_cast<std::int16_t>(design));
    a->LinMode = 1;
    a->LinMin = TaggedNum::F64(0);
    a->LinMax = TaggedNum::F64(3);
    a->DilFactor = TaggedNum::F64(2);
    a->StdPot = TaggedNum::F64(1);
    return a;
}

void SetResponses(AssayData& a, int s, int reps, std::initializer_list<float> values)
{
    const int d = a.DilN.toInt();
    std::vector<float> v(values);
    for (int r = 1; r <= reps; ++r)
        for (int j = 1; j <= d; ++j)
            a.RawDat(s, r, j) = v.at(static_cast<std::size_t>((r - 1) * d + (j - 1)));
}

std::unique_ptr<AssayData> WorkedExample()
{
    auto a = NewAssay(1, 2, 3);
    // Preparation 0 is the standard and preparation 1 the sample.
    SetResponses(*a, 0, 2, {12, 18, 25, 13, 19, 24});
    SetResponses(*a, 1, 2, {14, 21, 27, 15, 20, 28});
    return a;
}
