/*
 * Builds a frameless window with a 50-pixel title strip above a stack of pages, and decides which
 * page shows and when the window may close. The clinic view is created when the exam page is shown
 * and torn down on the return to the dashboard, so its pointer also tells whether a workspace has
 * to be asked before leaving. Closing takes two rounds: closeEvent refuses the event and leads to
 * a question, and a yes sets m_closeAllowed and posts the quit event. A close that comes after
 * that is accepted at once.
 */
#include "modules/main/MainView.h"

#include "app/CommonMessageBox.h"
#include "app/EventManager.h"
#include "app/RoundedWindowAgent.h"
#include "app/WindowActivation.h"
#include "app/utils/PerfTraceScope.h"
#include "modules/clinic/ClinicView.h"
#include "modules/main/MainContentWidget.h"
#include "modules/main/MainTitleWidget.h"
#include "modules/main/MainTypes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
constexpr int kMainViewRole = 2;

// Constructing the layout with an owner installs it on that widget, which then owns it. The zero
// margins replace the style's default ones.
QVBoxLayout* bareColumn(QWidget* owner, int spacing)
{
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}
}  // namespace

MainView::MainView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MainView"));
    resize(1136, 778);
    setWindowTitle(tr("Tessara"));

    auto* outer = bareColumn(this, 0);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    auto* rootView = new QWidget(this);
    rootView->setObjectName(QStringLiteral("rootView"));
    outer->addWidget(rootView);
    auto* column = bareColumn(rootView, 0);
    column->setObjectName(QStringLiteral("verticalLayout"));

    auto* titleHolder = new QWidget(rootView);
    titleHolder->setObjectName(QStringLiteral("titleWidget"));
    titleHolder->setMinimumSize(0, 50);
    titleHolder->setMaximumSize(16777215, 50);
    auto* titleLayout = bareColumn(titleHolder, 0);
    titleLayout->setObjectName(QStringLiteral("titleLayout"));
    column->addWidget(titleHolder);

    m_stack = new QStackedWidget(rootView);
    m_stack->setObjectName(QStringLiteral("mainStakeWidget"));
    column->addWidget(m_stack);
    m_mainPage = new QWidget(m_stack);
    m_mainPage->setObjectName(QStringLiteral("mainPage"));
    auto* mainPageLayout = new QHBoxLayout(m_mainPage);
    mainPageLayout->setObjectName(QStringLiteral("mainPageLayout"));
    mainPageLayout->setContentsMargins(0, 0, 0, 0);
    mainPageLayout->setSpacing(0);
    m_examPage = new QWidget(m_stack);
    m_examPage->setObjectName(QStringLiteral("examPage"));
    m_examLayout = bareColumn(m_examPage, 10);
    m_examLayout->setObjectName(QStringLiteral("examLayout"));
    auto* capturePage = new QWidget(m_stack);
    capturePage->setObjectName(QStringLiteral("capturePage"));
    bareColumn(capturePage, 0)->setObjectName(QStringLiteral("captureLayout"));
    m_stack->addWidget(m_mainPage);
    m_stack->addWidget(m_examPage);
    m_stack->addWidget(capturePage);

    setProperty(kApplicationWindowRoleProperty, kMainViewRole);

    RoundedWindowStyle style;
    style.cornerStyle = 1;
    style.cornerRadius = 12;
    style.roundedCorners = 15;
    style.shadowMode = 1;
    style.shadowSize = 10;
    style.shadowColor = QColor(0, 0, 0, 80);
    m_agent = RoundedWindow::RoundedWindowAgent::attach(this, style);

    // The available area leaves out task bars and docks. Without a primary screen the size set at
    // the top stays.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        resize(screen->availableGeometry().size());

    m_titleBar = new MainTitleWidget(titleHolder);
    titleLayout->addWidget(m_titleBar);
    m_content = new MainContentWidget(m_mainPage);
    mainPageLayout->addWidget(m_content);

    // Needs the stack, its pages and the exam layout to exist already. While the application is
    // active this call also shows the window.
    showMainView(MainShellPage::MainDashboard);

    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // Replaces part of the style given at attach: the corner radius goes from 12 to 0.
    if (m_agent) {
        m_agent->setCornerStyle(0);
        m_agent->setCornerRadius(0);
        m_agent->setRoundedCorners(15);
    }
}

int MainView::currentPage() const
{
    if (m_stack->currentWidget() == m_mainPage)
        return MainShellPage::MainDashboard;
    if (m_stack->currentWidget() == m_examPage)
        return MainShellPage::ClinicWorkspace;
    // The capture page has no number of its own and is reported as None.
    return MainShellPage::None;
}

void MainView::showMainView(int page)
{
    PerfTraceScope scope(QStringLiteral("MainView::showMainView"));
    if (page == MainShellPage::MainDashboard) {
        m_stack->setCurrentWidget(m_mainPage);
        // The member is cleared before the workspace is deactivated, so code that runs during that
        // call already finds no clinic view. deleteLater keeps the object alive until control is
        // back in the event loop, which matters when the page change began in one of the view's
        // own handlers.
        if (m_clinicView) {
            ClinicView* view = m_clinicView;
            m_clinicView = nullptr;
            view->deactivateWorkspace();
            view->hide();
            m_examLayout->removeWidget(view);
            view->deleteLater();
        }
        // A page change while another application is in front does not raise this window or
        // restore it from the task bar.
        if (QGuiApplication::applicationState() == Qt::ApplicationActive
            && (!isVisible() || !isMaximized() || isMinimized()))
            showMaximized();
    } else if (page == MainShellPage::ClinicWorkspace) {
        showClinicExamView();
    }
}

void MainView::showClinicExamView()
{
    PerfTraceScope scope(QStringLiteral("MainView::showClinicExamView"));
    m_stack->setCurrentWidget(m_examPage);
    ClinicView* view = ensureClinicView();
    // Runs at each call, also when the workspace is already open, so activation has to bear being
    // repeated.
    view->activateWorkspace();
    view->show();
}

ClinicView* MainView::ensureClinicView()
{
    PerfTraceScope scope(QStringLiteral("MainView::ensureClinicView"));
    // m_clinicView is a QPointer and turns null when the view is destroyed elsewhere, so a new one
    // is then built instead of returning a dangling pointer.
    if (!m_clinicView) {
        m_clinicView = new ClinicView(m_examPage);
        m_examLayout->addWidget(m_clinicView);
    }
    return m_clinicView;
}

void MainView::closeEvent(QCloseEvent* event)
{
    if (m_closeAllowed) {
        event->accept();
        return;
    }
    // The event is refused first because the workspace may call back after this handler has
    // returned. The guarded pointer makes that late call do nothing if the window is gone by then.
    event->ignore();
    QPointer<MainView> self(this);
    auto ask = [self] {
        if (self)
            self->confirmExit();
    };
    // The workspace first makes its capture content and analysis safe (or
    // has the examiner discard them); only then comes the exit question. A
    // running recording keeps running until the question's yes.
    if (m_clinicView)
        m_clinicView->requestLeaveBeforeQuestion(ask);
    else
        ask();
}

void MainView::confirmExit()
{
    // A take-over while the question is open hides and deletes this window
    // inside the question's event loop.
    const QPointer<MainView> self(this);
    const int answer = CommonMessageBox::question(nullptr, tr("Exit"), tr("Are you sure to exit Tessara?"), tr("Yes"),
                                                  tr("Cancel"), 12);
    // Only Yes quits: Escape, a closed box and the box's own dismissal on the
    // return to the home screen all keep the window.
    if (answer != CommonMessageBox::AcceptButton)
        return;
    // May run later than this function, so it captures the guarded pointer and not the window
    // itself. The flag is set before the event is posted, so that a close which follows raises no
    // second question. The quit event is posted even when the window no longer exists.
    auto quit = [self]() {
        if (self)
            self->m_closeAllowed = true;
        EventManager::instance().postEvent(QStringLiteral("EVENT_QUIT_APP"), QVariant(false));
    };
    // A recording still running goes to its session before the program ends.
    if (self && self->m_clinicView)
        self->m_clinicView->requestLeave(quit);
    else
        quit();
}

void MainView::changeEvent(QEvent* event)
{
    // The title was stored as translated text and would stay in the old language without this.
    if (event->type() == QEvent::LanguageChange)
        setWindowTitle(tr("Tessara"));
    QWidget::changeEvent(event);
}
