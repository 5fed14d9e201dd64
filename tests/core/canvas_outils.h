#pragma once

#include "polices_test.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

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

// The WMF reader maps every font to the standard PostScript set and stops
// when it finds none of their files; any TrueType file under their names
// lets it draw (text positions are not what these tests look at).
inline QString dossier_polices_wmf()
{
    static QTemporaryDir dossier;
    static bool fait = false;
    if (fait) return dossier.path();
    fait = true;
    const QString source =
        QString::fromUtf8(chemins_test::dossier_polices) + QStringLiteral("/DejaVuSans.ttf");
    for (const char* famille : {"NimbusMonoPS", "NimbusSans", "NimbusRoman"})
        for (const char* style : {"Regular", "Italic", "Bold", "BoldItalic"})
            QFile::link(source,
                        dossier.filePath(
                            QStringLiteral("%1-%2.t1").arg(QLatin1String(famille), QLatin1String(style))));
    QFile::link(source, dossier.filePath(QStringLiteral("StandardSymbolsPS.t1")));
    return dossier.path();
}

// The SVG text of an EMF or WMF file by its independent reader (emf2svg-conv,
// wmf2svg); empty, with a test failure, when the reader is missing or fails.
inline QString svg_du_metafichier(const QString& fichier)
{
    const bool wmf = fichier.endsWith(QStringLiteral(".wmf"), Qt::CaseInsensitive);
    const char* nom = wmf ? "wmf2svg" : "emf2svg-conv";
    const QString programme = QStandardPaths::findExecutable(QLatin1String(nom));
    if (programme.isEmpty()) {
        ADD_FAILURE() << nom << " is not installed";
        return {};
    }
    const QString sortie = fichier + QStringLiteral(".svg");
    const QStringList arguments =
        wmf ? QStringList{QStringLiteral("--wmf-fontdir=") + dossier_polices_wmf(), QStringLiteral("-o"),
                          sortie, fichier}
            : QStringList{QStringLiteral("-i"), fichier, QStringLiteral("-o"), sortie};
    QProcess p;
    p.start(programme, arguments);
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QFile s(sortie);
    if (!s.open(QIODevice::ReadOnly)) return {};
    const QByteArray octets = s.readAll();
    // The WMF reader copies the 8-bit text bytes as they are.
    return wmf ? QString::fromLatin1(octets) : QString::fromUtf8(octets);
}
