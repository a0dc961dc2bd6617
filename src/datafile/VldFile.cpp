#include "datafile/VldFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "datafile/VldLayout.h"

namespace valorin {

namespace {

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

// The target a save must replace: a symbolic link is followed to its file.
std::string ResolveTarget(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            std::string r = real;
            std::free(real);
            return r;
        }
    }
    return path;
}

} // namespace

VldResult ReadVldFile(const std::string& path, AssayData& a)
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

    VldResult r = DecodeAssay(image, a);
    if (!r)
        r.reason = name + " is " + r.reason;
    return r;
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

    // The old file's bytes, kept under the new fields; its permission bits.
    std::vector<std::uint8_t> image;
    bool exists = false;
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0) {
        if (S_ISDIR(old.st_mode))
            return fail("it is a folder");
        if (!S_ISREG(old.st_mode))
            return fail("it is not a regular file");
        exists = true;
        // A write-protected file stays protected, even though the folder
        // would let us replace it.
        Fd w(::open(target.c_str(), O_WRONLY | O_CLOEXEC));
        if (w.fd < 0)
            return fail(ErrnoText(errno));
        Fd r(::open(target.c_str(), O_RDONLY | O_CLOEXEC));
        if (r.fd < 0 || !ReadAll(r.fd, image, 0))
            return fail("the existing file cannot be read to keep its contents: " + ErrnoText(errno));
    } else if (errno != ENOENT) {
        return fail(ErrnoText(errno));
    }

    EncodeAssay(a, image);

    const std::size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);

    std::string tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp = TempName(dir, base);
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666); // umask applies
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return fail("cannot create a file in the folder " + Quoted(dir) + ": " + ErrnoText(errno));
    Fd out(fd);
    auto failTmp = [&](const std::string& why) {
        const int err = errno;
        if (out.fd >= 0)
            out.closeNow();
        ::unlink(tmp.c_str());
        return fail(why + ": " + ErrnoText(err) + "; nothing on disk was changed");
    };

    // The old file's owner and permission bits. Best effort: only root may
    // give a file away, some file systems keep no modes; the save goes on.
    if (exists) {
        (void)::fchown(out.fd, old.st_uid, old.st_gid);
        (void)::fchmod(out.fd, old.st_mode & 07777);
    }

    const std::uint8_t* p = image.data();
    std::size_t left = image.size();
    while (left > 0) {
        const long n = opt.write ? opt.write(out.fd, p, left) : ::write(out.fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return failTmp("writing failed");
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(out.fd) != 0)
        return failTmp("flushing to disk failed");
    if (!out.closeNow())
        return failTmp("writing failed");
    if (::rename(tmp.c_str(), target.c_str()) != 0)
        return failTmp("replacing the file failed");

    // Make the rename itself durable. Best effort: the new file is in place
    // already, and some file systems cannot flush a folder.
    Fd d(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (d.fd >= 0)
        (void)::fsync(d.fd);
    return {};
}

} // namespace valorin
