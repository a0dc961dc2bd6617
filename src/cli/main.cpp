// valorin-analyze [--json] [--jobs N] [--pdf DIR] PATH...
// Analyses stored assays as the desktop program would after a fresh start,
// "Load Data" and "Analyze", and prints what its results window shows.
// Exit status: 0 every file analysed, 1 an analysis ended in failure,
// 2 a usage error or an unreadable file or folder.
#include <algorithm>
#include <iostream>
#include <malloc.h>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/FileReport.h"
#include "cli/Inputs.h"
#include "cli/OrderedRunner.h"
#include "cli/Reports.h"
#ifdef VALORIN_PDF
#include <memory>

#include "cli/PdfOutput.h"
#endif

namespace {

int usage()
{
    std::cerr << "usage: valorin-analyze [--json] [--jobs N] [--pdf DIR] PATH...\n"
                 "  Analyses each .vld file as Valorin's \"Load Data\" and \"Analyze\" would.\n"
                 "  A folder stands for every *.vld file below it, in sorted path order.\n"
                 "  --json     one JSON document for all files instead of the text report\n"
                 "  --jobs N   analyse N files at a time (default: the number of processors);\n"
                 "             the output is the same for every N\n"
                 "  --pdf DIR  also the report of each analysed file as DIR/<name>.pdf\n";
    return 2;
}

// A count of jobs: a whole number from 1 to 1024, digits only.
bool parseJobs(const std::string& s, unsigned& jobs)
{
    if (s.empty() || s.size() > 4 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const unsigned n = static_cast<unsigned>(std::stoul(s));
    if (n < 1 || n > 1024)
        return false;
    jobs = n;
    return true;
}

// One file on its way through the tool: analysed and formatted on a worker
// thread, then written out (in the order of the command line) on the main
// thread, which drops it right after.
struct FileJob {
    valorin::FileReport report;
    std::string out;  // its part of standard output
    std::string err;  // its line on standard error, if any
    int status = 0;
};

} // namespace

int main(int argc, char* argv[])
{
    // Each file's record (about 264 KB) is made and dropped on whichever
    // thread works on it: keep such blocks in the heap for the next file
    // instead of mapping and clearing fresh pages each time.
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);

    bool json = false;
    std::string pdfDir; // --pdf DIR; empty: no PDFs
    bool options = true;
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (options && arg == "--") {
            options = false;
        } else if (options && arg == "--json") {
            json = true;
        } else if (options && (arg == "--jobs" || arg.rfind("--jobs=", 0) == 0)) {
            std::string value;
            if (arg == "--jobs") {
                if (i + 1 == argc) {
                    std::cerr << "valorin-analyze: --jobs needs a number\n";
                    return usage();
                }
                value = argv[++i];
            } else {
                value = arg.substr(7);
            }
            if (!parseJobs(value, jobs)) {
                std::cerr << "valorin-analyze: --jobs takes a whole number from 1 to 1024, not \"" << value << "\"\n";
                return usage();
            }
        } else if (options && arg == "--pdf") {
            if (i + 1 >= argc || argv[i + 1][0] == '\0')
                return usage();
            pdfDir = argv[++i];
        } else if (options && (arg == "-h" || arg == "--help")) {
            usage();
            return 0;
        } else if (options && arg.size() > 1 && arg[0] == '-') {
            std::cerr << "valorin-analyze: unknown option " << arg << "\n";
            return usage();
        } else {
            paths.push_back(arg);
        }
    }
    if (paths.empty())
        return usage();

#ifdef VALORIN_PDF
    // PDFs are written on the main thread, file by file in argument order
    // (emit below): Qt's painting and charts belong to that thread.
    std::unique_ptr<valorin::PdfOutput> pdf;
    if (!pdfDir.empty())
        pdf = std::make_unique<valorin::PdfOutput>(pdfDir);
#else
    if (!pdfDir.empty()) {
        std::cerr << "valorin-analyze: this build has no PDF output\n";
        return 2;
    }
#endif

    std::vector<valorin::Input> inputs;
    for (const std::string& p : paths)
        if (valorin::AppendInputs(p, inputs) == 0)
            std::cerr << "valorin-analyze: no .vld files below \"" << p << "\"\n";

    const auto work = [&](std::size_t i, FileJob& job) {
        const valorin::Input& in = inputs[i];
        valorin::FileReport& r = job.report;
        if (in.error.empty()) {
            r = valorin::AnalyzeFile(in.path, !pdfDir.empty());
        } else {
            r.file = in.path;
            r.outcome = valorin::Outcome::Unreadable;
            r.reason = in.error;
        }
        if (r.outcome == valorin::Outcome::Unreadable) {
            job.err = "valorin-analyze: " + r.reason + "\n";
            job.status = 2;
        } else if (r.outcome == valorin::Outcome::Failure) {
            job.err = "valorin-analyze: " + r.file + ": Nonsense Data (error " + std::to_string(r.failureCode) + ")\n";
            job.status = 1;
        }
        std::ostringstream out;
        if (json)
            valorin::WriteJsonFile(out, r);
        else
            valorin::WriteTextReport(out, r);
        job.out = std::move(out).str();
    };

    int status = 0;
    const auto emit = [&](std::size_t i, FileJob& job) {
        // Outputs of a file that need the main thread go here, while
        // job.report still holds its record.
        if (json)
            std::cout << valorin::JsonSeparator(i);
        std::cout << job.out;
        std::cerr << job.err;
        status = std::max(status, job.status);
#ifdef VALORIN_PDF
        if (std::string error; pdf && !pdf->Write(job.report, &error) && !error.empty()) {
            std::cerr << "valorin-analyze: " << error << "\n";
            status = 2;
        }
#endif
    };

    if (json)
        std::cout << valorin::JsonDocumentStart;
    valorin::RunInOrder<FileJob>(inputs.size(), jobs, work, emit);
    if (json)
        std::cout << valorin::JsonDocumentEnd;
    std::cout.flush();
    return status;
}
