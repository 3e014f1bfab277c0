/*
 * Shows one page of patient records with search, paging and edit controls, and leaves loading and
 * changing the data to the listeners of its signals. Records come in through setPatients, which
 * stores them, fills the table and then brings paging and buttons in line. User actions go out as
 * signals that carry a zero-based page with the page size and search text, or the chosen patient.
 * Table row r must stay m_patients[r], because a click is turned back into a record by its row
 * number. Code that changes m_loading, m_currentPage or m_totalPages has to run the matching
 * update method afterwards.
 */
#include "modules/patient/LayeredPatientListDialog.h"

#include "app/CommonMessageBox.h"
#include "app/DateTimeText.h"
#include "app/DialogTitleBar.h"
#include "app/GlobalConfig.h"
#include "app/utils/Clock.h"
#include "modules/patient/BackToMainWatch.h"
#include "modules/patient/PatientStore.h"

#include <QAbstractItemView>
#include <QAbstractListModel>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QTimeZone>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The selectors work by object name, so they depend on the setObjectName calls in buildUi and on
// the names given to the title bar. Renaming a widget on one side only drops its style without any
// error.
const char kStyleSheet[] = R"(
#rootView { background: #F5F5F5; border: 1px solid #cccccc; border-top-left-radius: 10px; border-top-right-radius: 10px; }
#titleWidget { min-height: 40px; background: #3185C7; border-top-left-radius: 10px; border-top-right-radius: 10px; }
#titleLabel { color: white; font-weight: bold; font-size: 14px; }
#closeButton { background: transparent; border: none; }
#closeButton:hover { background: rgba(0, 0, 0, 0.3); }
#searchWidget { border: 1px solid black; border-radius: 15px; background: transparent; }
#searchLineEdit { font-size: 12px; border: none; background: transparent; }
#refreshButton, #addButton, #editButton, #deleteButton { background: transparent; border: none; }
#refreshButton:hover, #addButton:hover, #editButton:hover, #deleteButton:hover { background: #e8f0fe; }
#bottomWidget { min-height: 40px; }
#bottomWidget QLabel { color: #666666; font-size: 14px; font-weight: bold; }
#prevPageButton, #nextPageButton { background: transparent; border: none; }
#pageComboBox { border: 1px solid #CCCCCC; border-radius: 3px; font-size: 12px; }
#pageComboBox::drop-down { width: 0px; border: none; }
#pageComboBox::down-arrow { image: none; }
#pageComboBox QAbstractItemView { color: #333333; background: white; }
#pageComboBox QAbstractItemView::item:hover { background: #E6F0FF; }
#tableView { background: transparent; border: none; color: #333333; }
#tableView::item { border-bottom: 1px solid #B8B8B8; }
#tableView QHeaderView::section { border: none; border-bottom: 1px solid #B8B8B8; background: transparent; }
)";

// The parent must not be null: the fallback picture is taken from its style.
QPushButton* toolButton(QWidget* parent, const char* name, const QString& iconPath, const QString& tip,
                        QStyle::StandardPixmap fallback)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    // A QIcon made from a path is not null merely because the file is absent, so the list of
    // available sizes is what tells whether a picture was loaded.
    QIcon icon(iconPath);
    // A missing picture must not leave an empty square behind.
    if (icon.availableSizes().isEmpty())
        icon = parent->style()->standardIcon(fallback);
    button->setIcon(icon);
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(24, 24);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(tip);
    return button;
}

QPushButton* pageButton(QWidget* parent, const char* name, const QString& iconPath, const QString& tip)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(30, 30);
    button->setIcon(QIcon(iconPath));
    button->setIconSize(QSize(16, 30));
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(tip);
    return button;
}

// The six cell texts of a patient's row.
QStringList rowTexts(const PatientEntity& patient)
{
    // The order must match m_headerLabels in configureTable, since cells are placed by position
    // alone. The external id is shown as it is, while the other five go through helpers that
    // supply a placeholder or a default.
    return {patient.externalId(),
            LayeredPatientListDialog::patientDisplayName(patient),
            LayeredPatientListDialog::genderText(patient.gender()),
            LayeredPatientListDialog::ageText(patient.birthDate()),
            LayeredPatientListDialog::lastActivityText(patient.lastActivityAt()),
            LayeredPatientListDialog::physicianText(patient.createdBy())};
}

}  // namespace

// Row r reads "r + 1", centred. A clinic's cache can hold tens of thousands
// of pages: the texts are made when the selector asks for them, and a new
// page count only adds or removes rows at the end.
class LayeredPatientListDialog::PageNumbers final : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        // The list is flat: a valid parent is one of its rows, and rows have no children.
        return parent.isValid() ? 0 : m_pages;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() < 0 || index.row() >= m_pages)
            return QVariant();
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return QString::number(index.row() + 1);
        case Qt::TextAlignmentRole:
            return int(Qt::AlignCenter);
        default:
            return QVariant();
        }
    }

    // Resizes the list between the begin and end calls that Qt's model contract demands, so an
    // attached view never sees a count it was not told about. Going from 3 to 5 pages inserts rows
    // 3 to 4, going back removes the same two, and an equal count notifies nobody.
    void setPageCount(int pages)
    {
        pages = qMax(0, pages);
        if (pages > m_pages) {
            beginInsertRows(QModelIndex(), m_pages, pages - 1);
            m_pages = pages;
            endInsertRows();
        } else if (pages < m_pages) {
            beginRemoveRows(QModelIndex(), pages, m_pages - 1);
            m_pages = pages;
            endRemoveRows();
        }
    }

private:
    int m_pages = 0;
};

// A page usually replaces one of the same length: its texts go into the
// rows there are, and the views hear of it once, instead of every row being
// taken down and put up again (which also makes them lay the rows out anew).
class LayeredPatientListDialog::TableRows final : public QStandardItemModel
{
public:
    using QStandardItemModel::QStandardItemModel;

    // Brings the table to the given rows in three steps: cut the surplus, overwrite what is left,
    // append what is lacking. With 20 rows shown and 15 given, rows 15 to 19 go and 15 are
    // rewritten; with 10 shown and 12 given, 10 are rewritten and 2 appended.
    void showRows(const QList<QStringList>& rows)
    {
        if (rowCount() > rows.size())
            removeRows(int(rows.size()), rowCount() - int(rows.size()));
        const int kept = rowCount();
        if (kept > 0) {
            {
                // setText would send a change signal for each cell. The blocker lives in its own
                // scope because it must be gone before the single dataChanged below, which it
                // would otherwise swallow as well.
                const QSignalBlocker blocker(this);
                for (int row = 0; row < kept; ++row) {
                    const QStringList& cells = rows.at(row);
                    // item() returns null where no item was set, so a new row may not have more
                    // cells than the row it overwrites. This holds as rowTexts gives six cells for
                    // each patient.
                    for (int column = 0; column < cells.size(); ++column)
                        item(row, column)->setText(cells.at(column));
                }
            }
            emit dataChanged(index(0, 0), index(kept - 1, columnCount() - 1), {Qt::DisplayRole});
        }
        for (qsizetype row = kept; row < rows.size(); ++row) {
            QList<QStandardItem*> items;
            items.reserve(rows.at(row).size());
            for (const QString& cell : rows.at(row)) {
                auto* item = new QStandardItem(cell);
                item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
                item->setEditable(false);
                items.append(item);
            }
            // The model takes ownership of the items here.
            appendRow(items);
        }
    }
};

// The order of the steps matters: buildUi creates the widgets the others use, and configureTable
// gives the table its model, and with it the selection model that connectSignals attaches to. The
// first resize is only a starting size, as applyWindowSize replaces it at the end.
LayeredPatientListDialog::LayeredPatientListDialog(QWidget* parent)
    : AppDialog(parent)
    , m_ui(new Ui)
    , m_model(new TableRows(this))
{
    resize(1200, 640);
    buildUi();
    configureTable();
    connectSignals();
    updatePagination();
    updateButtonStates();
    setMovable(true);
    setRoundedFrame(1, 10, 1 | 2, true);
    enableShadow(QColor(0, 0, 0, 100));
    applyWindowSize();
}

LayeredPatientListDialog::~LayeredPatientListDialog()
{
    // Only the holder of the pointers is freed by hand; the widgets made in buildUi have Qt
    // parents and are destroyed with them.
    delete m_ui;
}

void LayeredPatientListDialog::buildUi()
{
    setWindowTitle(tr("Patient List"));
    setAttribute(Qt::WA_TranslucentBackground, false);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_ui->rootView = new QWidget(this);
    m_ui->rootView->setObjectName(QStringLiteral("rootView"));
    m_ui->rootView->setAttribute(Qt::WA_StyledBackground, true);
    outer->addWidget(m_ui->rootView);
    auto* root = new QVBoxLayout(m_ui->rootView);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // Title bar.
    DialogTitleBarOptions titleOptions;
    titleOptions.logoName = QStringLiteral("logoLabel");
    titleOptions.closeName = QStringLiteral("closeButton");
    titleOptions.height = DialogTitleBarOptions::Height::Minimum;
    titleOptions.margins = QMargins(10, 0, 0, 0);
    titleOptions.spacing = -1;  // the style's spacing
    const DialogTitleBar titleBar = createDialogTitleBar(m_ui->rootView, tr("Patient List"), titleOptions);
    m_ui->titleWidget = titleBar.bar;
    // The cast gives null if the title bar's logo is not a QLabel, so the pointer needs a test
    // before use.
    m_ui->logoLabel = qobject_cast<QLabel*>(titleBar.logo);
    m_ui->titleLabel = titleBar.title;
    m_ui->closeButton = titleBar.close;
    m_ui->closeButton->setToolTip(tr("Close"));
    root->addWidget(m_ui->titleWidget);

    // Tools and table.
    m_ui->contentWidget = new QWidget(m_ui->rootView);
    m_ui->contentWidget->setObjectName(QStringLiteral("contentWidget"));
    auto* content = new QVBoxLayout(m_ui->contentWidget);
    content->setContentsMargins(20, 20, 20, 0);
    content->setSpacing(20);
    auto* toolRow = new QHBoxLayout;
    toolRow->setSpacing(30);
    m_ui->searchWidget = new QWidget(m_ui->contentWidget);
    m_ui->searchWidget->setObjectName(QStringLiteral("searchWidget"));
    m_ui->searchWidget->setAttribute(Qt::WA_StyledBackground, true);
    m_ui->searchWidget->setFixedSize(250, 30);
    auto* searchRow = new QHBoxLayout(m_ui->searchWidget);
    searchRow->setContentsMargins(10, 0, 10, 0);
    searchRow->setSpacing(5);
    auto* searchIcon = new QLabel(m_ui->searchWidget);
    searchIcon->setFixedSize(16, 16);
    searchIcon->setScaledContents(true);
    searchIcon->setPixmap(QPixmap(QStringLiteral(":/images/icon_patient_search.png")));
    m_ui->searchLineEdit = new QLineEdit(m_ui->searchWidget);
    m_ui->searchLineEdit->setObjectName(QStringLiteral("searchLineEdit"));
    m_ui->searchLineEdit->setFixedHeight(30);
    m_ui->searchLineEdit->setPlaceholderText(tr("search patient name, ID"));
    searchRow->addWidget(searchIcon);
    searchRow->addWidget(m_ui->searchLineEdit, 1);
    toolRow->addWidget(m_ui->searchWidget);
    toolRow->addStretch(1);
    m_ui->refreshButton = toolButton(m_ui->contentWidget, "refreshButton", QStringLiteral(":/images/clinic/icon_refresh.png"),
                                     tr("Refresh"), QStyle::SP_BrowserReload);
    m_ui->addButton = toolButton(m_ui->contentWidget, "addButton", QStringLiteral(":/images/icon_patient_add.png"),
                                 tr("Add new patient"), QStyle::SP_FileDialogNewFolder);
    m_ui->editButton = toolButton(m_ui->contentWidget, "editButton", QStringLiteral(":/images/icon_patient_modify.png"),
                                  tr("Edit"), QStyle::SP_FileDialogDetailedView);
    m_ui->deleteButton = toolButton(m_ui->contentWidget, "deleteButton",
                                    QStringLiteral(":/images/icon_patient_delete.png"), tr("Delete"),
                                    QStyle::SP_TrashIcon);
    m_ui->editButton->setEnabled(false);
    m_ui->deleteButton->setEnabled(false);
    toolRow->addWidget(m_ui->refreshButton);
    toolRow->addWidget(m_ui->addButton);
    toolRow->addWidget(m_ui->editButton);
    toolRow->addWidget(m_ui->deleteButton);
    content->addLayout(toolRow);
    m_ui->tableView = new QTableView(m_ui->contentWidget);
    m_ui->tableView->setObjectName(QStringLiteral("tableView"));
    content->addWidget(m_ui->tableView, 1);
    root->addWidget(m_ui->contentWidget, 1);

    // Paging.
    m_ui->bottomWidget = new QWidget(m_ui->rootView);
    m_ui->bottomWidget->setObjectName(QStringLiteral("bottomWidget"));
    m_ui->bottomWidget->setMinimumHeight(40);
    auto* bottom = new QHBoxLayout(m_ui->bottomWidget);
    bottom->setContentsMargins(20, 5, 20, 5);
    bottom->setSpacing(20);
    bottom->addStretch(1);
    m_ui->prevPageButton =
        pageButton(m_ui->bottomWidget, "prevPageButton", QStringLiteral(":/images/icon_prev.png"), tr("Previous page"));
    m_ui->pageComboBox = new QComboBox(m_ui->bottomWidget);
    m_ui->pageComboBox->setObjectName(QStringLiteral("pageComboBox"));
    m_ui->pageComboBox->setMinimumSize(30, 20);
    m_ui->pageComboBox->setMaximumSize(30, 25);
    // The model starts with no pages; the constructor's updatePagination call fills it. It belongs
    // to the combo box and is destroyed with it.
    m_pageNumbers = new PageNumbers(m_ui->pageComboBox);
    m_ui->pageComboBox->setModel(m_pageNumbers);
    // Its size never depends on the page texts (the box is 30 wide), so
    // they are not all measured; the pop-up list lays its rows out from the
    // first one's height.
    m_ui->pageComboBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    if (auto* list = qobject_cast<QListView*>(m_ui->pageComboBox->view()))
        list->setUniformItemSizes(true);
    m_ui->pageComboBox->view()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_ui->pageComboBox->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_ui->pageWidget = new QWidget(m_ui->bottomWidget);
    m_ui->pageWidget->setObjectName(QStringLiteral("pageWidget"));
    m_ui->pageWidget->setMaximumWidth(80);
    auto* pageRow = new QHBoxLayout(m_ui->pageWidget);
    pageRow->setContentsMargins(0, 0, 0, 0);
    m_ui->slashLabel = new QLabel(QStringLiteral("/"), m_ui->pageWidget);
    m_ui->slashLabel->setObjectName(QStringLiteral("slashLabel"));
    m_ui->slashLabel->setAlignment(Qt::AlignCenter);
    m_ui->totalPageLabel = new QLabel(m_ui->pageWidget);
    m_ui->totalPageLabel->setObjectName(QStringLiteral("totalPageLabel"));
    m_ui->totalPageLabel->setAlignment(Qt::AlignCenter);
    pageRow->addWidget(m_ui->slashLabel);
    pageRow->addWidget(m_ui->totalPageLabel);
    m_ui->nextPageButton =
        pageButton(m_ui->bottomWidget, "nextPageButton", QStringLiteral(":/images/icon_next.png"), tr("Next page"));
    bottom->addWidget(m_ui->prevPageButton);
    bottom->addWidget(m_ui->pageComboBox);
    bottom->addWidget(m_ui->pageWidget);
    bottom->addWidget(m_ui->nextPageButton);
    root->addWidget(m_ui->bottomWidget);

    setStyleSheet(QString::fromLatin1(kStyleSheet));
}

void LayeredPatientListDialog::configureTable()
{
    // The labels also set the number of columns, which showRows uses for the range of its change
    // signal. A new column needs its text at the same place in rowTexts.
    m_headerLabels = {tr("ID"), tr("Patient name"), tr("Gender"), tr("Age"), tr("Last activity"), tr("Physician")};
    m_model->setHorizontalHeaderLabels(m_headerLabels);
    QTableView* table = m_ui->tableView;
    table->setModel(m_model);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Without edit triggers a double click opens no cell editor and is left to onRowActivated.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setTabKeyNavigation(false);
    table->setTextElideMode(Qt::ElideRight);
    // Sorting in the view would reorder the model's rows but not m_patients, and a click would
    // then pick another patient's record.
    table->setSortingEnabled(false);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setShowGrid(false);
    table->setAlternatingRowColors(false);
    table->verticalHeader()->hide();
    table->verticalHeader()->setMinimumSectionSize(35);
    table->verticalHeader()->setDefaultSectionSize(35);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    QPalette colours = table->palette();
    // Setting both groups keeps the selected row's colours the same when the window loses the
    // focus, for example while the delete question is open.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        colours.setColor(group, QPalette::Highlight, QColor(0xE8, 0xF0, 0xFE));
        colours.setColor(group, QPalette::HighlightedText, QColor(0x33, 0x33, 0x33));
    }
    table->setPalette(colours);
}

void LayeredPatientListDialog::connectSignals()
{
    // A search starts on Return only; typing alone sends no request.
    connect(m_ui->searchLineEdit, &QLineEdit::returnPressed, this, &LayeredPatientListDialog::onSearchSubmitted);
    connect(m_ui->refreshButton, &QPushButton::clicked, this, &LayeredPatientListDialog::onRefreshButtonClicked);
    connect(m_ui->addButton, &QPushButton::clicked, this, &LayeredPatientListDialog::onAddButtonClicked);
    connect(m_ui->editButton, &QPushButton::clicked, this, &LayeredPatientListDialog::onEditButtonClicked);
    connect(m_ui->deleteButton, &QPushButton::clicked, this, &LayeredPatientListDialog::onDeleteButtonClicked);
    connect(m_ui->closeButton, &QPushButton::clicked, this, &QWidget::close);
    // Both signals are needed: the buttons follow the current row, which can change without the
    // selection changing and the other way round. The selection model belongs to the model set in
    // configureTable, so setting another model later would leave these connections on the old one.
    connect(m_ui->tableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &LayeredPatientListDialog::updateButtonStates);
    connect(m_ui->tableView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &LayeredPatientListDialog::updateButtonStates);
    connect(m_ui->tableView, &QTableView::doubleClicked, this, &LayeredPatientListDialog::onRowActivated);
    // The lambdas do not check the range, as goToPage ignores a target before the first or past
    // the last page.
    connect(m_ui->prevPageButton, &QPushButton::clicked, this, [this]() { goToPage(m_currentPage - 1); });
    connect(m_ui->nextPageButton, &QPushButton::clicked, this, [this]() { goToPage(m_currentPage + 1); });
    // This signal also fires when code changes the index, which is why updatePagination blocks the
    // box while it sets it.
    connect(m_ui->pageComboBox, &QComboBox::currentIndexChanged, this, &LayeredPatientListDialog::onPageChosen);
}

// Takes 70 % of the available width and 65 % of the height, raised to at least 1100 by 590 and
// then capped at 40 pixels less than the screen. The cap comes last so that it wins on small
// screens: 1920 by 1080 gives 1344 by 702, while 1024 by 600 gives 984 by 560.
void LayeredPatientListDialog::applyWindowSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        resize(1200, 640);
        return;
    }
    const QRect available = screen->availableGeometry();
    int width = qMax(1100, int(0.7 * available.width()));
    width = qMin(width, available.width() - 40);
    int height = qMax(590, int(0.65 * available.height()));
    height = qMin(height, available.height() - 40);
    resize(width, height);
}

QString LayeredPatientListDialog::patientDisplayName(const PatientEntity& patient)
{
    // Trimming removes the joining space when one of the names is empty: an empty first name and
    // "Li" give "Li". Two empty names leave nothing, and the placeholder is shown.
    const QString name = (patient.firstName() + QLatin1Char(' ') + patient.lastName()).trimmed();
    return name.isEmpty() ? tr("Not Specified") : name;
}

QString LayeredPatientListDialog::genderText(const QString& gender)
{
    // Letter case is ignored but the word must match in full, so "FEMALE" is recognised while "f"
    // or a text with spaces around it is shown as not specified.
    const QString lower = gender.toLower();
    if (lower == QLatin1String("female"))
        return tr("Female");
    if (lower == QLatin1String("male"))
        return tr("Male");
    return tr("Not Specified");
}

// Counts full years: the difference of the years, less one while this year's birthday is still
// ahead. Someone born on 2000-02-29 is 22 on 2023-02-28 and 23 on 2023-03-01. Text that is not a
// valid yyyy-MM-dd date gives the placeholder.
QString LayeredPatientListDialog::ageText(const QString& birthDate)
{
    const QDate born = QDate::fromString(birthDate, QStringLiteral("yyyy-MM-dd"));
    if (!born.isValid())
        return tr("Not Specified");
    const QDate today = utils::Clock::today();
    int age = today.year() - born.year();
    QDate birthday(today.year(), born.month(), born.day());
    // Born on 29 February: in other years the birthday is 1 March.
    if (!birthday.isValid())
        birthday = QDate(today.year(), 3, 1);
    if (today < birthday)
        --age;
    // A birth date in the future would give a negative number and is shown as 0.
    return QString::number(qMax(0, age));
}

QString LayeredPatientListDialog::lastActivityText(const QString& lastActivityAt)
{
    const QDateTime when = parseDateTimeText(lastActivityAt);
    if (!when.isValid())
        return tr("Not Specified");
    // The conversion makes the text depend on the system's time zone, which is why rebuildRows
    // compares the zone too. A time of 23:30 UTC on 1 May reads 01:30 on 2 May in a zone two hours
    // ahead.
    return when.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString LayeredPatientListDialog::physicianText(const QString& createdBy)
{
    // An empty name and the word "unknown" in any letter case both show as a dash.
    const QString name = createdBy.trimmed();
    if (name.isEmpty() || name.compare(QLatin1String("unknown"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("-");
    return name;
}

// An administrator may change any record that has an id; other accounts only those whose creator
// id equals their own uid. A record without an id is refused first, even for an administrator.
bool LayeredPatientListDialog::canModifyPatient(const PatientEntity& patient)
{
    if (patient.id().isEmpty())
        return false;
    const UserAccount& account = GlobalConfig::instance().currentUserAccount();
    if (account.isAdmin)
        return true;
    return patient.createdById() == qint64(account.uid);
}

// Takes the records of one page together with the total over all pages, which is not the length of
// the list. The fields are set first because the three calls below read them; a negative total
// counts as 0. Receiving a page also ends the loading state for the paging, edit and delete
// buttons.
void LayeredPatientListDialog::setPatients(const QList<PatientEntity>& patients, int total)
{
    m_patients = patients;
    m_loading = false;
    m_totalCount = qMax(0, total);
    rebuildRows();
    updatePagination();
    updateButtonStates();
}

void LayeredPatientListDialog::setLoading(bool loading)
{
    m_loading = loading;
    // The casts give the braced list a single element type, which the loop needs. These four
    // widgets depend on the loading flag alone; the paging, edit and delete controls have further
    // conditions and are left to the two calls below.
    for (QWidget* widget : {static_cast<QWidget*>(m_ui->tableView), static_cast<QWidget*>(m_ui->searchLineEdit),
                            static_cast<QWidget*>(m_ui->refreshButton), static_cast<QWidget*>(m_ui->addButton)})
        widget->setEnabled(!loading);
    updatePageControls();
    updateButtonStates();
}

// Shows another page number without requesting that page. A negative value is ignored, and a value
// past the end is clamped to the total known at this moment, so when the total grows, setPatients
// has to come before this call.
void LayeredPatientListDialog::setCurrentPage(int page)
{
    if (page < 0)
        return;
    m_currentPage = page;
    updatePagination();
}

void LayeredPatientListDialog::setSearchText(const QString& text)
{
    // Text set by code is not announced as a change, and it starts no search, since only Return
    // does that.
    const QSignalBlocker blocker(m_ui->searchLineEdit);
    m_ui->searchLineEdit->setText(text);
}

void LayeredPatientListDialog::setStatusText(const QString& text)
{
    m_statusText = text;
    // The status is visible only as the table's tooltip; an empty text removes it.
    m_ui->tableView->setToolTip(text);
}

QStandardItemModel* LayeredPatientListDialog::model() const
{
    // Handed out as the base class because TableRows is defined in this source file. The dialog
    // stays the owner.
    return m_model;
}

void LayeredPatientListDialog::rebuildRows()
{
    // New rows take the selection and the current row with them.
    m_ui->tableView->selectionModel()->clear();

    // The list binder hands over the page after every change of the list's
    // state (the query, the loading flag, the rows), so most calls bring the
    // very records the table already shows. Their texts depend only on the
    // records, today's date (the age) and the time zone (the activity time):
    // with all three unchanged the table stays as it is.
    const QDate today = utils::Clock::today();
    const QByteArray zone = QTimeZone::systemTimeZoneId();
    // Comparing the model's own row count as well catches rows that were added or removed through
    // model(). The loop then stops at the first difference, and since it compares by position, the
    // same records in another order count as a change.
    bool same = today == m_shownOn && zone == m_shownZone && m_patients.size() == m_shownPatients.size()
                && m_model->rowCount() == m_patients.size();
    for (qsizetype row = 0; same && row < m_patients.size(); ++row)
        same = samePatientRecord(m_patients.at(row), m_shownPatients.at(row));
    if (same)
        return;
    // The snapshot is cheap, as a QList copy shares its data until one of the two lists is
    // modified.
    m_shownPatients = m_patients;
    m_shownOn = today;
    m_shownZone = zone;

    QList<QStringList> rows;
    rows.reserve(m_patients.size());
    // The list now shares its data with m_shownPatients; iterating without as_const would detach
    // it and copy all records.
    for (const PatientEntity& patient : std::as_const(m_patients))
        rows.append(rowTexts(patient));
    m_model->showRows(rows);
}

// Derives the page count from the total and puts the current page back into range. If the page
// size were 20, 41 records would make 3 pages, and a current page of 4 would become 2, the last
// one counted from zero. An empty list still has one page, so the upper bound never falls below 0.
void LayeredPatientListDialog::updatePagination()
{
    const int pages = int(std::ceil(double(m_totalCount) / double(kPageSize)));
    m_totalPages = pages >= 2 ? pages : 1;
    m_currentPage = qBound(0, m_currentPage, m_totalPages - 1);
    m_ui->totalPageLabel->setText(QString::number(m_totalPages));
    {
        // Adding or removing pages can move the box's index by itself, and setCurrentIndex does so
        // on purpose. Unblocked, either would reach onPageChosen and request a page nobody chose.
        // The count has to be set first, because an index outside the model cannot be selected.
        const QSignalBlocker blocker(m_ui->pageComboBox);
        m_pageNumbers->setPageCount(m_totalPages);
        m_ui->pageComboBox->setCurrentIndex(m_currentPage);
    }
    updatePageControls();
}

void LayeredPatientListDialog::updatePageControls()
{
    // With 3 pages, page 0 allows only "next", page 2 only "previous" and page 1 both; a single
    // page disables all three controls, as does loading.
    m_ui->pageComboBox->setEnabled(!m_loading && m_totalPages >= 2);
    m_ui->prevPageButton->setEnabled(!m_loading && m_currentPage >= 1);
    m_ui->nextPageButton->setEnabled(!m_loading && m_currentPage < m_totalPages - 1);
}

// Both arrow buttons and the page box end up here. The page number changes at once, before the
// records arrive, and the rows on screen stay until the listener calls setPatients. The search
// text is read from the box at the time of the request.
void LayeredPatientListDialog::goToPage(int target)
{
    if (target < 0 || target >= m_totalPages)
        return;
    m_currentPage = target;
    updatePagination();
    emit pageRequested(m_currentPage, kPageSize, m_ui->searchLineEdit->text());
}

void LayeredPatientListDialog::onPageChosen(int index)
{
    if (index < 0 || index >= m_totalPages || index == m_currentPage)
        return;
    goToPage(index);
}

void LayeredPatientListDialog::onSearchSubmitted()
{
    // A page number of the old result means nothing for a new search, so it starts at the first
    // page. The page count stays the old one until setPatients brings the new total.
    m_currentPage = 0;
    updatePagination();
    emit pageRequested(0, kPageSize, m_ui->searchLineEdit->text());
}

void LayeredPatientListDialog::onRefreshButtonClicked()
{
    // Asks for the page already shown through a signal of its own, so a listener can tell a reload
    // from a page change.
    emit refreshRequested(m_currentPage, kPageSize, m_ui->searchLineEdit->text());
}

void LayeredPatientListDialog::onAddButtonClicked()
{
    emit addRequested();
}

// Goes by the current index, not by the selection, and returns an empty record when there is none;
// callers test the id.
PatientEntity LayeredPatientListDialog::currentRowPatient() const
{
    const QModelIndex current = m_ui->tableView->selectionModel()->currentIndex();
    // The upper bound matters while setPatients runs: m_patients is already the new page when
    // clearing the selection triggers updateButtonStates, and the old current row may lie past its
    // end.
    if (!current.isValid() || current.row() >= m_patients.size())
        return PatientEntity();
    return m_patients.at(current.row());
}

void LayeredPatientListDialog::updateButtonStates()
{
    const PatientEntity patient = currentRowPatient();
    // The loading flag is part of the condition, so that a row cannot be edited or deleted while
    // its page is about to be replaced.
    const bool modifiable = !m_loading && !patient.id().isEmpty() && canModifyPatient(patient);
    m_ui->editButton->setEnabled(modifiable);
    // The patient whose workspace is open cannot be deleted from here.
    const bool openInWorkspace = patient.id() == GlobalConfig::instance().currentPatientInfo().id();
    m_ui->deleteButton->setEnabled(modifiable && !openInWorkspace);
}

void LayeredPatientListDialog::onEditButtonClicked()
{
    const PatientEntity patient = currentRowPatient();
    if (!patient.id().isEmpty())
        emit editRequested(patient.id());
}

void LayeredPatientListDialog::onDeleteButtonClicked()
{
    // A copy is taken before the question opens, so the id sent later is that of the patient the
    // user was asked about, even if the page is replaced meanwhile.
    const PatientEntity patient = currentRowPatient();
    if (patient.id().isEmpty())
        return;
    // A return to the home screen while the question is open ends the box
    // with the result of the "Delete" button; it deletes nothing.
    const BackToMainWatch backToMain;
    // A take-over or sign-out closes and deletes this list while the
    // question is open.
    const QPointer<LayeredPatientListDialog> self(this);
    const int answer = CommonMessageBox::question(
        this, tr("Delete"),
        tr("All data under this patient will be deleted permanently.\nMake sure you want to continue deleting?"),
        tr("Cancel"), tr("Delete"), 12);
    // RejectButton stands for "Delete" here, so it is the confirmation and any other result leaves
    // the patient alone. The self test comes first because the signal may only be sent from a list
    // that still exists.
    if (self && answer == CommonMessageBox::RejectButton && !backToMain.fired())
        emit deleteRequested(patient.id());
}

void LayeredPatientListDialog::onRowActivated(const QModelIndex& index)
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_patients.size())
        return;
    // A double click sends the whole record and not just its id, and it does not depend on the
    // right to modify the patient.
    emit examRequested(m_patients.at(index.row()));
}
