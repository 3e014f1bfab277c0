#pragma once

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

// Shows the workspace's side popups as small frameless windows beside the
// navigation button that opened them, or centred over the workspace: one
// look for all of them (grey frame, rounded top corners, drop shadow), kept
// inside the placement area and inside 92 % of the screen, one at a time,
// and movable by a drag handle. GUI thread only.
class ClinicAnchoredPopupHost : public QObject
{
    Q_OBJECT
public:
    // `area` null places inside `parentWindow`.
    ClinicAnchoredPopupHost(QWidget* parentWindow, QWidget* area, QObject* parent = nullptr);

    // Once per popup; `frame` is the styled child that draws the background.
    void preparePopup(QWidget* popup, QWidget* frame, QWidget* dragHandle = nullptr, bool roundAll = false);
    void showAnchored(QWidget* popup, QWidget* anchorContainer, QWidget* anchorButton);
    void showCentered(QWidget* popup);
    void hideCurrent();

    QWidget* currentPopup() const { return m_current; }
    // The rounded-frame agent given to `popup`, or null.
    QObject* frameAgent(QWidget* popup) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void hideOtherThan(QWidget* popup);
    void adoptPopup(QWidget* popup);
    void resizeToScreen(QWidget* popup);
    void makeCurrent(QWidget* popup);

    QPointer<QWidget> m_parentWindow;
    QPointer<QWidget> m_area;
    QPointer<QWidget> m_current;
    QHash<QObject*, QPointer<QWidget>> m_dragHandles;
    QHash<QObject*, QPointer<QObject>> m_frameAgents;
    QPointer<QWidget> m_dragged;
    QPoint m_lastDragPosition;
};
