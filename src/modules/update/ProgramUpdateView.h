#pragma once

#include "app/CommonWidget.h"
#include "platform/ElevatedLauncher.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// Shows the newest version with its change notes, downloads its installer
// and the installer's signature into the per-user temporary folder, then,
// outside the closed window, asks whether to update. Only an installer that
// carries the publisher's signature is started; the client then quits. The
// program's Debian package (a ".deb", the installer on Linux) goes to the
// package's TessaraUpdateInstaller through the elevated launcher instead,
// which checks a copy of its own again and installs it with
// `apt-get install -y`: the client quits when that installed the package's
// version and says so and runs on when it was cancelled, refused or failed,
// or when apt-get ended well but the installed version stayed as it was (it
// was installed already).
class ProgramUpdateView : public CommonWidget<QDialog>
{
    Q_OBJECT
public:
    explicit ProgramUpdateView(QWidget* parent = nullptr);
    ~ProgramUpdateView() override;

    // The installer confirmation and start for a downloaded file (run 100 ms
    // after the window closed).
    static void confirmAndStartInstaller(const QString& filePath);
    static void warnDownloadFailed();
    // The package installation and what its outcome leads to.
    static void installProgramPackage(const QString& filePath);
    // The installed versions of the file's package before and after the install.
    struct PackageVersions
    {
        QString before;
        QString after;
    };
    static void finishPackageInstall(const platform::ElevatedLauncher::Result& result,
                                     const PackageVersions& versions);

public slots:
    void startUpdate();
    void onDownloadProgress(qint64 bytesReceived, qint64 bytesTotal);
    void onDownloadFinished(const QString& filePath);
    void onDownloadFailed(int code, const QString& message);

protected:
    void onLanguageChanged() override;

private:
    QProgressBar* m_progressBar = nullptr;
    QPushButton* m_install = nullptr;
};
