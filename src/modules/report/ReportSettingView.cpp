#include "modules/report/ReportSettingView.h"

#include "app/CommonLineEdit.h"
#include "app/GlobalConfig.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kFieldLimit = 100;

const char* kStyle = R"(
QWidget { background: white; }
QLabel { color: black; font-size: 14px; background: transparent; }
QLineEdit { background: transparent; border: none; border-bottom: 1px solid #666666; padding: 8px; font-size: 12px; }
QLineEdit:focus { border-bottom: 1px solid #3185C7; }
#rootView { background: #F5F5F5; border: 1px solid #cccccc; border-radius: 10px; }
#titleWidget { background: #3185C7; border-top-left-radius: 10px; border-top-right-radius: 10px; }
#titleLabel { color: white; font-size: 14px; font-weight: bold; }
#btnClose { background: transparent; border: none; border-top-right-radius: 10px; }
#btnClose:hover { background: rgba(0, 0, 0, 77); }
#main { border: 1px solid #cccccc; }
)";

CommonLineEdit* fieldEdit(QWidget* parent, const char* name)
{
    auto* edit = new CommonLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(kFieldLimit);
    return edit;
}

}  // namespace

ReportSettingView::ReportSettingView(QWidget* parent)
    : CommonWidget<QDialog>(parent)
{
    setObjectName(QStringLiteral("ReportSettingView"));
    resize(1280, 720);
    setWindowTitle(tr("Form"));
    setUpForm();
    setMovable(true);
    addWindowFlag(Qt::FramelessWindowHint);
    if (RoundedWindow::RoundedWindowAgent* agent = roundedWindowAgent()) {
        agent->setCornerStyle(1);
        agent->setCornerRadius(10);
        agent->setRoundedCorners(15);
        agent->setShadowMode(1);
        agent->setShadowSize(30);
        agent->setShadowColor(QColor(0, 0, 0, 100));
    }

    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::close);
    connect(m_nameLineEdit, &QLineEdit::textChanged, this, &ReportSettingView::onInstituteNameChanged);
    connect(m_address1LineEdit, &QLineEdit::textChanged, this, &ReportSettingView::onAddress1Changed);
    connect(m_address2LineEdit, &QLineEdit::textChanged, this, &ReportSettingView::onAddress2Changed);
    connect(m_telLineEdit, &QLineEdit::textChanged, this, &ReportSettingView::onTelChanged);
    connect(m_websiteLineEdit, &QLineEdit::textChanged, this, &ReportSettingView::onWebsiteChanged);
    connect(m_emailLineEdit, &QLineEdit::textChanged, this, &ReportSettingView::onEmailChanged);
    connect(m_headlineLineEdit, &QLineEdit::textChanged, this, &ReportSettingView::onHeadlineChanged);
    connect(&GlobalConfig::instance(), &GlobalConfig::hospitalInfoChanged, this, &ReportSettingView::loadSettings);
}

ReportSettingView::~ReportSettingView() = default;

void ReportSettingView::setUpForm()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* rootView = new QWidget(this);
    rootView->setObjectName(QStringLiteral("rootView"));
    rootView->setAttribute(Qt::WA_StyledBackground);
    rootView->setStyleSheet(QString::fromLatin1(kStyle));
    outer->addWidget(rootView);
    auto* rootLayout = new QVBoxLayout(rootView);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    rootLayout->setSpacing(0);

    auto* titleWidget = new QWidget(rootView);
    titleWidget->setObjectName(QStringLiteral("titleWidget"));
    titleWidget->setAttribute(Qt::WA_StyledBackground);
    titleWidget->setMinimumHeight(40);
    auto* titleLayout = new QHBoxLayout(titleWidget);
    titleLayout->setSpacing(10);
    titleLayout->setContentsMargins(12, 0, 0, 0);
    auto* logoLabel = new QLabel(titleWidget);
    logoLabel->setObjectName(QStringLiteral("logoLabel"));
    logoLabel->setFixedSize(24, 24);
    logoLabel->setStyleSheet(QStringLiteral("border-image: url(:/images/icon_main_logo.png);"));
    m_titleLabel = new QLabel(titleWidget);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_closeButton = new QPushButton(titleWidget);
    m_closeButton->setObjectName(QStringLiteral("btnClose"));
    m_closeButton->setFixedSize(40, 38);
    m_closeButton->setIcon(QIcon(QStringLiteral(":/images/icon_main_close.png")));
    titleLayout->addWidget(logoLabel);
    titleLayout->addWidget(m_titleLabel);
    titleLayout->addStretch(1);
    titleLayout->addWidget(m_closeButton);
    rootLayout->addWidget(titleWidget);

    auto* main = new QWidget(rootView);
    main->setObjectName(QStringLiteral("main"));
    auto* mainLayout = new QHBoxLayout(main);
    mainLayout->setSpacing(20);
    mainLayout->setContentsMargins(20, 20, 20, 20);
    auto* settingsWidget = new QWidget(main);
    settingsWidget->setObjectName(QStringLiteral("settingsWidget"));
    settingsWidget->setFixedWidth(400);
    auto* settingsLayout = new QVBoxLayout(settingsWidget);
    settingsLayout->setContentsMargins(0, 0, 0, 0);
    settingsLayout->setSpacing(10);

    auto rowLabel = [this, settingsWidget]() {
        auto* label = new QLabel(settingsWidget);
        m_rowLabels.append(label);
        return label;
    };
    QLabel* heading = rowLabel();
    heading->setStyleSheet(QStringLiteral("font-size: 20px;"));
    settingsLayout->addWidget(heading);

    auto* form = new QFormLayout;
    form->setHorizontalSpacing(20);
    form->setVerticalSpacing(10);
    m_nameLineEdit = fieldEdit(settingsWidget, "nameLineEdit");
    m_address1LineEdit = fieldEdit(settingsWidget, "address1LineEdit");
    m_address2LineEdit = fieldEdit(settingsWidget, "address2LineEdit");
    m_telLineEdit = fieldEdit(settingsWidget, "telLineEdit");
    m_websiteLineEdit = fieldEdit(settingsWidget, "websiteLineEdit");
    m_emailLineEdit = fieldEdit(settingsWidget, "emailLineEdit");
    for (CommonLineEdit* edit : {m_nameLineEdit, m_address1LineEdit, m_address2LineEdit, m_telLineEdit,
                                 m_websiteLineEdit, m_emailLineEdit})
        form->addRow(rowLabel(), edit);
    settingsLayout->addLayout(form);

    auto* secondForm = new QFormLayout;
    secondForm->setHorizontalSpacing(20);
    secondForm->setVerticalSpacing(10);
    m_headlineLineEdit = fieldEdit(settingsWidget, "headlineLineEdit");
    QLabel* headlineLabel = rowLabel();
    headlineLabel->setStyleSheet(QStringLiteral("font-size: 20px;"));
    secondForm->addRow(headlineLabel, m_headlineLineEdit);
    settingsLayout->addLayout(secondForm);
    settingsLayout->addStretch(1);

    mainLayout->addWidget(settingsWidget);
    mainLayout->addStretch(1);
    rootLayout->addWidget(main, 1);
    retranslate();
}

void ReportSettingView::retranslate()
{
    m_titleLabel->setText(tr("Report Setting"));
    const QStringList texts{tr("Institute information"), tr("Name"), tr("Address 1"), tr("Address 2"),
                            tr("Tel."), tr("Website"), tr("Email"), tr("Headline")};
    for (int i = 0; i < m_rowLabels.size() && i < texts.size(); ++i)
        m_rowLabels.at(i)->setText(texts.at(i));
}

void ReportSettingView::loadSettings()
{
    if (m_dirty)
        return;
    m_settings = GlobalConfig::instance().hospitalInfo();
    m_nameLineEdit->setText(m_settings.hospitalName());
    m_address1LineEdit->setText(m_settings.address1());
    m_address2LineEdit->setText(m_settings.address2());
    m_telLineEdit->setText(m_settings.tel());
    m_websiteLineEdit->setText(m_settings.website());
    m_emailLineEdit->setText(m_settings.email());
    m_headlineLineEdit->setText(m_settings.headline());
}

void ReportSettingView::saveSettings()
{
    if (m_dirty)
        emit signalSaveSettings(m_settings);
}

void ReportSettingView::edit(QString (HospitalInfoEntity::*getter)() const,
                             void (HospitalInfoEntity::*setter)(const QString&), const QString& text)
{
    if ((m_settings.*getter)() == text)
        return;
    m_dirty = true;
    (m_settings.*setter)(text);
}

void ReportSettingView::onInstituteNameChanged(const QString& text)
{
    edit(&HospitalInfoEntity::hospitalName, &HospitalInfoEntity::setHospitalName, text);
}

void ReportSettingView::onAddress1Changed(const QString& text)
{
    edit(&HospitalInfoEntity::address1, &HospitalInfoEntity::setAddress1, text);
}

void ReportSettingView::onAddress2Changed(const QString& text)
{
    edit(&HospitalInfoEntity::address2, &HospitalInfoEntity::setAddress2, text);
}

void ReportSettingView::onTelChanged(const QString& text)
{
    edit(&HospitalInfoEntity::tel, &HospitalInfoEntity::setTel, text);
}

void ReportSettingView::onWebsiteChanged(const QString& text)
{
    edit(&HospitalInfoEntity::website, &HospitalInfoEntity::setWebsite, text);
}

void ReportSettingView::onEmailChanged(const QString& text)
{
    edit(&HospitalInfoEntity::email, &HospitalInfoEntity::setEmail, text);
}

void ReportSettingView::onHeadlineChanged(const QString& text)
{
    edit(&HospitalInfoEntity::headline, &HospitalInfoEntity::setHeadline, text);
}

void ReportSettingView::done(int result)
{
    // Every way of closing comes here: edits are saved on close, once.
    if (!m_closed) {
        m_closed = true;
        saveSettings();
    }
    QDialog::done(result);
}
