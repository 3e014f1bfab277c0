/*
 * Draws the rows of the exam list, measures them and turns mouse releases on them into signals.
 * The static rectangle helpers derive a tile's parts from the row rectangle and the side margin,
 * and painting and hit testing share them, so the drawn check box is also the clickable one.
 * Header rows likewise share one font and one text between paint and sizeHint, so the measured
 * height fits what is drawn. The delegate changes no data itself; the receiver of its signals
 * does.
 */
#include "exam_views/CommonExamListDelegate.h"

#include "exam_views/CommonExamListModel.h"
#include "exam_views/ExamHeaderText.h"
#include "exam_views/MediaMarks.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace {

// The same grey as the list view's #505050 background, so rows and the empty area below them
// blend.
const QColor kRowBackground(80, 80, 80);
const QColor kLabelColor(255, 241, 0);
// 150 for the thumbnail, a gap of 4 and 20 for the name.
constexpr int kTileHeight = 174;
constexpr int kThumbnailHeight = 150;

// True before the next exam's header and at the end of the list, where the sibling is invalid. A
// header with no media below it also counts as last.
bool isLastRowOfExam(const QModelIndex& index)
{
    const QModelIndex next = index.sibling(index.row() + 1, 0);
    return !next.isValid() || next.data(RowTypeRole).toInt() == int(CommonExamListRowType::ExamHeader);
}

QFont headerFont(const QFont& base)
{
    QFont font(base);
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    return font;
}

QString headerText(const QModelIndex& index)
{
    return formatExamHeaderText(index.data(ExamCreatedAtRole).toString(), index.data(ExamDeviceRole).toString());
}

}  // namespace

int examListHorizontalMarginForWidth(int screenWidth)
{
    return screenWidth < 1600 ? 14 : 30;
}

int examListHorizontalMargin()
{
    // Kept for the whole run, so a later change of screen or resolution does not move the margins.
    static const int margin = [] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return examListHorizontalMarginForWidth(screen ? screen->availableGeometry().width() : 1920);
    }();
    return margin;
}

QColor examListAccentColor()
{
    return QColor(QStringLiteral("#F27100"));
}

// The icons are loaded once here; one that fails to load stays a null pixmap, and paint leaves it
// out.
CommonExamListDelegate::CommonExamListDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
    , m_checkPixmap(QStringLiteral(":/images/clinic/exam_list/icon_exam_list_item_check.png"))
    , m_checkedPixmap(QStringLiteral(":/images/clinic/exam_list/icon_exam_list_item_check_selected.png"))
    , m_playPixmap(QStringLiteral(":/images/icon_video_play.png"))
{
}

// Only the sides are inset: a 224 pixel row with margin 14 gives a tile 196 wide. Height left over
// below the tile is the gap to the next row.
QRect CommonExamListDelegate::tileRect(const QRect& row, int margin)
{
    return QRect(row.left() + margin, row.top(), row.width() - 2 * margin, kTileHeight);
}

QRect CommonExamListDelegate::thumbnailRect(const QRect& row, int margin)
{
    const QRect tile = tileRect(row, margin);
    return QRect(tile.left(), tile.top(), tile.width(), kThumbnailHeight);
}

QRect CommonExamListDelegate::checkBoxRect(const QRect& row, int margin)
{
    const QRect area = thumbnailRect(row, margin);
    // QRect::bottom() is the last pixel inside, hence the + 1. For a row at top 0 that is 149 + 1
    // - 26 = 124, so the 22 pixel box ends at 145 and leaves 4 pixels below it.
    return QRect(area.left() + 4, area.bottom() + 1 - 26, 22, 22);
}

QRect CommonExamListDelegate::nameRect(const QRect& row, int margin)
{
    const QRect area = thumbnailRect(row, margin);
    // For a row at top 0 the name starts at 154 and ends at 173, the tile's last pixel.
    return QRect(area.left(), area.bottom() + 1 + 4, area.width(), 20);
}

void CommonExamListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    if (!index.isValid())
        return;
    // The view uses one painter for many rows, so each way out after this line must restore it,
    // the early return for headers included.
    painter->save();
    painter->fillRect(option.rect, kRowBackground);
    const int margin = examListHorizontalMargin();
    if (index.data(RowTypeRole).toInt() == int(CommonExamListRowType::ExamHeader)) {
        painter->setFont(headerFont(option.font));
        painter->setPen(index.data(ExamIsCurrentRole).toBool() ? examListAccentColor() : QColor(Qt::white));
        painter->drawText(option.rect.adjusted(margin, 4, -margin, -4), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                          headerText(index));
        painter->restore();
        return;
    }
    const QRect area = thumbnailRect(option.rect, margin);
    painter->fillRect(area, Qt::black);
    const QPixmap thumbnail = index.data(MediaThumbnailRole).value<QPixmap>();
    if (!thumbnail.isNull()) {
        // Fits the whole picture into the area: 640 x 480 in 196 x 150 becomes 196 x 147, and the
        // black fill shows in the rest. Without a thumbnail the area stays black.
        const QPixmap scaled = thumbnail.scaled(area.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        const QRect target(QPoint(0, 0), scaled.size());
        painter->drawPixmap(target.translated(area.center() - target.center()), scaled);
    }
    if (index.data(MediaIsCurrentRole).toBool()) {
        painter->setPen(QPen(examListAccentColor(), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter->setBrush(Qt::NoBrush);
        // A one pixel pen draws a rectangle one pixel wider and higher than its size, so the frame
        // is shrunk to stay within the thumbnail.
        painter->drawRect(area.adjusted(0, 0, -1, -1));
    }
    if (index.data(MediaIsVideoRole).toBool() && !m_playPixmap.isNull()) {
        QRect play(0, 0, 32, 32);
        play.moveCenter(area.center());
        painter->drawPixmap(play, m_playPixmap);
    }
    const QPixmap& check = index.data(MediaCheckedRole).toBool() ? m_checkedPixmap : m_checkPixmap;
    if (!check.isNull())
        painter->drawPixmap(checkBoxRect(option.rect, margin), check);
    QFont labelFont(option.font);
    labelFont.setWeight(QFont::Bold);
    labelFont.setPixelSize(14);
    // The eye side goes top left and the eyelid bottom right, which keeps both clear of the check
    // box at the bottom left.
    const QRect labels = area.adjusted(6, 6, -6, -6);
    const QString oculus = index.data(MediaOculusRole).toString();
    const QString eyelid = index.data(MediaEyelidRole).toString();
    painter->setFont(labelFont);
    painter->setPen(kLabelColor);
    if (!oculus.isEmpty())
        painter->drawText(labels, Qt::AlignLeft | Qt::AlignTop, MediaMarks::oculus(oculus));
    if (!eyelid.isEmpty())
        painter->drawText(labels, Qt::AlignRight | Qt::AlignBottom, MediaMarks::eyelid(eyelid));
    QFont nameFont(option.font);
    nameFont.setPixelSize(14);
    painter->setFont(nameFont);
    painter->setPen(Qt::white);
    const QRect name = nameRect(option.rect, margin);
    painter->drawText(name, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(nameFont).elidedText(index.data(MediaNameRole).toString(), Qt::ElideRight,
                                                        name.width()));
    painter->restore();
}

QSize CommonExamListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.isValid())
        return QSize(defaultWidth, 0);
    int width = defaultWidth;
    // The viewport's width leaves out a visible scroll bar, so header text is wrapped for the room
    // it really has. Without a view, or before it has a width, 224 is used.
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget)) {
        if (view->viewport() && view->viewport()->width() >= 1)
            width = view->viewport()->width();
    }
    const bool last = isLastRowOfExam(index);
    if (index.data(RowTypeRole).toInt() == int(CommonExamListRowType::Media))
        return QSize(width, last ? lastMediaRowHeight : mediaRowHeight);
    // A view narrower than its two margins would give a negative width: 40 - 2 * 30 is -20, which
    // becomes 1.
    const int textWidth = qMax(1, width - 2 * examListHorizontalMargin());
    const QRect bounds = QFontMetrics(headerFont(option.font))
                             .boundingRect(QRect(0, 0, textWidth, 100000), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                                           headerText(index));
    // The 8 matches the 4 pixels paint takes off above and below the text. A header without media
    // gets 40 more as the gap to the next exam: text 15 high makes a row of 23, or 63 when last.
    return QSize(width, bounds.height() + (last ? 48 : 8));
}

bool CommonExamListDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                         const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonRelease || !index.isValid())
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // False leaves the release unhandled, so other buttons trigger no signal here.
    if (mouse->button() != Qt::LeftButton)
        return false;
    if (index.data(RowTypeRole).toInt() == int(CommonExamListRowType::ExamHeader)) {
        emit examHeaderActivated(index);
        return true;
    }
    // option.rect and the mouse position are both in viewport coordinates. A release anywhere else
    // in the row, even on the gap below the tile, counts as opening the media.
    if (checkBoxRect(option.rect, examListHorizontalMargin()).contains(mouse->position().toPoint()))
        emit mediaCheckToggled(index);
    else
        emit mediaActivated(index);
    return true;
}
