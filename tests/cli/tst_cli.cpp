// valorin-analyze: the stored examples and made-up files through the same
// road as the desktop program ("Load Data", then "Analyze"), in both outputs.
#include <QtTest>

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <limits>
#include <sstream>
#include <unistd.h>

#include "assay/ParamForm.h"
#include "cli/FileReport.h"
#include "cli/Reports.h"
#include "datafile/VldFile.h"

using namespace valorin;

namespace {

const QString Examples = QStringLiteral(VALORIN_SOURCE_DIR "/examples/");
const QString Tool = QStringLiteral(VALORIN_BINARY_DIR "/valorin-analyze");

struct Run {
    int status;
    QByteArray out, err;
};

Run runTool(const QStringList& args)
{
    QProcess p;
    p.start(Tool, args);
    if (!p.waitForFinished(60000))
        return {-1, {}, {}};
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

// The worked example's assay with some changes, captured and saved as the
// desktop program would.
QString writeAssay(const QTemporaryDir& dir, const QString& name, const ParamForm& form,
                   const std::function<void(AssayData&)>& responses,
                   const std::function<void(AssayData&)>& afterCapture = {})
{
    auto a = std::make_unique<AssayData>();
    StartAssay(*a);
    responses(*a);
    CaptureParams(form, *a);
    if (afterCapture)
        afterCapture(*a);
    const QString path = dir.filePath(name);
    const VldResult r = WriteVldFile(path.toStdString(), *a);
    if (!r)
        qFatal("%s", r.reason.c_str());
    return path;
}

// Responses by preparation, then dilution, then replica.
void fill(AssayData& a, const std::vector<std::vector<std::vector<float>>>& v)
{
    for (std::size_t p = 0; p < v.size(); ++p)
        for (std::size_t d = 0; d < v[p].size(); ++d)
            for (std::size_t r = 0; r < v[p][d].size(); ++r)
                a.RawDat(static_cast<long long>(p), static_cast<long long>(r + 1), static_cast<long long>(d + 1)) = v[p][d][r];
}

const std::vector<std::vector<std::vector<float>>> Worked = {
    {{12, 13}, {18, 19}, {25, 24}},
    {{14, 15}, {21, 20}, {27, 28}},
};

// A JSON text holds no NaN or infinity (QJsonDocument would refuse it, and
// so would every strict reader).
bool strictJson(const QByteArray& text)
{
    QJsonParseError err;
    QJsonDocument::fromJson(text, &err);
    return err.error == QJsonParseError::NoError
           && !QString::fromUtf8(text).contains(
               QRegularExpression("[:,\\[]\\s*-?(nan|inf)", QRegularExpression::CaseInsensitiveOption));
}

QString cellText(const FileReport& r, int col, int row)
{
    const auto& c = r.window.cells.at(static_cast<std::size_t>(col - 1))[static_cast<std::size_t>(row)];
    return c ? QString::fromStdString(c->text) : QString();
}

} // namespace

class TestCli : public QObject {
    Q_OBJECT

private slots:
    void workedExampleAsTheWindowShowsIt();
    void examplesThroughTheTool();
    void jsonOfTheWorkedExample();
    void examplesAsPinned();
    void failureKeepsWhatWasWritten();
    void restoreRoundTripChangesNumbers();
    void unreadableAndUsage();
    void reportPartsInBothOutputs();
    void sha256CoversTheWholeFile();
    void badJobs_data();
    void badJobs();
    void argumentOrderWhateverTheJobs();
    void folderArgument();
    void unreadableSubfolder();
    void slopeAfterPotencyFailure();
    void zeroDegreesOfFreedom();
    void longFigureKeepsItsColumn();
    void jsonHasNoNonFiniteNumber_data();
    void jsonHasNoNonFiniteNumber();
};

void TestCli::workedExampleAsTheWindowShowsIt()
{
    const FileReport r = AnalyzeFile((Examples + "worked-example.vld").toStdString());
    QCOMPARE(int(r.outcome), int(Outcome::Results));
    QCOMPARE(r.window.cols, 2);
    const QStringList expected = {"Sample 1", "1.295", "129.534", "1.158", "1.456", "12.1"};
    for (int row = 0; row <= 5; ++row)
        QCOMPARE(cellText(r, 1, row), expected[row]);
    QCOMPARE(QString::fromStdString(r.window.tests[0]->text), QString("0.00000"));
    QCOMPARE(QString::fromStdString(r.window.tests[1]->text), QString("0.35592"));
    QCOMPARE(QString::fromStdString(r.window.tests[2]->text), QString("0.72904"));
    QVERIFY(!r.window.tests[0]->fails && !r.window.tests[1]->fails && !r.window.tests[2]->fails);
    QCOMPARE(r.details.ResDf, 6);
}

void TestCli::examplesThroughTheTool()
{
    const QStringList files = {Examples + "worked-example.vld", Examples + "randomised-blocks.vld",
                               Examples + "latin-square.vld", Examples + "angular-transformation.vld"};
    const Run run = runTool(files);
    QCOMPARE(run.status, 0);
    const QString out = QString::fromUtf8(run.out);
    for (const QString& f : files)
        QVERIFY2(out.contains(f), qPrintable(f));
    // The worked example's row of figures and the texts of its tests.
    QVERIFY(out.contains(QRegularExpression("Sample 1\\s+1\\.295\\s+129\\.534\\s+1\\.158\\s+1\\.456\\s+12\\.1")));
    QVERIFY(out.contains(QRegularExpression("Non-parallelism \\(p>0\\.05\\)\\s+0\\.35592\\s+PASS")));
    // The analysis of variance in full precision: residual 6 df with sum of squares 3.
    QVERIFY(out.contains(QRegularExpression("Residual\\s+6\\s+3\\s+0\\.5")));
    // The Latin square has rows and columns, the blocks assay blocks.
    QVERIFY(out.contains("Rows and columns"));
    QVERIFY(out.contains(QRegularExpression("Blocks\\s+3\\s")));
}

void TestCli::jsonOfTheWorkedExample()
{
    const Run run = runTool({"--json", Examples + "worked-example.vld", Examples + "latin-square.vld"});
    QCOMPARE(run.status, 0);
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(run.out, &err);
    QVERIFY2(err.error == QJsonParseError::NoError, qPrintable(err.errorString()));
    const QJsonArray files = doc.array();
    QCOMPARE(files.size(), 2);
    const QJsonObject w = files[0].toObject();
    QCOMPARE(w["outcome"].toString(), QString("results"));
    const QJsonObject reg = w["tests"].toObject()["nonparallelism"].toObject();
    QCOMPARE(reg["text"].toString(), QString("0.35592"));
    QCOMPARE(reg["fails"].toBool(), false);
    // The probability as its 32-bit value: printed with 9 digits it reads back exactly.
    const float p = static_cast<float>(reg["p"].toDouble());
    QCOMPARE(QString::number(p, 'f', 5), QString("0.35592"));
    const QJsonObject s1 = w["samples"].toArray()[0].toObject();
    QCOMPARE(s1["header"].toString(), QString("Sample 1"));
    QCOMPARE(s1["potency"].toObject()["text"].toString(), QString("1.295"));
    QCOMPARE(QString::number(s1["potency"].toObject()["value"].toDouble(), 'f', 6), QString("1.295342"));
    const QJsonObject anova = w["anova"].toObject();
    QCOMPARE(anova["df"].toObject()["residual"].toInt(), 6);
    QCOMPARE(anova["ResVar"].toDouble(), 0.5);
    QCOMPARE(QString::number(anova["TQuant"].toDouble(), 'f', 6), QString("2.446912"));
    QCOMPARE(QString::number(anova["Slope"].toDouble(), 'f', 6), QString("9.016842"));
    QCOMPARE(QString::number(anova["per_sample"].toArray()[0].toObject()["LogPot"].toDouble(), 'f', 7), QString("0.2587751"));
    QVERIFY(anova["df"].toObject()["blocks"].isNull());
    QCOMPARE(files[1].toObject()["anova"].toObject()["df"].toObject()["blocks"].toInt(), 6); // rows + columns of a 4 x 4 square
}

// Every figure of the four examples, in both outputs, as this version
// printed them (reviewed by hand: every assay passes its validity tests; the
// worked example's figures are checked independently above). Any change in
// an analysis result, a text rule or a report's layout shows here.
void TestCli::examplesAsPinned()
{
    const QStringList files = {"examples/angular-transformation.vld", "examples/latin-square.vld",
                               "examples/randomised-blocks.vld", "examples/worked-example.vld"};
    for (const bool json : {false, true}) {
        QProcess p;
        p.setWorkingDirectory(QStringLiteral(VALORIN_SOURCE_DIR));
        p.start(Tool, json ? QStringList{"--json"} + files : files);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        QFile expected(QStringLiteral(VALORIN_SOURCE_DIR "/tests/cli/data/examples.") + (json ? "json" : "txt"));
        QVERIFY(expected.open(QIODevice::ReadOnly));
        const QStringList want = QString::fromUtf8(expected.readAll()).split('\n');
        const QStringList got = QString::fromUtf8(p.readAllStandardOutput()).split('\n');
        for (int i = 0; i < std::max(want.size(), got.size()); ++i)
            QCOMPARE(got.value(i), want.value(i));
    }
}

void TestCli::failureKeepsWhatWasWritten()
{
    QTemporaryDir dir;
    // Exactly parallel samples, an even number of them: the non-parallelism test
    // divides by zero after the regression test was written.
    ParamForm two;
    two.TxtSmpN = "2";
    const QString parallel = writeAssay(dir, "parallel.vld", two, [](AssayData& a) {
        fill(a, {{{9, 11}, {19, 21}, {29, 31}}, {{14, 16}, {24, 26}, {34, 36}}, {{4, 6}, {14, 16}, {24, 26}}});
    });
    FileReport r = AnalyzeFile(parallel.toStdString());
    QCOMPARE(int(r.outcome), int(Outcome::Failure));
    QCOMPARE(r.failureCode, 11);
    QVERIFY(r.window.tests[0].has_value());
    QVERIFY(!r.window.tests[1].has_value());
    QVERIFY(!r.window.shown);

    // A weight of 0 for sample 2 of 3: column 1 written, columns 2 and 3 never.
    ParamForm three;
    three.TxtSmpN = "3";
    const QString weightless = writeAssay(dir, "weight0.vld", three, [](AssayData& a) {
        fill(a, {Worked[0], Worked[1], {{13, 14}, {20, 20}, {26, 27}}, {{15, 15}, {22, 21}, {28, 29}}});
        a.SmpWeight(2) = 0;
    });
    r = AnalyzeFile(weightless.toStdString());
    QCOMPARE(r.failureCode, 11);
    QCOMPARE(cellText(r, 1, 0), QString("Sample 1"));
    QVERIFY(!cellText(r, 1, 5).isEmpty());
    QVERIFY(cellText(r, 2, 0).isEmpty() && cellText(r, 3, 0).isEmpty());

    const Run run = runTool({"--json", weightless, Examples + "worked-example.vld"});
    QCOMPARE(run.status, 1);
    QVERIFY(run.err.contains("error 11"));
    const QJsonArray files = QJsonDocument::fromJson(run.out).array();
    const QJsonObject f = files[0].toObject();
    QCOMPARE(f["outcome"].toString(), QString("failure"));
    QCOMPARE(f["failure_code"].toInt(), 11);
    const QJsonArray samples = f["samples"].toArray();
    QCOMPARE(samples.size(), 3);
    QCOMPARE(samples[0].toObject()["percent_of_standard"].toObject()["text"].toString(), cellText(r, 1, 2));
    QVERIFY(samples[1].toObject()["header"].isNull());
    QCOMPARE(files[1].toObject()["outcome"].toString(), QString("results"));

    // One dilution: 0/0 in the regression sum of squares, before the window is touched.
    ParamForm one;
    one.TxtDilN = "1";
    const QString single = writeAssay(dir, "onedil.vld", one, [](AssayData& a) { fill(a, Worked); });
    r = AnalyzeFile(single.toStdString());
    QCOMPARE(r.failureCode, 6);
    QCOMPARE(r.window.cols, 0);
    QVERIFY(!r.window.tests[0].has_value());
}

void TestCli::restoreRoundTripChangesNumbers()
{
    QTemporaryDir dir;
    // A dilution factor with more than 15 significant digits comes back through
    // its box as 2; a linearisation code out of range leaves "None" selected.
    const QString path = writeAssay(dir, "roundtrip.vld", ParamForm{}, [](AssayData& a) { fill(a, Worked); },
                                    [](AssayData& a) {
                                        a.DilFactor = TaggedNum::F64(2.0000000000000004);
                                        a.LinMode = 5;
                                        a.AssayDes = TaggedNum::I16(9);
                                    });
    const FileReport r = AnalyzeFile(path.toStdString());
    QCOMPARE(int(r.outcome), int(Outcome::Results));
    QCOMPARE(r.data->DilFactor.value(), 2.0);
    QCOMPARE(r.data->LinMode, std::int16_t(1));
    QVERIFY(r.data->AssayDes.same(TaggedNum::I16(1)));
    QCOMPARE(cellText(r, 1, 1), QString("1.295"));
}

void TestCli::unreadableAndUsage()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("missing.vld");
    Run run = runTool({missing, Examples + "worked-example.vld"});
    QCOMPARE(run.status, 2);
    QVERIFY(run.err.contains("missing.vld"));
    QVERIFY(run.out.contains("1.295")); // the readable file is still reported

    run = runTool({"--json", missing});
    QCOMPARE(run.status, 2);
    const QJsonObject f = QJsonDocument::fromJson(run.out).array()[0].toObject();
    QCOMPARE(f["outcome"].toString(), QString("unreadable"));
    QVERIFY(!f["reason"].toString().isEmpty());

    QCOMPARE(runTool({}).status, 2);
    QCOMPARE(runTool({"--bogus", Examples + "worked-example.vld"}).status, 2);
}

// Each file's SHA-256 and the report's double-precision analysis of
// variance: in the JSON with 17 digits and null where a row has no figure, in
// the text with "-"; a failing run has no table, an unreadable file no digest.
void TestCli::reportPartsInBothOutputs()
{
    QTemporaryDir dir;
    ParamForm three;
    three.TxtSmpN = "3";
    const QString failing = writeAssay(dir, "weight0.vld", three, [](AssayData& a) {
        fill(a, {Worked[0], Worked[1], {{13, 14}, {20, 20}, {26, 27}}, {{15, 15}, {22, 21}, {28, 29}}});
        a.SmpWeight(2) = 0;
    });
    const QString worked = Examples + "worked-example.vld";
    const QString missing = dir.filePath("missing.vld");
    const Run run = runTool({"--json", worked, failing, missing});
    QCOMPARE(run.status, 2);
    const QJsonArray files = QJsonDocument::fromJson(run.out).array();
    QCOMPARE(files.size(), 3);

    auto sha = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly)
                   ? QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex())
                   : QString();
    };
    const QJsonObject w = files[0].toObject();
    QCOMPARE(w["sha256"].toString(), sha(worked));
    const QJsonArray table = w["anova_table"].toArray();
    // The worked example's published table; a figure given to 17 digits reads
    // back as the double it was.
    const struct {
        const char* source;
        int df;
        double ss;
        bool ms, f;
    } want[] = {{"Preparations", 1, 16.333333333333333, true, true}, {"Regression", 1, 312.5, true, true},
                {"Non-parallelism", 1, 0.5, true, true},           {"Non-linearity", 2, 1.0 / 3, true, true},
                {"Treatments", 5, 329.66666666666667, true, true}, {"Residual error", 6, 3, true, false},
                {"Total", 11, 332.66666666666667, false, false}};
    QCOMPARE(table.size(), 7);
    for (int i = 0; i < 7; ++i) {
        const QJsonObject row = table[i].toObject();
        QCOMPARE(row["source"].toString(), QString(want[i].source));
        QCOMPARE(row["df"].toInt(), want[i].df);
        QVERIFY2(std::fabs(row["ss"].toDouble() - want[i].ss) <= 1e-13 * want[i].ss, want[i].source);
        QCOMPARE(row["ms"].isNull(), !want[i].ms);
        QCOMPARE(row["f"].isNull(), !want[i].f);
        QCOMPARE(row["p"].isNull(), !want[i].f);
    }
    QCOMPARE(QString::number(table[2].toObject()["p"].toDouble(), 'f', 5), QString("0.35592"));
    const QJsonObject fail = files[1].toObject();
    QCOMPARE(fail["outcome"].toString(), QString("failure"));
    QCOMPARE(fail["sha256"].toString(), sha(failing));
    QVERIFY(fail.contains("anova_table") && fail["anova_table"].isNull());
    const QJsonObject gone = files[2].toObject();
    QVERIFY(gone.contains("sha256") && gone["sha256"].isNull());

    // The text output: the same rows, "-" for the figures a row has not.
    const Run text = runTool({worked, failing});
    const QString out = QString::fromUtf8(text.out);
    QCOMPARE(out.count("Analysis of variance in double precision"), 1); // none for the failing run
    QVERIFY(out.contains(QRegularExpression("Regression\\s+1\\s+312\\.5\\s+312\\.5\\s+625\\s+2\\.69631356400590\\d*e-07\\n")));
    QVERIFY(out.contains(QRegularExpression("Residual error\\s+6\\s+3\\s+0\\.5\\s+-\\s+-\\n")));
    QVERIFY(out.contains(QRegularExpression("Total\\s+11\\s+332\\.6666666666666\\d+\\s+-\\s+-\\s+-\\n")));
    QVERIFY(!out.contains("nan") && !out.contains(QRegularExpression("\\binf\\b")));
}

// The digest is of every byte of the file as the load read it: a file longer
// than the layout is hashed to its end, not only the bytes it decodes.
void TestCli::sha256CoversTheWholeFile()
{
    QTemporaryDir dir;
    QFile src(Examples + "worked-example.vld");
    QVERIFY(src.open(QIODevice::ReadOnly));
    QByteArray bytes = src.readAll();
    bytes.append(QByteArray(200000, 'x')); // a tail of several read blocks
    const QString tailed = dir.filePath("tailed.vld");
    {
        QFile f(tailed);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), bytes.size());
    }
    const Run run = runTool({"--json", tailed});
    QCOMPARE(run.status, 0);
    const QJsonObject file = QJsonDocument::fromJson(run.out).array()[0].toObject();
    QCOMPARE(file["sha256"].toString(),
             QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
}

void TestCli::badJobs_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("zero") << QStringList{"--jobs", "0"};
    QTest::newRow("negative") << QStringList{"--jobs", "-2"};
    QTest::newRow("word") << QStringList{"--jobs", "two"};
    QTest::newRow("fraction") << QStringList{"--jobs", "1.5"};
    QTest::newRow("trailing") << QStringList{"--jobs=2x"};
    QTest::newRow("empty") << QStringList{"--jobs="};
    QTest::newRow("too many") << QStringList{"--jobs", "100000"};
    QTest::newRow("missing") << QStringList{"--jobs"};
}

void TestCli::badJobs()
{
    QFETCH(QStringList, args);
    // The file comes first so that "--jobs" without a number is the last argument.
    const Run run = runTool(QStringList{Examples + "worked-example.vld"} + args);
    QCOMPARE(run.status, 2);
    QVERIFY(run.out.isEmpty());
    QVERIFY(run.err.contains("--jobs"));
    QVERIFY(run.err.contains("usage:"));
}

// Good, failing and unreadable files, and folders, in one run: each file's
// report comes in the order of the command line, and every number of jobs
// gives the very same bytes on both outputs and the same status.
void TestCli::argumentOrderWhateverTheJobs()
{
    QTemporaryDir dir;
    ParamForm two;
    two.TxtSmpN = "2";
    const QString failing = writeAssay(dir, "parallel.vld", two, [](AssayData& a) {
        fill(a, {{{9, 11}, {19, 21}, {29, 31}}, {{14, 16}, {24, 26}, {34, 36}}, {{4, 6}, {14, 16}, {24, 26}}});
    });
    const QString shortFile = dir.filePath("short.vld");
    {
        QFile f(shortFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not an assay");
    }
    const QStringList mix = {Examples + "latin-square.vld", failing, dir.filePath("missing.vld"),
                             Examples + "worked-example.vld", shortFile, Examples + "randomised-blocks.vld",
                             Examples};
    QStringList args;
    for (int i = 0; i < 4; ++i) // longer than the window of files in flight
        args += mix;

    for (const bool json : {false, true}) {
        const QStringList opt = json ? QStringList{"--json"} : QStringList{};
        const Run one = runTool(opt + QStringList{"--jobs", "1"} + args);
        QCOMPARE(one.status, 2);
        QVERIFY(one.err.contains("error 11"));
        for (const char* jobs : {"2", "3"}) {
            const Run many = runTool(opt + QStringList{"--jobs", jobs} + args);
            QCOMPARE(many.status, one.status);
            QCOMPARE(many.out, one.out);
            QCOMPARE(many.err, one.err);
        }
        const Run byDefault = runTool(opt + args);
        QCOMPARE(byDefault.out, one.out);

        const QStringList examples = {Examples + "angular-transformation.vld", Examples + "latin-square.vld",
                                      Examples + "randomised-blocks.vld", Examples + "worked-example.vld"};
        QStringList expected; // the files in the order of the command line, the folder expanded
        for (int i = 0; i < 4; ++i)
            for (const QString& f : mix)
                expected += f == Examples ? examples : QStringList{f};
        QStringList got;
        if (json) {
            QVERIFY(strictJson(one.out));
            for (const QJsonValue& v : QJsonDocument::fromJson(one.out).array())
                got += v.toObject()["file"].toString();
        } else {
            // Every report starts with its file's path on a line of its own.
            for (const QString& line : QString::fromUtf8(one.out).split('\n'))
                if (!line.isEmpty() && !line.startsWith(' '))
                    got += line;
        }
        QCOMPARE(got, expected);
    }
}

// A folder stands for every *.vld file below it, at any depth, sorted byte
// by byte on the path; other files are left out.
void TestCli::folderArgument()
{
    QTemporaryDir dir;
    const QString root = dir.filePath("archive");
    QVERIFY(QDir().mkpath(root + "/a/deeper"));
    QVERIFY(QDir().mkpath(root + "/B"));
    QVERIFY(QDir().mkpath(root + "/empty"));
    const QString worked = Examples + "worked-example.vld";
    for (const char* name : {"b.vld", "a.vld", "a/z.vld", "a/deeper/y.vld", "B/x.vld", "a-b.vld"})
        QVERIFY(QFile::copy(worked, root + "/" + name));
    for (const char* name : {"notes.txt", "a/old.vld.bak", "a/VLD", "B/x.VLDX"})
        QVERIFY(QFile::copy(worked, root + "/" + name));
    QVERIFY(QFile::link(Examples + "latin-square.vld", root + "/linked.vld"));

    const Run run = runTool({"--json", root + "/", Examples + "worked-example.vld"});
    QCOMPARE(run.status, 0);
    QStringList got;
    for (const QJsonValue& v : QJsonDocument::fromJson(run.out).array())
        got += v.toObject()["file"].toString();
    // "-" < "." < "/" < upper case < lower case, byte by byte.
    const QStringList expected = {root + "/B/x.vld", root + "/a-b.vld", root + "/a.vld", root + "/a/deeper/y.vld",
                                  root + "/a/z.vld", root + "/b.vld", root + "/linked.vld", worked};
    QCOMPARE(got, expected);

    // A folder without data files is no error; it is said on standard error.
    const Run empty = runTool({"--json", root + "/empty"});
    QCOMPARE(empty.status, 0);
    QCOMPARE(empty.out, QByteArray("[\n]\n"));
    QVERIFY(empty.err.contains("no .vld files"));
}

void TestCli::unreadableSubfolder()
{
    if (::geteuid() == 0)
        QSKIP("the super-user reads every folder");
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("locked")));
    QVERIFY(QFile::copy(Examples + "worked-example.vld", dir.filePath("a.vld")));
    QVERIFY(QFile::copy(Examples + "worked-example.vld", dir.filePath("z.vld")));
    QVERIFY(QFile::setPermissions(dir.filePath("locked"), QFileDevice::Permissions{}));
    const Run run = runTool({"--json", dir.path()});
    QFile::setPermissions(dir.filePath("locked"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(run.status, 2);
    const QJsonArray files = QJsonDocument::fromJson(run.out).array();
    QCOMPARE(files.size(), 3);
    QCOMPARE(files[1].toObject()["file"].toString(), dir.filePath("locked"));
    QCOMPARE(files[1].toObject()["outcome"].toString(), QString("unreadable"));
    QVERIFY(run.err.contains("locked"));
    QCOMPARE(files[2].toObject()["outcome"].toString(), QString("results"));
}

// Identical preparations: the common slope is formed, then the sample's log
// potency ratio is 0 and q = PrepDiff / LogPot is 0/0 (code 6). The slope
// is reported as formed; what the run never reached stays null.
void TestCli::slopeAfterPotencyFailure()
{
    QTemporaryDir dir;
    const QString same =
        writeAssay(dir, "same.vld", ParamForm{}, [](AssayData& a) { fill(a, {Worked[0], Worked[0]}); });
    const Run run = runTool({"--json", same});
    QCOMPARE(run.status, 1);
    const QJsonObject f = QJsonDocument::fromJson(run.out).array()[0].toObject();
    QCOMPARE(f["failure_code"].toInt(), 6);
    const QJsonObject anova = f["anova"].toObject();
    // L = 24 (contrast 12 per preparation): Slope = f32(((((f32(24 x 12) x 2) / 24) / ln 2) / 2) / 2),
    // exactly f32(6 / ln 2) as the divisions by 2 are exact.
    QVERIFY(anova["Slope"].isDouble());
    const float slope = static_cast<float>(anova["Slope"].toDouble()); // 9 digits read back exactly
    QVERIFY2(slope == static_cast<float>(6 / std::log(2.0)), qPrintable(QString::number(slope, 'g', 9)));
    const QJsonObject s1 = anova["per_sample"].toArray()[0].toObject();
    QCOMPARE(s1["LogPot"].toDouble(), 0.0);
    QVERIFY(anova["CFactor"].isDouble());
    QVERIFY(s1["VarTerm"].isNull());
    QVERIFY(s1["HalfWidth"].isNull());
    QVERIFY(f["tests"].toObject()["regression"].isNull());
    QVERIFY(f["samples"].toArray().isEmpty());
}

// One replica in randomised blocks: the blocks have 0 degrees of freedom and
// so has the residual (whose variance is then 0/0 or a division by zero).
// Their sums of squares are shown, their mean squares do not exist.
void TestCli::zeroDegreesOfFreedom()
{
    QTemporaryDir dir;
    ParamForm blocks;
    blocks.TxtRepN = "1";
    blocks.Des = 2;
    const QString path = writeAssay(dir, "onerep.vld", blocks,
                                    [](AssayData& a) { fill(a, {{{12}, {18}, {25}}, {{14}, {21}, {27}}}); });
    const FileReport r = AnalyzeFile(path.toStdString());
    QCOMPARE(int(r.outcome), int(Outcome::Failure));
    QVERIFY(r.details.resSSKnown);
    std::ostringstream text;
    WriteTextReport(text, r);
    const QString out = QString::fromStdString(text.str());
    QVERIFY2(!out.contains("nan") && !out.contains("inf"), qPrintable(out));
    QVERIFY2(out.contains(QRegularExpression("\\n    Blocks +0 +\\S+ +-\\n")), qPrintable(out));
    const QString residual = QString("Residual").leftJustified(20) + QString("0").rightJustified(6)
                             + QString::number(r.details.ResSS, 'g', 17).rightJustified(26)
                             + QString("-").rightJustified(26);
    QVERIFY2(out.contains("\n    " + residual + "\n"), qPrintable(out.right(300)));

    const Run run = runTool({"--json", path});
    QCOMPARE(run.status, 1);
    QVERIFY(strictJson(run.out));
    const QJsonObject anova = QJsonDocument::fromJson(run.out).array()[0].toObject()["anova"].toObject();
    QCOMPARE(anova["df"].toObject()["residual"].toInt(-1), 0);
}

// A potency of about 1.3e30 is written with its grouping symbols, wider than
// its column: one space still parts it from the next figure.
void TestCli::longFigureKeepsItsColumn()
{
    QTemporaryDir dir;
    ParamForm form;
    form.txtPot = "1e30";
    const QString path = writeAssay(dir, "huge.vld", form, [](AssayData& a) { fill(a, Worked); });
    const FileReport r = AnalyzeFile(path.toStdString());
    QCOMPARE(int(r.outcome), int(Outcome::Results));
    QVERIFY2(cellText(r, 1, 1).size() >= 24, qPrintable(cellText(r, 1, 1)));
    const Run run = runTool({path});
    QCOMPARE(run.status, 0);
    const QString out = QString::fromUtf8(run.out);
    const QString expectedRow = "    Sample 1    " + cellText(r, 1, 1) + " " + cellText(r, 1, 2).leftJustified(24)
                                + cellText(r, 1, 3) + " " + cellText(r, 1, 4) + " " + cellText(r, 1, 5) + "\n";
    QVERIFY2(out.contains(expectedRow), qPrintable(out));
}

// JSON has no NaN or infinity: a figure that is not a finite number is null,
// with the reason beside it.
void TestCli::jsonHasNoNonFiniteNumber_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("reason");
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << "not a number";
    QTest::newRow("+inf") << std::numeric_limits<double>::infinity() << "positive infinity";
    QTest::newRow("-inf") << -std::numeric_limits<double>::infinity() << "negative infinity";
}

void TestCli::jsonHasNoNonFiniteNumber()
{
    QFETCH(double, value);
    QFETCH(QString, reason);
    FileReport r;
    r.file = "made-up.vld";
    r.data = std::make_unique<AssayData>();
    StartAssay(*r.data);
    r.data->SmpN = TaggedNum::I16(1);
    r.data->CFactor = TaggedNum::F64(value);
    r.data->LogPot(1) = TaggedNum::F32(static_cast<float>(value));
    r.details.slopeKnown = true;
    r.details.Slope = static_cast<float>(value);
    r.window.LayoutGrid(2);
    r.window.WriteTest(ValidityTest::Regression, static_cast<float>(value), false, "x");
    r.window.WriteCell(1, 1, value, "x");
    std::ostringstream out;
    WriteJsonReport(out, {});
    QCOMPARE(QByteArray::fromStdString(out.str()), QByteArray("[\n]\n"));
    std::vector<FileReport> one;
    one.push_back(std::move(r));
    out.str({});
    WriteJsonReport(out, one);
    const QByteArray text = QByteArray::fromStdString(out.str());
    QVERIFY2(strictJson(text), text.constData());
    const QJsonObject f = QJsonDocument::fromJson(text).array()[0].toObject();
    const QJsonObject anova = f["anova"].toObject();
    const QJsonObject p = f["tests"].toObject()["regression"].toObject();
    const QJsonObject potency = f["samples"].toArray()[0].toObject()["potency"].toObject();
    const QJsonObject s1 = anova["per_sample"].toArray()[0].toObject();
    const std::pair<QJsonObject, const char*> members[] = {
        {anova, "CFactor"}, {anova, "Slope"}, {p, "p"}, {potency, "value"}, {s1, "LogPot"}};
    for (const auto& [obj, key] : members) {
        QVERIFY2(obj.contains(key) && obj[key].isNull(), key);
        QCOMPARE(obj[QString(key) + "_reason"].toString(), reason);
    }
}

QTEST_APPLESS_MAIN(TestCli)
#include "tst_cli.moc"
