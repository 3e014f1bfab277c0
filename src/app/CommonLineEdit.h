#pragma once

#include <QLineEdit>

// A line edit that flattens text pasted with the Paste shortcut onto one
// line: each line break becomes one space, and the result replaces the
// whole text. Pastes from the context menu are not changed.
class CommonLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit CommonLineEdit(QWidget* parent = nullptr);

    static QString flattened(QString text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
