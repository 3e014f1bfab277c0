#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>

namespace LegacyDirectoryImport {

// One file to pack: where it is, its name inside the ZIP ('/' between
// folders), and its size and time when it was listed.
struct FileEntry
{
    QString sourcePath;
    QString archiveName;
    qint64 size = 0;
    QDateTime modified;
};

using ZipProgress = std::function<void(int percent)>;

// Writes a new ZIP (the path must not exist) with one deflated entry per
// file, in list order, with UTF-8 names; ZIP64 records where a size, an
// offset or the entry count needs them. progress gets the percent done
// after each file. On failure error says why and the caller deletes the
// partial file.
bool writeZip(const QList<FileEntry>& files, const QString& zipPath, QString* error, const ZipProgress& progress);

// The limits above which ZIP64 records are written (4 GiB - 1 and 65535
// entries). Tests lower them to reach the records with small files.
void setZip64Limits(quint64 sizeLimit, quint32 countLimit);

}  // namespace LegacyDirectoryImport
