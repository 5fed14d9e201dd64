// What a read leaves of the groups it read: the balance correction's case
// numbers are not written over them, and a run that replaces a value read
// leaves the data marked as modified.
#include "fenetres/outils_import.h"
#include "io/projet_vrn.h"

#include <QCheckBox>
#include <QDir>
#include <QRadioButton>

namespace {

QString donnee(const char* nom)
{
    return (QString::fromUtf8(chemins_test::donnees) + QStringLiteral("/")) + QString::fromUtf8(nom);
}

QStringList groupes()
{
    QStringList l;
    for (int r = 1; r <= projet().nb_analyse; ++r)
        l << cellule("Groupe", r);
    return l;
}

class GroupesLus : public ImportFenetre {
protected:
    // The answers a read asks for over a loaded table: replace it (or append),
    // and drop its changes.
    void repondre(bool ajout = false)
    {
        if (projet().nb_analyse == 0) return;
        script.reponses_dlg.push_back(QLatin1Char(ajout ? 'N' : 'O'));
        if (!ajout && projet().donnees_modifiees) script.reponses_dlg.push_back(QLatin1Char('N'));
    }
    void importer_texte()
    {
        repondre();
        ReponsePanneau reponse(0);
        script.reponses_fichiers.push_back(donnee("groupes_lus.csv"));
        Form1->Panel12->click();
        ASSERT_EQ(projet().nb_analyse, 3);
    }
    void ouvrir(const QString& fichier, bool ajout = false)
    {
        repondre(ajout);
        script.reponses_fichiers.push_back(fichier);
        Form1->Ouvrirunfichierdedonnescomplet1->trigger();
    }
    // The corrections show in the advanced display only.
    static void affichage_avance()
    {
        auto* avance = Form1->RadioGroup_af_simple_avancer->findChild<QRadioButton*>(
            QStringLiteral("RadioGroup_af_simple_avancer_1"));
        ASSERT_NE(avance, nullptr);
        avance->click();
    }
    // The balance correction on, its groups reassigned, as a user ticks them.
    void cocher_bca()
    {
        affichage_avance();
        Form1->CheckBox_correction_BCa->click();
        ASSERT_FALSE(Form1->CheckBox_reaffecter_groupe->isHidden());
        Form1->CheckBox_reaffecter_groupe->click();
        ASSERT_TRUE(Form1->CheckBox_reaffecter_groupe->isChecked());
    }
    QTemporaryDir dossier;
};

const QStringList groupes_texte = {QStringLiteral("12"), QStringLiteral("20"), QStringLiteral("27")};
const QStringList groupes_virgules = {QStringLiteral("14"), QStringLiteral("22")};

TEST_F(GroupesLus, ChaqueLecteurGardeLesGroupesLus)
{
    // A project of the text file's rows, written before the correction is on.
    importer_texte();
    ASSERT_EQ(groupes(), groupes_texte);
    const QString projet_vrn = dossier.filePath(QStringLiteral("groupes.vrn"));
    ASSERT_TRUE(enregistrer_vrn(projet(), projet_vrn).isEmpty());
    cocher_bca();
    const QString legende_1 = tableau().legende.Cells(1, 1);

    const struct {
        const char* lecteur;
        std::function<void()> lire;
        QStringList attendus;
        bool modifiees; // appended rows are in no file yet
        bool corrige;   // an old comma file has no column for the correction
    } cas[] = {
        {"texte", [&] { importer_texte(); }, groupes_texte, false, true},
        {"fichier à virgules", [&] { ouvrir(donnee("groupes_lus_virgules.vrn")); }, groupes_virgules, false,
         false},
        {"projet", [&] { ouvrir(projet_vrn); }, groupes_texte, false, true},
        {"ajout d'un fichier à virgules", [&] { ouvrir(donnee("groupes_lus_virgules.vrn"), true); },
         groupes_texte + groupes_virgules, true, true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.lecteur);
        c.lire();
        EXPECT_EQ(groupes(), c.attendus);
        EXPECT_EQ(projet().donnees_modifiees, c.modifiees);
        // The legend stays the user's too.
        EXPECT_EQ(tableau().legende.Cells(1, 1), legende_1);
        // The correction itself ran.
        if (c.corrige) {
            EXPECT_FALSE(cellule("BCa_ca", 1).isEmpty());
        }
        EXPECT_TRUE(script.reponses_dlg.empty());
    }
    // Asked for, the run does reassign them.
    Form1->Panel39->click();
    EXPECT_NE(groupes(), groupes_texte + groupes_virgules);
}

TEST_F(GroupesLus, UnCalculQuiRemplaceUneValeurLueLaisseLesDonneesModifiees)
{
    affichage_avance();
    Form1->CheckBox_HCO3->click();
    ASSERT_FALSE(Form1->RadioGroup_HCO3->isHidden());
    // "HCO3 = 0": the bicarbonate read is replaced.
    Form1->RadioGroup_HCO3->setItemIndex(3);
    importer_texte();
    EXPECT_EQ(cellule("HCO3", 1).section(QLatin1Char('|'), 0, 0).trimmed(), QStringLiteral("0"));
    EXPECT_TRUE(projet().donnees_modifiees);
    // Left as read: nothing to save.
    Form1->RadioGroup_HCO3->setItemIndex(2);
    importer_texte();
    EXPECT_EQ(cellule("HCO3", 1).section(QLatin1Char('|'), 0, 0).trimmed(), QStringLiteral("262"));
    EXPECT_FALSE(projet().donnees_modifiees);
}

} // namespace
