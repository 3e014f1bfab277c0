/*
 * Builds the common frame of a popup on a panel supplied by the caller and works out a size that
 * fits the screen. The returned struct only points at the widgets; the panel's Qt tree owns them.
 * Callers add their content to rootLayout, below the title bar.
 */
#include "exam_views/ExamPopupForm.h"

#include "app/DialogTitleBar.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

// The panel must not have a layout yet, since this installs one.
ExamPopupForm buildExamPopupForm(QWidget* panel, const QString& background, const QString& title)
{
    ExamPopupForm form;
    auto* outer = new QVBoxLayout(panel);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    form.rootView = new QWidget(panel);
    form.rootView->setObjectName(QStringLiteral("rootView"));
    // Lets the plain widget paint the background and rounded border from its style sheet. The
    // #rootView selector matches the object name set above and keeps the border off child widgets.
    form.rootView->setAttribute(Qt::WA_StyledBackground, true);
    form.rootView->setStyleSheet(QStringLiteral("#rootView{background:%1;border:1px solid #CCCCCC;"
                                                "border-top-left-radius:10px;border-top-right-radius:10px;}")
                                     .arg(background));
    outer->addWidget(form.rootView);
    form.rootLayout = new QVBoxLayout(form.rootView);
    form.rootLayout->setObjectName(QStringLiteral("verticalLayout"));
    form.rootLayout->setSpacing(0);
    form.rootLayout->setContentsMargins(0, 0, 0, 0);

    DialogTitleBarOptions titleOptions;
    titleOptions.layoutName = QStringLiteral("horizontalLayout_8");
    titleOptions.logoName = QStringLiteral("pushButton");
    titleOptions.logo = DialogTitleBarOptions::Logo::BorderImageButton;
    titleOptions.barStyle = QStringLiteral("#titleWidget{background:#3185C7;border-top-left-radius:10px;"
                                           "border-top-right-radius:10px;border-bottom-left-radius:0px;"
                                           "border-bottom-right-radius:0px;}");
    titleOptions.titleStyle = QStringLiteral("font-size:14px;font-weight:bold;color:#FFFFFF;");
    titleOptions.closeStyle = QStringLiteral("QPushButton{border:none;background:transparent;"
                                             "border-top-right-radius:10px;}"
                                             "QPushButton:hover{background:rgba(0,0,0,0.3);}");
    const DialogTitleBar titleBar = createDialogTitleBar(form.rootView, title, titleOptions);
    form.titleWidget = titleBar.bar;
    form.titleLabel = titleBar.title;
    form.closeButton = titleBar.close;
    form.rootLayout->addWidget(form.titleWidget);
    // Hides the panel without deleting it, so the same form can be shown again.
    QObject::connect(form.closeButton, &QPushButton::clicked, panel, &QWidget::hide);
    return form;
}

// Each side is capped on its own, so the aspect ratio can change: with 1920 x 1080 available the
// caps are 1766 and 993, and a 2000 x 600 form becomes 1766 x 600.
QSize cappedExamPopupSize(const QSize& formSize)
{
    static const QSize available = [] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->availableGeometry().size() : QSize(1920, 1080);
    }();
    return QSize(qMin(formSize.width(), int(available.width() * 0.92)),
                 qMin(formSize.height(), int(available.height() * 0.92)));
}
