#pragma once
// The text of a PDF file as poppler's pdftotext reads it, with its layout
// kept; "<pdftotext failed>" when it cannot be read.
#include <QProcess>
#include <QString>
#include <QStringList>

inline QString PdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(p.readAllStandardOutput());
}
