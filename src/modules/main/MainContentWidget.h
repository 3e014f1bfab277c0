#pragma once

#include "app/SessionTypes.h"

#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;
class ServerConnectionPopup;
struct TutorialVideoEntry;

// The home dashboard of the main window: three quick actions (new patient,
// patient list, quick capture without a patient), a row of tutorial video
// cards, and a status bar with this PC's server address and its online
// state, the client version and the update button. It keeps no data of its
// own: it reads the session state, the settings and the sync engine's online
// flag, and reaches other modules through the host ports and the event bus.
class MainContentWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MainContentWidget(QWidget* parent = nullptr);
    ~MainContentWidget() override;

    // Recomputes the role, the server host text, the status bar and, while
    // it is shown, the popup.
    void refreshServerStatus();
    // The client version and the update button's icon for a version record.
    void updateVersionInfo(const VersionInfo& info);

    bool eventFilter(QObject* watched, QEvent* event) override;

    ComputerRole role() const { return m_role; }
    QString serverHostText() const { return m_serverHost; }
    ServerConnectionPopup* connectionPopup() const { return m_popup; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildForm();
    void retranslate();
    void installTileFilter(QWidget* tile);
    void openTutorial(const TutorialVideoEntry& entry);

    QWidget* m_rootView = nullptr;
    QWidget* m_newPatientWidget = nullptr;
    QWidget* m_patientListWidget = nullptr;
    QWidget* m_quickCaptureWidget = nullptr;
    QLabel* m_labelNewPatient = nullptr;
    QLabel* m_labelPatientList = nullptr;
    QLabel* m_labelQuickCapture = nullptr;
    QLabel* m_labelTutorial = nullptr;
    QWidget* m_cardRow = nullptr;
    QHBoxLayout* m_cardLayout = nullptr;
    QLabel* m_labelServerIcon = nullptr;
    QLabel* m_labelServer = nullptr;
    QLabel* m_labelVersion = nullptr;
    QPushButton* m_btnVersion = nullptr;
    ServerConnectionPopup* m_popup = nullptr;
    ComputerRole m_role = ComputerRole::ClientComputer;
    QString m_serverHost;
    bool m_online = false;
};
