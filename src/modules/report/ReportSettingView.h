#pragma once

#include "app/CommonWidget.h"
#include "database/entities/HospitalInfoEntity.h"

#include <QDialog>

class CommonLineEdit;
class QLabel;
class QPushButton;

// The report settings dialog: the institution block that heads every
// patient report. Edits go into a copy of the session's hospital
// information and are handed out once, when the dialog closes.
class ReportSettingView : public CommonWidget<QDialog>
{
    Q_OBJECT
public:
    explicit ReportSettingView(QWidget* parent = nullptr);
    ~ReportSettingView() override;

    const HospitalInfoEntity& editedSettings() const { return m_settings; }
    bool isDirty() const { return m_dirty; }

    CommonLineEdit* nameLineEdit() const { return m_nameLineEdit; }
    CommonLineEdit* address1LineEdit() const { return m_address1LineEdit; }
    CommonLineEdit* address2LineEdit() const { return m_address2LineEdit; }
    CommonLineEdit* telLineEdit() const { return m_telLineEdit; }
    CommonLineEdit* websiteLineEdit() const { return m_websiteLineEdit; }
    CommonLineEdit* emailLineEdit() const { return m_emailLineEdit; }
    CommonLineEdit* headlineLineEdit() const { return m_headlineLineEdit; }
    QPushButton* closeButton() const { return m_closeButton; }

signals:
    void signalSaveSettings(const HospitalInfoEntity& settings);

public slots:
    void onInstituteNameChanged(const QString& text);
    void onAddress1Changed(const QString& text);
    void onAddress2Changed(const QString& text);
    void onTelChanged(const QString& text);
    void onWebsiteChanged(const QString& text);
    void onEmailChanged(const QString& text);
    void onHeadlineChanged(const QString& text);
    // Fills the form from the session's hospital information, unless there
    // are unsaved edits.
    void loadSettings();
    // Emits the edited settings when there are unsaved edits.
    void saveSettings();

public:
    void done(int result) override;

private:
    void setUpForm();
    void retranslate();
    void edit(QString (HospitalInfoEntity::*getter)() const, void (HospitalInfoEntity::*setter)(const QString&),
              const QString& text);

    QLabel* m_titleLabel = nullptr;
    QPushButton* m_closeButton = nullptr;
    CommonLineEdit* m_nameLineEdit = nullptr;
    CommonLineEdit* m_address1LineEdit = nullptr;
    CommonLineEdit* m_address2LineEdit = nullptr;
    CommonLineEdit* m_telLineEdit = nullptr;
    CommonLineEdit* m_websiteLineEdit = nullptr;
    CommonLineEdit* m_emailLineEdit = nullptr;
    CommonLineEdit* m_headlineLineEdit = nullptr;
    QList<QLabel*> m_rowLabels;
    bool m_dirty = false;
    bool m_closed = false;
    HospitalInfoEntity m_settings;
};
