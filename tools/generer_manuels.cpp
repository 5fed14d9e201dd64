// Writes a manual shipped with the program as a PDF file from its HTML source.
//
//   generer_manuels <output.pdf> <source.html>

#include "platform/fichier_texte.h"

#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include <cstdio>

int main(int argc, char** argv)
{
    // No display is needed to lay text out on pages.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: generer_manuels <output.pdf> <source.html>\n");
        return 2;
    }
    const LectureTexte lu = lire_fichier_texte(args.at(2));
    if (!lu.ok) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(args.at(2)), qPrintable(lu.erreur));
        return 1;
    }
    QTextDocument document;
    document.setHtml(lu.texte);
    QPdfWriter pdf(args.at(1));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setResolution(300);
    pdf.setTitle(document.metaInformation(QTextDocument::DocumentTitle));
    pdf.setCreator(QStringLiteral("Vellarin"));
    document.print(&pdf);
    return 0;
}
