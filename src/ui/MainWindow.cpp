/*
 * Builds the main window: its group boxes, radio buttons, text boxes and command buttons placed in
 * twips, the menus, and the tab order. The on-screen state travels as a ParamForm: readForm
 * collects it from the controls, applyForm writes it back, and the type and linearisation clicks
 * read the form, let ClickTyp or ClickLin change it, and apply only its visibility flags. Every
 * slot runs its body through RunCommand. Closing hides the other top-level windows, and an event
 * filter on the text boxes lets enabled File-menu shortcuts take precedence over the boxes' own.
 */
#include "ui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include "assay/NumberText.h"
#include "ui/CommandGuard.h"
#include "ui/ReportWindow.h"
#include "ui/RunRecord.h"
#include "ui/toolkit/FitCaption.h"
#include "ui/toolkit/Twips.h"

// The icon lives in a static library's resources: register them explicitly.
static void initValorinResources() { Q_INIT_RESOURCE(valorin); }

namespace valorin {

namespace {

// Controls are placed in twips, relative to their frame or to the client area.
template <class W>
W* place(QWidget* parent, const char* name, const QString& caption, int left, int top, int width, int height)
{
    // W must take (caption, parent); for the text boxes the caption becomes their initial text,
    // and every caller passes an empty one.
    auto* w = new W(caption, parent);
    w->setObjectName(QLatin1String(name));
    w->setGeometry(TwipsRect(left, top, width, height));
    return w;
}

QLabel* label(QWidget* parent, const char* name, const QString& caption, int left, int top, int width, int height)
{
    auto* l = place<QLabel>(parent, name, caption, left, top, width, height);
    // Word wrap lets the two-line captions (labels 495 twips high) break inside their box.
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

// "\n" <-> "\r\n": the box shows line breaks, the record stores CR LF.
std::u32string toStored(const QString& boxText)
{
    // A box text "a\nb" is stored as "a\r\nb", and toBox turns it back into "a\nb".
    QString s = boxText;
    s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return s.toStdU32String();
}

QString toBox(const std::u32string& stored)
{
    QString s = QString::fromStdU32String(stored);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

// Both directions use UTF-8 for the std::string side.
std::string text(const QLineEdit* e) { return e->text().toStdString(); }
void setText(QLineEdit* e, const std::string& s) { e->setText(QString::fromStdString(s)); }

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent), data_(std::make_unique<AssayData>())
{
    // The resources must be registered before the icon below is loaded from them.
    initValorinResources();
    setObjectName(QStringLiteral("Frm_Main"));
    setWindowTitle(QStringLiteral("Valorin"));
    setWindowIcon(QIcon(QStringLiteral(":/valorin.svg")));

    // The font is set before the controls exist so that they inherit it.
    setFont(LayoutFont(font()));

    // Order matters: buildMenus connects the command buttons, the focus order needs every control,
    // and applyForm needs them all as well.
    buildControls();
    buildMenus();
    buildFocusOrder();
    // Radio groups are set only for numbers in range, so a default form may leave a group with
    // nothing checked.
    applyForm(ParamForm{});

    // Start-up: every sample weight 1, nothing else.
    StartAssay(*data_);

    // Client area 10200 x 4935 twips below the menu bar, placed at 600, 1305.
    resize(Twips(10200), Twips(4935) + menuBar()->sizeHint().height());
    move(Twips(600), Twips(1305));
}

MainWindow::~MainWindow() = default;

void MainWindow::buildControls()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);

    // Each control's coordinates are left, top, width and height in twips, relative to the
    // control's frame or to the client widget.
    FraTyp = place<QGroupBox>(client, "FraTyp", QStringLiteral("Assay Type"), 240, 240, 1575, 1215);
    optTyp1 = place<QRadioButton>(FraTyp, "optTyp1", QStringLiteral("Parallel-Line"), 120, 360, 1335, 255);
    OptTyp2 = place<QRadioButton>(FraTyp, "OptTyp2", QStringLiteral("Slope-Ratio"), 120, 720, 1215, 255);
    OptTyp2->hide(); // only a loaded assay can select it

    FraDes = place<QGroupBox>(client, "FraDes", QStringLiteral("Assay Design"), 2160, 240, 2295, 1815);
    optDes1 = place<QRadioButton>(FraDes, "optDes1", QStringLiteral("Completely randomised"), 120, 360, 1935, 255);
    optDes2 = place<QRadioButton>(FraDes, "optDes2", QStringLiteral("Randomised blocks"), 120, 720, 1815, 255);
    OptDes3 = place<QRadioButton>(FraDes, "OptDes3", QStringLiteral("Latin square"), 120, 1080, 1215, 255);
    optDes4 = place<QRadioButton>(FraDes, "optDes4", QStringLiteral("Cross-over"), 120, 1440, 1215, 255);
    optDes4->hide(); // only a loaded assay can select it

    FraLin = place<QGroupBox>(client, "FraLin", QStringLiteral("Linearisation"), 240, 2280, 2775, 2295);
    optLin1 = place<QRadioButton>(FraLin, "optLin1", QStringLiteral("None"), 240, 240, 1095, 375);
    optLin2 = place<QRadioButton>(FraLin, "optLin2", QStringLiteral("Angular transformation"), 240, 600, 2175, 375);
    optLin3 = place<QRadioButton>(FraLin, "optLin3", QStringLiteral("ln"), 240, 960, 855, 375);
    LabMin = label(FraLin, "LabMin", QStringLiteral("Minimum"), 240, 1560, 855, 255);
    labMax = label(FraLin, "labMax", QStringLiteral("Maximum"), 1560, 1560, 855, 255);
    txtMin = place<QLineEdit>(FraLin, "txtMin", QString(), 240, 1800, 975, 285);
    txtMax = place<QLineEdit>(FraLin, "txtMax", QString(), 1560, 1800, 975, 285);

    label(client, "Label1", QStringLiteral("Number of samples (excl. standard)"), 5280, 360, 1695, 495);
    TxtSmpN = place<QLineEdit>(client, "TxtSmpN", QString(), 7240, 360, 375, 285);
    label(client, "Label2", QStringLiteral("Number of replicas"), 5280, 960, 1695, 495);
    TxtRepN = place<QLineEdit>(client, "TxtRepN", QString(), 7240, 960, 375, 285);
    label(client, "Label3", QStringLiteral("Number of dilutions"), 5280, 1560, 1695, 495);
    TxtDilN = place<QLineEdit>(client, "TxtDilN", QString(), 7240, 1560, 375, 285);
    label(client, "Label4", QStringLiteral("Dilution factor"), 5280, 2160, 1695, 495);
    txtDil = place<QLineEdit>(client, "txtDil", QString(), 7240, 2160, 615, 285);
    label(client, "Label5", QStringLiteral("Potency of standard"), 5280, 2760, 1695, 495);
    txtPot = place<QLineEdit>(client, "txtPot", QString(), 7240, 2760, 615, 285);

    label(client, "Label6", QStringLiteral("Comment"), 3360, 3480, 1575, 240);
    TbxComm = place<QPlainTextEdit>(client, "TbxComm", QString(), 3360, 3720, 6615, 1095);
    TbxComm->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TbxComm->setTabChangesFocus(true); // Tab walks the focus order, as in every other box

    Cmd_RawDatIn = place<QPushButton>(client, "Cmd_RawDatIn", QStringLiteral("Edit Data"), 8640, 240, 1215, 615);
    Cmd_Save = place<QPushButton>(client, "Cmd_Save", QStringLiteral("Save Data"), 8640, 1080, 1215, 615);
    Cmd_Load = place<QPushButton>(client, "Cmd_Load", QStringLiteral("Load Data"), 8640, 1920, 1215, 615);
    Cmd_Ana = place<QPushButton>(client, "Cmd_Ana", QStringLiteral("Analyze"), 8640, 2760, 1215, 615);

    // This runs once every control exists, so each caption is fitted to its final geometry.
    for (QWidget* w : client->findChildren<QWidget*>())
        FitCaption(w);

    // clicked fires only for user actions and not for setChecked, so applyForm never triggers
    // these handlers.
    for (QRadioButton* o : {optTyp1, OptTyp2})
        connect(o, &QAbstractButton::clicked, this, &MainWindow::onClickTyp);
    for (QRadioButton* o : {optLin1, optLin2, optLin3})
        connect(o, &QAbstractButton::clicked, this, &MainWindow::onClickLin);

    // The menu's Ctrl shortcuts win over the boxes' own (Ctrl+A is select-all there).
    for (QWidget* box : {static_cast<QWidget*>(TxtSmpN), static_cast<QWidget*>(TxtRepN),
                         static_cast<QWidget*>(TxtDilN), static_cast<QWidget*>(txtDil),
                         static_cast<QWidget*>(txtPot), static_cast<QWidget*>(txtMin),
                         static_cast<QWidget*>(txtMax), static_cast<QWidget*>(TbxComm)})
        box->installEventFilter(this);
}

void MainWindow::buildMenus()
{
    // Returns the action so that it can be stored in its member and connected below.
    auto entry = [this](QMenu* menu, const char* name, const QString& caption, const QKeySequence& key) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(key);
        return a;
    };
    auto separator = [](QMenu* menu, const char* name) { menu->addSeparator()->setObjectName(QLatin1String(name)); };

    QMenu* mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuOpen = entry(mnuFile, "mnuOpen", QStringLiteral("&Open"), QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuSave = entry(mnuFile, "mnuSave", QStringLiteral("&Save..."), QKeySequence(Qt::CTRL | Qt::Key_S));
    separator(mnuFile, "Separator");
    mnuEdit = entry(mnuFile, "mnuEdit", QStringLiteral("&Edit"), QKeySequence(Qt::CTRL | Qt::Key_E));
    mnuAna = entry(mnuFile, "mnuAna", QStringLiteral("&Analyze"), QKeySequence(Qt::CTRL | Qt::Key_A));
    mnuPrint = entry(mnuFile, "mnuPrint", QStringLiteral("&Print..."), QKeySequence(Qt::CTRL | Qt::Key_P));
    separator(mnuFile, "sep2");
    mnuExit = entry(mnuFile, "mnuExit", QStringLiteral("E&xit"), QKeySequence());

    QMenu* mnuReport = menuBar()->addMenu(QStringLiteral("&Report"));
    mnuReport->setObjectName(QStringLiteral("mnuReport"));
    mnuReportShow = entry(mnuReport, "mnuReportShow", QStringLiteral("&Show Report"), QKeySequence(Qt::CTRL | Qt::Key_R));
    mnuReportPdf = entry(mnuReport, "mnuReportPdf", QStringLiteral("Save Report as &PDF..."), QKeySequence());
    mnuReportPrint = entry(mnuReport, "mnuReportPrint", QStringLiteral("P&rint Report..."), QKeySequence());
    mnuReportCopy = entry(mnuReport, "mnuReportCopy", QStringLiteral("&Copy Results"), QKeySequence());
    for (QAction* a : {mnuReportShow, mnuReportPdf, mnuReportPrint, mnuReportCopy})
        a->setEnabled(false); // no completed run yet

    QMenu* mnuInfo = menuBar()->addMenu(QStringLiteral("&Info"));
    mnuInfo->setObjectName(QStringLiteral("mnuInfo"));
    mnuAbout = entry(mnuInfo, "mnuAbout", QStringLiteral("A&bout..."), QKeySequence());

    // Each command: one slot, reached from its button and its menu entry.
    auto command = [this](QPushButton* button, QAction* action, void (MainWindow::*slot)()) {
        connect(button, &QAbstractButton::clicked, this, slot);
        connect(action, &QAction::triggered, this, slot);
    };
    command(Cmd_Load, mnuOpen, &MainWindow::LoadAssayFile);
    command(Cmd_Save, mnuSave, &MainWindow::SaveAssayFile);
    command(Cmd_RawDatIn, mnuEdit, &MainWindow::EditRawData);
    command(Cmd_Ana, mnuAna, &MainWindow::RunAnalysis);
    // Print has no button; it only beeps and then shows the info message.
    connect(mnuPrint, &QAction::triggered, this, &MainWindow::PrintInfo);
    connect(mnuExit, &QAction::triggered, this, &MainWindow::EndProgram);
    connect(mnuAbout, &QAction::triggered, this, &MainWindow::ShowInfo);
    connect(mnuReportShow, &QAction::triggered, this, &MainWindow::ShowReport);
    connect(mnuReportPdf, &QAction::triggered, this, &MainWindow::SaveReportPdf);
    connect(mnuReportPrint, &QAction::triggered, this, &MainWindow::PrintReport);
    connect(mnuReportCopy, &QAction::triggered, this, &MainWindow::CopyResults);
}

void MainWindow::buildFocusOrder()
{
    // Labels and frames take no focus; focus starts at TxtSmpN.
    const QList<QWidget*> order{TxtSmpN, TxtRepN, TxtDilN, txtDil,   txtPot,  Cmd_RawDatIn, txtMin,
                                optTyp1, OptTyp2, optLin1, optLin2,  optLin3, txtMax,       optDes1,
                                optDes2, OptDes3, optDes4, Cmd_Save, Cmd_Load, Cmd_Ana,     TbxComm};
    // The 21 widgets are chained pairwise, giving 20 setTabOrder calls.
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
    TxtSmpN->setFocus();
}

ParamForm MainWindow::readForm() const
{
    ParamForm f;
    f.TxtSmpN = text(TxtSmpN);
    f.TxtRepN = text(TxtRepN);
    f.TxtDilN = text(TxtDilN);
    // Typ becomes 2 whenever optTyp1 is unchecked, even if OptTyp2 is unchecked too; an empty
    // design or linearisation group reads as 0.
    f.Typ = optTyp1->isChecked() ? 1 : 2;
    f.Des = optDes1->isChecked() ? 1 : optDes2->isChecked() ? 2 : OptDes3->isChecked() ? 3 : optDes4->isChecked() ? 4 : 0;
    f.Lin = optLin1->isChecked() ? 1 : optLin2->isChecked() ? 2 : optLin3->isChecked() ? 3 : 0;
    f.txtMin = text(txtMin);
    f.txtMax = text(txtMax);
    f.txtDil = text(txtDil);
    f.txtPot = text(txtPot);
    f.TbxComm = toStored(TbxComm->toPlainText());
    // isHidden reads each widget's own hide flag, so these flags are correct even before the
    // window is shown, when isVisible would still be false.
    f.FraDesVisible = !FraDes->isHidden();
    f.FraLinVisible = !FraLin->isHidden();
    f.MinMaxVisible = !txtMin->isHidden();
    return f;
}

void MainWindow::applyForm(const ParamForm& f)
{
    setText(TxtSmpN, f.TxtSmpN);
    setText(TxtRepN, f.TxtRepN);
    setText(TxtDilN, f.TxtDilN);
    // A number outside its group's range leaves the group as it is.
    if (f.Typ == 1 || f.Typ == 2)
        (f.Typ == 1 ? optTyp1 : OptTyp2)->setChecked(true);
    if (f.Des >= 1 && f.Des <= 4)
        QList<QRadioButton*>{optDes1, optDes2, OptDes3, optDes4}[f.Des - 1]->setChecked(true);
    if (f.Lin >= 1 && f.Lin <= 3)
        QList<QRadioButton*>{optLin1, optLin2, optLin3}[f.Lin - 1]->setChecked(true);
    setText(txtMin, f.txtMin);
    setText(txtMax, f.txtMax);
    setText(txtDil, f.txtDil);
    setText(txtPot, f.txtPot);
    TbxComm->setPlainText(toBox(f.TbxComm));
    // Visibility is applied last, after all the values are in place.
    applyVisibility(f);
}

void MainWindow::applyVisibility(const ParamForm& f)
{
    FraDes->setVisible(f.FraDesVisible);
    FraLin->setVisible(f.FraLinVisible);
    // The minimum and maximum boxes and their labels appear and disappear together.
    for (QWidget* w : {static_cast<QWidget*>(txtMin), static_cast<QWidget*>(txtMax),
                       static_cast<QWidget*>(LabMin), static_cast<QWidget*>(labMax)})
        w->setVisible(f.MinMaxVisible);
}

void MainWindow::onClickTyp()
{
    RunCommand(this, QStringLiteral("Assay Type"), [this] {
        // Only the visibility flags of f are written back; the texts and choices that ClickTyp
        // sees stay on screen exactly as they were read.
        ParamForm f = readForm();
        ClickTyp(f);
        applyVisibility(f);
    });
}

void MainWindow::onClickLin()
{
    RunCommand(this, QStringLiteral("Linearisation"), [this] {
        ParamForm f = readForm();
        ClickLin(f);
        applyVisibility(f);
    });
}

void MainWindow::ShowInfo()
{
    RunCommand(this, QStringLiteral("Info"), [this] {
        const std::string msg = JoinLines({"Valorin V1.0", "", "Statistical Analysis of Biological Assays", "",
                                           "Read README-File"});
        Seams().Message(this, QStringLiteral("Info"), QString::fromStdString(msg), MsgIcon::None);
    });
}

void MainWindow::PrintInfo()
{
    RunCommand(this, QStringLiteral("Print"), [this] {
        Seams().Beep();
        // ShowInfo has its own guard, so a failure while showing the message is reported under the
        // caption "Info", not "Print".
        ShowInfo();
    });
}

void MainWindow::EndProgram()
{
    // close() goes through closeEvent below.
    close();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The other windows go with this one, hidden rather than closed: no close
    // event reaches them, so nothing is committed, saved or asked. With every
    // window hidden the application's last-window rule ends the program.
    const QWidgetList windows = QApplication::topLevelWidgets();
    // topLevelWidgets also lists hidden widgets, hence the isVisible test; windowType must equal
    // Qt::Window exactly, so dialogs and other window types are left alone.
    for (QWidget* w : windows)
        if (w != this && w->windowType() == Qt::Window && w->isVisible())
            w->hide();
    event->accept();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // If a box accepted ShortcutOverride it would take the key itself; ignoring it and returning
    // true keeps the event from the box, so the shortcut goes to the action.
    if (event->type() == QEvent::ShortcutOverride) {
        const QKeySequence key(static_cast<QKeyEvent*>(event)->keyCombination());
        // Only enabled actions are checked, so the combination of a disabled entry stays with the
        // box, for example Ctrl+A as select-all.
        for (const QAction* a : {mnuOpen, mnuSave, mnuEdit, mnuAna, mnuPrint})
            if (a->isEnabled() && a->shortcut() == key) {
                event->ignore(); // not the box's: the shortcut map runs the action
                return true;
            }
    }
    // Every other event, and every key that matches none of these actions, goes on as usual.
    return QMainWindow::eventFilter(watched, event);
}

} // namespace valorin
