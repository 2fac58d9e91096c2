#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace NPdfText
{
/// The text of a PDF, page by page, as pdftotext lays it out; a failure when it cannot be read.
inline QStringList pages(const QString &pdf)
{
    const QString text = pdf + QStringLiteral(".txt");
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, text});
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext (poppler-utils) could not read " << pdf.toStdString();
        return {};
    }
    QFile file(text);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no text of " << pdf.toStdString();
        return {};
    }
    QStringList pages = QString::fromUtf8(file.readAll()).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}
} // namespace NPdfText
