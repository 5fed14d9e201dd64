/*
 * Adds a row of buttons to Panel4 that open workbooks, fill a C14 model or open copies of model
 * files, and keeps their state in step with the text-files mode. construire_modeles creates the
 * buttons and ties three of them to the Fichierstexte1 mark, so they disappear while it is set.
 * The click handlers that depend on a workbook test the same mode again through
 * mode_fichiers_texte, which also tells the user why nothing opens.
 */
#include "app/form1.h"
#include "core/projet.h"
#include "io/import_feuille.h"

#include "core/langue.h"
#include "core/tableau.h"
#include "io/documents.h"
#include "io/lecture_fichiers.h"
#include "io/modeles.h"
#include "io/projet_vrn.h"
#include "io/tableur.h"
#include "platform/invite.h"

#include <QAction>
#include <QBoxLayout>
#include <QFileInfo>
#include <QPushButton>

namespace {

bool mode_fichiers_texte()
{
    if (liens_lecture().fichiers_texte_seulement) invite().afficher(ww(897));
    return liens_lecture().fichiers_texte_seulement;
}

} // namespace

void TForm1::construire_modeles()
{
    auto* bas = qobject_cast<QBoxLayout*>(Panel4->layout());
    // Each button goes in just before the layout's last item, so they keep their creation order:
    // with 3 items the first lands at index 2, the next at 3.
    auto bouton = [&](const char* nom, const QString& texte, void (TForm1::*clic)()) {
        auto* b = new QPushButton(texte, Panel4);
        b->setObjectName(QLatin1String(nom));
        b->setFocusPolicy(Qt::NoFocus);
        if (bas) bas->insertWidget(bas->count() - 1, b);
        connect(b, &QPushButton::clicked, this, clic);
        return b;
    };
    Panel11 = bouton("Panel11", QStringLiteral(" Traiter des fichiers Excel "),
                     &TForm1::OuvrirunfichierExcel1Click);
    Panel10 = bouton("Panel10", QStringLiteral("Fichier Excel normé "),
                     &TForm1::CrationdunfichierExcelnormalisvide1Click);
    Panel46 = bouton("Panel46", QStringLiteral("Voir Excel "), &TForm1::Panel46Click);
    Panel47 = bouton("Panel47", QStringLiteral("Modèle Balance.xls "), &TForm1::Panel47Click);
    Panel49 = bouton("Panel49", QStringLiteral("C14"), &TForm1::Panel47Click);
    Panel58 = bouton("Panel58", QStringLiteral("InterPolation entre 2 Points  "), &TForm1::Panel58Click);
    connect(Fichierstexte1, &QAction::toggled, this, &TForm1::afficher_panneaux_tableur);
    afficher_panneaux_tableur();
}

void TForm1::afficher_panneaux_tableur()
{
    // Panel47, Panel49 and Panel58 stay visible in text mode, which is why the C14 branch of
    // Panel47Click tests the mode itself.
    const bool tableur = !Fichierstexte1->isChecked();
    for (QWidget* w :
         {static_cast<QWidget*>(Panel11), static_cast<QWidget*>(Panel10), static_cast<QWidget*>(Panel46)})
        if (w) w->setVisible(tableur);
}

void TForm1::panneau_tableur(const QString& classeur)
{
    if (!Panel46) return;
    const QString texte =
        QStringLiteral("Tableur ( ") + QFileInfo(classeur).fileName() + QStringLiteral(" )");
    Panel46->setText(texte);
    Panel46->setToolTip(texte);
}

void TForm1::Panel46Click()
{
    // The workbook last read, even when its analyses joined a project.
    if (mode_fichiers_texte() || choix_feuille().classeur.isEmpty()) return;
    ouvrir_avec_tableur(choix_feuille().classeur);
}

void TForm1::Panel47Click()
{
    // Panel47 and Panel49 share this slot; the sender tells them apart.
    if (sender() == Panel49) {
        if (mode_fichiers_texte()) return;
        remplir_modele_c14(projet_.tableau.analyses, projet_.nb_analyse);
        return;
    }
    ouvrir_copie_modele(QStringLiteral("Balance"));
}

void TForm1::Panel58Click()
{
    ouvrir_copie_modele(QStringLiteral("correction de dérive linéaire entre 2 points"));
}
