/*
 * Builds one fixed-layout row, two labels above a thin separator line, and fills it from a
 * favourite. The texts are flattened for display only, while the entity is kept as given.
 */
#include "modules/favorite/FavoriteItemWidget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Both labels start with a placeholder text, which stays visible until setFavorite replaces it.
QLabel* rowLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    // Titles and descriptions are free text, so anything that looks like markup is shown literally
    // instead of being rendered.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setWordWrap(false);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setText(QStringLiteral("123"));
    return label;
}

}  // namespace

FavoriteItemWidget::FavoriteItemWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FavoriteItemWidget"));
    resize(635, 32);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("horizontalWidget"));
    row->setStyleSheet(QStringLiteral("font-size: 14px;"));
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setSpacing(0);
    rowLayout->setContentsMargins(8, 0, 0, 8);
    m_labelTitle = rowLabel(row, "labelTitle");
    m_labelTitle->setFixedWidth(250);
    m_labelDescription = rowLabel(row, "labelDescription");
    rowLayout->addWidget(m_labelTitle);
    // The stretch gives the description all the width left beside the 250-pixel title.
    rowLayout->addWidget(m_labelDescription, 1);
    layout->addWidget(row);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #666666;"));
    layout->addWidget(line);
}

// The replacement does not rescan its own output: "a\r\n\tb" first gets three spaces, of which the
// first pair becomes one, leaving two between the letters.
QString FavoriteItemWidget::singleLine(const QString& text)
{
    QString shown = text;
    shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
    shown.replace(QLatin1Char('\r'), QLatin1Char(' '));
    shown.replace(QLatin1Char('\t'), QLatin1Char(' '));
    shown.replace(QStringLiteral("  "), QStringLiteral(" "));
    return shown.trimmed();
}

void FavoriteItemWidget::setFavorite(const FavoriteEntity& favorite)
{
    // Stored unflattened, so favorite() still returns the original line breaks.
    m_favorite = favorite;
    m_labelTitle->setText(singleLine(favorite.title()));
    m_labelDescription->setText(singleLine(favorite.description()));
}
