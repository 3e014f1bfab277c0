#include "modules/wifi/WizardPages.h"

#include "app/AppSettings.h"
#include "app/CommonMessageBox.h"
#include "modules/wifi/WizardWidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

QString deviceApPassphraseOrx100()
{
    return AppSettings::instance().programValue(QStringLiteral("device/orx100ApPassphrase"), QStringLiteral("ORX7395860")).toString();
}

QString deviceApPassphraseNmb100()
{
    return AppSettings::instance().programValue(QStringLiteral("device/nmb100ApPassphrase"), QStringLiteral("NMB4682957")).toString();
}

QString deviceApPassphrase(const QString& model)
{
    if (model == QLatin1String("ORX100"))
        return deviceApPassphraseOrx100();
    if (model == QLatin1String("NMB100"))
        return deviceApPassphraseNmb100();
    return {};
}

CableDataSyncWidget::CableDataSyncWidget(QWidget* parent)
    : CommonWidget<QDialog>(parent)
{
    setFixedSize(380, 260);
    setObjectName(QStringLiteral("cableDataSync"));
    setStyleSheet(QStringLiteral("#cableDataSync{background: white;}"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(wifi_wizard::makeTitleBar(this, tr("Data Sync Setting"), &m_close));

    auto* body = new QVBoxLayout;
    body->setContentsMargins(20, 20, 20, 0);
    body->setSpacing(20);
    auto* heading = new QLabel(tr("Step 1"), this);
    heading->setMaximumHeight(30);
    heading->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 22px;"));
    body->addWidget(heading);
    auto* choice = new QVBoxLayout;
    choice->setSpacing(10);
    m_cable = new QPushButton(tr("Cable Data Sync (Android only)"), this);
    m_cable->setFixedHeight(40);
    m_cable->setMaximumWidth(320);
    m_cable->setStyleSheet(QStringLiteral("QPushButton{background: rgba(49, 133, 199, 1); color: white; border-radius: 20px;}"));
    choice->addWidget(m_cable);
    auto* description = new QLabel(
        tr("Sync data via USB cable\nSuitable for unstable or no Wi-Fi network\nThe phone connects directly to the device"), this);
    description->setMaximumWidth(320);
    description->setWordWrap(true);
    description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    description->setStyleSheet(QStringLiteral("font-size: 13px; color: #333333;"));
    choice->addWidget(description);
    body->addLayout(choice);
    body->addStretch();
    layout->addLayout(body, 1);

    setRoundedFrame(1, 10, 15, true);
    enableShadow(QColor(0, 0, 0, 100));
    setMovable(true);

    connect(m_close, &QPushButton::clicked, this, [this] { done(0); });
    connect(m_cable, &QPushButton::clicked, this, &CableDataSyncWidget::onCableClicked);
}

void CableDataSyncWidget::onCableClicked()
{
    const int answer = CommonMessageBox::question(
        this, tr("Cable Data Sync"),
        tr("Please turn on the device and connect it to the computer using the original data cable."), tr("OK"),
        tr("Cancel"), CommonMessageBox::AcceptButton | CommonMessageBox::RejectButton);
    if (answer == CommonMessageBox::AcceptButton)
        done(3);
}

DeviceWifiLocalSuccessWidget::DeviceWifiLocalSuccessWidget(QWidget* parent)
    : CommonWidget<QDialog>(parent)
{
    setWindowTitle(tr("Tessara"));
    setFixedSize(800, 500);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panel"));
    panel->setAttribute(Qt::WA_StyledBackground, true);
    panel->setStyleSheet(QStringLiteral("#panel{background: white; border: 1px solid #cccccc; border-radius: 10px;}"));
    outer->addWidget(panel);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QWidget* title = wifi_wizard::makeTitleBar(panel, tr("Data Sync Setting"), nullptr);
    if (auto* label = title->findChild<QLabel*>(QStringLiteral("titleLabel")))
        label->setStyleSheet(QStringLiteral("color: white; font-size: 14px; font-family: \"Microsoft YaHei\"; font-weight: 700;"));
    layout->addWidget(title);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(20, 10, 20, 20);
    m_instruction = new QLabel(panel);
    m_instruction->setFixedHeight(140);
    m_instruction->setWordWrap(true);
    m_instruction->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_instruction->setStyleSheet(QStringLiteral("font-size: 18px; color: black;"));
    setDeviceModel(QStringLiteral("ORX100"));
    body->addWidget(m_instruction);
    auto* pictures = new QHBoxLayout;
    pictures->setSpacing(18);
    pictures->setContentsMargins(0, 0, 35, 0);
    pictures->addStretch();
    m_animation = new QLabel(panel);
    m_animation->setFixedSize(400, 252);
    m_animation->setScaledContents(true);
    m_animation->setStyleSheet(QStringLiteral("border: 1px solid #cccccc;"));
    pictures->addWidget(m_animation);
    auto* picture = new QLabel(panel);
    picture->setFixedSize(240, 252);
    picture->setPixmap(QPixmap(QStringLiteral(":/images/icon_device_wlan.png")));
    pictures->addWidget(picture);
    body->addLayout(pictures);
    layout->addLayout(body, 1);
    layout->addWidget(wifi_wizard::makeRule(panel, QStringLiteral("#cccccc")));
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    m_ok = new QPushButton(tr("OK"), panel);
    m_ok->setFixedSize(600, 40);
    m_ok->setCursor(Qt::PointingHandCursor);
    m_ok->setStyleSheet(QStringLiteral("font-size: 18px; color: black; background: transparent; border: none;"));
    bottom->addStretch();
    bottom->addWidget(m_ok);
    bottom->addStretch();
    layout->addLayout(bottom);

    m_movie = new QMovie(QStringLiteral(":/images/Velosk.gif"), QByteArray(), this);
    m_movie->setScaledSize(m_animation->size());
    m_animation->setMovie(m_movie);
    m_movie->start();

    setRoundedFrame(1, 10, 15, true);
    enableShadow(QColor(0, 0, 0, 100));
    setMovable(true);
    connect(m_ok, &QPushButton::clicked, this, [this] { done(0); });
}

void DeviceWifiLocalSuccessWidget::setDeviceModel(const QString& model)
{
    // One paragraph that the label wraps to its width: the device's own
    // network (its model code and a dash) and that model's passphrase.
    const QString known = deviceApPassphrase(model).isEmpty() ? QStringLiteral("ORX100") : model;
    m_instruction->setText(
        tr("Please unplug the device and restart it. The power indicator will flash rapidly for about 20 seconds "
           "during Wi-Fi setup. Afterward, a network named “%1” will become visible in your phone’s Wi-Fi list. "
           "To use the \"Cable Data Sync.\" mode, connect to this network and enter the password: %2.")
            .arg(known + QLatin1Char('-'), deviceApPassphrase(known)));
}

QString DeviceWifiLocalSuccessWidget::instructionText() const { return m_instruction->text(); }
