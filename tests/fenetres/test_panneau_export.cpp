#include "app/form1_export_tableau.h"
#include "core/parametres.h"
#include "core/projet.h"
#include "fenetres/fixture_fenetres.h"
#include "io/projet_vrn.h"
#include "platform/fichier_texte.h"
#include "platform/invite.h"
#include "ui/fenetres/bloc_notes.h"
#include "ui/widgets/groupe_radio.h"
#include "ui/widgets/vue_grille.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

namespace {

// The exported file as python3's csv module reads it (TAB-separated, fields in
// double quotes as R and spreadsheets read them): one list of fields per line.
// Empty when there is no python3.
QList<QStringList> lu_par_python(const QString& fichier)
{
    const QString python = QStandardPaths::findExecutable(u"python3"_qs);
    if (python.isEmpty()) return {};
    const QString script = uR"(import csv, json, sys
donnees = open(sys.argv[1], 'rb').read()
try:
    texte = donnees.decode('utf-8')
except UnicodeDecodeError:
    texte = donnees.decode('cp1252')
lignes = list(csv.reader(texte.splitlines(), delimiter='\t'))
sys.stdout.write(json.dumps(lignes))
)"_qs;
    QProcess p;
    p.start(python, {u"-c"_qs, script, fichier});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << p.readAllStandardError().toStdString();
        return {};
    }
    QList<QStringList> lignes;
    for (const QJsonValue& l : QJsonDocument::fromJson(p.readAllStandardOutput()).array()) {
        QStringList champs;
        for (const QJsonValue& c : l.toArray())
            champs << c.toString();
        lignes << champs;
    }
    return lignes;
}

// The example project loaded, the exchange folder a folder of the test's.
class PanneauExport : public FenetresNeuves {
protected:
    void SetUp() override
    {
        FenetresNeuves::SetUp();
        script.reponses_fichiers.push_back(fichier_exemple());
        Form1->Ouvrirunfichierdedonnescomplet1->trigger();
        ASSERT_EQ(projet().nb_analyse, 20);
        pp = Form1->Panel_presse_papier;
        ASSERT_NE(pp, nullptr);
        ASSERT_TRUE(QDir(dossier_.path()).mkpath(u"echanges"_qs));
        echanges = chemin(u"echanges"_qs);
        script.reponses_fichiers.push_back(echanges);
        pp->choisir_dossier = [this](const QString& titre, const QString& d) {
            return script.fichier_a_ouvrir(titre, d, QString());
        };
        pp->Button2->click();
        script.vus.clear();
    }
    void TearDown() override
    {
        for (TBlocNotes* b : blocs_notes_ouverts())
            delete b;
        FenetresNeuves::TearDown();
    }
    QStringList ouverts()
    {
        QStringList l;
        for (TBlocNotes* b : blocs_notes_ouverts())
            l << b->chemin();
        return l;
    }

    InviteScriptee script;
    InviteTemporaire garde{script};
    PanneauPressePapier* pp = nullptr;
    QString echanges;
};

TEST_F(PanneauExport, OuvertureEtMarques)
{
    Form1->show();
    EXPECT_EQ(Form1->Label13->text(), echanges);
    EXPECT_EQ(lire_variable_existante(etat_programme().fichier_parametre, u"repertoire_presse_papier"_qs),
              echanges);
    Form1->Panel20->click();
    ASSERT_TRUE(pp->isVisible());
    EXPECT_TRUE(Form1->Panel20->isChecked());
    const Grille& t = tableau().analyses;
    ASSERT_EQ(pp->grille4.ColCount(), t.ColCount());
    for (int c = 0; c < t.ColCount(); ++c)
        EXPECT_EQ(pp->grille4.Cells(c, 0), t.Cells(c, 0));
    // A click in the second row marks a column and chooses the marked columns.
    pp->StringGrid4MouseDown(indice(u"pH"_qs), 1);
    EXPECT_EQ(pp->grille4.Cells(indice(u"pH"_qs), 1), u"  x");
    EXPECT_EQ(pp->RadioGroup5->ItemIndex(), 4);
    pp->StringGrid4MouseDown(indice(u"pH"_qs), 0);
    EXPECT_EQ(pp->grille4.Cells(indice(u"pH"_qs), 1), u"  x");
    pp->Button_decocher->click();
    EXPECT_EQ(pp->grille4.Cells(indice(u"pH"_qs), 1), QString());
    Form1->Panel20->click();
    EXPECT_FALSE(pp->isVisible());
    EXPECT_FALSE(Form1->Panel20->isChecked());
    Form1->Copierdanslepressepapier1->trigger();
    EXPECT_TRUE(pp->isVisible());
}

// "Fichier pour R": the file, the same text on the clipboard, the file shown;
// FactoMineR needs the unique index and counts equal names.
TEST_F(PanneauExport, FichierPourR)
{
    Form1->Panel20->click();
    pp->RadioGroup5->setItemIndex(4);
    for (const char16_t* c : {u"n", u"Nom", u"Ca", u"Mg"})
        pp->marquer(QString::fromUtf16(c));
    Grille& t = tableau().analyses;
    t.setCells(indice(u"Nom"_qs), 2, t.Cells(indice(u"Nom"_qs), 1));
    pp->Button_point->click();
    const QString f = QDir(echanges).filePath(u"presse_papier.txt"_qs);
    const LectureTexte lu = lire_fichier_texte(f);
    ASSERT_TRUE(lu.ok);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), lu.texte);
    const QStringList lignes = decouper_lignes(lu.texte);
    ASSERT_EQ(lignes.size(), 21);
    EXPECT_EQ(lignes[0], u"Ca[mg/L]\tMg[mg/L]");
    EXPECT_TRUE(ouverts().contains(f));
    ASSERT_GE(script.vus.size(), 2);
    EXPECT_TRUE(script.vus[0].startsWith(u"Pour l'ACP")) << script.vus[0].toStdString();
    EXPECT_EQ(pp->grille4.Cells(0, 1), QString());
    EXPECT_TRUE(script.vus[1].contains(u"1 doublon(s)")) << script.vus[1].toStdString();

    // For a spreadsheet the marks stay and nothing is counted.
    script.vus.clear();
    pp->marquer(u"n"_qs);
    pp->Button_OK_pp->click();
    EXPECT_TRUE(script.vus.isEmpty()) << script.vus.join(u'|').toStdString();
    EXPECT_TRUE(decouper_lignes(lire_fichier_texte(f).texte)[0].startsWith(u"n\tNom\tCa[mg/L]"));
}

// "meq/L ou 2e valeur" over the whole table, for a spreadsheet: every column
// holds its second value when it has one, under a header that names it and its
// unit; numbers carry no blanks; the balance is a number.
TEST_F(PanneauExport, DeuxiemeValeurDeChaqueColonne)
{
    Form1->Panel20->click();
    pp->RadioGroup5->setItemIndex(3);
    pp->RadioGroup4->setItemIndex(1);
    pp->Button_OK_pp->click();
    const QList<QStringList> lignes = lu_par_python(QDir(echanges).filePath(u"presse_papier.txt"_qs));
    if (lignes.isEmpty()) GTEST_SKIP() << "python3 absent";
    ASSERT_EQ(lignes.size(), 21);
    const QStringList& titres = lignes[0];
    for (const QStringList& l : lignes)
        ASSERT_EQ(l.size(), titres.size()) << l.join(u'|').toStdString();
    const auto valeur = [&](int ligne, const char16_t* titre) {
        const qsizetype c = titres.indexOf(QString::fromUtf16(titre));
        EXPECT_GE(c, 0) << QString::fromUtf16(titre).toStdString() << "\n" << titres.join(u'|').toStdString();
        return c < 0 ? QString() : lignes[ligne][c];
    };
    // "Source de la Loue", row 1 of the example.
    const struct {
        const char16_t* titre;
        const char* attendu;
    } cas[] = {
        {u"Ca[meq/L]", "4.59082"},
        {u"TDS résidu sec[mg/L]", "269"},
        {u"Bal=0% si HCO3= HCO3 mesuré[mg/L]", "291.6"},
        {u"Bal=0% si Ca= facteur selon la conductivité", "1.2"},
        {u"HCO3+CO3-Cl-SO4[meq/L]", "4.455"},
        // A deviation in % as a number; a further field under its own unit.
        {u"cC±%[%]", "-4"},
        {u"H2CO3 éq.[mg/L]", "28.14"},
        {u"pCO2 éq. log", "-2.08"},
        // Not measured: no meq/L of 0 made up.
        {u"Fer[meq/L]", ""},
        {u"pH", "7.45"},
        {u"c25°C[µS/cm]", "510"},
        // A neutral species: mmol/L beside the ions' meq/L, as silica.
        {u"H4SiO4[mmol/L]", "0.08635"},
        {u"SiO2[mmol/L]", "0.0865"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(valeur(1, c.titre).toStdString(), c.attendu) << QString::fromUtf16(c.titre).toStdString();
    for (const QStringList& l : lignes)
        for (const QString& champ : l)
            EXPECT_EQ(champ, champ.trimmed()) << l.join(u'|').toStdString();
    // The balance as a number, the one the cation and anion sums give.
    for (int r = 1; r <= 20; ++r) {
        bool ok = false;
        const double b = valeur(r, u"Balance[%]").toDouble(&ok);
        ASSERT_TRUE(ok) << valeur(r, u"Balance[%]").toStdString();
        const double cat = valeur(r, u"Cations[meq]").toDouble(), an = valeur(r, u"Anions[meq]").toDouble();
        EXPECT_NEAR(b, (cat - an) / (cat + an) * 100, 0.051) << r;
    }

    // The third value: the Ca that closes the balance.
    pp->RadioGroup4->setItemIndex(2);
    pp->Button_OK_pp->click();
    const QList<QStringList> troisiemes = lu_par_python(QDir(echanges).filePath(u"presse_papier.txt"_qs));
    ASSERT_EQ(troisiemes.size(), 21);
    const qsizetype c = troisiemes[0].indexOf(u"Bal=0% si Ca=[mg/L]"_qs);
    ASSERT_GE(c, 0) << troisiemes[0].join(u'|').toStdString();
    EXPECT_EQ(troisiemes[1][c], u"93.15");
}

// For R: a name keeps its apostrophe, quoted as R reads it.
TEST_F(PanneauExport, NomsAvecApostrophePourR)
{
    Form1->Panel20->click();
    pp->RadioGroup_sans_nom_unique->setItemIndex(1);
    pp->RadioGroup5->setItemIndex(3);
    pp->Button_point->click();
    const QList<QStringList> lignes = lu_par_python(QDir(echanges).filePath(u"presse_papier.txt"_qs));
    if (lignes.isEmpty()) GTEST_SKIP() << "python3 absent";
    ASSERT_EQ(lignes.size(), 21);
    const qsizetype nom = lignes[0].indexOf(u"Nom"_qs);
    ASSERT_GE(nom, 0);
    EXPECT_EQ(lignes[6][nom], u"Source salée d'Arc");
    EXPECT_EQ(lignes[1][nom], u"Source de la Loue");
    const qsizetype balance = lignes[0].indexOf(u"Balance[%]"_qs);
    ASSERT_GE(balance, 0) << lignes[0].join(u'|').toStdString();
    bool ok = false;
    lignes[6][balance].toDouble(&ok);
    EXPECT_TRUE(ok) << lignes[6][balance].toStdString();
}

// "Tri nb" on the balance orders the analyses by the balance found, not by
// its rounded text.
TEST_F(PanneauExport, TriDeLaBalanceParSaValeur)
{
    Grille& t = tableau().analyses;
    const int c = indice(u"Balance"_qs);
    Form1->StringGrid1->placer_cellule(c, 1);
    ASSERT_EQ(t.Col, c);
    Form1->Panel34->click();
    double avant = -1e9;
    for (int r = 1; r <= projet().nb_analyse; ++r) {
        bool ok1 = false, ok2 = false;
        const double cat = t.Cells(indice(u"Cations[meq]"_qs), r).trimmed().toDouble(&ok1);
        const double an = t.Cells(indice(u"Anions[meq]"_qs), r).trimmed().toDouble(&ok2);
        ASSERT_TRUE(ok1 && ok2) << r;
        const double b = (cat - an) / (cat + an) * 100;
        EXPECT_LE(avant, b) << r << " " << t.Cells(c, r).toStdString();
        avant = b;
    }
}

// The column lists: saved under a name, read back; a wrong extension refused.
TEST_F(PanneauExport, ListesDeColonnes)
{
    Form1->Panel20->click();
    pp->marquer(u"Ca"_qs);
    pp->marquer(u"Cl"_qs);
    pp->RadioGroup4->setItemIndex(1);
    const QString liste = chemin(u"ma liste"_qs);
    script.reponses_fichiers.push_back(liste);
    pp->BitBtn3->click();
    ASSERT_TRUE(QFile::exists(liste + u".dls"_qs));
    pp->Button_decocher->click();
    pp->RadioGroup4->setItemIndex(0);
    pp->RadioGroup5->setItemIndex(3);
    script.reponses_fichiers.push_back(chemin(u"ma liste.txt"_qs));
    pp->BitBtn2->click();
    EXPECT_TRUE(script.vus.last().endsWith(u"impossible, mauvaise extension de fichier *.dls"));
    script.reponses_fichiers.push_back(liste + u".dls"_qs);
    pp->BitBtn2->click();
    EXPECT_EQ(script.vus.last(), u"2 cellules cochées  (x)...");
    const std::vector<char> m = pp->marques();
    EXPECT_TRUE(m[static_cast<size_t>(indice(u"Ca"_qs))]);
    EXPECT_TRUE(m[static_cast<size_t>(indice(u"Cl"_qs))]);
    EXPECT_FALSE(m[static_cast<size_t>(indice(u"Mg"_qs))]);
    EXPECT_EQ(pp->RadioGroup4->ItemIndex(), 1);
    EXPECT_EQ(pp->RadioGroup5->ItemIndex(), 4);
}

// R started through a stand-in that records its arguments, writes the clusters
// and ends as told; its errors open in the text-file window; the clusters come
// back as groups.
TEST_F(PanneauExport, LancementDeREtClusters)
{
    const QString programme = chemin(u"faux_R.sh"_qs);
    ASSERT_TRUE(
        ecrire_fichier_texte(
            programme,
            QStringLiteral("#!/bin/sh\n"
                           "printf '%s\\n' \"$@\" > \"$PWD/arguments.txt\"\n"
                           "printf 'idx\\tclust\\n1\\t2\\n2\\t3\\n' > \"%1\"\n"
                           "if [ -f \"$PWD/echec\" ]; then echo 'Erreur : objet introuvable'; exit 3; fi\n"
                           "while [ -f \"$PWD/attendre\" ]; do sleep 0.1; done\n")
                .arg(QDir(echanges).filePath(u"acp_res_clusters.txt"_qs)))
            .isEmpty());
    QFile::setPermissions(programme, QFile::permissions(programme) | QFileDevice::ExeOwner);
    // Without the settings file, the user is told where it should be.
    pp->BitBtn1->click();
    ASSERT_FALSE(script.vus.isEmpty());
    EXPECT_TRUE(script.vus.last().contains(u"rep_nom_R_script.txt"));
    QStringList reglages;
    for (int i = 0; i < 7; ++i)
        reglages << QStringLiteral("commentaire %1").arg(i);
    reglages << dossier_.path() << programme << u"init.R"_qs << u"calcul.R"_qs;
    ASSERT_TRUE(ecrire_fichier_lignes(rep_programme() + u"rep_nom_R_script.txt"_qs, reglages).isEmpty());

    script.reponses_dlg.push_back(u'N');
    pp->BitBtn1->click();
    ASSERT_FALSE(script.questions.isEmpty());
    EXPECT_EQ(script.questions.last().titre, u" Lancement de R ");
    QTRY_VERIFY(!pp->r_en_cours());
    EXPECT_EQ(lire_fichier_texte(chemin(u"arguments.txt"_qs)).texte, u"init.R\n");

    // Back into the groups: two rows change, the old groups kept in "Libellé".
    Grille& t = tableau().analyses;
    const QString ancien1 = t.Cells(indice(u"Groupe"_qs), 1);
    const QString ancien3 = t.Cells(indice(u"Groupe"_qs), 3);
    script.reponses_dlg.push_back(u'O');
    script.reponses_dlg.push_back(u'O');
    pp->BitBtn_cluster_groupe->click();
    EXPECT_EQ(t.Cells(indice(u"Groupe"_qs), 1), u"2");
    EXPECT_EQ(t.Cells(indice(u"Groupe"_qs), 2), u"3");
    EXPECT_EQ(t.Cells(indice(u"Groupe"_qs), 3), ancien3);
    EXPECT_EQ(t.Cells(indice(u"Libellé"_qs), 1), ancien1);
    EXPECT_EQ(tableau().legende.Cells(1, 3), u"cluster 3");
    EXPECT_EQ(script.vus.last(), u"2 ré-affectations effectuées dans 3 Groupes = clusters...");

    // An R that fails: what it said opens in the text-file window.
    QFile(chemin(u"echec"_qs)).open(QIODevice::WriteOnly);
    script.reponses_dlg.push_back(u'N');
    pp->BitBtn1->click();
    const QString messages = rep_programme() + u"R_messages.txt"_qs;
    QTRY_VERIFY(ouverts().contains(messages));
    EXPECT_TRUE(lire_fichier_texte(messages).texte.contains(u"objet introuvable"));
    QFile::remove(chemin(u"echec"_qs));

    // One R of ours at a time.
    QFile(chemin(u"attendre"_qs)).open(QIODevice::WriteOnly);
    script.reponses_dlg.push_back(u'N');
    pp->BitBtn1->click();
    QTRY_VERIFY(pp->r_en_cours());
    pp->BitBtn1->click();
    EXPECT_TRUE(script.vus.last().contains(u"déjà en cours de faux_R")) << script.vus.last().toStdString();
    QFile::remove(chemin(u"attendre"_qs));
    QTRY_VERIFY(!pp->r_en_cours());
}

TEST_F(PanneauExport, ExplicationDesReglagesDeR)
{
    Form1->RpertoiredeRetscripts1->trigger();
    ASSERT_FALSE(script.vus.isEmpty());
    for (const char16_t* l : {u"en ligne 8", u"en ligne 9", u"en ligne 10", u"en ligne 11"})
        EXPECT_TRUE(script.vus.last().contains(QString::fromUtf16(l))) << QString::fromUtf16(l).toStdString();
    EXPECT_TRUE(ouverts().contains(rep_programme() + u"rep_nom_R_script.txt"_qs));
}

} // namespace
