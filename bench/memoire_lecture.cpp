// memoire_lecture FICHIER.vrn: opens a project as the program does (table,
// groups and windows' settings, no chemistry run) and prints the time taken
// and the peak resident memory of the process. A harness for following what
// a big project costs to read; not installed.
#include "core/colonnes.h"
#include "core/langue.h"
#include "core/projet.h"
#include "core/tableau.h"
#include "io/projet_vrn.h"
#include "memoire_bench.h"
#include "platform/dossiers.h"
#include "platform/invite.h"
#include "platform/tas_agrandi_d_avance.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>

namespace {

// Messages go to the error stream; questions take their default answer.
class InviteConsole : public InviteScriptee {
public:
    void afficher(const QString& texte) override { std::fprintf(stderr, "%s\n", qPrintable(texte)); }
};

} // namespace

int main(int argc, char** argv)
{
    // As the program's main() does.
    preparer_tas_du_processus();
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() != 1) {
        std::fprintf(stderr, "usage : memoire_lecture FICHIER.vrn\n");
        return 2;
    }
    InviteConsole console;
    InviteTemporaire garde(console);
    charger_langue_choisie(langue_francaise());
    initialisation_tableau(projet(),
                           chercher_fichier_programme(QStringLiteral("colonnes_supplementaires.txt")));
    complement_initialisation(projet());
    const double avant = memoire_Mo("VmHWM:");
    QElapsedTimer chrono;
    chrono.start();
    if (!ouvrir_vrn(projet(), arguments.at(0), true)) return 1;
    const qint64 ms = chrono.elapsed();
    std::printf(
        "analyses : %d\nlecture : %lld ms\npic avant lecture : %.1f Mo\npic : %.1f Mo\nrésidente : %.1f Mo\n",
        projet().nb_analyse, static_cast<long long>(ms), avant, memoire_Mo("VmHWM:"), memoire_Mo("VmRSS:"));
    return 0;
}
