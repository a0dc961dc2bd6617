/*
 * Builds the results window in a fixed twip layout and fills it with a run's output through the
 * ResultsSink calls. Validity results go to three line edits chosen by box; their text turns red
 * on failure and back to the colour saved at construction otherwise. Estimates go into TabResOut
 * cells, which LayoutGrid must first size to six rows and label. Closing marks the window closed
 * and emits closed, and WA_DeleteOnClose then destroys it.
 */
#include "ui/ResultsWindow.h"

#include <algorithm>

#include <QCloseEvent>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

#include "ui/toolkit/FitCaption.h"
#include "ui/toolkit/Grid.h"
#include "ui/toolkit/Twips.h"

namespace valorin {

namespace {

// A bold 12 pt sans-serif face standing in for MS Sans Serif.
QFont headingFont()
{
    QFont f;
    f.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                   QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    f.setStyleHint(QFont::SansSerif);
    f.setPointSize(12);
    f.setBold(true);
    return f;
}

QLabel* label(QWidget* parent, const char* name, const QString& caption, int left, int top, int width, int height)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(TwipsRect(left, top, width, height));
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

QLineEdit* textBox(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setGeometry(TwipsRect(left, top, width, height));
    return e;
}

} // namespace

ResultsWindow::ResultsWindow() : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("Frm_ResOut"));
    setWindowTitle(QStringLiteral("Results"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(Twips(9135), Twips(3510));
    setFont(LayoutFont(font()));

    Label2 = label(this, "Label2", QStringLiteral("Vailidity"), 240, 0, 1455, 270);
    Label2->setFont(headingFont());
    Label1 = label(this, "Label1", QStringLiteral("Significance of regression (p<0.05)"), 240, 420, 2535, 255);
    txtSigReg = textBox(this, "txtSigReg", 2760, 360, 1335, 300);
    Label3 = label(this, "Label3", QStringLiteral("Non-parllelism (p>0.05)"), 4560, 420, 1695, 255);
    txtNPar = textBox(this, "txtNPar", 6240, 360, 1335, 300);
    // Only txtNPar gets a white base set explicitly; the other boxes keep their palette's base.
    QPalette white = txtNPar->palette();
    white.setColor(QPalette::Base, QColor(255, 255, 255));
    txtNPar->setPalette(white);
    Label4 = label(this, "Label4", QStringLiteral("Non-linearity (p>0.05)"), 4560, 900, 1695, 255);
    txtNLin = textBox(this, "txtNLin", 6240, 840, 1335, 300);
    Label5 = label(this, "Label5", QStringLiteral("Estimations"), 240, 1080, 1455, 270);
    Label5->setFont(headingFont());

    TabResOut = new Grid(this);
    TabResOut->setObjectName(QStringLiteral("TabResOut"));
    TabResOut->setGeometry(TwipsRect(240, 1440, 8655, 1815));
    TabResOut->SetRows(2);
    TabResOut->SetCols(2);

    for (QLabel* l : {Label2, Label1, Label3, Label4, Label5})
        FitCaption(l);
    fitRowLabels();

    // Saved before any WriteTest recolours a box, so a passing test gets back this colour.
    normalText_ = txtSigReg->palette().color(QPalette::Text);
}

// Column 0 is 1800 twips wide, as the layout was drawn for a narrow system
// font: the grid's font is made smaller until the longest row label fits.
void ResultsWindow::fitRowLabels()
{
    QFont f = TabResOut->font();
    // Twips(1800) matches the width LayoutGrid gives column 0.
    const int room = Twips(1800) - 8; // the header's margins
    auto widest = [&] {
        const QFontMetrics fm(f);
        int w = 0;
        for (const char* label : EstimateRowLabels)
            w = std::max(w, fm.horizontalAdvance(QString::fromUtf8(label)));
        return w;
    };
    // Shrinks one pixel at a time and stops at 9 px even if a label is still too wide; for
    // example, labels too wide at 13 and 12 px but fitting at 11 px end at 11 px.
    for (int px = QFontInfo(f).pixelSize(); widest() > room && px > 9;) {
        f.setPixelSize(--px);
    }
    TabResOut->setFont(f);
}

void ResultsWindow::LayoutGrid(int cols)
{
    // Column 0 of rows 1 to 5 gets the five row labels; the other cells are left to WriteCell.
    TabResOut->SetRows(6);
    TabResOut->SetCols(cols);
    TabResOut->SetCol(0);
    TabResOut->SetColWidth(0, 1800);
    for (int r = 1; r <= 5; ++r) {
        TabResOut->SetRow(r);
        TabResOut->SetText(QString::fromUtf8(EstimateRowLabels[r - 1]));
    }
}

void ResultsWindow::ShowNonLinearity(bool visible)
{
    txtNLin->setVisible(visible);
    Label4->setVisible(visible);
}

// Any test other than Regression or NonParallelism falls through to txtNLin.
QLineEdit* ResultsWindow::box(ValidityTest test) const
{
    switch (test) {
    case ValidityTest::Regression:
        return txtSigReg;
    case ValidityTest::NonParallelism:
        return txtNPar;
    case ValidityTest::NonLinearity:
        break;
    }
    return txtNLin;
}

// The probability itself is not used here; only fails picks the colour, red for a failing test.
void ResultsWindow::WriteTest(ValidityTest test, float, bool fails, const std::string& text)
{
    QLineEdit* b = box(test);
    QPalette pal = b->palette();
    pal.setColor(QPalette::Text, fails ? QColor(255, 0, 0) : normalText_);
    b->setPalette(pal);
    b->setText(QString::fromStdString(text));
}

// The value is not used; the grid shows the text exactly as given, at the column and row the run
// names.
void ResultsWindow::WriteCell(int col, int row, double, const std::string& text)
{
    TabResOut->SetCol(col);
    TabResOut->SetRow(row);
    TabResOut->SetText(QString::fromStdString(text));
}

void ResultsWindow::Show()
{
    show();
}

void ResultsWindow::closeEvent(QCloseEvent* e)
{
    // Set before the signal, so a handler of closed already sees Closed() true.
    closed_ = true;
    e->accept();
    emit closed();
}

} // namespace valorin
