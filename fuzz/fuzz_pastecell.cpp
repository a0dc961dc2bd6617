// Fuzz target: a pasted cell's reading under several regional symbol sets.
// Beyond "no crash": a cell read as a number gives a text in the typed form,
// which ParseNum reads whole (appending a character that cannot continue a
// number changes nothing) and which is itself read back unchanged as typed;
// a cell read as typed is read the same under every symbol set, and, when it
// holds only ASCII, to the value ParseNum reads from it as it stands.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "assay/NumberText.h"
#include "assay/PastedNumber.h"

using namespace valorin;

namespace {

void Check(bool ok, const char* what, std::string_view text)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_pastecell: %s (text \"%.*s\")\n", what, int(text.size()), text.data());
        std::abort();
    }
}

const DisplaySymbols Symbols[] = {{".", ","}, {",", "."}, {",", "\xE2\x80\xAF"}, {".", "\xE2\x80\x99"}, {".", ""}};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const PastedCell asTyped = ReadPastedCell(text, {".", ""});
    bool ascii = true;
    for (char ch : text)
        ascii = ascii && static_cast<unsigned char>(ch) < 0x80;
    if (asTyped.kind == PastedCell::Number && ascii)
        Check(ParseNum(asTyped.typed) == ParseNum(text), "a typed cell reads to another value", text);
    for (const DisplaySymbols& sym : Symbols) {
        const PastedCell c = ReadPastedCell(text, sym);
        if (asTyped.kind != PastedCell::NotNumber)
            Check(c.kind == asTyped.kind && c.typed == asTyped.typed, "a typed cell reads differently by region", text);
        if (c.kind != PastedCell::Number) {
            Check(c.typed.empty(), "a cell that is no number has a text", text);
            continue;
        }
        Check(!c.typed.empty(), "a number without its text", text);
        const PastedCell again = ReadPastedCell(c.typed, {".", ""});
        Check(again.kind == PastedCell::Number && again.typed == c.typed, "the typed form does not read back", c.typed);
        Check(ParseNum(c.typed) == ParseNum(c.typed + "x"), "ParseNum stops inside the typed form", c.typed);
    }
    return 0;
}
