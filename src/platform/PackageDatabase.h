#pragma once

#include <QString>

namespace platform {

// The PC's package database as the program update needs it: the name and
// version that a package file declares, and the version of a package that
// is installed now. On Linux that is dpkg's.
class PackageDatabase
{
public:
    struct PackageFile
    {
        QString name;     // empty when the file is no readable package
        QString version;
    };

    virtual ~PackageDatabase() = default;
    virtual PackageFile readPackageFile(const QString& filePath) = 0;
    // Empty when the package is not installed (or cannot be asked for).
    virtual QString installedVersion(const QString& name) = 0;

    static PackageDatabase& instance();
    // Tests swap in a stand-in; null restores the default.
    static void setInstance(PackageDatabase* database);
};

// dpkg-deb reads the file, dpkg-query the installed packages; neither needs
// administrator rights.
class DpkgPackageDatabase : public PackageDatabase
{
public:
    // adminFolder: dpkg's database folder; empty for the PC's own.
    explicit DpkgPackageDatabase(QString adminFolder = QString());

    PackageFile readPackageFile(const QString& filePath) override;
    QString installedVersion(const QString& name) override;

private:
    QString m_adminFolder;
};

}  // namespace platform
