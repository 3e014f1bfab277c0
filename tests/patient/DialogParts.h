#pragma once

#include <QWidget>

// A named child widget of a dialog under test. A missing child (or dialog)
// is a broken form, not a failed check: the test process stops.
template <typename T>
T* part(QWidget* dialog, const char* name)
{
    T* widget = dialog ? dialog->findChild<T*>(QLatin1String(name)) : nullptr;
    if (!widget)
        qFatal("no child %s", name);
    return widget;
}
