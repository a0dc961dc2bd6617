// The main window driven as a user drives it: its start state, the option
// click rules, the four commands reached from buttons, menu entries and Ctrl
// shortcuts, the info box, the form transfer and the end of the program.
#include <bit>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "assay/ParamForm.h"
#include "support/FakeSeams.h"
#include "ui/MainWindow.h"
#include "ui/toolkit/Twips.h"

using namespace valorin;

namespace {

// Records which command slot each trigger reaches.
class CountingWindow : public MainWindow {
public:
    QStringList calls;
    void EditRawData() override { calls << QStringLiteral("EditRawData"); }
    void LoadAssayFile() override { calls << QStringLiteral("LoadAssayFile"); }
    void SaveAssayFile() override { calls << QStringLiteral("SaveAssayFile"); }
    void RunAnalysis() override { calls << QStringLiteral("RunAnalysis"); }
};

// Another window of the program, standing in for the editor: counts close events.
class OtherWindow : public QWidget {
public:
    int closeEvents = 0;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        ++closeEvents;
        QWidget::closeEvent(e);
    }
};

const QString InfoText = QStringLiteral("Valorin V1.0\r\rStatistical Analysis of Biological Assays\r\rRead README-File");

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

    FakeSeams seams;
    std::unique_ptr<CountingWindow> w;

    template <class T>
    T* get(const char* name) const
    {
        T* c = w->findChild<T*>(QLatin1String(name));
        if (!c)
            qFatal("no control %s", name);
        return c;
    }
    QRadioButton* opt(const char* name) const { return get<QRadioButton>(name); }
    QLineEdit* box(const char* name) const { return get<QLineEdit>(name); }
    QPlainTextEdit* comm() const { return get<QPlainTextEdit>("TbxComm"); }
    // A click on the option's indicator, as the user clicks it.
    void click(const char* name) { QTest::mouseClick(opt(name), Qt::LeftButton, {}, QPoint(6, opt(name)->height() / 2)); }
    bool shown(const char* name) const { return !get<QWidget>(name)->isHidden(); }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void init()
    {
        seams.beeps = 0;
        seams.messages.clear();
        w = std::make_unique<CountingWindow>();
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
    }
    void cleanup() { w.reset(); }

    // Right after start: the boxes, options, visibility and record of a new assay.
    void startState()
    {
        QCOMPARE(w->objectName(), QStringLiteral("Frm_Main"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Valorin"));
        QVERIFY(!w->windowIcon().isNull());
        const QStringList names{"TxtSmpN", "TxtRepN", "TxtDilN", "txtDil", "txtPot", "txtMin", "txtMax"};
        const QStringList texts{"1", "2", "3", "2", "1", "0.000", "3.000"};
        for (qsizetype i = 0; i < names.size(); ++i)
            QCOMPARE(box(names[i].toLatin1())->text(), texts[i]);
        QVERIFY(opt("optTyp1")->isChecked());
        QVERIFY(opt("optDes1")->isChecked());
        QVERIFY(opt("optLin1")->isChecked());
        for (const char* n : {"OptTyp2", "optDes2", "OptDes3", "optDes4", "optLin2", "optLin3"})
            QVERIFY2(!opt(n)->isChecked(), n);
        for (const char* n : {"FraTyp", "FraDes", "FraLin", "optTyp1", "TbxComm", "Cmd_Ana"})
            QVERIFY2(get<QWidget>(n)->isVisible(), n);
        for (const char* n : {"OptTyp2", "optDes4", "txtMin", "txtMax", "LabMin", "labMax"})
            QVERIFY2(!shown(n), n);
        QVERIFY(comm()->toPlainText().isEmpty());
        QCOMPARE(get<QLabel>("LabMin")->text(), QStringLiteral("Minimum"));
        QCOMPARE(get<QGroupBox>("FraDes")->title(), QStringLiteral("Assay Design"));
        QCOMPARE(get<QPushButton>("Cmd_RawDatIn")->text(), QStringLiteral("Edit Data"));

        for (int p = 0; p <= 31; ++p)
            QCOMPARE(std::bit_cast<quint32>(w->data().SmpWeight(p)), std::bit_cast<quint32>(1.0f));
        QVERIFY(w->data().SmpN.isUnset());
        QVERIFY(w->data().AssayTyp.isUnset());
        QVERIFY(w->FileName.isEmpty());
        QCOMPARE(w->dlgFile.filter, QStringLiteral("Data files (*.vld)|*.vld|All files (*.*)|*.*"));
        QCOMPARE(w->dlgFile.defaultExt, QStringLiteral("vld"));

        // No other window is open.
        for (QWidget* top : QApplication::topLevelWidgets())
            QVERIFY2(top == w.get() || !top->isVisible() || top->windowType() != Qt::Window,
                     qPrintable(top->objectName()));
    }

    // Positions and sizes in twips, inside the frame for the framed controls.
    void geometry_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("twips");
        QTest::newRow("frame") << "FraLin" << QRect(240, 2280, 2775, 2295);
        QTest::newRow("option in a frame") << "OptDes3" << QRect(120, 1080, 1215, 255);
        QTest::newRow("hidden box in a frame") << "txtMax" << QRect(1560, 1800, 975, 285);
        QTest::newRow("count box") << "TxtSmpN" << QRect(7240, 360, 375, 285);
        QTest::newRow("comment") << "TbxComm" << QRect(3360, 3720, 6615, 1095);
        QTest::newRow("button") << "Cmd_Ana" << QRect(8640, 2760, 1215, 615);
    }
    void geometry()
    {
        QFETCH(QString, name);
        QFETCH(QRect, twips);
        QCOMPARE(get<QWidget>(name.toLatin1())->geometry(),
                 TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    }

    // The client area below the menu bar and its place; resizing keeps the controls in place.
    void windowArea()
    {
        QCOMPARE(w->centralWidget()->size(), QSize(Twips(10200), Twips(4935)));
        QCOMPARE(w->pos(), QPoint(Twips(600), Twips(1305)));
        const QRect before = get<QWidget>("Cmd_Ana")->geometry();
        w->resize(w->width() + 200, w->height() + 100);
        QTRY_COMPARE(w->centralWidget()->width(), Twips(10200) + 200);
        QCOMPARE(get<QWidget>("Cmd_Ana")->geometry(), before);
        QVERIFY(get<QPlainTextEdit>("TbxComm")->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn);
    }

    // Focus starts in the samples box and Tab walks the focus order of the table below, skipping hidden controls.
    void focusOrder()
    {
        QCOMPARE(QApplication::focusWidget(), box("TxtSmpN"));
        QStringList walked;
        for (int i = 0; i < 9; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(walked, (QStringList{"TxtRepN", "TxtDilN", "txtDil", "txtPot", "Cmd_RawDatIn", "optTyp1",
                                      "optLin1", "optDes1", "Cmd_Save"}));

        // With the minimum and maximum shown they take their places in the order.
        click("optLin2");
        box("txtPot")->setFocus();
        walked.clear();
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(walked, (QStringList{"Cmd_RawDatIn", "txtMin", "optTyp1", "optLin2", "txtMax", "optDes1"}));
    }

    // A click on a linearisation option shows minimum and maximum exactly for
    // "Angular transformation"; texts and selections stay as they are.
    void clickLin_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<bool>("minMaxShown");
        QTest::newRow("angular") << QStringList{"optLin2"} << true;
        QTest::newRow("ln after angular") << QStringList{"optLin2", "optLin3"} << false;
        QTest::newRow("none after angular") << QStringList{"optLin2", "optLin1"} << false;
        QTest::newRow("angular clicked twice") << QStringList{"optLin2", "optLin2"} << true;
        QTest::newRow("a design option has no rule") << QStringList{"optLin2", "OptDes3"} << true;
    }
    void clickLin()
    {
        QFETCH(QStringList, clicks);
        QFETCH(bool, minMaxShown);
        box("txtMin")->setText(QStringLiteral("0.5"));
        for (const QString& c : clicks)
            click(c.toLatin1());
        for (const char* n : {"txtMin", "txtMax", "LabMin", "labMax"})
            QVERIFY2(shown(n) == minMaxShown, n);
        QVERIFY(shown("FraDes") && shown("FraLin"));
        QCOMPARE(box("txtMin")->text(), QStringLiteral("0.5"));
        QVERIFY(opt(clicks.last().toLatin1())->isChecked());
        // Hidden, the minimum is still read.
        QCOMPARE(w->readForm().txtMin, std::string("0.5"));
    }

    // After a loaded slope-ratio assay hid both frames, a click on
    // "Parallel-Line" shows them again; a program selection alone runs no rule.
    void clickTyp()
    {
        ParamForm f = w->readForm();
        f.Typ = 2;
        ClickTyp(f);
        w->applyForm(f);
        QVERIFY(opt("OptTyp2")->isChecked());
        QVERIFY(!shown("FraDes") && !shown("FraLin") && !shown("OptTyp2"));

        opt("optTyp1")->setChecked(true);
        QVERIFY(!shown("FraDes"));
        click("optTyp1");
        QVERIFY(shown("FraDes") && shown("FraLin"));
        QVERIFY(!shown("OptTyp2"));
        QCOMPARE(w->readForm().Typ, 1);
    }

    // Every command is one slot, reached alike from its button, its menu entry
    // and its Ctrl shortcut, the last even while a text box has the focus.
    void commands_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("actionText");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("slot");
        QTest::newRow("Load Data") << "Cmd_Load" << "mnuOpen" << "&Open" << int(Qt::Key_O) << "LoadAssayFile";
        QTest::newRow("Save Data") << "Cmd_Save" << "mnuSave" << "&Save..." << int(Qt::Key_S) << "SaveAssayFile";
        QTest::newRow("Edit Data") << "Cmd_RawDatIn" << "mnuEdit" << "&Edit" << int(Qt::Key_E) << "EditRawData";
        QTest::newRow("Analyze") << "Cmd_Ana" << "mnuAna" << "&Analyze" << int(Qt::Key_A) << "RunAnalysis";
    }
    void commands()
    {
        QFETCH(QString, button);
        QFETCH(QString, action);
        QFETCH(QString, actionText);
        QFETCH(int, key);
        QFETCH(QString, slot);
        QAction* a = get<QAction>(action.toLatin1());
        QCOMPARE(a->text(), actionText);
        QCOMPARE(a->shortcut(), QKeySequence(Qt::CTRL | Qt::Key(key)));

        QTest::mouseClick(get<QPushButton>(button.toLatin1()), Qt::LeftButton);
        QCOMPARE(w->calls, QStringList{slot});
        a->trigger();
        QCOMPARE(w->calls, QStringList(2, slot));

        for (QWidget* focus : {static_cast<QWidget*>(box("TxtSmpN")), static_cast<QWidget*>(comm())}) {
            focus->setFocus();
            QTest::keyClicks(focus, QStringLiteral("7"));
            QTest::keyClick(focus, Qt::Key(key), Qt::ControlModifier);
        }
        QCOMPARE(w->calls, QStringList(4, slot));
        // The boxes kept their texts and selected nothing.
        QCOMPARE(box("TxtSmpN")->text(), QStringLiteral("17"));
        QVERIFY(!box("TxtSmpN")->hasSelectedText());
        QCOMPARE(comm()->toPlainText(), QStringLiteral("7"));
        QVERIFY(!comm()->textCursor().hasSelection());
        QCOMPARE(seams.beeps, 0);
        QVERIFY(seams.messages.isEmpty());
    }

    // The menus in order with their access keys and separators.
    void menus()
    {
        const QMenuBar* bar = w->menuBar();
        QCOMPARE(bar->actions().size(), 3); // "&Report" between them: tst_reportmenu
        QCOMPARE(bar->actions()[0]->text(), QStringLiteral("&File"));
        QCOMPARE(bar->actions()[0]->menu()->objectName(), QStringLiteral("mnuFile"));
        QCOMPARE(bar->actions()[1]->menu()->objectName(), QStringLiteral("mnuReport"));
        QCOMPARE(bar->actions()[2]->text(), QStringLiteral("&Info"));
        QCOMPARE(bar->actions()[2]->menu()->objectName(), QStringLiteral("mnuInfo"));
        QStringList file;
        for (const QAction* a : bar->actions()[0]->menu()->actions())
            file << a->objectName() + (a->isSeparator() ? QStringLiteral(":-") : QLatin1Char(':') + a->text());
        QCOMPARE(file, (QStringList{"mnuOpen:&Open", "mnuSave:&Save...", "Separator:-", "mnuEdit:&Edit",
                                    "mnuAna:&Analyze", "mnuPrint:&Print...", "sep2:-", "mnuExit:E&xit"}));
        const QList<QAction*> info = bar->actions()[2]->menu()->actions();
        QCOMPARE(info.size(), 1);
        QCOMPARE(info[0]->objectName(), QStringLiteral("mnuAbout"));
        QCOMPARE(info[0]->text(), QStringLiteral("A&bout..."));
        QVERIFY(info[0]->shortcut().isEmpty());
        QCOMPARE(get<QAction>("mnuPrint")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    }

    // "A&bout..." shows the info box: title "Info", lines joined by carriage returns.
    void about()
    {
        get<QAction>("mnuAbout")->trigger();
        QCOMPARE(seams.messages.size(), 1);
        QCOMPARE(seams.messages[0].title, QStringLiteral("Info"));
        QCOMPARE(seams.messages[0].text, InfoText);
        QCOMPARE(seams.beeps, 0);
        QVERIFY(w->calls.isEmpty());
    }

    // "&Print..." (menu and Ctrl+P) beeps, then shows the same info box; nothing else runs.
    void print()
    {
        get<QAction>("mnuPrint")->trigger();
        QCOMPARE(seams.beeps, 1);
        QCOMPARE(seams.messages.size(), 1);
        QTest::keyClick(box("TxtSmpN"), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(seams.beeps, 2);
        QCOMPARE(seams.messages.size(), 2);
        for (const FakeSeams::Msg& m : seams.messages) {
            QCOMPARE(m.title, QStringLiteral("Info"));
            QCOMPARE(m.text, InfoText);
        }
        QCOMPARE(box("TxtSmpN")->text(), QStringLiteral("1"));
        QVERIFY(w->calls.isEmpty());
    }

    // Form -> window -> form gives back every text, selection and visibility;
    // a comment line break is "\r\n" in the form and a line of its own in the box.
    void formRoundTrip()
    {
        ParamForm f;
        f.TxtSmpN = "abc";
        f.TxtRepN = "";
        f.TxtDilN = "40";
        f.Typ = 2;
        f.Des = 3;
        f.Lin = 2;
        f.txtMin = " 1.5";
        f.txtMax = "-2";
        f.txtDil = "1e999";
        f.txtPot = "\xc3\xa9"; // a non-ASCII letter
        f.TbxComm = U"first\r\nsecond\r\n\r\nthird \u00b5g   ";
        f.FraDesVisible = f.FraLinVisible = false;
        f.MinMaxVisible = true;
        w->applyForm(f);
        QCOMPARE(comm()->toPlainText(), QString::fromUtf8("first\nsecond\n\nthird \u00b5g   "));
        QCOMPARE(box("txtPot")->text(), QString::fromUtf8("\u00e9"));
        QVERIFY(opt("OptTyp2")->isChecked() && opt("OptDes3")->isChecked() && opt("optLin2")->isChecked());
        QVERIFY(!shown("FraDes") && !shown("FraLin") && shown("txtMin"));

        const ParamForm g = w->readForm();
        QCOMPARE(g.TxtSmpN, f.TxtSmpN);
        QCOMPARE(g.TxtRepN, f.TxtRepN);
        QCOMPARE(g.TxtDilN, f.TxtDilN);
        QCOMPARE(g.Typ, f.Typ);
        QCOMPARE(g.Des, f.Des);
        QCOMPARE(g.Lin, f.Lin);
        QCOMPARE(g.txtMin, f.txtMin);
        QCOMPARE(g.txtMax, f.txtMax);
        QCOMPARE(g.txtDil, f.txtDil);
        QCOMPARE(g.txtPot, f.txtPot);
        QVERIFY(g.TbxComm == f.TbxComm);
        QCOMPARE(g.FraDesVisible, false);
        QCOMPARE(g.FraLinVisible, false);
        QCOMPARE(g.MinMaxVisible, true);
    }

    // Enter typed in the comment box reaches the record as CR LF.
    void typedLineBreak()
    {
        QTest::keyClicks(comm(), QStringLiteral("ab"));
        QTest::keyClick(comm(), Qt::Key_Return);
        QTest::keyClicks(comm(), QStringLiteral("cd"));
        QVERIFY(w->readForm().TbxComm == U"ab\r\ncd");
        CaptureParams(w->readForm(), w->data());
        QCOMPARE(w->data().CommText.size(), std::size_t(450));
        QVERIFY(w->data().CommText.substr(0, 7) == U"ab\r\ncd ");
    }

    // A code outside its group's range leaves the group; "Cross-over" leaves
    // no visible design option selected, and the next capture reads 4 again.
    void restoreCodes()
    {
        click("optLin3");
        AssayData& a = w->data();
        a.AssayTyp = TaggedNum::I16(7);
        a.AssayDes = TaggedNum::I16(4);
        a.LinMode = 5;
        ParamForm f = w->readForm();
        RestoreParams(a, f);
        w->applyForm(f);
        QVERIFY(opt("optTyp1")->isChecked());
        QVERIFY(opt("optLin3")->isChecked());
        QVERIFY(opt("optDes4")->isChecked() && !shown("optDes4"));
        for (const char* n : {"optDes1", "optDes2", "OptDes3"})
            QVERIFY2(!opt(n)->isChecked(), n);
        CaptureParams(w->readForm(), a);
        QVERIFY(a.AssayDes.same(TaggedNum::I16(4)));
        QCOMPARE(a.LinMode, std::int16_t(3));
        QVERIFY(a.AssayTyp.same(TaggedNum::I16(1)));
    }

    // Numbers beyond the double range typed into a box come back as sensible text.
    void hugeValues_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("above the double range") << "1e999" << " 1.79769313486232E+308";
        QTest::newRow("below minus the double range") << "-1e999" << "-1.79769313486232E+308";
        QTest::newRow("too small for a double") << "1e-999" << " 0";
        QTest::newRow("a long run of digits") << QString(400, QLatin1Char('9')) << " 1.79769313486232E+308";
        QTest::newRow("letters") << "x2" << " 0";
    }
    void hugeValues()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QLineEdit* dil = box("txtDil");
        dil->clear();
        QTest::keyClicks(dil, typed);
        ParamForm f = w->readForm();
        CaptureParams(f, w->data());
        RestoreParams(w->data(), f);
        w->applyForm(f);
        QCOMPARE(dil->text(), shown);
        QCOMPARE(box("txtPot")->text(), QStringLiteral(" 1"));
    }

    // Exit or closing the window ends the program at once: the other windows
    // disappear without a close event of their own (the editor commits nothing).
    void endOfProgram_data()
    {
        QTest::addColumn<bool>("viaMenu");
        QTest::newRow("E&xit") << true;
        QTest::newRow("closing the window") << false;
    }
    void endOfProgram()
    {
        QFETCH(bool, viaMenu);
        OtherWindow other;
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        // Run the program's event loop; it must end by itself, not by the guard.
        QTimer::singleShot(0, w.get(), [this, viaMenu] {
            if (viaMenu)
                get<QAction>("mnuExit")->trigger();
            else
                w->close();
        });
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(99); });
        guard.start(5000);
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!w->isVisible());
        QVERIFY(!other.isVisible());
        QCOMPARE(other.closeEvents, 0);
        QVERIFY(seams.messages.isEmpty());
        QCOMPARE(seams.beeps, 0);
        QVERIFY(w->calls.isEmpty());
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
