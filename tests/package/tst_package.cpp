// The Debian package that `make package` leaves in the build folder: its
// file list and control fields, the desktop entry (desktop-file-validate),
// the assay file type, the manual pages, the copyright file and lintian's
// verdict. Skipped, with its reason, where no package has been built.
#include <QtTest>

#include <QDir>
#include <QMimeDatabase>
#include <QProcess>
#include <QTemporaryDir>

// Each test reads deb, root and files, which only initTestCase fills, so initTestCase must run
// first; a QSKIP there skips every test in the class.
class TestPackage : public QObject {
    Q_OBJECT

    QString deb;
    // QTemporaryDir deletes this folder when the test object is destroyed.
    QTemporaryDir root; // the package's files, unpacked
    // Paths are relative, without the leading "./", and directories are left out (see
    // initTestCase).
    QStringList files;  // its file list, "usr/bin/valorin", ...

    // Runs a program; its standard output, or a failed check.
    static QByteArray run(const QString& program, const QStringList& args, int* status = nullptr,
                          QByteArray* err = nullptr)
    {
        // A program that does not start, or takes longer than 300000 ms (five minutes), makes
        // waitForFinished return false. The caller then gets status -1 and empty output.
        QProcess p;
        p.start(program, args);
        if (!p.waitForFinished(300000)) {
            qWarning("%s did not finish", qPrintable(program));
            if (status)
                *status = -1;
            return {};
        }
        if (status)
            *status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        if (err)
            *err = p.readAllStandardError();
        return p.readAllStandardOutput();
    }
    // Searches PATH for the tool by name; an empty result means it is not installed.
    static bool have(const char* tool) { return !QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(); }
    // dpkg-deb -f prints the field's value. trimmed() drops the trailing newline, so a missing
    // field comes back as an empty string.
    QString field(const char* name) { return QString::fromUtf8(run("dpkg-deb", {"-f", deb, name})).trimmed(); }
    QByteArray unpacked(const QString& path)
    {
        QFile f(root.filePath(path));
        // A missing or unreadable file gives an empty array, so content checks fail instead of
        // crashing.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Width and height from a PNG's header chunk.
    QSize pngSize(const QString& path)
    {
        const QByteArray b = unpacked(path);
        // The first 24 bytes are the 8-byte signature, then the IHDR chunk's 4-byte length and
        // 4-byte type, then width and height. A shorter or non-PNG file returns an invalid QSize,
        // which fails the size comparison.
        if (b.size() < 24 || !b.startsWith("\x89PNG"))
            return {};
        // Reads a big-endian 32-bit integer; bytes 00 00 01 00 give 256.
        auto be32 = [&b](int at) {
            return int(quint8(b[at])) << 24 | int(quint8(b[at + 1])) << 16 | int(quint8(b[at + 2])) << 8 | int(quint8(b[at + 3]));
        };
        return QSize(be32(16), be32(20));
    }

private slots:
    void initTestCase()
    {
        const QDir build(QStringLiteral(VALORIN_BINARY_DIR));
        // QDir::Time sorts newest first, so first() below is the most recently built package.
        const QFileInfoList debs = build.entryInfoList({"valorin_*.deb"}, QDir::Files, QDir::Time);
        if (debs.isEmpty())
            QSKIP(qPrintable("no package in " + build.path() + ": `make package` builds it"));
        if (!have("dpkg-deb"))
            QSKIP("dpkg-deb is missing (scripts/install-deps installs it)");
        deb = debs.first().absoluteFilePath();
        qInfo("checking %s", qPrintable(deb));
        int status = 0;
        // Extracts the package's files into root; their contents are checked later from there.
        run("dpkg-deb", {"-x", deb, root.path()}, &status);
        QCOMPARE(status, 0);
        // Each listing line ends in the path after " ./". For example "... ./usr/bin/valorin"
        // gives "usr/bin/valorin"; lines ending in '/' are directories and are skipped.
        for (const QByteArray& line : run("dpkg-deb", {"-c", deb}).split('\n')) {
            const qsizetype at = line.indexOf(" ./");
            if (at >= 0 && !line.endsWith('/'))
                files << QString::fromUtf8(line.mid(at + 3));
        }
    }

    void fileList()
    {
        // Only the least the package must hold; extra files pass, provided they lie under usr/.
        const QStringList expected{
            "usr/bin/valorin",
            "usr/bin/valorin-analyze",
            "usr/share/applications/valorin.desktop",
            "usr/share/mime/packages/valorin.xml",
            "usr/share/icons/hicolor/scalable/apps/valorin.svg",
            "usr/share/icons/hicolor/48x48/apps/valorin.png",
            "usr/share/icons/hicolor/256x256/apps/valorin.png",
            "usr/share/man/man1/valorin-analyze.1.gz",
            "usr/share/man/man1/valorin.1.gz",
            "usr/share/doc/valorin/copyright",
            "usr/share/doc/valorin/changelog.gz",
            "usr/share/doc/valorin/examples/worked-example.vld",
            "usr/share/doc/valorin/examples/latin-square.vld",
            "usr/share/doc/valorin/examples/randomised-blocks.vld",
            "usr/share/doc/valorin/examples/angular-transformation.vld",
        };
        for (const QString& f : expected)
            QVERIFY2(files.contains(f), qPrintable(f + " is missing"));
        for (const QString& f : files)
            QVERIFY2(f.startsWith("usr/"), qPrintable(f + " lies outside /usr"));
        for (const char* bin : {"usr/bin/valorin", "usr/bin/valorin-analyze"})
            QVERIFY(QFileInfo(root.filePath(bin)).isExecutable());
        QCOMPARE(pngSize("usr/share/icons/hicolor/48x48/apps/valorin.png"), QSize(48, 48));
        QCOMPARE(pngSize("usr/share/icons/hicolor/256x256/apps/valorin.png"), QSize(256, 256));
    }

    void controlFields()
    {
        QCOMPARE(field("Package"), QString("valorin"));
        QCOMPARE(field("Section"), QString("science"));
        // Needs "Name <local@domain>" at the end, with exactly one '@' and no spaces inside the
        // brackets.
        QVERIFY(QRegularExpression("^.+ <[^@ ]+@[^@ ]+>$").match(field("Maintainer")).hasMatch());
        QVERIFY(!field("Description").isEmpty());
        const QString depends = field("Depends");
        // A substring test, so a version constraint such as "(>= ...)" after a name still passes.
        for (const char* dep : {"libqt6widgets6", "libc6", "qt6-qpa-plugins", "libqt6svg6"})
            QVERIFY2(depends.contains(QLatin1String(dep)), qPrintable(depends));
    }

    void desktopEntry()
    {
        if (!have("desktop-file-validate"))
            QSKIP("desktop-file-validate is missing (scripts/install-deps installs desktop-file-utils)");
        const QString entry = root.filePath("usr/share/applications/valorin.desktop");
        int status = 0;
        QByteArray err;
        const QByteArray out = run("desktop-file-validate", {entry}, &status, &err);
        // Any output on either stream fails the test, so warnings count as well as errors.
        QVERIFY2(status == 0 && out.isEmpty() && err.isEmpty(), (out + err).constData());
        const QByteArray text = unpacked("usr/share/applications/valorin.desktop");
        // The surrounding newlines make each key start a line and its value match the whole line.
        QVERIFY(text.contains("\nExec=valorin %f\n"));
        QVERIFY(text.contains("\nMimeType=application/x-valorin-assay;\n"));
        QVERIFY(text.contains("\nIcon=valorin\n"));
        // Science must be one whole item of the Categories list, in any position.
        QVERIFY(QRegularExpression("\nCategories=([^\n]*;)?Science;").match(QString::fromUtf8(text)).hasMatch());
    }

    // A .vld file is of the package's assay type once the MIME database
    // knows the package's definition.
    void assayFileType()
    {
        if (!have("update-mime-database"))
            QSKIP("update-mime-database is missing (scripts/install-deps installs shared-mime-info)");
        const QString share = root.filePath("usr/share");
        int status = 0;
        // Builds the MIME cache inside the unpacked tree. XDG_DATA_DIRS then puts that tree first,
        // and /usr/share still provides the base types.
        run("update-mime-database", {share + "/mime"}, &status);
        QCOMPARE(status, 0);
        qputenv("XDG_DATA_DIRS", (share + ":/usr/share").toUtf8());
        // MatchExtension decides by name alone, so assay.vld need not exist.
        const QMimeType t = QMimeDatabase().mimeTypeForFile("assay.vld", QMimeDatabase::MatchExtension);
        QCOMPARE(t.name(), QString("application/x-valorin-assay"));
    }

    void manPagesAndCopyright()
    {
        // If gzip is missing or fails, the page is empty and every check below fails.
        const QByteArray page = run("gzip", {"-dc", root.filePath("usr/share/man/man1/valorin-analyze.1.gz")});
        // "\\-\\-json" is --json as written in roff source.
        for (const char* part : {".SH OPTIONS", ".SH EXIT STATUS", ".SH JSON FIELDS", ".SH EXAMPLES", "\\-\\-json"})
            QVERIFY2(page.contains(part), part);
        const QByteArray copyright = unpacked("usr/share/doc/valorin/copyright");
        QVERIFY(copyright.startsWith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"));
        QVERIFY(copyright.contains("\nLicense: Expat\n"));
    }

    void lintianFindsNoErrors()
    {
        if (!have("lintian"))
            QSKIP("lintian is missing (scripts/install-deps installs it)");
        int status = 0;
        // The exit status is not checked; only lines tagged "E:" fail, and warnings pass.
        const QByteArray out = run("lintian", {deb}, &status);
        for (const QByteArray& line : out.split('\n'))
            QVERIFY2(!line.startsWith("E:"), out.constData());
    }
};

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
