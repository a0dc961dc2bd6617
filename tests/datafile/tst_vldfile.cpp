// Loading and saving .vld files by path: ReadVldFile and WriteVldFile.
#include <QtTest>

#include <cerrno>
#include <cstdint>
#include <random>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "datafile/VldFile.h"
#include "support/StoredFields.h"

using namespace valorin;
using Bytes = std::vector<std::uint8_t>;

namespace {

constexpr std::size_t Size = 132071;

Bytes RandomBytes(std::size_t n, unsigned seed)
{
    std::mt19937 gen(seed);
    Bytes b(n);
    for (auto& x : b)
        x = static_cast<std::uint8_t>(gen());
    return b;
}

void WriteBytes(const QString& path, const Bytes& b)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(reinterpret_cast<const char*>(b.data()), qint64(b.size())), qint64(b.size()));
}

Bytes ReadBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray d = f.readAll();
    return Bytes(d.begin(), d.end());
}

// A file of n random bytes whose tagged slots hold the fields of FillDistinct(seed).
Bytes OldFile(std::size_t n, int seed)
{
    Bytes b = RandomBytes(n, unsigned(seed));
    AssayData a;
    test::FillDistinct(a, seed);
    EncodeAssay(a, b);
    return b;
}

QStringList Entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

bool Root()
{
    return ::geteuid() == 0;
}

std::string S(const QString& s)
{
    return s.toStdString();
}

} // namespace

class TestVldFile : public QObject {
    Q_OBJECT

private slots:
    void saveNewFileThenLoad();
    void saveOverLongerFile();
    void refusedLoads_data();
    void refusedLoads();
    void unreadableFile();
    void writeFailureKeepsOriginal_data();
    void writeFailureKeepsOriginal();
    void refusedSaves_data();
    void refusedSaves();
    void readOnlyFolder();
    void writeProtectedFile();
    void symbolicLinkIsFollowed();
    void longFileName();
    void ownerKept();
};

// A new file is exactly the layout's 132071 bytes, and loads back bit for bit.
void TestVldFile::saveNewFileThenLoad()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("assay.vld");
    AssayData saved;
    test::FillDistinct(saved, 5);
    const VldResult w = WriteVldFile(S(path), saved);
    QVERIFY2(w.ok, w.reason.c_str());

    Bytes expected;
    EncodeAssay(saved, expected);
    QCOMPARE(ReadBytes(path), expected);
    QCOMPARE(Entries(dir.path()), QStringList{"assay.vld"}); // no temporary file left

    AssayData loaded;
    StartAssay(loaded);
    const VldResult r = ReadVldFile(S(path), loaded);
    QVERIFY2(r.ok, r.reason.c_str());
    const std::string d = test::StoredDiff(loaded, saved);
    QVERIFY2(d.empty(), d.c_str());
}

// Saving over a longer file keeps its length, its permission bits and every
// byte no field covers; a code-2 count over a code-5 slot keeps the old
// value's last six bytes; loading gives the fields written last.
void TestVldFile::saveOverLongerFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("old.vld");
    const Bytes old = OldFile(Size + 8000, 1);
    WriteBytes(path, old);
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);

    AssayData next;
    test::FillDistinct(next, 2);
    next.SmpN = TaggedNum::I16(1);
    const VldResult w = WriteVldFile(S(path), next);
    QVERIFY2(w.ok, w.reason.c_str());

    const Bytes now = ReadBytes(path);
    QCOMPARE(now.size(), old.size());
    Bytes expected = old;
    EncodeAssay(next, expected);
    QCOMPARE(now, expected);
    QCOMPARE(Bytes(now.begin() + 4, now.begin() + 10), Bytes(old.begin() + 4, old.begin() + 10));
    QCOMPARE(Bytes(now.begin() + 239, now.begin() + 449), Bytes(old.begin() + 239, old.begin() + 449));
    QCOMPARE(Bytes(now.begin() + Size, now.end()), Bytes(old.begin() + Size, old.end()));
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 07777), 0640);

    AssayData loaded;
    StartAssay(loaded);
    QVERIFY(ReadVldFile(S(path), loaded));
    const std::string d = test::StoredDiff(loaded, next);
    QVERIFY2(d.empty(), d.c_str());
}

// Each refused file names itself and the reason, and changes nothing.
void TestVldFile::refusedLoads_data()
{
    QTest::addColumn<QString>("what"); // "file", "folder" or "missing"
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("message");

    Bytes bad = OldFile(Size, 1);
    bad[10] = 7; // RepN's type code
    QTest::newRow("missing") << "missing" << QByteArray() << "Cannot open \"%1\": " + QString(strerror(ENOENT));
    QTest::newRow("folder") << "folder" << QByteArray() << "Cannot open \"%1\": it is a folder, not a data file";
    QTest::newRow("empty") << "file" << QByteArray()
                           << "\"%1\" is not a Valorin data file: it holds 0 bytes, fewer than the 132071 of the layout";
    QTest::newRow("short") << "file" << QByteArray(int(Size) - 1, '\x05') << "it holds 132070 bytes";
    const Bytes noise = RandomBytes(Size, 3);
    QTest::newRow("random bytes") << "file" << QByteArray(reinterpret_cast<const char*>(noise.data()), int(Size))
                                  << "\"%1\" is not a Valorin data file: the number SmpN at byte 1 has type code";
    QTest::newRow("bad type code") << "file" << QByteArray(reinterpret_cast<const char*>(bad.data()), int(Size))
                                   << "the number RepN at byte 11 has type code 7, not 2, 3, 4 or 5";
}

void TestVldFile::refusedLoads()
{
    QFETCH(QString, what);
    QFETCH(QByteArray, contents);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath("x.vld");
    if (what == "folder")
        QVERIFY(QDir(dir.path()).mkdir("x.vld"));
    if (what == "file")
        WriteBytes(path, Bytes(contents.begin(), contents.end()));

    AssayData before;
    test::FillDistinct(before, 4);
    AssayData a = before;
    const VldResult r = ReadVldFile(S(path), a);
    QVERIFY(!r.ok);
    QVERIFY2(QString::fromStdString(r.reason).contains(QString(message).replace("%1", path)), r.reason.c_str());
    const std::string d = test::StoredDiff(a, before);
    QVERIFY2(d.empty(), d.c_str());
}

void TestVldFile::unreadableFile()
{
    if (Root())
        QSKIP("running as root: a file without read permission is still readable");
    QTemporaryDir dir;
    const QString path = dir.filePath("locked.vld");
    WriteBytes(path, OldFile(Size, 1));
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0) == 0);
    AssayData before;
    test::FillDistinct(before, 4);
    AssayData a = before;
    const VldResult r = ReadVldFile(S(path), a);
    QVERIFY(!r.ok);
    QCOMPARE(QString::fromStdString(r.reason), QString("Cannot open \"%1\": %2").arg(path, strerror(EACCES)));
    QVERIFY(test::StoredDiff(a, before).empty());
}

// A write that fails part-way leaves the old file byte for byte and no
// temporary file behind.
void TestVldFile::writeFailureKeepsOriginal_data()
{
    QTest::addColumn<int>("goodCalls"); // calls that write half of what they are asked
    QTest::addColumn<int>("err");       // then the failing call's errno; 0: it returns 0
    QTest::newRow("disk full at once") << 0 << ENOSPC;
    QTest::newRow("I/O error after half") << 1 << EIO;
    QTest::newRow("disk full after three quarters") << 2 << ENOSPC;
    QTest::newRow("write makes no progress") << 1 << 0;
}

void TestVldFile::writeFailureKeepsOriginal()
{
    QFETCH(int, goodCalls);
    QFETCH(int, err);
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.vld");
    const Bytes old = OldFile(Size + 100, 1);
    WriteBytes(path, old);

    int calls = 0;
    VldSaveOptions opt;
    opt.write = [&](int fd, const std::uint8_t* data, std::size_t n) -> long {
        if (calls++ < goodCalls)
            return ::write(fd, data, n / 2);
        if (err == 0)
            return 0;
        errno = err;
        return -1;
    };
    AssayData next;
    test::FillDistinct(next, 2);
    const VldResult r = WriteVldFile(S(path), next, opt);
    QVERIFY(!r.ok);
    QCOMPARE(calls, goodCalls + 1);
    const QString expected = QString("Cannot save \"%1\": writing failed: %2; nothing on disk was changed")
                                 .arg(path, strerror(err == 0 ? EIO : err));
    QCOMPARE(QString::fromStdString(r.reason), expected);
    QCOMPARE(ReadBytes(path), old);
    QCOMPARE(Entries(dir.path()), QStringList{"keep.vld"});
}

// A save that cannot even start names the reason and creates nothing.
void TestVldFile::refusedSaves_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("captured");
    QTest::addColumn<QString>("message");
    QTest::newRow("a folder") << "sub" << true << "Cannot save \"%1\": it is a folder";
    QTest::newRow("missing folder") << "nowhere/x.vld" << true
                                    << "Cannot save \"%1\": cannot create a file in the folder \"%2/nowhere\": "
                                           + QString(strerror(ENOENT));
    QTest::newRow("parameters never captured")
        << "x.vld" << false << "Cannot save \"%1\": the assay's parameters have not been taken from the window yet";
}

void TestVldFile::refusedSaves()
{
    QFETCH(QString, name);
    QFETCH(bool, captured);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("sub"));
    const QString path = dir.filePath(name);
    AssayData a;
    StartAssay(a);
    if (captured)
        test::FillDistinct(a, 1);
    const VldResult r = WriteVldFile(S(path), a);
    QVERIFY(!r.ok);
    QCOMPARE(QString::fromStdString(r.reason), QString(message).replace("%1", path).replace("%2", dir.path()));
    QCOMPARE(Entries(dir.path()), QStringList{"sub"});
    QVERIFY(Entries(dir.filePath("sub")).isEmpty());
}

// In a read-only folder neither a new file nor a replacement can be made;
// the old file stays as it was.
void TestVldFile::readOnlyFolder()
{
    if (Root())
        QSKIP("running as root: a read-only folder can still be written");
    QTemporaryDir dir;
    const QString old = dir.filePath("old.vld");
    const Bytes oldBytes = OldFile(Size, 1);
    WriteBytes(old, oldBytes);
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0555) == 0);
    AssayData a;
    test::FillDistinct(a, 2);
    const VldResult fresh = WriteVldFile(S(dir.filePath("new.vld")), a);
    const VldResult over = WriteVldFile(S(old), a);
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
    QVERIFY(!fresh.ok);
    QVERIFY2(QString::fromStdString(fresh.reason).endsWith(strerror(EACCES)), fresh.reason.c_str());
    QVERIFY(!over.ok);
    QVERIFY2(QString::fromStdString(over.reason).endsWith(strerror(EACCES)), over.reason.c_str());
    QCOMPARE(ReadBytes(old), oldBytes);
    QCOMPARE(Entries(dir.path()), QStringList{"old.vld"});
}

// A write-protected file is not replaced, though its folder would allow it.
void TestVldFile::writeProtectedFile()
{
    if (Root())
        QSKIP("running as root: a write-protected file can still be written");
    QTemporaryDir dir;
    const QString path = dir.filePath("ro.vld");
    const Bytes old = OldFile(Size, 1);
    WriteBytes(path, old);
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0444) == 0);
    AssayData a;
    test::FillDistinct(a, 2);
    const VldResult r = WriteVldFile(S(path), a);
    QVERIFY(!r.ok);
    QCOMPARE(QString::fromStdString(r.reason), QString("Cannot save \"%1\": %2").arg(path, strerror(EACCES)));
    QCOMPARE(ReadBytes(path), old);
}

// Saving through a symbolic link replaces the file it points to and leaves
// the link in place.
void TestVldFile::symbolicLinkIsFollowed()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("real"));
    const QString real = dir.filePath("real/data.vld");
    const QString link = dir.filePath("link.vld");
    WriteBytes(real, OldFile(Size, 1));
    QVERIFY(QFile::link(real, link));
    AssayData a;
    test::FillDistinct(a, 2);
    const VldResult r = WriteVldFile(S(link), a);
    QVERIFY2(r.ok, r.reason.c_str());
    QVERIFY(QFileInfo(link).isSymLink());
    AssayData back;
    QVERIFY(ReadVldFile(S(real), back));
    QVERIFY(test::StoredDiff(back, a).empty());
    QCOMPARE(Entries(dir.filePath("real")), QStringList{"data.vld"});
}

// The temporary file's name stays within the file-name limit even when the
// target's name nearly fills it.
void TestVldFile::longFileName()
{
    QTemporaryDir dir;
    const QString name = QString(250, 'a') + ".vld";
    AssayData a;
    test::FillDistinct(a, 2);
    for (int i = 0; i < 2; ++i) { // a new file, then over it
        const VldResult r = WriteVldFile(S(dir.filePath(name)), a);
        QVERIFY2(r.ok, r.reason.c_str());
    }
    QCOMPARE(Entries(dir.path()), QStringList{name});
}

// A file replaced by a save keeps its owner.
void TestVldFile::ownerKept()
{
    if (!Root())
        QSKIP("only root can make a file that belongs to someone else");
    QTemporaryDir dir;
    const QString path = dir.filePath("theirs.vld");
    WriteBytes(path, OldFile(Size, 1));
    QVERIFY(::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0);
    AssayData a;
    test::FillDistinct(a, 2);
    QVERIFY(WriteVldFile(S(path), a));
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    QCOMPARE(st.st_uid, uid_t(65534));
    QCOMPARE(st.st_gid, gid_t(65534));
}

QTEST_APPLESS_MAIN(TestVldFile)
#include "tst_vldfile.moc"
