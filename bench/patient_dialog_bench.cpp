// The patient list dialog paging over a clinic-sized cache: the real dialog,
// store, binder, coordinator, use cases and data source over a cache of
// 100,000 patients, shown on the offscreen platform. Each figure is the time
// from a click on a paging control to the end of the paint that shows the
// new page.
//
//     build/bin/patient_dialog_bench [patients] [page changes]
//
// Prints the median and the slowest page change for Next, Previous and a
// jump through the page selector, the time the click itself took (the page
// query and the dialog's update, before the paint), and how many notices of
// changed rows the table's model sent its views per page change.

#include "PatientCacheFill.h"

#include "app/GlobalConfig.h"
#include "database/ClinicalSchema.h"
#include "database/QuorDBManager.h"
#include "modules/patient/LayeredPatientListDialog.h"
#include "modules/patient/PatientCoordinator.h"
#include "modules/patient/PatientListBinder.h"
#include "modules/patient/PatientServiceDataSource.h"
#include "modules/patient/PatientStore.h"
#include "modules/patient/PatientValidator.h"
#include "modules/patient/ServicePatientUseCases.h"
#include "sync/QuorDBSyncManager.h"
#include "database/SyncRegistryStore.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <vector>

using benchfill::db;
using benchfill::out;

namespace {

// Notes the paints of the table's viewport.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget* target)
    {
        target->installEventFilter(this);
    }
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

struct Figure
{
    double medianMs = 0;
    double slowestMs = 0;
};

Figure summarise(std::vector<double> times)
{
    if (times.empty())
        return {};
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}

// Runs the events until the viewport has painted once more than `before`;
// false after five seconds without that paint.
bool waitForPaint(const PaintWatch& watch, int before)
{
    QElapsedTimer limit;
    limit.start();
    while (watch.paints <= before) {
        if (limit.elapsed() > 5000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int patients = args.size() > 1 ? args.at(1).toInt() : 100000;
    const int changes = args.size() > 2 ? qMax(1, args.at(2).toInt()) : 50;

    QTemporaryDir dir;
    if (!dir.isValid() || !db().initialize(QStringLiteral("bench.db"), dir.path())
        || !quordb::initializeClinicalSchema()) {
        out() << "cannot prepare the cache" << Qt::endl;
        return 1;
    }
    SyncRegistryStore::instance().setContext(7, QStringLiteral("v1"));
    quordb::QuorDBSyncManager::instance().setOnline(false);
    if (!benchfill::fill(patients)) {
        out() << "cannot fill the cache: " << db().lastError() << Qt::endl;
        return 1;
    }
    UserAccount admin;
    admin.account = QStringLiteral("admin");
    admin.uid = 7;
    admin.setRole(QStringLiteral("admin"));
    GlobalConfig::instance().setCurrentUserAccount(admin);

    // The patient module's own composition (its host builds the same).
    PatientStore store;
    PatientServiceDataSource source;
    ServicePatientUseCases useCases(&source);
    PatientValidator validator;
    PatientCoordinator coordinator(&store, &useCases, &validator);
    auto* dialog = new LayeredPatientListDialog;
    PatientListBinder binder(dialog, &store, &coordinator);
    binder.bind();
    coordinator.loadPatients(0, dialog->pageSize(), QString(), false);

    auto* table = dialog->findChild<QTableView*>(QStringLiteral("tableView"));
    auto* next = dialog->findChild<QPushButton*>(QStringLiteral("nextPageButton"));
    auto* previous = dialog->findChild<QPushButton*>(QStringLiteral("prevPageButton"));
    auto* selector = dialog->findChild<QComboBox*>(QStringLiteral("pageComboBox"));
    if (!table || !next || !previous || !selector) {
        out() << "the dialog lacks its paging controls" << Qt::endl;
        return 1;
    }
    PaintWatch watch(table->viewport());
    // Every notice the table's model sends its views: a row taken down, a
    // row put up, cells changed.
    int notices = 0;
    QAbstractItemModel* rows = dialog->model();
    const auto notice = [&notices] { ++notices; };
    QObject::connect(rows, &QAbstractItemModel::rowsInserted, dialog, notice);
    QObject::connect(rows, &QAbstractItemModel::rowsRemoved, dialog, notice);
    QObject::connect(rows, &QAbstractItemModel::dataChanged, dialog, notice);
    QObject::connect(rows, &QAbstractItemModel::modelReset, dialog, notice);
    QObject::connect(rows, &QAbstractItemModel::layoutChanged, dialog, notice);
    dialog->show();
    if (!waitForPaint(watch, 0)) {
        out() << "the dialog was never painted" << Qt::endl;
        return 1;
    }
    out() << patients << " patients, " << dialog->totalCount() << " listed on " << dialog->totalPages()
          << " pages; " << changes << " page changes each" << Qt::endl
          << Qt::endl;

    // One page change: the click, then the events up to the paint of the
    // table. False when the page did not arrive.
    const auto change = [&](const std::function<void()>& click, int expectedPage, std::vector<double>& times,
                            std::vector<double>& handled, std::vector<int>& noticeCounts) {
        const int paintsBefore = watch.paints;
        const QString firstBefore = dialog->patients().isEmpty() ? QString() : dialog->patients().first().id();
        notices = 0;
        QElapsedTimer timer;
        timer.start();
        click();
        handled.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (!waitForPaint(watch, paintsBefore))
            return false;
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        noticeCounts.push_back(notices);
        // Let a late paint or queued call of this change finish before the
        // next one starts.
        QCoreApplication::processEvents();
        return dialog->currentPage() == expectedPage && !dialog->patients().isEmpty()
               && dialog->patients().first().id() != firstBefore;
    };
    const auto report = [](const QString& name, const std::vector<double>& times, const std::vector<double>& handled,
                           const std::vector<int>& counts) {
        const Figure figure = summarise(times);
        const Figure click = summarise(handled);
        const int most = counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
        out() << qSetFieldWidth(32) << Qt::left << name << qSetFieldWidth(0)
              << QStringLiteral(" median %1 ms, slowest %2 ms (the click itself: median %3 ms); at most %4 "
                                "notices of the table's model per change")
                     .arg(figure.medianMs, 0, 'f', 2)
                     .arg(figure.slowestMs, 0, 'f', 2)
                     .arg(click.medianMs, 0, 'f', 2)
                     .arg(most)
              << Qt::endl;
    };

    std::vector<double> nextTimes;
    std::vector<double> nextHandled;
    std::vector<int> nextCounts;
    for (int i = 0; i < changes; ++i) {
        const int target = dialog->currentPage() + 1;
        if (!change([&] { next->click(); }, target, nextTimes, nextHandled, nextCounts)) {
            out() << "Next did not show page " << target + 1 << Qt::endl;
            return 1;
        }
    }
    report(QStringLiteral("Next page"), nextTimes, nextHandled, nextCounts);

    std::vector<double> previousTimes;
    std::vector<double> previousHandled;
    std::vector<int> previousCounts;
    for (int i = 0; i < changes; ++i) {
        const int target = dialog->currentPage() - 1;
        if (!change([&] { previous->click(); }, target, previousTimes, previousHandled, previousCounts)) {
            out() << "Previous did not show page " << target + 1 << Qt::endl;
            return 1;
        }
    }
    report(QStringLiteral("Previous page"), previousTimes, previousHandled, previousCounts);

    // Pages spread over the whole list, chosen in the page selector.
    std::vector<double> jumpTimes;
    std::vector<double> jumpHandled;
    std::vector<int> jumpCounts;
    const int pages = dialog->totalPages();
    for (int i = 0; i < changes; ++i) {
        int target = int((qint64(i) * 7919 + 13) % pages);
        if (target == dialog->currentPage())
            target = (target + 1) % pages;
        if (!change([&] { selector->setCurrentIndex(target); }, target, jumpTimes, jumpHandled, jumpCounts)) {
            out() << "the page selector did not show page " << target + 1 << Qt::endl;
            return 1;
        }
    }
    report(QStringLiteral("Jump through the page selector"), jumpTimes, jumpHandled, jumpCounts);

    binder.unbind();
    delete dialog;
    db().close();
    return 0;
}
