#pragma once

#include <QObject>

// Observable state of the main module: the shell page and whether the main
// window is shown. The signals fire only on a real change.
class MainStore : public QObject
{
    Q_OBJECT
public:
    explicit MainStore(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    int shellPage() const { return m_shellPage; }
    bool mainWindowVisible() const { return m_mainWindowVisible; }

    void setShellPage(int page)
    {
        if (page == m_shellPage)
            return;
        m_shellPage = page;
        emit shellPageChanged();
    }
    void setMainWindowVisible(bool visible)
    {
        if (visible == m_mainWindowVisible)
            return;
        m_mainWindowVisible = visible;
        emit mainWindowVisibleChanged();
    }

signals:
    void shellPageChanged();
    void mainWindowVisibleChanged();

private:
    int m_shellPage = 0;
    bool m_mainWindowVisible = false;
};
