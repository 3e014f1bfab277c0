#pragma once

#include <QWidget>

#include <functional>

class CustomButton;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

// The blue bar across the top of the main window: home button, the four
// menus, the centred patient search, the storage gauge of the database
// disk, the account, sign-out, minimise and close.
class MainTitleWidget : public QWidget
{
    Q_OBJECT
public:
    // What the gauge shows for a volume.
    struct StorageGauge
    {
        QString text;
        int value = 0;  // used share in thousandths
        bool low = false;
    };
    // Free and total bytes of the volume of a folder; total <= 0 when it
    // cannot be read.
    struct VolumeSpace
    {
        qint64 available = 0;
        qint64 total = 0;
    };
    using VolumeProbe = std::function<VolumeSpace(const QString& folder)>;

    static constexpr int kStorageRefreshMs = 60000;

    explicit MainTitleWidget(QWidget* parent = nullptr);

    static StorageGauge gaugeFor(const VolumeSpace& space);
    // Tests replace the disk reading; an empty probe restores it.
    static void setVolumeProbe(VolumeProbe probe);

    QTimer* storageTimer() const { return m_storageTimer; }

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildForm();
    void retranslate();
    void refreshStorageGauge();
    void refreshAccountAndMenus();
    void onOnlineStatusChanged(bool online);
    void centerSearchBox();
    void confirmExit();
    void confirmSignOut();
    void askExit();
    void askSignOut();
    void askAfterWorkspaceLeave(void (MainTitleWidget::*ask)());

    QWidget* m_rootView = nullptr;
    QPushButton* m_btnBackToMain = nullptr;
    CustomButton* m_btnPatient = nullptr;
    CustomButton* m_btnDevices = nullptr;
    CustomButton* m_btnSettings = nullptr;
    CustomButton* m_btnHelp = nullptr;
    QLabel* m_labelDatabase = nullptr;
    QProgressBar* m_storageProgress = nullptr;
    QLabel* m_labelStorage = nullptr;
    QPushButton* m_btnUserProfile = nullptr;
    QLabel* m_labelAccount = nullptr;
    QPushButton* m_btnQuitLogin = nullptr;
    QPushButton* m_btnMin = nullptr;
    QPushButton* m_btnClose = nullptr;
    QWidget* m_searchWidget = nullptr;
    QPushButton* m_btnSearch = nullptr;
    QLineEdit* m_lineEditSearch = nullptr;
    QButtonGroup* m_menuGroup = nullptr;
    QTimer* m_storageTimer = nullptr;
};
