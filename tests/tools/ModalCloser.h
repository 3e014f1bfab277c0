#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include "app/CommonMessageBox.h"

namespace tessara::test {

// Closes the modal windows (other than message boxes, which MessageBoxScript
// answers) that the code under test runs, and records their class names, so
// a test of a modal tool never hangs.
class ModalCloser : public QObject
{
public:
    ModalCloser()
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this]() {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || qobject_cast<CommonMessageBox*>(modal))
                return;
            auto* dialog = qobject_cast<QDialog*>(modal);
            if (!dialog || !dialog->isVisible())
                return;
            // A live dialog already rejected is still closing.
            for (const QPointer<QDialog>& seen : std::as_const(m_dialogs)) {
                if (seen == dialog)
                    return;
            }
            m_closed.append(QString::fromLatin1(modal->metaObject()->className()));
            m_dialogs.append(dialog);
            dialog->reject();
        });
        m_timer.start();
    }

    const QStringList& closed() const { return m_closed; }
    const QList<QPointer<QDialog>>& dialogs() const { return m_dialogs; }

private:
    QTimer m_timer;
    QStringList m_closed;
    QList<QPointer<QDialog>> m_dialogs;
};

}  // namespace tessara::test
