#pragma once

#include <QPointer>
#include <QWidget>

#include "modules/clinic/ClinicView.h"

class MainContentWidget;
class MainTitleWidget;
class QCloseEvent;
class QStackedWidget;
class QVBoxLayout;

namespace RoundedWindow {
class RoundedWindowAgent;
}

// The main window of a signed-in user: the title bar above a stack of the
// dashboard page and the clinic workspace page. The workspace view lives
// only while its page is shown. A close request asks before the program
// quits, unless closing was allowed beforehand.
class MainView : public QWidget
{
    Q_OBJECT
public:
    explicit MainView(QWidget* parent = nullptr);

    void showMainView(int page);
    void showClinicExamView();
    ClinicView* ensureClinicView();
    ClinicView* clinicView() const { return m_clinicView; }

    void setCloseAllowed(bool allowed) { m_closeAllowed = allowed; }
    bool isCloseAllowed() const { return m_closeAllowed; }

    MainTitleWidget* titleBar() const { return m_titleBar; }
    int currentPage() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void confirmExit();

    QStackedWidget* m_stack = nullptr;
    QWidget* m_mainPage = nullptr;
    QWidget* m_examPage = nullptr;
    QVBoxLayout* m_examLayout = nullptr;
    MainTitleWidget* m_titleBar = nullptr;
    MainContentWidget* m_content = nullptr;
    QPointer<ClinicView> m_clinicView;
    RoundedWindow::RoundedWindowAgent* m_agent = nullptr;
    bool m_closeAllowed = false;
};
