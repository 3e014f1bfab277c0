#pragma once

#include "modules/update/TutorialVideoCatalog.h"

#include <QFrame>

class QLabel;

// The dashboard card of one tutorial: its cover with a round play badge and
// the translated title below. A left click that ends inside the card emits
// clicked(); the cover, badge and title let every click through to the card.
class TutorialVideoCard : public QFrame
{
    Q_OBJECT
public:
    TutorialVideoCard(const TutorialVideoEntry& entry, QWidget* parent = nullptr);

    const TutorialVideoEntry& entry() const { return m_entry; }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();

    TutorialVideoEntry m_entry;
    QLabel* m_cover = nullptr;
    QLabel* m_title = nullptr;
};
