// The shipped language files, as the build makes them from the message tables.

#include "core/dossier_programme_test.h"
#include "core/langue.h"
#include "core/util_texte.h"
#include "platform/fichier_texte.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace {

constexpr int nb_messages = 1127;

const QStringList fichiers_livres{langue_francaise(), langue_anglaise(), langue_allemande(),
                                  langue_espagnole()};

QString livre(const QString& nom)
{
    return QStringLiteral(VELLARIN_DATA_OUT "/") + nom;
}

// The texts of the entry lines, read by the loader's rules (trimmed, comments skipped).
QStringList lignes_entree(const QString& nom)
{
    const LectureTexte lu = lire_fichier_texte(livre(nom));
    EXPECT_TRUE(lu.ok) << nom.toStdString() << ": " << lu.erreur.toStdString();
    QStringList entrees;
    for (const QString& brute : decouper_lignes(lu.texte)) {
        const QString ligne = trim_gauche_droite(brute);
        if (!ligne.isEmpty() && !ligne.startsWith(QLatin1Char('\''))) entrees << ligne;
    }
    return entrees;
}

// The numbers the program uses: every table line whose French text is not the
// neutral one.
std::set<int> messages_utilises()
{
    std::set<int> utilises;
    const QDir tables(QStringLiteral(VELLARIN_TABLES_LANGUE));
    for (const QFileInfo& table : tables.entryInfoList({QStringLiteral("*.tsv")}, QDir::Files)) {
        const LectureTexte lu = lire_fichier_texte(table.filePath());
        for (const QString& ligne : decouper_lignes(lu.texte)) {
            const QStringList champs = ligne.split(QLatin1Char('\t'));
            if (champs.size() >= 3 && champs[2] != QStringLiteral("(réservé)"))
                utilises.insert(champs[0].toInt());
        }
    }
    return utilises;
}

// Loads the shipped files as the program does: from the shipped-data folder,
// with a program folder of the test's own for overlay files.
class LanguesLivrees : public TestDansDossierProgramme {
protected:
    void SetUp() override
    {
        TestDansDossierProgramme::SetUp();
        definir_rep_donnees_livrees(QStringLiteral(VELLARIN_DATA_OUT));
        liste_messages.clear();
        langue_avec_numeros = false;
    }
    void TearDown() override { liste_messages.clear(); }
};

class ChaqueFichierLivre : public LanguesLivrees, public ::testing::WithParamInterface<QString> {};

TEST_P(ChaqueFichierLivre, UneLigneParMessageEtAucunMessageUtiliseVide)
{
    const QString nom = GetParam();
    // The program's own messages follow the first 1127.
    const int n_lignes = static_cast<int>(lignes_entree(nom).size());
    EXPECT_GE(n_lignes, nb_messages);

    ASSERT_TRUE(charger_langue(nom));
    ASSERT_EQ(static_cast<int>(liste_messages.size()), n_lignes + 1);
    EXPECT_EQ(ww(n_lignes + 1), QStringLiteral("ww(%1)=?").arg(n_lignes + 1));
    const std::set<int> utilises = messages_utilises();
    EXPECT_GT(utilises.size(), 500u);
    for (int n : utilises) {
        const QString texte = ww(n).trimmed();
        EXPECT_FALSE(texte.isEmpty()) << nom.toStdString() << " message " << n;
        EXPECT_FALSE(texte.startsWith(QLatin1Char('(')) && texte.endsWith(QLatin1Char(')')) &&
                     texte.contains(QStringLiteral("serv")))
            << nom.toStdString() << " message " << n << " is still the neutral text";
    }
}

INSTANTIATE_TEST_SUITE_P(Langues, ChaqueFichierLivre, ::testing::ValuesIn(fichiers_livres),
                         [](const auto& info) { return info.param.mid(13, 2).toStdString(); });

// The French captions of the form definitions, which the French file must give back.
TEST_F(LanguesLivrees, LeFrancaisRendLesLibellesDesFenetres)
{
    ASSERT_TRUE(charger_langue(langue_francaise()));
    const std::pair<int, const char*> libelles[] = {
        {1, "0 analyse"},
        {11, "Piper"},
        {22, "Calculer"},
        {59, "Presse-papier , R, ACP..."},
        {66, "Fichier"},
        {93, "Français"},
        {304, "P i p e r"}, // "P i p e r  ": the loader trims the line
        {675, "message"},
        {676, "titre"},
        {686, "avec n°"},
        {1005, "avec n°"},
        {777, "Traiter des fichiers Excel"},
        {778, "Fichier Excel normé"},
        {1103, "Tableur souhaité = EXCEL"},
    };
    for (const auto& [n, attendu] : libelles) {
        if (n > 563 && ww(n) == QStringLiteral("(réservé)"))
            continue; // the other half of the tables is not there yet
        EXPECT_EQ(ww(n).trimmed(), QString::fromUtf8(attendu)) << "message " << n;
    }
}

TEST_F(LanguesLivrees, LAnglaisGardeLesNomsDeDiagrammes)
{
    ASSERT_TRUE(charger_langue(langue_anglaise()));
    EXPECT_EQ(ww(11), QStringLiteral("Piper"));
    EXPECT_EQ(ww(304), QStringLiteral("P i p e r"));
    EXPECT_EQ(ww(22), QStringLiteral("Calculate"));
    EXPECT_EQ(ww(1), QStringLiteral("0 analyses"));
}

// Texts that the program completes with a number read with single blanks once completed.
TEST_P(ChaqueFichierLivre, LesTextesCompletesSeLisentBien)
{
    ASSERT_TRUE(charger_langue(GetParam()));
    const QString completes[] = {
        ww(266) + QStringLiteral(" 25") + ww(268),
        ww(272) + QStringLiteral(" 30") + ww(273) + QStringLiteral(" 30") + ww(171),
        ww(203) + QStringLiteral(" 25 ") + ww(204),
        ww(173) + QStringLiteral(" 30 ") + ww(174),
        ww(163) + QStringLiteral(" 25") + ww(164),
        QStringLiteral("12 ") + ww(97) + QStringLiteral("    (\"") + ww(345) + QStringLiteral("\" ") +
            ww(47) + QLatin1Char(' ') + ww(48) + QStringLiteral(" L5)"),
    };
    for (const QString& t : completes) {
        EXPECT_FALSE(t.contains(QRegularExpression(QStringLiteral("\\S(25|30)|(25|30)\\S"))))
            << t.toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("  ")) && !t.contains(QStringLiteral("    (")))
            << t.toStdString();
    }
}

TEST_F(LanguesLivrees, UnFichierPersonnelNeRemplaceQueSesNumeros)
{
    QFile perso(programme.chemin(QStringLiteral("Vellarin_lng.perso.txt")));
    ASSERT_TRUE(perso.open(QIODevice::WriteOnly));
    perso.write("' a partial translation\r\n22 Rechnen\r\n11 Pfeifer\r\n5000 ignored\r\n");
    perso.close();

    charger_langue_choisie(QStringLiteral("Vellarin_lng.perso.txt"));
    ASSERT_EQ(liste_messages.size(), lignes_entree(langue_anglaise()).size() + 1);
    EXPECT_EQ(ww(22), QStringLiteral("Rechnen"));
    EXPECT_EQ(ww(11), QStringLiteral("Pfeifer"));
    // Everything else stays the English base.
    EXPECT_EQ(ww(1), QStringLiteral("0 analyses"));
    EXPECT_EQ(ww(25), QStringLiteral("XY binary plots"));
    EXPECT_TRUE(questions.vus.isEmpty());
}

// The generator run on tables of the test's own.
struct CasGenerateur {
    const char* nom;
    const char* table; // '|' stands for TAB
    bool reussit;
    const char* erreur; // part of what it reports
};

class Generateur : public ::testing::TestWithParam<CasGenerateur> {};

TEST_P(Generateur, VerifieLesTables)
{
    const CasGenerateur& cas = GetParam();
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString table = dossier.filePath(QStringLiteral("messages.tsv"));
    QFile f(table);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(cas.table).replace('|', '\t'));
    f.close();

    QProcess p;
    p.start(QStringLiteral(VELLARIN_GENERER_LANGUES), {dossier.filePath(QStringLiteral("sortie")), table});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString erreurs = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode() == 0, cas.reussit) << erreurs.toStdString();
    EXPECT_TRUE(erreurs.contains(QString::fromUtf8(cas.erreur))) << erreurs.toStdString();
    if (!cas.reussit) return;

    // A number given nowhere gets the neutral text; each file keeps one line per message.
    const LectureTexte fr =
        lire_fichier_texte(dossier.filePath(QStringLiteral("sortie/Vellarin_lng.fr.txt")));
    ASSERT_TRUE(fr.ok);
    const QStringList lignes = decouper_lignes(fr.texte);
    EXPECT_TRUE(lignes.contains(QStringLiteral("2 Ouvrir")));
    EXPECT_TRUE(lignes.contains(QStringLiteral("3 (réservé)")));
    EXPECT_TRUE(lignes.contains(QStringLiteral("1127 (réservé)")));
    const LectureTexte es =
        lire_fichier_texte(dossier.filePath(QStringLiteral("sortie/Vellarin_lng.es.txt")));
    EXPECT_TRUE(decouper_lignes(es.texte).contains(QStringLiteral("2 Abrir")));
}

INSTANTIATE_TEST_SUITE_P(
    Tables, Generateur,
    ::testing::Values(CasGenerateur{"Complete", "# header\n2|menu|Ouvrir|Open|Öffnen|Abrir\n\n", true, ""},
                      CasGenerateur{"Doublon", "2|a|Ouvrir|Open|Öffnen|Abrir\n2|b|Ouvrir|Open|Öffnen|Abrir\n",
                                    false, "already given at messages.tsv:1"},
                      CasGenerateur{"ColonneManquante", "2|a|Ouvrir|Open|Öffnen\n", false, "5 columns"},
                      CasGenerateur{"NumeroHorsPlage", "2000|a|x|x|x|x\n", false, "not in 1..1999"},
                      CasGenerateur{"TexteVide", "2|a|Ouvrir| |Öffnen|Abrir\n", false,
                                    "has no English text"}),
    [](const auto& info) { return std::string(info.param.nom); });

} // namespace
