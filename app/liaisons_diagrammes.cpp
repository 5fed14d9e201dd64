#include "app/liaisons_diagrammes.h"

#include "app/demarrage.h"
#include "app/form1.h"
#include "core/reglages_fenetres.h"
#include "core/tableau.h"
#include "render/dessin.h"
#include "render/export_dessin.h"
#include "ui/diagrammes/diag_piper.h"
#include "ui/diagrammes/diag_schoeller.h"
#include "ui/diagrammes/diag_stadler.h"
#include "ui/diagrammes/diag_stiff.h"
#include "ui/diagrammes/groupe.h"
#include "ui/diagrammes/presse_papier.h"
#include "ui/graphes/diag_xy.h"
#include "ui/graphes/graph_divers.h"
#include "ui/graphes/korjinski.h"
#include "ui/graphes/ph.h"
#include "ui/graphes/stat.h"
#include "ui/widgets/groupe_radio.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QLabel>

#include <algorithm>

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

} // namespace

void dessin_carre()
{
    larg_ecran = std::max(larg_ecran, haut_ecran);
    haut_ecran = larg_ecran;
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
    }
    liaisons().zoom_par_molette = [] {
        return Form1 && Form1->Zoomparmolette1 && Form1->Zoomparmolette1->isChecked();
    };
    liaisons().taille_tableau = [] {
        if (Form1) Form1->taille_tableau();
    };

    // The tables the main window's legend feeds (the Riverside window may
    // share the Piper one: copying twice changes nothing).
    liaisons().tables_groupes_legende = [] {
        QList<Grille*> l{&groupes_piper(), &reglages_fenetres().xy.groupes};
        if (Form2) l << &Form2->StringGrid2;
        if (Form3) l << &Form3->StringGrid2;
        if (Form10) l << &Form10->StringGrid2;
        if (Grille* m = liaisons().table_groupes_maitre ? liaisons().table_groupes_maitre() : nullptr) l << m;
        return l;
    };

    if (!Form1) return;
    liaisons().ouvrir_xy = [](const QString& x, const QString& y) {
        if (Form1) Form1->ouvrir_xy_sur(x, y);
    };
    liaisons().retour_statistiques = [] {
        if (origine_xy != QLatin1String("Stat")) {
            origine_xy = QStringLiteral("1");
            return false;
        }
        origine_xy = QStringLiteral("0");
        if (FormStat) {
            FormStat->setEnabled(true);
            FormStat->show();
            FormStat->raise();
            FormStat->activateWindow();
        }
        return true;
    };
    liaisons().calcul_avec = [](const std::function<void(OptionsCalcul&)>& completer) {
        return Form1 ? Form1->lancer_calcul(completer) : ResumeCalcul{};
    };
    liaisons().coef_tds_ec = [] { return coef_085_TDS_EC; };
    liaisons().signaler_dessin_vide = [] {
        return Form1 && Form1->RadioGroup_af_simple_avancer &&
               Form1->RadioGroup_af_simple_avancer->ItemIndex() == 1;
    };
    Form1->construire_lanceurs();
    Form1->installer_aide_flottante();
    Form1->installer_classeurs();
    // Installing again (windows rebuilt) adds nothing twice.
    for (QWidget* f : fenetres_lancees()) {
        if (!f) continue;
        if (!f->findChild<QObject*>(QStringLiteral("retour_a_la_fermeture"), Qt::FindDirectChildrenOnly))
            f->installEventFilter(new RetourALaFermeture(f));
        for (const char* nom : {"Quitter_Button7", "Button_Quitter"})
            if (auto* quitter = f->findChild<QAbstractButton*>(QLatin1String(nom)))
                QObject::connect(quitter, &QAbstractButton::clicked, Form1, &TForm1::sortie,
                                 Qt::UniqueConnection);
    }
}
