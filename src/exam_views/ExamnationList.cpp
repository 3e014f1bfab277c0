#include "exam_views/ExamnationList.h"

#include "app/ScreenMetrics.h"
#include "exam_views/ExamnationListDelegate.h"
#include "exam_views/ExamnationListModel.h"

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
    buildForm();
    setFixedSize(clampToScreen(QSize(750, 300)));

    m_rootView->setAttribute(Qt::WA_StyledBackground);
    m_listView->setAttribute(Qt::WA_StyledBackground);
    m_listView->setModel(m_model);
    m_listView->setItemDelegate(m_delegate);
    m_listView->setSelectionMode(QAbstractItemView::NoSelection);
    m_listView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_listView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listView->setMouseTracking(true);
    m_listView->setSpacing(0);
    m_listView->setUniformItemSizes(true);

    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::hide);
    connect(m_model, &ExamnationListModel::examCheckedChanged, this, &ExamnationList::examCheckedChanged);
    connect(m_delegate, &ExamnationListDelegate::checkToggled, this,
            [this](const QModelIndex& index) { m_model->toggleChecked(index.row()); });
    connect(m_delegate, &ExamnationListDelegate::examActivated, this, [this](const QModelIndex& index) {
        const QString id = index.data(ExamnationListModel::ExamIdRole).toString();
        if (!id.isEmpty())
            emit examActivated(id);
    });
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
    m_rootView->setStyleSheet(QStringLiteral(
        "#rootView { background: #FFFFFF; border-radius: 10px; border: 1px solid #CCCCCC; }"));
    outer->addWidget(m_rootView);
    auto* rootLayout = new QVBoxLayout(m_rootView);
    rootLayout->setObjectName(QStringLiteral("verticalLayout"));
    rootLayout->setSpacing(0);
    rootLayout->setContentsMargins(0, 0, 0, 0);

    m_titleWidget = new QWidget(m_rootView);
    m_titleWidget->setObjectName(QStringLiteral("titleWidget"));
    m_titleWidget->setFixedHeight(40);
    m_titleWidget->setAttribute(Qt::WA_StyledBackground);
    m_titleWidget->setStyleSheet(QStringLiteral(
        "#titleWidget { background: #3185C7; border-top-left-radius: 10px; border-top-right-radius: 10px;"
        " border-bottom-left-radius: 0px; border-bottom-right-radius: 0px; }"));
    auto* titleLayout = new QHBoxLayout(m_titleWidget);
    titleLayout->setObjectName(QStringLiteral("horizontalLayout_8"));
    titleLayout->setSpacing(10);
    titleLayout->setContentsMargins(12, 0, 0, 0);
    auto* logo = new QPushButton(m_titleWidget);
    logo->setObjectName(QStringLiteral("pushButton"));
    logo->setFixedSize(24, 24);
    logo->setStyleSheet(QStringLiteral("border-image: url(:/images/icon_main_logo.png);"));
    titleLayout->addWidget(logo);
    m_titleLabel = new QLabel(m_titleWidget);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setStyleSheet(QStringLiteral("color: #FFFFFF; font-weight: bold; font-size: 14px;"));
    m_titleLabel->setText(tr("Examinations"));
    titleLayout->addWidget(m_titleLabel);
    titleLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_closeButton = new QPushButton(m_titleWidget);
    m_closeButton->setObjectName(QStringLiteral("btnClose"));
    m_closeButton->setFixedSize(40, 38);
    m_closeButton->setIcon(QIcon(QStringLiteral(":/images/icon_main_close.png")));
    m_closeButton->setStyleSheet(QStringLiteral(
        "QPushButton { border: none; background: transparent; border-top-right-radius: 10px; }"
        "QPushButton:hover { background: rgba(0, 0, 0, 0.3); }"));
    titleLayout->addWidget(m_closeButton);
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

void ExamnationList::setExamRecords(const QList<CommonExamListExamRecord>& records)
{
    m_model->setExamRecords(records);
}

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
    m_listView->viewport()->update();
}
