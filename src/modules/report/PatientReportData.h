#pragma once

#include "database/entities/HospitalInfoEntity.h"
#include "database/entities/PatientEntity.h"
#include "exam_views/CommonExamListRecords.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>

// The patient report: the institution, the patient and the checked exam
// images, decoded once when the report is built so that layout, preview,
// PDF export and printing never read the disk again.

enum ReportImageKind { CorbelleImage = 0, MeibographyImage = 1, OtherImage = 2 };
enum ReportEye { Right = 0, Left = 1, Unknown = 2 };
enum ReportEyelid { Upper = 0, Lower = 1, Unspecified = 2 };

struct ReportMediaEntry
{
    QString mediaId;
    QString imagePath;
    int kind = OtherImage;
    int eye = Unknown;
    int eyelid = Unspecified;
    qint64 tbut = 0;  // milliseconds, 0 = none
    int dropoutGrade = -1;
    QImage image;
};

struct ReportExamEntry
{
    QString examId;
    // Invalid when the exam's creation time could not be read; printed "--".
    QDateTime examTime;
    QString device;
    int deviceOrder = 3;
    QString description;
    QList<ReportMediaEntry> media;
};

struct PatientReportData
{
    HospitalInfoEntity hospitalInfo;
    QImage logo;
    PatientEntity patient;
    QString reportDate;
    QString doctorName;
    QList<ReportExamEntry> exams;
};

// The displayed exam records narrowed to the checked stills (videos never
// count); every kept still carries the largest TBUT of its eye in the exam.
QList<CommonExamListExamRecord> buildReportExamEntries(const QList<CommonExamListExamRecord>& records,
                                                       const QList<CommonExamListMediaItem>& checkedItems);
PatientReportData buildPatientReportData(const HospitalInfoEntity& hospitalInfo, const PatientEntity& patient,
                                         const QString& reportDate, const QString& doctorName,
                                         const QList<CommonExamListExamRecord>& records, const QImage& logo);
ReportExamEntry buildReportExamEntry(const CommonExamListExamRecord& record);
ReportMediaEntry buildReportMediaEntry(const CommonExamListMediaItem& item, int deviceOrder);

int orderReportDevices(const QString& device);
int reportEyeFromOculus(const QString& oculus);
int reportEyelidFromText(const QString& eyelid);
// Report media order: eyelid (upper, lower, other), then eye (right, left,
// other); meant for a stable sort.
bool reportMediaLess(const ReportMediaEntry& a, const ReportMediaEntry& b);
