#include "datafile/VldFile.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "datafile/Sha256.h"
#include "datafile/VldLayout.h"

namespace valorin {

namespace {

// A temporary file of a save older than this was left by a save that died.
constexpr std::time_t OrphanAgeSeconds = 60;

// The bytes past the layout are copied in blocks of this size.
constexpr std::size_t CopyBlock = 65536;

std::string Quoted(const std::string& path)
{
    return "\"" + path + "\"";
}

std::string ErrnoText(int err)
{
    return std::strerror(err);
}

// Closes a descriptor when it goes out of scope.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // Closes now and tells whether the close reported an error (errno set).
    bool closeNow()
    {
        const int r = ::close(fd);
        fd = -1;
        return r == 0;
    }
};

// Reads up to limit bytes (all of the file when limit is 0) into out.
// False with errno set on a read error.
bool ReadAll(int fd, std::vector<std::uint8_t>& out, std::size_t limit)
{
    std::uint8_t buf[65536];
    for (;;) {
        std::size_t want = sizeof buf;
        if (limit != 0) {
            if (out.size() >= limit)
                return true;
            want = std::min(want, limit - out.size());
        }
        const ssize_t n = ::read(fd, buf, want);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return true;
        out.insert(out.end(), buf, buf + n);
    }
}

// A name for the temporary file beside the target: ".<name>.<random>.tmp",
// the name cut short enough that the whole stays within the 255 bytes a
// file name may have.
std::string TempName(const std::string& dir, const std::string& base)
{
    static std::mt19937_64 gen{std::random_device{}()};
    static const char hex[] = "0123456789abcdef";
    std::uint64_t r = gen();
    std::string tag;
    for (int i = 0; i < 12; ++i, r >>= 4)
        tag += hex[r & 15];
    return dir + "/." + base.substr(0, 200) + "." + tag + ".tmp";
}

// The target a save must replace: a symbolic link is followed, link by link,
// to the file it names, whether or not that file exists yet (a dangling link
// leads to the file the save creates). A relative link is taken from the
// folder that holds it. A chain of links longer than the system follows is
// left as it is: the save then fails on it with ELOOP.
std::string ResolveTarget(const std::string& path)
{
    std::string p = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return p;
        std::string link(PATH_MAX, '\0');
        const ssize_t n = ::readlink(p.c_str(), link.data(), link.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= link.size())
            return p;
        link.resize(static_cast<std::size_t>(n));
        const std::size_t slash = p.rfind('/');
        if (link[0] == '/' || slash == std::string::npos)
            p = link;
        else
            p = p.substr(0, slash + 1) + link;
    }
    return p;
}

// Whether name is one of this program's temporary files for the target
// named base: "." + base (cut as TempName cuts it) + "." + 12 hex digits + ".tmp".
bool IsTempNameOf(const std::string& name, const std::string& base)
{
    std::string prefix = ".";
    prefix.append(base, 0, 200);
    prefix += '.';
    if (name.size() != prefix.size() + 12 + 4 || name.compare(0, prefix.size(), prefix) != 0
        || name.compare(name.size() - 4, 4, ".tmp") != 0)
        return false;
    for (std::size_t i = prefix.size(); i < prefix.size() + 12; ++i)
        if (!((name[i] >= '0' && name[i] <= '9') || (name[i] >= 'a' && name[i] <= 'f')))
            return false;
    return true;
}

// Removes the temporary files that a save of the same target left behind
// when it was killed part-way: regular files of that exact name pattern whose
// last change is more than a minute old (a save in progress writes to its
// file continuously). Best effort: anything that cannot be listed or removed
// stays.
void RemoveOrphans(const std::string& dir, const std::string& base)
{
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return;
    const std::time_t now = std::time(nullptr);
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (!IsTempNameOf(name, base))
            continue;
        struct stat st {};
        if (::fstatat(::dirfd(d), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (now - st.st_mtime > OrphanAgeSeconds)
            (void)::unlinkat(::dirfd(d), name.c_str(), 0);
    }
    ::closedir(d);
}

} // namespace

VldResult ReadVldFile(const std::string& path, AssayData& a, std::string* sha256)
{
    const std::string name = Quoted(path);
    // O_NONBLOCK keeps a named pipe from blocking the open; it is refused below.
    Fd f(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (f.fd < 0)
        return VldResult::Fail("Cannot open " + name + ": " + ErrnoText(errno));
    struct stat st {};
    if (::fstat(f.fd, &st) != 0)
        return VldResult::Fail("Cannot read " + name + ": " + ErrnoText(errno));
    if (S_ISDIR(st.st_mode))
        return VldResult::Fail("Cannot open " + name + ": it is a folder, not a data file");
    if (!S_ISREG(st.st_mode))
        return VldResult::Fail("Cannot open " + name + ": it is not a regular file");

    // Only the layout's bytes are needed; a longer file is fine.
    std::vector<std::uint8_t> image;
    image.reserve(vld::FileSize);
    if (!ReadAll(f.fd, image, vld::FileSize))
        return VldResult::Fail("Cannot read " + name + ": " + ErrnoText(errno));
    if (sha256) { // the bytes just read, then the rest of the file block by block
        Sha256Stream digest;
        digest.Update(image);
        std::uint8_t buf[65536];
        bool whole = true;
        for (;;) {
            const ssize_t n = ::read(f.fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) // a tail that cannot be read leaves no digest; the layout still loads
                whole = false;
            if (n <= 0)
                break;
            digest.Update(std::span<const std::uint8_t>(buf, static_cast<std::size_t>(n)));
        }
        if (whole)
            *sha256 = digest.Hex();
    }

    VldResult r = DecodeAssay(image, a);
    if (!r)
        r.reason = name + " is " + r.reason;
    return r;
}

void IgnoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

VldResult WriteVldFile(const std::string& path, const AssayData& a, const VldSaveOptions& opt)
{
    const std::string name = Quoted(path);
    auto fail = [&](const std::string& why) { return VldResult::Fail("Cannot save " + name + ": " + why); };

    for (const TaggedNum* v : {&a.SmpN, &a.RepN, &a.DilN, &a.AssayTyp, &a.AssayDes, &a.LinMin,
                               &a.LinMax, &a.DilFactor, &a.StdPot})
        if (v->isUnset())
            return fail("the assay's parameters have not been taken from the window yet");

    const std::string target = ResolveTarget(path);

    // The old file, kept open for reading: its bytes under the new fields,
    // its length, owner and permission bits.
    std::vector<std::uint8_t> image;
    Fd r(-1);
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0) {
        if (S_ISDIR(old.st_mode))
            return fail("it is a folder");
        if (!S_ISREG(old.st_mode))
            return fail("it is not a regular file");
        // A write-protected file stays protected, even though the folder
        // would let us replace it.
        Fd w(::open(target.c_str(), O_WRONLY | O_CLOEXEC));
        if (w.fd < 0)
            return fail(ErrnoText(errno));
        r.fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
        // Only the layout's part is held in memory; the rest is copied below.
        if (r.fd < 0 || ::fstat(r.fd, &old) != 0 || !ReadAll(r.fd, image, vld::FileSize))
            return fail("the existing file cannot be read to keep its contents: " + ErrnoText(errno));
    } else if (errno != ENOENT) {
        return fail(ErrnoText(errno));
    }
    const bool exists = r.fd >= 0;

    EncodeAssay(a, image);

    const std::size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);

    RemoveOrphans(dir, base);

    // The temporary file is private until it carries the old file's bits: an
    // existing file's contents are never more widely readable than the file
    // itself. A new file is made with the usual mode (the umask applies).
    const mode_t createMode = exists ? 0600 : 0666;
    std::string tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp = TempName(dir, base);
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        if (errno == EACCES || errno == EPERM || errno == EROFS)
            return fail("the folder " + Quoted(dir) + " cannot be written (" + ErrnoText(errno)
                        + "); Valorin saves by writing a new file beside the old one: choose a folder you can write");
        return fail("cannot create a file in the folder " + Quoted(dir) + ": " + ErrnoText(errno));
    }
    Fd out(fd);
    // The temporary file goes however the save ends, unless it was renamed.
    struct Unlinker {
        const std::string& path;
        bool renamed = false;
        ~Unlinker()
        {
            if (!renamed)
                ::unlink(path.c_str());
        }
    } unlinker{tmp};
    auto failTmp = [&](const std::string& why) {
        const int err = errno;
        if (out.fd >= 0)
            out.closeNow();
        return fail(why + ": " + ErrnoText(err) + "; nothing on disk was changed");
    };
    if (opt.created)
        opt.created(tmp, out.fd);

    // The old file's owner, group and permission bits. Best effort: only
    // root may give a file away, but a member of the file's group may still
    // give it that group; some file systems keep no modes; the save goes on.
    if (exists) {
        if (::fchown(out.fd, old.st_uid, old.st_gid) != 0)
            (void)::fchown(out.fd, static_cast<uid_t>(-1), old.st_gid);
        if ((old.st_mode & 07777) != 0600)
            (void)::fchmod(out.fd, old.st_mode & 07777);
    }

    auto put = [&](const std::uint8_t* p, std::size_t left) {
        while (left > 0) {
            const long n = opt.write ? opt.write(out.fd, p, left) : ::write(out.fd, p, left);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                if (n == 0)
                    errno = EIO;
                return false;
            }
            p += n;
            left -= static_cast<std::size_t>(n);
        }
        return true;
    };
    if (!put(image.data(), image.size()))
        return failTmp("writing failed");

    // The old file's bytes past the layout, block by block. Holes of a sparse
    // file stay holes: only its data is read and written, and the length is
    // set at the end.
    if (exists && old.st_size > static_cast<off_t>(image.size())) {
        std::vector<std::uint8_t> block(CopyBlock);
        off_t pos = static_cast<off_t>(image.size());
        while (pos < old.st_size) {
            off_t data = ::lseek(r.fd, pos, SEEK_DATA);
            if (data < 0 && errno == ENXIO)
                break; // only a hole is left
            if (data < 0)
                data = pos; // no hole support: everything is data
            off_t hole = ::lseek(r.fd, data, SEEK_HOLE);
            if (hole < 0)
                hole = old.st_size;
            hole = std::min(hole, old.st_size);
            if (data >= hole) {
                pos = hole;
                continue;
            }
            if (::lseek(out.fd, data, SEEK_SET) != data)
                return failTmp("writing failed");
            for (pos = data; pos < hole;) {
                const std::size_t want = static_cast<std::size_t>(std::min<off_t>(hole - pos, CopyBlock));
                const ssize_t n = ::pread(r.fd, block.data(), want, pos);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0) {
                    if (n == 0)
                        errno = EIO; // the old file was shortened meanwhile
                    return failTmp("the existing file cannot be read to keep its contents");
                }
                if (!put(block.data(), static_cast<std::size_t>(n)))
                    return failTmp("writing failed");
                pos += n;
            }
        }
        if (::ftruncate(out.fd, old.st_size) != 0)
            return failTmp("writing failed");
    }

    if (::fsync(out.fd) != 0)
        return failTmp("flushing to disk failed");
    if (!out.closeNow())
        return failTmp("writing failed");
    if (::rename(tmp.c_str(), target.c_str()) != 0)
        return failTmp("replacing the file failed");
    unlinker.renamed = true;

    // Make the rename itself durable. Best effort: the new file is in place
    // already, and some file systems cannot flush a folder.
    Fd d(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (d.fd >= 0)
        (void)::fsync(d.fd);
    return {};
}

} // namespace valorin
