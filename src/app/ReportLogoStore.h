#pragma once

#include <QImage>
#include <QString>

// The persistent copy of the clinic's report logo. The hospital information
// names its logo by a file reference (a path or a bare file name); the store
// keeps a copy of that file, under the reference's file name, in the
// per-user logo folder, so that reports still show the logo after the
// configured file was moved or deleted. Logos of older installations, which
// lived in the per-user temporary folder, are moved into the store on first
// use. Copies go through an atomic save file: a reader sees the old or the
// new complete logo, never a half-written one.
//
// Free functions without state; the callers pass the folders (the store
// folder is AppSettings::reportLogoFolder, the legacy one
// AppSettings::tempPath). Failures are logged as warnings and turned into
// results.
namespace ReportLogoStore {

// Store folder + "/" + the file-name part of the configured logo; empty when
// either is empty, when the name is "." or "..", and when that path is a
// symbolic link.
QString storePathFor(const QString& folder, const QString& configuredLogo);
// The same with the arguments the other way round.
QString logoFilePath(const QString& configuredLogo, const QString& folder);
// The temporary file a download of the logo goes to: the stored copy's path
// with ".part" appended; empty when that path is empty.
QString tempPathFor(const QString& configuredLogo, const QString& folder);

// An existing regular file from which an image reader that decides the
// format by the content (not by the name) reads a non-null image.
bool isUsableImageFile(const QString& path);
// The canonical path; for a file that does not exist, the cleaned absolute
// path.
QString canonicalPath(const QString& path);
// Both name the same file (canonical paths equal, letter case ignored only
// where file names ignore it).
bool isSamePath(const QString& first, const QString& second);

// Copies a usable image onto the target through a save file that replaces
// the target only when complete; true at once when both name the same file.
// A target that is a symbolic link is refused.
// True when the committed target is a usable image.
bool copyLogoFile(const QString& source, const QString& target);
// The path to use for a usable source: the stored copy once the source was
// copied there, the source itself when the copy fails or is not needed; an
// empty text for an unusable source.
QString migrateIntoStore(const QString& source, const QString& storedCopy);
// A usable logo file, first found of: the stored copy, the configured
// absolute path (copied into the store), the legacy copy (copied into the
// store). Empty, with one warning, when there is none.
QString resolveLogoPath(const QString& configuredLogo, const QString& storeFolder, const QString& legacyFolder);
// The resolved logo, else the logo built into the program.
QImage loadLogoImage(const QString& configuredLogo, const QString& storeFolder, const QString& legacyFolder);
// Installs a downloaded temporary file as the stored copy; the temporary
// file is removed on success and left to the caller otherwise.
bool commitPartFile(const QString& partFile, const QString& configuredLogo, const QString& storeFolder);

}  // namespace ReportLogoStore
