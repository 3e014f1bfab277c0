#include "modules/wifi/WizardWidgets.h"

#include "app/DialogTitleBar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace wifi_wizard {

QWidget* makeTitleBar(QWidget* parent, const QString& title, QPushButton** closeButton, bool boldTitle)
{
    DialogTitleBarOptions options;
    options.barName = QStringLiteral("titleBar");
    options.closeName = QStringLiteral("closeButton");
    options.withClose = closeButton != nullptr;
    options.margins = QMargins(10, 0, 0, 0);
    options.spacing = 6;
    options.barStyle = QStringLiteral("#titleBar{background: rgba(49, 133, 199, 1); border-top-left-radius: 10px;"
                                      " border-top-right-radius: 10px;}");
    options.titleStyle = QStringLiteral("color: white; font-size: 14px;%1")
                             .arg(boldTitle ? QStringLiteral(" font-weight: bold;") : QString());
    options.closeStyle = QStringLiteral("QPushButton{border: none; background: transparent; border-top-right-radius: 10px;}"
                                        "QPushButton:hover{background: rgba(0,0,0,0.3);}");
    const DialogTitleBar bar = createDialogTitleBar(parent, title, options);
    if (closeButton)
        *closeButton = bar.close;
    return bar.bar;
}

QFrame* makeRule(QWidget* parent, const QString& colour)
{
    auto* rule = new QFrame(parent);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(colour));
    return rule;
}

}  // namespace wifi_wizard

DeviceWifiItem::DeviceWifiItem(QWidget* parent)
    : QWidget(parent)
    , m_background(new QWidget(this))
    , m_radio(new QRadioButton(m_background))
{
    resize(595, 57);
    m_background->setObjectName(QStringLiteral("backgroundWidget"));
    m_background->setAttribute(Qt::WA_StyledBackground, true);
    m_background->setStyleSheet(QStringLiteral("#backgroundWidget{background: #FFFFFF;}"
                                               "#backgroundWidget::hover{background: #DDDDDD;}"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(m_background);
    outer->addWidget(wifi_wizard::makeRule(this, QStringLiteral("#666666")));
    auto* inner = new QHBoxLayout(m_background);
    inner->setContentsMargins(2, 0, 0, 1);
    m_radio->setText(QStringLiteral("ORX-1000"));
    m_radio->setChecked(false);
    m_radio->setStyleSheet(QStringLiteral("font-size: 16px; color: black;"));
    m_radio->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    m_radio->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    inner->addWidget(m_radio);
    inner->addStretch();
}

void DeviceWifiItem::setSsid(const QString& ssid)
{
    m_ssid = ssid;
    m_radio->setText(ssid);
}

void DeviceWifiItem::setSelected(bool selected)
{
    m_radio->setChecked(selected);
    m_background->setStyleSheet(selected ? QStringLiteral("#backgroundWidget::hover{background: #DDDDDD;}")
                                         : QStringLiteral("#backgroundWidget::hover{background: #FFFFFF;}"));
}

bool DeviceWifiItem::isSelected() const { return m_radio->isChecked(); }

void DeviceWifiItem::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
    QWidget::mousePressEvent(event);
}

DeviceWifiMessage::DeviceWifiMessage(QWidget* parent)
    : QWidget(parent)
{
    resize(668, 317);
    setObjectName(QStringLiteral("messageBackdrop"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#messageBackdrop{background: rgba(0,0,0,0.3);}"));
    m_box = new QWidget(this);
    m_box->setObjectName(QStringLiteral("messageBox"));
    m_box->setAttribute(Qt::WA_StyledBackground, true);
    m_box->setStyleSheet(QStringLiteral("#messageBox{background: white; border-radius: 10px;}"));
    m_box->setFixedWidth(500);
    m_box->setFixedHeight(240);
    auto* backdrop = new QVBoxLayout(this);
    backdrop->addWidget(m_box, 0, Qt::AlignCenter);

    auto* layout = new QVBoxLayout(m_box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(wifi_wizard::makeTitleBar(m_box, tr("Data Sync Setting"), nullptr, true));
    m_label = new QLabel(tr("Data Sync Setting is in progress, please wait..."), m_box);
    m_label->setWordWrap(true);
    m_label->setStyleSheet(QStringLiteral("font-size: 18px; color: black;"));
    m_label->setContentsMargins(20, 10, 20, 10);
    layout->addWidget(m_label, 1);
    m_rule = wifi_wizard::makeRule(m_box, QStringLiteral("#cccccc"));
    layout->addWidget(m_rule);
    m_ok = new QPushButton(tr("OK"), m_box);
    m_ok->setFixedHeight(40);
    m_ok->setStyleSheet(QStringLiteral("border: none; font-size: 18px;"));
    layout->addWidget(m_ok);
    connect(m_ok, &QPushButton::clicked, this, &DeviceWifiMessage::onMessageSubmitted);
}

void DeviceWifiMessage::setMessage(const QString& message)
{
    m_label->setText(message);
    fitHeight();
}

QString DeviceWifiMessage::message() const { return m_label->text(); }

void DeviceWifiMessage::setBusy(bool busy)
{
    m_busy = busy;
    m_ok->setVisible(!busy);
    m_rule->setVisible(!busy);
    fitHeight();
}

void DeviceWifiMessage::fitHeight()
{
    // The box keeps its usual height; a message that needs more lines (a
    // longer explanation, a longer language) makes it taller, so that no
    // line is cut.
    const int usual = m_busy ? 140 : 180;
    int needed = 40 + m_label->heightForWidth(m_box->width());
    if (!m_busy)
        needed += 1 + m_ok->height();
    m_box->setFixedHeight(std::max(usual, needed));
}
