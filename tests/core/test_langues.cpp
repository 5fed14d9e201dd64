// The shipped language files, as the build makes them from the message tables.

#include "chemins_test.h"
#include "core/colonnes.h"
#include "core/dossier_programme_test.h"
#include "core/fixture_tableau.h"
#include "core/grille.h"
#include "core/langue.h"
#include "core/legende.h"
#include "core/messages_francais.h"
#include "core/projet.h"
#include "core/saisie.h"
#include "core/tableau.h"
#include "core/util_texte.h"
#include "io/projet_vrn.h"
#include "io/ternaire_fichier.h"
#include "platform/fichier_texte.h"
#include "render/chd_calcul.h"
#include "render/export_dessin.h"
#include "render/korjinski_calcul.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace {

constexpr int nb_messages = 1143;

const QStringList fichiers_livres{langue_francaise(), langue_anglaise(), langue_allemande(),
                                  langue_espagnole()};

QString livre(const QString& nom)
{
    return (QString::fromUtf8(chemins_test::donnees_livrees) + QStringLiteral("/")) + nom;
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
    const QDir tables(QString::fromUtf8(chemins_test::tables_langue));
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
        definir_rep_donnees_livrees(QString::fromUtf8(chemins_test::donnees_livrees));
        etat_programme().liste_messages.clear();
        etat_programme().langue_avec_numeros = false;
    }
    void TearDown() override { etat_programme().liste_messages.clear(); }
};

class ChaqueFichierLivre : public LanguesLivrees, public ::testing::WithParamInterface<QString> {};

TEST_P(ChaqueFichierLivre, UneLigneParMessageEtAucunMessageUtiliseVide)
{
    const QString nom = GetParam();
    // The program's own messages follow the first 1127.
    const int n_lignes = static_cast<int>(lignes_entree(nom).size());
    EXPECT_GE(n_lignes, nb_messages);

    ASSERT_TRUE(charger_langue(nom));
    ASSERT_EQ(static_cast<int>(etat_programme().liste_messages.size()), n_lignes + 1);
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

    // The shipped messages run past the first 1127: the English base tells how far.
    charger_langue_choisie(langue_anglaise());
    const auto base = etat_programme().liste_messages.size();
    ASSERT_GE(base, nb_messages + 1);
    charger_langue_choisie(QStringLiteral("Vellarin_lng.perso.txt"));
    ASSERT_EQ(etat_programme().liste_messages.size(), base);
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
    p.start(QString::fromUtf8(chemins_test::generer_langues),
            {dossier.filePath(QStringLiteral("sortie")), table});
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
                      CasGenerateur{"NumeroHorsPlage", "2500|a|x|x|x|x\n", false, "not in 1..2499"},
                      CasGenerateur{"TexteVide", "2|a|Ouvrir| |Öffnen|Abrir\n", false,
                                    "has no English text"}),
    [](const auto& info) { return std::string(info.param.nom); });

// The lines of every table: number and its four texts.
std::map<int, QStringList> textes_des_tables()
{
    std::map<int, QStringList> textes;
    const QDir tables(QString::fromUtf8(chemins_test::tables_langue));
    for (const QFileInfo& table : tables.entryInfoList({QStringLiteral("*.tsv")}, QDir::Files))
        for (const QString& ligne : decouper_lignes(lire_fichier_texte(table.filePath()).texte)) {
            const QStringList champs = ligne.split(QLatin1Char('\t'));
            if (champs.size() == 6 && !ligne.startsWith(QLatin1Char('#')))
                textes[champs[0].toInt()] = champs.mid(2);
        }
    return textes;
}

// A message completed with arg() must keep its markers in every language, or
// the completed text loses its value ("QString::arg: Argument missing").
TEST(TablesDeMessages, MemesMarqueursDansLesQuatreLangues)
{
    static const QRegularExpression marqueur(QStringLiteral("%[1-9]"));
    const auto marqueurs = [](const QString& t) {
        QStringList m;
        for (const QRegularExpressionMatch& x : marqueur.globalMatch(t))
            m << x.captured();
        m.sort();
        return m;
    };
    for (const auto& [n, textes] : textes_des_tables())
        for (int langue = 1; langue < 4; ++langue)
            EXPECT_EQ(marqueurs(textes[langue]), marqueurs(textes[0]))
                << "message " << n << ", column " << langue;
}

// Every message number the program's sources name (ww(n), the caption table,
// the help paragraphs, the header names) has a text of its own in the four files.
TEST(TablesDeMessages, ChaqueNumeroDesSourcesALesQuatreTextes)
{
    const QDir racine((QString::fromUtf8(chemins_test::tables_langue) + QStringLiteral("/../..")));
    const QRegularExpression motifs[] = {
        QRegularExpression(QStringLiteral("\\bww\\((\\d+)\\)")),
        QRegularExpression(QStringLiteral("\\bww\\(\\w+ \\? (\\d+) : (\\d+)\\)")),
        QRegularExpression(QStringLiteral("texte_aide\\((\\d+), (\\d+)\\)")),
        QRegularExpression(QStringLiteral("^\\s*\\{(\\d+), \"Form"), QRegularExpression::MultilineOption),
        QRegularExpression(QStringLiteral("Reglage::(?:Aide|DeuxLignes), (\\d+)\\}")),
        QRegularExpression(QStringLiteral("\\{QStringLiteral\\(\"[^\"]+\"\\), (\\d+)\\}")),
    };
    std::set<int> numeros;
    for (const char* dossier : {"app", "ui", "core", "io", "render"}) {
        QDirIterator it(racine.filePath(QLatin1String(dossier)),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString source = lire_fichier_texte(it.next()).texte;
            for (const QRegularExpression& motif : motifs)
                for (const QRegularExpressionMatch& m : motif.globalMatch(source))
                    for (int i = 1; i <= m.lastCapturedIndex(); ++i)
                        numeros.insert(m.captured(i).toInt());
        }
    }
    // The help paragraphs run from their first number to their last.
    for (const auto& [premier, dernier] :
         {std::pair{1306, 1314}, std::pair{1315, 1318}, std::pair{1468, 1469}})
        for (int n = premier; n <= dernier; ++n)
            numeros.insert(n);
    numeros.erase(0); // the settings that need no message
    ASSERT_GT(numeros.size(), 700u);
    const auto textes = textes_des_tables();
    for (int n : numeros) {
        const auto t = textes.find(n);
        ASSERT_NE(t, textes.end()) << "message " << n << " is in no table";
        for (const QString& texte : t->second)
            EXPECT_FALSE(texte.trimmed().isEmpty() || texte == QStringLiteral("(réservé)"))
                << "message " << n;
    }
}

// Words the English file itself writes with French letters (column and file names).
QSet<QString> mots_accentues_de_l_anglais()
{
    QSet<QString> mots;
    static const QRegularExpression mot(QStringLiteral("[\\w\\-]+"),
                                        QRegularExpression::UseUnicodePropertiesOption);
    for (const QString& t : messages_du_fichier(langue_anglaise()))
        for (const QRegularExpressionMatch& m : mot.globalMatch(t))
            mots.insert(m.captured());
    return mots;
}

// The words of a text that carry a French accent and that the English file never writes.
QStringList mots_francais(const QString& texte)
{
    static const QSet<QString> anglais = mots_accentues_de_l_anglais();
    static const QRegularExpression mot(QStringLiteral("[\\w\\-]*[àâçéèêëîïôûùüœ][\\w\\-]*"),
                                        QRegularExpression::UseUnicodePropertiesOption);
    QStringList l;
    for (const QRegularExpressionMatch& m : mot.globalMatch(texte))
        if (!anglais.contains(m.captured())) l << m.captured();
    return l;
}

// Messages the program shows when something goes wrong, each brought about once
// in French and once in English: the English one is another text, complete,
// with no French word in it.
struct CasMessage {
    const char* nom;
    std::function<QStringList(InviteScriptee& script, const DossierProgrammeTemporaire& d,
                              const QString& langue)>
        montrer;
};

class MessagesMontres : public TableauNeuf, public ::testing::WithParamInterface<CasMessage> {
protected:
    DossierProgrammeTemporaire programme;

    QStringList montrer_en(const QString& fichier)
    {
        etat_programme().liste_messages = messages_du_fichier(fichier);
        script.vus.clear();
        return GetParam().montrer(script, programme, fichier.mid(13, 2));
    }
};

TEST_P(MessagesMontres, EnAnglaisSansFrancais)
{
    const QStringList francais = montrer_en(langue_francaise());
    const QStringList anglais = montrer_en(langue_anglaise());
    ASSERT_FALSE(anglais.isEmpty());
    ASSERT_EQ(anglais.size(), francais.size());
    static const QRegularExpression reste(QStringLiteral("ww\\(|%[1-9]"));
    for (qsizetype i = 0; i < anglais.size(); ++i) {
        EXPECT_NE(anglais[i], francais[i]);
        EXPECT_FALSE(anglais[i].contains(reste)) << anglais[i].toStdString();
        EXPECT_TRUE(mots_francais(anglais[i]).isEmpty())
            << mots_francais(anglais[i]).join(QLatin1Char(' ')).toStdString()
            << " in: " << anglais[i].toStdString();
    }
}

QStringList vus(InviteScriptee& s)
{
    return s.vus;
}

INSTANTIATE_TEST_SUITE_P(
    Cas, MessagesMontres,
    ::testing::Values(
        CasMessage{"DivisionParZero",
                   [](auto&, auto&, auto&) { return QStringList{evaluer_formule(u"5/0").erreur}; }},
        CasMessage{"NombreNonValide",
                   [](auto&, auto&, auto&) { return QStringList{evaluer_formule(u"1.2.3*2").erreur}; }},
        CasMessage{"FormuleNonValide",
                   [](auto&, auto&, auto&) { return QStringList{evaluer_formule(u"5*").erreur}; }},
        CasMessage{"ColonneAbsente",
                   [](InviteScriptee& s, auto&, const QString& langue) {
                       // Each missing name is reported once in a run: one name per language.
                       indice(QStringLiteral("Absente_") + langue);
                       return vus(s);
                   }},
        CasMessage{"ProjetAbsent",
                   [](InviteScriptee& s, const DossierProgrammeTemporaire& d, auto&) {
                       ouvrir_vrn(projet(), d.chemin(QStringLiteral("absent.vrn")), true);
                       return vus(s);
                   }},
        CasMessage{"ProjetEtranger",
                   [](InviteScriptee& s, const DossierProgrammeTemporaire& d, auto&) {
                       const QString nom = d.chemin(QStringLiteral("etranger.vrn"));
                       ecrire_fichier_texte(nom, QStringLiteral("rien de Vellarin\r\n"));
                       ouvrir_vrn(projet(), nom, true);
                       return vus(s);
                   }},
        CasMessage{"FicheDExportInconnue",
                   [](InviteScriptee& s, auto&, auto&) {
                       exporter_dessin(projet(),
                                       {QStringLiteral("Bidule"), QLatin1Char('F'), 100, FormatImage::emf});
                       return vus(s);
                   }},
        CasMessage{
            "TernaireIllisible",
            [](auto&, const DossierProgrammeTemporaire& d, auto&) {
                return QStringList{
                    lire_fichier_ternaire(d.chemin(QStringLiteral("absent.ternaire.txt")), {}, {}).erreur};
            }},
        CasMessage{"TableKorjinskiRefusee",
                   [](InviteScriptee& s, auto&, auto&) {
                       TableKorjinski().lire_table_korjinski(
                           (QString::fromUtf8(chemins_test::donnees) + QStringLiteral("/kor_abime.txt")));
                       return vus(s);
                   }},
        CasMessage{"ClassificationAbsente",
                   [](InviteScriptee& s, auto&, auto&) {
                       affecter_groupes_CHD(projet(), EtatCHD{});
                       return vus(s);
                   }}),
    [](const auto& info) { return std::string(info.param.nom); });

// The group tables keep French headers in their files and show them in the
// language loaded; the analysis table shows its column names as they are.
class EntetesAffichees : public TableauNeuf {};

TEST_F(EntetesAffichees, TraduitesALAffichageSeulement)
{
    etat_programme().liste_messages = messages_du_fichier(langue_anglaise());
    Grille groupes;
    init_grille_legende(groupes);
    const std::pair<int, const char*> attendus[] = {{0, "Fill"},   {1, "Edge"},  {2, "Legend"},
                                                    {3, "Show"},   {4, "Size"},  {6, "Tilted"},
                                                    {7, "Filled"}, {8, "Width"}, {9, "Cross"}};
    for (const auto& [c, texte] : attendus) {
        EXPECT_EQ(groupes.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), QLatin1String(texte));
        EXPECT_EQ(groupes.Cells(c, 0), entetes_table_groupes().at(c)); // the file's header
    }
    // The help of a column still finds it by its French header.
    EXPECT_EQ(aide_grille_legende(groupes, 3, 1).first(), ww(657));
    EXPECT_EQ(entete_affichee(QStringLiteral(" épais. ")), QStringLiteral("Width"));
    EXPECT_EQ(entete_affichee(QStringLiteral("Ca")), QStringLiteral("Ca"));

    Grille& analyses = tableau().analyses;
    const int groupe = analyses.colonneEntete(u"Groupe");
    ASSERT_GE(groupe, 0);
    EXPECT_EQ(analyses.headerData(groupe, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Groupe"));

    // No message loaded yet: the header itself.
    etat_programme().liste_messages.clear();
    EXPECT_EQ(groupes.headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Affiche"));
}

} // namespace
