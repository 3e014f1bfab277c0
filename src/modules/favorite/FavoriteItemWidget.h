#pragma once

#include "database/entities/FavoriteEntity.h"

#include <QWidget>

class QLabel;

// One row of the favourites window: the title and the description, each
// on one line of plain text.
class FavoriteItemWidget : public QWidget
{
    Q_OBJECT
public:
    explicit FavoriteItemWidget(QWidget* parent);

    void setFavorite(const FavoriteEntity& favorite);
    FavoriteEntity favorite() const { return m_favorite; }

    QLabel* titleLabel() const { return m_labelTitle; }
    QLabel* descriptionLabel() const { return m_labelDescription; }

    // Line breaks and tabs become spaces, two-space runs collapse once
    // (left to right), and the ends are trimmed.
    static QString singleLine(const QString& text);

private:
    FavoriteEntity m_favorite;
    QLabel* m_labelTitle = nullptr;
    QLabel* m_labelDescription = nullptr;
};
