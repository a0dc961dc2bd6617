// Fuzz target: the .vld decoder over arbitrary bytes.
// Checks beyond "no crash": a refused image leaves the record exactly as it
// was and says why; an accepted image, written back over itself, gives the
// same bytes (nothing is lost or moved between load and save).
// Each input is decoded twice: as it is (the length check) and padded with
// zeros to the layout's length (so that short inputs reach the fields).
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "datafile/VldImage.h"
#include "datafile/VldLayout.h"

using namespace valorin;

namespace {

void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_loader: %s\n", what);
        std::abort();
    }
}

bool SameTagged(const TaggedNum& a, const TaggedNum& b)
{
    return a.kind() == b.kind()
           && std::bit_cast<std::uint64_t>(a.value()) == std::bit_cast<std::uint64_t>(b.value());
}

bool SameStored(const AssayData& a, const AssayData& b)
{
    return SameTagged(a.SmpN, b.SmpN) && SameTagged(a.RepN, b.RepN) && SameTagged(a.DilN, b.DilN)
           && SameTagged(a.AssayTyp, b.AssayTyp) && SameTagged(a.AssayDes, b.AssayDes)
           && a.LinMode == b.LinMode && SameTagged(a.LinMin, b.LinMin) && SameTagged(a.LinMax, b.LinMax)
           && SameTagged(a.DilFactor, b.DilFactor) && SameTagged(a.StdPot, b.StdPot)
           && std::memcmp(a.SmpWeight.raw().data(), b.SmpWeight.raw().data(), sizeof(float) * 32) == 0
           && std::memcmp(a.RawDat.raw().data(), b.RawDat.raw().data(), sizeof(float) * vld::RawDatCount) == 0
           && a.CommText == b.CommText;
}

// A record whose stored fields differ from anything a small input decodes to.
const AssayData& Sentinel()
{
    static const std::unique_ptr<AssayData> s = [] {
        auto a = std::make_unique<AssayData>();
        StartAssay(*a);
        a->SmpN = TaggedNum::I32(-77);
        a->RepN = TaggedNum::F32(0.5f);
        a->LinMode = 999;
        a->SmpWeight(3) = -3.0f;
        a->RawDat(5, 6, 7) = 42.0f;
        a->CommText = std::u32string(450, U'\u00E9');
        return a;
    }();
    return *s;
}

// A code-4 slot whose float is a NaN may come back with the quiet bit set
// (float -> double -> float); its four value bytes are left out of the
// comparison.
bool SkipByte(const std::vector<std::uint8_t>& img, std::size_t i)
{
    const std::size_t slots[] = {vld::SmpN,   vld::RepN,   vld::DilN,      vld::AssayTyp, vld::AssayDes,
                                 vld::LinMin, vld::LinMax, vld::DilFactor, vld::StdPot};
    for (std::size_t s : slots) {
        if (i < s + 2 || i >= s + 6 || img[s] != 4 || img[s + 1] != 0)
            continue;
        std::uint32_t bits = 0;
        std::memcpy(&bits, &img[s + 2], 4); // little-endian host
        if ((bits & 0x7F800000u) == 0x7F800000u && (bits & 0x007FFFFFu) != 0)
            return true;
    }
    return false;
}

void DecodeOne(const std::vector<std::uint8_t>& img)
{
    static const std::unique_ptr<AssayData> a = std::make_unique<AssayData>();
    *a = Sentinel();
    const VldResult r = DecodeAssay(img, *a);
    if (!r.ok) {
        Check(r.reason.rfind("not a Valorin data file: ", 0) == 0, "refusal without the usual reason");
        Check(SameStored(*a, Sentinel()), "a refused image changed the record");
        return;
    }
    Check(img.size() >= vld::FileSize, "accepted an image shorter than the layout");
    Check(a->CommText.size() == vld::CommBytes, "comment not 450 characters");
    std::vector<std::uint8_t> again = img;
    EncodeAssay(*a, again);
    Check(again.size() == img.size(), "writing back changed the length");
    if (std::memcmp(again.data(), img.data(), img.size()) == 0)
        return;
    for (std::size_t i = 0; i < img.size(); ++i)
        if (again[i] != img[i] && !SkipByte(img, i))
            Check(false, "writing back an accepted image changed a byte");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> img(data, data + size);
    DecodeOne(img);
    if (img.size() < vld::FileSize) {
        img.resize(vld::FileSize, 0);
        DecodeOne(img);
    }
    return 0;
}
