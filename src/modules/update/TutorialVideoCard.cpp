/*
 * Builds a clickable card from a copy of a tutorial entry and turns a left button release inside
 * it into clicked(). The cover and the play badge lie in one grid cell on top of each other, with
 * the title below. The entry keeps the untranslated title, so the text can be looked up again each
 * time the language changes.
 */
#include "modules/update/TutorialVideoCard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

TutorialVideoCard::TutorialVideoCard(const TutorialVideoEntry& entry, QWidget* parent)
    : QFrame(parent)
    , m_entry(entry)
{
    setObjectName(QStringLiteral("TutorialVideoCard"));
    // The height is the sum of the parts: 170 for the cover, 8 for spacing and 26 for the title.
    // Changing one of them means changing this too.
    setFixedSize(300, 204);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setStyleSheet(QStringLiteral("QFrame#TutorialVideoCard { background: transparent; border: none; }"
                                 "QFrame#tutorialVideoCover { background: white; border: 1px solid #777777;"
                                 " border-radius: 3px; }"
                                 "QLabel#playBadge { background: rgba(0, 0, 0, 150);"
                                 " border: 1px solid rgba(255, 255, 255, 160); border-radius: 24px; }"
                                 "QLabel#titleLabel { color: #333333; font-family: \"Source Han Sans CN\";"
                                 " font-size: 14px; }"));

    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("cardLayout"));
    layout->setSpacing(8);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* cover = new QFrame(this);
    cover->setObjectName(QStringLiteral("tutorialVideoCover"));
    cover->setFixedSize(300, 170);
    auto* coverStack = new QGridLayout(cover);
    coverStack->setObjectName(QStringLiteral("coverStack"));
    // Leaves one pixel on each side, so the picture does not cover the frame's border.
    coverStack->setContentsMargins(1, 1, 1, 1);
    m_cover = new QLabel(cover);
    m_cover->setObjectName(QStringLiteral("coverLabel"));
    m_cover->setScaledContents(true);
    m_cover->setPixmap(QPixmap(m_entry.coverImage));
    m_cover->setAttribute(Qt::WA_TransparentForMouseEvents);
    coverStack->addWidget(m_cover, 0, 0);

    auto* overlay = new QWidget(cover);
    overlay->setObjectName(QStringLiteral("overlay"));
    overlay->setAttribute(Qt::WA_TranslucentBackground);
    overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* overlayLayout = new QVBoxLayout(overlay);
    overlayLayout->setObjectName(QStringLiteral("overlayLayout"));
    overlayLayout->setContentsMargins(0, 0, 0, 0);
    auto* badgeRow = new QHBoxLayout();
    badgeRow->setObjectName(QStringLiteral("horizontalLayout"));
    auto* badge = new QLabel(overlay);
    badge->setObjectName(QStringLiteral("playBadge"));
    // Twice the 24 pixel border radius in the style sheet, which makes the badge a circle.
    badge->setFixedSize(48, 48);
    badge->setAlignment(Qt::AlignCenter);
    badge->setPixmap(QPixmap(QStringLiteral(":/images/icon_video_play.png"))
                         .scaled(18, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    badgeRow->addWidget(badge, 0, Qt::AlignCenter);
    overlayLayout->addLayout(badgeRow);
    // Same cell as the cover picture; being added later, the overlay lies above it.
    coverStack->addWidget(overlay, 0, 0);
    layout->addWidget(cover, 0, Qt::AlignHCenter);

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("titleLabel"));
    m_title->setFixedHeight(26);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(false);
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(m_title);

    retranslateUi();
}

void TutorialVideoCard::retranslateUi()
{
    // The stored title is the lookup key, and the context has to be the one under which the titles
    // are registered for translation. A title without a translation is shown as it is.
    m_title->setText(QCoreApplication::translate("TutorialVideoCatalog", m_entry.title.toUtf8().constData()));
}

void TutorialVideoCard::changeEvent(QEvent* event)
{
    // Qt sends this event when a translator is installed or removed. The base class still receives
    // it afterwards.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QFrame::changeEvent(event);
}

void TutorialVideoCard::mouseReleaseEvent(QMouseEvent* event)
{
    // A press that was dragged off the card before release opens nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        // The receiver learns only that the card was clicked, and reads which tutorial it is from
        // entry().
        emit clicked();
        event->accept();
        return;
    }
    // Other buttons and releases outside the card get the default handling.
    QFrame::mouseReleaseEvent(event);
}
