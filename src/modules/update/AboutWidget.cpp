#include "modules/update/AboutWidget.h"

#include "app/AppSettings.h"
#include "app/DialogTitleBar.h"
#include "app/GlobalConfig.h"

#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

AboutWidget::AboutWidget(QWidget* parent)
    : CommonWidget<QDialog>(parent)
{
    setObjectName(QStringLiteral("AboutWidget"));
    setRoundedFrame(1, 10, 15, true);
    setMovable(true);
    if (m_agent) {
        m_agent->setShadowMode(1);
        m_agent->setShadowSize(30);
        m_agent->setShadowColor(QColor(0, 0, 0, 100));
    }
    setFixedSize(600, 300);
    setStyleSheet(QStringLiteral(
        "QWidget#rootView { background: white; border-radius: 10px; border: 1px solid #cccccc; }"
        "QWidget#titleWidget { background: #3185C7; border-top-left-radius: 10px; border-top-right-radius: 10px; }"
        "QLabel#titleLabel { color: white; font-size: 14px; }"
        "QPushButton#btnClose { background: transparent; border: none; }"
        "QPushButton#btnClose:hover { background: rgba(0, 0, 0, 40); }"
        "QLabel#label_2 { color: black; font-size: 30px; font-weight: bold; }"
        "QLabel#labelLogs { color: #3185C7; font-size: 14px; }"
        "QLabel#labelInfo { color: black; font-size: 12px; }"));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* root = new QWidget(this);
    root->setObjectName(QStringLiteral("rootView"));
    root->setAttribute(Qt::WA_StyledBackground);
    outer->addWidget(root);
    auto* rootLayout = new QVBoxLayout(root);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    rootLayout->setSpacing(0);

    DialogTitleBarOptions titleOptions;
    titleOptions.layoutName = QStringLiteral("horizontalLayout_8");
    titleOptions.logoName = QStringLiteral("label_3");
    titleOptions.pointingHandClose = true;
    titleOptions.titleTakesWidth = true;
    const DialogTitleBar titleBar = createDialogTitleBar(root, tr("About Tessara"), titleOptions);
    QPushButton* close = titleBar.close;
    rootLayout->addWidget(titleBar.bar);

    auto* body = new QWidget(root);
    body->setObjectName(QStringLiteral("verticalWidget"));
    rootLayout->addWidget(body, 1);
    auto* picture = new QLabel(body);
    picture->setObjectName(QStringLiteral("label"));
    picture->setGeometry(40, 70, 100, 100);
    picture->setScaledContents(true);
    picture->setPixmap(QPixmap(QStringLiteral(":/images/about_logo.png")));
    auto* product = new QLabel(QStringLiteral("Tessara"), body);
    product->setObjectName(QStringLiteral("label_2"));
    product->setGeometry(210, 44, 124, 40);
    auto* version = new QLabel(body);
    version->setObjectName(QStringLiteral("labelVersion"));
    version->setGeometry(210, 90, 225, 20);
    version->setText(tr("Version: %1 %2").arg(GlobalConfig::clientVersion(), GlobalConfig::clientBuildDate()));

    auto* linkBox = new QWidget(body);
    linkBox->setObjectName(QStringLiteral("verticalWidget_2"));
    linkBox->setGeometry(210, 120, 261, 60);
    auto* linkLayout = new QVBoxLayout(linkBox);
    linkLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    linkLayout->setSpacing(5);
    linkLayout->setContentsMargins(0, 0, 0, 0);
    linkLayout->addStretch(1);
    m_labelLogs = new QLabel(tr("Open Logs Folder"), linkBox);
    m_labelLogs->setObjectName(QStringLiteral("labelLogs"));
    m_labelLogs->setCursor(Qt::PointingHandCursor);
    linkLayout->addWidget(m_labelLogs);
    linkLayout->addStretch(1);

    m_labelInfo = new QLabel(body);
    m_labelInfo->setObjectName(QStringLiteral("labelInfo"));
    m_labelInfo->setGeometry(210, 180, 361, 71);
    m_labelInfo->setWordWrap(true);
    m_labelInfo->setTextFormat(Qt::RichText);
    m_labelInfo->setOpenExternalLinks(false);
    m_labelInfo->setTextInteractionFlags(Qt::NoTextInteraction);
    m_labelInfo->setText(QStringLiteral("<a style=\"color:#003e92; text-decoration: underline;\" href=\"%1\">%1</a><br>%2")
                             .arg(makerWebAddress(), tr("Copyright © Tessara Medical. All rights reserved.")));

    connect(close, &QPushButton::clicked, this, &QDialog::close);

    // Read once: the window lives for one sign-in's modal run.
    m_labelLogs->setVisible(GlobalConfig::instance().currentUserAccount().isAdmin);
    m_labelLogs->installEventFilter(this);
    m_labelInfo->installEventFilter(this);
    m_labelInfo->setCursor(Qt::PointingHandCursor);
}

AboutWidget::~AboutWidget() = default;

QString AboutWidget::makerWebAddress()
{
    return QStringLiteral("https://www.tessara-medical.com");
}

bool AboutWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == m_labelLogs)
            QDesktopServices::openUrl(QUrl::fromLocalFile(AppSettings::instance().logsPath()));
        else if (watched == m_labelInfo)
            QDesktopServices::openUrl(QUrl(makerWebAddress()));
    }
    return CommonWidget<QDialog>::eventFilter(watched, event);
}
