#pragma once

#include "exam_views/CommonExamListRecords.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QWidget>

class CommonExamListDelegate;
class CommonExamListModel;
class ExamListThumbnailSource;
class QListView;
class QPushButton;

// The narrow, dark exam strip: a header bar with select-all and delete, and
// the patient's exams with their media tiles. It owns no policy: clicks,
// check changes and delete requests go out as signals, and the owner
// decides what to open or delete (a tile click never makes it current).
class CommonExamList : public QWidget
{
    Q_OBJECT
public:
    // `thumbnails` null takes the process-wide thumbnail source.
    explicit CommonExamList(QWidget* parent = nullptr, ExamListThumbnailSource* thumbnails = nullptr);

    void setExamRecords(const QList<CommonExamListExamRecord>& records);
    void clear();
    QList<CommonExamListExamRecord> examRecords() const;
    void setCurrentExamId(const QString& examId);
    // Makes the media row current; an empty id leaves no row current.
    void setCurrentMediaId(const QString& mediaId);
    QString currentMediaId() const;
    // The checked media of all exam rows, exam by exam in list order.
    QList<CommonExamListMediaItem> checkedMediaItemsInListOrder() const;
    // The checked media in the order the user checked them.
    QList<CommonExamListMediaItem> checkedMediaItems() const;
    void setActionsEnabled(bool enabled);
    // Top-centre points of the select-all and the delete button in
    // `target`'s coordinates.
    QList<QPoint> actionButtonAnchors(QWidget* target) const;

    CommonExamListModel* model() const { return m_model; }
    CommonExamListDelegate* delegate() const { return m_delegate; }
    QListView* listView() const { return m_listView; }
    QPushButton* selectAllButton() const { return m_selectAll; }
    QPushButton* deleteButton() const { return m_delete; }

signals:
    void currentExamChanged(const QString& examId);
    void mediaItemActivated(const QString& examId, const QString& mediaId);
    void selectionChanged();
    void deleteRequested(const QList<CommonExamListMediaItem>& selectedItems);

protected:
    void changeEvent(QEvent* event) override;

private:
    void setupForm();
    void retranslateUi();
    void refreshHeader();

    QPushButton* m_selectAll = nullptr;
    QPushButton* m_delete = nullptr;
    QListView* m_listView = nullptr;
    CommonExamListModel* m_model = nullptr;
    CommonExamListDelegate* m_delegate = nullptr;
    bool m_actionsEnabled = true;
};
