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

// The digest of every byte of the file at path, read in blocks of 64 KiB.
// Empty optional when the file cannot be opened or read; then `reason`, when
// given, receives a sentence naming the file and the cause.
std::optional<std::string> Sha256OfFile(const std::string& path, std::string* reason = nullptr);

} // namespace valorin
