#include "ui/RawDataEditor.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "assay/NumberText.h"
#include "assay/ParamForm.h"
#include "assay/WeightText.h"
#include "ui/CommandGuard.h"
#include "ui/GridEdit.h"
#include "ui/toolkit/CellEditor.h"
#include "ui/toolkit/FitCaption.h"
#include "ui/toolkit/Grid.h"
#include "ui/toolkit/Seams.h"
#include "ui/toolkit/SpinButton.h"
#include "ui/toolkit/Twips.h"

namespace valorin {

namespace {
QString qs(const std::string& s) { return QString::fromStdString(s); }

// A response as its cell shows it: 0 is an empty cell.
QString cellText(float v) { return v == 0.0f ? QString() : qs(NumTextF(v)); }

// A cell's or the weight box's text as the stored 32-bit value.
float storedValue(const QString& text) { return ToStoredFloat(ParseNum(text.toStdString())); }

QString label(const char* word, long long index) { return QLatin1String(word) + qs(IndexLabel(index)); }

// The caption under which the editor's own commands report a failure.
const QString EditorCaption = QStringLiteral("Edit Raw Data");
} // namespace

RawDataEditor::RawDataEditor(AssayData& data, QWidget* parent) : QWidget(parent, Qt::Window), data_(data)
{
    setObjectName(QStringLiteral("Frm_RawDatIn"));
    setWindowTitle(QStringLiteral("Edit Raw Data"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(Twips(6585), Twips(5325));
    setFont(LayoutFont(font()));

    TabRawIn = new Grid(this);
    TabRawIn->setObjectName(QStringLiteral("TabRawIn"));
    TabRawIn->setGeometry(TwipsRect(120, 120, 6375, 4695));

    LabWeigh = new QLabel(QStringLiteral("Sample weight"), this);
    LabWeigh->setObjectName(QStringLiteral("LabWeigh"));
    LabWeigh->setGeometry(TwipsRect(240, 4980, 1215, 255));
    FitCaption(LabWeigh);

    txtSmpWeight = new QLineEdit(this);
    txtSmpWeight->setObjectName(QStringLiteral("txtSmpWeight"));
    txtSmpWeight->setGeometry(TwipsRect(1440, 4920, 975, 300));

    SpButRaw = new SpinButton(this);
    SpButRaw->setObjectName(QStringLiteral("SpButRaw"));
    SpButRaw->setGeometry(TwipsRect(4320, 4920, 735, 375));

    txtEdit = new CellEditor(this);
    txtEdit->setObjectName(QStringLiteral("txtEdit"));
    txtEdit->setGeometry(TwipsRect(5280, 4920, 975, 285));
    txtEdit->hide();

    ConnectCellEditing(*TabRawIn, *txtEdit);
    // Up shows the next preparation, down the previous one.
    connect(SpButRaw, &SpinButton::spinUp, this, &RawDataEditor::NextPrep);
    connect(SpButRaw, &SpinButton::spinDown, this, &RawDataEditor::PrevPrep);
    connect(txtSmpWeight, &QLineEdit::textEdited, this, [this] { weightEdited_ = true; });
}

// The loops never pass the record's slots nor the grid's cells, whatever the
// counts hold.
int RawDataEditor::repCount() const
{
    return std::min({data_.RepN.toInt(), TabRawIn->Cols() - 1, MaxSlot});
}
int RawDataEditor::dilCount() const
{
    return std::min({data_.DilN.toInt(), TabRawIn->Rows() - 1, MaxDil});
}
int RawDataEditor::curSmp() const { return data_.CurSmp.toInt(); }

void RawDataEditor::showWeight(int prep)
{
    txtSmpWeight->setText(qs(WeightText(data_.SmpWeight(prep))));
    weightEdited_ = false;
}

// A weight that was not edited since it was put on show stays as stored.
void RawDataEditor::commitWeight()
{
    if (weightEdited_)
        data_.SmpWeight(curSmp()) = storedValue(txtSmpWeight->text());
}

void RawDataEditor::OpenRawEditor()
{
    Grid& g = *TabRawIn;
    const int repN = std::min(data_.RepN.toInt(), MaxSlot);
    const int dilN = std::min(data_.DilN.toInt(), MaxDil);
    g.SetCols(repN + 1);
    g.SetRows(dilN + 1);
    g.SetCol(0);
    g.SetRow(0);
    g.SetText(QStringLiteral("Standard"));
    showWeight(0);
    for (int i = 1; i <= repN; ++i) {
        g.SetCol(i);
        g.SetText(label("Replica", i));
    }
    g.SetCol(0);
    for (int j = 1; j <= dilN; ++j) {
        g.SetRow(j);
        g.SetText(label("Dilution", j));
    }
    data_.CurSmp = TaggedNum::I16(0);
    RawDatToGrid(g, data_.RawDat);
    if (isVisible())
        raise(); // an editor opened again comes to the front
    show();
    activateWindow();
    txtEdit->clear();
}

void RawDataEditor::GridToRawDat(Grid& grid, ResponseArray& raw)
{
    const int smp = curSmp(), repN = repCount(), dilN = dilCount();
    for (int i = 1; i <= repN; ++i)
        for (int j = 1; j <= dilN; ++j) {
            grid.SetCol(i);
            grid.SetRow(j);
            raw(smp, i, j) = storedValue(grid.Text());
        }
}

void RawDataEditor::RawDatToGrid(Grid& grid, const ResponseArray& raw)
{
    const int smp = curSmp(), repN = repCount(), dilN = dilCount();
    for (int i = 1; i <= repN; ++i)
        for (int j = 1; j <= dilN; ++j) {
            grid.SetCol(i);
            grid.SetRow(j);
            grid.SetText(cellText(raw(smp, i, j)));
        }
}

void RawDataEditor::NextPrep()
{
    RunCommand(this, EditorCaption, [this] {
        if (data_.CurSmp == data_.SmpN) {
            Seams().Beep();
            return;
        }
        GridToRawDat(*TabRawIn, data_.RawDat);
        commitWeight();
        data_.CurSmp = data_.CurSmp + TaggedNum::I16(1);
        showWeight(curSmp());
        RawDatToGrid(*TabRawIn, data_.RawDat);
        TabRawIn->SetRow(0);
        TabRawIn->SetCol(0);
        TabRawIn->SetText(label("Sample", curSmp()));
    });
}

void RawDataEditor::PrevPrep()
{
    RunCommand(this, EditorCaption, [this] {
        if (data_.CurSmp.value() == 0) {
            Seams().Beep();
            return;
        }
        GridToRawDat(*TabRawIn, data_.RawDat);
        commitWeight();
        data_.CurSmp = data_.CurSmp - TaggedNum::I16(1);
        showWeight(curSmp());
        RawDatToGrid(*TabRawIn, data_.RawDat);
        TabRawIn->SetRow(0);
        TabRawIn->SetCol(0);
        TabRawIn->SetText(curSmp() == 0 ? QStringLiteral("Standard") : label("Sample", curSmp()));
    });
}

void RawDataEditor::closeEvent(QCloseEvent* e)
{
    if (commitOnClose_)
        RunCommand(this, EditorCaption, [this] {
            GridToRawDat(*TabRawIn, data_.RawDat);
            commitWeight();
        });
    e->accept(); // never refused
}

void RawDataEditor::CloseWithoutCommit()
{
    commitOnClose_ = false;
    close();
}

void EditRawData(QPointer<RawDataEditor>& editor, const ParamForm& form, AssayData& data, QWidget* owner)
{
    // An editor already open keeps the counts it was built with until a
    // layout it can show replaces them: its page turns and commits rely on them.
    const TaggedNum smpN = data.SmpN, repN = data.RepN, dilN = data.DilN;
    CaptureLayout(form, data);
    const double needed = data.RepN.value();
    if (needed > EditorMaxSlots) {
        data.SmpN = smpN;
        data.RepN = repN;
        data.DilN = dilN;
        Seams().Message(owner, QStringLiteral("Edit Raw Data"),
                        QStringLiteral("This Latin square needs %1 replica columns, but the editor holds at most %2: "
                                       "a Latin square fits only while 2 x (samples + 1) x dilutions <= %2.")
                            .arg(needed)
                            .arg(EditorMaxSlots),
                        MsgIcon::Warning);
        return;
    }
    if (!editor)
        editor = new RawDataEditor(data, owner);
    editor->OpenRawEditor();
}

} // namespace valorin
