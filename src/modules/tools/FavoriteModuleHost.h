#pragma once

#include <QObject>

// The favourites module: the list of exams marked as favourites.
// Its window is not part of this build yet: opening it says so.
class FavoriteModuleHost : public QObject
{
    Q_OBJECT
public:
    explicit FavoriteModuleHost(QObject* parent = nullptr);
    ~FavoriteModuleHost() override;

    void openFavoriteList();
};
