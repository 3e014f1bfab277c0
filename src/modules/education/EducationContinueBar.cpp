#include "modules/education/EducationContinueBar.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace {

QString buttonStyle(const QString& corners)
{
    return QStringLiteral("QPushButton { border: 1px solid #cccccc; color: #333333; background: transparent; "
                          "font-size: 18px; %1 }"
                          "QPushButton:hover { background: rgba(0,0,0,0.1); color: #3185C7; }")
        .arg(corners);
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text, const QString& corners)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(0);
    button->setSizePolicy(policy);
    button->setMinimumSize(0, 40);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(buttonStyle(corners));
    return button;
}

}  // namespace

EducationContinueBar::EducationContinueBar(QWidget* parent) : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("EducationContinueBar"));
    setMinimumSize(280, 48);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#EducationContinueBar { background: #FFFFFF; border: 1px solid #cccccc; "
                                 "border-radius: 10px; }"));
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    btnCancel = makeButton(this, QStringLiteral("btnCancel"), tr("Cancel"),
                           QStringLiteral("border-top-left-radius: 10px; border-bottom-left-radius: 10px;"));
    btnContinue = makeButton(this, QStringLiteral("btnContinue"), tr("Continue"),
                             QStringLiteral("border-top-right-radius: 10px; border-bottom-right-radius: 10px;"));
    layout->addWidget(btnCancel);
    layout->addWidget(btnContinue);
    setFixedSize(360, 48);
    hide();
    connect(btnCancel, &QPushButton::clicked, this, &EducationContinueBar::cancelled);
    connect(btnContinue, &QPushButton::clicked, this, &EducationContinueBar::continued);
}

EducationContinueBar::~EducationContinueBar() = default;

void EducationContinueBar::reposition()
{
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    move((parent->width() - width()) / 2, parent->height() - height() - 16);
}

void EducationContinueBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    reposition();
}

void EducationContinueBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    reposition();
    raise();
}
