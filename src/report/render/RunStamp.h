#pragma once
// Who ran an analysis, and when: what the report's header names.
#include <string>

namespace valorin::report {

// The current local time, ISO 8601 to the second with its UTC offset
// ("2026-12-13T14:05:09+01:00"; "+00:00" at UTC, never "Z").
std::string RunTimeNow();

// The login name of the user running the program: $USER or $USERNAME,
// else the name of the process' user id; empty when none is known.
std::string LoginName();

} // namespace valorin::report
