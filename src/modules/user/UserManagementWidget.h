/*
 * Declares a dialog that shows one page of accounts and reports the user's wishes as signals. Its
 * owner answers onPageChanged by calling setUsers() and setCurrentPage(). Pages count from 0
 * throughout the interface; only the texts in the page box count from 1.
 */
#pragma once

#include "app/AppDialog.h"
#include "modules/user/UserTypes.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

// The "User Management" dialog: a paged table of the server's accounts with
// a search field and the buttons new, edit and delete.
class UserManagementWidget : public AppDialog
{
    Q_OBJECT
public:
    explicit UserManagementWidget(QWidget* parent = nullptr);
    ~UserManagementWidget() override;

    // items is the page to show, while total is the number the page count is computed from.
    void setUsers(const QList<UserListItem>& items, int total);
    // Shows a page without emitting onPageChanged.
    void setCurrentPage(int page);

    int pageSize() const { return m_pageSize; }
    int currentPage() const { return m_currentPage; }
    int pageCount() const { return m_pageCount; }
    const QList<UserListItem>& rows() const { return m_rows; }
    QStandardItemModel* model() const { return m_model; }

signals:
    void onPageChanged(int page, int pageSize, const QString& keyword);
    void addUser();
    void editUser(int id);
    void deleteUser(int id);

public slots:
    void onEditbuttonclicked();
    void onDeleteButtonClicked();
    void onSearchLineEditTextChanged(const QString& text);
    void updateButtonStates();

private:
    // Pointers to child widgets, filled by buildUi() and not owned by the struct.
    struct Ui
    {
        QLabel* titleLabel = nullptr;
        QPushButton* closeButton = nullptr;
        QLineEdit* searchLineEdit = nullptr;
        QPushButton* addButton = nullptr;
        QPushButton* editButton = nullptr;
        QPushButton* deleteButton = nullptr;
        QTableView* tableView = nullptr;
        QPushButton* prevPageButton = nullptr;
        QComboBox* pageComboBox = nullptr;
        QLabel* labelPage = nullptr;
        QPushButton* nextPageButton = nullptr;
    };

    void buildUi();
    void updatePaging();
    void updatePageButtons();
    void onPageChosen(int index);

    Ui* m_ui = nullptr;
    QStandardItemModel* m_model = nullptr;
    int m_currentPage = 0;
    int m_pageSize = 10;
    int m_total = 0;
    // At least 1, even for an empty list.
    int m_pageCount = 1;
    // The accounts behind the table, entry n for table row n; the id and the reserved mark are
    // read from here.
    QList<UserListItem> m_rows;
};
