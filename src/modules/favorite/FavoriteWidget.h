#pragma once

#include "app/CommonWidget.h"
#include "database/entities/FavoriteEntity.h"

#include <QDialog>
#include <QList>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The favourites window: the signed-in user's favourites newest first,
// searched by Return in the search field, with edit (description) and
// delete (after a question) for the selected rows and open by a double
// click. It only shows and asks; the module host acts on its signals.
class FavoriteWidget : public CommonWidget<QDialog>
{
    Q_OBJECT
public:
    FavoriteWidget();

    // Shows the list sorted newest first by creation time.
    void setFavorites(const QList<FavoriteEntity>& favorites);
    const QList<FavoriteEntity>& favorites() const { return m_favorites; }
    // The search field's text as typed.
    QString searchText() const;

    QListWidget* listWidget() const { return m_listWidget; }
    QLineEdit* searchLineEdit() const { return m_searchLineEdit; }
    QPushButton* editButton() const { return m_editButton; }
    QPushButton* deleteButton() const { return m_deleteButton; }
    QPushButton* closeButton() const { return m_closeButton; }

signals:
    void favoriteDeleted(const FavoriteEntity& favorite);
    void favoriteEdited(const FavoriteEntity& favorite);
    void onOpenFavorite(const FavoriteEntity& favorite);
    void onFavoriteSearch();

protected:
    void onLanguageChanged() override { retranslate(); }

private:
    void retranslate();
    void onDeleteClicked();
    void onEditClicked();
    QList<FavoriteEntity> selectedFavorites() const;

    QList<FavoriteEntity> m_favorites;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_examinationLabel = nullptr;
    QLabel* m_descriptionLabel = nullptr;
    QLineEdit* m_searchLineEdit = nullptr;
    QPushButton* m_editButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    QListWidget* m_listWidget = nullptr;
};
