#pragma once

#include <QString>

class QPushButton;
class QWidget;

// Shows the main window and chooses the menu command; gives the task window
// it opened, or null.
QWidget *OpenByMenu(const QString &command, const QString &window);
// Whether the task window of that name is still loaded.
bool TaskLoaded(const QString &window);

QPushButton *ButtonOf(QWidget *window, const QString &name);
void Click(QWidget *window, const QString &button);
void Enter(QWidget *window, const QString &box, const QString &text);
QString TextOf(QWidget *window, const QString &box);
