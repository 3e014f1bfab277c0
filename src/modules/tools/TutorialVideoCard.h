#pragma once

#include "modules/tools/TutorialVideoCatalog.h"

#include <QWidget>

class QLabel;

// A card of the dashboard's tutorial row: the entry's cover over its title.
// A left click anywhere on it emits clicked().
class TutorialVideoCard : public QWidget
{
    Q_OBJECT
public:
    TutorialVideoCard(const TutorialVideoEntry& entry, QWidget* parent = nullptr);

    const TutorialVideoEntry& entry() const { return m_entry; }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TutorialVideoEntry m_entry;
    QLabel* m_cover = nullptr;
    QLabel* m_title = nullptr;
};
