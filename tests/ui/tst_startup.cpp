// The desktop program's start: "valorin FILE" through the real main window
// (a good and a bad file), the usage message for any other argument list,
// and the file dialogs starting in the folder last used.
#include <QtTest>

#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <sstream>

#include "support/FakeSeams.h"
#include "ui/MainWindow.h"
#include "ui/StartUp.h"

using namespace valorin;

class TestStartUp : public QObject {
    Q_OBJECT

    QString example() const { return QStringLiteral(VALORIN_SOURCE_DIR "/examples/worked-example.vld"); }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        // Settings go to a test location, never the user's own.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("ValorinTests"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_startup"));
    }
    void cleanupTestCase() { QSettings().clear(); }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("usage");
        QTest::newRow("none") << QStringList{} << "" << false;
        QTest::newRow("one file") << QStringList{"assay.vld"} << "assay.vld" << false;
        QTest::newRow("a file with blanks") << QStringList{"my assays/a b.vld"} << "my assays/a b.vld" << false;
        QTest::newRow("two files") << QStringList{"a.vld", "b.vld"} << "" << true;
        QTest::newRow("an option") << QStringList{"--help"} << "" << true;
        QTest::newRow("an empty argument") << QStringList{""} << "" << true;
    }
    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, file);
        QFETCH(bool, usage);
        const StartRequest r = ReadCommandLine(arguments);
        QCOMPARE(r.file, file);
        QCOMPARE(r.usage, usage);
    }

    // The file opens after the window is shown, as "Load Data" of it would;
    // a file that cannot be read gives Load Data's message and leaves the
    // start state.
    void openAtStart_data()
    {
        QTest::addColumn<bool>("good");
        QTest::newRow("good file") << true;
        QTest::newRow("bad file") << false;
    }
    void openAtStart()
    {
        QFETCH(bool, good);
        FakeSeams seams;
        QTemporaryDir dir;
        QString path = example();
        if (!good) {
            path = dir.filePath("short.vld");
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(100, '\x05'));
        }
        MainWindow w;
        auto box = [&w](const char* name) { return w.findChild<QLineEdit*>(QLatin1String(name))->text(); };
        std::ostringstream err;
        StartMainWindow(w, {path}, err);
        QVERIFY(w.isVisible());
        QCOMPARE(box("TxtSmpN"), QString("1")); // not yet: the window first
        QVERIFY(w.data().SmpN.isUnset());
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_COMPARE(w.FileName, path);
        QVERIFY(err.str().empty());
        QVERIFY(seams.dialogs.isEmpty());
        if (good) {
            QVERIFY2(seams.messages.isEmpty(), qPrintable(seams.messages.value(0).text));
            QCOMPARE(box("TxtSmpN"), QString(" 1"));
            QCOMPARE(box("TxtRepN"), QString(" 2"));
            QCOMPARE(box("TxtDilN"), QString(" 3"));
            QCOMPARE(w.data().RawDat(0, 1, 1), 12.0f);
            QVERIFY(!w.findChild<QPlainTextEdit*>("TbxComm")->toPlainText().trimmed().isEmpty());
        } else {
            QCOMPARE(seams.messages.size(), 1);
            QCOMPARE(seams.messages[0].title, QString("Load Data"));
            QCOMPARE(seams.messages[0].icon, MsgIcon::Warning);
            QVERIFY(seams.messages[0].text.contains("short.vld"));
            QCOMPARE(box("TxtSmpN"), QString("1"));
            QCOMPARE(box("TxtRepN"), QString("2"));
            QCOMPARE(box("TxtDilN"), QString("3"));
            QVERIFY(w.data().SmpN.isUnset());
            QCOMPARE(w.data().SmpWeight(0), 1.0f);
            QVERIFY(w.isVisible());
        }
    }

    // The real program: any other argument list, one usage line on standard
    // error, and the program runs on.
    void usageFromTheProgram()
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", QDir::tempPath() + "/valorin-tst-startup-config");
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(VALORIN_BINARY_DIR "/valorin"), {"a.vld", "b.vld"});
        QVERIFY(p.waitForStarted());
        QByteArray err; // Qt may add lines of its own (a missing runtime folder)
        QTRY_VERIFY_WITH_TIMEOUT((err += p.readAllStandardError()).contains("usage") || p.state() != QProcess::Running,
                                 10000);
        const bool running = p.state() == QProcess::Running;
        p.kill();
        p.waitForFinished();
        QVERIFY(running);
        QVERIFY2(err.split('\n').contains("usage: valorin [FILE.vld]"), err.constData());
    }

    // The open and save dialogs start in the folder of the last file either
    // returned, kept in the settings.
    void dialogsStartInTheLastFolder()
    {
        QSettings().clear();
        QTemporaryDir a, b;
        const QString existing = a.filePath("one.vld");
        QFile f(existing);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();

        QStringList startedIn;
        auto answer = [&startedIn](const QString& path) {
            QTimer::singleShot(0, [&startedIn, path] {
                auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                QVERIFY(dlg);
                startedIn << QDir(dlg->directory()).absolutePath();
                dlg->selectFile(path);
                QMetaObject::invokeMethod(dlg, "accept");
            });
        };
        const FileDialogSettings s{QStringLiteral("Data files (*.vld)|*.vld|All files (*.*)|*.*"), QStringLiteral("vld"), QString()};
        answer(existing);
        QCOMPARE(Seams().OpenPath(nullptr, s), existing);
        answer(b.filePath("two.vld"));
        QCOMPARE(Seams().SavePath(nullptr, s), b.filePath("two.vld"));
        answer(existing);
        QCOMPARE(Seams().OpenPath(nullptr, s), existing);
        QCOMPARE(startedIn.size(), 3);
        QCOMPARE(startedIn[1], QDir(a.path()).absolutePath());
        QCOMPARE(startedIn[2], QDir(b.path()).absolutePath());
        QCOMPARE(QSettings().value("dialogs/lastFolder").toString(), QDir(a.path()).absolutePath());
    }
};

QTEST_MAIN(TestStartUp)
#include "tst_startup.moc"
