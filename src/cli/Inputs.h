#pragma once
// valorin-analyze's work list: the paths of its command line, each folder
// replaced by the data files below it.
#include <cstddef>
#include <string>
#include <vector>

namespace valorin {

struct Input {
    std::string path;
    std::string error; // set for a folder that could not be read: nothing to analyse
};

// Appends what one command-line path stands for to `list` and returns how
// many entries that is. A path that is not a folder stays as given, whatever
// its name (reading it reports what is wrong with it). A folder (also through
// a symbolic link) stands for every entry named *.vld below it, at any depth,
// sorted byte by byte on the full path: the folder argument joined by "/"
// with the names below it. Symbolic links to folders below it are not
// followed (no cycles); a link named *.vld is taken like a file. A folder
// below it that cannot be read is listed at its place with the reason, and
// the rest is still taken.
std::size_t AppendInputs(const std::string& path, std::vector<Input>& list);

} // namespace valorin
