/*
 * Builds the strip's header and list view and links them to a model, which holds the rows, checks
 * and current ids, and a delegate, which paints rows and reports clicks. A click travels from the
 * delegate's signal to a lambda here, which changes the model or passes the ids on to the owner.
 * Changes to the checks come back through the model's selectionChanged, and refreshHeader then
 * derives the state of both header buttons from the model. The widgets must exist before the model
 * is attached, so setupForm runs first.
 */
#include "exam_views/CommonExamList.h"

#include "exam_views/CommonExamListDelegate.h"
#include "exam_views/CommonExamListModel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QListView>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

CommonExamList::CommonExamList(QWidget* parent, ExamListThumbnailSource* thumbnails)
    : QWidget(parent)
{
    // Creates m_listView and both buttons, which the lines below dereference.
    setupForm();
    m_model = new CommonExamListModel(this, thumbnails);
    m_delegate = new CommonExamListDelegate(this);
    m_listView->setModel(m_model);
    m_listView->setItemDelegate(m_delegate);
    // Row heights differ: exam headers grow with their wrapped text, and an exam's last tile is
    // taller than the others.
    m_listView->setUniformItemSizes(false);
    m_listView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_listView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Current and checked states are item roles served by the model, so the view's own selection
    // stays off.
    m_listView->setSelectionMode(QAbstractItemView::NoSelection);
    m_listView->setMouseTracking(true);
    m_listView->setContentsMargins(4, 8, 4, 8);

    // toggled also fires when code changes the button, not just on a click; refreshHeader blocks
    // it for that reason.
    connect(m_selectAll, &QPushButton::toggled, m_model, &CommonExamListModel::setAllChecked);
    connect(m_delete, &QPushButton::clicked, this, [this] {
        // The model's checkedMediaItems gives list order, so the request does not follow the order
        // of checking.
        const QList<CommonExamListMediaItem> items = m_model->checkedMediaItems();
        if (!items.isEmpty())
            emit deleteRequested(items);
    });
    // The header is refreshed before the signal goes on, so a listener already finds the buttons
    // in their new state.
    connect(m_model, &CommonExamListModel::selectionChanged, this, [this] {
        refreshHeader();
        emit selectionChanged();
    });
    connect(m_delegate, &CommonExamListDelegate::mediaCheckToggled, this,
            [this](const QModelIndex& index) { m_model->toggleChecked(index.row()); });
    connect(m_delegate, &CommonExamListDelegate::mediaActivated, this, [this](const QModelIndex& index) {
        emit mediaItemActivated(index.data(ExamIdRole).toString(), index.data(MediaIdRole).toString());
    });
    // The id is read out before the model changes, and the model is updated before the signal, so
    // a listener sees the clicked exam as current. Clicking the exam that is already current emits
    // again.
    connect(m_delegate, &CommonExamListDelegate::examHeaderActivated, this, [this](const QModelIndex& index) {
        const QString examId = index.data(ExamIdRole).toString();
        m_model->setCurrentExamId(examId);
        emit currentExamChanged(examId);
    });
    m_delete->setCheckable(false);
    refreshHeader();
}

void CommonExamList::setupForm()
{
    // The background rule below selects by this object name, so the two must stay equal.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CommonExamList"));
    resize(224, 702);
    setMinimumSize(0, 0);
    // The width stops at 224, the delegate's defaultWidth; 16777215 is Qt's upper limit for a
    // widget size, so the height is free.
    setMaximumSize(224, 16777215);
    setStyleSheet(QStringLiteral("#CommonExamList{\n\tbackground: #505050;\n}"));

    auto* mainLayout = new QVBoxLayout(this);
    mainLayout->setObjectName(QStringLiteral("mainLayout"));
    mainLayout->setSpacing(0);
    mainLayout->setContentsMargins(0, 0, 0, 0);

    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("headerWidget"));
    header->setMinimumSize(0, 50);
    header->setMaximumSize(16777215, 50);
    header->setStyleSheet(QStringLiteral("#headerWidget{\n\tbackground : #dddddd;\n}"));
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setObjectName(QStringLiteral("headerLayout"));
    headerLayout->setSpacing(0);
    headerLayout->setContentsMargins(12, 1, 12, 1);

    m_selectAll = new QPushButton(header);
    m_selectAll->setObjectName(QStringLiteral("btnSelectAll"));
    m_selectAll->setFixedSize(24, 24);
    m_selectAll->setCursor(Qt::PointingHandCursor);
    m_selectAll->setFocusPolicy(Qt::NoFocus);
    m_selectAll->setCheckable(true);
    m_selectAll->setStyleSheet(QStringLiteral(
        "QPushButton{\n\tborder: none;\n\tbackground: transparent;\n\tborder-image: "
        "url(:/images/clinic/exam_list/icon_exam_list_select_all.png);\n}\nQPushButton::checked{\n\tborder-image: "
        "url(:/images/clinic/exam_list/icon_exam_list_select_all_checked.png);\n}\nQPushButton::disabled{\n\tborder-"
        "image: url(:/images/clinic/exam_list/icon_exam_list_select_all_disable.png);\n}"));
    headerLayout->addWidget(m_selectAll);
    // The expanding spacer pushes the delete button to the right edge; the layout owns it.
    headerLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    m_delete = new QPushButton(header);
    m_delete->setObjectName(QStringLiteral("btnDelete"));
    m_delete->setEnabled(false);
    m_delete->setFixedSize(24, 24);
    m_delete->setCursor(Qt::PointingHandCursor);
    m_delete->setFocusPolicy(Qt::NoFocus);
    m_delete->setStyleSheet(QStringLiteral(
        "QPushButton{\n\tborder: none;\n\tbackground: transparent;\n\tborder-image: "
        "url(:/images/clinic/exam_list/icon_exam_list_delete.png);\n}\nQPushButton:hover:enabled{\n\tborder-image: "
        "url(:/images/clinic/exam_list/icon_exam_list_delete_hover.png);\n}\n"));
    headerLayout->addWidget(m_delete);
    mainLayout->addWidget(header);

    m_listView = new QListView(this);
    m_listView->setObjectName(QStringLiteral("listView"));
    m_listView->setStyleSheet(QStringLiteral(
        "QListView{\n\tborder: none;\n\tbackground: #505050;\n\toutline: none;\n}\nQScrollBar:vertical{\n\tborder: "
        "none;\n\tbackground: #505050;\n\twidth: 6px;\n\tmargin: 0;\n}\nQScrollBar::handle:vertical{\n\tbackground: "
        "#888888;\n\tborder-radius: 3px;\n\tmin-height: 24px;\n}\nQScrollBar::add-line:vertical, "
        "QScrollBar::sub-line:vertical{\n\theight: 0;\n}"));
    m_listView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listView->setSelectionMode(QAbstractItemView::NoSelection);
    m_listView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The gaps between tiles are part of the row heights from the delegate's sizeHint, so spacing
    // here would add to them.
    m_listView->setSpacing(0);
    mainLayout->addWidget(m_listView);

    retranslateUi();
}

void CommonExamList::retranslateUi()
{
    setWindowTitle(tr("Form"));
    m_selectAll->setToolTip(tr("Select all"));
    m_delete->setToolTip(tr("Delete"));
}

void CommonExamList::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Other change events, such as the style change from setStyleSheet, can arrive while setupForm
    // is still building, when the members used below are null.
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        // The thumbnails' marks and the exam headings are painted in the
        // language of the moment.
        m_listView->viewport()->update();
    }
}

// Derives both buttons from the model and m_actionsEnabled. With three tiles and two checked,
// select-all is enabled but unchecked and delete is enabled; checking the third tile also turns
// select-all on.
void CommonExamList::refreshHeader()
{
    bool hasMedia = false;
    // Stops at the first media row; exams without media leave select-all disabled.
    for (int row = 0; row < m_model->rowCount() && !hasMedia; ++row)
        hasMedia = m_model->rowType(row) == int(CommonExamListRowType::Media);
    m_selectAll->setEnabled(m_actionsEnabled && hasMedia);
    m_delete->setEnabled(m_actionsEnabled && !m_model->checkedMediaItems().isEmpty());
    // Without the blocker, setChecked would emit toggled and run setAllChecked. If all three tiles
    // are checked and the user unchecks one, the button goes off, and setAllChecked(false) would
    // then clear the other two as well.
    const QSignalBlocker blocker(m_selectAll);
    // hasMedia is tested first, so a list without tiles shows select-all unchecked whatever
    // areAllChecked says about no rows.
    m_selectAll->setChecked(hasMedia && m_model->areAllChecked());
}

void CommonExamList::setExamRecords(const QList<CommonExamListExamRecord>& records)
{
    m_model->setExamRecords(records);
    // Called directly because new records can add or remove media rows without a change to the
    // checks.
    refreshHeader();
}

void CommonExamList::clear()
{
    m_model->clear();
    refreshHeader();
}

QList<CommonExamListExamRecord> CommonExamList::examRecords() const
{
    return m_model->examRecords();
}

// Emits no currentExamChanged, which this widget sends on a header click, so the owner can call
// this from its slot for that signal without a loop.
void CommonExamList::setCurrentExamId(const QString& examId)
{
    m_model->setCurrentExamId(examId);
}

void CommonExamList::setCurrentMediaId(const QString& mediaId)
{
    m_model->setCurrentMediaId(mediaId);
}

QString CommonExamList::currentMediaId() const
{
    return m_model->currentMediaId();
}

QList<CommonExamListMediaItem> CommonExamList::checkedMediaItemsInListOrder() const
{
    return m_model->checkedMediaItems();
}

// The names cross here: the model's checkedMediaItems is the list order, while this method of the
// same name gives the check order.
QList<CommonExamListMediaItem> CommonExamList::checkedMediaItems() const
{
    return m_model->checkedMediaItemsInCheckOrder();
}

// Gates the two header buttons alone. Tiles can still be checked and opened, and existing checks
// stay in the model, so enabling again brings delete back if something is checked.
void CommonExamList::setActionsEnabled(bool enabled)
{
    if (enabled == m_actionsEnabled)
        return;
    m_actionsEnabled = enabled;
    refreshHeader();
}

// The points come as select-all, then delete. A 24 pixel wide button gives the local point (12,
// 0), which goes through global coordinates into the target's; with a null target the global point
// is returned.
QList<QPoint> CommonExamList::actionButtonAnchors(QWidget* target) const
{
    const auto anchor = [target](QPushButton* button) {
        const QPoint local(button->width() / 2, 0);
        const QPoint global = button->mapToGlobal(local);
        return target ? target->mapFromGlobal(global) : global;
    };
    return {anchor(m_selectAll), anchor(m_delete)};
}
