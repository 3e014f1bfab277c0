#pragma once

#include <QList>

class QWidget;

// Dynamic property that tells which application window a top-level widget
// is: 1 login window, 2 main view, 3 patient-screen windows (never raised).
inline constexpr char kApplicationWindowRoleProperty[] = "tessara.applicationWindowRole";

int windowRoleOf(const QWidget* widget);
bool isActivationCandidate(const QWidget* widget);
QWidget* findWindowByRole(const QList<QWidget*>& topLevels, int role);
// The active modal widget, else any modal window, else the main view, else
// the login window.
QWidget* pickActivationTarget(QWidget* activeModal, const QList<QWidget*>& topLevels);
// Restores, raises and activates the window; false when it is no candidate.
bool bringWindowToFront(QWidget* widget);
