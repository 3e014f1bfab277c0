// The examiner's workspace on a screen of its design width, 1366 × 768: the
// real main window with the real clinic view (composition root, a migrated
// cache, a patient opened), in every shipped language and with every page of
// the media tool bar at its fullest (the eyelid lists, the MeiboScale button,
// the compare group and the transfer buttons shown). The window fits the
// screen, and every control of the tool bar, the title bar and the patient
// header lies on the screen and, across, inside its own bar.
#include "app/GlobalConfig.h"
#include "app/ModuleRoot.h"
#include "app/ports/MainHostPort.h"
#include "database/ClinicalFixture.h"
#include "database/PatientDao.h"
#include "modules/clinic/ClinicMediaToolHost.h"
#include "modules/clinic/ClinicView.h"
#include "modules/clinic/ClinicNavigationRules.h"
#include "sync/QuorDBSyncManager.h"

#include "support/OffscreenScreens.h"
#include "support/MessageBoxScript.h"
#include "support/ShippedLanguages.h"
#include "support/TestProfile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

constexpr int kScreenWidth = 1366;
constexpr int kScreenHeight = 768;

void settle()
{
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
}

// The tool bar's pages at their fullest: every control a page can show.
struct Page
{
    const char* name;
    int mode;
    bool compareOpen;
    bool rescale;
};

const Page kPages[] = {
    {"live", ClinicMediaToolLive, false, false},
    {"still", ClinicMediaToolImage, false, false},
    {"still, re-scale", ClinicMediaToolImage, false, true},
    {"still, compare open", ClinicMediaToolImage, true, false},
    {"video", ClinicMediaToolVideo, false, false},
    {"video, compare open", ClinicMediaToolVideo, true, false},
};

QRect globalRect(const QWidget* widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// Each visible button and list under `bar` that is not whole on the screen
// or not whole across inside the bar.
QStringList outside(const QWidget* bar, const QRect& screen)
{
    QStringList found;
    const QRect barRect = globalRect(bar);
    QList<QWidget*> controls;
    for (QAbstractButton* button : bar->findChildren<QAbstractButton*>())
        controls << button;
    for (QComboBox* combo : bar->findChildren<QComboBox*>())
        controls << combo;
    for (QWidget* control : std::as_const(controls)) {
        if (!control->isVisibleTo(bar->window()) || control->width() <= 0)
            continue;
        const QRect rect = globalRect(control);
        // Across: inside the bar (a bar's buttons may stand taller than it).
        const bool inBar = rect.left() >= barRect.left() && rect.right() <= barRect.right();
        if (!screen.contains(rect) || !inBar) {
            found << QStringLiteral("%1 at %2,%3 %4x%5 (bar %6..%7, screen %8)")
                         .arg(control->objectName())
                         .arg(rect.x())
                         .arg(rect.y())
                         .arg(rect.width())
                         .arg(rect.height())
                         .arg(barRect.left())
                         .arg(barRect.right())
                         .arg(screen.width());
        }
    }
    return found;
}

}  // namespace

class TestWorkspaceFitsScreen : public QObject
{
    Q_OBJECT

    QTemporaryDir m_cacheDir;
    std::unique_ptr<tessara::test::MessageBoxScript> m_boxes;
    std::unique_ptr<ModuleRoot> m_root;

    MainHostPort* main() const { return m_root->mainHostPort(); }

private slots:
    void initTestCase()
    {
        QVERIFY(QGuiApplication::primaryScreen());
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(kScreenWidth, kScreenHeight));
        QVERIFY(clinicalfixture::openOwnedCache(m_cacheDir.path()));
        clinicalfixture::signInOwner();
        m_boxes = std::make_unique<tessara::test::MessageBoxScript>();
        quordb::QuorDBSyncManager::instance().setOnline(true);
        m_root = std::make_unique<ModuleRoot>();
        m_root->initialize();
        main()->showMainWindow();
        settle();
        // A patient of ordinary names, as the header shows one.
        PatientEntity patient = clinicalfixture::patient(QStringLiteral("P-1001"), QStringLiteral("Mira"),
                                                         QStringLiteral("Olsen"));
        QVERIFY(PatientDao::instance().createWithSync(patient));
        QVERIFY(!clinicalfixture::createExam(patient.id()).isEmpty());
        main()->openPatientInClinic(patient, QString());
        QTRY_VERIFY(main()->clinicView() && main()->clinicView()->isVisible());
    }

    void cleanupTestCase()
    {
        if (m_root && main())
            main()->prepareForQuit();
        m_root.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_boxes.reset();
        clinicalfixture::closeOwnedCache();
    }

    void workspaceFitsInEveryLanguage_data() { tessara::test::addLocaleRows(); }

    void workspaceFitsInEveryLanguage()
    {
        TESSARA_SHOW_ROW_LANGUAGE(language);
        ClinicView* clinic = main()->clinicView();
        QVERIFY(clinic);
        ClinicMediaToolHost* bar = clinic->workspaceParts().mediaToolHost;
        QVERIFY(bar);
        QWidget* window = clinic->window();
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QStringList faults;
        for (const Page& page : kPages) {
            ClinicMediaToolState state;
            state.mode = page.mode;
            state.transferVisible = true;
            state.uploadEnabled = true;
            state.downloadEnabled = true;
            state.compareToolsVisible = true;
            state.compareEnabled = true;
            state.oneByOneEnabled = true;
            state.twoByTwoEnabled = true;
            bar->applyToolState(state);
            bar->setLiveEyelidVisible(true);
            bar->setReviewClassificationVisible(true, true);
            bar->setMeiboScaleVisible(page.mode == ClinicMediaToolImage);
            bar->setMeiboRescaleMode(page.rescale);
            bar->setCompareToolsOpen(page.compareOpen);
            settle();
            const QString where = QString::fromLatin1(page.name) + QStringLiteral(": ");
            // The window as the screen shows it, and no wider than the
            // screen even where it would grow to what it needs.
            const QRect frame = window->frameGeometry();
            if (!screen.contains(frame))
                faults << where + QStringLiteral("window %1x%2 at %3,%4").arg(frame.width()).arg(frame.height())
                                      .arg(frame.x()).arg(frame.y());
            const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
            if (least.width() > kScreenWidth || least.height() > kScreenHeight)
                faults << where + QStringLiteral("window needs %1x%2").arg(least.width()).arg(least.height());
            for (const QString& fault : outside(bar, screen))
                faults << where + fault;
        }
        for (const char* name : {"MainTitleWidget", "patientInfoWidget"}) {
            auto* strip = window->findChild<QWidget*>(QLatin1String(name));
            QVERIFY2(strip, name);
            for (const QString& fault : outside(strip, screen))
                faults << QLatin1String(name) + QStringLiteral(": ") + fault;
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

TESSARA_TEST_MAIN_ON_SCREENS(TestWorkspaceFitsScreen,
                             QJsonArray{tessara::test::offscreenScreen(QStringLiteral("screen-main"), 0, kScreenWidth,
                                                                       kScreenHeight)})

#include "test_workspace_fits_screen.moc"
