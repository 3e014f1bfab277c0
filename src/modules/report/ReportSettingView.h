#pragma once

#include "app/CommonWidget.h"
#include "database/entities/HospitalInfoEntity.h"
#include "exam_views/CommonExamListRecords.h"
#include "modules/report/PatientReportData.h"

#include <QDialog>
#include <QString>

#include <functional>

class CommonLineEdit;
class PatientReportPreviewPage;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// A sample exam for the report settings preview: one right-eye and one
// left-eye still of the sample image, with the given device and
// description.
CommonExamListExamRecord buildSampleExamRecord(const QString& device, const QString& description);
// The sample image beside the program ("default_image.png", else
// "web/assets/default_image.png").
QString sampleReportImagePath();

// The report settings dialog: the institution block that heads every
// patient report, edited beside a live first page of a sample report. Edits
// go into a copy of the session's hospital information and are handed out
// once, when the dialog closes.
class ReportSettingView : public CommonWidget<QDialog>
{
    Q_OBJECT
public:
    // Asks for a logo file; an empty result means cancelled.
    using OpenFileDialog = std::function<QString(QWidget* parent, const QString& caption, const QString& filter)>;

    explicit ReportSettingView(QWidget* parent = nullptr);
    ~ReportSettingView() override;

    const HospitalInfoEntity& editedSettings() const { return m_settings; }
    bool isDirty() const { return m_dirty; }
    const QString& logoFile() const { return m_logoFile; }
    PatientReportPreviewPage* previewPage() const { return m_previewPage; }
    void setOpenFileDialog(OpenFileDialog dialog) { m_openFileDialog = std::move(dialog); }

    CommonLineEdit* nameLineEdit() const { return m_nameLineEdit; }
    CommonLineEdit* address1LineEdit() const { return m_address1LineEdit; }
    CommonLineEdit* address2LineEdit() const { return m_address2LineEdit; }
    CommonLineEdit* telLineEdit() const { return m_telLineEdit; }
    CommonLineEdit* websiteLineEdit() const { return m_websiteLineEdit; }
    CommonLineEdit* emailLineEdit() const { return m_emailLineEdit; }
    CommonLineEdit* headlineLineEdit() const { return m_headlineLineEdit; }
    QPushButton* logoButton() const { return m_logoButton; }
    QPushButton* deleteLogoButton() const { return m_deleteLogoButton; }
    QPushButton* previewButton() const { return m_previewButton; }
    QPushButton* closeButton() const { return m_closeButton; }
    QComboBox* paperSizeComboBox() const { return m_paperSizeComboBox; }
    QScrollArea* scrollArea() const { return m_scrollArea; }

    PatientReportData buildSampleReportData() const;
    void refreshPreview();

signals:
    void signalSaveSettings(const HospitalInfoEntity& settings);

public slots:
    void onAddLogo();
    void onDeleteLogo();
    void onPreviewButtonClicked();
    void onInstituteNameChanged(const QString& text);
    void onAddress1Changed(const QString& text);
    void onAddress2Changed(const QString& text);
    void onTelChanged(const QString& text);
    void onWebsiteChanged(const QString& text);
    void onEmailChanged(const QString& text);
    void onHeadlineChanged(const QString& text);
    void onPaperSizeChanged(int index);
    // Fills the form from the session's hospital information, unless there
    // are unsaved edits.
    void loadSettings();
    // Emits the edited settings when there are unsaved edits.
    void saveSettings();

public:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setUpForm();
    void retranslate();
    void edit(QString (HospitalInfoEntity::*getter)() const, void (HospitalInfoEntity::*setter)(const QString&),
              const QString& text);
    void showLogo(const QString& file);
    void fitPreviewPage();

    QLabel* m_titleLabel = nullptr;
    QPushButton* m_closeButton = nullptr;
    CommonLineEdit* m_nameLineEdit = nullptr;
    CommonLineEdit* m_address1LineEdit = nullptr;
    CommonLineEdit* m_address2LineEdit = nullptr;
    CommonLineEdit* m_telLineEdit = nullptr;
    CommonLineEdit* m_websiteLineEdit = nullptr;
    CommonLineEdit* m_emailLineEdit = nullptr;
    CommonLineEdit* m_headlineLineEdit = nullptr;
    QPushButton* m_logoButton = nullptr;
    QPushButton* m_deleteLogoButton = nullptr;
    QComboBox* m_paperSizeComboBox = nullptr;
    QPushButton* m_previewButton = nullptr;
    QScrollArea* m_scrollArea = nullptr;
    QWidget* m_scrollAreaContent = nullptr;
    QVBoxLayout* m_scrollAreaLayout = nullptr;
    QList<QLabel*> m_rowLabels;
    PatientReportPreviewPage* m_previewPage = nullptr;
    QString m_logoFile;
    bool m_dirty = false;
    bool m_closed = false;
    bool m_filling = false;
    HospitalInfoEntity m_settings;
    OpenFileDialog m_openFileDialog;
};
