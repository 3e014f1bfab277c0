#pragma once

#include <QWidget>

class QLabel;
class QTextEdit;

// The popup with the short description stored with a favourite. It commits
// the editor's text on every hide; the host stores it.
class ExamFavoriteDescription : public QWidget
{
    Q_OBJECT
public:
    explicit ExamFavoriteDescription(QWidget* parent = nullptr);

    void setDescription(const QString& text);
    void setExamTitle(const QString& label);

    QString description() const { return m_description; }
    QWidget* rootView() const { return m_rootView; }
    QWidget* titleWidget() const { return m_titleWidget; }
    QTextEdit* editor() const { return m_edit; }
    QLabel* titleLabel() const { return m_titleLabel; }

signals:
    void descriptionCommitted(const QString& text);

protected:
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();

    QWidget* m_rootView = nullptr;
    QWidget* m_titleWidget = nullptr;
    QLabel* m_titleLabel = nullptr;
    QTextEdit* m_edit = nullptr;
    QString m_examTitle;
    bool m_examTitleSet = false;
    QString m_description;
};
