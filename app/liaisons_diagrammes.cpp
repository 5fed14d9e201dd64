#include "app/liaisons_diagrammes.h"

#include "app/form1.h"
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
    if (Form7 && Form3) {
        QObject::connect(Form7, &TForm7::groupesModifies, Form3, &TForm3::groupes_modifies,
                         Qt::UniqueConnection);
        // A batch given its group ends the painting on the diagram.
        QObject::connect(Form7, &TForm7::lotTermine, Form3, [] {
            if (Form3) Form3->mode_lot = false;
        });
    }
    liaisons().zoom_par_molette = [] {
        return Form1 && Form1->Zoomparmolette1 && Form1->Zoomparmolette1->isChecked();
    };
    liaisons().taille_tableau = [] {
        if (Form1) Form1->taille_tableau();
    };

    if (!Form1) return;
    liaisons().ouvrir_xy = [](const QString& x, const QString& y) {
        if (Form1) Form1->ouvrir_xy_sur(x, y);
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
