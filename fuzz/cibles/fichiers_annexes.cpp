#include "fuzz/cibles/environnement.h"

#include "core/colonnes.h"
#include "core/constantes.h"
#include "core/projet.h"
#include "core/tableau.h"
#include "io/entetes.h"
#include "io/export_tableau.h"
#include "io/projet_vrn.h"

#include <QBuffer>
#include <QFile>

namespace {

// A few analyses for the clusters to regroup.
void quelques_analyses(Grille& g)
{
    const int nom = g.colonneEntete(u"Nom");
    g.setRowCount(6);
    for (int r = 1; r <= 5; ++r)
        g.setCells(nom, r, QStringLiteral("P%1").arg(r));
}

// Only the extra columns change the table (the clusters go into copies of
// it): it is made again after them, before the next reader and before the
// input ends, so that every reader and every input find it as a start leaves
// it (remaking it for each reader was most of the cost of an input).
bool table_changee = true;

void table_fraiche()
{
    if (!table_changee) return;
    table_neuve_fuzz();
    table_changee = false;
}

void lire_annexe(int k, const uint8_t* texte, size_t taille)
{
    table_fraiche();
    switch (k) {
    case 0: { // a ".dls" column list
        QByteArray octets = octets_fuzz(texte, taille);
        QBuffer source(&octets);
        source.open(QIODevice::ReadOnly);
        Grille cible(tableau().analyses.ColCount(), 2);
        Grille liste;
        int nb = 0, n = 0;
        lire_liste_colonnes(tableau(), cible, liste, source, nb, n);
        break;
    }
    case 1: { // the alias file, asked for a few headers
        fichier_fuzz(nom_fichier_correspondance(), texte, taille);
        for (const char* e : {"CALCIUM", "Site", "Conductivite (uS/cm)", "NO3-"}) {
            QString s = QString::fromLatin1(e);
            nom_standard(s);
            lire_correspondance(s);
        }
        a_correspondance(QStringLiteral("Nom"), QStringLiteral("Site"));
        // The next reads of this process go without it; the next look lets
        // go of the lines kept from it, as the input found none.
        QFile::remove(dossier_fuzz() + nom_fichier_correspondance());
        a_correspondance(QStringLiteral("Nom"), QStringLiteral("Site"));
        break;
    }
    case 2: { // the clusters R wrote, into the table and legend as a start leaves them
        Grille table, legendes;
        table.copier(tableau().analyses);
        legendes.copier(tableau().legende);
        quelques_analyses(table);
        const QString t =
            QString::fromUtf8(reinterpret_cast<const char*>(texte), static_cast<qsizetype>(taille));
        clusters_en_groupes(t, (taille & 1) != 0, table, legendes, 1);
        break;
    }
    case 3: // the extra columns, then the table they shape
        lire_colonnes_supplementaires(
            tableau(), fichier_fuzz(QStringLiteral("colonnes_supplementaires.txt"), texte, taille));
        init_stringGrid1_n_analyse(projet());
        complement_initialisation(projet());
        table_changee = true;
        break;
    default: { // the atoms' table
        Grille atomes;
        lire_atomes(fichier_fuzz(QStringLiteral("atomes.txt"), texte, taille), atomes);
        break;
    }
    }
}

} // namespace

// The program's small side files, each through its reader. A leading choice
// byte picks one reader; without it every reader reads the text.
int fuzz_fichiers_annexes(const uint8_t* data, size_t size)
{
    preparer_fuzz();
    const int choix = choix_en_tete(data, size);
    for (int k = 0; k < 5; ++k)
        if (choix < 0 || choix % 5 == k) lire_annexe(k, data, size);
    // An input leaves what it found: its allocations balance, and the fuzzer
    // does not run it a second time looking for a leak.
    table_fraiche();
    return 0;
}
