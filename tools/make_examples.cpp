// Writes the example assays of examples/ with the program's own capture and
// save: each example is described as the main window's parameter controls
// (a ParamForm) and its responses as typed into the editor, then captured
// and written exactly as "Save Data" does.
//   valorin-make-examples OUTDIR
#include <cstdio>
#include <string>

#include "assay/NumberText.h"
#include "assay/ParamForm.h"
#include "datafile/VldFile.h"

using namespace valorin;

namespace {

std::u32string text(const char* s)
{
    std::u32string out;
    for (; *s; ++s)
        out += static_cast<char32_t>(static_cast<unsigned char>(*s));
    return out;
}

// A response as the editor stores what was typed.
void put(AssayData& a, int p, int r, int d, const char* typed) { a.RawDat(p, r, d) = ToStoredFloat(ParseNum(typed)); }

bool save(const std::string& dir, const char* name, const ParamForm& form, AssayData& a)
{
    CaptureParams(form, a);
    const std::string path = dir + "/" + name;
    const VldResult r = WriteVldFile(path, a);
    if (!r) {
        std::fprintf(stderr, "%s\n", r.reason.c_str());
        return false;
    }
    std::printf("wrote %s\n", path.c_str());
    return true;
}

bool workedExample(const std::string& dir)
{
    AssayData a;
    StartAssay(a);
    ParamForm f; // one sample, two replicas, three dilutions, completely randomised, factor 2, potency 1
    f.TbxComm = text("Worked example: one sample, two replicas, three dilutions, completely randomised.");
    const char* std_[3][2] = {{"12", "13"}, {"18", "19"}, {"25", "24"}};
    const char* smp[3][2] = {{"14", "15"}, {"21", "20"}, {"27", "28"}};
    for (int d = 1; d <= 3; ++d)
        for (int r = 1; r <= 2; ++r) {
            put(a, 0, r, d, std_[d - 1][r - 1]);
            put(a, 1, r, d, smp[d - 1][r - 1]);
        }
    return save(dir, "worked-example.vld", f, a);
}

bool randomisedBlocks(const std::string& dir)
{
    AssayData a;
    StartAssay(a);
    ParamForm f;
    f.TxtSmpN = "2";
    f.TxtRepN = "4";
    f.Des = 2;
    f.txtPot = "100";
    f.TbxComm = text("Randomised blocks: two samples, four blocks (plates), three dilutions, potency of the standard 100 IU.");
    // Responses by block (replica) and dilution; each block holds every treatment once.
    const char* resp[3][3][4] = {
        {{"10.2", "11.6", "9.4", "10.9"}, {"18.5", "18.6", "17.1", "18.9"}, {"26.0", "27.4", "25.5", "26.8"}},
        {{"11.6", "12.9", "11.5", "12.5"}, {"20.2", "20.5", "19.0", "20.6"}, {"27.8", "29.1", "27.6", "28.3"}},
        {{"8.6", "10.1", "8.4", "8.8"}, {"16.9", "17.2", "15.8", "17.4"}, {"24.9", "25.3", "23.7", "25.2"}},
    };
    for (int p = 0; p <= 2; ++p)
        for (int d = 1; d <= 3; ++d)
            for (int r = 1; r <= 4; ++r)
                put(a, p, r, d, resp[p][d - 1][r - 1]);
    // Sample 2 was weighed in at 1.25 times the standard's amount.
    a.SmpWeight(2) = 1.25f;
    return save(dir, "randomised-blocks.vld", f, a);
}

bool latinSquare(const std::string& dir)
{
    AssayData a;
    StartAssay(a);
    ParamForm f;
    f.TxtSmpN = "1";
    f.TxtDilN = "2";
    f.Des = 3;
    f.TbxComm = text("Latin square: one sample, two dilutions, a 4 x 4 square. Replicas 1-4 hold each "
                     "treatment's responses by rows, replicas 5-8 the same responses by columns.");
    // Treatments t = 0..3: (standard, dil 1), (standard, dil 2), (sample, dil 1), (sample, dil 2).
    // Row r, column c of the square holds treatment (r + c) mod 4.
    const double level[4] = {20.0, 32.0, 22.5, 34.5};
    const double rowEffect[4] = {0.0, 1.0, -0.5, 0.4};
    const double colEffect[4] = {0.3, -0.6, 0.8, 0.0};
    const double noise[4][4] = {{0.4, -0.3, 0.6, -0.5}, {-0.6, 0.2, 0.1, 0.5}, {0.3, 0.5, -0.4, -0.2}, {0.1, -0.5, 0.3, 0.6}};
    char typed[32];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            const int t = (r + c) % 4;
            std::snprintf(typed, sizeof typed, "%.1f", level[t] + rowEffect[r] + colEffect[c] + noise[r][c]);
            const int prep = t / 2, dil = t % 2 + 1;
            put(a, prep, r + 1, dil, typed);     // by rows: slot = row
            put(a, prep, 4 + c + 1, dil, typed); // by columns: slot k + column
        }
    return save(dir, "latin-square.vld", f, a);
}

bool angular(const std::string& dir)
{
    AssayData a;
    StartAssay(a);
    ParamForm f;
    f.TxtRepN = "3";
    f.Lin = 2;
    f.MinMaxVisible = true;
    f.txtMin = "0";
    f.txtMax = "100";
    f.TbxComm = text("Angular transformation: responses are per cent of animals protected (0 to 100).");
    const char* resp[2][3][3] = {
        {{"18", "22", "20"}, {"44", "48", "45"}, {"73", "70", "76"}},
        {{"24", "27", "25"}, {"52", "55", "50"}, {"79", "81", "77"}},
    };
    for (int p = 0; p <= 1; ++p)
        for (int d = 1; d <= 3; ++d)
            for (int r = 1; r <= 3; ++r)
                put(a, p, r, d, resp[p][d - 1][r - 1]);
    return save(dir, "angular-transformation.vld", f, a);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: valorin-make-examples OUTDIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    return workedExample(dir) && randomisedBlocks(dir) && latinSquare(dir) && angular(dir) ? 0 : 1;
}
