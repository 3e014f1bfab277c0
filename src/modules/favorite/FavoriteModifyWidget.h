#pragma once

#include "app/CommonWidget.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The description editor of one favourite. It holds plain text only: a
// description is shown exactly as stored (markup included) and given back
// the same way.
class FavoriteModifyWidget : public CommonWidget<QDialog>
{
    Q_OBJECT
public:
    explicit FavoriteModifyWidget(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setDescription(const QString& description);
    QString description() const;

    QPlainTextEdit* descriptionEdit() const { return m_descriptionEdit; }
    QPushButton* closeButton() const { return m_closeButton; }

protected:
    void onLanguageChanged() override { retranslate(); }

private:
    void retranslate();

    QLabel* m_titleLabel = nullptr;
    QPlainTextEdit* m_descriptionEdit = nullptr;
    QPushButton* m_closeButton = nullptr;
    bool m_titleSet = false;
};
