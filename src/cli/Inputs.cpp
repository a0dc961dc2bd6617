/*
 * Expands one command-line path into Input entries. A path that is not a folder is appended as
 * given. A folder is walked recursively by collect, and only the entries appended for it are then
 * sorted by path.
 */
#include "cli/Inputs.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace valorin {

namespace fs = std::filesystem;

namespace {

bool isDataFileName(const std::string& name)
{
    // The comparison is byte-exact, so ".VLD" does not match, while a name that is exactly ".vld"
    // does.
    return name.size() >= 4 && name.compare(name.size() - 4, 4, ".vld") == 0;
}

Input folderError(const fs::path& dir, const std::error_code& ec)
{
    return {dir.native(), "Cannot read folder \"" + dir.native() + "\": " + ec.message()};
}

void collect(const fs::path& dir, std::vector<Input>& out)
{
    std::error_code ec;
    // Error codes replace exceptions, so an unreadable folder becomes an entry instead of ending
    // the walk.
    fs::directory_iterator it(dir, ec);
    const fs::directory_iterator end;
    for (; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        std::error_code typeEc;
        // A link to a folder reports a symlink type here, so it is not descended and only its name
        // is checked. If the status cannot be read, the name alone decides.
        const fs::file_status st = it->symlink_status(typeEc); // a link is not followed
        if (!typeEc && st.type() == fs::file_type::directory)
            collect(p, out);
        else if (isDataFileName(p.filename().native()))
            out.push_back({p.native(), {}});
    }
    // Entries found before the error are kept; the error entry is added after them.
    if (ec)
        out.push_back(folderError(dir, ec));
}

} // namespace

std::size_t AppendInputs(const std::string& path, std::vector<Input>& list)
{
    std::error_code ec;
    // is_directory follows links, and a path that fails the check, such as a missing one, is kept
    // as given.
    if (!fs::is_directory(path, ec)) {
        list.push_back({path, {}});
        return 1;
    }
    const std::size_t first = list.size();
    collect(fs::path(path), list);
    // Sorting only the new range leaves earlier arguments' entries in command-line order. A
    // folder's error entry sorts before its contents, since its path is their prefix.
    std::sort(list.begin() + static_cast<std::ptrdiff_t>(first), list.end(),
              [](const Input& x, const Input& y) { return x.path < y.path; });
    return list.size() - first;
}

} // namespace valorin
