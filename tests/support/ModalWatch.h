// Acting on a modal dialog from inside its own event loop.
#pragma once

#include <QApplication>
#include <QTimer>

#include <functional>

namespace tessara::test {

inline const QString& modalWatchName()
{
    static const QString name = QStringLiteral("tessara-modal-watch");
    return name;
}

// Runs `step` once on the first visible modal widget of class T. A watch
// whose dialog never came must not act in a later test on the locals of an
// ended one: dropModalWatches() in the test's cleanup removes it.
template <typename T>
void whenModal(std::function<void(T*)> step)
{
    auto* timer = new QTimer(qApp);
    timer->setObjectName(modalWatchName());
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, step = std::move(step)] {
        auto* modal = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!modal || !modal->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        step(modal);
    });
    timer->start();
}

inline void dropModalWatches()
{
    qDeleteAll(qApp->findChildren<QTimer*>(modalWatchName(), Qt::FindDirectChildrenOnly));
}

}  // namespace tessara::test
