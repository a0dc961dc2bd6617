/*
 * Reads pasted text line by line into response cells of a page, stopping at the first refused
 * cell, and tells whether a text is a single value.
 */
#include "ui/PasteBlock.h"

#include <algorithm>

#include "assay/PastedNumber.h"

namespace valorin {

namespace {

QString quoted(QStringView cell)
{
    // A long cell is cut for the message: a 30-character cell shows its first 24 characters and
    // then "...".
    constexpr qsizetype shown = 24;
    return QLatin1Char('"') + cell.left(shown).toString() + (cell.size() > shown ? QStringLiteral("...\"") : QStringLiteral("\""));
}

QString at(int dil, int rep) { return QStringLiteral("dilution %1, replica %2").arg(dil).arg(rep); }

// Longer than any number a spreadsheet or an instrument writes: such a cell
// is refused before it is read.
constexpr qsizetype MaxCellChars = 100;

qsizetype lineEnd(QStringView text, qsizetype from)
{
    for (qsizetype i = from; i < text.size(); ++i)
        if (text[i] == QLatin1Char('\r') || text[i] == QLatin1Char('\n'))
            return i;
    return text.size();
}

// The position after the line break at end (CR LF counts as one).
qsizetype afterBreak(QStringView text, qsizetype end)
{
    if (end >= text.size())
        return end;
    // So "1\r\n2" is two lines, while "1\n\n2" is three, with an empty middle line.
    if (text[end] == QLatin1Char('\r') && end + 1 < text.size() && text[end + 1] == QLatin1Char('\n'))
        return end + 2;
    return end + 1;
}

} // namespace

PasteBlock ReadPasteBlock(QStringView text, int dil, int rep, int dilN, int repN, const DisplaySymbols& regional)
{
    PasteBlock block;
    if (text.isEmpty()) {
        block.refusal = QStringLiteral("The clipboard holds no text.");
        return block;
    }
    const QString pastPage = QStringLiteral("The block runs past the page at %1: the page has %2 dilutions and %3 replicas.");
    int line = 0;
    // The loop ends once pos reaches the text's end, so a trailing break starts no new line: "1\n"
    // is one line.
    for (qsizetype pos = 0; pos < text.size(); ++line) {
        const qsizetype end = lineEnd(text, pos);
        const QStringView cells = text.mid(pos, end - pos);
        pos = afterBreak(text, end);
        const int d = dil + line;
        // Checked before any cell of the line: with dil 5 on a page of 6 dilutions, the third line
        // gives d 7 and is refused.
        if (d > dilN) {
            block.refusal = pastPage.arg(at(d, rep)).arg(dilN).arg(repN);
            return block;
        }
        // The separator is chosen for each line on its own.
        const QChar sep = cells.contains(QLatin1Char('\t')) ? QLatin1Char('\t') : QLatin1Char(';');
        int k = 0;
        // An empty line still gives one empty cell at replica rep, and a trailing separator gives
        // one more empty cell.
        for (qsizetype from = 0;; ++k) {
            qsizetype to = cells.indexOf(sep, from);
            if (to < 0)
                to = cells.size();
            const QStringView cell = cells.mid(from, to - from);
            const int r = rep + k;
            // With rep 3 on a page of 4 replicas, the line "1\t2\t3" reaches r 5 at its third cell
            // and is refused.
            if (r > repN) {
                block.refusal = pastPage.arg(at(d, r)).arg(dilN).arg(repN);
                return block;
            }
            if (cell.size() > MaxCellChars) {
                block.refusal = QStringLiteral("The cell for %1 would get %2 (%3 characters), too long for a number.")
                                    .arg(at(d, r), quoted(cell))
                                    .arg(cell.size());
                return block;
            }
            const PastedCell read = ReadPastedCell(cell.toUtf8().toStdString(), regional);
            if (read.kind == PastedCell::NotNumber) {
                block.refusal = QStringLiteral("The cell for %1 would get %2, which is not a number.").arg(at(d, r), quoted(cell));
                return block;
            }
            // Cells already appended stay in a refused block; accepted() tells the caller not to
            // use them.
            block.cells.append({d, r, QString::fromStdString(read.typed)});
            block.lastDil = std::max(block.lastDil, d);
            block.lastRep = std::max(block.lastRep, r);
            if (to == cells.size())
                break;
            from = to + 1;
        }
    }
    return block;
}

bool IsSingleValue(QStringView text, QString* cell)
{
    QStringView t = text;
    // Only one trailing break is removed, so in "5\n\n" the remaining "\n" makes the text more
    // than one value.
    if (t.endsWith(QStringLiteral("\r\n")))
        t.chop(2);
    else if (t.endsWith(QLatin1Char('\n')) || t.endsWith(QLatin1Char('\r')))
        t.chop(1);
    for (QChar c : t)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t') || c == QLatin1Char(';'))
            return false;
    *cell = t.toString();
    return true;
}

} // namespace valorin
