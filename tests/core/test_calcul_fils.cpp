// The chemistry run on several threads writes what it wrote on one, and what
// it has always written: every cell of waters of every kind under every option.
#include "chemins_test.h"
#include "core/calcul.h"
#include "core/constantes.h"
#include "eaux_options.h"
#include "fixture_tableau.h"
#include "platform/fichier_texte.h"
#include "platform/separateur.h"

#include <QCryptographicHash>
#include <QHash>

#include <map>

namespace {

// The reference: full lines of the default set, a digest per row of the others.
struct Reference {
    QStringList defaut;
    QHash<QString, QString> empreintes; // "set\trow" -> MD5
};

// The file is read on the first call and kept for the whole program, so the three thread counts
// compare with one and the same reference.
const Reference& reference()
{
    static const Reference r = [] {
        Reference ref;
        const LectureTexte lu = lire_fichier_texte(
            (QString::fromUtf8(chemins_test::donnees) + QStringLiteral("/calcul_textes_attendus.txt")));
        // Blank lines and lines starting with # are skipped. A "defaut" line is kept whole, its
        // set name included. Another line counts only with four tab-separated fields and "md5" in
        // the third; other shapes are dropped without a message.
        for (const QString& l : decouper_lignes(lu.texte)) {
            if (l.startsWith(QLatin1Char('#')) || l.isEmpty()) continue;
            const QStringList f = l.split(QLatin1Char('\t'));
            if (f.value(0) == QLatin1String("defaut"))
                ref.defaut.append(l);
            else if (f.size() == 4 && f[2] == QLatin1String("md5"))
                ref.empreintes.insert(f[0] + QLatin1Char('\t') + f[1], f[3]);
        }
        return ref;
    }();
    return r;
}

// The int parameter is the number of threads, which textes() and the stop test hand to the run
// through OptionsCalcul::fils.
class CalculFils : public TableauNeuf, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        TableauNeuf::SetUp();
        // The reference holds numbers as text, so the separator is fixed here; with a decimal
        // comma from the system the cells would differ though the values agree.
        definir_separateur_decimal(QLatin1Char('.'));
    }
    void TearDown() override
    {
        separateur_decimal_du_systeme();
        TableauNeuf::TearDown();
    }

    // A fresh table of the waters, computed with the set's options.
    QStringList textes(const QString& nom, OptionsCalcul o)
    {
        // Ions and extra columns are cleared before the table is rebuilt, so that one option set
        // leaves nothing to the next inside the same test.
        constantes().table_ions = {};
        tableau().liste_colonnes_supplementaires.clear();
        init_stringGrid1_n_analyse(projet());
        complement_initialisation(projet());
        initialiser_constantes(QString::fromUtf8(chemins_test::donnees), 25);
        // The factors are set after the constants are loaded and before the waters are filled in
        // and computed.
        if (o.correction_ions) eaux_options::poser_facteurs();
        eaux_options::remplir();
        o.fils = GetParam();
        return eaux_options::textes(nom, calcul(projet(), o));
    }
};

TEST_P(CalculFils, TextesDeToujoursSurChaqueJeuDOptions)
{
    // Stops here if the reference could not be read, instead of reporting a mismatch for every
    // row.
    ASSERT_FALSE(reference().defaut.isEmpty());
    for (const auto& [nom, o] : eaux_options::jeux()) {
        const QStringList l = textes(nom, o);
        if (nom == QLatin1String("defaut")) {
            EXPECT_EQ(l, reference().defaut);
            continue;
        }
        // By row, in the order of the table.
        std::map<QString, QStringList> par_ligne;
        // The map sorts its keys as text, which puts row 10 before row 2; this list keeps the
        // order in which the rows first appear.
        std::vector<QString> ordre;
        for (const QString& t : l) {
            // The first two fields, set and row, form the same key as in the reference's digests.
            const QString cle = t.section(QLatin1Char('\t'), 0, 1);
            if (!par_ligne.count(cle)) ordre.push_back(cle);
            par_ligne[cle].append(t);
        }
        for (const QString& cle : ordre) {
            // The digest covers the row's lines in their order, joined by a newline with none at
            // the end, as UTF-8. Changing any of this changes every digest.
            const QByteArray md5 = QCryptographicHash::hash(par_ligne[cle].join(QLatin1Char('\n')).toUtf8(),
                                                            QCryptographicHash::Md5)
                                       .toHex();
            // A row unknown to the reference gives an empty expected value and fails too. The
            // row's lines are printed because a digest cannot tell which cell changed.
            EXPECT_EQ(QString::fromLatin1(md5), reference().empreintes.value(cle))
                << qPrintable(cle) << '\n'
                << qPrintable(par_ligne[cle].join(QLatin1Char('\n')));
        }
        // The loop above sees only rows that were produced; this count catches those the reference
        // has and the run did not give. The tab after the name keeps a set whose name merely
        // begins the same from being counted.
        int attendues = 0;
        for (auto it = reference().empreintes.begin(); it != reference().empreintes.end(); ++it)
            attendues += it.key().startsWith(nom + QLatin1Char('\t')) ? 1 : 0;
        EXPECT_EQ(static_cast<int>(ordre.size()), attendues) << qPrintable(nom);
    }
}

INSTANTIATE_TEST_SUITE_P(UnDeuxHuit, CalculFils, ::testing::Values(1, 2, 8));

// The stop request put on a row leaves the later rows as they were, however
// many threads computed ahead.
TEST_P(CalculFils, ArretApresLaLigneOuIlEstDemande)
{
    initialiser_constantes(QString::fromUtf8(chemins_test::donnees), 25);
    // Forty rows leave 23 after the stop at row 17, more than the eight threads of the largest
    // case.
    for (int i = 0; i < 40; ++i)
        ajouter_analyse({{u"Ca", "40.08"}, {u"Cl", "70.906"}, {u"pH", "7"}});
    OptionsCalcul o;
    o.fils = GetParam();
    std::vector<int> vues;
    const ResumeCalcul r = calcul(projet(), o, [&](const ProgresCalcul& p) {
        vues.push_back(p.ligne);
        if (p.ligne == 17) etat_programme().arret_demande = true;
    });
    // The flag belongs to the program's shared state, so it is lowered again before another test
    // runs.
    etat_programme().arret_demande = false;
    EXPECT_TRUE(r.arrete);
    EXPECT_EQ(r.lignes_calculees, 17);
    EXPECT_EQ(vues.back(), 17);
    const int balance = indice(QStringLiteral("Balance"));
    // Row 17 is finished although the stop was asked during its own progress call; row 18, the
    // next one, and row 40, the last, stay blank.
    EXPECT_FALSE(grille().cellule(balance, 17).isEmpty());
    EXPECT_TRUE(grille().cellule(balance, 18).isEmpty());
    EXPECT_TRUE(grille().cellule(balance, 40).isEmpty());
}

} // namespace
