/*
 * Builds and drives the floating panel that turns the table of analyses into three CSV files for
 * BDH+. Settings go from the ini file into six edit fields, and the save, the read and the export
 * take them from those fields, not from the file. The work has two steps: reading the formatting
 * workbook fills formatage and raises formatage_lu, and the export goes ahead only with that flag
 * up. The handlers dereference bdh without a test, so construire_bdh has to run before them.
 */
#include "app/form1_bdh.h"
#include "app/form1_extraits.h"
#include "core/projet.h"

#include "core/colonnes.h"
#include "core/langue.h"
#include "core/parametres.h"
#include "core/tableau.h"
#include "io/classeur.h"
#include "io/documents.h"
#include "io/lecture_fichiers.h"
#include "io/projet_vrn.h"
#include "io/tableur.h"
#include "platform/dossiers.h"
#include "platform/fichier_texte.h"
#include "platform/invite.h"
#include "ui/fenetres/bloc_notes.h"
#include "ui/widgets/vue_grille.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Names the widget and hands back the same pointer with its own type, so creating, naming and
// storing fit in one expression.
template <class W> W* nomme(W* w, const char* nom)
{
    w->setObjectName(QLatin1String(nom));
    return w;
}

// SpeedButton1Click compares the file name alone with this one, whatever the folder, before it
// offers to work on a renamed copy.
const QString nom_exemple = QStringLiteral("oreHplus_NEW_à_renommer.xlsx");

ReglagesBdh reglages_du_panneau(const TForm1::PanneauBdh& b)
{
    // Positional initialisation: the six strings have to follow the member order of ReglagesBdh,
    // and the compiler cannot notice a swap since they are all text. Panel68Click makes the
    // reverse trip with the same pairing of fields.
    return {b.Edit15->text(), b.Edit13->text(), b.Edit14->text(),
            b.Edit7->text(),  b.Edit8->text(),  b.Edit16->text()};
}

// The formatting workbook: a bare name is looked up in the program folder.
QString chemin_formatage(const QString& nom)
{
    // An absolute path comes back untouched even when nothing exists there, so SpeedButton1Click
    // tests the result before reading.
    return QFileInfo(nom).isAbsolute() ? nom : chercher_fichier_programme(nom);
}

} // namespace

void TForm1::construire_bdh()
{
    // A second call leaves here; otherwise the widgets and their connections would be doubled.
    if (bdh) return;
    auto* b = bdh = new PanneauBdh(this);
    b->Panel68 = nomme(new QPushButton(QStringLiteral("BDH+"), Panel4), "Panel68");
    b->Panel68->setFocusPolicy(Qt::NoFocus);
    b->Panel68->setCheckable(true);
    if (auto* bas = qobject_cast<QBoxLayout*>(Panel4->layout()))
        bas->insertWidget(bas->count() - 1, b->Panel68);
    connect(b->Panel68, &QPushButton::clicked, this, &TForm1::Panel68Click);

    b->Panel_bdh = cadre_flottant("Panel_bdh", QColor(214, 234, 248), this);
    auto* d = new QVBoxLayout(b->Panel_bdh);
    auto* haut = new QHBoxLayout;
    haut->addWidget(
        nomme(new QLabel(QStringLiteral("Export vers la base BDH+"), b->Panel_bdh), "Label_bdh_titre"), 1);
    b->SpeedButton_enreg_ini =
        nomme(new QPushButton(QStringLiteral("Enregistrer"), b->Panel_bdh), "SpeedButton_enreg_ini");
    b->SpeedButton7 = nomme(new QPushButton(QStringLiteral("X"), b->Panel_bdh), "SpeedButton7");
    haut->addWidget(b->SpeedButton_enreg_ini);
    haut->addWidget(b->SpeedButton7);
    d->addLayout(haut);

    auto* g = new QGridLayout;
    // Addresses of the members, so that the loop can fill them. Entry k of marques, noms_marques
    // and champs describes row k of the grid; the three tables must keep the same order.
    QLabel** marques[] = {&b->Label88, &b->Label89, &b->Label90, &b->Label91, &b->Label92, &b->Label93};
    const char* noms_marques[] = {"Label88", "Label89", "Label90", "Label91", "Label92", "Label93"};
    struct Champ {
        const char* nom;
        const char16_t* libelle;
        QLineEdit** edit;
    };
    const Champ champs[] = {
        {"Edit15", u"fichier de formatage", &b->Edit15}, {"Edit13", u"préfixe des fichiers CSV", &b->Edit13},
        {"Edit14", u"répertoire de sortie", &b->Edit14}, {"Edit7", u"mail contributeur(s)", &b->Edit7},
        {"Edit8", u"mail validateur(s)", &b->Edit8},     {"Edit16", u"site NAME", &b->Edit16}};
    for (int k = 0; k < 6; ++k) {
        auto* libelle = new QLabel(QString::fromUtf16(champs[k].libelle), b->Panel_bdh);
        libelle->setObjectName(QStringLiteral("Label_bdh%1").arg(k + 1));
        g->addWidget(libelle, k, 0);
        *champs[k].edit = nomme(new QLineEdit(b->Panel_bdh), champs[k].nom);
        g->addWidget(*champs[k].edit, k, 1);
        *marques[k] = nomme(new QLabel(QStringLiteral("*"), b->Panel_bdh), noms_marques[k]);
        g->addWidget(*marques[k], k, 2);
        // textEdited fires for the user's typing and not for setText, so filling the fields from
        // the ini file does not mark them as modified.
        connect(*champs[k].edit, &QLineEdit::textEdited, this, &TForm1::Edit13Change);
    }
    b->SpeedButton_select_xls =
        nomme(new QPushButton(QStringLiteral("..."), b->Panel_bdh), "SpeedButton_select_xls");
    b->SpeedButton_edit_bdhplus =
        nomme(new QPushButton(QStringLiteral("Ouvrir"), b->Panel_bdh), "SpeedButton_edit_bdhplus");
    b->Button_rep_hp = nomme(new QPushButton(QStringLiteral("..."), b->Panel_bdh), "Button_rep_hp");
    b->SpeedButton11 = nomme(new QPushButton(QStringLiteral("Enregistrer"), b->Panel_bdh), "SpeedButton11");
    // The row numbers follow champs: 0 is the formatting file, 2 the output folder, 5 the site.
    // Moving a field there means moving its buttons here.
    g->addWidget(b->SpeedButton_select_xls, 0, 3);
    g->addWidget(b->SpeedButton_edit_bdhplus, 0, 4);
    g->addWidget(b->Button_rep_hp, 2, 3);
    g->addWidget(b->SpeedButton11, 5, 3, 1, 2);
    d->addLayout(g);

    auto* actions = new QHBoxLayout;
    b->SpeedButton1 = nomme(new QPushButton(QStringLiteral("1) Lire le fichier de formatage"), b->Panel_bdh),
                            "SpeedButton1");
    b->SpeedButton10 = nomme(new QPushButton(QStringLiteral("2) Générer les 3 fichiers CSV"), b->Panel_bdh),
                             "SpeedButton10");
    b->Label84 = nomme(new QLabel(b->Panel_bdh), "Label84");
    actions->addWidget(b->SpeedButton1);
    actions->addWidget(b->SpeedButton10);
    actions->addWidget(b->Label84, 1);
    d->addLayout(actions);
    b->Label_compte = nomme(new QLabel(b->Panel_bdh), "Label_compte");
    d->addWidget(b->Label_compte);
    for (int k = 0; k < 3; ++k) {
        b->noms_sortie[k] = new QLabel(b->Panel_bdh);
        b->noms_sortie[k]->setObjectName(QStringLiteral("Label_sortie%1").arg(k + 1));
        d->addWidget(b->noms_sortie[k]);
    }

    b->StringGrid9 = nomme(new VueGrille(b->Panel_bdh), "StringGrid9");
    // Seven columns, the same count as the widths in Panel68Click and the copy loop in
    // SpeedButton1Click.
    b->parametres = new Grille(7, 1, b->StringGrid9);
    b->parametres->setEntetesTraduits(false);
    b->StringGrid9->setGrille(b->parametres);
    b->StringGrid9->setMinimumHeight(160);
    d->addWidget(b->StringGrid9, 1);

    auto* entetes = new QGridLayout;
    QLabel** libelles[] = {&b->Label57, &b->Label74, &b->Label79, &b->Label86};
    const char* noms_libelles[] = {"Label57", "Label74", "Label79", "Label86"};
    const char16_t* titres[] = {u"#MESURES", u"#ECHANTILLONS", u"#DEBITS", u"débit"};
    for (int k = 0; k < 4; ++k) {
        auto* titre = new QLabel(QString::fromUtf16(titres[k]), b->Panel_bdh);
        if (k == 3) titre->setObjectName(QStringLiteral("Label_bdh_debit"));
        entetes->addWidget(titre, k, 0);
        *libelles[k] = nomme(new QLabel(b->Panel_bdh), noms_libelles[k]);
        (*libelles[k])->setTextInteractionFlags(Qt::TextSelectableByMouse);
        entetes->addWidget(*libelles[k], k, 1);
    }
    d->addLayout(entetes);
    auto* listes = new QHBoxLayout;
    b->Memo6 = nomme(new QPlainTextEdit(b->Panel_bdh), "Memo6");
    b->Memo6->setReadOnly(true);
    b->Memo6->setLineWrapMode(QPlainTextEdit::NoWrap);
    b->ListBox_nom = nomme(new QListWidget(b->Panel_bdh), "ListBox_nom");
    b->ListBox_z = nomme(new QListWidget(b->Panel_bdh), "ListBox_z");
    listes->addWidget(b->Memo6, 2);
    listes->addWidget(b->ListBox_nom, 1);
    listes->addWidget(b->ListBox_z, 1);
    d->addLayout(listes);
    b->Panel_bdh->resize(900, 640);
    b->Panel_bdh->hide();

    connect(b->SpeedButton_enreg_ini, &QPushButton::clicked, this, &TForm1::SpeedButton_enreg_iniClick);
    connect(b->SpeedButton11, &QPushButton::clicked, this, &TForm1::SpeedButton_enreg_iniClick);
    connect(b->SpeedButton_select_xls, &QPushButton::clicked, this, &TForm1::SpeedButton_select_xlsClick);
    connect(b->SpeedButton_edit_bdhplus, &QPushButton::clicked, this, &TForm1::SpeedButton_edit_bdhplusClick);
    connect(b->Button_rep_hp, &QPushButton::clicked, this, &TForm1::Button_rep_hpClick);
    connect(b->SpeedButton7, &QPushButton::clicked, this, &TForm1::SpeedButton7Click);
    connect(b->SpeedButton1, &QPushButton::clicked, this, &TForm1::SpeedButton1Click);
    connect(b->SpeedButton10, &QPushButton::clicked, this, &TForm1::SpeedButton10Click);
    // textChanged, unlike textEdited, also follows setText, so the three output names are
    // refreshed when the ini file loads a different prefix as well as while the user types.
    connect(b->Edit13, &QLineEdit::textChanged, this, [b] {
        const QStringList chemins = chemins_bdh(reglages_du_panneau(*b));
        for (int k = 0; k < 3; ++k)
            b->noms_sortie[k]->setText(QFileInfo(chemins.at(k)).fileName());
    });
    // Comes after both save buttons and the six marks are created, since the call dereferences
    // them all.
    label_88_92_visible(false);
}

// Marks and save buttons appear and vanish together. This visibility is the panel's only record of
// unsaved settings; no separate flag holds it.
void TForm1::label_88_92_visible(bool visible)
{
    for (QLabel* l : {bdh->Label88, bdh->Label89, bdh->Label90, bdh->Label91, bdh->Label92, bdh->Label93})
        l->setVisible(visible);
    bdh->SpeedButton_enreg_ini->setVisible(visible);
    bdh->SpeedButton11->setVisible(visible);
}

// Reached by typing, and called by hand after a file or folder is picked, because setText does not
// emit textEdited. Nothing is compared with the ini file: typing a character and erasing it still
// shows the marks.
void TForm1::Edit13Change()
{
    label_88_92_visible(true);
}

// Opens the panel, or closes it when it is already visible. Each opening rereads the ini file, so
// edits that were not saved before closing are replaced by the stored values.
void TForm1::Panel68Click()
{
    PanneauBdh& b = *bdh;
    if (b.Panel_bdh->isVisible()) {
        SpeedButton7Click();
        return;
    }
    installer_ini_bdh();
    ReglagesBdh r;
    if (!lire_reglages_bdh(chemin_ini_bdh(), r)) {
        invite().afficher(QStringLiteral(" fichier oreHplus.ini  impossible à trouver\n\n dans ") +
                          rep_programme_sans_barre());
        // The button is checkable, so the click has already pressed it in; it must be released
        // because the panel stays closed.
        b.Panel68->setChecked(false);
        return;
    }
    const QString valeurs[] = {r.fichier_description, r.prefixe,     r.repertoire,
                               r.contributeurs,       r.validateurs, r.site};
    QLineEdit* edits[] = {b.Edit15, b.Edit13, b.Edit14, b.Edit7, b.Edit8, b.Edit16};
    for (int k = 0; k < 6; ++k)
        edits[k]->setText(valeurs[k]);
    Grille& g = *b.parametres;
    g.setColCount(7);
    g.setRowCount(1);
    g.setFixedCols(1);
    const int largeurs[] = {120, 120, 50, 50, 250, 100, 220};
    for (int k = 0; k < 7; ++k)
        g.setColWidths(k, largeurs[k]);
    b.ListBox_nom->clear();
    b.ListBox_z->clear();
    b.Label84->setText(QFileInfo(projet_.fichier_en_cours).fileName());
    // Removes marks left by edits abandoned at the last closing: the fields now hold what the file
    // holds.
    label_88_92_visible(false);
    centrer_sur_form1(b.Panel_bdh);
    b.Panel_bdh->show();
    b.Panel_bdh->raise();
    b.Panel68->setChecked(true);
}

// Only hides: the widgets and the formatting already read stay in memory. The button is released
// here because the panel can also be closed by its own X.
void TForm1::SpeedButton7Click()
{
    bdh->Panel_bdh->hide();
    bdh->Panel68->setChecked(false);
}

// Serves both save buttons. After a refusal or a failed write the marks stay up, so the settings
// still show as unsaved.
void TForm1::SpeedButton_enreg_iniClick()
{
    if (!invite().confirmer(
            QStringLiteral("Voulez-vous enregistrer les modifications dans  \n\noreHplus.ini   du "
                           "répertoire") +
            rep_programme_sans_barre() + QStringLiteral("  ?")))
        return;
    // The function returns the error text, empty on success.
    if (const QString e = ecrire_reglages_bdh(chemin_ini_bdh(), reglages_du_panneau(*bdh)); !e.isEmpty()) {
        invite().afficher(ww(1458).arg(chemin_ini_bdh()) + QLatin1Char(' ') + e);
        return;
    }
    label_88_92_visible(false);
}

void TForm1::SpeedButton_select_xlsClick()
{
    const QString f =
        invite().fichier_a_ouvrir(QStringLiteral(" Sélectionner le fichier de FORMATAGE"),
                                  QFileInfo(chemin_formatage(bdh->Edit15->text())).absolutePath(),
                                  QStringLiteral("Fichiers Excel (*.xls *.xlsx *.xlsm *.ods);;Tous les "
                                                 "fichiers (*)"));
    if (f.isEmpty()) return;
    bdh->Edit15->setText(f);
    // What was read came from the previous workbook; lowering the flag makes SpeedButton10Click
    // read the new one before exporting.
    bdh->formatage_lu = false;
    Edit13Change();
}

void TForm1::SpeedButton_edit_bdhplusClick()
{
    // In text-only mode the user gets a message and no spreadsheet program is started.
    if (liens_lecture().fichiers_texte_seulement) {
        invite().afficher(ww(897));
        return;
    }
    ouvrir_avec_tableur(chemin_formatage(bdh->Edit15->text()));
}

void TForm1::Button_rep_hpClick()
{
    const QString d = QFileDialog::getExistingDirectory(this, QStringLiteral("Choix du répertoire H+"),
                                                        bdh->Edit14->text());
    // A cancelled dialog returns an empty string; the folder already in the field is kept.
    if (d.isEmpty()) return;
    bdh->Edit14->setText(d);
    Edit13Change();
}

// Step 1: checks the table and the workbook, reads the formatting and shows it. It returns
// nothing, so SpeedButton10Click looks at formatage_lu to learn the outcome. A workbook that is
// absent or unreadable ends the method with the flag as it was; a missing marker leaves it
// lowered.
void TForm1::SpeedButton1Click()
{
    PanneauBdh& b = *bdh;
    Grille& table = projet_.tableau.analyses;
    // The question comes only when both columns are absent; having either one is enough to skip
    // it.
    if (table.colonneEntete(u"Heure") < 0 && table.colonneEntete(u"Minute") < 0 &&
        invite().message_dlg(QStringLiteral(" BDH+"), QStringLiteral("ON"), ww(2414), ww(2274), ww(2275)) ==
            QLatin1Char('O')) {
        // The flag is raised just for the two indice calls, then gets its former value back, so
        // the setting in force elsewhere is not altered.
        const bool garde = etat_programme().ajout_colonne_auto;
        etat_programme().ajout_colonne_auto = true;
        indice(QStringLiteral("Heure"));
        indice(QStringLiteral("Minute"));
        etat_programme().ajout_colonne_auto = garde;
    }
    QString fichier = chemin_formatage(b.Edit15->text());
    if (!QFileInfo(fichier).isFile()) {
        invite().afficher(QStringLiteral(" fichier ") + QFileInfo(fichier).fileName() +
                          QStringLiteral("  impossible à trouver\n\n dans ") +
                          QFileInfo(fichier).absolutePath() +
                          QStringLiteral("\n\n => Choisir un autre fichier"));
        // One second chance. The picker writes its choice into Edit15, so the path is worked out
        // again from there; if the user cancels, the field is unchanged and the next test ends the
        // method.
        SpeedButton_select_xlsClick();
        fichier = chemin_formatage(b.Edit15->text());
        if (!QFileInfo(fichier).isFile()) return;
    }
    if (QFileInfo(fichier).fileName() == nom_exemple &&
        invite().message_dlg(ww(2415), QStringLiteral("ON"), ww(2416) + QStringLiteral("\n\n") + ww(2419),
                             ww(2276), ww(2277)) == QLatin1Char('O')) {
        // If the dialog is cancelled or the copy fails, fichier still designates the example and
        // the read goes on with it. A file already present under the chosen name is used as it is,
        // not overwritten.
        const QString nouveau = invite().fichier_a_enregistrer(
            ww(2415), QFileInfo(rep_programme(), QStringLiteral("oreHplus_AAAA_AAAA.xlsx")).filePath(),
            QStringLiteral("Fichiers Excel (*.xlsx)"));
        // The shipped example stays: the user's workbook is a copy under the new name.
        if (!nouveau.isEmpty() && (QFileInfo::exists(nouveau) || QFile::copy(fichier, nouveau))) {
            // QFile::copy carries the permissions over, so a read-only example would give a
            // workbook the user could not edit.
            QFile(nouveau).setPermissions(QFile(nouveau).permissions() | QFileDevice::WriteOwner);
            b.Edit15->setText(nouveau);
            fichier = nouveau;
            // Saves the new path at once. All six fields are written, so other edits still waiting
            // to be saved go into the ini file with it.
            signaler_ecriture(chemin_ini_bdh(),
                              ecrire_reglages_bdh(chemin_ini_bdh(), reglages_du_panneau(b)));
        }
    }
    // Read directly from the file: the user's clipboard is left alone.
    QStringList noms;
    FeuilleClasseur feuille;
    if (const ResultatClasseur r = lire_classeur(fichier, noms, 1, &feuille); !r.ok()) {
        invite().afficher(ww(1117) + fichier + ww(1118) + QStringLiteral("1 \n\n") + r.detail);
        return;
    }
    const QStringList lignes = lignes_feuille(feuille);
    // Shown before the parsing, so that when a marker is missing the user can look through the
    // very lines that were searched.
    b.Memo6->setPlainText(lignes.join(QLatin1Char('\n')));
    // Lowered first because the parsing writes into b.formatage: after a failure its content must
    // not reach the export. The function returns the missing marker, empty when all were found.
    b.formatage_lu = false;
    if (const QString manque = lire_formatage_bdh(lignes, b.formatage); !manque.isEmpty()) {
        invite().afficher(QStringLiteral(" le repère <") + manque +
                          QStringLiteral("> n'a pas éte trouvé dans le fichier \n\n") + fichier +
                          QStringLiteral("\n\n  Veuillez corriger..."));
        return;
    }
    b.formatage_lu = true;
    const FormatageBdh& f = b.formatage;
    Grille& g = *b.parametres;
    // The grid keeps at least two rows: an empty table gives 2, a table of 12 lines gives 12.
    g.setRowCount(std::max<int>(2, int(f.tableau.size())));
    for (size_t r = 0; r < f.tableau.size(); ++r)
        for (int c = 0; c < 7; ++c)
            g.setCells(c, int(r), f.tableau[r].value(c));
    b.Label57->setText(f.colonnes_mesures.join(QLatin1Char(';')));
    // Widened to 64 bits before multiplying, so a large table cannot overflow an int. For example,
    // 1200 analyses with 30 parameters give 36000, which the French locale groups as 36 000; the
    // other numbers of the message are not grouped.
    const qint64 n = qint64(projet_.nb_analyse) * f.nb_parametres();
    QLocale espaces(QLocale::French);
    b.Label_compte->setText(ww(2417).arg(QString::number(projet_.nb_analyse),
                                         QString::number(f.nb_parametres()), espaces.toString(n),
                                         QString::number(f.colonnes_mesures.size())));
    b.Label74->setText(f.colonnes_echantillons.join(QLatin1Char(';')));
    b.Label79->setText(f.colonnes_debits.join(QLatin1Char(';')));
    b.Label86->setText(f.texte_debit);
    b.ListBox_nom->clear();
    b.ListBox_z->clear();
    b.ListBox_nom->addItems(f.noms);
    b.ListBox_z->addItems(f.altitudes);
    // The last item is a count, not a name: 12 names make 13 items, ending with "12 altitudes".
    // Code that walks this list must leave it out.
    b.ListBox_nom->addItem(QString::number(f.noms.size()) + QStringLiteral(" altitudes"));
}

void TForm1::SpeedButton10Click()
{
    PanneauBdh& b = *bdh;
    // Runs step 1 when it has not succeeded yet; the second test stops the export if the read
    // failed or was given up.
    if (!b.formatage_lu) SpeedButton1Click();
    if (!b.formatage_lu) return;
    // Refreshed before the export, which takes the source name from this label; the project may
    // have changed since the panel was opened.
    b.Label84->setText(QFileInfo(projet_.fichier_en_cours).fileName());
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The callback gets the path of an error file. Its text goes to the clipboard if it can be
    // read, and the file is opened in the notepad either way.
    const ExportBdh e =
        exporter_bdh(projet_.tableau.analyses, projet_.nb_analyse, b.formatage, reglages_du_panneau(b),
                     b.Label84->text(), [](const QString& erreurs) {
                         const LectureTexte t = lire_fichier_texte(erreurs);
                         if (t.ok) QGuiApplication::clipboard()->setText(t.texte);
                         ::blocnote(QFileInfo(erreurs).absolutePath(), QFileInfo(erreurs).fileName());
                     });
    // Restored before the result is tested, or a failed export would leave the hourglass on.
    QGuiApplication::restoreOverrideCursor();
    if (!e.ok) return;
    // Replaces whatever the clipboard held, including error text the callback may have put there.
    QGuiApplication::clipboard()->setText(e.contenu.debits);
    blocnote_multi(e.fichiers.at(0), e.fichiers.at(1), e.fichiers.at(2), QStringLiteral("cascade"));
}
