#pragma once
// Reading and writing a .vld file by path (POSIX). The main window's "Load
// Data" and "Save Data" commands call these; every failure comes back as a
// sentence naming the file and the reason, and changes nothing: a refused
// load leaves the record as it was, a failed save leaves the old file as it
// was.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "assay/AssayData.h"
#include "datafile/VldImage.h"

namespace valorin {

// Loads the file at path into the record: all of its stored fields, or none
// (see DecodeAssay). Refuses a folder, anything but a regular file, a file
// that cannot be opened or read, and a file that is not a Valorin data file.
VldResult ReadVldFile(const std::string& path, AssayData& a);

struct VldSaveOptions {
    // How the bytes reach the temporary file: like POSIX write(), it returns
    // the number of bytes written or -1 with errno set, and may write fewer
    // than asked. Empty means ::write. Tests put a failing writer here.
    std::function<long(int fd, const std::uint8_t* data, std::size_t n)> write;
};

// Saves the record's stored fields to the file at path. An existing file
// keeps its length when it is longer than the layout, and every byte that
// no field covers (EncodeAssay writes over its old bytes). The new contents
// are written in full to a temporary file in the same folder, flushed to
// disk and renamed over the target, so a crash, a full disk or a failed
// write leaves the old file intact; the temporary file is removed on
// failure. A symbolic link is followed: the file it points to is replaced.
// The replaced file keeps its permission bits.
// Refused: a folder, anything but a regular file, an existing file that
// cannot be read (its uncovered bytes could not be kept) or is write-protected,
// and a record with an unset stored number (nothing could read that file).
VldResult WriteVldFile(const std::string& path, const AssayData& a, const VldSaveOptions& opt = {});

} // namespace valorin
