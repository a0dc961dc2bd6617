// Fuzz target: the number text rules over arbitrary text.
// Beyond "no crash": ParseNum always gives a finite number and never -0;
// ParseWhole is its floor; NumText of the result reads back to the same
// number within its 15 significant digits (7 for a stored float), and an
// integer kind reads back exactly.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "assay/NumberText.h"

using namespace valorin;

namespace {

void Check(bool ok, const char* what, std::string_view text)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_parsenum: %s (text \"%.*s\")\n", what, int(text.size()), text.data());
        std::abort();
    }
}

// Within rel of the larger magnitude, or both in the subnormal range.
bool Near(double a, double b, double rel)
{
    return std::fabs(a - b) <= rel * std::fmax(std::fabs(a), std::fabs(b)) + 4 * DBL_TRUE_MIN;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const double v = ParseNum(text);
    Check(std::isfinite(v), "ParseNum gave a number that is not finite", text);
    Check(!(v == 0.0 && std::signbit(v)), "ParseNum gave -0", text);
    const double w = ParseWhole(text);
    Check(w == std::floor(v), "ParseWhole is not the floor of ParseNum", text);

    const std::string t = NumText(TaggedNum::F64(v));
    Check(!t.empty() && (t[0] == ' ' || t[0] == '-'), "NumText without its sign position", t);
    Check(Near(ParseNum(t), v, 1e-14), "NumText of a double does not read back", t);

    const float f = ToStoredFloat(v);
    Check(std::isfinite(f), "ToStoredFloat gave a float that is not finite", text);
    const std::string tf = NumTextF(f);
    Check(Near(ParseNum(tf), double(f), 1e-6), "NumText of a float does not read back", tf);

    if (w >= -2147483648.0 && w <= 2147483647.0) {
        const std::string ti = NumText(TaggedNum::I32(static_cast<std::int32_t>(w)));
        Check(ParseNum(ti) == w, "NumText of an integer does not read back", ti);
    }
    return 0;
}
