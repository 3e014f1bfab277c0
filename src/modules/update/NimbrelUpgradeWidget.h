#pragma once

#include "app/CommonWidget.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QStringList>

class NimbrelUpgrader;
class QLabel;
class QPushButton;
class QStackedWidget;

// The firmware update wizard of the streaming camera: asks the camera (at
// the active camera address) and the cloud storage for their versions at
// once, offers a newer firmware, downloads it, checks its size and SHA-256
// against the version file, pushes it to the camera and polls the camera
// until it reports the pushed version. Run modally; GUI thread.
class NimbrelUpgradeWidget : public CommonWidget<QDialog>
{
    Q_OBJECT
public:
    struct Waits
    {
        int afterPushMs = 30000;  // first look at the camera after the push
        int retryMs = 5000;       // between looks
        int limitMs = 180000;     // no pushed version by then: failed
    };

    explicit NimbrelUpgradeWidget(QWidget* parent = nullptr);
    ~NimbrelUpgradeWidget() override;

    void setWaits(const Waits& waits) { m_waits = waits; }
    QString currentPage() const;
    QString localFirmwareFile() const { return m_localFirmwareFile; }

    void onActionClicked();

private:
    void requestDeviceVersion();
    void requestFirmwareVersion();
    void onNimbrelDeviceVersion(const QJsonDocument& document);
    void onNimbrelFirmwareVersion(const QJsonDocument& document);
    void onQueryFailed(const char* what, int code, const QString& message);
    void evaluateVersions();
    void showSearching();
    void startDownload();
    void startInstall();
    void onPushSuccess(const QJsonDocument& document);
    void verifyInstalled();
    void showFinished(bool downloadFailed, bool installFailed);
    void showInstalled();
    void showPage(const char* name);
    bool fileMatchesVersionFile() const;

    QStackedWidget* m_stack = nullptr;
    QPushButton* m_btnYes = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QLabel* m_labelDownload = nullptr;
    QLabel* m_labelNoUpdate = nullptr;
    QLabel* m_labelDownloaded = nullptr;
    QLabel* m_labelInstalling = nullptr;
    QLabel* m_labelDownloadResult = nullptr;
    QLabel* m_labelInstallResult = nullptr;
    QLabel* m_labelOffer = nullptr;
    QLabel* m_labelNotes = nullptr;

    QString m_localFirmwareFile;
    NimbrelUpgrader* m_uploader = nullptr;
    QElapsedTimer m_sincePush;
    Waits m_waits;
    QString m_deviceVersion;
    QString m_deviceDate;
    QString m_cloudVersion;
    QString m_cloudBuildTime;
    QString m_cloudPath;
    qint64 m_cloudSize = -1;
    QString m_cloudSha256;
    QStringList m_chineseNotes;
    QStringList m_englishNotes;
};
