#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QtEndian>

// Texts need the font database, which only a QGuiApplication opens. The other
// core tests run without one, so it is made only by the tests that draw text
// (headless) and kept until the process ends. False when another kind of
// application object already exists.
inline bool application_graphique()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return true;
    if (QCoreApplication::instance()) return false;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char nom[] = "tests_core";
    static char* argv[] = {nom, nullptr};
    new QGuiApplication(argc, argv);
    return true;
}

inline quint32 lire_u32(const QByteArray& b, qsizetype pos)
{
    return qFromLittleEndian<quint32>(b.constData() + pos);
}
inline quint16 lire_u16(const QByteArray& b, qsizetype pos)
{
    return qFromLittleEndian<quint16>(b.constData() + pos);
}

// Bounding box of the pixels that differ from white.
inline QRect zone_dessinee(const QImage& image)
{
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) r |= QRect(x, y, 1, 1);
    return r;
}
