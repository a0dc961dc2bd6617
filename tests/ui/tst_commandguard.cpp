// The edge of the windows' commands: whatever a command throws ends that
// command with a message, never the program, and the program goes on.
#include <QtTest>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "support/FakeSeams.h"
#include "ui/CommandGuard.h"
#include "ui/MainWindow.h"
#include "ui/RawDataEditor.h"
#include "ui/toolkit/SpinButton.h"

using namespace valorin;

class TestCommandGuard : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeSeams> seams;
    std::unique_ptr<MainWindow> w;

    template <class T>
    T* get(const char* name) const
    {
        T* c = w->findChild<T*>(QLatin1String(name));
        if (!c)
            qFatal("no control %s", name);
        return c;
    }
    RawDataEditor* editor() const
    {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* e = qobject_cast<RawDataEditor*>(t); e && e->isVisible())
                return e;
        return nullptr;
    }
    // Runs a command by its button, menu entry or the editor's spin button.
    void trigger(const QString& how)
    {
        if (how.startsWith("Cmd_"))
            QTest::mouseClick(get<QPushButton>(how.toLatin1()), Qt::LeftButton);
        else if (how.startsWith("mnu"))
            get<QAction>(how.toLatin1())->trigger();
        else if (how == "page down")
            QTest::mouseClick(editor()->spin()->downButton(), Qt::LeftButton);
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void init()
    {
        seams = std::make_unique<FakeSeams>();
        w = std::make_unique<MainWindow>();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }
    void cleanup()
    {
        w.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        seams.reset();
    }

    // Each command, with a step of it failing (out of memory): one message
    // titled with the command, the record kept, the same command working
    // again right after.
    void aFailingStepEndsOnlyItsCommand_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("failing"); // the seam call that throws
        QTest::addColumn<QString>("caption");
        QTest::newRow("Load Data button") << "Cmd_Load" << "OpenPath" << "Load Data";
        QTest::newRow("Save Data menu entry") << "mnuSave" << "SavePath" << "Save Data";
        QTest::newRow("Analyze, inside its failure message") << "Cmd_Ana" << "Beep" << "Analyze";
        QTest::newRow("Edit Data, inside its refusal") << "mnuEdit" << "Message" << "Edit Data";
        QTest::newRow("Print") << "mnuPrint" << "Beep" << "Print";
        QTest::newRow("a page turn of the editor") << "page down" << "Beep" << "Edit Raw Data";
    }

    void aFailingStepEndsOnlyItsCommand()
    {
        QFETCH(QString, how);
        QFETCH(QString, failing);
        QFETCH(QString, caption);
        if (how == "mnuEdit") { // a Latin square too wide for the editor: refused with a message
            get<QRadioButton>("OptDes3")->setChecked(true);
            get<QLineEdit>("TxtDilN")->setText("9");
        }
        if (how == "Cmd_Ana") // a dilution factor of 1: no dose steps, Nonsense Data
            get<QLineEdit>("txtDil")->setText("1");
        if (how == "page down") { // the editor on the standard's page: a page down beeps
            QTest::mouseClick(get<QPushButton>("Cmd_RawDatIn"), Qt::LeftButton);
            QVERIFY(editor());
        }
        w->data().RawDat(0, 1, 1) = 7.0f;
        const TaggedNum smpN = w->data().SmpN;

        seams->throwOn = failing;
        trigger(how);
        QVERIFY(seams->throwOn.isEmpty()); // the step did fail
        QCOMPARE(seams->messages.size(), 1);
        QCOMPARE(seams->messages[0].title, caption);
        QCOMPARE(seams->messages[0].text,
                 "\"" + caption + "\" stopped: there is not enough memory. The program goes on with the assay as it is.");
        QCOMPARE(seams->messages[0].icon, MsgIcon::Warning);
        QCOMPARE(w->data().RawDat(0, 1, 1), 7.0f);
        if (how != "Cmd_Ana" && how != "mnuSave") // these capture the parameters before the failing step
            QCOMPARE(w->data().SmpN.kind(), smpN.kind());

        // The program goes on: the same command runs again to its end.
        seams->messages.clear();
        seams->dialogs.clear();
        seams->beeps = 0;
        trigger(how);
        QVERIFY(seams->beeps + seams->messages.size() + seams->dialogs.size() > 0); // it got as far as before
        for (const auto& m : seams->messages)
            QVERIFY2(!m.text.contains("stopped"), qPrintable(m.text));
    }

    // Any exception type is caught, and a message that cannot be shown
    // either still ends only the command.
    void anyExceptionIsCaught()
    {
        RunCommand(w.get(), "X", [] { throw std::runtime_error("disk on fire"); });
        RunCommand(w.get(), "Y", [] { throw 42; });
        QCOMPARE(seams->messages.size(), 2);
        QCOMPARE(seams->messages[0].text,
                 QString("\"X\" stopped: an unexpected error (disk on fire). The program goes on with the assay as it is."));
        QCOMPARE(seams->messages[1].text,
                 QString("\"Y\" stopped: an unexpected error. The program goes on with the assay as it is."));
        seams->throwOn = "Message";
        RunCommand(w.get(), "Z", [] { throw std::bad_alloc(); });
        QVERIFY(seams->throwOn.isEmpty());
        QCOMPARE(seams->messages.size(), 2);
        bool ran = false;
        RunCommand(w.get(), "W", [&] { ran = true; });
        QVERIFY(ran);
        QCOMPARE(seams->messages.size(), 2);
    }
};

QTEST_MAIN(TestCommandGuard)
#include "tst_commandguard.moc"
