#pragma once

#include <QApplication>
#include <QWidget>

// The visible top-level window of that objectName, or null.
template <class T = QWidget>
T *VisibleWindow(const QString &name)
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->objectName() == name && window->isVisible())
            return qobject_cast<T *>(window);
    return nullptr;
}

// Lets windows closed with WA_DeleteOnClose actually go.
inline void ProcessDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
