/*
 * Converts between an AssayData record and the fixed byte image of a .vld file. EncodeAssay grows
 * the image to the layout's length and writes each field at its offset through the little-endian
 * helpers, leaving every uncovered byte as it was. DecodeAssay checks the length and every tagged
 * slot's type code before it assigns anything, so the record changes wholly or not at all. The
 * Slots table drives both directions for the nine tagged numbers, pairing each offset with the
 * member it fills and the name used in a refusal.
 */
#include "datafile/VldImage.h"

#include <array>
#include <bit>
#include <cstring>

#include "assay/NumberText.h"
#include "datafile/CodePage1252.h"
#include "datafile/VldLayout.h"

namespace valorin {

namespace {

// ---- little-endian bytes ----------------------------------------------------

void Put16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

void Put32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void Put64(std::uint8_t* p, std::uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint16_t Get16(const std::uint8_t* p)
{
    // Both bytes are promoted to int before the shift. Example: bytes 0x34, 0x12 give 0x1234.
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Written out byte by byte so that the compiler makes it one load.
std::uint32_t Get32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8
           | static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint64_t Get64(const std::uint8_t* p)
{
    std::uint64_t v = 0;
    // Starts from the last byte, so p[7] ends up in the top eight bits after the seven further
    // shifts.
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

// ---- tagged numbers ---------------------------------------------------------

// The type code, then the value in the width of its kind. The kinds hold
// values of their own range by construction, so the conversions are exact.
void PutTagged(std::uint8_t* p, const TaggedNum& v)
{
    // The type code is the kind's numeric value as a 16-bit word. An unset number writes only this
    // code and leaves the slot's other eight bytes untouched.
    Put16(p, static_cast<std::uint16_t>(v.kind()));
    switch (v.kind()) {
    case NumKind::Unset:
        break;
    case NumKind::Int16:
        // Going through int16_t then uint16_t keeps the two's complement bits. Example: -2 is
        // stored as 0xFFFE.
        Put16(p + 2, static_cast<std::uint16_t>(static_cast<std::int16_t>(v.value())));
        break;
    case NumKind::Int32:
        Put32(p + 2, static_cast<std::uint32_t>(static_cast<std::int32_t>(v.value())));
        break;
    case NumKind::Float:
        // The double is narrowed to float first, and those 32 bits are what is stored.
        Put32(p + 2, std::bit_cast<std::uint32_t>(static_cast<float>(v.value())));
        break;
    case NumKind::Double:
        Put64(p + 2, std::bit_cast<std::uint64_t>(v.value()));
        break;
    }
}

bool CodeAccepted(std::uint16_t code)
{
    // These are exactly the codes GetTagged can turn into a number; DecodeAssay refuses any other
    // code, the unset code 0 included.
    return code >= 2 && code <= 5;
}

// Only called for a slot whose code CodeAccepted.
TaggedNum GetTagged(const std::uint8_t* p)
{
    switch (Get16(p)) {
    case 2:
        // The unsigned word is read back as signed, so 0xFFFE becomes -2 again.
        return TaggedNum::I16(static_cast<std::int16_t>(Get16(p + 2)));
    case 3:
        return TaggedNum::I32(static_cast<std::int32_t>(Get32(p + 2)));
    case 4:
        return TaggedNum::F32(std::bit_cast<float>(Get32(p + 2)));
    default:
        return TaggedNum::F64(std::bit_cast<double>(Get64(p + 2)));
    }
}

struct Slot {
    std::size_t at;
    const char* name;
    TaggedNum AssayData::*field;
};

// The order here is the order DecodeAssay checks in, so a file with several bad slots is reported
// by the first one in this list.
constexpr std::array<Slot, 9> Slots = {{
    {vld::SmpN, "SmpN", &AssayData::SmpN},
    {vld::RepN, "RepN", &AssayData::RepN},
    {vld::DilN, "DilN", &AssayData::DilN},
    {vld::AssayTyp, "AssayTyp", &AssayData::AssayTyp},
    {vld::AssayDes, "AssayDes", &AssayData::AssayDes},
    {vld::LinMin, "LinMin", &AssayData::LinMin},
    {vld::LinMax, "LinMax", &AssayData::LinMax},
    {vld::DilFactor, "DilFactor", &AssayData::DilFactor},
    {vld::StdPot, "StdPot", &AssayData::StdPot},
}};

} // namespace

void EncodeAssay(const AssayData& a, std::vector<std::uint8_t>& image)
{
    // A longer image is left at its length, so the bytes past the layout survive the encode.
    if (image.size() < vld::FileSize)
        image.resize(vld::FileSize, 0);
    std::uint8_t* b = image.data();

    for (const Slot& s : Slots)
        PutTagged(b + s.at, a.*s.field);
    // LinMode is a bare word with no type code, which is why it is not one of the Slots.
    Put16(b + vld::LinMode, static_cast<std::uint16_t>(a.LinMode));

    const auto& w = a.SmpWeight.raw();
    for (std::size_t p = 0; p < w.size(); ++p)
        Put32(b + vld::SmpWeight + 4 * p, std::bit_cast<std::uint32_t>(w[p]));

    // The indexing below reads all CommBytes characters, relying on FixText returning exactly that
    // many.
    const std::u32string comm = FixText(a.CommText, vld::CommBytes);
    for (std::size_t i = 0; i < vld::CommBytes; ++i)
        b[vld::CommText + i] = ToCp1252(comm[i]);

    // raw() is already in file order: preparation fastest, then replica, then
    // dilution.
    const auto& r = a.RawDat.raw();
    static_assert(decltype(a.RawDat)::size == vld::RawDatCount);
    // The static_assert above ties this loop's length to RawDatCount, so the last float ends
    // exactly at the layout's last byte.
    for (std::size_t i = 0; i < r.size(); ++i)
        Put32(b + vld::RawDat + 4 * i, std::bit_cast<std::uint32_t>(r[i]));
}

VldResult DecodeAssay(std::span<const std::uint8_t> image, AssayData& a)
{
    // Check everything before the record is touched.
    if (image.size() < vld::FileSize)
        return VldResult::Fail("not a Valorin data file: it holds " + std::to_string(image.size())
                               + " bytes, fewer than the " + std::to_string(vld::FileSize)
                               + " of the layout");
    const std::uint8_t* b = image.data();
    for (const Slot& s : Slots) {
        const std::uint16_t code = Get16(b + s.at);
        // The reported byte is one-based: a bad LinMin at offset 60 is named as byte 61.
        if (!CodeAccepted(code))
            return VldResult::Fail("not a Valorin data file: the number " + std::string(s.name)
                                   + " at byte " + std::to_string(s.at + 1) + " has type code "
                                   + std::to_string(code) + ", not 2, 3, 4 or 5");
    }

    // The only step that can throw (out of memory) comes before the first
    // assignment, so a failure leaves the record as it was.
    std::u32string comm(vld::CommBytes, U' ');
    // The comment is built in a local first; the record is assigned from it only after every check
    // has passed.
    for (std::size_t i = 0; i < vld::CommBytes; ++i)
        comm[i] = FromCp1252(b[vld::CommText + i]);

    for (const Slot& s : Slots)
        a.*s.field = GetTagged(b + s.at);
    // The bare word is reinterpreted as signed, matching how EncodeAssay cast it.
    a.LinMode = static_cast<std::int16_t>(Get16(b + vld::LinMode));

    auto& w = a.SmpWeight.raw();
    for (std::size_t p = 0; p < w.size(); ++p)
        w[p] = std::bit_cast<float>(Get32(b + vld::SmpWeight + 4 * p));

    // Moving the finished string in cannot throw, so the record is never left half-assigned here.
    a.CommText = std::move(comm);

    auto& r = a.RawDat.raw();
    for (std::size_t i = 0; i < r.size(); ++i)
        r[i] = std::bit_cast<float>(Get32(b + vld::RawDat + 4 * i));
    return {};
}

} // namespace valorin
