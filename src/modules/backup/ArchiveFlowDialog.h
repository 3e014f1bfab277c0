#pragma once

#include "app/CommonWidget.h"
#include "modules/backup/ArchivePasswordDialog.h"
#include "modules/backup/BackupTypes.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;

// "0 MB" for nothing, MB below 1 GiB, GB from there, with one decimal.
QString formatArchiveSize(qint64 bytes);

// The archive wizard: confirmation of what the server's preview found, the
// account password (through ArchivePasswordDialog), the progress, and the
// summary with the archive password. It decides nothing about the archive:
// its owner relays its requests and feeds it the coordinator's reports.
class ArchiveFlowDialog : public CommonWidget<QDialog>
{
    Q_OBJECT

public:
    ArchiveFlowDialog(const ArchivePreviewData& preview, const ArchiveExportParams& params,
                      QWidget* parent = nullptr);
    ~ArchiveFlowDialog() override;

    void onPasswordVerified(bool success, const QString& message);
    void setProgress(int percent, const QString& status);
    void showFailure(const QString& message);
    void showCompleted(const ArchiveExportResult& result);

    static QPushButton* createFooterButton(const QString& text, QWidget* parent, bool roundBottomLeft,
                                           bool roundBottomRight, bool accent);

    // What tests look at.
    int currentPage() const;
    ArchivePasswordDialog* passwordDialog() const { return m_passwordDialog; }
    QCheckBox* acknowledgeBox() const { return m_acknowledge; }
    QPushButton* confirmStartButton() const { return m_confirmStart; }
    QPushButton* progressButton() const { return m_progressButton; }
    QPushButton* doneButton() const { return m_done; }
    QPushButton* cancelButton() const { return m_cancel; }
    QProgressBar* progressBar() const { return m_progress; }
    QLabel* percentLabel() const { return m_percent; }
    QLabel* errorLabel() const { return m_error; }
    QLabel* summaryLabel() const { return m_summary; }
    QLabel* detailsLabel() const { return m_details; }
    QLabel* noExamsNotice() const { return m_notice; }

signals:
    void verifyPasswordRequested(const QString& password);
    void archiveStartRequested(const ArchiveExportParams& params);
    void archiveDone();

private:
    void openPasswordDialog();
    void showPage(int index);
    void fitHeightToContents();

    ArchiveExportParams m_params;
    qint64 m_estimatedSize = 0;
    int m_examCount = 0;
    QString m_archivePassword;
    QPointer<ArchivePasswordDialog> m_passwordDialog;
    QStackedWidget* m_content = nullptr;
    QStackedWidget* m_buttons = nullptr;
    QCheckBox* m_acknowledge = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_confirmStart = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_percent = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_progressButton = nullptr;
    QLabel* m_summary = nullptr;
    QLabel* m_details = nullptr;
    QLabel* m_notice = nullptr;
    QPushButton* m_done = nullptr;
};
