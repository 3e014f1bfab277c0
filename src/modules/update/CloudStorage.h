#pragma once

#include <QDateTime>
#include <QString>

// Where the program update, the camera firmware and the tutorial videos are
// fetched: the maker's cloud storage, whose base address (HTTPS scheme and
// host, optionally a port, nothing else) is the program setting
// "cloud/storageBaseUrl" of "Tessara.exe.ini".

// The configured base address without a trailing "/", or empty when the
// setting is missing or is not an HTTPS address of a host alone.
QString cloudStorageBaseUrl();
// The same check for a given text.
QString normalizedStorageBaseUrl(const QString& text);

// "tessara/prod/windows", or "tessara/dev/windows" in debug mode.
QString programUpdateFolder();
// "nimbrel/prod", or "nimbrel/dev" in debug mode.
QString firmwareUpdateFolder();

// "/version.json?version=" and the local time as "yyyyMMddhhmmss": two
// requests within one second carry the same text.
QString versionFilePath(const QDateTime& localTime);

// The file name a download from this address is saved under: the fully
// decoded last segment of the URL's path. Empty when that is not one safe
// name: empty, "." or "..", or holding "/", "\", a control character or a
// quote, since it is joined to a folder the program also deletes from.
QString safeDownloadFileName(const QString& address);
