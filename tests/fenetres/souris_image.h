#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

// Mouse events sent straight to a diagram's screen image, at image pixels.
inline void souris_sur(QWidget* image, QEvent::Type type, QPoint p, Qt::MouseButton bouton,
                       Qt::MouseButtons boutons, Qt::KeyboardModifiers touches = Qt::NoModifier)
{
    QMouseEvent e(type, QPointF(p), image->mapToGlobal(QPointF(p)), bouton, boutons, touches);
    QApplication::sendEvent(image, &e);
    // Redraws asked by the mouse come once the event is over.
    QCoreApplication::processEvents();
}
