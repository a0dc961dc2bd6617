// Fuzz target: a byte image through everything a file meets in the program:
// the load (DecodeAssay), the main window's transfers (ShowLoadedAssay, the
// click rules, CaptureLayout, CaptureParams), the save's encoding, the
// analysis run, the report model and the reports of valorin-analyze (text
// and JSON).
//
// An input of the layout's length or more is the file itself. A shorter input
// patches a valid assay: its first two bytes choose the assay (design,
// linearisation, counts), then every four bytes are one patch
// (field, index low, index high, value) that puts a chosen value into a
// tagged slot (as a 16-bit or 32-bit integer, a float or a double), LinMode,
// a sample weight, a response, a comment character or any byte past the tagged slots (so that the
// patched image stays loadable). The values
// include NaN, the infinities, denormals, -0 and the extremes, so that they
// reach every field of the run.
//
// Beyond "no crash, no sanitizer report": a saved record reads back, and each
// report is written in full.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <sstream>
#include <vector>

#include "analysis/AnalysisRun.h"
#include "assay/Failure.h"
#include "assay/ParamForm.h"
#include "cli/FileReport.h"
#include "cli/Reports.h"
#include "report/Report.h"
#include "datafile/VldImage.h"
#include "datafile/VldLayout.h"

using namespace valorin;

namespace {

void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_analyze: %s\n", what);
        std::abort();
    }
}

constexpr double Specials[] = {
    0.0,
    -0.0,
    1.0,
    -1.0,
    std::numeric_limits<double>::quiet_NaN(),
    -std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
    FLT_TRUE_MIN,
    -FLT_TRUE_MIN,
    DBL_TRUE_MIN,
    FLT_MIN,
    DBL_MIN,
    FLT_MAX,
    -FLT_MAX,
    DBL_MAX,
    1e-300,
    1e300,
    0.5,
    2.0,
    3.0,
    100.0,
    1e-7,
    32768.0,
};
constexpr std::int32_t IntSpecials[] = {0, 1, -1, 2, 3, 4, 31, 32, 33, 255, 32767, -32768,
                                        65535, 2147483647, -2147483647 - 1, 1000000};

double Special(std::uint8_t v)
{
    return Specials[v % std::size(Specials)];
}
std::int32_t IntSpecial(std::uint8_t v)
{
    return IntSpecials[v % std::size(IntSpecials)];
}

template <class T>
void Put(std::vector<std::uint8_t>& img, std::size_t at, T v)
{
    std::memcpy(&img[at], &v, sizeof v); // little-endian host
}

// A tagged value of the chosen kind at a slot.
void PutTagged(std::vector<std::uint8_t>& img, std::size_t slot, int kind, std::uint8_t v)
{
    switch (kind) {
    case 0:
        Put<std::int16_t>(img, slot, 2);
        Put(img, slot + 2, static_cast<std::int16_t>(IntSpecial(v)));
        break;
    case 1:
        Put<std::int16_t>(img, slot, 3);
        Put(img, slot + 2, IntSpecial(v));
        break;
    case 2:
        Put<std::int16_t>(img, slot, 4);
        Put(img, slot + 2, static_cast<float>(Special(v)));
        break;
    default:
        Put<std::int16_t>(img, slot, 5);
        Put(img, slot + 2, Special(v));
        break;
    }
}

// A valid assay: design 1..3, linearisation 1..3, 1..3 samples, 2..4
// replicas (a Latin square: its own count), 2..4 dilutions, responses on
// parallel lines inside the angular transformation's 0..100.
std::vector<std::uint8_t> BaseImage(std::uint8_t b0, std::uint8_t b1)
{
    static const std::unique_ptr<AssayData> a = std::make_unique<AssayData>();
    *a = AssayData{};
    StartAssay(*a);
    const int design = 1 + b0 % 3, lin = 1 + (b0 / 3) % 3, smpN = 1 + (b0 / 9) % 3;
    const int dilN = 2 + b1 % 3, repN = design == 3 ? (smpN + 1) * dilN : 2 + (b1 / 3) % 3;
    a->SmpN = TaggedNum::F64(smpN);
    a->RepN = TaggedNum::F64(repN);
    a->DilN = TaggedNum::F64(dilN);
    a->AssayTyp = TaggedNum::I16(1);
    a->AssayDes = TaggedNum::I16(static_cast<std::int16_t>(design));
    a->LinMode = static_cast<std::int16_t>(lin);
    a->LinMin = TaggedNum::F64(0);
    a->LinMax = TaggedNum::F64(100);
    a->DilFactor = TaggedNum::F64(2);
    a->StdPot = TaggedNum::F64(1);
    for (int p = 0; p <= smpN; ++p)
        for (int r = 1; r <= repN; ++r)
            for (int d = 1; d <= dilN; ++d)
                a->RawDat(p, r, d) = static_cast<float>(20 + 8 * d + p + ((r * 7 + d * 3 + p * 5) % 5) * 0.25);
    std::vector<std::uint8_t> img;
    EncodeAssay(*a, img);
    return img;
}

std::vector<std::uint8_t> PatchedImage(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> img = BaseImage(size > 0 ? data[0] : 0, size > 1 ? data[1] : 0);
    constexpr std::size_t slots[] = {vld::SmpN,   vld::RepN,   vld::DilN,      vld::AssayTyp, vld::AssayDes,
                                     vld::LinMin, vld::LinMax, vld::DilFactor, vld::StdPot};
    for (std::size_t i = 2; i + 4 <= size; i += 4) {
        const std::uint8_t field = data[i] % 14, lo = data[i + 1], hi = data[i + 2], v = data[i + 3];
        const unsigned index = lo | (unsigned(hi) << 8);
        if (field < 9) {
            PutTagged(img, slots[field], lo % 4, v);
        } else if (field == 9) {
            Put(img, vld::LinMode, static_cast<std::int16_t>(IntSpecial(v)));
        } else if (field == 10) {
            Put(img, vld::SmpWeight + 4 * (index % 32), static_cast<float>(Special(v)));
        } else if (field == 11) { // a response of the first preparations, replicas and dilutions
            Put(img, vld::RawDatAt(lo % 4, 1 + hi % 32, 1 + (lo / 4) % 32), static_cast<float>(Special(v)));
        } else if (field == 12) {
            img[vld::CommText + index % vld::CommBytes] = v;
        } else { // any byte past the tagged slots, whose type codes stay valid
            img[vld::StdPot + vld::SlotSize + index * 3 % (vld::FileSize - vld::StdPot - vld::SlotSize)] = v;
        }
    }
    return img;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> img =
        size >= vld::FileSize ? std::vector<std::uint8_t>(data, data + size) : PatchedImage(data, size);

    // "Load Data" on a fresh program.
    std::vector<FileReport> reports(1);
    FileReport& r = reports[0];
    r.file = "fuzz.vld";
    r.data = std::make_unique<AssayData>();
    AssayData& a = *r.data;
    StartAssay(a);
    const VldResult loaded = DecodeAssay(img, a);
    if (!loaded) {
        Check(size >= vld::FileSize, "a patched valid assay was refused");
        return 0;
    }
    ParamForm form;
    ShowLoadedAssay(a, form);

    // The click rules and "Edit Data"'s layout capture, on copies.
    ParamForm clicked = form;
    ClickTyp(clicked);
    ClickLin(clicked);
    static const std::unique_ptr<AssayData> layout = std::make_unique<AssayData>();
    *layout = a;
    CaptureLayout(form, *layout);

    // "Save Data": captured, written, read back.
    CaptureParams(form, a);
    std::vector<std::uint8_t> saved = img;
    EncodeAssay(a, saved);
    static const std::unique_ptr<AssayData> back = std::make_unique<AssayData>();
    *back = AssayData{};
    Check(DecodeAssay(saved, *back).ok, "a saved record does not read back");

    // "Analyze".
    try {
        RunAnalysisSteps(a, r.window, DisplaySymbols{}, &r.details);
    } catch (const Failure& f) {
        r.outcome = Outcome::Failure;
        r.failureCode = f.code;
    }

    // The report model of a completed run: every text in it names a figure
    // that is not finite in words, never as "nan" or "inf".
    if (r.outcome == Outcome::Results) {
        report::ReportInput in;
        in.data = &a;
        in.details = &r.details;
        in.window = &r.window;
        in.runTime = "2026-01-01T00:00:00+00:00";
        in.user = "fuzz";
        const report::Report rep = report::BuildReport(in);
        const auto plain = [](const std::string& s) {
            for (const char* bad : {"nan", "-nan", "inf", "-inf"})
                Check(s != bad, "a report text is a bare non-finite figure");
        };
        for (const report::Section& sec : rep.sections)
            for (const report::Block& b : sec.blocks) {
                for (const std::string& l : b.lines)
                    plain(l);
                for (const auto& [label, value] : b.fields)
                    plain(value);
                for (const auto& row : b.table.rows)
                    for (const std::string& cell : row)
                        plain(cell);
            }
        Check(!report::ResultsText(rep).empty(), "no results text");
    }

    // The reports of valorin-analyze.
    std::ostringstream text, json;
    WriteTextReport(text, r);
    WriteJsonReport(json, reports);
    Check(text.good() && !text.str().empty(), "no text report");
    const std::string j = json.str();
    const std::size_t end = j.find_last_not_of(" \n");
    Check(json.good() && !j.empty() && j.front() == '[' && end != std::string::npos && j[end] == ']',
          "JSON report not written in full");
    return 0;
}
