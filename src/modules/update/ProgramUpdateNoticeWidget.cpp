/*
 * Builds a fixed-size modal prompt by hand: a title bar, a text area and a row of two buttons. The
 * buttons end the dialog through done(), so whoever runs it reads the choice from the dialog's
 * result. The headline starts out empty and gets its text from setVersion(), which therefore has
 * to be called before the dialog is shown.
 */
#include "modules/update/ProgramUpdateNoticeWidget.h"

#include "modules/update/UpdateWindowFrame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ProgramUpdateNoticeWidget::ProgramUpdateNoticeWidget(QWidget* parent) : CommonWidget<QDialog>(parent)
{
    setRoundedFrame(1, 10, 15, true);
    enableShadow(QColor(0, 0, 0, 50));
    setFixedSize(620, 240);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    // The nullptr stands where other update windows pass the address of a close button pointer, so
    // this dialog has no close button to connect.
    root->addWidget(updatewindow::buildTitleBar(this, tr("Tessara Update"), nullptr));

    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("verticalWidget_2"));
    body->setMinimumHeight(60);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setSpacing(10);
    bodyLayout->setContentsMargins(0, 20, 0, 20);
    m_label = new QLabel(body);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 18px; color: black; padding: 0 20px;"));
    auto* hint = new QLabel(tr("If your PC has permission restrictions or antivirus/security software enabled, please "
                               "contact your IT administrator to complete the update."),
                            body);
    hint->setObjectName(QStringLiteral("label_2"));
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("font-size: 18px; color: black; padding: 0 20px;"));
    bodyLayout->addWidget(m_label);
    bodyLayout->addWidget(hint);
    // The stretch of 1 gives the text area the height that the title bar and the 40 pixel button
    // row leave over.
    root->addWidget(body, 1);

    auto* buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("horizontalWidget"));
    buttons->setFixedHeight(40);
    auto* buttonLayout = new QHBoxLayout(buttons);
    buttonLayout->setSpacing(0);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    auto* update = new QPushButton(tr("Update Now"), buttons);
    update->setObjectName(QStringLiteral("btnUpdate"));
    update->setStyleSheet(QStringLiteral("background: transparent; border: 1px solid #cccccc; font-size: 18px;"
                                         " border-bottom-left-radius: 10px;"));
    auto* later = new QPushButton(tr("Later"), buttons);
    later->setObjectName(QStringLiteral("btnLater"));
    later->setStyleSheet(QStringLiteral("background: transparent; border: 1px solid #cccccc; font-size: 18px;"
                                        " border-bottom-right-radius: 10px;"));
    buttonLayout->addWidget(update);
    buttonLayout->addWidget(later);
    root->addWidget(buttons);

    // The values match QDialog::Accepted (1) and QDialog::Rejected (0), so Escape, which rejects a
    // QDialog, counts as "Later".
    connect(update, &QPushButton::clicked, this, [this] { done(1); });
    connect(later, &QPushButton::clicked, this, [this] { done(0); });
}

ProgramUpdateNoticeWidget::~ProgramUpdateNoticeWidget() = default;

void ProgramUpdateNoticeWidget::setVersion(const QString& version)
{
    // Each call replaces the whole text: version "2.1" gives "A new version (2.1) is available. ".
    m_label->setText(tr("A new version (%1) is available. ").arg(version));
}
