#include "fuzz/cibles/environnement.h"

#include "core/constantes.h"

#include <QDir>
#include <QFile>

namespace {

// The constants as the start leaves them before the database is read: an
// empty database adds nothing to the built-in ions and carbonate rows.
void constantes_avant_lecture()
{
    const QString dossier = dossier_fuzz() + QStringLiteral("wateq4f_vide/");
    QDir().mkpath(dossier);
    QFile vide(dossier + QStringLiteral("wateq4f.dat"));
    if (vide.open(QIODevice::WriteOnly | QIODevice::Truncate)) vide.close();
    initialiser_constantes(dossier, 25);
}

} // namespace

// The constants database read as at start: the WATEQ4F database (its tab or
// blank layout told by its content, as the start tells it) or the saved
// constants file. A leading choice byte picks one, 1 for the saved file;
// without it the bytes are read both ways. The constants are then computed at
// 25 °C, as after a start.
int fuzz_wateq4f(const uint8_t* data, size_t size)
{
    preparer_fuzz();
    static bool grille_remplacee = true;
    // Starting again from the state before reading costs more than the read:
    // only a replaced grid is rebuilt, appended rows are cut off.
    if (grille_remplacee) constantes_avant_lecture();
    grille_remplacee = false;
    Constantes& cst = constantes();
    const int lignes = cst.equilibres.RowCount();
    const int especes = cst.derniere_ligne_especes;

    const int choix = choix_en_tete(data, size);
    const QString fichier = fichier_fuzz(QStringLiteral("wateq4f.dat"), data, size);
    if (choix < 0 || (choix & 1) == 0) {
        if (contient_tabulation(fichier) ? traite_wateq4f_tab(fichier) : traite_wateq4f_espace(fichier))
            calcul_tous_les_KT(25);
        cst.equilibres.setRowCount(lignes);
        cst.derniere_ligne_especes = especes;
        cst.rapport.clear();
    }
    if (choix < 0 || (choix & 1) == 1) {
        if (lire_wateq4f_comma(fichier)) {
            calcul_tous_les_KT(25);
            grille_remplacee = true;
        }
    }
    return 0;
}
