#pragma once

#include <QColor>
#include <QPixmap>
#include <QRect>
#include <QStyledItemDelegate>

// Side margin of the exam list's rows for a screen of the given available
// width: 14 below 1600 pixels, else 30.
int examListHorizontalMarginForWidth(int screenWidth);
// The margin for the primary screen, whose width is read once per process
// (1920 when there is no screen).
int examListHorizontalMargin();
QColor examListAccentColor();

// Paints the rows of CommonExamListModel: exam headers with time and device,
// media tiles with thumbnail, check box, eye side and eyelid labels, a play
// mark on videos and the file name. A left-button release on a row becomes
// one of its signals; nothing else is consumed.
class CommonExamListDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CommonExamListDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // Geometry of a media tile in a row rectangle, with margin m.
    static QRect tileRect(const QRect& row, int margin);
    static QRect thumbnailRect(const QRect& row, int margin);
    static QRect checkBoxRect(const QRect& row, int margin);
    static QRect nameRect(const QRect& row, int margin);

    static constexpr int defaultWidth = 224;
    static constexpr int mediaRowHeight = 194;
    static constexpr int lastMediaRowHeight = 214;

signals:
    void mediaCheckToggled(const QModelIndex& index);
    void mediaActivated(const QModelIndex& index);
    void examHeaderActivated(const QModelIndex& index);

private:
    QPixmap m_checkPixmap;
    QPixmap m_checkedPixmap;
    QPixmap m_playPixmap;
};
