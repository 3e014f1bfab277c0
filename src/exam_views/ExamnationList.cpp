/*
 * Builds the popup's frame, title bar and list, and links the delegate's clicks to the model and
 * to the outgoing signals. Data goes down through the setters into the model, and the delegate
 * paints from the model's roles. Clicks come up as model indexes: a tick is applied by the model,
 * which then reports it, while activation and delete are turned into exam ids and passed on
 * without changing anything here.
 */
#include "exam_views/ExamnationList.h"

#include "app/DialogTitleBar.h"
#include "app/ScreenMetrics.h"
#include "exam_views/ExamnationListDelegate.h"
#include "exam_views/ExamnationListModel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

ExamnationList::ExamnationList(QWidget* parent)
    : QWidget(parent)
    , m_model(new ExamnationListModel(this))
    , m_delegate(new ExamnationListDelegate(this))
{
    // Must come first: the lines below dereference the widgets it creates.
    buildForm();
    setFixedSize(clampToScreen(QSize(750, 300)));

    m_rootView->setAttribute(Qt::WA_StyledBackground);
    m_listView->setAttribute(Qt::WA_StyledBackground);
    m_listView->setModel(m_model);
    m_listView->setItemDelegate(m_delegate);
    // The marked row and the ticks are model roles, so the view's own selection is switched off
    // and cannot disagree with them.
    m_listView->setSelectionMode(QAbstractItemView::NoSelection);
    m_listView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_listView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listView->setMouseTracking(true);
    m_listView->setSpacing(0);
    // Holds because the delegate's sizeHint() gives the same size for every row; rows of differing
    // height would need this off.
    m_listView->setUniformItemSizes(true);

    // Closing merely hides the popup; records, ticks and the current exam are still there when it
    // is shown again.
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::hide);
    // The model emits this from toggleChecked() alone, so a set handed in through
    // setCheckedExamIds() is not echoed back as a user action.
    connect(m_model, &ExamnationListModel::examCheckedChanged, this, &ExamnationList::examCheckedChanged);
    connect(m_delegate, &ExamnationListDelegate::checkToggled, this,
            [this](const QModelIndex& index) { m_model->toggleChecked(index.row()); });
    connect(m_delegate, &ExamnationListDelegate::examActivated, this, [this](const QModelIndex& index) {
        const QString id = index.data(ExamnationListModel::ExamIdRole).toString();
        if (!id.isEmpty())
            emit examActivated(id);
    });
    // The row stays in the list after a delete request; it goes when setExamRecords() is called
    // with a list that lacks it.
    connect(m_delegate, &ExamnationListDelegate::deleteRequested, this, [this](const QModelIndex& index) {
        const QString id = index.data(ExamnationListModel::ExamIdRole).toString();
        if (!id.isEmpty())
            emit examDeleteRequested(id);
    });
}

void ExamnationList::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ExamnationList"));
    resize(750, 300);
    setWindowTitle(QStringLiteral("Form"));

    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);

    m_rootView = new QWidget(this);
    m_rootView->setObjectName(QStringLiteral("rootView"));
    // The #rootView selector keeps border and radius on the frame; without it the child widgets
    // would take them over as well.
    m_rootView->setStyleSheet(QStringLiteral(
        "#rootView { background: #FFFFFF; border-radius: 10px; border: 1px solid #CCCCCC; }"));
    outer->addWidget(m_rootView);
    auto* rootLayout = new QVBoxLayout(m_rootView);
    rootLayout->setObjectName(QStringLiteral("verticalLayout"));
    rootLayout->setSpacing(0);
    rootLayout->setContentsMargins(0, 0, 0, 0);

    DialogTitleBarOptions titleOptions;
    titleOptions.layoutName = QStringLiteral("horizontalLayout_8");
    titleOptions.logoName = QStringLiteral("pushButton");
    titleOptions.logo = DialogTitleBarOptions::Logo::BorderImageButton;
    // The bar rounds its top corners and the list its bottom ones with the frame's 10 px radius,
    // so their fills do not cover the frame's rounded corners. Change the three together.
    titleOptions.barStyle = QStringLiteral(
        "#titleWidget { background: #3185C7; border-top-left-radius: 10px; border-top-right-radius: 10px;"
        " border-bottom-left-radius: 0px; border-bottom-right-radius: 0px; }");
    titleOptions.titleStyle = QStringLiteral("color: #FFFFFF; font-weight: bold; font-size: 14px;");
    titleOptions.closeStyle = QStringLiteral(
        "QPushButton { border: none; background: transparent; border-top-right-radius: 10px; }"
        "QPushButton:hover { background: rgba(0, 0, 0, 0.3); }");
    const DialogTitleBar titleBar = createDialogTitleBar(m_rootView, tr("Examinations"), titleOptions);
    m_titleWidget = titleBar.bar;
    m_titleLabel = titleBar.title;
    m_closeButton = titleBar.close;
    rootLayout->addWidget(m_titleWidget);

    m_listView = new QListView(m_rootView);
    m_listView->setObjectName(QStringLiteral("listView"));
    m_listView->setStyleSheet(QStringLiteral(
        "QListView { border: none; background: #FFFFFF; outline: none;"
        " border-bottom-left-radius: 10px; border-bottom-right-radius: 10px; }"
        "QScrollBar:vertical { width: 8px; background: #F5F5F5; border: none; margin: 0px; }"
        "QScrollBar::handle:vertical { background: #CCCCCC; min-height: 20px; border-radius: 4px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"));
    rootLayout->addWidget(m_listView);
}

// Replaces all rows. Ticks and the current exam are kept by id, so they carry over to the new rows
// with the same ids.
void ExamnationList::setExamRecords(const QList<CommonExamListExamRecord>& records)
{
    m_model->setExamRecords(records);
}

// May be called before or after the records are set; an empty id leaves no row marked.
void ExamnationList::setCurrentExamId(const QString& examId)
{
    m_model->setCurrentExamId(examId);
}

void ExamnationList::setCheckedExamIds(const QSet<QString>& examIds)
{
    m_model->setCheckedExamIds(examIds);
}

void ExamnationList::setDeleteEnabled(bool enabled)
{
    if (enabled == m_deleteEnabled)
        return;
    m_deleteEnabled = enabled;
    m_delegate->setDeleteVisible(enabled);
    // The delegate's flag is not model data, so no dataChanged announces it; without this repaint
    // the icons would stay as they were until the next paint.
    m_listView->viewport()->update();
}

void ExamnationList::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Uses the same source text as buildForm(), so change both together. The rows need no handling
    // here, as the delegate calls tr() on each paint.
    if (event->type() == QEvent::LanguageChange && m_titleLabel)
        m_titleLabel->setText(tr("Examinations"));
}
