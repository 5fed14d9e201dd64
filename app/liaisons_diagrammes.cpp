#include "app/liaisons_diagrammes.h"

#include "app/demarrage.h"
#include "app/form1.h"
#include "app/form1_export_tableau.h"
#include "core/etat_programme.h"
#include "core/langue.h"
#include "core/reglages_fenetres.h"
#include "core/tableau.h"
#include "io/projet_vrn.h"
#include "render/dessin.h"
#include "render/export_dessin.h"
#include "ui/diagrammes/diag_piper.h"
#include "ui/diagrammes/diag_schoeller.h"
#include "ui/diagrammes/diag_stadler.h"
#include "ui/diagrammes/diag_stiff.h"
#include "ui/diagrammes/dialogue_export.h"
#include "ui/diagrammes/groupe.h"
#include "ui/fenetres/bloc_notes.h"
#include "ui/graphes/diag_xy.h"
#include "ui/graphes/korjinski.h"
#include "ui/graphes/ph.h"
#include "ui/graphes/riverside_wilcox.h"
#include "ui/graphes/stat.h"
#include "ui/widgets/groupe_radio.h"
#include "ui/widgets/vue_grille.h"

#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

#include <algorithm>
#include <optional>

namespace {

// A launched window closed by its frame rather than by its return button still
// gives the table back: the main window would stay disabled for ever.
class RetourALaFermeture : public QObject {
public:
    explicit RetourALaFermeture(QWidget* fenetre) : QObject(fenetre), fenetre_(fenetre)
    {
        setObjectName(QStringLiteral("retour_a_la_fermeture"));
    }

protected:
    bool eventFilter(QObject* objet, QEvent* e) override
    {
        if (objet == fenetre_ && e->type() == QEvent::Close && Form1 && !Form1->isEnabled())
            Form1->retour_du_diagramme(fenetre_);
        return false;
    }

private:
    QWidget* fenetre_;
};

QList<QWidget*> fenetres_lancees()
{
    return {Form3, Form4, Form5, Form11, Form2, Form8, Form10, FormStat, Form9_pH};
}

// The sizes and states of the main and Piper windows before "Tableau + diagramme".
struct AvantCote {
    QRect principale, piper;
    Qt::WindowStates etat_principale, etat_piper;
};
std::optional<AvantCote>& avant_cote()
{
    static std::optional<AvantCote> a;
    return a;
}

const Qt::WindowStates plein_ecran = Qt::WindowMaximized | Qt::WindowFullScreen;

QRect geometrie_normale(const QWidget* f)
{
    return (f->windowState() & plein_ecran) && f->normalGeometry().isValid() ? f->normalGeometry()
                                                                             : f->geometry();
}

// "Tableau + diagramme": the Piper window on two thirds of the screen, the
// main window, enabled, on the right third at full height; the group chooser
// at the bottom of the Piper option panel.
void tableau_a_cote()
{
    if (!Form1 || !Form3) return;
    if (!avant_cote())
        avant_cote() = AvantCote{geometrie_normale(Form1), geometrie_normale(Form3), Form1->windowState(),
                                 Form3->windowState()};
    // A maximised window keeps its size whatever it is told.
    Form1->setWindowState(Form1->windowState() & ~plein_ecran);
    Form3->setWindowState(Form3->windowState() & ~plein_ecran);
    if (const QScreen* ecran = Form3->screen()) {
        const QRect e = ecran->availableGeometry();
        Form3->resize(e.width() / 3 * 2, Form3->height());
        Form3->update();
        const int largeur = e.width() / 3;
        Form1->setGeometry(e.x() + e.width() - largeur - 2, e.y(), largeur, e.height());
    }
    Form1->setEnabled(true);
    Form1->show();
    Form1->raise();
    Form1->activateWindow();
    if (Form7 && Form3 && Form3->Panel1) {
        const QPoint coin = Form3->Panel1->mapToGlobal(QPoint(0, 0));
        Form7->move(coin.x(), coin.y() + std::max(0, Form3->Panel1->height() - Form7->height()));
    }
}

// The place the main window shows for the table.
QString lieu_principal()
{
    return Form1 && Form1->Titre_Edit3 ? Form1->Titre_Edit3->text() : QString();
}

// Another table is in: nothing shown still belongs to the former one.
void apres_lecture_tableau(TableauLu comment)
{
    // No coefficients or counts of the former table under the new headers.
    if (FormStat) FormStat->nouveau_tableau();
    ReglagesPiper& rp = reglages_fenetres().piper;
    if (comment == TableauLu::projet) {
        // The project's second Piper title is the place the main window shows.
        if (Form1 && Form1->Titre_Edit3) Form1->Titre_Edit3->setText(rp.titre2);
    } else if (comment == TableauLu::nouveau) {
        // A table without settings: the former project's title goes, the
        // place read (or kept) is the second title, and the diagrams' group
        // tables take the main window's legend, as when it is left.
        rp.titre = ww(264);
        const QString lieu = lieu_principal();
        rp.titre2 = lieu;
        // The place read titles the diagrams that name one; no place, no title.
        reglages_fenetres().schoeller.lieu = lieu;
        reglages_fenetres().stiff.lieu = lieu;
        if (Form1) Form1->FormClick();
    }
    // The windows that keep their title out of the project take the table's place.
    if (comment != TableauLu::ajout) {
        // A value typed for a cell of the former table goes nowhere.
        if (Form1 && Form1->Edit1) Form1->Edit1->clear();
        if (Form11 && Form11->Edit6) Form11->Edit6->setText(lieu_principal());
        if (auto* e = Form10 ? Form10->findChild<QLineEdit*>(QStringLiteral("Edit6")) : nullptr)
            e->setText(lieu_principal());
    }
    if (Form2) Form2->nouveau_tableau(comment == TableauLu::projet);
    // The open diagrams draw the new table with its titles, legend and groups.
    if (Form3 && Form3->isVisible()) Form3->piper_graphe(QLatin1Char('E'));
    for (TFormDiagramme* f : std::initializer_list<TFormDiagramme*>{Form4, Form5, Form11, Form10, Form8})
        if (f && f->isVisible()) f->graphe(QLatin1Char('E'));
}

} // namespace

void quitter_tableau_a_cote()
{
    if (!avant_cote()) return;
    const AvantCote a = *avant_cote();
    avant_cote().reset();
    const std::pair<QWidget*, std::pair<QRect, Qt::WindowStates>> fenetres[] = {
        {Form1, {a.principale, a.etat_principale}}, {Form3, {a.piper, a.etat_piper}}};
    for (const auto& [f, avant] : fenetres)
        if (f) {
            f->setGeometry(avant.first);
            f->setWindowState(avant.second);
        }
}

void dessin_carre()
{
    TaillesEcran& t = etat_programme().ecran;
    t.larg = std::max(t.larg, t.haut);
    t.haut = t.larg;
}

void installer_liaisons_diagrammes()
{
    liaisons().retour_tableau = [](TFormDiagramme& f) {
        if (Form1) Form1->retour_du_diagramme(&f);
    };
    liaisons().afficher_export = [](TFormDiagramme& f, QChar mode) {
        if (Form6) Form6->ouvrir_export(f.cle_export, mode);
    };
    liaisons().exporter_dessin = [](TFormDiagramme& f, QChar mode) {
        if (Form6) Form6->exporter_dessin(f.cle_export, mode);
    };

    // The Piper window hands a picked sample or a painted batch to the group
    // chooser, which tells it back when the table changed.
    liaisons().ouvrir_choix_echantillon = [](int ligne, QChar repere) {
        if (!Form7) return;
        Form7->Label_Form->setText(QStringLiteral("Piper"));
        Form7->repere_Label->setText(QString(repere));
        Form7->ouvrir_pour_echantillon(ligne);
    };
    liaisons().ouvrir_choix_lot = [](const QList<int>& lignes, QChar repere) {
        if (!Form7) return;
        Form7->Label_Form->setText(QStringLiteral("Piper"));
        Form7->repere_Label->setText(QString(repere));
        Form7->repere_crt->setText(QString(repere));
        Form7->ouvrir_pour_lot(lignes);
    };
    liaisons().ouvrir_choix_echantillon_de = [](const QString& cle, int ligne, QChar repere) {
        if (!Form7) return;
        Form7->Label_Form->setText(cle);
        Form7->repere_Label->setText(QString(repere));
        Form7->ouvrir_pour_echantillon(ligne);
    };
    liaisons().ouvrir_choix_lot_de = [](const QString& cle, const QList<int>& lignes, QChar repere) {
        if (!Form7) return;
        Form7->Label_Form->setText(cle);
        Form7->repere_Label->setText(QString(repere));
        Form7->repere_crt->setText(QString(repere));
        Form7->ouvrir_pour_lot(lignes);
    };
    if (Form7 && Form10) {
        // The Riverside window is redrawn when the chooser it opened closes:
        // the new groups show and the batch paint goes.
        const auto depuis_riverside = [] { return Form7 && Form7->Label_Form->text() == u"Riverside"; };
        // Installing again connects once.
        QObject::disconnect(Form7, &TForm7::fermeture, Form10, nullptr);
        QObject::disconnect(Form7, &TForm7::lotTermine, Form10, nullptr);
        QObject::connect(Form7, &TForm7::fermeture, Form10, [depuis_riverside] {
            if (depuis_riverside() && Form10) Form10->groupes_modifies();
        });
        QObject::connect(Form7, &TForm7::lotTermine, Form10, [depuis_riverside] {
            if (depuis_riverside() && Form10) Form10->mode_lot = false;
        });
    }
    if (Form7 && Form3) {
        QObject::connect(Form7, &TForm7::groupesModifies, Form3, &TForm3::groupes_modifies,
                         Qt::UniqueConnection);
        // Closed after a batch ("Annuler", Escape, an unchanged "Ok"): its
        // paint goes before the next batch is painted and counted.
        QObject::disconnect(Form7, &TForm7::fermeture, Form3, nullptr);
        QObject::connect(Form7, &TForm7::fermeture, Form3, [] {
            if (Form7 && Form3 && Form7->Label_Form->text() == u"Piper") Form3->choix_groupe_ferme();
        });
        // A batch given its group ends the painting on the diagram.
        QObject::connect(Form7, &TForm7::lotTermine, Form3, [] {
            if (Form3) Form3->mode_lot = false;
        });
    }
    // The XY window: its picked sample or painted batch go to the chooser,
    // which tells it back when the table changed; its master table is the
    // one the XY and Riverside openings of the chooser copy.
    liaisons().ouvrir_choix_xy = [](int ligne) {
        if (!Form7) return;
        Form7->Label_Form->setText(QStringLiteral("XY"));
        Form7->repere_Label->setText(QStringLiteral(" "));
        Form7->repere_crt->setText(QStringLiteral(" "));
        Form7->ouvrir_pour_echantillon(ligne);
    };
    liaisons().ouvrir_lot_xy = [](const QList<int>& lignes) {
        if (!Form7) return;
        Form7->Label_Form->setText(QStringLiteral("XY"));
        Form7->repere_Label->setText(QStringLiteral("X"));
        Form7->repere_crt->setText(QStringLiteral("X"));
        Form7->ouvrir_pour_lot(lignes);
    };
    liaisons().table_groupes_maitre = [] { return Form2 ? &Form2->StringGrid2 : nullptr; };
    if (Form7 && Form2) {
        QObject::connect(Form7, &TForm7::groupesModifies, Form2, &TForm2::groupes_modifies,
                         Qt::UniqueConnection);
        QObject::connect(Form7, &TForm7::lotTermine, Form2, &TForm2::lot_termine, Qt::UniqueConnection);
        QObject::disconnect(Form7, &TForm7::fermeture, Form2, nullptr);
        QObject::connect(Form7, &TForm7::fermeture, Form2, [] {
            if (Form7 && Form2 && Form7->Label_Form->text() == u"XY") Form2->choix_groupe_ferme();
        });
    }
    liaisons().zoom_par_molette = [] {
        return Form1 && Form1->Zoomparmolette1 && Form1->Zoomparmolette1->isChecked();
    };
    liaisons().taille_tableau = [] {
        if (Form1) Form1->taille_tableau();
    };

    // The main window: the one quit path, its place title that the Piper
    // window mirrors, and the table put beside the Piper drawing.
    liaisons().quitter_programme = [] {
        if (Form1) Form1->sortie();
    };
    liaisons().titre_principal = [] {
        return Form1 && Form1->Titre_Edit3 ? Form1->Titre_Edit3->text() : QString();
    };
    liaisons().titre_principal_modifie = [](const QString& t) {
        if (Form1 && Form1->Titre_Edit3 && Form1->Titre_Edit3->text() != t) Form1->Titre_Edit3->setText(t);
    };
    liaisons().tableau_a_cote = [] { tableau_a_cote(); };
    // Groups and legends kept for the undo before a bulk assignment.
    liaisons().sauver_groupes = [] {
        if (Form1) Form1->sauver_groupes();
    };

    // Text windows, the extraction panel, the list of columns of the
    // clustering window and the sheet chooser.
    liaisons().editer_ternaire = [](const QString& chemin) {
        blocnote_multi({chemin}, QStringLiteral("cascade"));
    };
    liaisons().ouvrir_texte_stat = liaisons().editer_ternaire;
    liaisons().ouvrir_extraction = [] {
        if (Form1) Form1->Panel48Click();
    };
    liaisons().editer_liste_chd = [](const QString& fichier) {
        if (Form1 && Form1->Panel_presse_papier) Form1->Panel_presse_papier->editer_liste_chd(fichier);
    };
    liaisons().traiter_feuille = [] {
        if (Form1) Form1->traiter_feuille_choisie();
    };
    liaisons().choix_feuille_ferme = [] {
        if (!Form1) return;
        Form1->setEnabled(true);
        Form1->activateWindow();
    };

    // Every reader tells the windows that the table was replaced or grew.
    liens_lecture().tableau_lu = [](TableauLu comment) { apres_lecture_tableau(comment); };

    if (!Form1) return;
    liaisons().ouvrir_xy = [](const QString& x, const QString& y) {
        if (Form1) Form1->ouvrir_xy_sur(x, y);
    };
    liaisons().retour_statistiques = [] {
        if (Form1->options.origine_xy != QLatin1String("Stat")) {
            // Opened from the table: back to it, and the statistics open as its button opens them.
            Form1->options.origine_xy = QStringLiteral("1");
            if (!FormStat) return false;
            if (Form2) Form2->Panel2Click();
            Form1->Button13Click();
            return true;
        }
        Form1->options.origine_xy = QStringLiteral("0");
        if (FormStat) {
            FormStat->setEnabled(true);
            FormStat->show();
            FormStat->raise();
            FormStat->activateWindow();
        }
        return true;
    };
    liaisons().coef_tds_ec = [] { return Form1->options.coef_085_TDS_EC; };
    liaisons().signaler_dessin_vide = [] {
        return Form1 && Form1->RadioGroup_af_simple_avancer &&
               Form1->RadioGroup_af_simple_avancer->ItemIndex() == 1;
    };
    Form1->construire_lanceurs();
    Form1->installer_aide_flottante();
    Form1->installer_classeurs();
    // Installing again (windows rebuilt) adds nothing twice.
    for (QWidget* f : fenetres_lancees())
        if (f && !f->findChild<QObject*>(QStringLiteral("retour_a_la_fermeture"), Qt::FindDirectChildrenOnly))
            f->installEventFilter(new RetourALaFermeture(f));
}
