#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>

// The popups of the clinic workspace. 1 to 5 are anchored popup widgets
// registered with the controller; 6 and 7 are modal dialogs that are only
// marked as current while they run.
enum ClinicPopup : int {
    NoPopup = 0,
    ExamListPopup = 1,
    ExamDescriptionPopup = 2,
    ExamAudioPopup = 3,
    ExamFavoritePopup = 4,
    TbutReportPopup = 5,
    ExamDevicePopup = 6,
    PrintReportPopup = 7,
};

// Tracks which workspace popup is open and closes an anchored popup when the
// examiner clicks elsewhere, switches to another application window, or the
// popup hides itself. It never shows a popup: whoever opens one positions and
// shows it. Popup widgets are held weakly, so a destroyed one counts as
// absent. GUI thread only.
class ClinicPopupController : public QObject {
    Q_OBJECT
public:
    explicit ClinicPopupController(QObject* parent = nullptr);
    ~ClinicPopupController() override;

    void registerPopup(ClinicPopup popup, QWidget* widget);
    bool openPopup(ClinicPopup popup);
    void setPopupActive(ClinicPopup popup, bool active);
    void closeCurrentPopup();
    void refreshCurrentPopup();

    ClinicPopup currentPopup() const { return m_currentPopup; }
    bool isCurrentPopup(ClinicPopup popup) const { return popup == m_currentPopup; }

signals:
    void currentPopupChanged(ClinicPopup popup);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setCurrent(ClinicPopup popup);
    void hidePopup(ClinicPopup popup, bool hide);
    QWidget* widgetOf(ClinicPopup popup) const;
    void handleOutsideClick(QObject* receiver, const QPoint& globalPos);
    void handleDeactivation(ClinicPopup popup);

    QHash<int, QPointer<QWidget>> m_popups;
    ClinicPopup m_currentPopup = NoPopup;
};

Q_DECLARE_METATYPE(ClinicPopup)
