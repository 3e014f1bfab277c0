#pragma once

#include <QWidget>

class QCloseEvent;

// Placeholder of the sign-in window until the login window proper replaces
// it: it carries the login window's role, so that a second start of the
// program raises it, and closing it ends the program as the real window does.
class LoginWidget : public QWidget
{
    Q_OBJECT
public:
    explicit LoginWidget(QWidget* parent = nullptr);

signals:
    // The user closed the window (not emitted when it is hidden by the program).
    void signClosed();

protected:
    void closeEvent(QCloseEvent* event) override;
};
