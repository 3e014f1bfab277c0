/*
 * Builds the account dialog, fills its table and turns clicks into signals, without fetching or
 * changing an account itself. setUsers() replaces the rows and recomputes the pages, while a
 * user's page choice or search text leaves as onPageChanged. The page box is the hub of paging:
 * the arrow buttons move its index, and its index signal does the rest. Code that sets the box
 * from data blocks that signal, so showing a page does not request it again. The table rows and
 * m_rows must stay in the same order, since clicks are resolved by row number.
 */
#include "modules/user/UserManagementWidget.h"

#include "app/DialogTitleBar.h"

#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The parent owns the button. The object name lets style sheets and findChild() address it.
QPushButton* iconButton(QWidget* parent, const char* name, const QString& icon, const QString& tip)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(24, 24);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(tip);
    return button;
}

}  // namespace

UserManagementWidget::UserManagementWidget(QWidget* parent)
    : AppDialog(parent)
    , m_ui(new Ui)
    , m_model(new QStandardItemModel(this))
{
    setMovable(true);
    setRoundedFrame(1, 10, 1 | 2, true);
    enableShadow(QColor(0, 0, 0, 100));
    resize(800, 485);
    // The widgets must exist before updatePaging(), which writes to the page label, the page box
    // and the arrow buttons.
    buildUi();
    updatePaging();
}

UserManagementWidget::~UserManagementWidget()
{
    // Frees only the struct of pointers; the widgets in it are children of the dialog and go with
    // it.
    delete m_ui;
}

void UserManagementWidget::buildUi()
{
    setWindowTitle(tr("User Management"));
    DialogTitleBarOptions titleOptions = blueDialogTitleBarOptions();
    titleOptions.closeName = QStringLiteral("closeButton");
    const TitledWindowLayout frame = layOutTitledWindow(this, tr("User Management"), titleOptions);
    m_ui->titleLabel = frame.titleBar.title;
    m_ui->closeButton = frame.titleBar.close;
    m_ui->closeButton->setToolTip(tr("Close"));
    QVBoxLayout* layout = frame.body;

    auto* toolRow = new QHBoxLayout;
    auto* searchIcon = new QLabel(this);
    searchIcon->setFixedSize(16, 16);
    searchIcon->setPixmap(QPixmap(QStringLiteral(":/images/icon_patient_search.png")));
    m_ui->searchLineEdit = new QLineEdit(this);
    m_ui->searchLineEdit->setObjectName(QStringLiteral("searchLineEdit"));
    m_ui->searchLineEdit->setPlaceholderText(tr("search name"));
    m_ui->addButton = iconButton(this, "addButton", QStringLiteral(":/images/icon_patient_add.png"), tr("New user"));
    m_ui->editButton = iconButton(this, "editButton", QStringLiteral(":/images/icon_patient_modify.png"), tr("Edit"));
    m_ui->deleteButton =
        iconButton(this, "deleteButton", QStringLiteral(":/images/icon_patient_delete.png"), tr("Delete"));
    // Nothing is selected at the start; updateButtonStates() enables the two buttons once a row
    // is.
    m_ui->editButton->setEnabled(false);
    m_ui->deleteButton->setEnabled(false);
    toolRow->addWidget(searchIcon);
    toolRow->addWidget(m_ui->searchLineEdit, 1);
    toolRow->addWidget(m_ui->addButton);
    toolRow->addWidget(m_ui->editButton);
    toolRow->addWidget(m_ui->deleteButton);
    layout->addLayout(toolRow);

    // The order of these headings must match the cells built in setUsers().
    m_model->setHorizontalHeaderLabels({tr("User account"), tr("First name"), tr("Last name"), tr("Is admin"),
                                        tr("Status"), tr("Create date")});
    m_ui->tableView = new QTableView(this);
    m_ui->tableView->setObjectName(QStringLiteral("tableView"));
    m_ui->tableView->setModel(m_model);
    m_ui->tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_ui->tableView->setAlternatingRowColors(true);
    m_ui->tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_ui->tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Sorting would reorder the model but not m_rows, and a click would then resolve to another
    // account.
    m_ui->tableView->setSortingEnabled(false);
    m_ui->tableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_ui->tableView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_ui->tableView->verticalHeader()->hide();
    m_ui->tableView->horizontalHeader()->setStretchLastSection(true);
    // Five widths for six columns: the last one, the create date, stretches over the rest.
    const int widths[] = {130, 120, 120, 70, 100};
    for (int column = 0; column < 5; ++column)
        m_ui->tableView->setColumnWidth(column, widths[column]);
    layout->addWidget(m_ui->tableView, 1);

    auto* pageRow = new QHBoxLayout;
    m_ui->prevPageButton =
        iconButton(this, "prevPageButton", QStringLiteral(":/images/icon_prev.png"), tr("Previous page"));
    m_ui->pageComboBox = new QComboBox(this);
    m_ui->pageComboBox->setObjectName(QStringLiteral("pageComboBox"));
    auto* slash = new QLabel(QStringLiteral("/"), this);
    m_ui->labelPage = new QLabel(this);
    m_ui->labelPage->setObjectName(QStringLiteral("labelPage"));
    m_ui->nextPageButton = iconButton(this, "nextPageButton", QStringLiteral(":/images/icon_next.png"), tr("Next page"));
    pageRow->addStretch(1);
    pageRow->addWidget(m_ui->prevPageButton);
    pageRow->addWidget(m_ui->pageComboBox);
    pageRow->addWidget(slash);
    pageRow->addWidget(m_ui->labelPage);
    pageRow->addWidget(m_ui->nextPageButton);
    layout->addLayout(pageRow);

    connect(m_ui->closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(m_ui->addButton, &QPushButton::clicked, this, &UserManagementWidget::addUser);
    connect(m_ui->editButton, &QPushButton::clicked, this, &UserManagementWidget::onEditbuttonclicked);
    connect(m_ui->deleteButton, &QPushButton::clicked, this, &UserManagementWidget::onDeleteButtonClicked);
    connect(m_ui->searchLineEdit, &QLineEdit::textChanged, this, &UserManagementWidget::onSearchLineEditTextChanged);
    // The selection model exists only after setModel(), so this connection has to come later.
    // Setting another model would replace the selection model and lose the connection.
    connect(m_ui->tableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &UserManagementWidget::updateButtonStates);
    connect(m_ui->pageComboBox, &QComboBox::currentIndexChanged, this, &UserManagementWidget::onPageChosen);
    // The button emits no page signal itself. From page 2 it sets m_currentPage to 1 and moves the
    // box, whose index change runs onPageChosen() and so emits onPageChanged once.
    connect(m_ui->prevPageButton, &QPushButton::clicked, this, [this]() {
        if (m_currentPage > 0) {
            --m_currentPage;
            m_ui->pageComboBox->setCurrentIndex(m_currentPage);
        }
        updatePageButtons();
    });
    connect(m_ui->nextPageButton, &QPushButton::clicked, this, [this]() {
        // Pages count from 0, so with 5 pages the last is 4 and the step is refused there.
        if (m_currentPage < m_pageCount - 1) {
            ++m_currentPage;
            m_ui->pageComboBox->setCurrentIndex(m_currentPage);
        }
        updatePageButtons();
    });
}

void UserManagementWidget::setUsers(const QList<UserListItem>& items, int total)
{
    m_rows = items;
    m_total = total;
    // Removes the rows but keeps the headings, which clear() would drop as well.
    m_model->removeRows(0, m_model->rowCount());
    for (const UserListItem& item : items) {
        // 0 is no time: the reply had none, or none that could be read.
        const QDateTime created =
            item.createdAt > 0 ? QDateTime::fromSecsSinceEpoch(item.createdAt).toLocalTime() : QDateTime();
        // The suffix is for display only; m_rows keeps the plain account name.
        QString account = item.account;
        if (item.reserved)
            account += tr(" (reserved)");
        // Any status other than "inactive", in whatever case, is shown as active, an empty one
        // included.
        const QStringList cells{
            account,
            item.firstName,
            item.lastName,
            item.admin ? QStringLiteral("√") : QStringLiteral("×"),
            item.status.compare(QLatin1String("inactive"), Qt::CaseInsensitive) == 0 ? tr("Inactive") : tr("Active"),
            created.isValid() ? created.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString()};
        QList<QStandardItem*> row;
        for (const QString& cell : cells) {
            auto* standardItem = new QStandardItem(cell);
            standardItem->setTextAlignment(Qt::AlignCenter);
            row.append(standardItem);
        }
        m_model->appendRow(row);
    }
    updatePaging();
    // The old selection went with the old rows, so the edit and delete buttons are worked out
    // anew.
    updateButtonStates();
}

void UserManagementWidget::updatePaging()
{
    // Rounds up: with 10 rows a page, 41 accounts give (41 + 9) / 10 = 5 pages and 40 give 4. No
    // accounts give 0, which is raised to 1 so the box has an entry.
    m_pageCount = (m_total + m_pageSize - 1) / m_pageSize;
    if (m_pageCount < 1)
        m_pageCount = 1;
    m_ui->labelPage->setText(QString::number(m_pageCount));
    {
        // Clearing and refilling the box changes its index. Unblocked, that would run
        // onPageChosen() and request a page in the middle of showing one.
        const QSignalBlocker blocker(m_ui->pageComboBox);
        m_ui->pageComboBox->clear();
        for (int page = 1; page <= m_pageCount; ++page) {
            m_ui->pageComboBox->addItem(QString::number(page));
            m_ui->pageComboBox->setItemData(page - 1, int(Qt::AlignCenter), Qt::TextAlignmentRole);
        }
        if (m_currentPage < 0)
            m_currentPage = 0;
        if (m_currentPage < m_ui->pageComboBox->count())
            m_ui->pageComboBox->setCurrentIndex(m_currentPage);
    }
    updatePageButtons();
}

// On a single page both buttons are off.
void UserManagementWidget::updatePageButtons()
{
    m_ui->prevPageButton->setEnabled(m_currentPage > 0);
    m_ui->nextPageButton->setEnabled(m_currentPage < m_pageCount - 1);
}

void UserManagementWidget::setCurrentPage(int page)
{
    // A negative page is taken as the first.
    m_currentPage = page < 0 ? 0 : page;
    {
        const QSignalBlocker blocker(m_ui->pageComboBox);
        if (m_currentPage < m_ui->pageComboBox->count())
            m_ui->pageComboBox->setCurrentIndex(m_currentPage);
    }
    updatePageButtons();
}

void UserManagementWidget::onPageChosen(int index)
{
    // A combo box reports -1 when it has no current entry, which is not a page.
    if (index < 0)
        return;
    m_currentPage = index;
    // The search text goes along, so turning pages stays within the current search.
    emit onPageChanged(m_currentPage, m_pageSize, m_ui->searchLineEdit->text());
    updatePageButtons();
}

// Runs at each change of the text, so fast typing sends many requests; when they go to the
// coordinator, it keeps just the newest while a fetch runs.
void UserManagementWidget::onSearchLineEditTextChanged(const QString& text)
{
    emit onPageChanged(m_currentPage, m_pageSize, text);
}

// Runs on a change of selection and after new rows. Editing needs a selected row that is not
// reserved; deleting also needs an account other than "Admin".
void UserManagementWidget::updateButtonStates()
{
    const QModelIndexList selected = m_ui->tableView->selectionModel()->selectedRows();
    const bool hasRow = !selected.isEmpty();
    m_ui->editButton->setEnabled(hasRow);
    m_ui->deleteButton->setEnabled(hasRow);
    if (!hasRow)
        return;
    const int row = selected.first().row();
    // The bounds are tested because setUsers() replaces m_rows before the model, so for a moment a
    // selected row may lie beyond the new list.
    if (row >= 0 && row < m_rows.size() && m_rows.at(row).reserved) {
        // The server's own service account is shown but never changed here.
        m_ui->editButton->setEnabled(false);
        m_ui->deleteButton->setEnabled(false);
        return;
    }
    // Compares the displayed text exactly, including case. Such an account can still be edited.
    if (m_model->index(row, 0).data().toString() == QLatin1String("Admin"))
        m_ui->deleteButton->setEnabled(false);
}

void UserManagementWidget::onEditbuttonclicked()
{
    // A public slot can be called without the button, so the row and the reserved mark are tested
    // again here. The signal carries the account id, not the row, and comes last because its
    // handler may close this dialog.
    const QModelIndex index = m_ui->tableView->currentIndex();
    if (!index.isValid() || index.row() >= m_rows.size() || m_rows.at(index.row()).reserved)
        return;
    emit editUser(m_rows.at(index.row()).id);
}

void UserManagementWidget::onDeleteButtonClicked()
{
    const QModelIndex index = m_ui->tableView->currentIndex();
    if (!index.isValid() || index.row() >= m_rows.size() || m_rows.at(index.row()).reserved)
        return;
    emit deleteUser(m_rows.at(index.row()).id);
}
