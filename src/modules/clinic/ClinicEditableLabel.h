#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;

// A one-line text that reads like a label and becomes a line edit on a
// left double click. It keeps one committed text, shows it on one line
// (line breaks as blanks) elided to its width, and announces commits:
// textChanged for every change of the committed text, editingFinished only
// when an edit changed it. Escape gives back the text from the start of the
// edit without a signal.
class ClinicEditableLabel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment)
public:
    explicit ClinicEditableLabel(QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    Qt::Alignment alignment() const;
    void setAlignment(Qt::Alignment alignment);
    // Forbids or allows the next start of an edit; a running edit goes on.
    void setEditable(bool editable) { m_editable = editable; }
    bool isEditable() const { return m_editable; }
    bool isEditing() const { return m_editing; }
    // The same style sheet for the label and the line edit; the widget's
    // own style sheet stays as it is.
    void setStyleSheet(const QString& styleSheet);

    QLabel* label() const { return m_label; }
    QLineEdit* lineEdit() const { return m_lineEdit; }

signals:
    void textChanged(const QString& text);
    void editingFinished(const QString& text);
    void signalMouseDoubleClick();

public slots:
    void onEditingFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void startEditing();
    void endEditing();
    void refreshDisplay();

    QLabel* m_label = nullptr;
    QLineEdit* m_lineEdit = nullptr;
    QString m_text;
    QString m_savedText;
    bool m_editing = false;
    bool m_editable = true;
};
