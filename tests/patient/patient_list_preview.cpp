// Shows the patient list with a few patients and writes a picture of the
// screen, for looking at its layout by eye (scripts/screenshot patient-list).
// Not a test.
//   tessara_patient_list_preview <out.png>

#include "app/GlobalConfig.h"
#include "app/LanguageManager.h"
#include "modules/patient/LayeredPatientListDialog.h"

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QTableView>
#include <QTimer>

#include <cstdio>

namespace {

// Only the two names are read as UTF-8, so other arguments must stay within Latin-1. An empty
// literal becomes an empty field, and all patients share creator id 1.
PatientEntity patient(const char* id, const char* externalId, const char* first, const char* last,
                      const char* gender, const char* birthDate, const char* activity, const char* physician)
{
    PatientEntity entity;
    entity.setId(QString::fromLatin1(id));
    entity.setExternalId(QString::fromLatin1(externalId));
    entity.setFirstName(QString::fromUtf8(first));
    entity.setLastName(QString::fromUtf8(last));
    entity.setGender(QString::fromLatin1(gender));
    entity.setBirthDate(QString::fromLatin1(birthDate));
    entity.setLastActivityAt(QString::fromLatin1(activity));
    entity.setCreatedBy(QString::fromLatin1(physician));
    entity.setCreatedById(1);
    return entity;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Counted after QApplication is built, because its constructor removes the options Qt itself
    // understands from argc and argv. Exit code 2 means wrong usage, 1 a picture that could not be
    // saved.
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <out.png> [locale]\n", argv[0]);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    // Loaded before the dialog exists, so texts translated while it is being built already use
    // this locale.
    if (argc > 2)
        LanguageManager::instance()->loadTranslation(QString::fromLocal8Bit(argv[2]));

    UserAccount account;
    account.account = QStringLiteral("admin");
    account.uid = 1;
    account.setRole(QStringLiteral("admin"));
    GlobalConfig::instance().setCurrentUserAccount(account);

    // p3 has no first name, and p4 has nothing but its ids and gender, so the picture also shows
    // how missing values are laid out.
    const QList<PatientEntity> patients{
        patient("p1", "P-1001", "Ada", "Lovelace", "female", "1985-07-14", "2024-06-14 09:12:00", "Admin"),
        patient("p2", "P-1002", "Alan", "Turing", "male", "1962-06-23", "2024-06-13 16:40:05", "dr.meyer"),
        patient("p3", "P-1003", "", "Hopper", "female", "1946-12-09", "2024-06-10 11:03:27", "unknown"),
        patient("p4", "P-1004", "", "", "other", "", "", ""),
        patient("p5", "P-1005", "Linus", "Berg", "male", "2001-02-28", "2024-05-30 08:00:00", "dr.meyer"),
    };
    // The second patient's workspace is open: Delete is off for that row.
    GlobalConfig::instance().setCurrentPatientInfo(patients[1]);

    auto* dialog = new LayeredPatientListDialog;
    dialog->setPatients(patients, 23);
    dialog->setCurrentPage(0);
    dialog->show();
    // Rows count from zero, so this picks the second row. Without such a table the picture is
    // still taken, just with no selection.
    if (auto* table = dialog->findChild<QTableView*>(QStringLiteral("tableView")))
        table->selectRow(1);

    bool saved = false;
    // The timer can fire only inside app.exec(), which gives the dialog 1.2 seconds to be laid out
    // and painted. Capturing locals by reference works because main is still waiting in exec()
    // when the lambda runs.
    QTimer::singleShot(1200, [&]() {
        QScreen* screen = QGuiApplication::primaryScreen();
        // Window id 0 grabs the whole primary screen, so the dialog must still be open at this
        // point.
        const QPixmap shot = screen->grabWindow(0);
        saved = !shot.isNull() && shot.save(out, "PNG");
        dialog->close();
        app.quit();
    });
    app.exec();
    return saved ? 0 : 1;
}
