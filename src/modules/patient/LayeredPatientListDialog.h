#pragma once

#include "app/AppDialog.h"
#include "database/entities/PatientEntity.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QWidget;

// The patient list: one page of patients at a time with a search field,
// paging controls and the buttons refresh, add, edit and delete. It has no
// data of its own: the owner feeds it a page, the total, the page index, the
// search text, a loading flag and a status text, and answers its requests.
// Delete asks first and is never offered for the patient whose workspace is
// open. Deletes itself when closed (AppDialog).
class LayeredPatientListDialog : public AppDialog
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 10;

    explicit LayeredPatientListDialog(QWidget* parent = nullptr);
    ~LayeredPatientListDialog() override;

    // Replaces the page and the total (a negative total counts as 0) and
    // ends the loading state; emits nothing.
    void setPatients(const QList<PatientEntity>& patients, int total);
    void setLoading(bool loading);
    // Shows the page (clamped to the pages there are); a negative page is
    // ignored. Emits nothing.
    void setCurrentPage(int page);
    // Puts the text into the search field without starting a search.
    void setSearchText(const QString& text);
    // Shown as the table's tool tip; empty removes it.
    void setStatusText(const QString& text);

    int pageSize() const { return kPageSize; }
    int currentPage() const { return m_currentPage; }
    int totalCount() const { return m_totalCount; }
    int totalPages() const { return m_totalPages; }
    bool isLoading() const { return m_loading; }
    QString statusText() const { return m_statusText; }
    const QList<PatientEntity>& patients() const { return m_patients; }
    QStandardItemModel* model() const;

    // The signed-in user may change the patient: an administrator any
    // patient with an id, anyone else the patients they created.
    static bool canModifyPatient(const PatientEntity& patient);
    // The texts of the table's cells.
    static QString patientDisplayName(const PatientEntity& patient);
    static QString genderText(const QString& gender);
    static QString ageText(const QString& birthDate);
    static QString lastActivityText(const QString& lastActivityAt);
    static QString physicianText(const QString& createdBy);

signals:
    void pageRequested(int page, int pageSize, const QString& text);
    void refreshRequested(int page, int pageSize, const QString& text);
    void addRequested();
    void editRequested(const QString& patientId);
    void deleteRequested(const QString& patientId);
    void examRequested(const PatientEntity& patient);

public slots:
    void onSearchSubmitted();
    void onAddButtonClicked();
    void onEditButtonClicked();
    void onDeleteButtonClicked();
    void onRefreshButtonClicked();
    void updateButtonStates();

private:
    struct Ui
    {
        QWidget* rootView = nullptr;
        QWidget* titleWidget = nullptr;
        QLabel* logoLabel = nullptr;
        QLabel* titleLabel = nullptr;
        QPushButton* closeButton = nullptr;
        QWidget* contentWidget = nullptr;
        QWidget* searchWidget = nullptr;
        QLineEdit* searchLineEdit = nullptr;
        QPushButton* refreshButton = nullptr;
        QPushButton* addButton = nullptr;
        QPushButton* editButton = nullptr;
        QPushButton* deleteButton = nullptr;
        QTableView* tableView = nullptr;
        QWidget* bottomWidget = nullptr;
        QPushButton* prevPageButton = nullptr;
        QComboBox* pageComboBox = nullptr;
        QWidget* pageWidget = nullptr;
        QLabel* slashLabel = nullptr;
        QLabel* totalPageLabel = nullptr;
        QPushButton* nextPageButton = nullptr;
    };

    // The page numbers "1" to the page count, made when asked for: the page
    // selector holds no row per page.
    class PageNumbers;
    // The table's rows, changed in place when a page replaces another.
    class TableRows;

    void buildUi();
    void configureTable();
    void connectSignals();
    void applyWindowSize();
    void rebuildRows();
    void updatePagination();
    void updatePageControls();
    void goToPage(int target);
    void onPageChosen(int index);
    void onRowActivated(const QModelIndex& index);
    PatientEntity currentRowPatient() const;

    Ui* m_ui = nullptr;
    TableRows* m_model = nullptr;
    PageNumbers* m_pageNumbers = nullptr;
    QList<PatientEntity> m_patients;
    // What the table's rows were made from.
    QList<PatientEntity> m_shownPatients;
    QDate m_shownOn;
    QByteArray m_shownZone;
    QStringList m_headerLabels;
    int m_currentPage = 0;
    int m_totalCount = 0;
    int m_totalPages = 1;
    bool m_loading = false;
    QString m_statusText;
};
