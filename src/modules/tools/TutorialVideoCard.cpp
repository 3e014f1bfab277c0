#include "modules/tools/TutorialVideoCard.h"

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

TutorialVideoCard::TutorialVideoCard(const TutorialVideoEntry& entry, QWidget* parent)
    : QWidget(parent)
    , m_entry(entry)
{
    setObjectName(QStringLiteral("TutorialVideoCard"));
    setAttribute(Qt::WA_StyledBackground);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(200, 170);
    setStyleSheet(QStringLiteral("#TutorialVideoCard { background: white; border-radius: 8px; }"
                                 "#tutorialTitle { color: #333333; font-size: 14px; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(8);
    m_cover = new QLabel(this);
    m_cover->setObjectName(QStringLiteral("tutorialCover"));
    m_cover->setFixedSize(200, 117);
    m_cover->setPixmap(QPixmap(entry.coverImage).scaled(200, 117, Qt::KeepAspectRatioByExpanding,
                                                        Qt::SmoothTransformation));
    m_cover->setScaledContents(false);
    m_title = new QLabel(entry.title, this);
    m_title->setObjectName(QStringLiteral("tutorialTitle"));
    m_title->setWordWrap(true);
    m_title->setContentsMargins(10, 0, 10, 0);
    layout->addWidget(m_cover);
    layout->addWidget(m_title, 1, Qt::AlignTop);
}

void TutorialVideoCard::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
