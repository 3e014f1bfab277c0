/*
 * Shows the Database Manager window with its storage, backup, transfer and archive pages, and
 * reports what the user wants through signals, while the results come back through its slots. Only
 * the move of the database folder is run from here: a worker thread does it, and progress and
 * result return to the GUI thread. The lists are paged by the other side: a pager merely asks for
 * a page, and the page shown changes when the new list arrives. Starting an archive needs a
 * preview for the chosen age first; its dates and token are then handed to the wizard. The window
 * deletes itself on close, so code that opens a modal box checks a weak pointer before it goes on.
 */
#include "modules/backup/DatabaseManagerWidget.h"

#include "app/AppSettings.h"
#include "app/CommonMessageBox.h"
#include "app/ShownNumbers.h"
#include "app/utils/UserLogManager.h"
#include "modules/backup/ArchiveFlowDialog.h"
#include "modules/backup/BackupDialogFrame.h"
#include "modules/backup/BackupFileDialogs.h"
#include "modules/backup/BackupVolume.h"
#include "modules/backup/DatabaseBackupProgress.h"
#include "network/LocalServerManager.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTextLayout>
#include <QTableView>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <functional>

namespace {

// Sizes are counted in steps of 1024 although they are shown as KB, MB and GB.
constexpr qint64 kKiB = 1024;
constexpr qint64 kMiB = 1048576;
constexpr qint64 kGiB = 1073741824;

// The name of a dynamic property, not of a model role: each restore button carries the id of its
// backup under it.
const char* const kItemRole = "backupItem";

QMutex& runnerMutex()
{
    // A local static is built at the first call, so the order in which static objects of different
    // files are built does not matter.
    static QMutex mutex;
    return mutex;
}

DatabaseManagerWidget::MoveRunner& installedRunner()
{
    // Empty until setMoveRunner fills it, which stands for the real move. Read and write it only
    // while holding runnerMutex.
    static DatabaseManagerWidget::MoveRunner runner;
    return runner;
}

// Runs on a pool thread. The runner is copied under the lock and called after the lock is
// released; otherwise a long move would block setMoveRunner until it ended.
DatabasePathMigration::Result runMove(const DatabasePathMigration::Request& request)
{
    DatabaseManagerWidget::MoveRunner runner;
    {
        QMutexLocker lock(&runnerMutex());
        runner = installedRunner();
    }
    return runner ? runner(request) : DatabasePathMigration::run(request);
}

const QString kProgressStyle = QStringLiteral(
    "QProgressBar{border:none;border-radius:7px;background:#E0E0E0;text-align:center;}"
    "QProgressBar::chunk{background:#3185C7;border-radius:7px;}");

const QString kPathLabelStyle =
    QStringLiteral("font-size:14px;color:#333333;border:1px solid black;border-radius:3px;padding:0 6px;");

const QString kPendingStepStyle = QStringLiteral("color: #666666; font-size: 14px; font-weight: normal;");
const QString kDoneStepStyle = QStringLiteral("color: #3185C7; font-size: 14px; font-weight: normal;");
// The mask has the same length for every password, so it does not show how long the real one is.
const QString kMaskedPassword = QStringLiteral("......");
// Must agree with the order of the headings in setUpArchiveTable, as setArchiveHistory puts the
// password cell into this column.
constexpr int kArchivePasswordColumn = 4;

// Calls back when the widget it watches changes its width.
class ResizeWatch : public QObject
{
public:
    // The parent owns the watch, so both go together. The caller must still install it as an event
    // filter on the widget.
    ResizeWatch(QObject* parent, std::function<void()> onWidthChange)
        : QObject(parent)
        , m_onWidthChange(std::move(onWidthChange))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) {
            const auto* resize = static_cast<QResizeEvent*>(event);
            // Changes in height are left out on purpose: the callback refits the password, which
            // may set a new row height and thereby resize the cell again. Reacting to that would
            // make the two call each other.
            if (resize->size().width() != resize->oldSize().width())
                m_onWidthChange();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onWidthChange;
};
const QString kPasswordLabelStyle =
    QStringLiteral("font-size: 14px; font-weight: normal; color: #333333; background: transparent;");
const QString kHideIcon = QStringLiteral(":/images/icon_archive_password_hide.png");
const QString kShowIcon = QStringLiteral(":/images/icon_archive_password_show.png");
const QString kPasswordButtonStyle =
    QStringLiteral("QToolButton { border: none; background: transparent; padding: 0px; }");

QProgressBar* makeProgressBar(QWidget* parent, const QString& name)
{
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(name);
    bar->setMaximumSize(480, 14);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setAlignment(Qt::AlignCenter);
    bar->setStyleSheet(kProgressStyle);
    // Stays hidden until an operation has something to show.
    bar->hide();
    return bar;
}

QPushButton* makeTransferButton(QWidget* parent, const QString& name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setMinimumSize(180, 36);
    button->setStyleSheet(QStringLiteral(
        "QPushButton{background:white;border:1px solid #3185C7;border-radius:6px;font-size:16px;color:#3185C7;"
        "padding:0 10px;}"
        "QPushButton:hover,QPushButton:checked{background:#3185C7;color:white;}"));
    return button;
}

}  // namespace

// The widgets of the four pages, by the names the pages use.
struct DatabaseManagerWidget::Form
{
    QWidget* rootView = nullptr;
    QLabel* titleLabel = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnTab1 = nullptr;
    QPushButton* btnTab2 = nullptr;
    QPushButton* btnTab3 = nullptr;
    QPushButton* btnTab4 = nullptr;
    QStackedWidget* stackedWidget = nullptr;
    QWidget* pageStorage = nullptr;
    QWidget* pageBackup = nullptr;
    QWidget* pageTransfer = nullptr;
    QWidget* pageArchive = nullptr;

    // storage
    QLabel* labelDatabaseDir = nullptr;
    QPushButton* btnChoseDatabaseDir = nullptr;
    QCheckBox* isAutoBackupCheckbox = nullptr;
    QLabel* labelBackupDir = nullptr;
    QPushButton* btnChoseBackupDir = nullptr;
    QLabel* labelInfo = nullptr;
    QProgressBar* databaseCopyProgress = nullptr;
    QLabel* labelDatabaseCopy = nullptr;
    // This icon and the two of the transfer page share one rule: unchecked is success, checked is
    // failure.
    QPushButton* databaseCopySuccessButton = nullptr;

    // backup
    QTableView* tableView = nullptr;
    // The parts of a pager are filled in by buildPager; fillPager then sets their values.
    Pager backupPager;

    // transfer
    QPushButton* btnExportDatabase = nullptr;
    QProgressBar* exportProgress = nullptr;
    QLabel* labelExport = nullptr;
    QPushButton* exportSuccessButton = nullptr;
    QPushButton* btnImportDatabase = nullptr;
    QProgressBar* importProgress = nullptr;
    QLabel* labelImport = nullptr;
    QPushButton* importSuccessButton = nullptr;

    // archive
    QComboBox* archiveMonthsCombo = nullptr;
    QLabel* labelArchiveBeforeDate = nullptr;
    QLineEdit* editArchivePath = nullptr;
    QPushButton* btnChooseArchiveDir = nullptr;
    QLabel* labelArchiveAnalysisTitle = nullptr;
    // In the order shown on the page. Each label keeps its plain text in the property "baseText",
    // since its visible text also carries a mark.
    QList<QLabel*> stepLabels;
    QLabel* labelArchiveMessage = nullptr;
    QPushButton* btnStartArchive = nullptr;
    QTableView* archiveTableView = nullptr;
    Pager archivePager;
};

void DatabaseManagerWidget::setMoveRunner(MoveRunner runner)
{
    // A move that already runs has its own copy of the runner, so a change counts from the next
    // move on.
    QMutexLocker lock(&runnerMutex());
    installedRunner() = std::move(runner);
}

QString DatabaseManagerWidget::formatSize(qint64 bytes)
{
    // The largest unit that gives at least 1 is taken: 1023 bytes stay "1023 B", 1536 bytes are
    // 1.5 KB and 1572864 bytes are 1.5 MB, with two decimals above plain bytes. The size 0 gives
    // "0 B".
    if (bytes >= kGiB)
        return tr("%1 GB").arg(ShownNumbers::decimal(double(bytes) / double(kGiB), 2));
    if (bytes >= kMiB)
        return tr("%1 MB").arg(ShownNumbers::decimal(double(bytes) / double(kMiB), 2));
    if (bytes < kKiB)
        return tr("%1 B").arg(QString::number(bytes));
    return tr("%1 KB").arg(ShownNumbers::decimal(double(bytes) / double(kKiB), 2));
}

DatabaseManagerWidget::DatabaseManagerWidget(QWidget* parent)
    : AppDialog(parent)
    , m_form(new Form)
{
    setObjectName(QStringLiteral("DatabaseManagerWidget"));
    // Closing deletes the window, and it can be closed while a modal box opened from here is still
    // up. Each method that goes on after such a box therefore looks at a QPointer to itself before
    // it uses a member.
    setAttribute(Qt::WA_DeleteOnClose);
    m_navigation = new QButtonGroup(this);
    m_backupModel = new QStandardItemModel(0, 5, this);
    m_archiveModel = new QStandardItemModel(0, 6, this);

    // The order matters: the tables need the views made in buildFrame and the models made above.
    // The signals are connected last, so that filling the combo boxes during the build does not
    // already send requests.
    buildFrame();
    setFixedSize(1100, 540);
    setRoundedFrame(1, 10, 15, true);
    enableShadow(QColor(0, 0, 0, 100));
    setMovable(true);
    setUpBackupTable();
    setUpArchiveTable();
    connectWidgets();
}

DatabaseManagerWidget::~DatabaseManagerWidget()
{
    // Frees only the struct of pointers. The widgets themselves are children of the window and are
    // destroyed with it.
    delete m_form;
}

// ---- frame and pages ----------------------------------------------------------

void DatabaseManagerWidget::buildFrame()
{
    Form& f = *m_form;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    f.rootView = new QWidget(this);
    f.rootView->setObjectName(QStringLiteral("rootView"));
    f.rootView->setAttribute(Qt::WA_StyledBackground, true);
    f.rootView->setStyleSheet(
        QStringLiteral("#rootView{\n\tbackground : white;\n\tborder-radius : 10px;\n\tborder : 1px solid #cccccc;\n}"));
    outer->addWidget(f.rootView);
    auto* column = new QVBoxLayout(f.rootView);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const DialogTitleBar title = createDialogTitleBar(f.rootView, tr("Database"), backupTitleBarOptions(true));
    f.titleLabel = title.title;
    f.btnClose = title.close;
    f.btnClose->setToolTip(tr("Close"));
    column->addWidget(title.bar);

    auto* tabBar = new QWidget(f.rootView);
    tabBar->setObjectName(QStringLiteral("tabBar"));
    tabBar->setStyleSheet(QStringLiteral(
        "QPushButton{border-image:url(:/images/icon_tab.png);color:black;font-size:14px;padding-left:5px;"
        "padding-right:20px;}"
        "QPushButton:checked{border-image:url(:/images/icon_tab_checked.png);color:white;}"));
    auto* tabRow = new QHBoxLayout(tabBar);
    tabRow->setContentsMargins(10, 10, 10, 0);
    tabRow->setSpacing(0);
    auto makeTab = [&](const QString& name, const QString& text, int minWidth) {
        auto* button = new QPushButton(text, tabBar);
        button->setObjectName(name);
        button->setCheckable(true);
        button->setMinimumWidth(minWidth);
        button->setFixedHeight(30);
        tabRow->addWidget(button);
        return button;
    };
    f.btnTab1 = makeTab(QStringLiteral("btnTab1"), tr("Database storage"), 150);
    f.btnTab2 = makeTab(QStringLiteral("btnTab2"), tr("Database backup"), 120);
    f.btnTab3 = makeTab(QStringLiteral("btnTab3"), tr("Database transfer"), 120);
    f.btnTab4 = makeTab(QStringLiteral("btnTab4"), tr("Database archive"), 120);
    tabRow->addStretch(1);
    f.btnTab1->setChecked(true);
    column->addWidget(tabBar);
    auto* line = new QWidget(f.rootView);
    line->setObjectName(QStringLiteral("tabLine"));
    line->setFixedHeight(2);
    line->setAttribute(Qt::WA_StyledBackground, true);
    line->setStyleSheet(QStringLiteral("background:#3185C7;"));
    auto* lineRow = new QHBoxLayout;
    lineRow->setContentsMargins(10, 0, 10, 0);
    lineRow->addWidget(line);
    column->addLayout(lineRow);

    f.stackedWidget = new QStackedWidget(f.rootView);
    f.stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    f.stackedWidget->setStyleSheet(QStringLiteral("#stackedWidget{background:transparent;}"));
    // The pages are built without a parent; adding them to the stacked widget gives them their
    // owner.
    f.pageStorage = buildStoragePage();
    f.pageBackup = buildBackupPage();
    f.pageTransfer = buildTransferPage();
    f.pageArchive = buildArchivePage();
    f.stackedWidget->addWidget(f.pageStorage);
    f.stackedWidget->addWidget(f.pageBackup);
    f.stackedWidget->addWidget(f.pageTransfer);
    f.stackedWidget->addWidget(f.pageArchive);
    column->addWidget(f.stackedWidget, 1);

    m_navigation->setExclusive(true);
    // The ids are the cases of the switch in connectWidgets. That switch runs on a click only, not
    // on setChecked, so code that changes the page itself must set both the tab and the current
    // page.
    m_navigation->addButton(f.btnTab1, 0);
    m_navigation->addButton(f.btnTab2, 1);
    m_navigation->addButton(f.btnTab3, 2);
    m_navigation->addButton(f.btnTab4, 3);
}

QWidget* DatabaseManagerWidget::buildStoragePage()
{
    Form& f = *m_form;
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pageStorage"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(16);

    auto* folderRow = new QHBoxLayout;
    folderRow->setSpacing(12);
    auto* label = new QLabel(tr("Database storage path"), page);
    label->setObjectName(QStringLiteral("label"));
    label->setStyleSheet(QStringLiteral("font-size:16px;color:black;"));
    folderRow->addWidget(label);
    f.labelDatabaseDir = new QLabel(AppSettings::instance().databasePath(), page);
    f.labelDatabaseDir->setObjectName(QStringLiteral("labelDatabaseDir"));
    f.labelDatabaseDir->setMinimumHeight(28);
    f.labelDatabaseDir->setStyleSheet(kPathLabelStyle);
    folderRow->addWidget(f.labelDatabaseDir, 1);
    f.btnChoseDatabaseDir = new QPushButton(page);
    f.btnChoseDatabaseDir->setObjectName(QStringLiteral("btnChoseDatabaseDir"));
    f.btnChoseDatabaseDir->setFixedSize(28, 28);
    f.btnChoseDatabaseDir->setIcon(QIcon(QStringLiteral(":/images/icon_pref_folder.png")));
    f.btnChoseDatabaseDir->setIconSize(QSize(20, 20));
    f.btnChoseDatabaseDir->setStyleSheet(QStringLiteral("border:1px solid black;border-radius:3px;"));
    f.btnChoseDatabaseDir->setToolTip(tr("Select the folder"));
    folderRow->addWidget(f.btnChoseDatabaseDir);
    column->addLayout(folderRow);
    // onSetDatabasePath repeats this test, so the rule does not hang on the disabled button alone.
    if (!databaseIsOnThisPc()) {
        // A client PC keeps only its cache: the clinic's database, the one a
        // move would concern, lies on the server PC.
        f.labelDatabaseDir->setText(tr("The database is kept on the server PC; it can be moved there only."));
        f.btnChoseDatabaseDir->setEnabled(false);
    }

    auto* backupRow = new QHBoxLayout;
    backupRow->setSpacing(12);
    f.isAutoBackupCheckbox = new QCheckBox(tr("Automatic database backup storage path"), page);
    f.isAutoBackupCheckbox->setObjectName(QStringLiteral("isAutoBackupCheckbox"));
    f.isAutoBackupCheckbox->setStyleSheet(QStringLiteral("font-size:16px;color:black;"));
    f.isAutoBackupCheckbox->setChecked(false);
    // Until the server's settings arrived a click would send defaults over
    // the server's intervals and folder.
    f.isAutoBackupCheckbox->setEnabled(false);
    backupRow->addWidget(f.isAutoBackupCheckbox);
    // A placeholder until applyBackupSettings writes the folder; that method also unlocks the
    // checkbox and, when automatic backup is on, the folder button.
    f.labelBackupDir = new QLabel(tr("Loading automatic backup settings..."), page);
    f.labelBackupDir->setObjectName(QStringLiteral("labelBackupDir"));
    f.labelBackupDir->setMinimumHeight(28);
    f.labelBackupDir->setStyleSheet(kPathLabelStyle);
    backupRow->addWidget(f.labelBackupDir, 1);
    f.btnChoseBackupDir = new QPushButton(page);
    f.btnChoseBackupDir->setObjectName(QStringLiteral("btnChoseBackupDir"));
    f.btnChoseBackupDir->setFixedSize(28, 28);
    f.btnChoseBackupDir->setIcon(QIcon(QStringLiteral(":/images/icon_pref_folder.png")));
    f.btnChoseBackupDir->setIconSize(QSize(20, 20));
    f.btnChoseBackupDir->setStyleSheet(QStringLiteral("border:1px solid black;border-radius:3px;"));
    f.btnChoseBackupDir->setEnabled(false);
    backupRow->addWidget(f.btnChoseBackupDir);
    column->addLayout(backupRow);

    f.labelInfo = new QLabel(tr("*This release creates and restores full backups only."), page);
    f.labelInfo->setObjectName(QStringLiteral("labelInfo"));
    f.labelInfo->setStyleSheet(QStringLiteral("font-size:11px;color:#666666;padding-left:4px;"));
    column->addWidget(f.labelInfo);
    column->addSpacing(24);

    f.databaseCopyProgress = makeProgressBar(page, QStringLiteral("databaseCopyProgress"));
    column->addWidget(f.databaseCopyProgress);
    auto* statusRow = new QHBoxLayout;
    statusRow->setSpacing(6);
    f.labelDatabaseCopy = new QLabel(page);
    f.labelDatabaseCopy->setObjectName(QStringLiteral("labelDatabaseCopy"));
    f.labelDatabaseCopy->setStyleSheet(QStringLiteral("font-size:12px;color:black;"));
    f.labelDatabaseCopy->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    f.labelDatabaseCopy->hide();
    statusRow->addWidget(f.labelDatabaseCopy);
    f.databaseCopySuccessButton = createOutcomeIcon(page, QStringLiteral("databaseCopySuccessButton"));
    f.databaseCopySuccessButton->hide();
    statusRow->addWidget(f.databaseCopySuccessButton);
    statusRow->addStretch(1);
    column->addLayout(statusRow);
    column->addStretch(1);
    return page;
}

// Builds one row of pager controls and stores them in the given struct, which must live as long as
// the row is used. It connects nothing; connectWidgets does that for each pager, since the two ask
// for different lists.
QWidget* DatabaseManagerWidget::buildPager(QWidget* parent, Pager* pager, const QString& prefix, int fontPx)
{
    auto* row = new QWidget(parent);
    row->setObjectName(prefix.isEmpty() ? QStringLiteral("pagerWidget") : prefix + QStringLiteral("PagerWidget"));
    row->setFixedHeight(40);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(20);
    layout->addStretch(1);
    auto name = [&prefix](const char* base) {
        const QString plain = QString::fromLatin1(base);
        // Keeps the object names of the two pagers apart: the base "prevPageButton" stays as it is
        // without a prefix and becomes "archivePrevPageButton" with the prefix "archive".
        return prefix.isEmpty() ? plain : prefix + plain.left(1).toUpper() + plain.mid(1);
    };
    auto makeArrow = [&](const char* base, const QString& icon, const QString& tip) {
        auto* button = new QPushButton(row);
        button->setObjectName(name(base));
        button->setFixedSize(30, 30);
        button->setCursor(Qt::PointingHandCursor);
        button->setIcon(QIcon(icon));
        button->setIconSize(QSize(16, 30));
        button->setToolTip(tip);
        button->setStyleSheet(QStringLiteral("border:none;background:transparent;"));
        return button;
    };
    pager->prev = makeArrow("prevPageButton", QStringLiteral(":/images/icon_prev.png"), tr("Previous page"));
    layout->addWidget(pager->prev);
    pager->combo = new QComboBox(row);
    pager->combo->setObjectName(name("pageComboBox"));
    pager->combo->setMinimumSize(30, 20);
    pager->combo->setMaximumSize(30, 25);
    pager->combo->setStyleSheet(QStringLiteral("QComboBox{border:1px solid #CCCCCC;border-radius:3px;padding:2px;"
                                               "font-size:%1px;}QComboBox::drop-down{width:0px;border:none;}"
                                               "QComboBox::down-arrow{image:none;}")
                                    .arg(fontPx));
    layout->addWidget(pager->combo);
    auto* box = new QWidget(row);
    box->setMaximumWidth(80);
    auto* boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(0, 0, 0, 0);
    boxRow->setSpacing(5);
    pager->slash = new QLabel(QStringLiteral("/"), box);
    pager->slash->setObjectName(name("slashLabel"));
    pager->slash->setAlignment(Qt::AlignCenter);
    pager->total = new QLabel(box);
    pager->total->setObjectName(name("totalPageLabel"));
    pager->total->setAlignment(Qt::AlignCenter);
    boxRow->addWidget(pager->slash);
    boxRow->addWidget(pager->total);
    layout->addWidget(box);
    pager->next = makeArrow("nextPageButton", QStringLiteral(":/images/icon_next.png"), tr("Next page"));
    layout->addWidget(pager->next);
    return row;
}

// Shows a page that has been loaded. page counts from 0 while the numbers in the combo box count
// from 1: page 2 of 5 selects the entry "3" and leaves both arrows enabled.
void DatabaseManagerWidget::fillPager(const Pager& pager, int page, int totalPages)
{
    pager.total->setText(QString::number(totalPages));
    // Clearing, filling and selecting change the current index. Without the block each change
    // would be taken for a choice of the user and request a page, whose arrival would fill the
    // pager again.
    pager.combo->blockSignals(true);
    pager.combo->clear();
    for (int i = 1; i <= totalPages; ++i) {
        pager.combo->addItem(QString::number(i));
        pager.combo->setItemData(i - 1, Qt::AlignCenter, Qt::TextAlignmentRole);
    }
    pager.combo->setCurrentIndex(page);
    pager.combo->blockSignals(false);
    pager.prev->setEnabled(page > 0);
    // With totalPages 0 and page 0 the test is 0 < -1, so both arrows are off and the combo box
    // stays empty.
    pager.next->setEnabled(page < totalPages - 1);
}

QWidget* DatabaseManagerWidget::buildBackupPage()
{
    Form& f = *m_form;
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pageBackup"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 14, 16, 8);
    column->setSpacing(8);
    f.tableView = new QTableView(page);
    f.tableView->setObjectName(QStringLiteral("tableView"));
    f.tableView->setStyleSheet(QStringLiteral(
        "QTableView{border:none;background:transparent;outline:none;}"
        "QTableView::item{padding:4px;border-bottom:1px solid #E6E6E6;font-size:12px;color:#333333;}"
        "QTableView::item:selected{background:#FFFFFF;color:#333333;}"
        "QHeaderView::section{background:transparent;padding:8px;border:none;border-bottom:1px solid #E6E6E6;"
        "font-weight:bold;font-size:12px;color:#333333;}"));
    f.tableView->setShowGrid(false);
    f.tableView->setFocusPolicy(Qt::NoFocus);
    column->addWidget(f.tableView, 1);
    column->addWidget(buildPager(page, &f.backupPager, QString(), 12));
    return page;
}

void DatabaseManagerWidget::setUpBackupTable()
{
    QTableView* table = m_form->tableView;
    m_backupModel->setHorizontalHeaderLabels(
        {tr("Backup name"), tr("Backup type"), tr("Create time"), tr("Size"), tr("Restore")});
    // The column widths below can be set only after this, when the header knows the model's five
    // columns.
    table->setModel(m_backupModel);
    table->setAlternatingRowColors(true);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    table->horizontalHeader()->setFixedHeight(35);
    table->verticalHeader()->setVisible(false);
    table->verticalHeader()->setDefaultSectionSize(32);
    // The widths add up to 980 px. The page is about 1100 - 16 - 16 = 1068 px wide inside its
    // margins, and the last column, set to stretch, takes the rest.
    const int widths[] = {420, 140, 180, 120, 120};
    for (int i = 0; i < 5; ++i)
        table->setColumnWidth(i, widths[i]);
}

QWidget* DatabaseManagerWidget::buildTransferPage()
{
    Form& f = *m_form;
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pageTransfer"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(12);
    // Builds one block and writes its widgets through the pointers into the form. The object names
    // come from the prefix: "Export" gives btnExportDatabase, exportProgress, labelExport and
    // exportSuccessButton.
    auto addBlock = [&](const QString& prefix, const QString& text, QPushButton** button, QProgressBar** bar,
                        QLabel** label, QPushButton** icon) {
        auto* buttonRow = new QHBoxLayout;
        *button = makeTransferButton(page, QStringLiteral("btn%1Database").arg(prefix), text);
        buttonRow->addWidget(*button);
        buttonRow->addStretch(1);
        column->addLayout(buttonRow);
        *bar = makeProgressBar(page, prefix.toLower() + QStringLiteral("Progress"));
        column->addWidget(*bar);
        auto* statusRow = new QHBoxLayout;
        statusRow->setSpacing(6);
        *label = new QLabel(page);
        (*label)->setObjectName(QStringLiteral("label%1").arg(prefix));
        (*label)->setStyleSheet(QStringLiteral("font-size:12px;color:black;"));
        // An outcome may say on several lines what happened and where to
        // look; it wraps within the page.
        (*label)->setWordWrap(true);
        (*label)->hide();
        statusRow->addWidget(*label);
        *icon = createOutcomeIcon(page, prefix.toLower() + QStringLiteral("SuccessButton"));
        (*icon)->hide();
        statusRow->addWidget(*icon);
        statusRow->addStretch(1);
        column->addLayout(statusRow);
    };
    addBlock(QStringLiteral("Export"), tr("Export database"), &f.btnExportDatabase, &f.exportProgress,
             &f.labelExport, &f.exportSuccessButton);
    column->addSpacing(28);
    addBlock(QStringLiteral("Import"), tr("Import database"), &f.btnImportDatabase, &f.importProgress,
             &f.labelImport, &f.importSuccessButton);
    column->addStretch(1);
    return page;
}

QWidget* DatabaseManagerWidget::buildArchivePage()
{
    Form& f = *m_form;
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pageArchive"));
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(18, 14, 16, 10);
    row->setSpacing(20);

    auto* left = new QWidget(page);
    left->setObjectName(QStringLiteral("archiveLeftPanel"));
    left->setFixedWidth(360);
    auto* column = new QVBoxLayout(left);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    auto makeLabel = [left](const QString& name, const QString& text, const QString& style) {
        auto* label = new QLabel(text, left);
        label->setObjectName(name);
        label->setStyleSheet(style);
        return label;
    };
    column->addWidget(makeLabel(QStringLiteral("labelArchiveCreateTitle"), tr("Create Archive"),
                                QStringLiteral("font-size:24px;font-weight:normal;color:#333333;")));
    auto* ageRow = new QHBoxLayout;
    // The chosen age keeps its whole width; the question takes two lines
    // when the panel has no room for it on one.
    QLabel* olderThan = makeLabel(QStringLiteral("labelArchiveOlderThan"), tr("Archive examinations older than:"),
                                  QStringLiteral("font-size:14px;font-weight:normal;color:#333333;"));
    olderThan->setWordWrap(true);
    ageRow->addWidget(olderThan, 1);
    f.archiveMonthsCombo = new QComboBox(left);
    f.archiveMonthsCombo->setObjectName(QStringLiteral("archiveMonthsCombo"));
    f.archiveMonthsCombo->setMinimumSize(120, 28);
    // The number of months is kept as item data, because the text is translated. Code that needs
    // the age reads currentData and never the text.
    f.archiveMonthsCombo->addItem(tr("24 months"), 24);
    f.archiveMonthsCombo->addItem(tr("36 months"), 36);
    f.archiveMonthsCombo->addItem(tr("60 months"), 60);
    f.archiveMonthsCombo->setCurrentIndex(0);
    f.archiveMonthsCombo->setStyleSheet(QStringLiteral(
        "QComboBox{border:1px solid #CCCCCC;border-radius:3px;padding:2px 28px 2px 8px;font-size:14px;"
        "color:#333333;background:white;}"
        "QComboBox:hover{border-color:#999999;}QComboBox:on{border-color:#3185C7;}"
        "QComboBox::drop-down{width:26px;border:none;}"
        "QComboBox::down-arrow{image:url(:/images/icon_checkbox_down.png);width:12px;height:12px;}"
        "QComboBox QAbstractItemView{background-color: #FFFFFF; color: #333333; border: 1px solid #CCCCCC; "
        "outline: none;}"));
    f.archiveMonthsCombo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ageRow->addWidget(f.archiveMonthsCombo);
    column->addLayout(ageRow);
    f.labelArchiveBeforeDate = makeLabel(QStringLiteral("labelArchiveBeforeDate"), QString(),
                                         QStringLiteral("font-size:14px;color:#333333;"));
    // The date in this label comes from the preview, so it is shown literally and not searched for
    // markup.
    f.labelArchiveBeforeDate->setTextFormat(Qt::PlainText);
    column->addWidget(f.labelArchiveBeforeDate);
    column->addWidget(makeLabel(QStringLiteral("labelArchiveLocationTitle"), tr("Archive location"),
                                QStringLiteral("font-size:14px;")));
    auto* pathRow = new QHBoxLayout;
    f.editArchivePath = new QLineEdit(AppSettings::instance().archivePath(), left);
    f.editArchivePath->setObjectName(QStringLiteral("editArchivePath"));
    // The path changes through the folder button only, which stores it in the settings at the same
    // time; typed text would be lost to them.
    f.editArchivePath->setReadOnly(true);
    f.editArchivePath->setMinimumHeight(28);
    f.editArchivePath->setStyleSheet(QStringLiteral(
        "font-size:14px;color:#333333;border:1px solid #CCCCCC;border-radius:3px;padding:2px 6px;"));
    pathRow->addWidget(f.editArchivePath, 1);
    f.btnChooseArchiveDir = new QPushButton(left);
    f.btnChooseArchiveDir->setObjectName(QStringLiteral("btnChooseArchiveDir"));
    f.btnChooseArchiveDir->setFixedSize(32, 28);
    f.btnChooseArchiveDir->setIcon(QIcon(QStringLiteral(":/images/icon_pref_folder.png")));
    f.btnChooseArchiveDir->setIconSize(QSize(20, 20));
    pathRow->addWidget(f.btnChooseArchiveDir);
    column->addLayout(pathRow);
    f.labelArchiveAnalysisTitle = makeLabel(QStringLiteral("labelArchiveAnalysisTitle"),
                                            tr("Analyzing archive data..."),
                                            QStringLiteral("font-size:14px;color:#333333;"));
    column->addWidget(f.labelArchiveAnalysisTitle);
    auto* steps = new QWidget(left);
    steps->setMinimumHeight(60);
    auto* stepColumn = new QVBoxLayout(steps);
    stepColumn->setContentsMargins(0, 0, 0, 0);
    stepColumn->setSpacing(0);
    // The order of this list is the order on the page; the numbers in the object names do not
    // follow it, so look a step up by its name and not by its position.
    const QList<QPair<QString, QString>> stepTexts = {
        {QStringLiteral("labelArchiveStep1"), tr("Scanning examinations")},
        {QStringLiteral("labelArchiveStep2"), tr("Calculating archive size")},
        {QStringLiteral("labelArchiveStep4"), tr("Generating archive information")},
        {QStringLiteral("labelArchiveStep3"), tr("Checking storage location")},
    };
    for (const auto& step : stepTexts) {
        auto* label = new QLabel(steps);
        label->setObjectName(step.first);
        // setStepLabelsDone builds the visible text from this each time, so marks do not pile up
        // in front of it.
        label->setProperty("baseText", step.second);
        stepColumn->addWidget(label);
        f.stepLabels.append(label);
    }
    column->addWidget(steps);
    f.labelArchiveMessage = makeLabel(QStringLiteral("labelArchiveMessage"), QString(),
                                      QStringLiteral("font-size:14px;color:#3185C7;"));
    f.labelArchiveMessage->setWordWrap(true);
    f.labelArchiveMessage->hide();
    column->addWidget(f.labelArchiveMessage);
    column->addStretch(1);
    f.btnStartArchive = new QPushButton(tr("Start Archive"), left);
    f.btnStartArchive->setObjectName(QStringLiteral("btnStartArchive"));
    f.btnStartArchive->setMinimumHeight(34);
    f.btnStartArchive->setStyleSheet(QStringLiteral(
        "QPushButton{background:#3185C7;color:white;font-size:14px;border:none;border-radius:17px;}"
        "QPushButton:disabled{background:#A8C6E5;}"));
    // Only a preview that offers something to archive enables it, see showArchiveAnalysisResult.
    f.btnStartArchive->setEnabled(false);
    column->addWidget(f.btnStartArchive);
    row->addWidget(left);
    row->addWidget(buildArchiveHistoryPanel(page), 1);

    // Both calls read widgets made above (the step labels, the combo box, the date label), so they
    // have to stay at the end.
    setStepLabelsDone(false);
    updateArchiveDateLabel();
    return page;
}

QWidget* DatabaseManagerWidget::buildArchiveHistoryPanel(QWidget* parent)
{
    Form& f = *m_form;
    auto* panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("archiveRightPanel"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* title = new QLabel(tr("Archive History"), panel);
    title->setObjectName(QStringLiteral("labelArchiveHistoryTitle"));
    title->setStyleSheet(QStringLiteral("font-size:24px;font-weight:normal;color:#333333;"));
    column->addWidget(title);
    f.archiveTableView = new QTableView(panel);
    f.archiveTableView->setObjectName(QStringLiteral("archiveTableView"));
    f.archiveTableView->setStyleSheet(QStringLiteral(
        "QTableView{background:white;outline:none;}"
        "QTableView::item{padding:6px 4px;border-bottom:1px solid #E6E6E6;font-size:14px;font-weight:normal;"
        "color:#333333;}"
        "QTableView::item:selected{background:#F0F0F0;color:#333333;}"
        "QHeaderView::section{background:white;padding:8px 4px;border:none;border-bottom:1px solid #E6E6E6;"
        "font-size:14px;font-weight:normal;color:#333333;}"));
    column->addWidget(f.archiveTableView, 1);
    // The prefix keeps these object names distinct from those of the backup page's pager.
    column->addWidget(buildPager(panel, &f.archivePager, QStringLiteral("archive"), 14));
    return panel;
}

void DatabaseManagerWidget::setUpArchiveTable()
{
    QTableView* table = m_form->archiveTableView;
    m_archiveModel->setHorizontalHeaderLabels(
        {tr("Date"), tr("Range"), tr("Exams"), tr("File"), tr("Password"), tr("Size")});
    // The size values are right-aligned, so their heading is too; the other headings follow the
    // header's default alignment to the left.
    if (QStandardItem* size = m_archiveModel->horizontalHeaderItem(5))
        size->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    table->setModel(m_archiveModel);
    table->setAlternatingRowColors(false);
    table->setShowGrid(false);
    table->setFocusPolicy(Qt::StrongFocus);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    QHeaderView* header = table->horizontalHeader();
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setSortIndicatorShown(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    // Only the file column takes the width left over. A second stretching
    // column (the last one) kept a width of its own beyond the view, which
    // pushed the right-aligned size heading past the edge behind a scroll
    // bar; the size column is as wide as its heading and values.
    header->setSectionResizeMode(3, QHeaderView::Stretch);
    header->setSectionResizeMode(5, QHeaderView::ResizeToContents);
    header->setStretchLastSection(false);

    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setFixedHeight(34);
    table->verticalHeader()->setVisible(false);
    table->verticalHeader()->setDefaultSectionSize(34);
    // Only columns 0, 1, 2 and 4 get a width by hand, 110 + 140 + 70 + 190 = 510 px together. The
    // size column follows its contents and the file column fills what remains.
    table->setColumnWidth(0, 110);
    table->setColumnWidth(1, 140);
    table->setColumnWidth(2, 70);
    table->setColumnWidth(4, 190);
}

void DatabaseManagerWidget::connectWidgets()
{
    Form& f = *m_form;
    connect(f.btnClose, &QPushButton::clicked, this, &QDialog::close);
    // Ids other than 0 to 3 are ignored. A change of page by code does not pass through here and
    // so starts no analysis.
    connect(m_navigation, &QButtonGroup::idClicked, this, [this](int id) {
        Form& form = *m_form;
        switch (id) {
        case 0:
            form.stackedWidget->setCurrentWidget(form.pageStorage);
            break;
        case 1:
            form.stackedWidget->setCurrentWidget(form.pageBackup);
            break;
        case 2:
            form.stackedWidget->setCurrentWidget(form.pageTransfer);
            break;
        case 3:
            form.stackedWidget->setCurrentWidget(form.pageArchive);
            // Each click on the archive tab asks for a fresh preview, so the counts and the token
            // are not those of an earlier visit.
            restartArchiveAnalysis();
            break;
        default:
            break;
        }
    });

    connect(f.btnChoseDatabaseDir, &QPushButton::clicked, this, &DatabaseManagerWidget::onSetDatabasePath);
    connect(f.isAutoBackupCheckbox, &QCheckBox::clicked, this, &DatabaseManagerWidget::onAutoBackupClicked);
    connect(f.btnChoseBackupDir, &QPushButton::clicked, this, &DatabaseManagerWidget::onChooseBackupDir);

    // The arrows and the combo box only send a request. m_backupPage keeps the page that is shown
    // until setBackupList delivers the new one.
    connect(f.backupPager.prev, &QPushButton::clicked, this, [this] {
        if (m_backupPage > 0)
            emit backupPageRequested(m_backupPage - 1);
    });
    connect(f.backupPager.next, &QPushButton::clicked, this, [this] {
        if (m_backupPage < m_backupTotalPages - 1)
            emit backupPageRequested(m_backupPage + 1);
    });
    connect(f.backupPager.combo, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Clearing a combo box gives the index -1, which is no page; the bounds keep it and
        // numbers past the last page from being requested.
        if (index >= 0 && index < m_backupTotalPages)
            emit backupPageRequested(index);
    });

    connect(f.btnExportDatabase, &QPushButton::clicked, this, &DatabaseManagerWidget::signalExportDatabase);
    connect(f.btnImportDatabase, &QPushButton::clicked, this, &DatabaseManagerWidget::signalImportDatabase);

    // Connected after the entries were added, so the first analysis waits for a click on the
    // archive tab and does not start while the window is built.
    connect(f.archiveMonthsCombo, &QComboBox::currentIndexChanged, this,
            &DatabaseManagerWidget::onArchiveMonthsChanged);
    connect(f.btnChooseArchiveDir, &QPushButton::clicked, this, &DatabaseManagerWidget::onChooseArchivePath);
    connect(f.btnStartArchive, &QPushButton::clicked, this, &DatabaseManagerWidget::onStartArchiveClicked);
    // The same rule as for the backup pager: the page changes when setArchiveHistory brings the
    // new list.
    connect(f.archivePager.prev, &QPushButton::clicked, this, [this] {
        if (m_archivePage > 0)
            emit archivePageRequested(m_archivePage - 1);
    });
    connect(f.archivePager.next, &QPushButton::clicked, this, [this] {
        if (m_archivePage < m_archiveTotalPages - 1)
            emit archivePageRequested(m_archivePage + 1);
    });
    connect(f.archivePager.combo, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && index < m_archiveTotalPages)
            emit archivePageRequested(index);
    });
}

void DatabaseManagerWidget::showOperationError(const QString& text)
{
    // Takes the reason as it comes and falls back to a general sentence when there is none, so the
    // box is never blank.
    CommonMessageBox::information(this, tr("Database Manager"), text.isEmpty() ? tr("The operation failed.") : text,
                                  tr("OK"), CommonMessageBox::AcceptButton);
}

// ---- storage page -------------------------------------------------------------

void DatabaseManagerWidget::applyBackupSettings(const BackupSettingsData& settings)
{
    Form& f = *m_form;
    // The whole record is kept, not just the two values shown here: backupSettingsChanged sends
    // all of it back, so the fields this page does not show keep what was loaded.
    m_backupSettings = settings;
    f.isAutoBackupCheckbox->setEnabled(true);
    // The checkbox is connected through clicked, which setChecked does not emit, so showing loaded
    // settings does not save them again.
    f.isAutoBackupCheckbox->setChecked(settings.autoBackupEnabled);
    f.btnChoseBackupDir->setEnabled(settings.autoBackupEnabled);
    f.labelBackupDir->setText(settings.backupStoragePath.isEmpty()
                                  ? tr("Default backups directory next to the database")
                                  : settings.backupStoragePath);
}

void DatabaseManagerWidget::onAutoBackupClicked(bool checked)
{
    // The folder can be chosen only while automatic backup is on. The choice is sent at once;
    // there is no separate save step.
    m_form->btnChoseBackupDir->setEnabled(checked);
    m_backupSettings.autoBackupEnabled = checked;
    emit backupSettingsChanged(m_backupSettings);
}

void DatabaseManagerWidget::onChooseBackupDir()
{
    // The dialog opens in the folder set at present or, when none is set, in the database folder.
    const QString start = m_backupSettings.backupStoragePath.isEmpty() ? AppSettings::instance().databasePath()
                                                                      : m_backupSettings.backupStoragePath;
    QPointer<DatabaseManagerWidget> self(this);
    const QString folder = backupdialogs::chooseFolder(this, tr("Select backup directory"), start);
    if (!self || folder.isEmpty())
        return;
    // The path label is not changed here. applyBackupSettings is the place that writes it, when
    // settings are applied the next time.
    m_backupSettings.backupStoragePath = folder;
    emit backupSettingsChanged(m_backupSettings);
}

bool DatabaseManagerWidget::databaseIsOnThisPc()
{
    // The role from the settings decides, not the place of a file: only on the "server"
    // workstation is the database folder that of the clinic.
    return AppSettings::instance().computerRole() == QLatin1String("server");
}

void DatabaseManagerWidget::onSetDatabasePath()
{
    // Repeats the conditions of the button, since one move at a time is all that the members
    // m_moveFrom and m_moveBusy can describe.
    if (m_moveBusy || !databaseIsOnThisPc())
        return;
    // Asked before the folder dialog, so that the user does not choose a folder for a move that
    // would be refused.
    const QString refusal = otherAccountServerNotice();
    if (!refusal.isEmpty()) {
        CommonMessageBox::warning(nullptr, tr("Database storage path"), refusal, QString());
        return;
    }
    Form& f = *m_form;
    const QString current = AppSettings::instance().databasePath();
    // The folder dialog runs its own event loop, in which this window may be closed and deleted.
    QPointer<DatabaseManagerWidget> self(this);
    const QString chosen = backupdialogs::chooseFolder(this, tr("Select database directory"), current);
    if (!self || chosen.isEmpty())
        return;
    // Folder names carry their letter case on this file system.
    if (DatabasePathMigration::normalizePath(chosen) == DatabasePathMigration::normalizePath(current))
        return;
    m_oldDatabasePath = current;
    // The chosen folder is the parent; the database gets a new folder of its own inside it. When
    // "OstrelDatabase" exists there, "OstrelDatabase1" is tried, then "OstrelDatabase2" and so on,
    // so existing data is not written over. The separate test for a link is needed because
    // exists() follows links and answers false for one whose target is missing.
    const QDir parent(chosen);
    QString target = parent.filePath(QStringLiteral("OstrelDatabase"));
    for (int n = 1; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
        target = parent.filePath(QStringLiteral("OstrelDatabase%1").arg(n));
    m_targetDatabasePath = target;

    // Set before the worker starts: it locks out a second move, and applyMoveProgress drops the
    // reports that arrive while it is false.
    m_moveBusy = true;
    f.btnChoseDatabaseDir->setEnabled(false);
    // Checking the tab does not switch the page, so both are set. The progress of the move is then
    // visible.
    f.btnTab1->setChecked(true);
    f.stackedWidget->setCurrentWidget(f.pageStorage);
    f.databaseCopyProgress->setValue(0);
    f.databaseCopyProgress->show();
    f.labelDatabaseCopy->setText(tr("Preparing to copy database..."));
    f.labelDatabaseCopy->show();
    f.databaseCopySuccessButton->hide();
    startDatabaseMove(m_oldDatabasePath, m_targetDatabasePath);
}

void DatabaseManagerWidget::startDatabaseMove(const QString& oldFolder, const QString& targetFolder)
{
    // One watcher serves all moves of this window. It is connected before it gets a future, so
    // even a move that ends at once is noticed.
    if (!m_moveWatcher) {
        m_moveWatcher = new QFutureWatcher<DatabasePathMigration::Result>(this);
        connect(m_moveWatcher, &QFutureWatcherBase::finished, this, &DatabaseManagerWidget::copyDatabaseFinished);
    }
    // Kept for copyDatabaseFinished, which needs the old folder to see whether the backup folder
    // lay inside it.
    m_moveFrom = oldFolder;
    DatabasePathMigration::Request request;
    request.fromDirectory = oldFolder;
    request.toDirectory = targetFolder;
    request.serverConfigFile = localServerConfigPath();
    // The request goes to the worker thread together with its hooks. They capture nothing of the
    // window, so a window closed during the move leaves no dangling pointer in them.
    request.hooks.isServiceRunning = [] { return isLocalServerRunning(); };
    request.hooks.stopService = [] { return stopLocalServerProcesses(); };
    request.hooks.startService = [](const QString& folder) {
        // Only a real restart counts: a skipped one is reported as false, just like a failed one.
        return restartLocalServer(folder) == LocalServerRestarted;
    };
    request.hooks.verifyService = [] { return verifyLocalServerBackupApi(5000); };
    request.hooks.saveDatabasePath = [](const QString& folder) {
        return AppSettings::instance().setDatabasePath(folder);
    };
    request.hooks.currentDatabasePath = [] { return AppSettings::instance().databasePath(); };
    // The worker only posts; the weak pointer is read on the GUI thread.
    QPointer<DatabaseManagerWidget> weak(this);
    request.progress = [weak](int percent, const QString& text) {
        // Posted to the application object and not to the window, because the application outlives
        // it. The window is looked up when the call arrives on the GUI thread, and a report for a
        // closed window is dropped.
        QMetaObject::invokeMethod(
            qApp,
            [weak, percent, text] {
                if (weak)
                    weak->applyMoveProgress(percent, text);
            },
            Qt::QueuedConnection);
    };
    // The request is copied for the worker, so the local variable may go when this method returns.
    // copyDatabaseFinished is called on the GUI thread when the move has ended.
    m_moveWatcher->setFuture(QtConcurrent::run(runMove, request));
}

void DatabaseManagerWidget::applyMoveProgress(int percent, const QString& text)
{
    // A report that arrives after the move ended must not cover its result,
    // and the repaint below may itself deliver the end of the move.
    if (!m_moveBusy)
        return;
    m_form->databaseCopyProgress->setValue(percent);
    m_form->labelDatabaseCopy->setText(text);
    m_form->labelDatabaseCopy->show();
    // Lets the new value be painted at once. Other events are handled here too, so nothing that
    // relies on the state of the window should follow this call.
    QCoreApplication::processEvents();
}

void DatabaseManagerWidget::copyDatabaseFinished()
{
    Form& f = *m_form;
    // Cleared first: progress reports that are still queued now find the move ended and leave the
    // result below alone.
    m_moveBusy = false;
    f.btnChoseDatabaseDir->setEnabled(true);
    const DatabasePathMigration::Result result = m_moveWatcher->result();
    // Taken from the result after a success and after a failure alike, and not from
    // m_targetDatabasePath, which is only where the move was meant to go.
    f.labelDatabaseDir->setText(result.databasePath);
    utils::UserLogManager& log = utils::UserLogManager::instance();
    if (result.success) {
        if (log.isInitialized())
            log.writeLog(QStringLiteral("Changed database storage path"), false, QString());
        f.labelDatabaseCopy->setText(tr("Database transfer successfully"));
        f.labelDatabaseCopy->show();
        f.databaseCopyProgress->setValue(100);
        f.databaseCopySuccessButton->setChecked(false);
        f.databaseCopySuccessButton->show();
        // Comes last, after the outcome is shown, as it may send changed settings to the server.
        // After a failed move the backup folder is left as it is.
        carryBackupFolder(m_moveFrom, result.databasePath);
        return;
    }
    if (log.isInitialized())
        log.writeLog(QStringLiteral("Failed to change database storage path"), true, QString());
    // A reason given by the move is preferred to the general sentence. The bar stays at the last
    // value reported and is not filled.
    f.labelDatabaseCopy->setText(result.message.isEmpty() ? tr("Database transfer failed") : result.message);
    f.labelDatabaseCopy->show();
    f.databaseCopySuccessButton->setChecked(true);
    f.databaseCopySuccessButton->show();
}

// A backup folder inside the database folder that moved goes with it: the
// old one is gone from the server's view (and may be removed).
void DatabaseManagerWidget::carryBackupFolder(const QString& from, const QString& to)
{
    const QString kept = m_backupSettings.backupStoragePath;
    // Both paths are normalised before they are compared, so that two spellings of one folder are
    // seen as the same.
    const QString oldRoot = DatabasePathMigration::normalizePath(from);
    const QString path = DatabasePathMigration::normalizePath(kept);
    // The slash belongs to the comparison: with the old folder /data/db the path /data/db/backups
    // lies inside it, while /data/db2 does not, though it begins with the same letters. The folder
    // itself counts as inside. An empty path at either end means that there is nothing to carry.
    if (kept.isEmpty() || oldRoot.isEmpty() || to.isEmpty()
        || !(path == oldRoot || path.startsWith(oldRoot + QLatin1Char('/'))))
        return;
    // What follows the old root is put behind the new one: /data/db/backups with a move to
    // /disk/new leaves "/backups" and gives /disk/new/backups.
    m_backupSettings.backupStoragePath =
        QDir::cleanPath(DatabasePathMigration::normalizePath(to) + path.mid(oldRoot.size()));
    // Shows the new folder first and then sends the settings, so that the server is told the same
    // path as the page shows.
    applyBackupSettings(m_backupSettings);
    emit backupSettingsChanged(m_backupSettings);
}

void DatabaseManagerWidget::updateCopyProgress(int percent)
{
    m_form->databaseCopyProgress->setValue(percent);
    QCoreApplication::processEvents();
}

void DatabaseManagerWidget::showCopyMessage(const QString& message)
{
    m_form->labelDatabaseCopy->setText(message);
    m_form->labelDatabaseCopy->show();
}

void DatabaseManagerWidget::showCopySuccess(bool ok)
{
    m_form->databaseCopySuccessButton->setChecked(!ok);
    m_form->databaseCopySuccessButton->show();
}

// ---- backup page --------------------------------------------------------------

void DatabaseManagerWidget::setBackupList(const BackupListData& list)
{
    Form& f = *m_form;
    // The list is rebuilt from nothing each time. The buttons of the old rows belong to the view
    // and not to this method.
    m_backupModel->removeRows(0, m_backupModel->rowCount());
    for (const BackupListItem& item : list.items) {
        // The server may be a Windows machine: both separators end a folder.
        QString fileName = item.filePath;
        // The cut is after the last separator of either kind: in C:\b\full.zip the last one is at
        // index 4, so the name starts at 5. Without a separator both searches give -1, the cut is
        // at 0 and the whole text is the name.
        fileName = fileName.mid(qMax(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\'))) + 1);
        auto centred = [](const QString& text) {
            auto* cell = new QStandardItem(text);
            cell->setTextAlignment(Qt::AlignCenter);
            return cell;
        };
        // Only a completed backup has a file to restore from.
        const bool completed = item.status == QLatin1String("completed");
        const bool failed = item.status == QLatin1String("failed");
        QString type = item.fullBackup ? tr("Full") : tr("Incremental (not restorable)");
        // The state outranks the kind: a failed or unfinished backup shows its state in this
        // column, whether it is full or incremental. A status that is neither "completed" nor
        // "failed" counts as in progress.
        if (failed)
            type = tr("Failed");
        else if (!completed)
            type = tr("In progress");
        QStandardItem* typeCell = centred(type);
        // The reason of a failure is shown only as this tooltip, so the row keeps its height.
        if (failed)
            typeCell->setToolTip(item.message.isEmpty() ? tr("The backup failed.") : item.message);
        QList<QStandardItem*> cells;
        cells << centred(fileName)
              << typeCell
              << centred(item.createdAt.isValid() ? item.createdAt.toLocalTime().toString(
                                                        QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                                  : QString())
              << centred(formatSize(item.fileSize)) << centred(QString());
        m_backupModel->appendRow(cells);
        const int row = m_backupModel->rowCount() - 1;

        auto* button = new QPushButton;
        button->setObjectName(QStringLiteral("restoreButton"));
        button->setFlat(true);
        button->setIcon(QIcon(QStringLiteral(":/images/icon_database_restore.png")));
        button->setIconSize(QSize(22, 22));
        button->setProperty(kItemRole, item.id);
        // Two conditions must hold for a restore: the backup is completed and it is a full one.
        // Each case of a disabled button has its own tooltip that says which condition is missing.
        if (!completed) {
            button->setEnabled(false);
            button->setCursor(Qt::ForbiddenCursor);
            button->setToolTip(tr("Only a completed backup can be restored."));
        } else if (item.fullBackup) {
            button->setEnabled(true);
            button->setCursor(Qt::PointingHandCursor);
            button->setToolTip(tr("Restore backup"));
        } else {
            button->setEnabled(false);
            button->setCursor(Qt::ForbiddenCursor);
            button->setToolTip(tr("Incremental backups cannot be restored in this release."));
        }
        // The click comes long after the loop, when the list behind the reference may be gone, so
        // the function object holds its own copy.
        const BackupListItem copy = item;
        connect(button, &QPushButton::clicked, this, [this, copy, fileName] { confirmRestore(copy, fileName); });
        // The row has to be in the model before a widget can be set on its index. The view takes
        // over the ownership of the button.
        f.tableView->setIndexWidget(m_backupModel->index(row, 4), button);
    }
    // From here on the pager's arrows count from the page that was really delivered.
    m_backupPage = list.page;
    m_backupTotalPages = list.totalPages;
    fillPager(f.backupPager, m_backupPage, m_backupTotalPages);
}

void DatabaseManagerWidget::confirmRestore(const BackupListItem& item, const QString& fileName)
{
    // Checked at the click and not when the list is built, since the answer may change while the
    // window is open.
    const QString refusal = otherAccountServerNotice();
    if (!refusal.isEmpty()) {
        CommonMessageBox::warning(nullptr, tr("Restore Backup"), refusal, QString());
        return;
    }
    QString question;
    if (databaseIsOnThisPc()) {
        // Room for three times the size of the backup is asked for: 2 GB need 6 GB free. A backup
        // of unknown size (0 or less) gives 0, and then only the state of the volume is tested.
        const qint64 required = item.fileSize > 0 ? 3 * item.fileSize : 0;
        const BackupVolumeInfo volume = backupvolume::query(AppSettings::instance().databasePath());
        // When the volume cannot be read its free space counts as 0, so the message shows 0 bytes
        // available and not a chance value.
        const bool determined = volume.valid && volume.ready;
        const qint64 available = determined ? volume.bytesAvailable : 0;
        // With a 2 GB backup and 5 GB free the test 5 < 6 holds and the restore stops here, before
        // the server is asked. A read-only volume stops it whatever the space.
        if (!determined || volume.readOnly || (required > 0 && available < required)) {
            CommonMessageBox::warning(nullptr, tr("Restore Backup"),
                                      tr("Restore pre-check failed. Required space: %1; available space: %2. The "
                                         "target database directory must be writable and have enough free space.")
                                          .arg(formatSize(required), formatSize(available)),
                                      QString());
            return;
        }
        // The three texts go into one call of arg, which replaces all marks in a single pass. With
        // calls in a chain, a "%2" inside a file name would be taken for a mark.
        question = tr("Are you sure you want to restore the backup: '%1'?\nCapacity check: sufficient (%2 available, "
                      "approximately %3 required).\nPlease note, this will overwrite any existing data. The "
                      "restoration process may take several minutes.")
                       .arg(fileName, formatSize(available), formatSize(required));
    } else {
        // A client PC cannot see the disk of the server PC, which checks its
        // own room and refuses a restore that does not fit.
        question = tr("Are you sure you want to restore the backup: '%1'?\nPlease note, this will overwrite any "
                      "existing data. The restoration process may take several minutes.")
                       .arg(fileName);
    }
    // The box has no parent and waits for the user, so the window may be gone when the answer
    // comes. The emit needs both a living window and a yes.
    QPointer<DatabaseManagerWidget> self(this);
    const int answer =
        CommonMessageBox::question(nullptr, tr("Restore Backup"), question, tr("Yes"), tr("Cancel"));
    if (self && answer == CommonMessageBox::AcceptButton)
        emit restoreBackupRequested(item.id, fileName);
}

void DatabaseManagerWidget::showRestoreProgress(const QString& backupName, const QString& taskId, bool failed)
{
    // The dialog is a child of this window and is destroyed with it, also while exec runs. The
    // weak pointer becomes null then, and deleting null does nothing.
    QPointer<DatabaseBackupProgress> dialog = new DatabaseBackupProgress(this);
    // Called before exec, so the right page is set when the dialog appears. The answers to the
    // poll are handled by the event loop that exec runs.
    dialog->start(backupName, taskId, failed);
    if (dialog)
        dialog->exec();
    delete dialog.data();
}

// ---- transfer page ------------------------------------------------------------

void DatabaseManagerWidget::updateExportProgress(int percent)
{
    // Reports may come in any number; the first one makes the bar visible and the later ones just
    // move it.
    m_form->exportProgress->setValue(percent);
    m_form->exportProgress->show();
}

void DatabaseManagerWidget::showExportMessage(const QString& message)
{
    m_form->labelExport->setText(message);
    m_form->labelExport->show();
}

void DatabaseManagerWidget::showExportSuccess(bool ok)
{
    // A successful export fills the bar even when the last report was below 100. After a failure
    // it stays where it stopped, next to the icon of the failure.
    if (ok) {
        m_form->exportProgress->setValue(100);
        m_form->exportProgress->show();
    }
    m_form->exportSuccessButton->setChecked(!ok);
    m_form->exportSuccessButton->show();
}

void DatabaseManagerWidget::updateImportProgress(int percent)
{
    m_form->importProgress->setValue(percent);
    m_form->importProgress->show();
}

void DatabaseManagerWidget::showImportMessage(const QString& message)
{
    m_form->labelImport->setText(message);
    m_form->labelImport->show();
}

void DatabaseManagerWidget::showImportSuccess(bool ok)
{
    // Unlike the export, the outcome of an import leaves the bar alone; its value comes from
    // updateImportProgress.
    m_form->importSuccessButton->setChecked(!ok);
    m_form->importSuccessButton->show();
}

void DatabaseManagerWidget::setImportBusy(bool busy)
{
    // Export is locked together with import, so the page cannot start one while the other side has
    // marked an import as running.
    m_form->btnImportDatabase->setEnabled(!busy);
    m_form->btnExportDatabase->setEnabled(!busy);
}

void DatabaseManagerWidget::showImportPage()
{
    Form& f = *m_form;
    // Both the tab and the page are set, as setChecked alone does not switch. The icon of an
    // earlier import is hidden and the bar goes back to 0, so old results are not taken for new
    // ones.
    f.btnTab3->setChecked(true);
    f.stackedWidget->setCurrentWidget(f.pageTransfer);
    f.importSuccessButton->hide();
    f.importProgress->setValue(0);
    f.importProgress->show();
}

// ---- archive page -------------------------------------------------------------

void DatabaseManagerWidget::setStepLabelsDone(bool done)
{
    // The steps change all together: the marks say whether an answer has come, not how far the
    // server is. Pending texts begin with two spaces where done ones have a tick and a space,
    // which keeps the words nearly in place.
    for (QLabel* label : std::as_const(m_form->stepLabels)) {
        const QString base = label->property("baseText").toString();
        label->setText(done ? QString(QChar(0x2713)) + QLatin1Char(' ') + base : QStringLiteral("  ") + base);
        label->setStyleSheet(done ? kDoneStepStyle : kPendingStepStyle);
    }
}

void DatabaseManagerWidget::restartArchiveAnalysis()
{
    Form& f = *m_form;
    m_archiveMonths = f.archiveMonthsCombo->currentData().toInt();
    // Everything the last preview allowed is taken back before the new one is requested, so an
    // archive cannot start with the dates or the token of another age. The preview flag is cleared
    // before updateArchiveDateLabel is called, which would otherwise still show the old date.
    m_previewReady = false;
    m_lastArchiveMessage.clear();
    m_previewReceived = false;
    m_rangeStartDate.clear();
    m_rangeEndDate.clear();
    updateArchiveDateLabel();
    f.btnStartArchive->setEnabled(false);
    f.labelArchiveAnalysisTitle->setText(tr("Analyzing archive data..."));
    f.labelArchiveMessage->clear();
    f.labelArchiveMessage->hide();
    setStepLabelsDone(false);
    // Sent last, when the page is reset: an answer that came at once would otherwise be wiped by
    // the lines above.
    emit archivePreviewRequested(m_archiveMonths);
}

void DatabaseManagerWidget::onArchiveMonthsChanged(int index)
{
    Q_UNUSED(index);
    m_rangeStartDate.clear();
    m_rangeEndDate.clear();
    updateArchiveDateLabel();
    restartArchiveAnalysis();
}

void DatabaseManagerWidget::updateArchiveDateLabel()
{
    Form& f = *m_form;
    m_archiveMonths = f.archiveMonthsCombo->currentData().toInt();
    // This text stays as long as there is no preview. After one, a count of 0 says that there is
    // nothing to archive, and a positive count shows the cutoff date if there is one.
    QString text = tr("Analyzing archive data...");
    if (m_previewReceived) {
        if (m_preview.examCount == 0)
            text = tr("No examinations are available for archiving");
        else if (m_preview.examCount > 0 && !m_preview.cutoffDate.isEmpty())
            text = tr("Archive examinations before: %1").arg(m_preview.cutoffDate);
    }
    f.labelArchiveBeforeDate->setText(text);
}

void DatabaseManagerWidget::updateArchivePreview(const ArchivePreviewData& preview)
{
    // Drops an answer to an older question: if the user chose 24 months and then 60, the preview
    // for 24 arrives while m_archiveMonths is 60 and is ignored. A preview that names no age (0)
    // is accepted.
    if (preview.months > 0 && preview.months != m_archiveMonths)
        return;
    m_preview = preview;
    // Only the date part is kept: "2021-03-05T10:20:00" becomes "2021-03-05", and a shorter text
    // stays whole.
    m_preview.startDate = preview.startDate.left(10);
    m_preview.endDate = preview.endDate.left(10);
    m_rangeStartDate = m_preview.startDate;
    m_rangeEndDate = m_preview.endDate;
    // Must be set before the two calls below, since both look at this flag.
    m_previewReceived = true;
    updateArchiveDateLabel();
    showArchiveAnalysisResult();
}

void DatabaseManagerWidget::showArchiveAnalysisResult()
{
    if (!m_previewReceived)
        return;
    Form& f = *m_form;
    setStepLabelsDone(true);
    f.labelArchiveAnalysisTitle->setText(tr("Analysis complete"));
    // All of these are needed for the archive request later: both ends of the range, the cutoff
    // date, the token and at least one examination. If one is missing the button stays disabled.
    m_previewReady = !m_rangeStartDate.isEmpty() && !m_rangeEndDate.isEmpty() && !m_preview.cutoffDate.isEmpty()
                     && !m_preview.previewToken.isEmpty() && m_preview.examCount > 0;
    if (m_previewReady || m_preview.examCount <= 0) {
        f.labelArchiveMessage->clear();
        f.labelArchiveMessage->hide();
    } else {
        f.labelArchiveMessage->setText(tr("No examinations are available for archiving."));
        f.labelArchiveMessage->show();
    }
    // While an archive runs the button stays locked even when a new preview is ready, so a second
    // run cannot be started beside the first.
    if (!m_archiveRunning)
        f.btnStartArchive->setEnabled(m_previewReady);
}

void DatabaseManagerWidget::showArchivePreviewError(const QString& text)
{
    Form& f = *m_form;
    // Both flags go back, so neither the date label nor the start button can use an earlier
    // preview. A new analysis is needed before an archive can start.
    m_previewReady = false;
    m_previewReceived = false;
    f.btnStartArchive->setEnabled(false);
    f.labelArchiveMessage->setText(text);
    f.labelArchiveMessage->show();
}

void DatabaseManagerWidget::onChooseArchivePath()
{
    QPointer<DatabaseManagerWidget> self(this);
    const QString folder =
        backupdialogs::chooseFolder(this, tr("Select archive directory"), AppSettings::instance().archivePath());
    if (!self || folder.isEmpty())
        return;
    // The folder is created if need be before it is stored. Rows already in the history keep the
    // folder they were built with; the new one counts for rows made later.
    AppSettings::instance().ensureDirectory(folder);
    AppSettings::instance().setArchivePath(folder);
    m_form->editArchivePath->setText(folder);
}

void DatabaseManagerWidget::onStartArchiveClicked()
{
    if (m_archiveRunning)
        return;
    Form& f = *m_form;
    const QString location = f.editArchivePath->text().trimmed();
    if (location.isEmpty()) {
        CommonMessageBox::information(nullptr, tr("Archive"), tr("Please select an archive location."), tr("OK"));
        return;
    }
    // The click alone is not enough: the preview may have been withdrawn since the button was
    // enabled.
    if (!m_previewReady)
        return;
    // Locked while the wizard is open; the end of this method or the next analysis unlocks it.
    f.btnStartArchive->setEnabled(false);

    ArchiveExportParams params;
    params.password.clear();
    params.includeVideos = true;
    params.cleanupAfterSuccess = true;
    // The range, the cutoff date and the token all come from the same preview, so the request
    // names exactly what was shown to the user. The wizard gets this record as its starting point
    // and sends back one of its own.
    params.startDate = m_rangeStartDate;
    params.endDate = m_rangeEndDate;
    params.cutoffDate = m_preview.cutoffDate;
    params.previewToken = m_preview.previewToken;
    params.archiveDirectory = location;
    params.months = m_archiveMonths;

    // Made without a parent, so it does not go with this window; it is deleted explicitly after
    // exec.
    auto* wizard = new ArchiveFlowDialog(m_preview, params);
    wizard->setWindowModality(Qt::ApplicationModal);
    // While this pointer is set, progress, messages and the outcome of the archive are passed on
    // to the wizard.
    m_archiveFlowDialog = wizard;
    connect(wizard, &ArchiveFlowDialog::verifyPasswordRequested, this,
            &DatabaseManagerWidget::verifyArchivePasswordRequested);
    connect(wizard, &ArchiveFlowDialog::archiveStartRequested, this, [this](const ArchiveExportParams& request) {
        // The run counts as started only when the wizard says so. Closing the wizard before that
        // leaves the flag false, and the start button is enabled again below.
        m_archiveRunning = true;
        m_form->archiveMonthsCombo->setEnabled(false);
        emit startArchiveRequested(request);
    });
    connect(wizard, &ArchiveFlowDialog::archiveDone, this, [this] { emit archivePageRequested(0); });
    // Puts the middle of the wizard on the middle of this window: with a window 1100 wide, a
    // wizard 600 wide starts 550 - 300 = 250 px from its left edge.
    const QPoint centre = mapToGlobal(QPoint(width() / 2, height() / 2));
    wizard->move(centre.x() - wizard->width() / 2, centre.y() - wizard->height() / 2);
    wizard->raise();
    wizard->activateWindow();

    QPointer<DatabaseManagerWidget> self(this);
    // Two guards, because either object may be destroyed while exec runs. The wizard is cleaned up
    // first, as that must happen also when this window is gone.
    QPointer<ArchiveFlowDialog> guard(wizard);
    wizard->exec();
    if (guard)
        guard->deleteLater();
    if (!self)
        return;
    m_archiveFlowDialog = nullptr;
    // If the wizard was closed while the archive goes on, the button stays locked until
    // showArchiveFinished clears the flag and starts a new analysis.
    if (!m_archiveRunning)
        m_form->btnStartArchive->setEnabled(m_previewReady);
}

void DatabaseManagerWidget::updateArchiveProgress(int percent)
{
    // Remembered because showArchiveMessage has to give the wizard a percentage along with its
    // text.
    m_lastArchiveProgress = percent;
    if (m_archiveFlowDialog)
        m_archiveFlowDialog->setProgress(percent, QString());
}

void DatabaseManagerWidget::showArchiveMessage(const QString& text)
{
    // Kept also when no wizard is open: showArchiveFinished uses the last message as the reason of
    // a failure.
    m_lastArchiveMessage = text;
    if (m_archiveFlowDialog)
        m_archiveFlowDialog->setProgress(m_lastArchiveProgress, text);
}

void DatabaseManagerWidget::showArchivePasswordVerification(bool ok, const QString& text)
{
    if (m_archiveFlowDialog)
        m_archiveFlowDialog->onPasswordVerified(ok, text);
}

void DatabaseManagerWidget::showArchiveCompleted(const ArchiveExportResult& result)
{
    if (m_archiveFlowDialog)
        m_archiveFlowDialog->showCompleted(result);
    else if (m_retryingArchiveDownload)
        m_retriedArchivePath = result.filePath;
}

void DatabaseManagerWidget::showArchiveFinished(bool ok)
{
    // Cleared before restartArchiveAnalysis, so that the new preview may enable the start button
    // again.
    m_archiveRunning = false;
    m_form->archiveMonthsCombo->setEnabled(true);
    if (!ok && m_archiveFlowDialog)
        m_archiveFlowDialog->showFailure(m_lastArchiveMessage.isEmpty()
                                             ? tr("Archive failed. Please close and try again.")
                                             : m_lastArchiveMessage);
    // The box is for a retried download only; with a wizard open, the wizard tells the outcome.
    // The value is worked out here because the next line resets the flag.
    const bool tell = m_retryingArchiveDownload && !m_archiveFlowDialog;
    m_retryingArchiveDownload = false;
    // Built before restartArchiveAnalysis, which clears m_lastArchiveMessage and with it the
    // reason of the failure.
    const QString text = ok ? tr("The archive was saved to %1").arg(QDir::toNativeSeparators(m_retriedArchivePath))
                            : (m_lastArchiveMessage.isEmpty() ? tr("The archive download failed.") : m_lastArchiveMessage);
    restartArchiveAnalysis();
    if (!tell)
        return;
    // Last: the window may be closed while the box is open.
    CommonMessageBox::information(this, tr("Archive"), text, tr("OK"), CommonMessageBox::AcceptButton);
}

// ---- archive history ----------------------------------------------------------

void DatabaseManagerWidget::setArchiveHistory(const ArchiveHistoryData& history)
{
    Form& f = *m_form;
    m_archiveModel->removeRows(0, m_archiveModel->rowCount());
    for (const ArchiveHistoryItem& item : history.items) {
        // Each row remembers the folder that is set while the list is filled; its two buttons keep
        // working with that one.
        const QString folder = AppSettings::instance().archivePath();
        auto leftCell = [](const QString& text) {
            auto* cell = new QStandardItem(text);
            cell->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            return cell;
        };
        auto* passwordCell = new QStandardItem;
        passwordCell->setEditable(false);
        auto* sizeCell = new QStandardItem(formatSize(item.fileSize));
        sizeCell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_archiveModel->appendRow({leftCell(item.timeText), leftCell(item.rangeText),
                                   leftCell(QStringLiteral("%L1").arg(item.examsArchived)), new QStandardItem,
                                   passwordCell, sizeCell});
        const int row = m_archiveModel->rowCount() - 1;

        auto* fileWidget = new QWidget;
        fileWidget->setObjectName(QStringLiteral("archiveFileCell"));
        auto* fileRow = new QHBoxLayout(fileWidget);
        fileRow->setContentsMargins(0, 0, 0, 0);
        fileRow->setSpacing(4);
        auto* name = new QLabel(item.fileName, fileWidget);
        name->setObjectName(QStringLiteral("archiveFileName"));
        name->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        fileRow->addWidget(name, 1);
        const QString filePath = QDir(folder).filePath(item.fileName);
        auto* open = new QToolButton(fileWidget);
        open->setObjectName(QStringLiteral("openArchiveFolderButton"));
        open->setAutoRaise(true);
        open->setIcon(QIcon(QStringLiteral(":/images/icon_pref_folder.png")));
        open->setToolTip(tr("Open archive folder"));
        // Only a plain name inside the chosen folder counts as that folder's file.
        const bool inFolder = !item.fileName.isEmpty() && !item.fileName.contains(QLatin1Char('/'))
                              && item.fileName != QLatin1String("..") && QFileInfo(filePath).isFile();
        open->setEnabled(inFolder);
        connect(open, &QToolButton::clicked, this, [filePath] {
            // Opens the folder that holds the file, not the archive itself.
            QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(filePath).absolutePath()));
        });
        fileRow->addWidget(open);
        auto* retry = new QToolButton(fileWidget);
        retry->setObjectName(QStringLiteral("retryArchiveDownloadButton"));
        retry->setAutoRaise(true);
        retry->setText(QString(QChar(0x21BB)));
        retry->setToolTip(tr("Retry archive download"));
        // Plain copies for the function object below, since the item belongs to a list that may be
        // gone at the click.
        const QString taskId = item.taskId;
        const QString fileName = item.fileName;
        connect(retry, &QToolButton::clicked, this, [this, taskId, fileName, folder] {
            // While an archive runs, the reports belong to that run, so the click is not noted as
            // a retry and no box will follow. Otherwise showArchiveFinished tells the user how the
            // download ended.
            m_retryingArchiveDownload = !m_archiveRunning;
            // An earlier path must not appear in the message about this download.
            m_retriedArchivePath.clear();
            emit retryArchiveDownloadRequested(taskId, fileName, folder);
        });
        fileRow->addWidget(retry);
        // The file and password cells are widgets laid over items of the row, which is why the row
        // had to be appended first.
        f.archiveTableView->setIndexWidget(m_archiveModel->index(row, 3), fileWidget);
        f.archiveTableView->setIndexWidget(m_archiveModel->index(row, kArchivePasswordColumn),
                                           createPasswordCell(item.password));
    }
    m_archivePage = history.page;
    // There is at least one page, so the pager of an empty history shows "1" of 1 where it would
    // otherwise have no entry.
    m_archiveTotalPages = history.totalPages < 2 ? 1 : history.totalPages;
    fillPager(f.archivePager, m_archivePage, m_archiveTotalPages);
}

QWidget* DatabaseManagerWidget::createPasswordCell(const QString& password)
{
    auto* cell = new QWidget;
    cell->setObjectName(QStringLiteral("archivePasswordCell"));
    cell->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // A dash says that the archive has no password, so an empty one is not mistaken for a hidden
    // one.
    auto* label = new QLabel(password.isEmpty() ? QStringLiteral("-") : kMaskedPassword, cell);
    label->setObjectName(QStringLiteral("passwordLabel"));
    label->setStyleSheet(kPasswordLabelStyle);
    // The label takes what the buttons leave; a revealed password is broken
    // into lines in that room rather than pushing under the buttons.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The real password is kept beside the visible text. fitPasswordLabel reads it from here,
    // because the text may be the mask or carry line breaks.
    label->setProperty("password", password);
    row->addWidget(label, 1);
    auto* show = new QToolButton(cell);
    show->setObjectName(QStringLiteral("showPasswordButton"));
    show->setAutoRaise(true);
    show->setCursor(Qt::PointingHandCursor);
    show->setCheckable(true);
    show->setIcon(QIcon(kHideIcon));
    show->setProperty("iconPath", kHideIcon);
    show->setIconSize(QSize(16, 16));
    show->setStyleSheet(kPasswordButtonStyle);
    show->setToolTip(tr("Show password"));
    row->addWidget(show, 0, Qt::AlignVCenter);
    auto* copy = new QToolButton(cell);
    copy->setObjectName(QStringLiteral("copyPasswordButton"));
    copy->setAutoRaise(true);
    copy->setCursor(Qt::PointingHandCursor);
    copy->setIcon(QIcon(createCopyIcon()));
    copy->setIconSize(QSize(16, 16));
    copy->setStyleSheet(kPasswordButtonStyle);
    copy->setToolTip(tr("Copy password"));
    row->addWidget(copy, 0, Qt::AlignVCenter);
    const bool hasPassword = !password.isEmpty();
    show->setEnabled(hasPassword);
    copy->setEnabled(hasPassword);
    // A revealed password is broken into lines again when its column is
    // given another width.
    cell->installEventFilter(new ResizeWatch(cell, [cell] {
        auto* shown = cell->findChild<QLabel*>(QStringLiteral("passwordLabel"));
        if (shown && shown->property("revealed").toBool())
            fitPasswordLabel(cell);
    }));
    if (hasPassword) {
        // The cell is the context, so the connections end with it when the list is filled again.
        connect(show, &QToolButton::toggled, cell, [cell](bool revealed) { setPasswordRevealed(cell, revealed); });
        // Copies the password as it was given and not the text of the label, into which line
        // breaks may have been put.
        connect(copy, &QToolButton::clicked, cell, [password] {
            if (QClipboard* clipboard = QGuiApplication::clipboard())
                clipboard->setText(password);
        });
    }
    return cell;
}

void DatabaseManagerWidget::setPasswordRevealed(QWidget* cell, bool revealed)
{
    auto* label = cell->findChild<QLabel*>(QStringLiteral("passwordLabel"));
    auto* show = cell->findChild<QToolButton*>(QStringLiteral("showPasswordButton"));
    if (!label || !show)
        return;
    // Set before fitPasswordLabel is called, which decides by this property between the mask and
    // the real text.
    label->setProperty("revealed", revealed);
    fitPasswordLabel(cell);
    show->setIcon(QIcon(revealed ? kShowIcon : kHideIcon));
    show->setProperty("iconPath", revealed ? kShowIcon : kHideIcon);
    show->setToolTip(revealed ? tr("Hide password") : tr("Show password"));
}

void DatabaseManagerWidget::fitPasswordLabel(QWidget* cell)
{
    auto* label = cell->findChild<QLabel*>(QStringLiteral("passwordLabel"));
    if (!label)
        return;
    const QString password = label->property("password").toString();
    // Hidden or empty: the row goes back to its usual height, since the text height 0 lets the
    // default height win in setPasswordRowHeight.
    if (!label->property("revealed").toBool() || password.isEmpty()) {
        label->setText(password.isEmpty() ? QStringLiteral("-") : kMaskedPassword);
        setPasswordRowHeight(cell, 0);
        return;
    }
    // The column keeps its width, so a long revealed password is broken
    // into lines at the usual size, wherever a line is full, rather than
    // shrunk or cut under the icons: written down by hand, it is the only
    // key to the archived exams.
    const auto* row = cell->layout();
    const int spacing = row ? row->spacing() : 0;
    int buttons = 0;
    // Each button costs its preferred width plus one gap. With buttons of 22 px and gaps of 6 px
    // that is 2 * 28 = 56 px, which leaves 134 px of a cell 190 px wide, before the margins of the
    // label.
    for (const char* name : {"showPasswordButton", "copyPasswordButton"}) {
        if (const auto* button = cell->findChild<QToolButton*>(QLatin1String(name)))
            buttons += button->sizeHint().width() + spacing;
    }
    const QMargins margins = label->contentsMargins();
    const int room = cell->contentsRect().width() - buttons - margins.left() - margins.right();
    if (room <= 0) {
        // Not laid out yet: broken into lines once the cell has its width.
        label->setText(password);
        return;
    }
    // The style sheet sets the font, and a widget not yet shown may not have it applied. Measuring
    // before that would break the lines for the wrong size.
    label->ensurePolished();
    QTextLayout layout(password, label->font());
    QTextOption option;
    // A password need not contain a space, so a line may end after any character.
    option.setWrapMode(QTextOption::WrapAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    // Each round takes the next piece that fits into the room; createLine gives an invalid line
    // when the text is used up. The pieces are cut from the password itself, so joined together
    // they give it back unchanged.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(room);
        lines << password.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    // Written as real line breaks, so that the label shows exactly the lines measured here and
    // does not wrap by its own rules.
    const QString text = lines.join(QLatin1Char('\n'));
    label->setText(text);
    // The width is the measured room and the height is only a bound large enough not to matter;
    // what counts is the height the lines take up.
    const QRect needed = QFontMetrics(label->font()).boundingRect(QRect(0, 0, room, 1 << 20), Qt::AlignLeft, text);
    setPasswordRowHeight(cell, needed.height() + margins.top() + margins.bottom());
}

void DatabaseManagerWidget::setPasswordRowHeight(QWidget* cell, int textHeight)
{
    // An index widget lies on its view's viewport.
    QWidget* viewport = cell->parentWidget();
    // A cell that is not yet set into a table has no viewport as parent; the method then does
    // nothing.
    auto* table = viewport ? qobject_cast<QTableView*>(viewport->parentWidget()) : nullptr;
    const QAbstractItemModel* model = table ? table->model() : nullptr;
    if (!model)
        return;
    // The cell does not know its row, so the row is looked up by the widget. A number kept from
    // the time of creation could be out of date after the list changed.
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            if (table->indexWidget(model->index(row, column)) != cell)
                continue;
            // The cell lies inside its row's padding, which stays.
            const int inset = std::max(0, table->rowHeight(row) - cell->height());
            // The default height is the lower limit. With a row of 34 px and a cell of 33 px the
            // inset is 1, so a text of 51 px makes the row 52 px high, and a text height of 0
            // brings back 34.
            table->setRowHeight(row, std::max(table->verticalHeader()->defaultSectionSize(), textHeight + inset));
            return;
        }
    }
}

QPixmap DatabaseManagerWidget::createCopyIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(QStringLiteral("#666666")));
    pen.setWidthF(1.2);
    pen.setStyle(Qt::SolidLine);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::BevelJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The order makes the picture of two sheets: the rear square is drawn first, the white area
    // then hides the part of it that lies under the front sheet, and the outline of the front
    // square comes on top.
    painter.drawRect(QRectF(5, 5, 8, 8));
    painter.fillRect(QRectF(2, 2, 9, 9), QColor(QStringLiteral("#FFFFFF")));
    painter.drawRect(QRectF(2, 2, 8, 8));
    return pixmap;
}
