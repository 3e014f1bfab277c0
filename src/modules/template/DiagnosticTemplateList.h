/*
 * Declares a dialog that takes data in through setters and sends requests out as signals, with
 * accessors for the pager state and the widgets. Pages are zero-based throughout the interface,
 * while the pager shows them from 1. The setters emit no page request, so an owner can call them
 * from its onPageChanged slot without starting a loop.
 */
#pragma once

#include "app/CommonWidget.h"
#include "database/entities/TemplateEntity.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

// The signed-in user's diagnosis templates, one page of ten at a time, with
// a live search, new, edit and delete buttons and a pager. It never reaches
// storage: every request leaves as a signal.
class DiagnosticTemplateList : public CommonWidget<QDialog>
{
    Q_OBJECT
public:
    explicit DiagnosticTemplateList(QWidget* parent = nullptr);

    void setTemplates(const QList<TemplateEntity>& templates);
    void setTotalCount(int total);
    void setCurrentPage(int page);

    int pageSize() const { return m_pageSize; }
    int pageCount() const { return m_pageCount; }
    int currentPage() const { return m_currentPage; }
    // The sort field and direction are fixed and not part of onPageChanged, so an owner that needs
    // them for a query reads them here.
    QString sortBy() const { return m_sortBy; }
    QString sortOrder() const { return m_sortOrder; }

    QTableView* tableView() const { return m_tableView; }
    QLineEdit* searchLineEdit() const { return m_searchLineEdit; }
    QComboBox* pageCombox() const { return m_pageCombox; }
    QLabel* totalPageLabel() const { return m_totalPageLabel; }
    QPushButton* addButton() const { return m_addButton; }
    QPushButton* editButton() const { return m_editButton; }
    QPushButton* deleteButton() const { return m_deleteButton; }
    QPushButton* prevPageButton() const { return m_prevPageButton; }
    QPushButton* nextPageButton() const { return m_nextPageButton; }
    QPushButton* closeButton() const { return m_closeButton; }

signals:
    void addTemplate();
    void editTemplate(QString id);
    void deleteTemplate(QString id);
    void onPageChanged(int page, int pageSize, QString keyword);
    // Sent when a row is double-clicked; the dialog stays open until the owner or the user closes
    // it.
    void onSetCurrentTemplate(QString id);

protected:
    void onLanguageChanged() override;

private:
    void setUpTable();
    void updatePagerButtons();
    void showPage(int page);
    // The id of the template shown in the view row; empty outside the rows.
    QString idAtRow(int row) const;
    QString selectedId() const;
    void retranslate();

    QStandardItemModel* m_model = nullptr;
    QStringList m_headerLabels;
    // The page on show, newest first. The numbers stored in the rows are indexes into this list.
    QList<TemplateEntity> m_templates;
    int m_total = 0;
    int m_pageCount = 1;
    int m_currentPage = 0;
    // setTotalCount() divides by this, so it must not be zero.
    const int m_pageSize = 10;
    const QString m_sortBy = QStringLiteral("created_at");
    const QString m_sortOrder = QStringLiteral("desc");
    QString m_keyword;

    QLabel* m_titleLabel = nullptr;
    QPushButton* m_closeButton = nullptr;
    QLineEdit* m_searchLineEdit = nullptr;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_editButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QTableView* m_tableView = nullptr;
    QPushButton* m_prevPageButton = nullptr;
    QComboBox* m_pageCombox = nullptr;
    QLabel* m_slashLabel = nullptr;
    QLabel* m_totalPageLabel = nullptr;
    QPushButton* m_nextPageButton = nullptr;
};
