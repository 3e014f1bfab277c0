#pragma once

#include <QPixmap>
#include <QStyledItemDelegate>

// Paints an exam row of the "Examinations" popup (check box, date and
// time, device, delete icon) and turns left clicks into the row's actions:
// on the delete icon a delete request, on the check box a toggle, anywhere
// else an activation.
class ExamnationListDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit ExamnationListDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    void setDeleteVisible(bool visible) { m_deleteVisible = visible; }
    bool isDeleteVisible() const { return m_deleteVisible; }

    static QRect checkBoxRect(const QRect& row);
    static QRect deleteIconRect(const QRect& row);
    // Local time "yyyy-MM-dd HH:mm:ss"; else the raw creation text; else the title.
    static QString formatExamDate(const QModelIndex& index);

signals:
    void examActivated(const QModelIndex& index);
    void checkToggled(const QModelIndex& index);
    void deleteRequested(const QModelIndex& index);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    void drawCheckBox(QPainter* painter, const QRect& box, bool checked) const;

    QPixmap m_deleteIcon;
    bool m_deleteVisible = true;
};
