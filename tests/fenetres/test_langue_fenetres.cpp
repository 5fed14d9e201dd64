// Every window of the program, in each shipped language: no caption, hint or
// item is left showing a missing message.
#include "app/demarrage.h"
#include "core/langue.h"
#include "ui/commun/applique_langue.h"
#include "platform/dossiers.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Every visible text of a window and of the controls it holds.
QStringList textes_montres(QWidget* fenetre)
{
    QStringList t{fenetre->windowTitle(), fenetre->toolTip()};
    for (QWidget* w : fenetre->findChildren<QWidget*>()) {
        t << w->toolTip();
        if (auto* l = qobject_cast<QLabel*>(w))
            t << l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            t << b->text();
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            t << g->title();
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            t << e->text();
        else if (auto* m = qobject_cast<QMenu*>(w))
            t << m->title();
        else if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i)
                t << c->itemText(i);
    }
    for (QAction* a : fenetre->findChildren<QAction*>())
        t << a->text() << a->toolTip();
    return t;
}

class LanguesDesFenetres : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dossier_.isValid());
        definir_rep_programme(dossier_.path());
        definir_rep_donnees_livrees(QStringLiteral(VELLARIN_DATA_OUT));
    }
    void TearDown() override
    {
        detruire_fenetres();
        definir_rep_programme(QString());
        definir_rep_donnees_livrees(QString());
    }
    QTemporaryDir dossier_;
};

TEST_P(LanguesDesFenetres, AucunMessageManquant)
{
    creer_fenetres();
    applique_langue(QString::fromLatin1(GetParam()));
    ASSERT_GE(liste_messages.size(), 1128);
    int fenetres = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->objectName().startsWith(QStringLiteral("Form")))
            continue;
        ++fenetres;
        for (const QString& texte : textes_montres(w))
            EXPECT_FALSE(texte.contains(QStringLiteral("ww("))) << w->objectName().toStdString() << ": "
                                                                << texte.toStdString();
    }
    EXPECT_EQ(fenetres, 16);
}

INSTANTIATE_TEST_SUITE_P(Fichiers, LanguesDesFenetres,
                         ::testing::Values("Vellarin_lng.fr.txt", "Vellarin_lng.en.txt", "Vellarin_lng.de.txt",
                                           "Vellarin_lng.es.txt"),
                         [](const auto& i) { return std::string(i.param).substr(13, 2); });

TEST(LanguesDesFenetres, FrancaisPuisAnglais)
{
    QTemporaryDir dossier;
    definir_rep_programme(dossier.path());
    definir_rep_donnees_livrees(QStringLiteral(VELLARIN_DATA_OUT));
    creer_fenetres();
    applique_langue(QStringLiteral("Vellarin_lng.fr.txt"));
    const QString francais = ww(22);
    applique_langue(QStringLiteral("Vellarin_lng.en.txt"));
    EXPECT_EQ(francais, QStringLiteral("Calculer"));
    EXPECT_EQ(ww(22), QStringLiteral("Calculate"));
    detruire_fenetres();
    definir_rep_programme(QString());
    definir_rep_donnees_livrees(QString());
}

// Controls the caption table names that no window builds yet, and why: any
// other entry must find its control, or its text silently stays untranslated.
struct Absents {
    const char* fenetre;
    const char* raison;
    std::vector<const char*> controles;
};
const Absents controles_absents[] = {
    {"Form1",
     "main window: these panels, labels and menu items are not built yet",
     {"Affichage1",
      "Barresdedfilement1",
      "Button1",
      "Button4",
      "CheckBox7",
      "Copierdanslepressepapier1",
      "CrationdunfichierExcelnormalisvide1",
      "Editerlefichiertexte1",
      "Extrairedesdonnes1",
      "Formulaire1",
      "Label2",
      "Label44",
      "Label46",
      "Label6",
      "Label94",
      "Label95",
      "ListedecorrespondancedescolonnesCaCalciumetc1",
      "Manueldebase1",
      "OuvrirunfichierExcel1",
      "Panel10",
      "Panel11",
      "Panel20",
      "Panel36",
      "Panel46",
      "Panel48",
      "Panel5",
      "Panel53",
      "Panel55",
      "Panel56",
      "Panel57",
      "Panel59",
      "Panel6",
      "Panel67",
      "Panel7",
      "Panel71",
      "Panel8",
      "Panel_esc",
      "Par_colonne",
      "RadioGroup1",
      "RadioGroup2",
      "RadioGroup_tout_ou_groupe",
      "RpertoiredeRetscripts1",
      "Titre_Edit3",
      "Vellarin1",
      "avecn1",
      "problmesOLEetc1"}},
    {"Form10",
     "Riverside window: these options are not built yet",
     {"BitBtn1", "Button1", "Button2", "Button4", "Button7", "CheckBox2", "CheckBox3", "Edit4", "Edit5",
      "Panel2", "RadioGroup2", "Titre2_CheckBox1", "Titre_CheckBox1"}},
    {"Form2",
     "XY window: its option panel is not built yet",
     {"BitBtn1",
      "Button1",
      "Button10",
      "Button2_valider",
      "Button3",
      "Button5",
      "Button6",
      "Button_zoom_tout",
      "CheckBox1",
      "CheckBox10",
      "CheckBox2",
      "CheckBox3",
      "CheckBox4",
      "CheckBox5",
      "Edit15",
      "Edit4",
      "Edit6",
      "Label26",
      "Label3",
      "Label30",
      "Label4",
      "Label5",
      "Label6",
      "Label7",
      "Panel2",
      "Panel49",
      "Quitter_Button7",
      "RadioGroup1",
      "RadioGroup2",
      "SpeedButton1",
      "SpeedButton2",
      "SpeedButton3",
      "SpeedButton4",
      "SpeedButton5",
      "Titre_CheckBox1",
      "bissectrice_CheckBox1",
      "vide_cell_CheckBox"}},
    {"Form3", "Piper window: the image view is made when the diagram is first shown", {"Image1"}},
    {"Form_Constante",
     "constants window: only its table is built yet",
     {"Button2", "Button3", "Button4", "Button_debut", "Button_fin", "Button_precedent", "Button_trouver",
      "CheckBox1", "Label1", "Label2", "Label3", "Label4", "Label6", "Label9", "Quitter_Button7"}},
    {"Form_choix_xls",
     "sheet chooser: these labels and panels are not built yet",
     {"Label1", "Label2", "Label3", "Label32", "Label33", "Label4", "Panel1", "Panel52"}},
};

bool absent_connu(const char* fenetre, const char* controle)
{
    for (const Absents& a : controles_absents)
        if (qstrcmp(a.fenetre, fenetre) == 0)
            for (const char* c : a.controles)
                if (qstrcmp(c, controle) == 0) return true;
    return false;
}

TEST(TableDesLegendes, ChaqueReglageTrouveSaFenetreEtSonControle)
{
    QTemporaryDir dossier;
    definir_rep_programme(dossier.path());
    creer_fenetres();
    QHash<QString, QWidget*> fenetres;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->objectName().isEmpty() && !fenetres.contains(w->objectName()))
            fenetres.insert(w->objectName(), w);
    for (const ReglageLangue& r : reglages_langue()) {
        const std::string cle = std::string(r.fenetre) + '.' + r.composant;
        QWidget* f = fenetres.value(QLatin1String(r.fenetre));
        const QObject* o =
            f == nullptr || *r.composant == '\0' ? f : f->findChild<QObject*>(QLatin1String(r.composant));
        if (absent_connu(r.fenetre, r.composant))
            EXPECT_EQ(o, nullptr) << cle << " is built now: take it off the list";
        else
            EXPECT_NE(o, nullptr) << cle << " (message " << r.message << ")";
    }
    detruire_fenetres();
    definir_rep_programme(QString());
}

} // namespace
