/*
 * Computes SHA-256 digests through OpenSSL's EVP interface, as lowercase hex. newCtx gives an
 * initialised context or null, and finish turns the final digest into text, or an empty string on
 * failure. The one-shot, streaming and file entry points all share these two helpers, so any
 * failure surfaces the same way: an empty string, or an empty optional with a reason.
 */
#include "datafile/Sha256.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace valorin {

namespace {

// Lets a unique_ptr free the context on every return path.
struct CtxFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
using Ctx = std::unique_ptr<EVP_MD_CTX, CtxFree>;

Ctx newCtx()
{
    Ctx c(EVP_MD_CTX_new());
    // A context that fails to initialise is released, so callers see null and treat it as failure.
    if (c && EVP_DigestInit_ex(c.get(), EVP_sha256(), nullptr) != 1)
        c.reset();
    return c;
}

std::string finish(EVP_MD_CTX* c)
{
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_DigestFinal_ex(c, md, &len) != 1)
        return {};
    static const char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(2 * len);
    // Each byte gives two digits with the high nibble first, so a 32-byte digest gives 64
    // characters.
    for (unsigned int i = 0; i < len; ++i) {
        out += hex[md[i] >> 4];
        out += hex[md[i] & 15];
    }
    return out;
}

} // namespace

std::string Sha256Hex(std::span<const std::uint8_t> bytes)
{
    Ctx c = newCtx();
    if (!c || EVP_DigestUpdate(c.get(), bytes.data(), bytes.size()) != 1)
        return {};
    return finish(c.get());
}

struct Sha256Stream::State {
    Ctx c = newCtx();
};

// ctx_ is declared before ok_, so it already exists when ok_ reads it; ok_ starts false when no
// context could be made.
Sha256Stream::Sha256Stream() : ctx_(new State), ok_(ctx_->c != nullptr) {}

Sha256Stream::~Sha256Stream() { delete ctx_; }

void Sha256Stream::Update(std::span<const std::uint8_t> bytes)
{
    if (ok_ && EVP_DigestUpdate(ctx_->c.get(), bytes.data(), bytes.size()) != 1)
        ok_ = false;
}

std::string Sha256Stream::Hex()
{
    if (!ok_)
        return {};
    // After finishing, Update does nothing and a second Hex returns an empty string.
    ok_ = false; // a digest is finished once
    return finish(ctx_->c.get());
}

std::optional<std::string> Sha256OfFile(const std::string& path, std::string* reason)
{
    auto fail = [&](const char* what, int err) -> std::optional<std::string> {
        if (reason)
            *reason = std::string("Cannot ") + what + " \"" + path + "\": " + std::strerror(err);
        return std::nullopt;
    };
    // O_NONBLOCK keeps open from waiting on a FIFO; any file that is not regular is then rejected
    // after fstat.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return fail("open", errno);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // The open descriptor is checked, so the file that was checked is the one that is read.
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return fail("read", errno);
    if (!S_ISREG(st.st_mode))
        return fail("read", S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    Ctx c = newCtx();
    if (!c)
        return fail("hash", ENOMEM);
    // Each thread has its own 64 KiB buffer, kept off the stack, so parallel hashing shares no
    // memory.
    static thread_local std::uint8_t buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            // A read interrupted by a signal is retried rather than reported.
            if (errno == EINTR)
                continue;
            return fail("read", errno);
        }
        if (n == 0)
            break;
        if (EVP_DigestUpdate(c.get(), buf, static_cast<std::size_t>(n)) != 1)
            return fail("hash", EIO);
    }
    std::string hex = finish(c.get());
    if (hex.empty())
        return fail("hash", EIO);
    return hex;
}

} // namespace valorin
