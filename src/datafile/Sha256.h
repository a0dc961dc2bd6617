#pragma once
// SHA-256 (FIPS 180-4) of bytes and of a file's bytes, as 64 lowercase hex
// digits, through OpenSSL's libcrypto (EVP). The report names the data file
// by it, valorin-analyze writes it into its JSON.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace valorin {

std::string Sha256Hex(std::span<const std::uint8_t> bytes);

// A digest formed block by block, for bytes read anyway (a load hashes the
// very bytes it decodes). Hex() is empty when hashing failed.
class Sha256Stream {
public:
    Sha256Stream();
    ~Sha256Stream();
    Sha256Stream(const Sha256Stream&) = delete;
    Sha256Stream& operator=(const Sha256Stream&) = delete;
    void Update(std::span<const std::uint8_t> bytes);
    std::string Hex();

private:
    struct State;
    State* ctx_;
    bool ok_;
};

// The digest of every byte of the file at path, read in blocks of 64 KiB.
// Empty optional when the file cannot be opened or read; then `reason`, when
// given, receives a sentence naming the file and the cause.
std::optional<std::string> Sha256OfFile(const std::string& path, std::string* reason = nullptr);

} // namespace valorin
