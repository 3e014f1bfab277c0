#pragma once

#include <QWidget>

class QCloseEvent;

// Placeholder of the main window until the main module brings the real one.
// It carries the main view's role, and a close request leaves the program
// through "EVENT_QUIT_APP" unless the close was allowed beforehand
// (teardown), in which case the close is accepted at once.
class MainView : public QWidget
{
    Q_OBJECT
public:
    explicit MainView(QWidget* parent = nullptr);

    void setCloseAllowed(bool allowed) { m_closeAllowed = allowed; }
    bool isCloseAllowed() const { return m_closeAllowed; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_closeAllowed = false;
};
