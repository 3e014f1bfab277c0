/*
 * Shows one page of templates in a table and turns searching, paging and row actions into signals,
 * so that the owner fetches the data and hands it back. A request leaves through onPageChanged
 * with a zero-based page, the page size and the keyword; the answer comes in through
 * setTemplates() for the rows and setTotalCount() for the pager. m_currentPage is the shared
 * paging state that the combo box and the arrow buttons follow. Code that moves the combo box
 * itself blocks its signals, so updating the pager does not ask for another page.
 */
#include "modules/template/DiagnosticTemplateList.h"

#include "app/CommonLineEdit.h"
#include "app/DateTimeText.h"
#include "app/DialogTitleBar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The template's index in the fill, kept on each row's first cell so that
// a header click that re-sorts the rows still finds the right template.
constexpr int kIndexRole = Qt::UserRole + 1;

// Many rules match by object name, so renaming a widget in the constructor drops its styling. A
// selected row gets a white background and the normal text colour, which leaves the enabled edit
// and delete buttons as the main sign of a selection.
const char* kStyle = R"(
#rootView { background: white; }
#titleWidget { background: #3185C7; }
#titleLabel { color: white; font-size: 14px; font-weight: bold; }
QPushButton { background: transparent; border: none; }
QPushButton:hover { background: #e8f0fe; }
#searchWidget { border: 1px solid black; border-radius: 15px; background: transparent; }
#searchLineEdit { border: none; font-size: 12px; background: transparent; }
QTableView { font-size: 12px; color: #333333; border: none; }
QTableView::item { border-bottom: 1px solid #E6E6E6; padding: 8px; }
QTableView::item:selected { background: white; color: #333333; }
QHeaderView::section { font-size: 12px; font-weight: bold; border: none; border-bottom: 1px solid #E6E6E6; background: white; }
#bottomWidget QLabel { font-size: 14px; font-weight: bold; color: #666666; }
)";

// The parent owns the new button, while the caller still has to place it in a layout. Both strings
// are read as Latin-1, which suits plain ASCII names and resource paths.
QPushButton* iconButton(QWidget* parent, const char* name, const char* icon, int width, int height)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(width, height);
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    return button;
}

}  // namespace

DiagnosticTemplateList::DiagnosticTemplateList(QWidget* parent)
    : CommonWidget<QDialog>(parent)
    , m_model(new QStandardItemModel(this))
{
    setObjectName(QStringLiteral("DiagnosticTemplateList"));
    resize(810, 520);
    setWindowTitle(QString());

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* rootView = new QWidget(this);
    rootView->setObjectName(QStringLiteral("rootView"));
    rootView->setStyleSheet(QString::fromLatin1(kStyle));
    outer->addWidget(rootView);
    auto* rootLayout = new QVBoxLayout(rootView);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    rootLayout->setSpacing(0);

    // The bar's colour comes from the window's style sheet.
    DialogTitleBarOptions titleOptions;
    titleOptions.logoName = QStringLiteral("logoLabel");
    titleOptions.closeName = QStringLiteral("closeButton");
    titleOptions.logo = DialogTitleBarOptions::Logo::BorderImageLabel;
    titleOptions.height = DialogTitleBarOptions::Height::Minimum;
    titleOptions.styledBackground = false;
    const DialogTitleBar titleBar = createDialogTitleBar(rootView, QString(), titleOptions);
    // retranslate() uses both pointers without a check, so the title bar has to deliver them.
    m_titleLabel = titleBar.title;
    m_closeButton = titleBar.close;
    rootLayout->addWidget(titleBar.bar);

    auto* contentWidget = new QWidget(rootView);
    contentWidget->setObjectName(QStringLiteral("contentWidget"));
    auto* contentLayout = new QVBoxLayout(contentWidget);
    contentLayout->setContentsMargins(20, 20, 20, 20);
    contentLayout->setSpacing(20);

    auto* searchRow = new QHBoxLayout();
    searchRow->setSpacing(30);
    auto* searchWidget = new QWidget(contentWidget);
    searchWidget->setObjectName(QStringLiteral("searchWidget"));
    searchWidget->setFixedSize(250, 30);
    auto* searchLayout = new QHBoxLayout(searchWidget);
    searchLayout->setContentsMargins(8, 0, 8, 0);
    auto* searchIcon = iconButton(searchWidget, "pushButton", ":/images/icon_patient_search.png", 16, 16);
    m_searchLineEdit = new CommonLineEdit(searchWidget);
    m_searchLineEdit->setObjectName(QStringLiteral("searchLineEdit"));
    m_searchLineEdit->setFixedHeight(30);
    searchLayout->addWidget(searchIcon);
    searchLayout->addWidget(m_searchLineEdit);
    m_addButton = iconButton(contentWidget, "addButton", ":/images/icon_exam_descadd.png", 24, 24);
    m_editButton = iconButton(contentWidget, "editButton", ":/images/icon_patient_modify.png", 24, 24);
    m_deleteButton = iconButton(contentWidget, "deleteButton", ":/images/icon_patient_delete.png", 24, 24);
    // Editing and deleting need a row and none is selected yet; the selection handler below
    // enables both buttons.
    m_editButton->setEnabled(false);
    m_deleteButton->setEnabled(false);
    searchRow->addWidget(searchWidget);
    searchRow->addStretch(1);
    searchRow->addWidget(m_addButton);
    searchRow->addWidget(m_editButton);
    searchRow->addWidget(m_deleteButton);
    contentLayout->addLayout(searchRow);

    m_tableView = new QTableView(contentWidget);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Keeps a double-click from opening a cell editor, since it is used to choose a template
    // instead.
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    contentLayout->addWidget(m_tableView, 1);

    auto* bottomWidget = new QWidget(contentWidget);
    bottomWidget->setObjectName(QStringLiteral("bottomWidget"));
    bottomWidget->setMinimumHeight(40);
    auto* bottomLayout = new QHBoxLayout(bottomWidget);
    bottomLayout->setContentsMargins(20, 5, 20, 5);
    bottomLayout->setSpacing(20);
    m_prevPageButton = iconButton(bottomWidget, "prevPageButton", ":/images/icon_prev.png", 30, 30);
    m_pageCombox = new QComboBox(bottomWidget);
    m_pageCombox->setObjectName(QStringLiteral("pageCombox"));
    // As wide as its widest page number beside the arrow: a fixed 30 px left
    // five for the number, which showed it cut (a "1" looked a serif glyph).
    m_pageCombox->setFixedHeight(25);
    // setTotalCount() refills the box, and this policy lets its width follow, for instance when 9
    // pages become 10.
    m_pageCombox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* pageWidget = new QWidget(bottomWidget);
    pageWidget->setObjectName(QStringLiteral("pageWidget"));
    pageWidget->setMaximumWidth(80);
    auto* pageLayout = new QHBoxLayout(pageWidget);
    m_slashLabel = new QLabel(pageWidget);
    m_slashLabel->setObjectName(QStringLiteral("slashLabel"));
    m_slashLabel->setAlignment(Qt::AlignCenter);
    m_totalPageLabel = new QLabel(pageWidget);
    m_totalPageLabel->setObjectName(QStringLiteral("totalPageLabel"));
    m_totalPageLabel->setAlignment(Qt::AlignCenter);
    pageLayout->addWidget(m_slashLabel);
    pageLayout->addWidget(m_totalPageLabel);
    m_nextPageButton = iconButton(bottomWidget, "nextPageButton", ":/images/icon_next.png", 30, 30);
    bottomLayout->addStretch(1);
    bottomLayout->addWidget(m_prevPageButton);
    bottomLayout->addWidget(m_pageCombox);
    bottomLayout->addWidget(pageWidget);
    bottomLayout->addWidget(m_nextPageButton);
    contentLayout->addWidget(bottomWidget);
    rootLayout->addWidget(contentWidget, 1);

    addWindowFlag(Qt::FramelessWindowHint);
    // A null agent just skips the corner and shadow settings.
    if (RoundedWindow::RoundedWindowAgent* agent = roundedWindowAgent()) {
        agent->setCornerStyle(1);
        agent->setCornerRadius(10);
        agent->setRoundedCorners(3);
        agent->setShadowMode(1);
        agent->setShadowSize(30);
        agent->setShadowColor(QColor(0, 0, 0, 100));
    }

    retranslate();
    // Has to come before the connection below, because setModel() installs the selection model
    // that the connection listens to.
    setUpTable();
    connect(m_tableView->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this]() {
        const bool selected = m_tableView->selectionModel()->hasSelection();
        m_editButton->setEnabled(selected);
        m_deleteButton->setEnabled(selected);
    });
    // Filled before the combo box's handler is connected, so this first entry does not send out a
    // page request.
    m_pageCombox->addItem(QStringLiteral("1"));
    m_totalPageLabel->setText(QStringLiteral("1"));
    updatePagerButtons();

    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::close);
    connect(m_addButton, &QPushButton::clicked, this, [this]() { emit addTemplate(); });
    connect(m_editButton, &QPushButton::clicked, this, [this]() {
        const QString id = selectedId();
        // An empty id means that no row is selected or that the row has no matching template;
        // nothing is sent then.
        if (!id.isEmpty())
            emit editTemplate(id);
    });
    connect(m_deleteButton, &QPushButton::clicked, this, [this]() {
        const QString id = selectedId();
        if (!id.isEmpty())
            emit deleteTemplate(id);
    });
    // The view shows m_model directly, without a proxy, so the view's row number is also the
    // model's.
    connect(m_tableView, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        const QString id = idAtRow(index.row());
        if (!id.isEmpty())
            emit onSetCurrentTemplate(id);
    });
    // Runs on every change of the text, so typing "abc" sends three requests. Each one starts at
    // the first page, since the old page number may not exist in the new result. The combo box and
    // arrows follow once setTotalCount() is called.
    connect(m_searchLineEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_keyword = text;
        m_currentPage = 0;
        emit onPageChanged(0, m_pageSize, m_keyword);
    });
    // Handles a page picked in the box. The entry "1" has index 0, so the index serves directly as
    // the zero-based page. An index of -1 means that the box has no current entry, which is not a
    // page to ask for.
    connect(m_pageCombox, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0)
            return;
        m_currentPage = index;
        updatePagerButtons();
        emit onPageChanged(m_currentPage, m_pageSize, m_searchLineEdit->text());
    });
    connect(m_prevPageButton, &QPushButton::clicked, this, [this]() {
        if (m_currentPage > 0)
            showPage(m_currentPage - 1);
    });
    connect(m_nextPageButton, &QPushButton::clicked, this, [this]() {
        if (m_currentPage < m_pageCount - 1)
            showPage(m_currentPage + 1);
    });
}

// Runs in the constructor and again for each fill, because clearing the model takes the labels and
// columns with it. On the later runs setModel() gets the model it already has and returns at once,
// so the selection model and the connection to it survive.
void DiagnosticTemplateList::setUpTable()
{
    m_headerLabels = QStringList{tr("Code"), tr("Diagnostic type"), tr("Description")};
    m_model->setHorizontalHeaderLabels(m_headerLabels);
    m_tableView->setModel(m_model);
    m_tableView->setAlternatingRowColors(true);
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableView->setShowGrid(false);
    m_tableView->setSortingEnabled(true);
    QHeaderView* header = m_tableView->horizontalHeader();
    header->setStretchLastSection(true);
    header->setSectionResizeMode(QHeaderView::Interactive);
    m_tableView->verticalHeader()->hide();
    m_tableView->setColumnWidth(0, 100);
    m_tableView->setColumnWidth(1, 150);
    m_tableView->setColumnWidth(2, 300);
}

void DiagnosticTemplateList::setTemplates(const QList<TemplateEntity>& templates)
{
    // A copy is kept because it is sorted here and idAtRow() looks templates up in it later.
    m_templates = templates;
    // Puts the newest first; the stable sort leaves templates with equal times in the order
    // received. It arranges just this list, so the order from one page to the next depends on what
    // the caller supplies.
    std::stable_sort(m_templates.begin(), m_templates.end(), [](const TemplateEntity& a, const TemplateEntity& b) {
        return parseDateTimeText(a.createdAt()) > parseDateTimeText(b.createdAt());
    });
    m_model->clear();
    // Sorting is switched on again while the model is empty, so the rows
    // keep the newest-first order until the user clicks a header.
    m_tableView->setSortingEnabled(false);
    // No column is marked as sorted, so a header clicked earlier has no effect on the new fill.
    m_tableView->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    setUpTable();
    for (int i = 0; i < m_templates.size(); ++i) {
        const TemplateEntity& entity = m_templates.at(i);
        QList<QStandardItem*> row;
        // The cells must follow the column order of the labels in setUpTable(): code, type,
        // description.
        for (const QString& text : {entity.code(), entity.type(), entity.description()}) {
            auto* item = new QStandardItem(text);
            item->setTextAlignment(Qt::AlignCenter);
            row << item;
        }
        // This is the position after the date sort, so it stays valid only while m_templates and
        // the model are replaced together.
        row.first()->setData(i, kIndexRole);
        m_model->appendRow(row);
    }
    // Clearing the model resets the selection without a selectionChanged signal, so the handler
    // does not disable these buttons.
    m_editButton->setEnabled(false);
    m_deleteButton->setEnabled(false);
}

void DiagnosticTemplateList::setTotalCount(int total)
{
    m_total = total;
    // Rounds up so that a partly filled last page counts: 21 templates at 10 per page give 2.1 and
    // so 3 pages. Integer division would have cut this to 2 before ceil() saw it.
    m_pageCount = int(std::ceil(double(total) / double(m_pageSize)));
    // No templates give zero pages, yet the pager still offers page 1 of 1.
    if (m_pageCount <= 0)
        m_pageCount = 1;
    m_totalPageLabel->setText(QString::number(m_pageCount));
    {
        // Without the blocker the refill would reach the page handler: the first entry added
        // becomes current, so m_currentPage would fall to 0 and a new request would go out in the
        // middle of the update.
        const QSignalBlocker blocker(m_pageCombox);
        m_pageCombox->clear();
        for (int page = 1; page <= m_pageCount; ++page) {
            m_pageCombox->addItem(QString::number(page));
            // Pages are counted from 1 and items from 0, so page 3 is item 2.
            m_pageCombox->setItemData(page - 1, Qt::AlignCenter, Qt::TextAlignmentRole);
        }
        // clear() dropped the choice, so it is set again from m_currentPage.
        m_pageCombox->setCurrentIndex(m_currentPage);
    }
    updatePagerButtons();
}

// Moves the pager without asking for data, for an owner that already has the page; showPage() is
// the counterpart that emits. A negative page changes nothing.
void DiagnosticTemplateList::setCurrentPage(int page)
{
    if (page < 0)
        return;
    m_currentPage = page;
    {
        const QSignalBlocker blocker(m_pageCombox);
        m_pageCombox->setCurrentIndex(page);
    }
    updatePagerButtons();
}

// With three pages, page 0 enables only the next button, page 1 both and page 2 only the previous
// one. A single page disables both.
void DiagnosticTemplateList::updatePagerButtons()
{
    m_prevPageButton->setEnabled(m_currentPage > 0);
    m_nextPageButton->setEnabled(m_currentPage < m_pageCount - 1);
}

void DiagnosticTemplateList::showPage(int page)
{
    m_currentPage = page;
    {
        // The page handler would emit onPageChanged as well; blocking it leaves the single request
        // at the end of this method.
        const QSignalBlocker blocker(m_pageCombox);
        m_pageCombox->setCurrentIndex(page);
    }
    updatePagerButtons();
    emit onPageChanged(m_currentPage, m_pageSize, m_searchLineEdit->text());
}

QString DiagnosticTemplateList::idAtRow(int row) const
{
    if (row < 0 || row >= m_model->rowCount())
        return QString();
    bool ok = false;
    // After a header click, view row 0 may hold the template at index 7. The number kept in the
    // row's first cell moves with the row and leads back to the right entry.
    const int index = m_model->item(row, 0)->data(kIndexRole).toInt(&ok);
    if (!ok || index < 0 || index >= m_templates.size())
        return QString();
    return m_templates.at(index).id();
}

QString DiagnosticTemplateList::selectedId() const
{
    // Single selection of whole rows yields at most one entry, so the first is the selected row.
    const QModelIndexList rows = m_tableView->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return QString();
    return idAtRow(rows.first().row());
}

void DiagnosticTemplateList::onLanguageChanged()
{
    retranslate();
    // Replaces just the labels instead of calling setUpTable(), so the rows, column widths and
    // sort order survive a language change.
    m_headerLabels = QStringList{tr("Code"), tr("Diagnostic type"), tr("Description")};
    m_model->setHorizontalHeaderLabels(m_headerLabels);
}

// Needs the widgets to exist, so the constructor calls it after building them. The column headers
// are set apart from it, since they belong to the model.
void DiagnosticTemplateList::retranslate()
{
    m_titleLabel->setText(tr("Diagnostic Template List"));
    m_closeButton->setToolTip(tr("Close"));
    m_searchLineEdit->setPlaceholderText(tr("search code,type,description"));
    m_addButton->setToolTip(tr("New template"));
    m_editButton->setToolTip(tr("Edit"));
    m_deleteButton->setToolTip(tr("Delete"));
    m_prevPageButton->setToolTip(tr("Previous page"));
    m_nextPageButton->setToolTip(tr("Next page"));
    m_slashLabel->setText(tr("/"));
}
