/*
 * Paints one exam row from the model's roles and maps a click to an action by its position in the
 * row. Painting and hit testing share checkBoxRect() and deleteIconRect(), so what is drawn and
 * what reacts stay in the same place. The delegate changes no data: it emits signals with the
 * row's index, and its one setting is whether the delete icon is shown and clickable.
 */
#include "exam_views/ExamnationListDelegate.h"

#include "app/DateTimeText.h"
#include "exam_views/ExamnationListModel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int CheckBoxSize = 13;
constexpr int DeleteIconSize = 24;
// The check box covers 10 to 22 px from the row's left edge, which leaves 20 px before the text.
constexpr int TextLeft = 43;
constexpr int LineHeight = 22;

}  // namespace

ExamnationListDelegate::ExamnationListDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
    , m_deleteIcon(QStringLiteral(":/images/icon_exam_delete.png"))
{
}

// Centred vertically: in an 86 px row at the origin the 13 px box starts at y = (86 - 13) / 2 =
// 36.
QRect ExamnationListDelegate::checkBoxRect(const QRect& row)
{
    return QRect(row.left() + 10, row.top() + (row.height() - CheckBoxSize) / 2, CheckBoxSize, CheckBoxSize);
}

// QRect::right() is left + width - 1, so a 750 px row at x = 0 puts the icon at x = 749 - 34 =
// 715, covering 715 to 738.
QRect ExamnationListDelegate::deleteIconRect(const QRect& row)
{
    return QRect(row.right() - 34, row.top() + (row.height() - DeleteIconSize) / 2, DeleteIconSize, DeleteIconSize);
}

QString ExamnationListDelegate::formatExamDate(const QModelIndex& index)
{
    const QString createdAt = index.data(ExamnationListModel::CreatedAtRole).toString();
    const QDateTime time = parseDateTimeText(createdAt);
    QString text;
    if (time.isValid())
        text = time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (text.isEmpty())
        text = createdAt;
    if (text.isEmpty())
        text = index.data(ExamnationListModel::TitleRole).toString();
    return text;
}

void ExamnationListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    if (!index.isValid())
        return;
    // The view uses one painter for successive rows; without save and restore, this row's font,
    // pen and render hint would leak into the next.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QRect r = option.rect;
    const bool highlighted = index.data(ExamnationListModel::CurrentRole).toBool()
        || option.state.testFlag(QStyle::State_MouseOver);
    painter->fillRect(r, highlighted ? QColor(221, 221, 221) : QColor(Qt::white));

    drawCheckBox(painter, checkBoxRect(r), index.data(ExamnationListModel::CheckedRole).toBool());

    const QRect deleteRect = deleteIconRect(r);
    const int textRight = deleteRect.left() - 8;
    // Comes to the row's width less 86 px: 664 for a 750 px row. The clamp keeps narrower rows
    // from giving a negative width. The icon's space is reserved even when it is hidden, so the
    // text does not shift.
    const int textWidth = std::max(0, textRight - (r.left() + TextLeft));

    QFont first = option.font;
    first.setPixelSize(14);
    first.setWeight(QFont::Bold);
    painter->setFont(first);
    painter->setPen(QColor(51, 51, 51));
    // The two text lines cover 18 to 40 and 44 to 66 px of the 86 px row; a new row height means
    // moving these offsets too.
    painter->drawText(QRect(r.left() + TextLeft, r.top() + 18, textWidth, LineHeight),
                      Qt::AlignLeft | Qt::AlignVCenter, formatExamDate(index));

    QFont second = option.font;
    second.setPixelSize(14);
    second.setWeight(QFont::Normal);
    painter->setFont(second);
    painter->setPen(QColor(102, 102, 102));
    painter->drawText(QRect(r.left() + TextLeft, r.top() + 44, textWidth, LineHeight),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      tr("Device: %1").arg(index.data(ExamnationListModel::DeviceRole).toString()));

    if (m_deleteVisible && !m_deleteIcon.isNull()) {
        painter->drawPixmap(deleteRect, m_deleteIcon.scaled(deleteRect.size(), Qt::KeepAspectRatio,
                                                            Qt::SmoothTransformation));
    }
    painter->restore();
}

void ExamnationListDelegate::drawCheckBox(QPainter* painter, const QRect& box, bool checked) const
{
    if (checked) {
        painter->setPen(QPen(QColor(0, 120, 212), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter->setBrush(QColor(0, 120, 212));
        painter->drawRoundedRect(box, 2, 2);
        painter->setPen(QPen(Qt::white, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
        // For a box at (10, 36) the tick runs from (13, 42) down to (15.46, 45) and up to (20,
        // 39).
        QPainterPath tick;
        tick.moveTo(box.left() + 3.0, box.center().y());
        tick.lineTo(box.left() + 0.42 * box.width(), box.bottom() - 3.0);
        tick.lineTo(box.right() - 2.0, box.top() + 3.0);
        painter->drawPath(tick);
    } else {
        painter->setPen(QPen(QColor(118, 118, 118), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter->setBrush(Qt::white);
        painter->drawRoundedRect(box, 2, 2);
    }
}

// The list sets uniform item sizes and relies on this being the same for every index.
QSize ExamnationListDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return QSize(750, 86);
}

bool ExamnationListDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                         const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // Actions start on release; presses, moves and other events keep the base class's handling.
    if (!index.isValid() || event->type() != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const QPoint p = mouse->position().toPoint();
    // With the icon hidden its area counts as the rest of the row, so a click there activates the
    // exam.
    if (m_deleteVisible && deleteIconRect(option.rect).contains(p))
        emit deleteRequested(index);
    else if (checkBoxRect(option.rect).contains(p))
        emit checkToggled(index);
    else
        emit examActivated(index);
    return true;
}
