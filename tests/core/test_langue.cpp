/*
 * Checks how language files fill the global list etat_programme().liste_messages and how ww()
 * reads it back. Most tests copy small fixtures into a temporary program folder, call
 * charger_langue or charger_langue_choisie, then compare the texts ww() returns. The list and the
 * langue_avec_numeros flag are shared by the whole process, so the fixture resets both around each
 * test. The last two tests do without it: one splits single lines, the other shows messages
 * through a scripted prompt.
 */
#include "chemins_test.h"
#include "core/dossier_programme_test.h"
#include "core/langue.h"
#include "platform/invite.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString donnee(const char* nom)
{
    return (QString::fromUtf8(chemins_test::donnees) + QStringLiteral("/")) + QLatin1String(nom);
}

// The fixtures copied under the names the loader expects.
class Langue : public TestDansDossierProgramme {
protected:
    void SetUp() override
    {
        TestDansDossierProgramme::SetUp();
        etat_programme().liste_messages.clear();
        etat_programme().langue_avec_numeros = false;
    }
    void TearDown() override
    {
        etat_programme().liste_messages.clear();
        etat_programme().langue_avec_numeros = false;
    }
    // QFile::copy refuses to overwrite, so a test can install a given nom only once. A failed
    // ASSERT leaves this helper alone, not the test that called it.
    void installer(const char* fixture, const QString& nom)
    {
        ASSERT_TRUE(QFile::copy(donnee(fixture), programme.chemin(nom))) << nom.toStdString();
    }
    void attendre(const std::vector<std::pair<int, QString>>& messages)
    {
        for (const auto& [n, texte] : messages)
            EXPECT_EQ(ww(n), texte) << "message " << n;
    }
};

TEST_F(Langue, FichierLivreLuParRangDeLigne)
{
    installer("lng_base.txt", langue_francaise());
    ASSERT_TRUE(charger_langue(langue_francaise()));
    // Numbers written on the lines are ignored; comments, indented comments and
    // empty lines shift nothing; the text after the first blank is kept as it is.
    attendre({{0, QStringLiteral(" ")},
              {1, QStringLiteral("Fichier")},
              {2, QStringLiteral("Ouvrir")},
              {3, QStringLiteral("sous")},
              {4, QStringLiteral(" deux blancs")},
              {5, QString()},
              {6, QStringLiteral("Libellé du programme")}, // read as Windows-1252
              {7, QStringLiteral("ww(7)=?")}});
    // Entry 0 holds a single blank and messages 1 to 6 follow, which makes 7 entries; ww(7) is
    // already past the end and gives the placeholder.
    EXPECT_EQ(etat_programme().liste_messages.size(), 7);
    EXPECT_TRUE(questions.vus.isEmpty());
}

TEST_F(Langue, UnFichierLivreRemplaceTouteLaListe)
{
    installer("lng_surcouche.txt", langue_francaise());
    ASSERT_TRUE(charger_langue(langue_francaise()));
    // Read by position, the overlay fixture had put "Save as" at message 2, so finding "Ouvrir"
    // there afterwards shows that nothing of the first load remains.
    installer("lng_base.txt", langue_allemande());
    ASSERT_TRUE(charger_langue(langue_allemande()));
    EXPECT_EQ(etat_programme().liste_messages.size(), 7);
    attendre({{0, QStringLiteral(" ")}, {2, QStringLiteral("Ouvrir")}});
}

TEST_F(Langue, SurchargeParNumeroSurLaBaseAnglaise)
{
    installer("lng_base.txt", langue_anglaise());
    installer("lng_surcouche.txt", QStringLiteral("Vellarin_lng.perso.txt"));
    // Two steps happen here: the English file is loaded by position, then the chosen file replaces
    // entries by the number on each line.
    charger_langue_choisie(QStringLiteral("Vellarin_lng.perso.txt"));
    attendre({{0, QStringLiteral("Entry zero")}, // a first word without digits
              {1, QStringLiteral("Fichier")},    // missing in the overlay: base text
              {2, QStringLiteral("Open")},       // "n°2": the digits of the first word
              {3, QStringLiteral("Save as")},
              {4, QStringLiteral(" deux blancs")},
              {6, QStringLiteral("Program label")},   // a later line of the same number wins
              {2000, QStringLiteral("ww(2000)=?")}}); // past the end: ignored, never grows
    EXPECT_EQ(etat_programme().liste_messages.size(), 7);
}

TEST_F(Langue, OrdreDeChargementSelonLaLangueChoisie)
{
    // The English file here is the overlay fixture, read by position: "n°2 Open" is message 1.
    installer("lng_base.txt", langue_francaise());
    installer("lng_surcouche.txt", langue_anglaise());
    installer("lng_base.txt", QStringLiteral("Vellarin_lng.FR.txt"));
    struct Cas {
        QString choisie;
        QString message_1, message_2;
    };
    // In the last case the English file first gives "Open" and "Save as" by position;
    // lng_base.txt, now read by number, replaces message 1 and leaves message 2 alone.
    const Cas cas[] = {
        {langue_francaise(), QStringLiteral("Fichier"), QStringLiteral("Ouvrir")},
        {langue_anglaise(), QStringLiteral("Open"), QStringLiteral("Save as")},
        // Case matters: an overlay on the English base, not the French file.
        {QStringLiteral("Vellarin_lng.FR.txt"), QStringLiteral("Fichier"), QStringLiteral("Save as")},
    };
    for (const Cas& c : cas) {
        // Emptied so that a text left by the previous case cannot satisfy this one.
        etat_programme().liste_messages.clear();
        charger_langue_choisie(c.choisie);
        EXPECT_EQ(ww(1), c.message_1) << c.choisie.toStdString();
        EXPECT_EQ(ww(2), c.message_2) << c.choisie.toStdString();
    }
    EXPECT_TRUE(questions.vus.isEmpty());
}

TEST_F(Langue, ModeNumeroteGardeLeNumeroDevantLeTexte)
{
    etat_programme().langue_avec_numeros = true;
    installer("lng_base.txt", langue_anglaise());
    installer("lng_surcouche.txt", QStringLiteral("Vellarin_lng.perso.txt"));
    ASSERT_TRUE(charger_langue(langue_anglaise()));
    // The number shown is the one written in the file, not the rank: the fourth entry is marked
    // 12. Its two blanks are the separator plus the one that belongs to the text.
    attendre({{1, QStringLiteral("1 Fichier")},
              {4, QStringLiteral("12  deux blancs")},
              {5, QStringLiteral("12")}});
    // The digits of "n°2" still choose entry 2, although the whole line is kept as its text. Entry
    // 1, absent from the overlay, keeps its base line.
    ASSERT_TRUE(charger_langue(QStringLiteral("Vellarin_lng.perso.txt")));
    attendre({{2, QStringLiteral("n°2 Open")},
              {3, QStringLiteral("3 Save as")},
              {1, QStringLiteral("1 Fichier")}});
}

TEST_F(Langue, FichierAbsentSignaleEtListeInchangee)
{
    installer("lng_base.txt", langue_anglaise());
    charger_langue_choisie(QStringLiteral("Vellarin_lng.absent.txt"));
    // The overlay is missing: the English texts stay.
    EXPECT_EQ(ww(2), QStringLiteral("Ouvrir"));
    // Fatal on purpose, because at(0) below needs an element.
    ASSERT_EQ(questions.vus.size(), 1);
    const QString chemin = programme.chemin(QStringLiteral("Vellarin_lng.absent.txt"));
    EXPECT_EQ(questions.vus.at(0),
              QStringLiteral("fichier langage <") + chemin + QStringLiteral("> introuvable\n") + chemin);

    // The base missing at start-up: the list stays empty and every text shows its number.
    etat_programme().liste_messages.clear();
    EXPECT_FALSE(charger_langue(langue_francaise()));
    EXPECT_TRUE(etat_programme().liste_messages.isEmpty());
    EXPECT_EQ(ww(864), QStringLiteral("ww(864)=?"));
}

TEST_F(Langue, FichierLivreTrouveDansLeDossierDesDonneesLivrees)
{
    // QFile::copy does not create folders, so the subfolder must exist first. The file is put only
    // there, not in the program folder itself.
    QDir().mkpath(programme.chemin(QStringLiteral("livre")));
    ASSERT_TRUE(
        QFile::copy(donnee("lng_base.txt"), programme.chemin(QStringLiteral("livre/")) + langue_anglaise()));
    charger_langue_choisie(langue_anglaise());
    EXPECT_EQ(ww(1), QStringLiteral("Fichier"));
}

TEST(DecoupeLigneLangue, NumeroEtTexte)
{
    struct Cas {
        QString ligne;
        int numero;
        QString texte;
    };
    // Only the first blank separates, so "12  mot" keeps one blank in its text. A first word
    // without digits gives 0, and 99999999999, too large for an int, is held at the maximum.
    const Cas cas[] = {
        {QStringLiteral("12 Quitter"), 12, QStringLiteral("Quitter")},
        {QStringLiteral("12  mot"), 12, QStringLiteral(" mot")},
        {QStringLiteral("12"), 12, QString()},
        {QStringLiteral("n°45 texte"), 45, QStringLiteral("texte")},
        {QStringLiteral("abc def ghi"), 0, QStringLiteral("def ghi")},
        {QStringLiteral("99999999999 trop"), std::numeric_limits<int>::max(), QStringLiteral("trop")},
    };
    for (const Cas& c : cas) {
        QString texte;
        // No case expects -1, so a call that left the number unset would be noticed.
        int numero = -1;
        decoupe_ligne_langue(c.ligne, texte, numero);
        EXPECT_EQ(numero, c.numero) << c.ligne.toStdString();
        EXPECT_EQ(texte, c.texte) << c.ligne.toStdString();
    }
}

TEST(AfficheWw, MontreLeMessage)
{
    // Declared before guide, which is built on it, so that it is destroyed after it.
    InviteScriptee questions;
    InviteTemporaire guide(questions);
    etat_programme().liste_messages = QStringList{QStringLiteral(" "), QStringLiteral("Bonjour")};
    affiche_ww(1);
    affiche_ww(5);
    EXPECT_EQ(questions.vus, (QStringList{QStringLiteral("Bonjour"), QStringLiteral("ww(5)=?")}));
    // A plain TEST has no TearDown, so the global list is emptied by hand for the tests that
    // follow.
    etat_programme().liste_messages.clear();
}

} // namespace
