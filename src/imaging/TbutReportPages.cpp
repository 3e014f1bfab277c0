/*
 * Builds the pages of a patient's TBUT report: a first page with patient data, a chart and a table
 * for each eye, and a further page kind with tables only. The items are split by eye first, then
 * handed to a page's setters, which sort a copy and fill widgets and models that the constructor
 * has already created. Both page kinds share the eye header, table block and date label of their
 * base class. Stored values stay in milliseconds until ShownNumbers converts them for a chart
 * point or a table cell.
 */
#include "imaging/TbutReportPages.h"

#include "app/DateTimeText.h"
#include "app/ShownNumbers.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QSpacerItem>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

namespace {

// Both the number of ticks on the time axis and the most points drawn for one eye.
constexpr int ChartPoints = 25;
// Higher values are drawn at this height: 23 s lands on 16, the line labelled as 15 or more.
// createTbutChart writes the same 16 as a literal, so the two must change together.
constexpr double ChartCeiling = 16.0;

const char* const TitleStyle = "font-weight: bold; font-size: 20px; color: #333333;";
const char* const CaptionStyle = "font-weight: bold; font-size: 14px; color: #333333;";
const char* const ValueStyle = "font-size: 12px; color: #333333;";

const char* const TableStyle =
    "QTableView { border: none; background: transparent; selection-background-color: #FFFFFF;"
    " selection-color: #333333; alternate-background-color: transparent; gridline-color: transparent;"
    " outline: none; }"
    "QTableView::item { padding: 8px; border-bottom: 1px solid #E6E6E6; color: #333333; font-size: 12px;"
    " background: transparent; }"
    "QTableView::item:alternate { background: transparent; }"
    "QTableView::item:selected { background: #FFFFFF; color: #333333; outline: none; }"
    "QTableView::item:focus { outline: none; border: none; }"
    "QHeaderView::section { background: transparent; padding: 8px; border: none;"
    " border-bottom: 1px solid #E6E6E6; color: #333333; font-size: 12px; }"
    "QHeaderView::section:hover, QHeaderView::section:pressed { background: transparent; }";

QLabel* styledLabel(const QString& text, const char* style, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QString::fromLatin1(style));
    return label;
}

// Readable times compare as date-times; unreadable ones come before all of
// them and equal each other.
bool earlier(const QDateTime& a, const QDateTime& b)
{
    // Two unreadable times give false in either order. std::sort needs that strict ordering;
    // answering true both ways would be undefined behaviour.
    if (!a.isValid())
        return b.isValid();
    if (!b.isValid())
        return false;
    return a < b;
}

// Parses each time text once up front instead of in every comparison, then rebuilds the list from
// the sorted pairs. The sort is not stable, so items with equal times may swap places.
void sortItems(QList<ExamItemEntity>& items, bool newestFirst)
{
    QList<std::pair<QDateTime, ExamItemEntity>> keyed;
    keyed.reserve(items.size());
    for (const ExamItemEntity& item : items)
        keyed.append({parseDateTimeText(item.tbutCreatedAt()), item});
    // Newest first swaps the arguments rather than negating the result, because a negated
    // comparison would be true for equal times. The swap also moves unreadable times to the end.
    std::sort(keyed.begin(), keyed.end(), [newestFirst](const auto& a, const auto& b) {
        return newestFirst ? earlier(b.first, a.first) : earlier(a.first, b.first);
    });
    items.clear();
    for (const auto& entry : keyed)
        items.append(entry.second);
}

}  // namespace

TbutReportViewData buildTbutReportViewData(const PatientEntity& patient, const QList<ExamItemEntity>& items)
{
    TbutReportViewData data;
    data.patient = patient;
    // The stored milliseconds: the pages show them by the one TBUT rule.
    for (const ExamItemEntity& item : items) {
        // The match is exact and case-sensitive; an item with any other eye text goes into neither
        // list. The incoming order is kept, as sorting is left to the pages.
        if (item.oculus() == QLatin1String("OS"))
            data.osItems.append(item);
        else if (item.oculus() == QLatin1String("OD"))
            data.odItems.append(item);
    }
    return data;
}

void sortTbutItemsNewestFirst(QList<ExamItemEntity>& items)
{
    sortItems(items, true);
}

void sortTbutItemsOldestFirst(QList<ExamItemEntity>& items)
{
    sortItems(items, false);
}

QString formatReportDateTime(const QDateTime& time)
{
    // Converted to local time before formatting; an invalid time gives an empty string, which
    // leaves its table cell blank.
    return time.isValid() ? time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

// The fallback is returned unchanged when the text can't be parsed, so the caller decides what
// stands in for an unreadable time.
QString formatTbutTimeText(const QString& timeText, const QString& fallback)
{
    const QDateTime time = parseDateTimeText(timeText);
    return time.isValid() ? formatReportDateTime(time) : fallback;
}

// Takes the difference in years and subtracts one while this year's birthday is still ahead: born
// 2000-06-15, the age on 2024-06-14 is 24 - 1 = 23. A birth date after today also comes out
// negative, which setPatient shows as blank, just like -1.
int tbutReportAge(const QString& birthDate, const QDate& today)
{
    const QDate birth = QDate::fromString(birthDate, QStringLiteral("yyyy-MM-dd"));
    if (!birth.isValid())
        return -1;
    int age = today.year() - birth.year();
    QDate birthday(today.year(), birth.month(), birth.day());
    // Born 2000-02-29, a person turns 23 on 2023-02-28 and is still 22 the day before.
    if (!birthday.isValid())  // 29 February in a common year: the 28th counts
        birthday = QDate(today.year(), 2, 28);
    if (today < birthday)
        --age;
    return age;
}

QString tbutReportGenderText(const QString& gender)
{
    // Only the first letter is raised, so "female" matches but "FEMALE" ends up as "Not
    // Specified". The empty check guards at(0), which needs at least one character.
    const QString text = gender.isEmpty() ? gender : gender.at(0).toUpper() + gender.mid(1);
    if (text == QLatin1String("Female"))
        return ExamTbutReportFirstPage::tr("Female");
    if (text == QLatin1String("Male"))
        return ExamTbutReportFirstPage::tr("Male");
    return ExamTbutReportFirstPage::tr("Not Specified");
}

// Adds an empty chart to the host layout and returns its series for the caller to fill later. The
// chart owns the series and both axes, and the view owns the chart, so the returned pointer is
// valid only as long as the view lives.
QLineSeries* createTbutChart(QVBoxLayout* host)
{
    auto* series = new QLineSeries;
    QPen pen(QColor(49, 133, 199));
    pen.setWidthF(2.0);
    series->setPen(pen);
    series->setColor(QColor(49, 133, 199));
    series->setPointsVisible(true);

    auto* chart = new QChart;
    chart->addSeries(series);
    chart->setAnimationOptions(QChart::SeriesAnimations);
    chart->legend()->hide();
    chart->setBackgroundBrush(Qt::transparent);
    chart->setBackgroundVisible(false);
    chart->setMargins(QMargins(20, 5, 5, 5));

    auto* axisX = new QValueAxis;
    // 25 ticks over 0 to 24 give one tick for each point position. The range is fixed, so a short
    // history fills only the left part of the chart.
    axisX->setRange(0, ChartPoints - 1);
    axisX->setTickCount(ChartPoints);
    axisX->setMinorTickCount(0);
    axisX->setLabelsVisible(false);
    axisX->setGridLineVisible(false);
    axisX->setLineVisible(false);
    QFont xTitle = axisX->titleFont();
    xTitle.setPointSize(6);
    xTitle.setWeight(QFont::Normal);
    axisX->setTitleFont(xTitle);
    chart->addAxis(axisX, Qt::AlignBottom);

    auto* axisY = new QCategoryAxis;
    QFont yLabels = axisY->labelsFont();
    yLabels.setPointSize(8);
    axisY->setLabelsFont(yLabels);
    axisY->setTitleText(ExamTbutReportPage::tr("TBUT(S)"));
    axisY->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axisY->setGridLineVisible(true);
    axisY->setMinorGridLineVisible(false);
    axisY->setLabelsVisible(true);
    // Each label sits on its value instead of between two values. The values must rise, since
    // append() ignores a category that does not end above the previous one.
    for (int v = 0; v <= 14; v += 2)
        axisY->append(QString::number(v), v);
    axisY->append(QStringLiteral("\u226515"), 16);
    axisY->setRange(0, 16);
    chart->addAxis(axisY, Qt::AlignLeft);
    // Attaching works only once the series and the axes have been added to the chart.
    series->attachAxis(axisX);
    series->attachAxis(axisY);

    auto* view = new QChartView(chart);
    view->setBackgroundBrush(Qt::transparent);
    view->setStyleSheet(QStringLiteral("background: transparent;"));
    view->setRenderHint(QPainter::Antialiasing);
    view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    host->addWidget(view);
    return series;
}

// The model belongs to the owner, not to the view, because setModel() does not take ownership.
QStandardItemModel* createTbutTableModel(QObject* owner, QTableView* view)
{
    auto* model = new QStandardItemModel(0, 3, owner);
    model->setHorizontalHeaderLabels(
        {ExamTbutReportPage::tr("No."), ExamTbutReportPage::tr("Examination Date"), ExamTbutReportPage::tr("TBUT(S)")});
    // Comes before the column widths: the header has no sections to resize until it knows the
    // model's columns.
    view->setModel(model);
    view->setAlternatingRowColors(true);
    view->verticalHeader()->hide();
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->horizontalHeader()->setStretchLastSection(true);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    view->setColumnWidth(0, 60);
    view->setColumnWidth(1, 160);
    view->setColumnWidth(2, 80);
    return model;
}

void fillTbutTable(const QList<ExamItemEntity>& items, QStandardItemModel* model)
{
    // Sets the exact row count first, so rows left from a longer list disappear; an empty list
    // leaves just the headings.
    model->setRowCount(int(items.size()));
    for (int i = 0; i < items.size(); ++i) {
        // The number is the position in the given list, starting at 1, so the caller's sort order
        // decides which measurement is No. 1.
        const QString cells[3] = {QString::number(i + 1),
                                  formatReportDateTime(parseDateTimeText(items[i].tbutCreatedAt())),
                                  ShownNumbers::tbutText(items[i].tbut())};
        for (int c = 0; c < 3; ++c) {
            auto* cell = new QStandardItem(cells[c]);
            cell->setTextAlignment(Qt::AlignCenter);
            // The model takes ownership of the cell and deletes the one it replaces.
            model->setItem(i, c, cell);
        }
    }
}

QWidget* ExamTbutReportPage::buildEyeHeader()
{
    auto* row = new QWidget(this);
    row->setMinimumHeight(60);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(styledLabel(tr("OS(L)"), TitleStyle, row));
    // The stretch pushes the two titles to opposite edges, OS on the left as in the table block
    // below.
    layout->addStretch();
    layout->addWidget(styledLabel(tr("OD(R)"), TitleStyle, row));
    return row;
}

// Creates both tables and their models and stores them in the members. The item setters write to
// these models, so each page's constructor has to call this before any items arrive.
QWidget* ExamTbutReportPage::buildTableBlock(bool scrollBarsOff)
{
    auto* block = new QWidget(this);
    block->setStyleSheet(QString::fromLatin1(TableStyle));
    auto* layout = new QHBoxLayout(block);
    layout->setSpacing(50);
    layout->setContentsMargins(50, 0, 20, 0);
    m_tabelOS = new QTableView(block);
    m_tabelOS->setObjectName(QStringLiteral("tabelOS"));
    m_tabelOD = new QTableView(block);
    m_tabelOD->setObjectName(QStringLiteral("tabelOD"));
    // The order of this list is the order on the page: OS left, OD right.
    for (QTableView* table : {m_tabelOS, m_tabelOD}) {
        if (scrollBarsOff) {
            table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        }
        layout->addWidget(table);
    }
    m_osModel = createTbutTableModel(this, m_tabelOS);
    m_odModel = createTbutTableModel(this, m_tabelOD);
    return block;
}

// Reads the clock once, while the page is being built; the label is not refreshed afterwards.
QLabel* ExamTbutReportPage::buildReportDateLabel()
{
    auto* label = styledLabel(tr("Report date: %1").arg(formatReportDateTime(QDateTime::currentDateTime())),
                              ValueStyle, this);
    label->setObjectName(QStringLiteral("labelReportDate"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

ExamTbutReportFirstPage::ExamTbutReportFirstPage(QWidget* parent) : ExamTbutReportPage(parent)
{
    setObjectName(QStringLiteral("ExamTbutReportFirstPage"));
    setWindowTitle(tr("TBUT Progression Report"));
    // A QWidget subclass doesn't paint a style sheet background without this attribute. The sheet
    // selects by object name, so the white stays on the page itself and the name set above must
    // match it.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#ExamTbutReportFirstPage { background-color: white; "
                                 "font-family: \"Microsoft YaHei\", Arial, sans-serif; }"));
    resize(944, 1335);

    auto* outer = new QHBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(20, 12, 28, 0);
    auto* main = new QVBoxLayout;
    main->setSpacing(0);
    main->setContentsMargins(60, 0, 60, 0);
    outer->addLayout(main);

    auto* heading = styledLabel(tr("TBUT Progression"), TitleStyle, this);
    heading->setAlignment(Qt::AlignCenter);
    main->addWidget(heading);

    auto* patientRow = new QWidget(this);
    patientRow->setMinimumHeight(60);
    auto* patientLayout = new QHBoxLayout(patientRow);
    patientLayout->setContentsMargins(0, 0, 0, 0);
    // Takes the value label by reference to the member pointer, so each call also sets the member
    // that setPatient writes to. The dash shows until then. The expanding labels share the spare
    // width, while the ID keeps its natural size.
    auto addPair = [&](const QString& caption, QLabel*& value, const char* name, bool expand) {
        auto* pair = new QHBoxLayout;
        pair->setSpacing(10);
        pair->addWidget(styledLabel(caption, CaptionStyle, patientRow));
        value = styledLabel(QStringLiteral("-"), ValueStyle, patientRow);
        value->setObjectName(QString::fromLatin1(name));
        if (expand)
            value->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        pair->addWidget(value);
        patientLayout->addLayout(pair);
    };
    addPair(tr("Name"), m_labelName, "labelName", true);
    addPair(tr("Gender"), m_labelGender, "labelGender", true);
    addPair(tr("Age"), m_labelAge, "labelAge", true);
    addPair(tr("ID"), m_labelID, "labelID", false);
    main->addWidget(patientRow);
    main->addWidget(buildEyeHeader());

    auto* content = new QVBoxLayout;
    content->setContentsMargins(0, 0, 0, 10);
    auto* chartRow = new QHBoxLayout;
    chartRow->setSpacing(5);
    chartRow->setContentsMargins(0, 0, 0, 0);
    // Builds one eye's column of chart, time text and caption. The time label goes out through the
    // reference and the series through the return value, so both members are set in a single call.
    auto addChart = [&](const char* hostName, QLabel*& timeLabel, const char* timeName) {
        auto* block = new QVBoxLayout;
        block->setSpacing(0);
        block->setContentsMargins(0, 0, 0, 20);
        auto* host = new QWidget(this);
        host->setObjectName(QString::fromLatin1(hostName));
        auto* hostLayout = new QVBoxLayout(host);
        hostLayout->setContentsMargins(0, 0, 0, 0);
        QLineSeries* series = createTbutChart(hostLayout);
        block->addWidget(host);
        auto* captions = new QVBoxLayout;
        captions->setContentsMargins(70, 0, 0, 0);
        timeLabel = styledLabel(QString(), ValueStyle, this);
        timeLabel->setObjectName(QString::fromLatin1(timeName));
        timeLabel->setAlignment(Qt::AlignCenter);
        captions->addWidget(timeLabel);
        auto* caption = styledLabel(tr("Examination Date"), ValueStyle, this);
        caption->setAlignment(Qt::AlignCenter);
        captions->addWidget(caption);
        block->addLayout(captions);
        chartRow->addLayout(block);
        return series;
    };
    m_osSeries = addChart("chart_1", m_labelOSTime, "labelOSTime");
    m_odSeries = addChart("chart_2", m_labelODTime, "labelODTime");
    // The charts take whatever height remains beside the fixed 800 of the tables and the date
    // label.
    content->addLayout(chartRow, 1);
    QWidget* tables = buildTableBlock(false);
    tables->setFixedHeight(800);
    content->addWidget(tables);
    content->addWidget(buildReportDateLabel());
    main->addLayout(content, 1);

    auto* side = new QVBoxLayout;
    side->setSpacing(0);
    side->setContentsMargins(0, 0, 0, 0);
    m_btnExportToPdf = new QPushButton(this);
    m_btnExportToPdf->setObjectName(QStringLiteral("btnExportToPdf"));
    m_btnExportToPdf->setFixedSize(25, 30);
    m_btnExportToPdf->setStyleSheet(QStringLiteral("border-image : url(:/images/icon_pdf.png);"));
    side->addWidget(m_btnExportToPdf);
    side->addStretch();
    auto* sideHost = new QWidget(this);
    // The fixed width keeps this column in place when the button is hidden, so the content beside
    // it does not shift.
    sideHost->setFixedWidth(25);
    sideHost->setLayout(side);
    outer->addWidget(sideHost);
    // Forwards the click as the page's own signal; the page does no exporting itself.
    connect(m_btnExportToPdf, &QPushButton::clicked, this, &ExamTbutReportFirstPage::signalExportToPdf);
}

// Fills one eye's chart and table from the same items in opposite orders. It expects an empty
// series, since points are appended.
void ExamTbutReportFirstPage::fillEye(const QList<ExamItemEntity>& items, QLineSeries* series,
                                      QStandardItemModel* model)
{
    QList<ExamItemEntity> sorted = items;
    sortTbutItemsOldestFirst(sorted);
    // Skips all but the latest 25: with 30 items first is 5, and items 5 to 29 are drawn at x 0 to
    // 24. With 10 items the difference is -15, which the signed type allows and max() raises to 0.
    const qsizetype first = std::max<qsizetype>(0, sorted.size() - ChartPoints);
    for (qsizetype i = first; i < sorted.size(); ++i)
        series->append(double(i - first), std::min(ShownNumbers::tbutSeconds(sorted[i].tbut()), ChartCeiling));
    // Sorted again because the chart runs oldest to newest from left to right, whereas the table
    // starts with the newest. The table gets all items, including those too old for the chart.
    sortTbutItemsNewestFirst(sorted);
    fillTbutTable(sorted, model);
}

void ExamTbutReportFirstPage::setOsItems(const QList<ExamItemEntity>& items)
{
    fillEye(items, m_osSeries, m_osModel);
}

void ExamTbutReportFirstPage::setOdItems(const QList<ExamItemEntity>& items)
{
    fillEye(items, m_odSeries, m_odModel);
}

void ExamTbutReportFirstPage::setPatient(const PatientEntity& patient)
{
    m_labelName->setText(patient.firstName() + QLatin1Char(' ') + patient.lastName());
    m_labelGender->setText(tbutReportGenderText(patient.gender()));
    // The age is the one on the day the page is filled, not on the day of an examination.
    const int age = tbutReportAge(patient.birthDate(), QDate::currentDate());
    m_labelAge->setText(age < 0 ? QString() : QString::number(age));
    m_labelID->setText(patient.externalId());
}

// The texts are shown as given; the page does not work out the range from its items, so the caller
// has to supply it.
void ExamTbutReportFirstPage::setTimeRangeTexts(const QString& osText, const QString& odText)
{
    m_labelOSTime->setText(osText);
    m_labelODTime->setText(odText);
}

void ExamTbutReportFirstPage::setExportButtonVisible(bool visible)
{
    m_btnExportToPdf->setVisible(visible);
}

// Holds only the eye header, the tables and the date. setPatient is not overridden, so the base
// version ignores the patient here.
ExamTbutReportNextPage::ExamTbutReportNextPage(QWidget* parent) : ExamTbutReportPage(parent)
{
    resize(944, 1335);
    auto* outer = new QHBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* main = new QVBoxLayout;
    main->setSpacing(0);
    main->setContentsMargins(60, 0, 60, 10);
    outer->addLayout(main);
    main->addWidget(buildEyeHeader());
    // With the only stretch factor in this column, the tables take all the height left by the
    // header and the date.
    main->addWidget(buildTableBlock(true), 1);
    main->addWidget(buildReportDateLabel());
    auto* side = new QWidget(this);
    side->setFixedWidth(25);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->addStretch();
    outer->addWidget(side);
}

void ExamTbutReportNextPage::setOsItems(const QList<ExamItemEntity>& items)
{
    // Sorting works in place, so it runs on a copy and the caller's list keeps its order. Rows run
    // oldest first and are numbered from 1 within this page.
    QList<ExamItemEntity> sorted = items;
    sortTbutItemsOldestFirst(sorted);
    fillTbutTable(sorted, m_osModel);
}

void ExamTbutReportNextPage::setOdItems(const QList<ExamItemEntity>& items)
{
    // The right eye is sorted and numbered on its own, so row 3 here and row 3 on the left need
    // not come from the same examination.
    QList<ExamItemEntity> sorted = items;
    sortTbutItemsOldestFirst(sorted);
    fillTbutTable(sorted, m_odModel);
}
