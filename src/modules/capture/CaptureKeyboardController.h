#pragma once

#include <QObject>
#include <QPointer>

class CaptureStore;
class ClinicMediaToolHost;
class ClinicRouteGuard;

// The capture page's keys, wherever the keyboard focus is: a Space tap under
// 500 ms takes a still, a hold of 3 s or more starts or stops a recording,
// and Shift+0 takes a still. Only while the capture page shows a session's
// live picture, no modal dialog is open and the focus is not in a text or
// number field. It presses the media tool bar's capture and record actions,
// which apply the same checks as the buttons. Times come from the program
// clock (utils::Clock), so tests hold keys without waiting.
class CaptureKeyboardController : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 stillTapLimitMs = 500;
    static constexpr qint64 recordHoldMs = 3000;

    CaptureKeyboardController(CaptureStore* captureStore, ClinicRouteGuard* routeGuard, ClinicMediaToolHost* toolHost,
                              QObject* parent = nullptr);
    ~CaptureKeyboardController() override;

    void install();
    bool isInstalled() const { return m_installed; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool applies() const;

    QPointer<CaptureStore> m_captureStore;
    ClinicRouteGuard* m_routeGuard = nullptr;
    QPointer<ClinicMediaToolHost> m_toolHost;
    bool m_installed = false;
    bool m_spaceHeld = false;
    qint64 m_spacePressedAtMs = 0;
};
