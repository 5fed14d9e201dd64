#pragma once

#include "core/calcul.h"
#include "core/couleurs.h"

#include <QChar>
#include <QList>
#include <QString>

#include <functional>

class Grille;
class QWidget;
class TFormDiagramme;

// How the windows reach each other and the main window, in one place: the
// program's wiring (app/liaisons_diagrammes.cpp) fills it once the windows
// exist. An empty link does nothing; the few with a default work without it.
struct LiaisonsFenetres {
    // The export dialog shown for a window's drawing ('C' clipboard, 'F'
    // file), or the drawing exported at once with the dialog's settings.
    std::function<void(TFormDiagramme&, QChar mode)> afficher_export;
    std::function<void(TFormDiagramme&, QChar mode)> exporter_dessin;
    // Back to the analysis table.
    std::function<void(TFormDiagramme&)> retour_tableau;
    // "Quitter": the program's one quit path. "Quitter direct" ends it at
    // once, without the question; the automatic backup written when the
    // window opened stays for the next start.
    std::function<void()> quitter_programme;
    std::function<void()> quitter_direct = quitter_sans_question;
    // The main window's title (Titre_Edit3), read on activation and written
    // back when the second title is typed; the wheel zoom menu item; the
    // main window put beside the diagram ("Tableau + diagramme") and its
    // table layout back.
    std::function<QString()> titre_principal;
    std::function<void(const QString&)> titre_principal_modifie;
    std::function<bool()> zoom_par_molette;
    std::function<void()> tableau_a_cote;
    std::function<void()> taille_tableau;
    // Hands a sample (its table row) or a painted batch (rows) of the Piper
    // window to the group chooser, with the letter of the plot it was picked
    // on ('C', 'A', 'L').
    std::function<void(int ligne, QChar repere)> ouvrir_choix_echantillon;
    std::function<void(const QList<int>& lignes, QChar repere)> ouvrir_choix_lot;
    // The same for the other callers of the chooser, by their key ("XY",
    // "Riverside"): the chooser redraws that window when it is done.
    std::function<void(const QString& cle, int ligne, QChar repere)> ouvrir_choix_echantillon_de;
    std::function<void(const QString& cle, const QList<int>& lignes, QChar repere)> ouvrir_choix_lot_de;
    // The group tables that follow the Piper one when it is left (besides the
    // XY master table of the project).
    std::function<QList<Grille*>()> autres_tables_groupes = tables_groupes_xy;
    // The XY window's master group table, which the XY and Riverside
    // callers' openings copy; set by the XY window. Unset, the Piper copy
    // (kept in step with it) is used.
    std::function<Grille*()> table_groupes_maitre;
    // Opens the XY window on a pair of columns (X, Y): the correlation window
    // cannot reach the launchers itself.
    std::function<void(const QString& x, const QString& y)> ouvrir_xy;
    // The XY window hands a picked sample (its table row) or a painted batch
    // to the group chooser.
    std::function<void(int ligne)> ouvrir_choix_xy;
    std::function<void(const QList<int>& lignes)> ouvrir_lot_xy;
    // "-> Statistiques": back to the correlation window when it opened the XY
    // window, else the XY window goes back to the table and the correlation
    // window opens from there. False when nothing was done.
    std::function<bool()> retour_statistiques;
    // The main window's "avancé" choice: the XY drawing says when it drew nothing.
    std::function<bool()> signaler_dessin_vide;
    // The TDS / conductivity coefficient of the parameter file (0.85 unset).
    std::function<double()> coef_tds_ec;
    // A text file in the desktop's own editor: the ternary description
    // ("Editer TXT"), the exported statistics, a note ("Ouvrir avec l'éditeur
    // du bureau"). Tests replace them.
    std::function<void(const QString& chemin)> editer_ternaire = ouvrir_avec_le_bureau;
    std::function<void(const QString& chemin)> ouvrir_texte_stat = ouvrir_avec_le_bureau;
    std::function<void(const QString& chemin)> editeur_bureau = ouvrir_avec_le_bureau;
    // The clustering window's list of columns (a ".dls" file) edited in the
    // main window's export panel, which goes back to that window afterwards.
    std::function<void(const QString& fichier)> editer_liste_chd;
    // Keeps the groups and legends before a bulk assignment made outside the
    // main window (the clustering's), for the main window's undo.
    std::function<void()> sauver_groupes;
    // The sheet chooser's "Traiter": the chosen sheet of the current workbook
    // imported; and the main window given back when the chooser closes.
    std::function<void()> traiter_feuille;
    std::function<void()> choix_feuille_ferme;
    // The colour dialog of the colour panels; false when cancelled.
    std::function<bool(Couleur&, QWidget*)> choisir_couleur = choisir_couleur_dialogue;
    // The main window's extraction panel, which the correlation window opens too.
    std::function<void()> ouvrir_extraction;

private:
    static void quitter_sans_question();
    static QList<Grille*> tables_groupes_xy();
    static void ouvrir_avec_le_bureau(const QString& chemin);
    static bool choisir_couleur_dialogue(Couleur& couleur, QWidget* parent);
};

// The program's links; a test puts back a fresh LiaisonsFenetres{}.
LiaisonsFenetres& liaisons();
