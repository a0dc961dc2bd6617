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
// `sha256`, when given, receives the SHA-256 (hex) of every byte of the file
// as this load read it, also when those bytes are refused as a data file;
// it is left empty when the file could not be opened or read.
VldResult ReadVldFile(const std::string& path, AssayData& a, std::string* sha256 = nullptr);

struct VldSaveOptions {
    // How the bytes reach the temporary file: like POSIX write(), it returns
    // the number of bytes written or -1 with errno set, and may write fewer
    // than asked. Empty means ::write. Tests put a failing writer here.
    std::function<long(int fd, const std::uint8_t* data, std::size_t n)> write;
    // Called once the temporary file exists, before anything is done to it
    // (owner, mode, contents), with its path and descriptor. Tests look at
    // the file here.
    std::function<void(const std::string& tmpPath, int fd)> created;
};

// Saves the record's stored fields to the file at path. An existing file
// keeps its length when it is longer than the layout, and every byte that
// no field covers (EncodeAssay writes over its old bytes); only the layout's
// part is held in memory, the bytes past it are copied in blocks (the holes
// of a sparse file stay holes). The new contents are written in full to a
// temporary file in the same folder, flushed to disk and renamed over the
// target, so a crash, a full disk or a failed write leaves the old file
// intact; the temporary file is removed on failure. The folder must
// therefore be writable, with room for a second copy.
// The temporary file replacing an existing one is created private (0600) and
// takes the old file's permission bits, owner and group; who may not give
// the file away still keeps its group when a member of it. A new file gets
// the usual mode (0666 less the umask).
// A symbolic link is followed: the file it points to is replaced, or, for a
// link to a missing file, created; the link stays.
// Before the save, temporary files of this program for the same target that
// are more than a minute old (left by a save that was killed) are removed.
// Refused: a folder, anything but a regular file, an existing file that
// cannot be read (its uncovered bytes could not be kept) or is write-protected,
// and a record with an unset stored number (nothing could read that file).
VldResult WriteVldFile(const std::string& path, const AssayData& a, const VldSaveOptions& opt = {});


// A write past the process's file size limit (ulimit -f) would otherwise end
// the program with SIGXFSZ; ignored, it fails with EFBIG and the save takes
// its ordinary failure road. The program calls this once at start.
void IgnoreFileSizeSignal();

} // namespace valorin
