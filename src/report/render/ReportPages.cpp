/*
 * Lays a Report out once into pages of positioned items, then paints any one of those pages on
 * demand. The Layout constructor walks the sections in order, moving a cursor y down the content
 * rectangle. section, paragraph, fields, table and figureBlock each call ensure before placing
 * text, rules, legend marks or the chart's rectangle. ensure starts a new page when the next piece
 * does not fit. paint replays one page's items in order, builds the chart at the first Chart item
 * it meets, and adds the footer. All coordinates are layout units at DotsPerInch, converted from
 * points by pt.
 */
#include "report/render/ReportPages.h"

#include <algorithm>
#include <cmath>

#include <QFont>
#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <QRectF>
#include <QTextLayout>
#include <QTextOption>

#include "report/render/FigureChart.h"
#include "report/render/FigureStyle.h"

namespace valorin::report {

namespace {

constexpr double Dpi = ReportPages::DotsPerInch;
// Converts points to layout units: 12 pt are 12 * Dpi / 72 units, which is 50 at 300 dots per
// inch.
constexpr double pt(double v) { return v * Dpi / 72.0; }

// Type sizes (points) and the page's measures.
constexpr double MarginSide = 56.7;   // 20 mm
constexpr double MarginTop = 51.0;    // 18 mm
constexpr double FooterGap = 42.0;    // from the content's end to the paper's foot
constexpr double FooterBaseline = 30; // above the paper's foot
constexpr double ColumnGap = 13;
// BlockGap separates the blocks of a section and a table's column groups; SectionGap comes before
// each section that does not open a page.
constexpr double BlockGap = 8;
constexpr double SectionGap = 15;

// Ink is for body text and values, Muted for field labels and the footer, RuleInk for table rules,
// and FooterRule for the footer's line.
const QColor Ink(0x11, 0x11, 0x11);
const QColor Muted(0x55, 0x55, 0x55);
const QColor RuleInk(0x33, 0x33, 0x33);
const QColor FooterRule(0xAA, 0xAA, 0xAA);

// Indexes Fonts, fonts and metrics; FontCount, the last entry, is their size.
enum FontRole { FTitle, FHeading, FBody, FBodyBold, FLabel, FTable, FTableHead, FFooter, FBodySmall, FontCount };

// The line height is size * lineFactor, so 9.5 pt body text takes lines of 13.49 pt.
struct FontSpec {
    double size;
    bool bold;
    double lineFactor;
};
// clang-format off
const FontSpec Fonts[FontCount] = {
    /* FTitle     */ {17.0, true,  1.30},
    /* FHeading   */ {12.0, true,  1.35},
    /* FBody      */ { 9.5, false, 1.42},
    /* FBodyBold  */ { 9.5, true,  1.42},
    /* FLabel     */ { 9.5, false, 1.42},
    /* FTable     */ { 8.5, false, 1.50},
    /* FTableHead */ { 8.5, true,  1.50},
    /* FFooter    */ { 7.5, false, 1.30},
    /* FBodySmall */ { 8.0, false, 1.42},
};
// clang-format on

QFont makeFont(const FontSpec& s)
{
    QFont f;
    f.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    f.setStyleHint(QFont::SansSerif);
    // The pixel size is a whole number of layout units, so each size is rounded to the nearest
    // unit at the layout's resolution.
    f.setPixelSize(int(std::lround(pt(s.size))));
    f.setBold(s.bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    // No ligatures: "fi" drawn as one glyph would read back from the PDF as
    // one character, and a search for "Confidence" would miss it.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

QString qs(const std::string& s) { return QString::fromStdString(s); }

// The date of an ISO 8601 time ("2026-12-13T14:05:09+01:00" -> "2026-12-13").
QString runDate(const std::string& runTime)
{
    // Keeps everything before the first 'T', or the whole text when there is none; an empty time
    // gives an empty date.
    const auto t = runTime.find('T');
    return qs(t == std::string::npos ? runTime : runTime.substr(0, t));
}

} // namespace

// One thing drawn on a page.
struct Item {
    // Mark and MarkLine are the legend's glyphs; Chart carries the rectangle that the figure is
    // rendered into.
    enum Kind { Text, Rule, Chart, Mark, MarkLine };
    Kind kind = Text;
    QPointF at;     // Text: start of the baseline; Mark, MarkLine: centre
    QString text;
    int font = FBody;
    QColor colour = Ink;
    QLineF line;    // Rule
    double width = 0; // Rule: pen width; Mark, MarkLine: size
    QRectF rect;    // Chart
    int series = 0; // Mark, MarkLine: the preparation
};

// A page's items, in the order they are painted, so later items draw over earlier ones.
struct ReportPages::Page {
    std::vector<Item> items;
};

// Holds the whole layout as the constructor builds it: fonts and metrics per role, the pages, the
// cursor y, and the figure with its lazily built chart.
struct ReportPages::Layout {
    PageOptions options;
    QSizeF paper;
    QRectF content;
    QFont fonts[FontCount];
    // Held by pointer because QFontMetricsF has no default constructor, so the array can be filled
    // after the fonts exist.
    std::unique_ptr<QFontMetricsF> metrics[FontCount];
    std::vector<Page> pages;
    // The cursor: the top of the next line box on the last page, in layout units.
    double y = 0;

    // The footer's texts.
    QString footerLeft, footerDate;

    // The figure, built when first painted.
    std::unique_ptr<Figure> figure;
    QSizeF figureSize; // points
    // Mutable, so that the const paint can build the chart once and reuse it on later calls.
    mutable std::unique_ptr<FigureChart> chart;

    Layout(const Report& r, const PageOptions& o);

    double lineHeight(int f) const { return pt(Fonts[f].size * Fonts[f].lineFactor); }
    double width(int f, const QString& s) const { return metrics[f]->horizontalAdvance(s); }
    // The baseline of a line of font f whose line box starts at top.
    double baseline(int f, double top) const
    {
        const double h = lineHeight(f);
        // Splits the line box's spare height, h minus the font's height, evenly above and below
        // the font before adding its ascent.
        return top + (h - metrics[f]->height()) / 2 + metrics[f]->ascent();
    }
    // Needs at least one page, which the constructor opens before laying out any section.
    Page& page() { return pages.back(); }
    void newPage()
    {
        pages.emplace_back();
        y = content.top();
    }
    // Half a unit of tolerance absorbs rounding in y.
    bool atTop() const { return y <= content.top() + 0.5; }
    double room() const { return content.bottom() - y; }
    // Starts a new page unless h fits below y (or the page is still empty).
    void ensure(double h)
    {
        // On an empty page nothing moves, so a piece taller than a page is placed there rather
        // than opening one empty page after another.
        if (h > room() && !atTop())
            newPage();
    }
    void text(double x, double top, int f, const QString& s, const QColor& c = Ink)
    {
        Item it;
        it.kind = Item::Text;
        it.at = QPointF(x, baseline(f, top));
        it.text = s;
        it.font = f;
        it.colour = c;
        page().items.push_back(std::move(it));
    }
    void rule(double x0, double x1, double yy, double w, const QColor& c = RuleInk)
    {
        Item it;
        it.kind = Item::Rule;
        it.line = QLineF(x0, yy, x1, yy);
        it.width = w;
        it.colour = c;
        page().items.push_back(std::move(it));
    }

    QStringList wrap(const QString& s, int f, double w) const;

    double headingHeight(bool first) const;
    double minimumHeight(const Block& b) const;
    void section(const Section& s, bool first);
    void paragraph(const Block& b);
    void fields(const Block& b);
    void table(const Table& t);
    void figureBlock();
};

QStringList ReportPages::Layout::wrap(const QString& s, int f, double w) const
{
    // An empty text still yields one line, so a blank line in a paragraph or value keeps its
    // height.
    if (s.isEmpty())
        return {QString()};
    QTextLayout tl(s, fonts[f]);
    QTextOption opt;
    // Breaks at spaces, and inside a word only when that word alone is wider than w.
    opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    tl.setTextOption(opt);
    QStringList out;
    tl.beginLayout();
    for (QTextLine line = tl.createLine(); line.isValid(); line = tl.createLine()) {
        line.setLineWidth(w);
        // Trimmed so that the space at a break neither starts nor ends a line.
        out << s.mid(line.textStart(), line.textLength()).trimmed();
    }
    tl.endLayout();
    return out;
}

ReportPages::Layout::Layout(const Report& r, const PageOptions& o) : options(o)
{
    const QSizeF mm = o.pageSize.size(QPageSize::Millimeter);
    // Converts millimetres to layout units: paper 210 mm wide is 210 / 25.4 = 8.27 inches, times
    // Dpi.
    paper = QSizeF(mm.width() / 25.4 * Dpi, mm.height() / 25.4 * Dpi);
    // The content stops FooterGap + 12 points above the paper's foot, clear of the footer's rule
    // and text.
    content = QRectF(QPointF(pt(MarginSide), pt(MarginTop)),
                     QPointF(paper.width() - pt(MarginSide), paper.height() - pt(FooterGap + 12)));
    for (int f = 0; f < FontCount; ++f) {
        fonts[f] = makeFont(Fonts[f]);
        metrics[f] = std::make_unique<QFontMetricsF>(fonts[f]);
    }
    footerDate = runDate(r.runTime);
    // The footer's left part gives way to its date: a long file name is
    // shortened in the middle.
    const QString hash = QStringLiteral("   SHA-256 ") + (r.sha12.empty() ? QStringLiteral("not saved") : qs(r.sha12));
    // The left part may run up to 12 points short of the centred date: half the content width,
    // less half the date's width, the gap and the hash. At least 40 points stay for the name,
    // whatever this gives.
    const double roomLeft = content.width() / 2 - width(FFooter, footerDate) / 2 - pt(12) - width(FFooter, hash);
    footerLeft = metrics[FFooter]->elidedText(qs(r.fileName), Qt::ElideMiddle, std::max(roomLeft, pt(40))) + hash;

    // The figure spans the content's width, 0.6 of it high (less on a
    // landscape page).
    figure = std::make_unique<Figure>(r.figure);
    // Converts back to points, the unit FigureChart sizes itself in; pt() converts the height
    // again where the chart is placed.
    const double wPt = content.width() * 72 / Dpi;
    // The height is 0.6 of the width, unless 0.55 of the content's height is less.
    figureSize = QSizeF(wPt, std::min(wPt * 0.6, content.height() * 72 / Dpi * 0.55));

    // Opens the first page before any section, as page() and atTop() require.
    newPage();
    for (std::size_t i = 0; i < r.sections.size(); ++i)
        section(r.sections[i], i == 0);
}

double ReportPages::Layout::headingHeight(bool first) const
{
    return first ? lineHeight(FTitle) + pt(6) : lineHeight(FHeading) + pt(4);
}

// What of a block must stand on a page with its section's heading.
double ReportPages::Layout::minimumHeight(const Block& b) const
{
    // A heading is kept with at least this much of its first block: three body lines, a table's
    // caption and five rows, or the whole figure plus 60 points.
    switch (b.kind) {
    case Block::Kind::Paragraph:
    case Block::Kind::Fields:
        return 3 * lineHeight(FBody);
    case Block::Kind::Table:
        return (b.table.caption.empty() ? 0 : lineHeight(FBodyBold)) + 5 * lineHeight(FTable);
    case Block::Kind::Figure:
        return pt(figureSize.height()) + pt(60);
    }
    return 0;
}

void ReportPages::Layout::section(const Section& s, bool first)
{
    // No gap at the top of a page, so a section that opens a page starts at the margin.
    if (!atTop())
        y += pt(SectionGap);
    // A section with no blocks needs room only for its heading.
    const double need = headingHeight(first) + (s.blocks.empty() ? 0 : minimumHeight(s.blocks.front()));
    ensure(need);
    if (first) {
        text(content.left(), y, FTitle, qs(s.title));
        y += headingHeight(true);
    } else {
        text(content.left(), y, FHeading, qs(s.title));
        y += headingHeight(false);
    }
    for (std::size_t i = 0; i < s.blocks.size(); ++i) {
        if (i > 0)
            y += pt(BlockGap);
        const Block& b = s.blocks[i];
        switch (b.kind) {
        case Block::Kind::Paragraph:
            paragraph(b);
            break;
        case Block::Kind::Fields:
            fields(b);
            break;
        case Block::Kind::Table:
            table(b.table);
            break;
        case Block::Kind::Figure:
            figureBlock();
            break;
        }
    }
}

void ReportPages::Layout::paragraph(const Block& b)
{
    // Each wrapped line is checked on its own, so a paragraph may break between any two of its
    // lines.
    const double h = lineHeight(FBody);
    for (const std::string& l : b.lines) {
        for (const QString& line : wrap(qs(l), FBody, content.width())) {
            ensure(h);
            text(content.left(), y, FBody, line);
            y += h;
        }
    }
}

void ReportPages::Layout::fields(const Block& b)
{
    double labelW = 0;
    for (const auto& [label, value] : b.fields)
        labelW = std::max(labelW, width(FLabel, qs(label)));
    // The label column is 14 points wider than the widest label, but no wider than 38 % of the
    // content width; labels then wrap 10 points short of it.
    labelW = std::min(labelW + pt(14), content.width() * 0.38);
    const double valueX = content.left() + labelW;
    const double h = lineHeight(FBody);
    for (const auto& [label, value] : b.fields) {
        const QStringList labelLines = wrap(qs(label), FLabel, labelW - pt(10));
        QStringList valueLines;
        // A value's own line breaks are kept; each line wraps at the margin.
        // A single word too long for the line (a digest) is set smaller
        // rather than broken, when that makes it fit.
        const QString v = qs(value);
        const double room = content.right() - valueX;
        int valueFont = FBody;
        // Only a value with no space or line break qualifies, and only when the 8 pt font fits
        // where 9.5 pt does not; any other value is broken by wrap.
        if (!v.contains(QLatin1Char(' ')) && !v.contains(QLatin1Char('\n')) && width(FBody, v) > room &&
            width(FBodySmall, v) <= room)
            valueFont = FBodySmall;
        for (const QString& part : v.split(QLatin1Char('\n')))
            valueLines << wrap(part, valueFont, room);
        const qsizetype n = std::max(labelLines.size(), valueLines.size());
        // Up to the first three lines of a field go onto one page together; each later line is
        // then checked alone.
        ensure(std::min<double>(double(n), 3.0) * h);
        for (qsizetype i = 0; i < n; ++i) {
            if (i > 0)
                ensure(h);
            if (i < labelLines.size())
                text(content.left(), y, FLabel, labelLines[i], Muted);
            if (i < valueLines.size())
                text(valueX, y, valueFont, valueLines[i]);
            y += h;
        }
    }
}

namespace {

// A cell of a right-aligned column split at its decimal symbol, so that the
// symbols of a column stand one under another. A text without digits is
// not a number: it is set flush right.
struct Measured {
    bool number = false;
    double whole = 0; // the width up to the decimal symbol
    double frac = 0;  // the decimal symbol and what follows
    double full = 0;
};

} // namespace

void ReportPages::Layout::table(const Table& t)
{
    const int cols = int(t.header.size());
    if (cols == 0)
        return;
    // Cells are split at the locale's decimal symbol, at its first occurrence in each cell.
    const QString decimal = options.locale.decimalPoint();
    // A column with no alignment given is left-aligned, and a row shorter than the header has
    // empty cells.
    auto alignOf = [&](int c) { return c < int(t.align.size()) ? t.align[c] : Align::Left; };
    auto cellText = [&](const std::vector<std::string>& row, int c) {
        return c < int(row.size()) ? qs(row[c]) : QString();
    };

    // Column measures.
    std::vector<double> colW(cols, 0), wholeW(cols, 0), fracW(cols, 0);
    std::vector<std::vector<Measured>> measured(t.rows.size(), std::vector<Measured>(cols));
    for (int c = 0; c < cols; ++c)
        colW[c] = width(FTableHead, qs(t.header[c]));
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
        for (int c = 0; c < cols; ++c) {
            const QString s = cellText(t.rows[r], c);
            Measured& m = measured[r][c];
            m.full = width(FTable, s);
            // A right-aligned cell with any digit counts as a number; every other cell widens its
            // column by its full width.
            if (alignOf(c) == Align::Right && std::any_of(s.begin(), s.end(), [](QChar ch) { return ch.isDigit(); })) {
                m.number = true;
                // A number without the symbol is all whole part: for "12" and "3.25", fracW is the
                // width of ".25", and "12" ends where its symbol would stand.
                const qsizetype at = s.indexOf(decimal);
                if (at < 0) {
                    m.whole = m.full;
                } else {
                    m.whole = width(FTable, s.left(at));
                    m.frac = m.full - m.whole;
                }
                wholeW[c] = std::max(wholeW[c], m.whole);
                fracW[c] = std::max(fracW[c], m.frac);
            } else {
                colW[c] = std::max(colW[c], m.full);
            }
        }
    }
    // A number column is at least its widest whole part plus its widest fraction, which can exceed
    // its widest single cell.
    for (int c = 0; c < cols; ++c)
        colW[c] = std::max(colW[c], wholeW[c] + fracW[c]);

    // Column groups that fit the width; each repeats the first column.
    const double gap = pt(ColumnGap);
    std::vector<std::vector<int>> groups;
    {
        std::vector<int> g{0};
        double w = colW[0];
        for (int c = 1; c < cols; ++c) {
            // A column opens a new group only when the current group already holds a data column,
            // so a column wider than the page still lands in a group.
            if (g.size() > 1 && w + gap + colW[c] > content.width()) {
                groups.push_back(g);
                g = {0};
                w = colW[0];
            }
            g.push_back(c);
            w += gap + colW[c];
        }
        groups.push_back(g);
        // The same number of groups, their columns shared out evenly, when
        // that still fits: no last group with a single column.
        if (groups.size() > 1) {
            // The cols - 1 data columns are split as evenly as they can be: 8 over 3 groups give
            // 3, 3 and 2, with the first rest % k groups taking one more.
            const int k = int(groups.size()), rest = cols - 1;
            std::vector<std::vector<int>> even;
            bool fits = true;
            for (int i = 0, c = 1; i < k; ++i) {
                std::vector<int> e{0};
                double ew = colW[0];
                for (int m = rest / k + (i < rest % k ? 1 : 0); m > 0; --m, ++c) {
                    e.push_back(c);
                    ew += gap + colW[c];
                }
                // A single even group that is too wide keeps the greedy grouping.
                fits = fits && ew <= content.width();
                even.push_back(std::move(e));
            }
            if (fits)
                groups = std::move(even);
        }
    }

    const double rowH = lineHeight(FTable);
    const double captionH = t.caption.empty() ? 0 : lineHeight(FBodyBold);
    // The header row plus the 1.5 points of space on either side of its rule.
    const double headH = rowH + pt(3);
    const QString continued = QStringLiteral(" (continued)");

    for (std::size_t gi = 0; gi < groups.size(); ++gi) {
        const std::vector<int>& g = groups[gi];
        std::vector<double> x(g.size());
        double w = 0;
        for (std::size_t k = 0; k < g.size(); ++k) {
            x[k] = content.left() + w;
            w += colW[g[k]] + (k + 1 < g.size() ? gap : 0);
        }
        if (gi > 0)
            y += pt(BlockGap);

        // A short table moves whole to the next page rather than splitting.
        const double groupH = captionH + headH + rowH * double(t.rows.size());
        // A group up to 40 % of the content height must fit whole; a longer one needs room only
        // for its caption, header and up to three rows.
        if (groupH <= content.height() * 0.4)
            ensure(groupH);
        else
            ensure(captionH + headH + rowH * std::min<double>(3.0, double(t.rows.size())));

        // Draws the caption, marked continued when cont is true, then the header cells aligned as
        // their columns, then the rule, leaving y below it.
        auto head = [&](bool cont) {
            if (!t.caption.empty()) {
                text(content.left(), y, FBodyBold, qs(t.caption) + (cont ? continued : QString()));
                y += captionH;
            }
            for (std::size_t k = 0; k < g.size(); ++k) {
                const int c = g[k];
                const QString s = qs(t.header[c]);
                const double sx = alignOf(c) == Align::Right ? x[k] + colW[c] - width(FTableHead, s) : x[k];
                text(sx, y, FTableHead, s);
            }
            y += rowH + pt(1.5);
            rule(content.left(), content.left() + w, y, pt(0.5));
            y += pt(1.5);
        };
        // Every group after the first is marked continued, as is a head repeated after a page
        // break.
        head(gi > 0);
        for (std::size_t r = 0; r < t.rows.size(); ++r) {
            // A row that does not fit opens a page and repeats the caption and header there.
            if (rowH > room()) {
                newPage();
                head(true);
            }
            for (std::size_t k = 0; k < g.size(); ++k) {
                const int c = g[k];
                const QString s = cellText(t.rows[r], c);
                if (s.isEmpty())
                    continue;
                const Measured& m = measured[r][c];
                double sx = x[k];
                if (alignOf(c) == Align::Right)
                    sx = m.number ? x[k] + colW[c] - fracW[c] - m.whole : x[k] + colW[c] - m.full;
                text(sx, y, FTable, s);
            }
            y += rowH;
        }
    }
}

void ReportPages::Layout::figureBlock()
{
    if (!figure)
        return;
    const Figure& f = *figure;
    const int n = int(f.series.size());

    // The legend below the plot, in columns of equal width.
    const double glyphW = pt(26);
    double nameW = 0;
    for (const FigureSeries& s : f.series)
        nameW = std::max(nameW, width(FBody, qs(s.name)));
    // A legend column holds the line glyph, a 6-point gap, the longest name, and 16 points before
    // the next column.
    const double colW = glyphW + pt(6) + nameW + pt(16);
    // Places at least one and at most n entries per row: 5 series where 3 columns fit give 2 rows,
    // and no series gives no legend rows.
    const int perRow = std::max(1, std::min(n, int(content.width() / colW)));
    const int legendRows = (n + perRow - 1) / perRow;
    const double legendRowH = lineHeight(FBody);

    const double chartH = pt(figureSize.height());
    const double total = chartH + pt(8) + legendRows * legendRowH;
    // The plot and its legend go onto one page together.
    ensure(total);

    Item chartItem;
    chartItem.kind = Item::Chart;
    chartItem.rect = QRectF(content.left(), y, pt(figureSize.width()), chartH);
    page().items.push_back(chartItem);
    y += chartH + pt(8);

    // The last column's trailing 16 points are left out, so that the centred legend is not pushed
    // to the left.
    const double legendW = perRow * colW - pt(16);
    const double x0 = content.left() + std::max(0.0, (content.width() - legendW) / 2);
    for (int i = 0; i < n; ++i) {
        const double lx = x0 + (i % perRow) * colW;
        const double top = y + (i / perRow) * legendRowH;
        const double cy = top + legendRowH / 2;
        Item line;
        // The line is pushed before the mark, so the mark is painted over the line's middle.
        line.kind = Item::MarkLine;
        line.at = QPointF(lx + glyphW / 2, cy);
        line.width = glyphW;
        line.series = i;
        page().items.push_back(line);
        Item mark;
        mark.kind = Item::Mark;
        mark.at = QPointF(lx + glyphW / 2, cy);
        // 7 points and filled, like the chart's mean markers.
        mark.width = pt(7);
        mark.series = i;
        page().items.push_back(mark);
        text(lx + glyphW + pt(6), top, FBody, qs(f.series[i].name));
    }
    y += legendRows * legendRowH;
}

QPageSize PageSizeFor(const QLocale& locale)
{
    // Letter where the locale measures in US units or its territory is one of those listed; A4
    // anywhere else.
    if (locale.measurementSystem() == QLocale::ImperialUSSystem)
        return QPageSize(QPageSize::Letter);
    switch (locale.territory()) {
    case QLocale::Canada:
    case QLocale::Mexico:
    case QLocale::Philippines:
    case QLocale::Chile:
    case QLocale::Colombia:
    case QLocale::Venezuela:
        return QPageSize(QPageSize::Letter);
    default:
        return QPageSize(QPageSize::A4);
    }
}

ReportPages::ReportPages(const Report& report, const PageOptions& options)
{
    // All the layout happens here; count, paint and the size accessors only read it.
    layout_ = std::make_unique<Layout>(report, options);
}

ReportPages::~ReportPages() = default;

int ReportPages::count() const { return int(layout_->pages.size()); }
QSizeF ReportPages::paperSize() const { return layout_->paper; }
const QPageSize& ReportPages::pageSize() const { return layout_->options.pageSize; }

void ReportPages::paint(QPainter& p, int index) const
{
    const Layout& L = *layout_;
    // An index out of range paints nothing, not even the footer.
    if (index < 0 || index >= count())
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    int font = -1;
    for (const Item& it : L.pages[std::size_t(index)].items) {
        switch (it.kind) {
        case Item::Text:
            // The font is set only when it differs from the previous text item's font.
            if (it.font != font) {
                font = it.font;
                p.setFont(L.fonts[font]);
            }
            p.setPen(it.colour);
            p.drawText(it.at, it.text);
            break;
        case Item::Rule:
            p.setPen(QPen(it.colour, it.width, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(it.line);
            break;
        case Item::Chart:
            if (L.figure) {
                // Built at the first paint of a Chart item and reused by every later paint.
                if (!L.chart)
                    L.chart = std::make_unique<FigureChart>(*L.figure, L.figureSize, L.options.locale);
                L.chart->render(p, it.rect);
            }
            break;
        case Item::MarkLine: {
            const SeriesStyle s = StyleOf(it.series);
            // The same width, 1.1 points, as the chart's fitted lines, in the preparation's
            // pattern.
            QPen pen(s.colour, pt(1.1), s.line, Qt::FlatCap);
            p.setPen(pen);
            p.drawLine(QPointF(it.at.x() - it.width / 2, it.at.y()), QPointF(it.at.x() + it.width / 2, it.at.y()));
            break;
        }
        case Item::Mark:
            DrawMark(p, it.at, it.width, StyleOf(it.series), true, pt(0.5));
            break;
        }
    }

    // The footer.
    const double base = L.paper.height() - pt(FooterBaseline);
    p.setPen(QPen(FooterRule, pt(0.4)));
    p.drawLine(QPointF(L.content.left(), base - pt(11)), QPointF(L.content.right(), base - pt(11)));
    p.setFont(L.fonts[FFooter]);
    p.setPen(Muted);
    // Pages count from 1 in the footer.
    const QString pageText = QStringLiteral("page %1 of %2").arg(index + 1).arg(count());
    p.drawText(QPointF(L.content.left(), base), L.footerLeft);
    const double dateW = L.width(FFooter, L.footerDate);
    p.drawText(QPointF(L.content.center().x() - dateW / 2, base), L.footerDate);
    p.drawText(QPointF(L.content.right() - L.width(FFooter, pageText), base), pageText);
    p.restore();
}

} // namespace valorin::report
