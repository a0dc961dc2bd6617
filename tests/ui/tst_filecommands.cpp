// "Load Data" and "Save Data" from the main window: what the commands close,
// capture and restore, how a cancelled dialog ends them, and that a refused
// file or a failed save changes nothing and says why.
#include <QtTest>

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <cstring>

#include "support/FakeSeams.h"
#include "ui/MainWindow.h"
#include "ui/RawDataEditor.h"
#include "ui/toolkit/CellEditor.h"
#include "ui/toolkit/Grid.h"

using namespace valorin;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

double doubleAt(const QByteArray& b, int position) // position counted from 1, after the type code
{
    double v;
    std::memcpy(&v, b.constData() + position - 1 + 2, sizeof v);
    return v;
}

} // namespace

class TestFileCommands : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeSeams> seams;
    std::unique_ptr<MainWindow> w;
    std::unique_ptr<QTemporaryDir> dir;

    QLineEdit* box(const char* name) const { return w->findChild<QLineEdit*>(QLatin1String(name)); }
    QRadioButton* opt(const char* name) const { return w->findChild<QRadioButton*>(QLatin1String(name)); }
    QPlainTextEdit* comm() const { return w->findChild<QPlainTextEdit*>(QStringLiteral("TbxComm")); }
    RawDataEditor* editor() const
    {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* e = qobject_cast<RawDataEditor*>(t); e && e->isVisible())
                return e;
        return nullptr;
    }
    void save(const QString& path)
    {
        seams->saveAnswers << path;
        QTest::keyClick(w.get(), Qt::Key_S, Qt::ControlModifier);
    }
    void load(const QString& path)
    {
        seams->openAnswers << path;
        QTest::keyClick(w.get(), Qt::Key_O, Qt::ControlModifier);
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void init()
    {
        seams = std::make_unique<FakeSeams>();
        w = std::make_unique<MainWindow>();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        dir = std::make_unique<QTemporaryDir>();
    }
    void cleanup()
    {
        w.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        seams.reset();
    }

    void saveRightAfterStart()
    {
        const QString path = dir->filePath("new.vld");
        save(path);
        QCOMPARE(seams->dialogs.size(), 1);
        QCOMPARE(seams->dialogs[0].filter, QString("Data files (*.vld)|*.vld|All files (*.*)|*.*"));
        QCOMPARE(seams->dialogs[0].defaultExt, QString("vld"));
        QCOMPARE(w->FileName, path);
        const QByteArray b = readAll(path);
        QCOMPARE(b.size(), 132071);
        QCOMPARE(b.left(2), QByteArray("\x05\x00", 2));
        QCOMPARE(doubleAt(b, 1), 1.0);
        QCOMPARE(doubleAt(b, 81), 2.0);
        QVERIFY(seams->messages.isEmpty());
    }

    void loadRestoresTheWindow()
    {
        // A Latin square saved with a comment of two lines, then the window changed.
        box("TxtSmpN")->setText("1");
        box("TxtRepN")->setText("5");
        box("TxtDilN")->setText("3");
        opt("OptDes3")->setChecked(true);
        opt("optLin2")->click();
        box("txtMax")->setText("100");
        box("txtDil")->setText("1.5");
        comm()->setPlainText("first line\nzweite Zeile \u00e4");
        const QString path = dir->filePath("latin.vld");
        save(path);

        box("TxtRepN")->setText("9");
        box("txtDil")->setText("7");
        opt("optDes1")->setChecked(true);
        opt("optLin1")->click();
        comm()->setPlainText("changed");
        load(path);
        QVERIFY2(seams->messages.isEmpty(), qPrintable(seams->messages.value(0).text));
        // The count boxes show the stored counts with their sign position; the
        // replicas box shows the square's rows, not the 5 that was typed.
        QCOMPARE(box("TxtSmpN")->text(), QString(" 1"));
        QCOMPARE(box("TxtRepN")->text(), QString(" 6"));
        QCOMPARE(box("TxtDilN")->text(), QString(" 3"));
        QVERIFY(opt("OptDes3")->isChecked());
        QVERIFY(opt("optLin2")->isChecked());
        QVERIFY(!box("txtMax")->isHidden());
        QCOMPARE(box("txtMax")->text(), QString(" 100"));
        QCOMPARE(box("txtDil")->text(), QString(" 1.5"));
        const QString c = comm()->toPlainText();
        QCOMPARE(c.size(), 450 - 1); // the stored line break is two of the 450 characters
        QVERIFY(c.startsWith("first line\nzweite Zeile \u00e4   "));
        QCOMPARE(w->FileName, path);
    }

    void cancelledOpenStillClosesTheEditor()
    {
        QTest::keyClick(w.get(), Qt::Key_E, Qt::ControlModifier);
        RawDataEditor* e = editor();
        QVERIFY(e);
        Grid* g = e->grid();
        g->SetCol(1);
        g->SetRow(1);
        g->SetText("42");
        load(QString()); // cancel
        QVERIFY(!editor());
        QCOMPARE(w->data().RawDat(0, 1, 1), 42.0f); // the page was committed on the way
        QVERIFY(w->FileName.isEmpty());
        // "Edit Data" right away, before the closed editor is destroyed, opens
        // an editor that outlives that destruction.
        QTest::keyClick(w.get(), Qt::Key_E, Qt::ControlModifier);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(editor());
        QCOMPARE(editor()->grid()->TextAt(1, 1), QString(" 42"));
    }

    // "Save Data" with the editor open: the page on show, typed but not yet
    // in the record, is committed and saved, and the editor closes.
    void saveCommitsTheOpenEditor()
    {
        QTest::keyClick(w.get(), Qt::Key_E, Qt::ControlModifier);
        RawDataEditor* e = editor();
        QVERIFY(e);
        QVERIFY(QTest::qWaitForWindowActive(e));
        e->grid()->SetCol(2);
        e->grid()->SetRow(3);
        QTest::keyClick(e->grid(), '4');
        QTest::keyClicks(e->cellEditor(), "2.5");
        QTest::keyClick(e->cellEditor(), Qt::Key_Return);
        e->weightBox()->selectAll();
        QTest::keyClicks(e->weightBox(), "0.5");
        QCOMPARE(w->data().RawDat(0, 2, 3), 0.0f); // only on the page so far

        const QString path = dir->filePath("typed.vld");
        save(path);
        QVERIFY(!editor());
        QVERIFY(seams->messages.isEmpty());
        const QByteArray b = readAll(path);
        QCOMPARE(b.size(), 132071);
        float v = 0, weight = 0;
        std::memcpy(&v, b.constData() + 999 + 4 * (0 + 32 * (2 - 1) + 1024 * (3 - 1)), sizeof v);
        std::memcpy(&weight, b.constData() + 110, sizeof weight);
        QCOMPARE(v, 42.5f);
        QCOMPARE(weight, 0.5f);
    }

    void refusedFilesChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QTest::newRow("empty") << QByteArray() << "not a Valorin data file";
        QTest::newRow("short") << QByteArray(1000, '\x05') << "not a Valorin data file";
        QByteArray badCode(132071, '\0');
        QTest::newRow("type code 0") << badCode << "not a Valorin data file";
    }
    void refusedFilesChangeNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        const QString path = dir->filePath("bad.vld");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        box("TxtSmpN")->setText("4");
        w->data().RawDat(0, 1, 1) = 3.5f;
        load(path);
        QCOMPARE(seams->messages.size(), 1);
        QCOMPARE(seams->messages[0].icon, MsgIcon::Warning);
        QVERIFY2(seams->messages[0].text.contains(reason), qPrintable(seams->messages[0].text));
        QVERIFY(seams->messages[0].text.contains("bad.vld"));
        QCOMPARE(box("TxtSmpN")->text(), QString("4"));
        QCOMPARE(w->data().RawDat(0, 1, 1), 3.5f);
        QVERIFY(w->data().SmpN.isUnset());
    }

    void loadingAFolderIsRefused()
    {
        load(dir->path());
        QCOMPARE(seams->messages.size(), 1);
        QCOMPARE(box("TxtSmpN")->text(), QString("1"));
    }

    void failedSaveSaysWhyAndKeepsTheOldFile()
    {
        // A folder that does not exist: nothing is written, the user is told.
        save(dir->filePath("no/such/folder/a.vld"));
        QCOMPARE(seams->messages.size(), 1);
        QCOMPARE(seams->messages[0].icon, MsgIcon::Warning);
        QVERIFY(seams->messages[0].text.contains("a.vld"));
        // Saving over a longer file keeps its length.
        const QString path = dir->filePath("long.vld");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(140000, '\x07'));
        f.close();
        save(path);
        const QByteArray b = readAll(path);
        QCOMPARE(b.size(), 140000);
        QCOMPARE(b.at(139999), '\x07');
        QCOMPARE(b.at(55), '\x07'); // a byte that no field covers
    }
};

QTEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
