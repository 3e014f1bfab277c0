#pragma once

#include "app/LanguageManager.h"
#include "app/RoundedWindowAgent.h"

#include <QCloseEvent>
#include <QColor>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <type_traits>

namespace commonwidget_detail {
// Starts the window system's move of a window with the pointer. Tests put a
// recorder in place (the offscreen platform cannot move windows); null
// restores the default.
using SystemMoveStarter = std::function<bool(QWindow*)>;
void setSystemMoveStarter(SystemMoveStarter starter);
bool startSystemMove(QWindow* window);
}  // namespace commonwidget_detail

// The base of the program's dialogs and top-level windows (Base is QDialog
// or QWidget): a rounded frame with a shadow through the rounded window
// agent, dragging by any spot that no child takes, no ending of a dialog by
// Return or Enter, optional refusal of close requests, and a hook that runs
// whenever the interface language changes. It does not make the window
// frameless itself; subclasses do (setRoundedFrame or the window flag).
template <typename Base>
class CommonWidget : public Base
{
    static_assert(std::is_base_of_v<QWidget, Base>, "CommonWidget needs a widget class");

public:
    explicit CommonWidget(QWidget* parent = nullptr)
        : Base(parent)
        , m_languageManager(LanguageManager::instance())
        , m_agent(RoundedWindow::RoundedWindowAgent::attach(this, RoundedWindowStyle()))
    {
        QObject::connect(m_languageManager, &LanguageManager::languageChanged, this,
                         [this]() { onLanguageChanged(); });
    }

    ~CommonWidget() override
    {
        delete m_agent;
        m_agent = nullptr;
    }

    virtual void setCloseBlocked(bool blocked) { m_closeBlocked = blocked; }

    // A file that cannot be opened clears the style sheet.
    virtual void loadStyleSheet(const QString& filePath)
    {
        QString sheet;
        QFile file(filePath);
        if (file.open(QIODevice::ReadOnly)) {
            sheet = QString::fromUtf8(file.readAll());
            file.close();
        }
        this->setStyleSheet(sheet);
    }

    virtual void setRoundedFrame(int cornerStyle, int cornerRadius, int cornerMask, bool frameless)
    {
        if (frameless)
            addWindowFlag(Qt::FramelessWindowHint);
        if (!m_agent)
            return;
        m_agent->setCornerStyle(cornerStyle);
        m_agent->setCornerRadius(cornerRadius);
        m_agent->setRoundedCorners(cornerMask);
    }

    virtual void setToolWindow() { addWindowFlag(Qt::Tool); }

    virtual void enableShadow(const QColor& color)
    {
        if (!m_agent)
            return;
        m_agent->setShadowMode(1);
        m_agent->setShadowSize(30);
        m_agent->setShadowColor(color);
    }

    virtual void setMovable(bool movable) { m_movable = movable; }

    // Runs after every change of the interface language.
    virtual void onLanguageChanged() {}

    bool isMovable() const { return m_movable; }
    bool isCloseBlocked() const { return m_closeBlocked; }
    RoundedWindow::RoundedWindowAgent* roundedWindowAgent() const { return m_agent; }

protected:
    void addWindowFlag(Qt::WindowType flag) { this->setWindowFlags(this->windowFlags() | flag); }

    void mousePressEvent(QMouseEvent* event) override
    {
        Base::mousePressEvent(event);
        if (this->isMaximized() || (this->windowState() & Qt::WindowFullScreen) || !m_movable
            || event->button() != Qt::LeftButton)
            return;
        this->winId();
        if (QWindow* window = this->windowHandle())
            commonwidget_detail::startSystemMove(window);
        event->accept();
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        const bool enterKey = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enterKey && qobject_cast<QDialog*>(this)) {
            event->ignore();
            return;
        }
        Base::keyPressEvent(event);
    }

    void closeEvent(QCloseEvent* event) override
    {
        if (m_closeBlocked) {
            event->ignore();
            return;
        }
        Base::closeEvent(event);
    }

    bool m_movable = false;
    bool m_closeBlocked = false;
    LanguageManager* m_languageManager = nullptr;
    RoundedWindow::RoundedWindowAgent* m_agent = nullptr;
};
