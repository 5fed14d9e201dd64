/*
 * Builds the menu of side files and opens them in the notepad. Most entries just pass the program
 * folder and a fixed file name to blocnote, two of them after a message naming that folder. The
 * entry for extra columns does more: it writes a list made from the table's headings, copies it to
 * the clipboard and opens it beside the user's own file.
 */
#include "app/form1.h"
#include "ui/fenetres/bloc_notes.h"

#include "core/langue.h"
#include "core/projet.h"
#include "core/tableau.h"
#include "platform/dossiers.h"
#include "platform/fichier_texte.h"
#include "platform/invite.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>

void TForm1::construire_bloc_notes()
{
    Fichiersannexes1 = menuBar()->addMenu(QStringLiteral("Fichiers &annexes"));
    Fichiersannexes1->setObjectName(QStringLiteral("Fichiersannexes1"));
    // Takes a pointer to member so that each entry gives its object name, its text and its handler
    // in a single call.
    auto action = [this](const char* nom, const QString& texte, void (TForm1::*clic)()) {
        QAction* a = Fichiersannexes1->addAction(texte);
        a->setObjectName(QLatin1String(nom));
        connect(a, &QAction::triggered, this, clic);
    };
    action("Colonnessupplmentaires1", QStringLiteral("Colonnes supplémentaires"),
           &TForm1::Colonnessupplmentaires1Click);
    action("ListesdesindicesdesaturationpourPhreeqc1",
           QStringLiteral("Liste des indices de saturation pour Phreeqc"),
           &TForm1::ListesdesindicesdesaturationpourPhreeqc1Click);
    action("ListedeslementssupplmentairesenvoyerversPhreeqc1",
           QStringLiteral("Liste des éléments supplémentaires à envoyer vers Phreeqc"),
           &TForm1::ListedeslementssupplmentairesenvoyerversPhreeqc1Click);
    Fichiersannexes1->addSeparator();
    action("RpertoiredeWinPreeqc1", QStringLiteral("Répertoire de WinPreeqc"),
           &TForm1::RpertoiredeWinPreeqc1Click);
    action("RpertoiredOpenOffice1", QStringLiteral("Répertoire d'OpenOffice/LibreOffice"),
           &TForm1::RpertoiredOpenOffice1Click);
}

// The leading :: in the body is essential: without it the name would resolve to this method, which
// would call itself without end.
void TForm1::blocnote(const QString& rep, const QString& fichier)
{
    ::blocnote(rep, fichier);
}

void TForm1::blocnote_multi(const QString& f1, const QString& f2, const QString& f3,
                            const QString& disposition)
{
    ::blocnote_multi({f1, f2, f3}, disposition);
}

void TForm1::ListesdesindicesdesaturationpourPhreeqc1Click()
{
    blocnote(rep_programme_sans_barre(), QStringLiteral("phreeqc_indices.txt"));
}

void TForm1::ListedeslementssupplmentairesenvoyerversPhreeqc1Click()
{
    blocnote(rep_programme_sans_barre(), QStringLiteral("phreeqc_elements.txt"));
}

void TForm1::RpertoiredeWinPreeqc1Click()
{
    const QString rep = rep_programme_sans_barre();
    invite().afficher(QStringLiteral("  ") + ww(1454).arg(rep) + QLatin1Char('\n') + ww(1455));
    blocnote(rep, QStringLiteral("rep_nom_winphreeqc.txt"));
}

void TForm1::RpertoiredOpenOffice1Click()
{
    const QString rep = rep_programme_sans_barre();
    invite().afficher(QStringLiteral("  ") + ww(1456).arg(rep) + QLatin1Char('\n') + ww(1457));
    blocnote(rep, QStringLiteral("rep_nom_openoffice_scalc.txt"));
}

void TForm1::Colonnessupplmentaires1Click()
{
    if (!invite().confirmer(ww(1093) + QStringLiteral("\n\n") + ww(1094) + QLatin1Char('\n'))) return;
    const Grille& g = projet_.tableau.analyses;
    // Row 0 of the grid holds the headings; each column gives one, in table order.
    QStringList intitules;
    for (int c = 0; c < g.ColCount(); ++c)
        intitules << g.Cells(c, 0);
    const QStringList lignes = lignes_mots_reserves(ww(871), intitules);
    // The name is appended directly, so rep_programme() has to end with a separator, unlike
    // rep_programme_sans_barre(), used where folder and file are passed apart.
    const QString liste = rep_programme() + QStringLiteral("liste_mots_reserves.txt");
    // The list is only a reminder: when it cannot be written it still goes to the clipboard.
    const QString erreur = ecrire_fichier_lignes(liste, lignes);
    if (!erreur.isEmpty()) invite().afficher(ww(1458).arg(liste) + QLatin1Char(' ') + erreur);
    // Joined with CR LF, the line ending Windows programs expect in pasted text.
    QGuiApplication::clipboard()->setText(lignes.join(QStringLiteral("\r\n")));
    // Reached even after a failed write. The third name is left empty because only two files are
    // shown here.
    blocnote_multi(liste, rep_programme() + QStringLiteral("colonnes_supplementaires.txt"), QString(),
                   QStringLiteral("biface"));
}
