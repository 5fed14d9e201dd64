/*
 * Checks how a ternary panel's settings travel between a FichierTernaire struct and its
 * keyword-block text file. Reading starts from a struct the caller supplies and returns a
 * LectureTernaire holding ok, an error text, warnings and the merged values, so most tests seed
 * that starting struct to see which fields the file overrides. Writing is checked both as a list
 * of lines and as bytes on disk, and one test chains write, read and write again. Others feed in
 * damaged or partial text, remember and forget the last file and folder, or complete a file name.
 */
#include "chemins_test.h"
#include "core/dossier_programme_test.h"
#include "io/ternaire_fichier.h"
#include "platform/fichier_texte.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

const QString fixture =
    (QString::fromUtf8(chemins_test::donnees) + QStringLiteral("/ternaire_carbonates.ternaire.txt"));

// Passed to the reader as its test of which column names exist. Names in the list are accepted,
// while "Xyz", used further down, is not and produces a warning. δ18O has to be listed: an unknown
// name is dropped in favour of the starting value, and the round trip of the Greek case would then
// lose it.
bool colonne_connue(const QString& nom)
{
    static const QStringList colonnes = {QStringLiteral("Ca"), QStringLiteral("Mg"), QStringLiteral("SiO2"),
                                         QStringLiteral("Na"), QStringLiteral("δ18O")};
    return colonnes.contains(nom);
}

QByteArray octets(const QString& chemin)
{
    // Opened without text mode, so the \r\n line ends reach the comparisons untouched. A file that
    // cannot be opened gives an empty array, which is why the round trip first asserts that both
    // writes succeeded.
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A panel as a user leaves it: two lines, four surfaces, legends with a gap.
FichierTernaire exemple()
{
    FichierTernaire f;
    f.titre_ternaire = QStringLiteral("Roches carbonatées");
    f.auteurs = QStringLiteral("A. Dupré, B. Lefèvre");
    // The empty middle line and the leading spaces are deliberate: a blank line must not end the
    // publication block, and indentation must survive.
    f.publication = {QStringLiteral("Bulletin, 2004"), QString(), QStringLiteral("  vol. 3")};
    f.nombre_droites = QStringLiteral("2");
    f.nombre_zones = QStringLiteral("4");
    f.nombre_surfaces = QStringLiteral("4");
    f.sans_echelle = true;
    f.zones_pointillees = 1;
    // The label is the last field of a segment, so its comma needs no quoting. The second segment
    // has no label at all.
    f.segments = {
        {QStringLiteral("100"), QStringLiteral("900"), QStringLiteral("700"), QStringLiteral("300"),
         QStringLiteral("a, b")},
        {QStringLiteral("250"), QStringLiteral("880"), QStringLiteral("880"), QStringLiteral("700"), {}}};
    // Surface 2 leaves text and position empty, which must still give a row with all its
    // separators. Surface 3 has a comma in a text that is followed by two more fields.
    f.surfaces = {{QStringLiteral("1"), QStringLiteral("+A+B"), QStringLiteral("2"),
                   QStringLiteral("calcaire"), QStringLiteral("400"), QStringLiteral("700")},
                  {QStringLiteral("2"), QStringLiteral("+A-B"), QStringLiteral("3"), {}, {}, {}},
                  {QStringLiteral("3"), QStringLiteral("-A+B"), QStringLiteral("4"), QStringLiteral("x,y"),
                   QStringLiteral("300"), QStringLiteral("500")},
                  {QStringLiteral("4"), QStringLiteral("-A-B"), QStringLiteral("5"), QStringLiteral("été"),
                   QStringLiteral("700"), QStringLiteral("400")}};
    f.legendes = {QStringLiteral("Calcaires"), QString(), QStringLiteral(" Marnes ")};
    // Starts at 3 because three legends are set just above; the rest are filled with empty strings
    // up to one per group.
    for (int i = 3; i < nb_groupes_ternaire; ++i)
        f.legendes.append(QString());
    f.symetrie = true;
    return f;
}

class FichierTernaireTest : public TestDansDossierProgramme {};

TEST_F(FichierTernaireTest, LitLeFichierEcritALaMain)
{
    // Each seeded value has its own fate: the author must be cleared although the file has no such
    // block, the legend size must be kept, and the legends must be replaced only as far as the
    // file lists them.
    FichierTernaire depart;
    depart.auteurs = QStringLiteral("ancien auteur");
    depart.taille_legende = QStringLiteral("33");
    depart.legendes = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")};
    const LectureTernaire r = lire_fichier_ternaire(fixture, depart, colonne_connue);
    ASSERT_TRUE(r.ok) << r.erreur.toStdString();
    const FichierTernaire& f = r.valeurs;
    EXPECT_TRUE(r.avertissements.isEmpty());
    EXPECT_EQ(f.titre_ternaire, QStringLiteral("Carbonates du Jura - été"));
    EXPECT_EQ(f.auteurs, QString()); // no authors block: empty
    EXPECT_EQ(f.publication,
              (QStringList{QStringLiteral("Revue de géologie, 1998"), QStringLiteral("  page 12")}));
    EXPECT_EQ(QStringList({f.grandeur_bas, f.grandeur_droite, f.grandeur_gauche}),
              (QStringList{QStringLiteral("Ca"), QStringLiteral("Mg"), QStringLiteral("SiO2")}));
    EXPECT_EQ(QStringList({f.texte_bas, f.texte_droite, f.texte_gauche}),
              (QStringList{QStringLiteral("Ca"), QStringLiteral("5 * Mg"), QStringLiteral("10 * SiO2")}));
    // Units come first, then divisors, each in the order bottom, right, left. The left divisor "0"
    // comes back as written.
    EXPECT_EQ(QStringList({f.unite_bas, f.unite_droite, f.unite_gauche, f.diviseur_bas, f.diviseur_droite,
                           f.diviseur_gauche}),
              (QStringList{QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("1"),
                           QStringLiteral("1"), QStringLiteral("0")}));
    // The counts in the result are integers, whereas the matching nombre_ fields of the struct are
    // text.
    EXPECT_EQ(r.nb_droites, 2);
    EXPECT_EQ(r.nb_zones, 4);
    EXPECT_EQ(r.nb_surfaces, 4);
    EXPECT_EQ(f.epaisseur_zones, QStringLiteral("4"));
    EXPECT_EQ(f.hauteur_sigles, QStringLiteral("30"));
    EXPECT_EQ(f.zones_pointillees, 1);
    EXPECT_TRUE(f.sans_echelle);
    EXPECT_FALSE(f.symetrie);
    ASSERT_EQ(f.segments.size(), 2);
    EXPECT_EQ(f.segments[0],
              (FichierTernaire::Segment{QStringLiteral("120"), QStringLiteral("880"), QStringLiteral("700"),
                                        QStringLiteral("300"), QStringLiteral("calcaire")}));
    EXPECT_EQ(f.segments[1].d, QString());
    ASSERT_EQ(f.surfaces.size(), 4);
    // A comma inside the text and an empty text leave the coordinates in place.
    EXPECT_EQ(f.surfaces[0],
              (FichierTernaire::Surface{QStringLiteral("1"), QStringLiteral("+A+B"), QStringLiteral("2"),
                                        QStringLiteral("calcaire, dolomie"), QStringLiteral("400"),
                                        QStringLiteral("700")}));
    EXPECT_EQ(f.surfaces[1],
              (FichierTernaire::Surface{QStringLiteral("2"), QStringLiteral("+A-B"), QStringLiteral("3"),
                                        QString(), QStringLiteral("600"), QStringLiteral("800")}));
    // The three legends listed replace the first three; the fourth stays.
    EXPECT_EQ(f.legendes, (QStringList{QStringLiteral("Calcaires"), QString(), QStringLiteral("Marnes"),
                                       QStringLiteral("d")}));
    EXPECT_EQ(f.legende_x, QStringLiteral("60"));
    EXPECT_EQ(f.legende_y, QStringLiteral("90"));
    // Tells the caller that the 33 checked next came from the starting struct and not from the
    // file.
    EXPECT_FALSE(r.taille_legende_lue);
    EXPECT_EQ(f.taille_legende, QStringLiteral("33"));
}

// Compares bytes rather than fields because writing normalises some values: " Marnes " goes out
// trimmed, so the struct read back differs from exemple() although both files are identical.
TEST_F(FichierTernaireTest, EcrireLireEcrireRedonneLesMemesOctets)
{
    struct Cas {
        const char* nom;
        FichierTernaire f;
        bool cp1252;
    };
    // δ has no place in Windows-1252, so this one character pushes the whole file to UTF-8. The ‰
    // sign alone would not, since that code page has it.
    FichierTernaire grec = exemple();
    grec.grandeur_gauche = QStringLiteral("δ18O");
    grec.texte_gauche = QStringLiteral("δ18O ‰");
    FichierTernaire neuf;
    // Zero lines are announced although one blank segment row is present, and the single surface
    // has nothing but its number.
    neuf.nombre_droites = QStringLiteral("0");
    neuf.nombre_zones = neuf.nombre_surfaces = QStringLiteral("1");
    neuf.segments = {{}};
    neuf.surfaces = {{QStringLiteral("1"), {}, {}, {}, {}, {}}};
    // A fresh panel has no counts yet: its file must read back all the same.
    const Cas cas[] = {{"exemple", exemple(), true},
                       {"hors_cp1252", grec, false},
                       {"nouveau", neuf, true},
                       {"panneau_vierge", FichierTernaire{}, true}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const QString a = programme.chemin(QStringLiteral("a.ternaire.txt"));
        const QString b = programme.chemin(QStringLiteral("b.ternaire.txt"));
        // The writer returns an error text, so an empty string means success.
        ASSERT_EQ(ecrire_ternaire(a, c.f), QString());
        // Reading starts from a default struct, so a field the file failed to carry cannot be
        // filled in from the original.
        const LectureTernaire r = lire_fichier_ternaire(a, FichierTernaire{}, colonne_connue);
        ASSERT_TRUE(r.ok) << r.erreur.toStdString();
        ASSERT_EQ(ecrire_ternaire(b, r.valeurs), QString());
        EXPECT_EQ(octets(a), octets(b));
        // "é" of the keywords is one byte on the usual files, UTF-8 only when needed.
        EXPECT_EQ(octets(a).contains(QByteArray("& \xE9paisseur\r\n")), c.cp1252);
        EXPECT_EQ(octets(a).contains(QByteArray("& \xC3\xA9paisseur\r\n")), !c.cp1252);
    }
}

TEST_F(FichierTernaireTest, LignesEcrites)
{
    const QStringList l = lignes_ternaire(exemple());
    EXPECT_EQ(l.first(), QStringLiteral("'    Fichier de description des zones du diagramme ternaire"));
    // Gives the n-th line after a keyword. A missing keyword makes indexOf return -1, so line n -
    // 1 of the list is read instead; value() returns an empty string past the end rather than
    // asserting.
    const auto apres = [&](const char* cle, int n) { return l.value(l.indexOf(QString::fromUtf8(cle)) + n); };
    EXPECT_EQ(apres("& publication", 2), QString());
    EXPECT_EQ(apres("& publication", 4), QStringLiteral("#"));
    EXPECT_EQ(apres("& sans échelle", 1), QStringLiteral("TRUE"));
    EXPECT_EQ(apres("& tirets", 1), QStringLiteral("1"));
    // The symetrie flag is stored under the keyword "& inverse".
    EXPECT_EQ(apres("& inverse", 1), QStringLiteral("TRUE"));
    EXPECT_EQ(apres("& points", 1), QStringLiteral("100,900,700,300,a, b"));
    EXPECT_EQ(apres("& points", 2), QStringLiteral("250,880,880,700,"));
    // Number, code and group are followed by empty text, x and y: six fields, hence five commas.
    EXPECT_EQ(apres("& surfaces", 2), QStringLiteral("2,+A-B,3,,,"));
    // Legends up to the last one given, trimmed; the gap keeps its place.
    EXPECT_EQ(
        l.mid(l.indexOf(QStringLiteral("& groupes")) + 1, 4),
        (QStringList{QStringLiteral("Calcaires"), QString(), QStringLiteral("Marnes"), QStringLiteral("#")}));
    EXPECT_EQ(l.last(), QString());
    // exemple() never sets the legend size, so 25 is the default.
    EXPECT_EQ(apres("& taille légende", 1), QStringLiteral("25"));
}

TEST_F(FichierTernaireTest, FichierAbimeRefuseEnEntier)
{
    struct Cas {
        const char* nom;
        const char* nombre; // the "& nombre" block, or nullptr for none
        const char* points;
    };
    // The cases cover a missing count block, counts that are not whole or not positive, too many
    // lines, and fewer lines than announced. Each one alone must refuse the file.
    const Cas cas[] = {
        {"sans_nombre", nullptr, "1,2,3,4,a\r\n"},
        {"pas_entier", "& nombre\r\ndeux\r\n4\r\n4\r\n", "1,2,3,4,a\r\n"},
        {"decimal", "& nombre\r\n2.5\r\n4\r\n4\r\n", "1,2,3,4,a\r\n"},
        {"zones_en_lettres", "& nombre\r\n1\r\nquatre\r\n4\r\n", "1,2,3,4,a\r\n"},
        {"negatif", "& nombre\r\n1\r\n-4\r\n4\r\n", "1,2,3,4,a\r\n"},
        {"onze_droites", "& nombre\r\n11\r\n4\r\n4\r\n", "1,2,3,4,a\r\n"},
        {"droite_manquante", "& nombre\r\n2\r\n4\r\n4\r\n", "1,2,3,4,a\r\n"},
        {"coupe", "& nombre\r\n2", ""},
    };
    FichierTernaire depart;
    depart.titre_ternaire = QStringLiteral("garde");
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // The pieces are joined with nothing between them, so in the "coupe" case the count line
        // runs into the next keyword and reads "2& points".
        const QString texte = QStringLiteral("& titre\r\nnouveau\r\n") +
                              (c.nombre ? QString::fromUtf8(c.nombre) : QString()) +
                              QStringLiteral("& points\r\n") + QString::fromUtf8(c.points);
        const QString chemin = programme.chemin(QStringLiteral("abime.ternaire.txt"));
        ASSERT_EQ(ecrire_fichier_texte(chemin, texte), QString());
        const LectureTernaire r = lire_fichier_ternaire(chemin, depart, colonne_connue);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.erreur.contains(QStringLiteral("abime.ternaire.txt"))) << r.erreur.toStdString();
        EXPECT_TRUE(r.erreur.contains(QStringLiteral("Rien n'a été changé")));
    }
    // A file that does not exist is reported through ok as well, like a damaged one.
    const LectureTernaire absent = lire_fichier_ternaire(
        programme.chemin(QStringLiteral("absent.ternaire.txt")), depart, colonne_connue);
    EXPECT_FALSE(absent.ok);
}

// A refused file names where the fault lies: its line and field.
TEST_F(FichierTernaireTest, RefusNommeLigneEtChamp)
{
    struct Cas {
        const char* nom;
        const char* suite; // after "& titre" and its line
        const char* lieu;
        const char* raison;
    };
    const Cas cas[] = {
        {"compte_en_lettres", "& nombre\r\n1\r\ndeux\r\n4\r\n& points\r\n1,2,3,4,a\r\n", "ligne 5, champ 1",
         "trois nombres entiers"},
        {"onze_droites", "& nombre\r\n11\r\n4\r\n4\r\n& points\r\n1,2,3,4,a\r\n", "ligne 4, champ 1",
         "11 droites"},
        {"droite_manquante", "& nombre\r\n2\r\n4\r\n4\r\n& points\r\n1,2,3,4,a\r\n", "ligne 9, champ 1",
         "n'en décrit que 1"},
        {"coordonnee_en_lettres", "& nombre\r\n1\r\n0\r\n0\r\n& points\r\n1,2,abc,4,a\r\n",
         "ligne 8, champ 3", "« abc » n'est pas un nombre"},
        {"position_de_texte",
         "& nombre\r\n1\r\n0\r\n1\r\n& points\r\n1,2,3,4,a\r\n\r\n& surfaces\r\n1,+A,1,texte, libre,5x,7\r\n",
         "ligne 11, champ 5", "« 5x » n'est pas un nombre"},
    };
    FichierTernaire depart;
    depart.titre_ternaire = QStringLiteral("garde");
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const QString chemin = programme.chemin(QStringLiteral("abime.ternaire.txt"));
        ASSERT_EQ(ecrire_fichier_texte(chemin,
                                       QStringLiteral("& titre\r\nnouveau\r\n") + QString::fromUtf8(c.suite)),
                  QString());
        const LectureTernaire r = lire_fichier_ternaire(chemin, depart, colonne_connue);
        EXPECT_FALSE(r.ok);
        // The title block is valid and stands before the fault, yet its value must not come out of
        // a refused read.
        EXPECT_NE(r.valeurs.titre_ternaire, QStringLiteral("nouveau"));
        for (const char* attendu : {"abime.ternaire.txt", c.lieu, c.raison, "Rien n'a été changé"})
            EXPECT_TRUE(r.erreur.contains(QString::fromUtf8(attendu)))
                << attendu << " / " << r.erreur.toStdString();
    }
}

TEST_F(FichierTernaireTest, BlocsFacultatifsEtGrandeursInconnues)
{
    FichierTernaire depart;
    depart.grandeur_droite = QStringLiteral("Na");
    depart.zones_pointillees = 1;
    depart.sans_echelle = depart.symetrie = true;
    depart.legende_x = QStringLiteral("10");
    depart.legende_y = QStringLiteral("20");
    depart.legendes = {QStringLiteral("a"), QStringLiteral("b")};
    // Goes straight to the text reader with plain \n line ends, without a file. The counts
    // announce 0 lines, yet the one segment under "& points" is read, as checked below.
    const QString texte = QStringLiteral("& grandeurs\nCa\nXyz\nSiO2\n& nombre\n0\n1\n1\n"
                                         "& position légende\n\n70\n& taille légende\n40\n"
                                         "& points\n12.5,13.5,0.2,-0.4, d\n\n& surfaces\n1,,1,g1,,\n");
    const LectureTernaire r = lire_texte_ternaire(texte, depart, colonne_connue);
    ASSERT_TRUE(r.ok);
    // An unknown quantity is a warning, not a refusal. The number is its place in the block, so 2
    // is the right-hand one, which keeps "Na" from the starting struct.
    EXPECT_EQ(r.avertissements, QStringList{QStringLiteral("grandeur 2 non trouvée <Xyz>")});
    EXPECT_EQ(r.valeurs.grandeur_droite, QStringLiteral("Na"));
    EXPECT_EQ(r.valeurs.grandeur_gauche, QStringLiteral("SiO2"));
    // Missing: solid lines, scale and mirror off; the legends stay.
    EXPECT_EQ(r.valeurs.zones_pointillees, 0);
    EXPECT_FALSE(r.valeurs.sans_echelle);
    EXPECT_FALSE(r.valeurs.symetrie);
    EXPECT_EQ(r.valeurs.legendes, depart.legendes);
    // An empty legend position value leaves that coordinate alone.
    EXPECT_EQ(r.valeurs.legende_x, QStringLiteral("10"));
    EXPECT_EQ(r.valeurs.legende_y, QStringLiteral("70"));
    EXPECT_TRUE(r.taille_legende_lue);
    EXPECT_EQ(r.valeurs.taille_legende, QStringLiteral("40"));
    // Rounded halves to even, empty cells stay empty.
    ASSERT_EQ(r.valeurs.segments.size(), 1);
    // 12.5 gives 12 and 13.5 gives 14, both even. -0.4 gives "0" with no minus sign, and the space
    // before "d" is kept.
    EXPECT_EQ(r.valeurs.segments[0],
              (FichierTernaire::Segment{QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("0"),
                                        QStringLiteral("0"), QStringLiteral(" d")}));
    ASSERT_EQ(r.valeurs.surfaces.size(), 1);
    EXPECT_EQ(r.valeurs.surfaces[0].x, QString());
    EXPECT_EQ(r.valeurs.surfaces[0].code, QString());
}

TEST_F(FichierTernaireTest, ListesCourtesEtMarquesManquantes)
{
    FichierTernaire depart;
    depart.legendes = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    // No "#" after the legends nor after the publication: the next keyword ends them.
    const QString texte = QStringLiteral("& publication\nligne 1\n& groupes\nG1\n& inverse\nTRUE\n"
                                         "& nombre\n0\n1\n1\n& points\n& surfaces\n"
                                         "1,+A,1,un,1,2\n2,-A,2,deux,3,4\n3,+A,3,trois,5,6\n");
    const LectureTernaire r = lire_texte_ternaire(texte, depart, colonne_connue);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.valeurs.publication, QStringList{QStringLiteral("ligne 1")});
    EXPECT_EQ(r.valeurs.legendes,
              (QStringList{QStringLiteral("G1"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_TRUE(r.valeurs.symetrie);
    // Every surface the file holds is read, even past the count it gives.
    EXPECT_EQ(r.valeurs.surfaces.size(), 3);
    // The announced count is reported as it stands, next to the three surfaces actually read.
    EXPECT_EQ(r.nb_surfaces, 1);
}

TEST_F(FichierTernaireTest, FichiersDUneLigne)
{
    const QString fichier = programme.chemin(QStringLiteral("z.ternaire.txt"));
    ASSERT_EQ(ecrire_ternaire(fichier, FichierTernaire{}), QString());
    ASSERT_TRUE(retenir_fichier_ternaire(fichier));
    ASSERT_TRUE(retenir_dossier_ternaire(programme.dossier.path()));
    // File and folder both still exist here, so this call must leave the two remembered paths
    // alone.
    oublier_ternaire_disparu();
    EXPECT_EQ(dernier_fichier_ternaire(), fichier);
    EXPECT_EQ(dernier_dossier_ternaire(), programme.dossier.path());
    EXPECT_TRUE(QFile::exists(programme.chemin(QStringLiteral("~vellarin.~ter"))));
    EXPECT_TRUE(QFile::exists(programme.chemin(QStringLiteral("~vellarin.~t"))));

    ASSERT_TRUE(QFile::remove(fichier));
    // The folder "parti" is never created: remembering a path does not require it to exist, and it
    // is the next call that drops it.
    ASSERT_TRUE(retenir_dossier_ternaire(programme.chemin(QStringLiteral("parti"))));
    oublier_ternaire_disparu();
    EXPECT_EQ(dernier_fichier_ternaire(), QString());
    EXPECT_EQ(dernier_dossier_ternaire(), QString());
}

TEST(NomTernaire, ExtensionAjouteeSeulementQuandElleManque)
{
    // ".txt" alone does not count as the extension, so "zones.txt" gets the full one added. A name
    // with ".ternaire.txt" followed by a further suffix is left as it is.
    const std::pair<const char*, const char*> cas[] = {
        {"zones", "zones.ternaire.txt"},
        {"zones.ternaire.txt", "zones.ternaire.txt"},
        {"zones.ternaire.txt.bak", "zones.ternaire.txt.bak"},
        {"zones.txt", "zones.txt.ternaire.txt"},
    };
    for (auto [nom, attendu] : cas)
        EXPECT_EQ(nom_avec_extension_ternaire(QString::fromUtf8(nom)), QString::fromUtf8(attendu)) << nom;
}

} // namespace
