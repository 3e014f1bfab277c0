#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

// Values shared by several modules for the whole life of the process. Each is
// defined once; every module that names one reads the same value.
namespace AppConstants {

// Clinical tables: table names and keys of their sync-registry entries.
extern const QString kExamItemsTable;
extern const QString kExamsTable;
extern const QString kFavoritesTable;
extern const QString kPatientsTable;
extern const QString kTemplatesTable;
extern const QStringList kClinicalTableNames;

// Entity kinds the sync engine knows (exact, case-sensitive membership).
extern const QStringList kEntityKinds;
bool isKnownEntityKind(const QString& kind);

// Members of the hospital information object, read in this order.
extern const QStringList kHospitalInfoKeys;

// Exam image viewer labels.
extern const QString kViewerCaptionStyle;
extern const QString kViewerStatusStyle;

// Image text key and value that mark a gland-analysis result image.
extern const QString kMeiboStatusOverlayKey;
extern const QString kMeiboStatusOverlayValue;

// Device binding state colours: offline, online, pending, text.
extern const QList<QColor> kBindingStatusColors;

// USB network gadgets that identify a device (main device first).
struct UsbGadget
{
    QString vendorId;
    QString productId;
    QString name;
    QString adapterDescription;
};
extern const QList<UsbGadget> kUsbGadgets;

// Local socket of the single-instance guard.
extern const QString kSingleInstanceServerName;

}  // namespace AppConstants
