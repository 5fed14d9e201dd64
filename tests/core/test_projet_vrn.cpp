/*
 * Round-trips a whole project through the .vrn writer and reader and checks both the bytes and the
 * values in memory. Most tests share one path: remplir() fills the global project, ecrire() turns
 * it into bytes, vider_tout() resets the state, and lire() or ouvrir_vrn() brings it back, often
 * after the decoded text has been altered. Because the project, the legend and the window settings
 * are shared state, a reset has to stand between the write and the read, or old values would pass
 * for read ones. Refused input must give a reason and leave the table and settings untouched. The
 * last tests do the same for column lists and oversized rows.
 */
#include "core/fixture_projet.h"
#include "core/legende.h"
#include "core/projet.h"
#include "platform/fichier_texte.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <random>

namespace {

// Inside this namespace the name hides the program's own project type, which has to be spelled
// ::Projet where a second project is built.
class Projet : public ProjetNeuf {
protected:
    // A project touching every section: accents, Greek and Cyrillic, negative
    // label coordinates, selections, colours and grids.
    void remplir()
    {
        // Rows are numbered from 1 in the order they are added. The Schoeller mark sits on row 2
        // and the Stiff mark on row 3, and later tests rely on those two row numbers.
        ajouter_analyse({{u"n", "1"},
                         {u"Nom", "Source de l'Écluse"},
                         {u"Libellé", "karst, Jura"},
                         {u"Groupe", "1"},
                         {u"Piper", "CAL"},
                         {u"Ca", "98"},
                         {u"HCO3", "305"}});
        ajouter_analyse({{u"n", "2"},
                         {u"Nom", "Πηγή Ωμέγα"},
                         {u"Libellé", "thermale \"chaude\""},
                         {u"Groupe", "2"},
                         {u"Schoeller", "1"},
                         {u"Ca", "45"}});
        ajouter_analyse({{u"n", "3"}, {u"Nom", "Родник Байкал"}, {u"Groupe", "3"}, {u"Stiff", "1"}});
        // Cells are addressed column first, then row. The colour goes in as decimal text, and the
        // format test expects that same number on the first line after the count of the group
        // colours section.
        Grille& legende = tableau().legende;
        legende.setCells(1, 1, QStringLiteral("Karst jurassien"));
        legende.setCells(1, 2, QStringLiteral("Eaux thermales"));
        legende.setCells(2, 1, QString::number(rgb(255, 115, 50)));
        ReglagesFenetres& rf = reglages_fenetres();
        rf.piper.titre = QStringLiteral("Campagne 2024");
        rf.piper.titre2 = QStringLiteral("Bassin de l'Ain");
        rf.piper.titre_cations = QStringLiteral("Cations");
        rf.piper.titre_anions = QStringLiteral("Anions");
        rf.piper.groupes.setCells(2, 1, QStringLiteral("Karst jurassien"));
        // Fill then border of group 30. Red is the low byte: rgb(1, 2, 3) is 1 + 2 * 256 + 3 *
        // 65536 = 197121, and the border gives 16579578, the two numbers the format test looks
        // for.
        reglages_fenetres().couleurs_groupes[30] = {rgb(1, 2, 3), rgb(250, 251, 252)};
        rf.schoeller.lieu = QStringLiteral("Lons-le-Saunier");
        rf.schoeller.styles.setCells(2, 4, QStringLiteral("7"));
        // Slot 1 points at row 2, in agreement with the Schoeller column filled above; the Stiff
        // slot below agrees with row 3 in the same way. The lists are rebuilt from the columns on
        // saving, so a slot that disagreed would not come back as set here.
        projet().eaux_schoeller[1] = {QStringLiteral("1"), 2};
        projet().nb_eaux_schoeller = 1;
        rf.stiff.lieu = QStringLiteral("Évian");
        rf.stiff.couleur_remplissage = rgb(12, 34, 56);
        projet().eaux_stiff[1] = {QStringLiteral("1"), 3};
        projet().nb_eaux_stiff = 1;
        init_comboBox12_liste1(projet());
        rf.xy.titre_x = QStringLiteral("Ca (mg/L)");
        rf.xy.titre_y = QStringLiteral("HCO3 (mg/L)");
        // Both lookups search the column list, which must hold the names by now: indexOf gives -1
        // for a name it does not find.
        rf.xy.index_x = static_cast<int>(rf.xy.colonnes.indexOf(QStringLiteral("Ca")));
        rf.xy.index_y = static_cast<int>(rf.xy.colonnes.indexOf(QStringLiteral("HCO3")));
        rf.xy.axes.setCells(2, 1, QStringLiteral("500"));
        rf.xy.groupes.setCells(2, 3, QStringLiteral("Гранит"));
        rf.xy.droites.setCells(4, 1, QStringLiteral("droite, repère"));
        // The order is x, y, a value the label section does not carry, label x, label y, the
        // letter and the moved flag. This point is therefore written as 7, -15, 230, -40, 260, A.
        rf.points_anions[7] = {-15, 230, 0, -40, 260, QLatin1Char('A'), 1};
        // 10500 is used as a valid index, while the damaged file cases expect 10501 to be refused,
        // so the pair pins the upper bound of the label tables.
        rf.points_losange[10500] = {500, -1, 0, 510, -30, QLatin1Char('L'), 1};
        rf.points_cations[1] = {0, 0, 0, -1, -2, QLatin1Char('C'), 1};
        rf.points_xy[2] = {300, 400, 0, -120, 410, QLatin1Char('x'), 1};
        rf.points_xy[3] = {1, 1, 0, 5, 5, QLatin1Char('x'), 0}; // not moved: not saved
        // Column 2 is X: row 4 goes from its default of 2050 to 1850. The name set on row 5
        // contains a comma, which forces the writer to put it between quotes.
        rf.riverside.qualificatifs.setCells(2, 4, QStringLiteral("1850"));
        rf.riverside.qualificatifs.setCells(1, 5, QStringLiteral("Très mauvaise, salée"));
    }

    // Brings the global project, the legend and the settings back to a bare state, so that what a
    // test finds after a read came from the file. Values a test wants to see kept or overwritten
    // must be planted after this call.
    void vider_tout()
    {
        init_stringGrid1_n_analyse(projet());
        complement_initialisation(projet());
        initialisation_legende();
        reglages_fenetres().reinitialiser();
        for (EauSelection& e : projet().eaux_stiff)
            e = EauSelection{};
        projet().nb_eaux_stiff = 0;
    }

    // Writes the global project to memory. EXPECT is used because the ASSERT macros need a
    // function returning void, so after a failed write the test goes on with whatever bytes were
    // produced.
    static QByteArray ecrire()
    {
        QBuffer b;
        b.open(QIODevice::WriteOnly);
        EXPECT_EQ(enregistrer_vrn(projet(), b), QString());
        return b.data();
    }
    // The reason of a refusal, "" when read.
    static std::string lire(const QByteArray& octets, bool complet)
    {
        // The data is set before opening because QBuffer ignores setData once it is open. With
        // complet false only the table and the selection lists built from it are taken, and the
        // settings stay as they are.
        QBuffer b;
        b.setData(octets);
        b.open(QIODevice::ReadOnly);
        return ouvrir_vrn(projet(), b, complet).toStdString();
    }
};

TEST_F(Projet, EnregistrerOuvrirEnregistrerDonneLesMemesOctets)
{
    remplir();
    const QByteArray premier = ecrire();
    vider_tout();
    ASSERT_EQ(lire(premier, true), "");
    // Comparing bytes catches a value lost by the reader in any written section, but not one the
    // writer leaves out both times. The spot checks below look at memory for that reason.
    EXPECT_EQ(ecrire(), premier);

    // Spot checks against the format itself.
    EXPECT_EQ(projet().nb_analyse, 3);
    EXPECT_EQ(cellule(u"Nom", 2), QStringLiteral("Πηγή Ωμέγα"));
    EXPECT_EQ(cellule(u"Nom", 3), QStringLiteral("Родник Байкал"));
    EXPECT_EQ(cellule(u"Libellé", 2), QStringLiteral("thermale \"chaude\""));
    const ReglagesFenetres& rf = reglages_fenetres();
    EXPECT_EQ(rf.points_anions[7].x, -15);
    EXPECT_EQ(rf.points_anions[7].etiquette_x, -40);
    EXPECT_TRUE(rf.points_anions[7].deplacee);
    EXPECT_EQ(rf.points_losange[10500].etiquette_y, -30);
    EXPECT_EQ(rf.points_xy[2].etiquette_x, -120);
    EXPECT_FALSE(rf.points_xy[3].deplacee);
    EXPECT_EQ(rf.stiff.couleur_remplissage, rgb(12, 34, 56));
    EXPECT_EQ(projet().eaux_stiff[1].ligne, 3);
    EXPECT_EQ(projet().nb_eaux_schoeller, 1);
    EXPECT_EQ(rf.xy.texte_x(), QStringLiteral("Ca"));
    EXPECT_EQ(rf.xy.choix_y, rf.xy.index_y);
    EXPECT_EQ(tableau().legende.Cells(1, 2), QStringLiteral("Eaux thermales"));
    EXPECT_TRUE(reglages_fenetres().garder_marques_xy);
}

// The reader and the writer work on the project they are handed: a project
// read beside the program's leaves the program's as it was, and writes its own
// settings, colours and lists, not the program's.
TEST_F(Projet, LuEtEcritDansLeProjetDonne)
{
    remplir();
    const QByteArray plein = ecrire();
    vider_tout();
    const QByteArray vide = ecrire();

    ::Projet autre;
    // A project built by hand goes through the same two initialisations as in vider_tout() before
    // it is read into.
    init_stringGrid1_n_analyse(autre);
    complement_initialisation(autre);
    QBuffer source;
    source.setData(plein);
    source.open(QIODevice::ReadOnly);
    ASSERT_EQ(ouvrir_vrn(autre, source, true), QString());
    EXPECT_EQ(autre.nb_analyse, 3);
    EXPECT_EQ(autre.reglages.couleurs_groupes[30].fond, rgb(1, 2, 3));
    EXPECT_EQ(autre.eaux_stiff[1].ligne, 3);
    // ecrire() always works on the program's project, so equal bytes here show that reading into
    // the other one changed nothing the writer saves.
    EXPECT_EQ(ecrire(), vide);

    QBuffer sortie;
    sortie.open(QIODevice::WriteOnly);
    ASSERT_EQ(enregistrer_vrn(autre, sortie), QString());
    EXPECT_EQ(sortie.data(), plein);
}

// A big table is read on several threads and adopted by the grid in one
// piece: every row comes back in its place, and a second open over it (the
// former rows freed on a worker) reads the same.
TEST_F(Projet, GrandTableauLuEnParallelePuisRelu)
{
    Grille& g = grille();
    for (int r = 1; r <= 4000; ++r) {
        // An empty row is added first and its cells are then set by column index, so the row
        // exists before setCells writes to it.
        ajouter_analyse({});
        g.setCells(indice(QStringLiteral("n")), r, QString::number(r));
        g.setCells(indice(QStringLiteral("Nom")), r, QStringLiteral("Forage n° %1").arg(r));
        // The group stays within 1 to 30: row 29 gives 30 and row 30 gives 1.
        g.setCells(indice(QStringLiteral("Groupe")), r, QString::number(r % 30 + 1));
        // Quarters are exact in binary and at most five digits long here, so the text is exact
        // too: row 3999 gives 999.75 and row 4000 gives 1000.
        g.setCells(indice(QStringLiteral("Ca")), r, QString::number(r * 0.25));
    }
    const QByteArray premier = ecrire();
    vider_tout();
    // The first pass reads into an emptied table, the second over the 4000 rows left by the first.
    for (int fois = 0; fois < 2; ++fois) {
        ASSERT_EQ(lire(premier, true), "");
        EXPECT_EQ(projet().nb_analyse, 4000);
        EXPECT_EQ(cellule(u"Nom", 2718), QStringLiteral("Forage n° 2718"));
        EXPECT_EQ(cellule(u"Ca", 4000), QStringLiteral("1000"));
        EXPECT_EQ(ecrire(), premier);
    }
}

// The Schoeller and Stiff lists used to be written and read as they stood,
// pointing at other samples once rows had moved.
TEST_F(Projet, ListesDeSelectionRefaitesDepuisLesColonnes)
{
    remplir();
    // Slot 1 claims row 1 while the Stiff column marks row 3, and slot 2 has no mark at all. A
    // writer that copied the list as it stands would put both errors in the file.
    projet().eaux_stiff[1] = {QStringLiteral("1"), 1}; // left over from before a sort
    projet().eaux_stiff[2] = {QStringLiteral("2"), 2};
    projet().nb_eaux_stiff = 2;
    const QByteArray octets = ecrire();
    // The file holds the list the column gives: sample 1 on row 3, nothing in slot 2.
    const QString t = decoder_texte(octets);
    const qsizetype debut = t.indexOf(QStringLiteral("~STIFF_tableau\r\n40\r\n"));
    ASSERT_GE(debut, 0);
    // Once split, element 0 is the marker and element 1 the count of 40, so the list starts at 2
    // and runs over 40 pairs plus the final count, 81 lines. Slot 1 fills the first two with 1 and
    // 3, and the empty slot 2 gives an empty line and 0.
    const QStringList stiff = t.mid(debut).split(QStringLiteral("\r\n")).mid(2, 81);
    ASSERT_EQ(stiff.size(), 81);
    EXPECT_EQ(stiff.mid(0, 4),
              (QStringList{QStringLiteral("1"), QStringLiteral("3"), QString(), QStringLiteral("0")}));
    EXPECT_EQ(stiff.last(), QStringLiteral("1"));
    // The program's save rebuilds the lists in memory too.
    ASSERT_TRUE(enregistrer_projet(projet(), chemin(QStringLiteral("listes.vrn"))).lu);
    EXPECT_EQ(projet().nb_eaux_stiff, 1);
    EXPECT_EQ(projet().eaux_stiff[1].ligne, 3);
    EXPECT_EQ(projet().eaux_stiff[2].ligne, 0);

    // Data only: the lists of the former project are not kept either.
    vider_tout();
    // Slot 7 is a leftover that no column mark supports. Even a read of the data alone must clear
    // it and set slot 1 from row 2.
    projet().eaux_schoeller[7] = {QStringLiteral("7"), 1};
    projet().nb_eaux_schoeller = 1;
    ASSERT_EQ(lire(octets, false), "");
    EXPECT_EQ(projet().eaux_schoeller[7].ligne, 0);
    EXPECT_EQ(projet().eaux_schoeller[1].ligne, 2);
    EXPECT_EQ(projet().nb_eaux_schoeller, 1);
    EXPECT_EQ(projet().eaux_stiff[1].ligne, 3);
}

TEST_F(Projet, LignesEcritesSelonLeFormat)
{
    remplir();
    const QString t = decoder_texte(ecrire());
    const QStringList l = t.split(QStringLiteral("\r\n"));
    ASSERT_GE(l.size(), 4);
    EXPECT_EQ(l[0], QStringLiteral("~DONNEES"));
    // The count includes the header row: 3 samples make 4 lines.
    EXPECT_EQ(l[1], QStringLiteral("4"));
    EXPECT_TRUE(l[2].startsWith(QStringLiteral("n,Nom,Libellé,Date,Groupe,Piper,Schoeller")));
    // The name with spaces and the label with a comma are quoted, CAL is not, and the empty date
    // leaves two commas in a row.
    EXPECT_TRUE(l[3].startsWith(QStringLiteral("1,\"Source de l'Écluse\",\"karst, Jura\",,1,CAL,")));
    EXPECT_TRUE(t.contains(QStringLiteral("\r\n~PIPER\r\n4\r\nCampagne 2024\r\nBassin de l'Ain\r\n")));
    EXPECT_TRUE(
        t.contains(QStringLiteral("~COULEURS DES GROUPES\r\n30\r\n") + QString::number(rgb(255, 115, 50))));
    // Group 30: fill then border, the last two lines of the section.
    EXPECT_TRUE(
        t.contains(QStringLiteral("\r\n197121\r\n16579578\r\n~SCHOELLER\r\n1\r\nLons-le-Saunier\r\n")));
    EXPECT_TRUE(t.contains(
        QStringLiteral("~& piper étiquettes xy_i_A\r\n1\r\n7\r\n-15\r\n230\r\n-40\r\n260\r\nA\r\n")));
    // The count is 1 although two points were set, since point 3 is not marked as moved. The two
    // axis names come between the count and the first point, and the reader compares them before
    // it takes the labels.
    EXPECT_TRUE(t.contains(QStringLiteral("~& XY étiquettes xy_i\r\n1\r\nCa\r\nHCO3\r\n2\r\n300\r\n")));
    EXPECT_TRUE(t.contains(QStringLiteral("~XY_tableaau_1\r\n3\r\n")));
    // The Wilcox names after every section the format always had, before the end.
    EXPECT_TRUE(
        t.endsWith(QStringLiteral("~RIVERSIDE_qualificatifs\r\n6\r\nn,qualificatif,X,Y\r\n"
                                  "1,Excellente,209,33\r\n2,Bonne,1200,8\r\n3,Admissible,1035,78\r\n"
                                  "4,Médiocre,1850,86\r\n5,\"Très mauvaise, salée\",2620,97\r\n~END\r\n")));
    // 9: the 40 pairs and the count, 81 lines after the count line.
    const qsizetype i = l.indexOf(QStringLiteral("~STIFF_tableau"));
    ASSERT_GE(i, 0);
    // With the marker at i, the pairs fill i + 2 to i + 81, the number of used slots is at i + 82
    // and the next marker at i + 83.
    EXPECT_EQ(l[i + 1], QStringLiteral("40"));
    EXPECT_EQ(l[i + 2 + 80], QStringLiteral("1"));
    EXPECT_EQ(l[i + 2 + 81], QStringLiteral("~XY"));
}

TEST_F(Projet, DonneesSeulesNeTouchentPasAuxReglages)
{
    remplir();
    const QByteArray octets = ecrire();
    vider_tout();
    // Planted after the reset: a read that restored the settings would replace it with the title
    // held in the file.
    reglages_fenetres().piper.titre = QStringLiteral("titre en place");
    ASSERT_EQ(lire(octets, false), "");
    EXPECT_EQ(projet().nb_analyse, 3);
    EXPECT_EQ(reglages_fenetres().piper.titre, QStringLiteral("titre en place"));
    EXPECT_FALSE(reglages_fenetres().points_anions[7].deplacee);
    EXPECT_TRUE(tableau().legende.Cells(1, 1).isEmpty());
}

TEST_F(Projet, LegendeEnPlaceGardeeSurOuiEtSectionsSuivantesLues)
{
    remplir();
    const QByteArray octets = ecrire();
    struct Cas {
        char reponse;
        const char* legende_attendue;
    };
    for (Cas c : {Cas{'O', "ma légende"}, Cas{'N', "Karst jurassien"}}) {
        vider_tout();
        tableau().legende.setCells(1, 1, QStringLiteral("ma légende"));
        // The answer is queued before the read because the question about the legend comes up
        // during it. 'O' keeps the legend in place and 'N' takes the one from the file. Either way
        // the reader must move past the legend's lines correctly, which the title and the XY label
        // checked below would reveal.
        script.reponses_dlg.push_back(QLatin1Char(c.reponse));
        ASSERT_EQ(lire(octets, true), "");
        EXPECT_EQ(tableau().legende.Cells(1, 1), QString::fromUtf8(c.legende_attendue)) << c.reponse;
        EXPECT_EQ(reglages_fenetres().piper.titre, QStringLiteral("Campagne 2024"));
        EXPECT_TRUE(reglages_fenetres().points_xy[2].deplacee);
    }
    EXPECT_TRUE(script.vus.last().startsWith(QStringLiteral("Groupes\n")));
}

TEST_F(Projet, EtiquettesXYOublieesQuandLesAxesDifferent)
{
    remplir();
    QString t = decoder_texte(ecrire());
    // Only the axis name stored with the labels changes; the axis chosen in the XY section is
    // still Ca, so the two disagree.
    t.replace(QStringLiteral("~& XY étiquettes xy_i\r\n1\r\nCa\r\n"),
              QStringLiteral("~& XY étiquettes xy_i\r\n1\r\nMg\r\n"));
    vider_tout();
    // A flag already set shows that the labels in memory are cleared on a mismatch, not merely
    // left unread. The Piper labels do not depend on the axes and are still restored.
    reglages_fenetres().points_xy[2].deplacee = 1;
    ASSERT_EQ(lire(encoder_texte(t), true), "");
    EXPECT_FALSE(reglages_fenetres().points_xy[2].deplacee);
    EXPECT_TRUE(reglages_fenetres().points_anions[7].deplacee);
}

TEST_F(Projet, LeCalculTourneApresLaLecture)
{
    remplir();
    const QByteArray octets = ecrire();
    int appels = 0;
    int vu = -1;
    // The row count is taken inside the callback: 3 proves that the table was already filled when
    // the calculation was called, and -1 would mean it was never called. The locals are captured
    // by reference, so they must outlive the read.
    liens_lecture().calcul_apres_lecture = [&] {
        ++appels;
        vu = projet().nb_analyse;
    };
    vider_tout();
    ASSERT_EQ(lire(octets, true), "");
    EXPECT_EQ(appels, 1);
    EXPECT_EQ(vu, 3);
}

// A damaged file is refused as a whole: the table and the settings stay.
struct CasAbime {
    // Each case replaces avant with apres in a good file, and indice_message is a fragment the
    // message shown must contain, so that the user can tell which section or value was at fault.
    const char* nom;
    const char* avant;
    const char* apres;
    const char* indice_message;
};

// The cases cover a missing table marker, a count that is not a number, a word where the first
// colour is expected and a label index one past the last, 10501 against 10500.
const CasAbime cas_abimes[] = {
    {"sans_donnees", "~DONNEES\r\n4\r\n", "~DONNEES_\r\n4\r\n", "~DONNEES"},
    {"compte_non_numerique", "~PIPER\r\n4\r\n", "~PIPER\r\nquatre\r\n", "~PIPER"},
    {"couleur_illisible", "~COULEURS DES GROUPES\r\n30\r\n", "~COULEURS DES GROUPES\r\n30\r\nrouge\r\n",
     "rouge"},
    {"etiquette_hors_table", "~& piper étiquettes xy_i_A\r\n1\r\n7\r\n",
     "~& piper étiquettes xy_i_A\r\n1\r\n10501\r\n", "10501"},
};

class ProjetAbime : public Projet, public ::testing::WithParamInterface<CasAbime> {};

TEST_P(ProjetAbime, MessageClairEtTableauIntact)
{
    remplir();
    QString t = decoder_texte(ecrire());
    const CasAbime& c = GetParam();
    // Without this check, a change in the format would make the replacement do nothing and the
    // test would read an undamaged file.
    ASSERT_TRUE(t.contains(QString::fromUtf8(c.avant)));
    t.replace(QString::fromUtf8(c.avant), QString::fromUtf8(c.apres));
    QFile f(chemin(QStringLiteral("abime.vrn")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(encoder_texte(t));
    f.close();

    vider_tout();
    ajouter_analyse({{u"Nom", "en place"}});
    reglages_fenetres().piper.titre = QStringLiteral("titre en place");
    // This overload takes a file name, answers true or false and shows the reason in a message,
    // which the script records. The one used by lire() returns the reason instead.
    EXPECT_FALSE(ouvrir_vrn(projet(), f.fileName(), true));
    ASSERT_FALSE(script.vus.isEmpty());
    EXPECT_TRUE(script.vus.last().contains(QString::fromUtf8(c.indice_message)))
        << script.vus.last().toStdString();
    EXPECT_TRUE(script.vus.last().contains(QStringLiteral("n'a pas été modifié")));
    EXPECT_EQ(projet().nb_analyse, 1);
    EXPECT_EQ(cellule(u"Nom", 1), QStringLiteral("en place"));
    EXPECT_EQ(reglages_fenetres().piper.titre, QStringLiteral("titre en place"));
}

// The case name becomes part of the test name, so it is limited to ASCII letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cas, ProjetAbime, ::testing::ValuesIn(cas_abimes),
                         [](const auto& i) { return std::string(i.param.nom); });

// Damage of every kind, at random places: the reader never crashes nor hangs,
// and a file it refuses leaves the table and the settings as they were.
TEST_F(Projet, DommagesAuHasardRefusesSansRienToucher)
{
    remplir();
    const QStringList lignes = decoder_texte(ecrire()).split(QStringLiteral("\r\n"));
    // Values likely to upset a parser: nothing, a negative number, one too big for 32 bits, an
    // unclosed quote, a null character, markers out of place, too many commas and the largest
    // 32-bit integer.
    const QString dechets[] = {QString(),
                               QStringLiteral("-1"),
                               QStringLiteral("99999999999"),
                               QStringLiteral("\""),
                               QStringLiteral("\"a,\"\"b"),
                               QString(QChar(0)),
                               QStringLiteral("~END"),
                               QStringLiteral("~PIPER"),
                               QStringLiteral(",,,,,,,,,,,,,,,,"),
                               QStringLiteral("2147483647")};
    // The seed is fixed so that a failing trial can be replayed from the number printed with it.
    std::mt19937 alea(2026);
    // Gives an index from 0 to n - 1, so n must be at least 1.
    auto au_hasard = [&](qsizetype n) { return std::uniform_int_distribution<qsizetype>(0, n - 1)(alea); };
    for (int essai = 0; essai < 400; ++essai) {
        QStringList l = lignes;
        // The 400 trials are shared equally, 100 for each kind: a line removed, replaced,
        // inserted, or the file cut. A cut keeps 0 to size - 1 lines, so it drops at least the
        // last one.
        switch (essai % 4) {
        case 0:
            l.removeAt(au_hasard(l.size()));
            break;
        case 1:
            l[au_hasard(l.size())] = dechets[au_hasard(std::size(dechets))];
            break;
        case 2:
            l.insert(au_hasard(l.size()), dechets[au_hasard(std::size(dechets))]);
            break;
        case 3:
            l = l.mid(0, au_hasard(l.size()));
            break;
        }
        vider_tout();
        // The good file is loaded first so that the table and settings are full when the damaged
        // one arrives, and a partial overwrite would show in the bytes.
        ASSERT_EQ(lire(encoder_texte(lignes.join(QStringLiteral("\r\n"))), true), "");
        const QByteArray avant = ecrire();
        // Some damage still leaves a readable file, such as a title replaced by other text.
        // Acceptance is therefore no failure, and only refusals are compared with the state
        // before.
        if (!lire(encoder_texte(l.join(QStringLiteral("\r\n"))), true).empty()) {
            ASSERT_EQ(ecrire(), avant) << "essai " << essai;
        }
    }
}

TEST_F(Projet, FichierTronqueRefuseOuQuIlSArrete)
{
    remplir();
    const QString t = decoder_texte(ecrire());
    const QStringList l = t.split(QStringLiteral("\r\n"));
    // Cut inside the table, at a section boundary and just before the end marker.
    for (qsizetype n :
         {qsizetype(4), l.indexOf(QStringLiteral("~SCHOELLER")), l.indexOf(QStringLiteral("~END"))}) {
        // The first cut keeps four lines: the marker, the count, the header and one row out of
        // three. The last keeps everything except the end marker and must be refused as well,
        // since that marker is what proves the file is whole.
        vider_tout();
        ajouter_analyse({{u"Nom", "en place"}});
        // The line break is put back so that the cut falls between two lines and not within one.
        const QString coupe = l.mid(0, n).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
        EXPECT_NE(lire(encoder_texte(coupe), true), "") << n;
        EXPECT_EQ(projet().nb_analyse, 1) << n;
        EXPECT_EQ(cellule(u"Nom", 1), QStringLiteral("en place"));
    }
}

TEST_F(Projet, SectionAbsenteSauteeQuandLeFichierEstComplet)
{
    // Files of earlier versions may lack the label sections: what they would set stays.
    remplir();
    QString t = decoder_texte(ecrire());
    const qsizetype debut = t.indexOf(QStringLiteral("~& piper"));
    const qsizetype fin = t.indexOf(QStringLiteral("~END"));
    // This removes everything from the first label section to the end marker, including the Wilcox
    // names, which come last. The marker itself stays, and that is why the file is accepted here
    // while a cut one is refused.
    t.remove(debut, fin - debut);
    vider_tout();
    reglages_fenetres().points_anions[5].deplacee = 1;
    // The default in this cell is 33, so 40 surviving shows that an absent section does not bring
    // defaults back.
    reglages_fenetres().riverside.qualificatifs.setCells(3, 1, QStringLiteral("40"));
    ASSERT_EQ(lire(encoder_texte(t), true), "");
    EXPECT_TRUE(reglages_fenetres().points_anions[5].deplacee);
    EXPECT_EQ(reglages_fenetres().riverside.qualificatifs.Cells(3, 1), QStringLiteral("40"));
    EXPECT_EQ(reglages_fenetres().stiff.lieu, QStringLiteral("Évian"));
}

TEST_F(Projet, NomsNonAsciiSurviventAuFichierEtASonNom)
{
    remplir();
    // The path mixes accented Latin, Greek and Cyrillic, so passing it through a single 8-bit code
    // page would lose part of it.
    const QString nom = chemin(QStringLiteral("Études Ωμέγα Вода.vrn"));
    ASSERT_TRUE(enregistrer_projet(projet(), nom).lu);
    vider_tout();
    ASSERT_TRUE(ouvrir_vrn(projet(), nom, true));
    EXPECT_EQ(cellule(u"Nom", 1), QStringLiteral("Source de l'Écluse"));
    EXPECT_EQ(cellule(u"Nom", 2), QStringLiteral("Πηγή Ωμέγα"));
    EXPECT_EQ(reglages_fenetres().xy.groupes.Cells(2, 3), QStringLiteral("Гранит"));
}

TEST_F(Projet, AccentsSeulsEcritsEnWindows1252)
{
    ajouter_analyse({{u"Nom", "Fontaine Sainte-Hélène"}});
    const QByteArray octets = ecrire();
    // The header alone holds an accent: é is the single byte E9 in Windows-1252 and the pair C3 A9
    // in UTF-8.
    EXPECT_TRUE(octets.contains("Libell\xE9"));
    EXPECT_FALSE(octets.contains("Libell\xC3\xA9"));
    // No moved label and no axis chosen: the XY label section keeps its two axis lines.
    EXPECT_TRUE(octets.contains("~& XY \xE9tiquettes xy_i\r\n0\r\n\r\n\r\n~RIVERSIDE_qualificatifs\r\n"));
    // The literal is split because a hex escape takes as many hex digits as follow it, and the d
    // of the next letters would be read as part of the number.
    EXPECT_TRUE(octets.contains("4,M\xE9"
                                "diocre,2050,86\r\n"));
    vider_tout();
    ASSERT_EQ(lire(octets, true), "");
    EXPECT_EQ(cellule(u"Nom", 1), QStringLiteral("Fontaine Sainte-Hélène"));
}

TEST_F(Projet, FichierWindows1252OuvertAvecSesAccents)
{
    ASSERT_TRUE(ouvrir_vrn(projet(), donnee("prj_accents_cp1252.vrn"), true));
    EXPECT_EQ(projet().nb_analyse, 2);
    EXPECT_EQ(cellule(u"Nom", 1), QStringLiteral("Fontaine Sainte-Hélène"));
    EXPECT_EQ(cellule(u"Libellé", 2), QStringLiteral("Marais salant"));
    EXPECT_EQ(tableau().legende.Cells(1, 2), QStringLiteral("Côte d'Émeraude"));
    EXPECT_EQ(tableau().legende.RowCount(), 3);
}

TEST_F(Projet, AncienFormatVirgulesLuJusquAuTilde)
{
    ASSERT_TRUE(ouvrir_vrn(projet(), donnee("prj_ancien_virgules.vrn"), true));
    EXPECT_EQ(projet().nb_analyse, 3);
    EXPECT_EQ(grille().RowCount(), 4);
    EXPECT_EQ(cellule(u"Nom", 1), QStringLiteral("Source de l'Écluse"));
    EXPECT_EQ(cellule(u"T°C", 2), QStringLiteral("14.2"));
    EXPECT_EQ(cellule(u"FI", 3), QStringLiteral("0.0012"));
    // Columns count from 0, so n, Nom, Libellé and Date come before Groupe at 4.
    EXPECT_EQ(projet().col_groupe, 4);

    // Without a "~" line the file is read to its end.
    ASSERT_EQ(lire("n,Nom,Libell\xE9,Date\r\n1,a\r\n2,b\r\n3,c", true), "");
    // The three rows replace those of the file read just before, so the count is 3 and not 6. Rows
    // shorter than the header are accepted, and so is a last line without a line break.
    EXPECT_EQ(projet().nb_analyse, 3);
    EXPECT_EQ(cellule(u"Nom", 3), QStringLiteral("c"));
}

TEST_F(Projet, AncienFormatAjouteRempliJusquALaDerniereColonne)
{
    ajouter_analyse({{u"n", "1"}, {u"Nom", "déjà là"}, {u"Groupe", "4"}});
    // Unlike ouvrir_vrn, this call adds to the table: one row in place plus three read gives 4
    // samples and 5 grid rows with the header. The file's second row therefore lands on row 3 and
    // its third on row 4.
    ASSERT_TRUE(lire_fichier_virgules(projet(), donnee("prj_ancien_virgules.vrn")));
    EXPECT_EQ(projet().nb_analyse, 4);
    EXPECT_EQ(grille().RowCount(), 5);
    EXPECT_EQ(cellule(u"Nom", 1), QStringLiteral("déjà là"));
    EXPECT_EQ(cellule(u"Nom", 3), QStringLiteral("Forage Bélier"));
    EXPECT_EQ(cellule(u"SO4", 3), QStringLiteral("1150"));
    EXPECT_EQ(cellule(u"Piper", 4), QString());
    // "FI" is the table's last column.
    ASSERT_EQ(indice(QStringLiteral("FI")), grille().ColCount() - 1);
    EXPECT_EQ(cellule(u"FI", 4), QStringLiteral("0.0012"));
    EXPECT_EQ(cellule(u"n", 4).trimmed(), QStringLiteral("4"));
}

TEST_F(Projet, AjoutRefuseSansEnTeteEtTableauIntact)
{
    ajouter_analyse({{u"Nom", "déjà là"}});
    QFile f(chemin(QStringLiteral("autre.vrn")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Semicolons in place of commas make the header unrecognisable. The (1) and (2) at the end of
    // the messages tell which of the two readers refused it.
    f.write("Nom;Ca\r\nx;1\r\n");
    f.close();
    EXPECT_FALSE(lire_fichier_virgules(projet(), f.fileName()));
    EXPECT_TRUE(script.vus.last().contains(QStringLiteral("n,Nom,Libellé,Groupe...(1)")));
    EXPECT_EQ(projet().nb_analyse, 1);
    EXPECT_FALSE(ouvrir_vrn(projet(), f.fileName(), true));
    EXPECT_TRUE(script.vus.last().contains(QStringLiteral("n,Nom,Libellé...(2)")));
    EXPECT_EQ(projet().nb_analyse, 1);
}

TEST_F(Projet, FichierAbsentSignale)
{
    EXPECT_FALSE(ouvrir_vrn(projet(), chemin(QStringLiteral("absent.vrn")), true));
    EXPECT_TRUE(script.vus.last().contains(QStringLiteral("n'existe pas")));
}

TEST_F(Projet, EcritureImpossibleSignaleeEtDonneesToujoursModifiees)
{
    ajouter_analyse({{u"Nom", "à garder"}});
    projet().donnees_modifiees = true;
    QFile fichier(chemin(QStringLiteral("fichier_ordinaire")));
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.close();
    // A path below an ordinary file cannot be created whatever the user's rights, so the failure
    // does not depend on permissions.
    const QString sous_fichier = fichier.fileName() + QStringLiteral("/projet.vrn");

    EXPECT_FALSE(enregistrer_projet(projet(), sous_fichier).lu);
    // The flag must survive a failed save, as the data exists only in memory, and the failed name
    // must not become the current file.
    EXPECT_TRUE(projet().donnees_modifiees);
    EXPECT_TRUE(script.vus.last().contains(QStringLiteral("n'a pas été enregistré")));
    EXPECT_TRUE(projet().fichier_en_cours.isEmpty());

    EXPECT_NE(enregistrer_liste_colonnes(grille(), sous_fichier, 0), QString());

    definir_rep_programme(sous_fichier);
    EXPECT_NE(sauvegarde_auto(projet(), ModeSauvegarde::sauvegarde), QString());
    EXPECT_TRUE(script.vus.last().contains(QStringLiteral("sauvegarde automatique")));
}

TEST_F(Projet, EnregistrementRateLaisseLAncienFichier)
{
    // A name at the length limit leaves no room for the temporary file beside it,
    // which stops the save even for root.
    const QString nom = chemin(QString(251, QLatin1Char('p')) + QStringLiteral(".vrn"));
    ajouter_analyse({{u"Nom", "première version"}});
    {
        // The block closes the file, which flushes the old content to disk before the save is
        // tried.
        QFile f(nom);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ancien contenu");
    }
    grille().setCells(1, 1, QStringLiteral("seconde version"));
    projet().donnees_modifiees = true;
    // The name is 251 + 4 = 255 characters, short enough for the file itself to be created above,
    // while a longer name beside it is refused. The old content must be found whole afterwards.
    EXPECT_FALSE(enregistrer_projet(projet(), nom).lu);
    EXPECT_TRUE(projet().donnees_modifiees);
    QFile f(nom);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("ancien contenu"));
}

TEST_F(Projet, ListeDeColonnesAllerRetourEtMarques)
{
    // Four columns by two rows: the column names in row 0 and their marks in row 1.
    Grille choix(4, 2);
    const char16_t* noms[] = {u"Ca", u"Inconnue", u"Cl", u"SO4"};
    const char* marques[] = {"x", "x", " x ", ""};
    for (int c = 0; c < 4; ++c) {
        choix.setCells(c, 0, QString::fromUtf16(noms[c]));
        choix.setCells(c, 1, QString::fromUtf8(marques[c]));
    }
    const QString nom = chemin(QStringLiteral("liste.dls"));
    ASSERT_EQ(enregistrer_liste_colonnes(choix, nom, 2), QString());
    const LectureTexte lu = lire_fichier_texte(nom);
    // The lines are the number passed to the call, the column count, the row count and then the
    // rows. The mark with spaces around it is quoted to keep them, and the empty last mark leaves
    // a trailing comma.
    EXPECT_EQ(lu.texte, QStringLiteral("2\r\n4\r\n2\r\nCa,Inconnue,Cl,SO4\r\nx,x,\" x \",\r\n"));

    Grille relue(1, 1);
    // Marks are placed by the table's column index, so the target needs as many columns as the
    // table.
    Grille cible(grille().ColCount(), 2);
    int nb = -1;
    int n = -1;
    ASSERT_EQ(lire_liste_colonnes(tableau(), cible, relue, nom, nb, n), QString());
    EXPECT_EQ(n, 2);
    // Three names are marked but only Ca and Cl exist in the table, so 2 are counted. The mark
    // with spaces arrives trimmed.
    EXPECT_EQ(nb, 2);
    EXPECT_EQ(relue.ColCount(), 4);
    EXPECT_EQ(cible.Cells(indice(QStringLiteral("Ca")), 1), QStringLiteral("x"));
    EXPECT_EQ(cible.Cells(indice(QStringLiteral("Cl")), 1), QStringLiteral("x"));
    EXPECT_TRUE(cible.Cells(indice(QStringLiteral("SO4")), 1).isEmpty());

    // A list cut short changes nothing.
    QFile f(nom);
    // Opening for writing only truncates the file, so nothing of the complete list remains. The
    // new text announces two rows and holds one.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("2\r\n4\r\n2\r\nCa,Cl\r\n");
    f.close();
    EXPECT_NE(lire_liste_colonnes(tableau(), cible, relue, nom, nb, n), QString());
    EXPECT_EQ(relue.Cells(1, 0), QStringLiteral("Inconnue"));
    EXPECT_EQ(nb, 2);
}

// A list claiming 100,000 columns over a few bytes is as wide as what it holds.
TEST_F(Projet, ListeDeColonnesAussiLargeQueSesLignes)
{
    QByteArray octets("0\r\n100000\r\n1000\r\n");
    for (int i = 0; i < 1000; ++i)
        octets += "x\r\n";
    // The buffer works directly on this array, which must stay alive and unchanged while it is
    // read.
    QBuffer b(&octets);
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    Grille relue(1, 1);
    Grille cible(grille().ColCount(), 2);
    int nb = -1;
    int n = -1;
    ASSERT_EQ(lire_liste_colonnes(tableau(), cible, relue, b, nb, n), QString());
    // Taken at its word, the header would ask for 100000 * 1000 cells, a hundred million, for
    // about 3 KB of text. The width comes from the rows actually read, here one cell each.
    EXPECT_EQ(relue.ColCount(), 1);
    EXPECT_EQ(relue.RowCount(), 1000);
    EXPECT_EQ(relue.Cells(0, 999), QStringLiteral("x"));
    EXPECT_EQ(nb, 0);
}

// One very wide row in a settings table neither widens the table nor pads
// every row to it: the table keeps its columns and the next save stays small.
TEST_F(Projet, LigneTropLargeCoupeeALaTable)
{
    // The table is reached through a function so that it is fetched afresh after each reset. The
    // lambdas capture nothing, which lets them convert to plain function pointers, and they spell
    // out the reference because a deduced return type would be a copy.
    struct Cas {
        const char* marque;
        Grille& (*grille)();
    };
    const Cas cas[] = {
        {"~GROUPES LEGENDES", []() -> Grille& { return tableau().legende; }},
        {"~PIPER_tableau", []() -> Grille& { return reglages_fenetres().piper.groupes; }},
        {"~XY_tableaau_1", []() -> Grille& { return reglages_fenetres().xy.axes; }},
    };
    constexpr int lignes = 3000;
    for (const Cas& c : cas) {
        vider_tout();
        remplir();
        const int colonnes = c.grille().ColCount();
        QString t = decoder_texte(ecrire());
        const QString marque = QString::fromUtf8(c.marque) + QStringLiteral("\r\n");
        const qsizetype debut = t.indexOf(marque) + marque.size();
        // The search finds the line break before the next marker, and adding 2 steps over it. The
        // replaced range thus includes the last line's break and leaves the next marker intact.
        const qsizetype fin = t.indexOf(QStringLiteral("\r\n~"), debut) + 2;
        // If the marker is not found, indexOf gives -1 and debut falls one short of the marker's
        // length, which this check catches.
        ASSERT_GT(debut, marque.size()) << c.marque;
        QString section = QString::number(lignes) + QStringLiteral("\r\n");
        // The first row has 3000 commas and so 3001 cells. The loop adds 2999 short rows, which
        // makes up the 3000 announced.
        section += QStringLiteral("a") + QString(lignes, QLatin1Char(',')) + QStringLiteral("b\r\n");
        for (int i = 1; i < lignes; ++i)
            section += QStringLiteral("%1,c\r\n").arg(i);
        t.replace(debut, fin - debut, section);
        const QByteArray octets = encoder_texte(t);

        vider_tout();
        ASSERT_EQ(lire(octets, true), "") << c.marque;
        EXPECT_EQ(c.grille().ColCount(), colonnes) << c.marque;
        EXPECT_EQ(c.grille().Cells(0, 0), QStringLiteral("a")) << c.marque;
        // Padding 3000 rows to 3001 columns would write about nine million commas, far beyond
        // twice the size of the file read.
        EXPECT_LT(ecrire().size(), 2 * octets.size()) << c.marque;
    }
}

} // namespace
