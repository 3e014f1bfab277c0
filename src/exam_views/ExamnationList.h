#pragma once

#include "exam_views/CommonExamListRecords.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

class ExamnationListDelegate;
class ExamnationListModel;
class QLabel;
class QListView;
class QPushButton;

// The "Examinations" popup of the clinic workspace: one row per exam of
// the open patient with a check box, its date, its device and a delete
// icon. It only reports what the examiner does, by exam id; the workspace
// fills it and acts on the signals.
class ExamnationList : public QWidget
{
    Q_OBJECT
public:
    explicit ExamnationList(QWidget* parent = nullptr);

    void setExamRecords(const QList<CommonExamListExamRecord>& records);
    void setCurrentExamId(const QString& examId);
    void setCheckedExamIds(const QSet<QString>& examIds);
    void setDeleteEnabled(bool enabled);
    bool isDeleteEnabled() const { return m_deleteEnabled; }

    // The frame and the drag handle for the workspace's popup host.
    QWidget* rootView() const { return m_rootView; }
    QWidget* titleWidget() const { return m_titleWidget; }
    QListView* listView() const { return m_listView; }
    ExamnationListModel* model() const { return m_model; }
    ExamnationListDelegate* delegate() const { return m_delegate; }

signals:
    void examActivated(const QString& examId);
    void examCheckedChanged(const QString& examId, bool checked);
    void examDeleteRequested(const QString& examId);

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildForm();

    QWidget* m_rootView = nullptr;
    QWidget* m_titleWidget = nullptr;
    QLabel* m_titleLabel = nullptr;
    QPushButton* m_closeButton = nullptr;
    QListView* m_listView = nullptr;
    ExamnationListModel* m_model = nullptr;
    ExamnationListDelegate* m_delegate = nullptr;
    bool m_deleteEnabled = true;
};
