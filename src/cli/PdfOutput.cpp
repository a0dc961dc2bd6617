/*
 * Writes one analysed file's report as a PDF through Qt, and starts an offscreen Qt application
 * for a program that has none. The constructor prepares Qt once, and Write forwards to
 * WritePdfReport with the stored folder. WritePdfReport refuses any file without completed
 * results, builds the report's origin and input from the FileReport, creates the folder and
 * renders to the path that PdfPathFor derives. It returns false either with an empty error,
 * meaning no PDF is due, or with a sentence naming the path and the cause.
 */
#include "cli/PdfOutput.h"

#include <filesystem>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>

#include "datafile/StoredSnapshot.h"
#include "report/Report.h"
#include "report/render/ReportOutput.h"
#include "report/render/RunStamp.h"

namespace valorin {

namespace {

// QApplication keeps references to argc and argv, so both live at namespace scope for as long as
// the application object exists.
int argcQt = 1;
char argv0[] = "valorin-analyze";
char* argvQt[] = {argv0, nullptr};

// Qt's note that a user without a runtime folder gets a temporary one says
// nothing about the reports: kept off the tool's error output.
QtMessageHandler previousHandler = nullptr;
// Drops only the one warning with this prefix; every other message goes to the handler that was
// installed before, and is dropped too when that was null.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& msg)
{
    if (type == QtWarningMsg && msg.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    if (previousHandler)
        previousHandler(type, context, msg);
}

} // namespace

PdfOutput::PdfOutput(std::string dir) : dir_(std::move(dir))
{
    // When the program already has an application object, app_ stays empty and that object serves.
    // The platform variable is set only when empty, so a platform the caller named wins, and it
    // must be set before QApplication is constructed.
    if (!QCoreApplication::instance()) {
        // Qt Charts needs a QApplication; nothing is shown.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Installed before the application is built, so warnings raised during construction are
        // filtered as well.
        previousHandler = qInstallMessageHandler(quietHandler);
        app_ = std::make_unique<QApplication>(argcQt, argvQt);
    }
}

// Defined here, where QApplication is a complete type, so the unique_ptr can delete it.
PdfOutput::~PdfOutput() = default;

bool PdfOutput::Write(const FileReport& r, std::string* error) const { return WritePdfReport(r, dir_, error); }

std::string PdfPathFor(const std::string& file, const std::string& dir)
{
    // Only the file name is kept: "data/Run1.VLD" becomes "Run1.VLD", loses its final four
    // characters and gives dir/Run1.pdf.
    std::string name = std::filesystem::path(file).filename().string();
    // A name of exactly four characters, such as ".vld", is kept whole and gives ".vld.pdf".
    if (name.size() > 4) {
        std::string ext = name.substr(name.size() - 4);
        for (char& c : ext)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        if (ext == ".vld")
            name.erase(name.size() - 4);
    }
    return (std::filesystem::path(dir) / (name + ".pdf")).string();
}

bool WritePdfReport(const FileReport& r, const std::string& dir, std::string* error)
{
    // Cleared first, so a false return with an empty error means "no PDF for this file" rather
    // than a failure.
    if (error)
        error->clear();
    if (r.outcome != Outcome::Results || !r.data)
        return false;

    // The origin: the file as the load read it (its digest and its fields),
    // compared field by field with the record the run read (a capture may
    // have clamped a count).
    if (!r.loaded || r.sha256.empty()) {
        if (error)
            *error = r.file + ": analysed without the record as loaded, so its report cannot say where it came from";
        return false;
    }
    report::FileOrigin origin;
    std::error_code ec;
    // The non-throwing overload is used; when it fails, the path is reported as it was given.
    const std::filesystem::path abs = std::filesystem::absolute(r.file, ec);
    origin.path = ec ? r.file : abs.lexically_normal().string();
    origin.sha256 = r.sha256;
    // Changed when the record the run analysed differs from the record as loaded.
    origin.state = StoredFieldsDiffer(*r.data, *r.loaded) ? report::FileOrigin::State::Changed
                                                          : report::FileOrigin::State::Unchanged;
    origin.last = report::FileOrigin::Event::Loaded;

    report::ReportInput in;
    in.data = r.data.get();
    in.details = &r.details;
    in.window = &r.window;
    in.origin = origin;
    in.runTime = report::RunTimeNow();
    in.user = report::LoginName();
    in.sym = DisplaySymbols{".", ","};
    const report::Report rep = report::BuildReport(in);

    const std::string path = PdfPathFor(r.file, dir);
    // An empty dir means the current folder and nothing is created; mkpath also succeeds when the
    // folder already exists.
    if (!dir.empty() && !QDir().mkpath(QFile::decodeName(dir.c_str()))) {
        if (error)
            *error = path + ": the folder " + dir + " could not be made";
        return false;
    }
    QString reason;
    // The paper size follows the system locale, while numbers are laid out with the C locale.
    const report::PageOptions options{report::PageSizeFor(QLocale::system()), QLocale::c()};
    if (!report::WriteReportPdf(rep, options, QFile::decodeName(path.c_str()), &reason)) {
        if (error)
            *error = path + ": " + reason.toStdString();
        return false;
    }
    return true;
}

} // namespace valorin
