#include "modules/tools/ToolInfoDialog.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ToolInfoDialog::ToolInfoDialog(QWidget* parent)
    : CommonWidget<QDialog>(parent)
{
    setObjectName(QStringLiteral("ToolInfoDialog"));
    setRoundedFrame(1, 10, 15, true);
    setMovable(true);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral(
        "#ToolInfoDialog { background: white; border: 1px solid #cccccc; }"
        "#toolTitleBar { background: #3185C7; }"
        "#toolTitle { color: white; font-size: 14px; }"
        "#toolHeading { color: #333333; font-size: 18px; font-weight: bold; }"
        "#toolBody { color: #555555; font-size: 14px; }"
        "#btnToolOk { background: #3185C7; color: white; border: none; border-radius: 3px;"
        " min-width: 96px; min-height: 32px; font-size: 14px; }"));
    setFixedWidth(460);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 20);
    layout->setSpacing(12);
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("toolTitleBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setFixedHeight(40);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(12, 0, 12, 0);
    auto* logo = new QLabel(bar);
    logo->setFixedSize(24, 24);
    logo->setPixmap(QPixmap(QStringLiteral(":/images/icon_main_logo.png"))
                        .scaled(24, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_title = new QLabel(bar);
    m_title->setObjectName(QStringLiteral("toolTitle"));
    barLayout->addWidget(logo);
    barLayout->addWidget(m_title, 1);
    layout->addWidget(bar);

    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("toolHeading"));
    m_heading->setAlignment(Qt::AlignCenter);
    m_body = new QLabel(this);
    m_body->setObjectName(QStringLiteral("toolBody"));
    m_body->setAlignment(Qt::AlignCenter);
    m_body->setWordWrap(true);
    m_body->setContentsMargins(24, 0, 24, 0);
    layout->addWidget(m_heading);
    layout->addWidget(m_body);
    m_ok = new QPushButton(this);
    m_ok->setObjectName(QStringLiteral("btnToolOk"));
    m_ok->setCursor(Qt::PointingHandCursor);
    m_ok->setText(QCoreApplication::translate("ToolInfoDialog", "OK"));
    layout->addWidget(m_ok, 0, Qt::AlignHCenter);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
}

ToolInfoDialog::~ToolInfoDialog() = default;

QString ToolInfoDialog::heading() const
{
    return m_heading->text();
}

QString ToolInfoDialog::bodyText() const
{
    return m_body->text();
}

void ToolInfoDialog::setTexts(const QString& windowTitle, const QString& heading, const QString& body)
{
    setWindowTitle(windowTitle);
    m_title->setText(windowTitle);
    m_heading->setText(heading);
    m_body->setText(body);
    adjustSize();
}
