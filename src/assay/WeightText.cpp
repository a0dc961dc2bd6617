#include "assay/WeightText.h"

#include <charconv>
#include <cmath>

#include "assay/NumberText.h"

namespace valorin {

namespace {
bool readsBack(const std::string& text, float w)
{
    return ToStoredFloat(ParseNum(text)) == w;
}
} // namespace

std::string WeightText(float w)
{
    if (std::isnan(w))
        return "nan";
    if (std::isinf(w))
        return w < 0 ? "-inf" : "inf";
    const DisplaySymbols plain{".", ""};
    std::string text = FmtValue(w, plain);
    if (readsBack(text, w))
        return text;
    // A float is a finite binary fraction: its exact decimal expansion has at
    // most 149 decimals, so the loop always ends with a text that reads back.
    for (int decimals = 4; decimals <= 149; ++decimals) {
        char buf[200];
        const auto res = std::to_chars(buf, buf + sizeof buf, static_cast<double>(w), std::chars_format::fixed, decimals);
        text.assign(buf, res.ptr);
        if (readsBack(text, w))
            break;
    }
    while (text.back() == '0' && text[text.size() - 2] != '.')
        text.pop_back();
    return text;
}

} // namespace valorin
