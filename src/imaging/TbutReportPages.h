#pragma once

#include "database/entities/ExamItemEntity.h"
#include "database/entities/PatientEntity.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QWidget>

class QLabel;
class QLineSeries;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QVBoxLayout;

// The TBUT progression report's input: one patient and the TBUT items of
// each eye, `tbut` in stored milliseconds (the pages show it in seconds by
// ShownNumbers' TBUT rule, as every other view does).
struct TbutReportViewData
{
    PatientEntity patient;
    QList<ExamItemEntity> osItems;
    QList<ExamItemEntity> odItems;
};

TbutReportViewData buildTbutReportViewData(const PatientEntity& patient, const QList<ExamItemEntity>& items);
// Measurement time order; an unreadable time counts as the earliest.
void sortTbutItemsNewestFirst(QList<ExamItemEntity>& items);
void sortTbutItemsOldestFirst(QList<ExamItemEntity>& items);
QString formatReportDateTime(const QDateTime& time);
QString formatTbutTimeText(const QString& timeText, const QString& fallback);
// The patient's age in whole years on `today`; -1 for an unreadable birth date.
int tbutReportAge(const QString& birthDate, const QDate& today);
// "Female", "Male" or "Not Specified" for the stored gender text.
QString tbutReportGenderText(const QString& gender);

QLineSeries* createTbutChart(QVBoxLayout* host);
QStandardItemModel* createTbutTableModel(QObject* owner, QTableView* view);
void fillTbutTable(const QList<ExamItemEntity>& items, QStandardItemModel* model);

class ExamTbutReportPage : public QWidget
{
    Q_OBJECT
public:
    explicit ExamTbutReportPage(QWidget* parent = nullptr) : QWidget(parent) {}
    virtual void setOsItems(const QList<ExamItemEntity>& items) = 0;
    virtual void setOdItems(const QList<ExamItemEntity>& items) = 0;
    virtual void setPatient(const PatientEntity& patient) { Q_UNUSED(patient); }

    QTableView* osTable() const { return m_tabelOS; }
    QTableView* odTable() const { return m_tabelOD; }
    QStandardItemModel* osModel() const { return m_osModel; }
    QStandardItemModel* odModel() const { return m_odModel; }

protected:
    // The eye header row, the table block and the report date, shared by
    // both page kinds.
    QWidget* buildTableBlock(bool scrollBarsOff);
    QWidget* buildEyeHeader();
    QLabel* buildReportDateLabel();

    QTableView* m_tabelOS = nullptr;
    QTableView* m_tabelOD = nullptr;
    QStandardItemModel* m_osModel = nullptr;
    QStandardItemModel* m_odModel = nullptr;
};

class ExamTbutReportFirstPage : public ExamTbutReportPage
{
    Q_OBJECT
public:
    explicit ExamTbutReportFirstPage(QWidget* parent = nullptr);
    void setOsItems(const QList<ExamItemEntity>& items) override;
    void setOdItems(const QList<ExamItemEntity>& items) override;
    void setPatient(const PatientEntity& patient) override;
    void setTimeRangeTexts(const QString& osText, const QString& odText);
    void setExportButtonVisible(bool visible);

    QLineSeries* osSeries() const { return m_osSeries; }
    QLineSeries* odSeries() const { return m_odSeries; }
    QPushButton* exportButton() const { return m_btnExportToPdf; }

signals:
    void signalExportToPdf();

private:
    void fillEye(const QList<ExamItemEntity>& items, QLineSeries* series, QStandardItemModel* model);

    QLineSeries* m_osSeries = nullptr;
    QLineSeries* m_odSeries = nullptr;
    QLabel* m_labelName = nullptr;
    QLabel* m_labelGender = nullptr;
    QLabel* m_labelAge = nullptr;
    QLabel* m_labelID = nullptr;
    QLabel* m_labelOSTime = nullptr;
    QLabel* m_labelODTime = nullptr;
    QPushButton* m_btnExportToPdf = nullptr;
};

class ExamTbutReportNextPage : public ExamTbutReportPage
{
    Q_OBJECT
public:
    explicit ExamTbutReportNextPage(QWidget* parent = nullptr);
    void setOsItems(const QList<ExamItemEntity>& items) override;
    void setOdItems(const QList<ExamItemEntity>& items) override;
};
