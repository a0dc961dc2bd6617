// valorin-analyze [--json] [--pdf DIR] FILE...
// Analyses stored assays as the desktop program would after a fresh start,
// "Load Data" and "Analyze", and prints what its results window shows.
// Exit status: 0 every file analysed, 1 an analysis ended in failure,
// 2 a usage error or an unreadable file.
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "cli/FileReport.h"
#include "cli/Reports.h"
#ifdef VALORIN_PDF
#include <memory>

#include "cli/PdfOutput.h"
#endif

namespace {

int usage()
{
    std::cerr << "usage: valorin-analyze [--json] [--pdf DIR] FILE...\n"
                 "  Analyses each .vld file as Valorin's \"Load Data\" and \"Analyze\" would.\n"
                 "  --json     one JSON document for all files instead of the text report\n"
                 "  --pdf DIR  also the report of each analysed file as DIR/<name>.pdf\n";
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    bool json = false;
    std::string pdfDir; // --pdf DIR; empty: no PDFs
    bool options = true;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (options && arg == "--") {
            options = false;
        } else if (options && arg == "--json") {
            json = true;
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
            files.push_back(arg);
        }
    }
    if (files.empty())
        return usage();

#ifdef VALORIN_PDF
    // PDFs are written here, on the main thread, file by file in argument order.
    std::unique_ptr<valorin::PdfOutput> pdf;
    if (!pdfDir.empty())
        pdf = std::make_unique<valorin::PdfOutput>(pdfDir);
#else
    if (!pdfDir.empty()) {
        std::cerr << "valorin-analyze: this build has no PDF output\n";
        return 2;
    }
#endif

    int status = 0;
    std::vector<valorin::FileReport> reports;
    for (const std::string& f : files) {
        valorin::FileReport r = valorin::AnalyzeFile(f);
        if (r.outcome == valorin::Outcome::Unreadable) {
            std::cerr << "valorin-analyze: " << r.reason << "\n";
            status = 2;
        } else if (r.outcome == valorin::Outcome::Failure) {
            std::cerr << "valorin-analyze: " << f << ": Nonsense Data (error " << r.failureCode << ")\n";
            if (status == 0)
                status = 1;
        }
#ifdef VALORIN_PDF
        if (std::string error; pdf && !pdf->Write(r, &error) && !error.empty()) {
            std::cerr << "valorin-analyze: " << error << "\n";
            status = 2;
        }
#endif
        if (json)
            reports.push_back(std::move(r));
        else
            valorin::WriteTextReport(std::cout, r);
    }
    if (json)
        valorin::WriteJsonReport(std::cout, reports);
    std::cout.flush();
    return status;
}
