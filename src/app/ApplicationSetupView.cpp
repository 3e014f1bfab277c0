/*
 * Builds the start-up card's widgets in a plain helper struct, shapes the window through the agent
 * and the window flags, and starts a single-shot timer, all inside the constructor. The timeout is
 * wired straight to signalInitialized, so the signal needs a running event loop and comes late if
 * that loop is blocked.
 */
#include "app/ApplicationSetupView.h"

#include <QCoreApplication>
#include <QTimer>
#include <QVBoxLayout>

// Holds plain pointers: the widgets belong to the dialog through their Qt parents, so deleting a
// Form frees none of them.
struct ApplicationSetupView::Form
{
    QVBoxLayout* verticalLayout_2 = nullptr;
    QWidget* rootView = nullptr;
    QWidget* verticalWidget = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;

    void setupUi(QDialog* dialog)
    {
        if (dialog->objectName().isEmpty())
            dialog->setObjectName(QStringLiteral("ApplicationSetupView"));
        dialog->resize(795, 440);

        verticalLayout_2 = new QVBoxLayout(dialog);
        verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
        verticalLayout_2->setSpacing(0);
        verticalLayout_2->setContentsMargins(0, 0, 0, 0);

        rootView = new QWidget(dialog);
        rootView->setObjectName(QStringLiteral("rootView"));
        rootView->setStyleSheet(QStringLiteral("#rootView{\n\tbackground : white;\n\tborder-radius : 10px;\n\tborder : 1px solid #cccccc;\n}"));
        verticalLayout_2->addWidget(rootView);

        verticalWidget = new QWidget(rootView);
        verticalWidget->setObjectName(QStringLiteral("verticalWidget"));
        // rootView has no layout, so the logo keeps this fixed place and does not follow a resize:
        // at 795 pixels of width, 110 + 591 leaves 94 on the right.
        verticalWidget->setGeometry(QRect(110, 160, 591, 131));
        verticalWidget->setStyleSheet(QStringLiteral("border-image : url(:/images/icon_setup_logo.png);"));

        verticalLayout_3 = new QVBoxLayout(verticalWidget);
        verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));

        dialog->setWindowTitle(QCoreApplication::translate("ApplicationSetupView", "Tessara"));
    }
};

ApplicationSetupView::ApplicationSetupView(QWidget* parent)
    : CommonWidget<QDialog>(parent)
    , m_form(new Form)
{
    m_form->setupUi(this);

    if (m_agent) {
        m_agent->setShadowMode(1);
        m_agent->setShadowSize(30);
        m_agent->setShadowColor(QColor(0, 0, 0, 100));
    }
    addWindowFlag(Qt::FramelessWindowHint);
    if (m_agent) {
        m_agent->setCornerStyle(1);
        m_agent->setCornerRadius(10);
        m_agent->setRoundedCorners(15);
    }
    addWindowFlag(Qt::WindowStaysOnTopHint);

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    // A coarse timer may fire up to 5 % early; the card must stay its full time.
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &ApplicationSetupView::signalInitialized);
    m_timer->start(kMinimumShowMs);
}

ApplicationSetupView::~ApplicationSetupView()
{
    // Frees the pointer holder alone; the widgets go afterwards, when the QDialog base deletes its
    // children.
    delete m_form;
}
