// Loading and saving .vld files by path: ReadVldFile and WriteVldFile.
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

QByteArray N(const QString& path)
{
    return QFile::encodeName(path);
}

struct stat Stat(const QString& path)
{
    struct stat st {};
    if (::stat(N(path).constData(), &st) != 0)
        st.st_mode = 0;
    return st;
}

// Users and groups that exist nowhere else: a child process takes them on.
constexpr uid_t OtherOwner = 54320, Saver = 54321;
constexpr gid_t SharedGroup = 54322, SaverGroup = 54323;

// Runs body in a child process as user uid with primary group gid and the
// supplementary groups; returns the text body returned, or one starting with
// "setup: " when the child could not take that identity.
QString AsUser(uid_t uid, gid_t gid, std::vector<gid_t> groups, const std::function<std::string()>& body)
{
    int p[2];
    if (::pipe(p) != 0)
        return "setup: no pipe";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(p[0]);
        std::string out;
        if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            out = std::string("setup: ") + std::strerror(errno);
        else
            out = body();
        (void)!::write(p[1], out.data(), out.size());
        ::_exit(0);
    }
    ::close(p[1]);
    QByteArray got;
    char buf[512];
    for (ssize_t n; (n = ::read(p[0], buf, sizeof buf)) != 0;)
        if (n > 0)
            got.append(buf, n);
        else if (errno != EINTR)
            break;
    ::close(p[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return QString::fromUtf8(got);
}

// A save as the text a child process hands back: "ok" or the reason.
std::string SaveText(const QString& path, int seed)
{
    AssayData a;
    test::FillDistinct(a, seed);
    const VldResult r = WriteVldFile(S(path), a);
    return r.ok ? "ok" : r.reason;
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
    void tempFileMode_data();
    void tempFileMode();
    void groupKeptForMember();
    void largeTailCopiedInBlocks();
    void orphansRemoved();
    void danglingLinkFollowed_data();
    void danglingLinkFollowed();
    void fileSizeLimit();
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
    QTest::newRow("named pipe") << "fifo" << QByteArray() << "Cannot open \"%1\": it is not a regular file";
    QTest::newRow("device") << "device" << QByteArray() << "Cannot open \"%1\": it is not a regular file";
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
    const QString path = what == "device" ? QString("/dev/zero") : dir.filePath("x.vld");
    if (what == "folder")
        QVERIFY(QDir(dir.path()).mkdir("x.vld"));
    if (what == "fifo")
        QCOMPARE(::mkfifo(N(path).constData(), 0644), 0);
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
// the message says why a writable folder is needed, and the old file stays
// as it was. Root writes anywhere: as root the saves run as another user.
void TestVldFile::readOnlyFolder()
{
    QTemporaryDir dir;
    const QString old = dir.filePath("old.vld");
    const Bytes oldBytes = OldFile(Size, 1);
    WriteBytes(old, oldBytes);
    QVERIFY(::chmod(N(old).constData(), 0666) == 0);
    QVERIFY(::chmod(N(dir.path()).constData(), 0555) == 0);
    auto saves = [&] { return SaveText(dir.filePath("new.vld"), 2) + "\n" + SaveText(old, 2); };
    const QString got = Root() ? AsUser(Saver, SaverGroup, {}, saves) : QString::fromStdString(saves());
    QVERIFY(::chmod(N(dir.path()).constData(), 0755) == 0);
    if (got.startsWith("setup: "))
        QSKIP(qPrintable("cannot act as another user: " + got));
    const QString why = QString("the folder \"%1\" cannot be written (%2); Valorin saves by writing a new file "
                                "beside the old one: choose a folder you can write")
                            .arg(dir.path(), strerror(EACCES));
    QCOMPARE(got, QString("Cannot save \"%1\": %2\nCannot save \"%3\": %2").arg(dir.filePath("new.vld"), why, old));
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

// The temporary file is created private when it replaces a file and takes
// the old file's permission bits before anything is written; a new file
// gets 0666 less the umask.
void TestVldFile::tempFileMode_data()
{
    QTest::addColumn<int>("oldMode"); // -1: no old file
    QTest::addColumn<int>("atCreation");
    QTest::newRow("private file") << 0600 << 0600;
    QTest::newRow("readable by all") << 0644 << 0600;
    QTest::newRow("group may read") << 0640 << 0600;
    QTest::newRow("group may write") << 0664 << 0600;
    const mode_t mask = ::umask(022);
    ::umask(mask);
    QTest::newRow("new file") << -1 << int(0666 & ~mask);
}

void TestVldFile::tempFileMode()
{
    QFETCH(int, oldMode);
    QFETCH(int, atCreation);
    QTemporaryDir dir;
    const QString path = dir.filePath("mode.vld");
    if (oldMode >= 0) {
        WriteBytes(path, OldFile(Size, 1));
        QVERIFY(::chmod(N(path).constData(), mode_t(oldMode)) == 0);
    }
    const int finalMode = oldMode >= 0 ? oldMode : atCreation;

    auto modeOf = [](int fd) {
        struct stat st {};
        return ::fstat(fd, &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    int created = -1, seenTmp = 0;
    QList<int> whileWriting;
    VldSaveOptions opt;
    opt.created = [&](const std::string& tmp, int fd) {
        created = modeOf(fd);
        seenTmp += QFileInfo(QString::fromStdString(tmp)).dir() == QDir(dir.path()) ? 1 : 0;
    };
    opt.write = [&](int fd, const std::uint8_t* data, std::size_t n) -> long {
        whileWriting.append(modeOf(fd));
        return ::write(fd, data, n);
    };
    AssayData a;
    test::FillDistinct(a, 2);
    const VldResult r = WriteVldFile(S(path), a, opt);
    QVERIFY2(r.ok, r.reason.c_str());
    QCOMPARE(seenTmp, 1);
    QCOMPARE(created, atCreation);
    QVERIFY(!whileWriting.isEmpty());
    for (int m : whileWriting)
        QCOMPARE(m, finalMode);
    QCOMPARE(int(Stat(path).st_mode & 07777), finalMode);
}

// A member of a file's group who saves it cannot give it away, but keeps its
// group, so that the other members can still write it.
void TestVldFile::groupKeptForMember()
{
    if (!Root())
        QSKIP("needs root to make a file of another owner and to act as a member of its group");
    QTemporaryDir dir;
    QVERIFY(::chmod(N(dir.path()).constData(), 0777) == 0);
    const QString path = dir.filePath("shared.vld");
    WriteBytes(path, OldFile(Size, 1));
    QVERIFY(::chown(N(path).constData(), OtherOwner, SharedGroup) == 0);
    QVERIFY(::chmod(N(path).constData(), 0664) == 0);
    const QString got = AsUser(Saver, SaverGroup, {SharedGroup}, [&] { return SaveText(path, 2); });
    if (got.startsWith("setup: "))
        QSKIP(qPrintable("cannot act as another user: " + got));
    QCOMPARE(got, QString("ok"));
    const struct stat st = Stat(path);
    QCOMPARE(st.st_uid, Saver);
    QCOMPARE(st.st_gid, SharedGroup);
    QCOMPARE(int(st.st_mode & 07777), 0664);
    AssayData back, saved;
    test::FillDistinct(saved, 2);
    QVERIFY(ReadVldFile(S(path), back));
    QVERIFY(test::StoredDiff(back, saved).empty());
}

// A target far larger than the layout (a sparse file: no real disk space)
// keeps its length and the bytes past the layout; they are copied in blocks,
// never held whole, and its holes stay holes.
void TestVldFile::largeTailCopiedInBlocks()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("huge.vld");
    const off_t length = (off_t(4) << 30) + 12345; // past 32 bits
    const Bytes head = OldFile(Size, 1);
    WriteBytes(path, head);
    // Data at three places, the first a whole mebibyte: more than the layout.
    const off_t at[3] = {off_t(Size), off_t(2) << 30, length - 5000}; // a hole at the end
    const std::size_t markSize[3] = {std::size_t(1) << 20, 100, 100};
    std::vector<Bytes> marks;
    {
        const int fd = ::open(N(path).constData(), O_WRONLY);
        QVERIFY(fd >= 0);
        QCOMPARE(::ftruncate(fd, length), 0);
        for (int i = 0; i < 3; ++i) {
            marks.push_back(RandomBytes(markSize[i], unsigned(9 + i)));
            QCOMPARE(::pwrite(fd, marks[i].data(), markSize[i], at[i]), ssize_t(markSize[i]));
        }
        ::close(fd);
    }

    std::size_t largest = 0;
    VldSaveOptions opt;
    opt.write = [&](int fd, const std::uint8_t* data, std::size_t n) -> long {
        largest = std::max(largest, n);
        return ::write(fd, data, n);
    };
    AssayData a;
    test::FillDistinct(a, 2);
    const VldResult r = WriteVldFile(S(path), a, opt);
    QVERIFY2(r.ok, r.reason.c_str());
    QCOMPARE(largest, Size); // the layout in one piece, everything else in smaller blocks

    const struct stat st = Stat(path);
    QCOMPARE(st.st_size, length);
    QVERIFY2(st.st_blocks * 512 < 16 * 1024 * 1024, "the holes were filled");
    const int fd = ::open(N(path).constData(), O_RDONLY);
    QVERIFY(fd >= 0);
    Bytes got(Size);
    QCOMPARE(::pread(fd, got.data(), Size, 0), ssize_t(Size));
    Bytes expected = head;
    EncodeAssay(a, expected);
    QCOMPARE(got, expected);
    for (int i = 0; i < 3; ++i) {
        Bytes around(markSize[i] + 2);
        const off_t from = std::max(at[i] - 1, off_t(Size));
        const ssize_t n = ::pread(fd, around.data(), around.size(), from);
        QVERIFY(n >= ssize_t(markSize[i]));
        const std::size_t skip = std::size_t(at[i] - from);
        QCOMPARE(Bytes(around.begin() + skip, around.begin() + skip + markSize[i]), marks[i]);
        if (skip == 1)
            QCOMPARE(int(around[0]), 0); // a hole before the mark
    }
    ::close(fd);
}

// A save removes this program's temporary files for the same target that are
// more than a minute old, and nothing else.
void TestVldFile::orphansRemoved()
{
    QTemporaryDir dir;
    const QString target = dir.filePath("x.vld");
    const QStringList kept{".x.vld.0123456789ab.tmp.keep", // not the pattern
                           ".x.vld.0123456789AB.tmp",      // upper-case digits: not ours
                           ".x.vld.0123456789a.tmp",       // eleven digits
                           ".y.vld.0123456789ab.tmp",      // another target's
                           ".x.vld.fedcba987654.tmp",      // ours, but fresh
                           "x.vld.0123456789ab.tmp"};      // no leading dot
    const QString orphan = ".x.vld.0123456789ab.tmp";
    const QString linkName = ".x.vld.aaaaaaaaaaaa.tmp"; // the pattern, but a link
    for (const QString& n : kept + QStringList{orphan})
        WriteBytes(dir.filePath(n), Bytes{1, 2, 3});
    WriteBytes(dir.filePath("elsewhere"), Bytes{4});
    QVERIFY(QFile::link(dir.filePath("elsewhere"), dir.filePath(linkName)));
    const struct timespec old[2] = {{::time(nullptr) - 61, 0}, {::time(nullptr) - 61, 0}};
    for (const QString& n : kept + QStringList{orphan, linkName, "elsewhere"})
        if (n != ".x.vld.fedcba987654.tmp")
            QCOMPARE(::utimensat(AT_FDCWD, N(dir.filePath(n)).constData(), old, AT_SYMLINK_NOFOLLOW), 0);

    AssayData a;
    test::FillDistinct(a, 2);
    const VldResult r = WriteVldFile(S(target), a);
    QVERIFY2(r.ok, r.reason.c_str());
    QStringList expected = kept + QStringList{linkName, "elsewhere", "x.vld"};
    expected.sort();
    QStringList got = Entries(dir.path());
    got.sort();
    QCOMPARE(got, expected);
}

// A link to a file that does not exist yet is followed: the save creates
// that file, and the link stays a link.
void TestVldFile::danglingLinkFollowed_data()
{
    QTest::addColumn<QString>("linkText"); // %1: the folder
    QTest::addColumn<QString>("created");  // relative to the folder
    QTest::newRow("relative") << "real/new.vld" << "real/new.vld";
    QTest::newRow("absolute") << "%1/real/new.vld" << "real/new.vld";
    QTest::newRow("link to a dangling link") << "second.vld" << "real/new.vld";
}

void TestVldFile::danglingLinkFollowed()
{
    QFETCH(QString, linkText);
    QFETCH(QString, created);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("real"));
    const QString link = dir.filePath("link.vld");
    QCOMPARE(::symlink(N(QString(linkText).replace("%1", dir.path())).constData(), N(link).constData()), 0);
    QCOMPARE(::symlink("real/new.vld", N(dir.filePath("second.vld")).constData()), 0);
    AssayData a;
    test::FillDistinct(a, 2);
    const VldResult r = WriteVldFile(S(link), a);
    QVERIFY2(r.ok, r.reason.c_str());
    QVERIFY(QFileInfo(link).isSymLink());
    QVERIFY(QFileInfo(dir.filePath("second.vld")).isSymLink());
    AssayData back;
    QVERIFY(ReadVldFile(S(dir.filePath(created)), back));
    QVERIFY(test::StoredDiff(back, a).empty());
    QCOMPARE(Entries(dir.filePath("real")), QStringList{"new.vld"});
}

// Under a file size limit (ulimit -f) the save fails with a message and
// leaves the old file and no temporary file; the program goes on.
void TestVldFile::fileSizeLimit()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("limit.vld");
    const Bytes old = OldFile(Size, 1);
    WriteBytes(path, old);
    IgnoreFileSizeSignal();
    struct rlimit saved {};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    small.rlim_cur = 100000; // less than the layout
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    AssayData a;
    test::FillDistinct(a, 2);
    const VldResult r = WriteVldFile(S(path), a);
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &saved), 0);
    QVERIFY(!r.ok);
    QCOMPARE(QString::fromStdString(r.reason),
             QString("Cannot save \"%1\": writing failed: %2; nothing on disk was changed").arg(path, strerror(EFBIG)));
    QCOMPARE(ReadBytes(path), old);
    QCOMPARE(Entries(dir.path()), QStringList{"limit.vld"});
}

QTEST_APPLESS_MAIN(TestVldFile)
#include "tst_vldfile.moc"
