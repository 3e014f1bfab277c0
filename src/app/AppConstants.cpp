/*
 * Defines the shared names, style sheets, colours and USB identifiers. They are built during
 * static initialisation, whose order between source files is unspecified, so static initialisers
 * elsewhere must not read them.
 */
#include "app/AppConstants.h"

namespace AppConstants {

const QString kExamItemsTable = QStringLiteral("exam_items");
const QString kExamsTable = QStringLiteral("exams");
const QString kFavoritesTable = QStringLiteral("favorites");
const QString kPatientsTable = QStringLiteral("patients");
const QString kTemplatesTable = QStringLiteral("templates");
// Repeats the literals above, so renaming a table means changing both places.
const QStringList kClinicalTableNames = {
    QStringLiteral("exam_items"), QStringLiteral("exams"), QStringLiteral("favorites"),
    QStringLiteral("patients"), QStringLiteral("templates"),
};

const QStringList kEntityKinds = {
    QStringLiteral("patient"), QStringLiteral("exam"), QStringLiteral("favorite"), QStringLiteral("template"),
};

// Only the exact singular words match: "exam" is known, "Exam" and "exams" are not.
bool isKnownEntityKind(const QString& kind)
{
    return kEntityKinds.contains(kind, Qt::CaseSensitive);
}

const QStringList kHospitalInfoKeys = {
    QStringLiteral("report_title"),   QStringLiteral("hospital_name"),  QStringLiteral("hospital_addr1"),
    QStringLiteral("hospital_addr2"), QStringLiteral("hospital_phone"), QStringLiteral("hospital_email"),
    QStringLiteral("hospital_website"),
};

const QString kViewerCaptionStyle = QStringLiteral("font-size: 14px; color: #FFFFFF; background: transparent;");
// Each arg() fills the lowest marker left, and both uses of %3 at once, so the padding becomes 8px
// 12px 8px 0px.
const QString kViewerStatusStyle =
    QStringLiteral("font-size: %1px; color: %2; background-color: rgba(0, 0, 0, 70%); padding: %3px %4px %3px 0px;")
        .arg(14)
        .arg(QStringLiteral("#FFF100"))
        .arg(8)
        .arg(12);

const QString kMeiboStatusOverlayKey = QStringLiteral("Tessara.MeiboStatusOverlay");
const QString kMeiboStatusOverlayValue = QStringLiteral("1");

// Looked up by position, so the order matters.
const QList<QColor> kBindingStatusColors = {
    QColor("#8C8C8C"), QColor("#52C41A"), QColor("#FA8C16"), QColor("#333333"),
};

// Both rows share one adapter description; only the ids and the name tell them apart.
const QList<UsbGadget> kUsbGadgets = {
    {QStringLiteral("0525"), QStringLiteral("A4A2"), QStringLiteral("Tessara主设备"),
     QStringLiteral("Tessara NDIS6 based Device")},
    {QStringLiteral("1D6B"), QStringLiteral("0104"), QStringLiteral("Tessara备用设备"),
     QStringLiteral("Tessara NDIS6 based Device")},
};

const QString kSingleInstanceServerName = QStringLiteral("Tessara_Instance");

}  // namespace AppConstants
