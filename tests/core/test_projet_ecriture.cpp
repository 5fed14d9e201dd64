// The project file written in one pass from the table: the same bytes as the
// file's text encoded once, whatever the device and the encoding.
#include "core/calcul.h"
#include "core/constantes.h"
#include "core/fixture_projet.h"
#include "platform/fichier_texte.h"
#include "platform/separateur.h"

#include <QBuffer>

namespace {

// A device that cannot go back, as a pipe.
class Tuyau : public QIODevice {
public:
    Tuyau() { open(QIODevice::WriteOnly); }
    bool isSequential() const override { return true; }
    QByteArray octets;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* d, qint64 n) override
    {
        octets.append(d, n);
        return n;
    }
};

// A device that takes so many bytes and refuses the rest, as a full disk.
class Plein : public QIODevice {
public:
    explicit Plein(qint64 place) : place_(place) { open(QIODevice::WriteOnly); }
    qint64 recus = 0;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 n) override
    {
        if (recus + n > place_) return -1;
        recus += n;
        return n;
    }

private:
    qint64 place_;
};

struct CasEcriture {
    const char* nom;
    const char* nom_source; // a name in the last row
    bool utf8;              // the file must fall back to UTF-8
    bool sequentiel;
};

class ProjetEcriture : public ProjetNeuf, public ::testing::WithParamInterface<CasEcriture> {};

TEST_P(ProjetEcriture, MemesOctetsQueLeTexteEncode)
{
    const CasEcriture& cas = GetParam();
    definir_separateur_decimal(QLatin1Char('.'));
    QTemporaryDir vide;
    initialiser_constantes(vide.path(), 25);
    // Enough rows for several blocks, computed, the odd name last.
    for (int r = 1; r <= 700; ++r)
        ajouter_analyse({{u"Nom", r == 700 ? cas.nom_source : "Forage"},
                         {u"Ca", "98"},
                         {u"HCO3", "305"},
                         {u"Cl", r % 2 ? "9.5" : "abc"},
                         {u"pH", "7.2"},
                         {u"T°C", "12"}});
    OptionsCalcul o;
    calcul(projet(), o);
    const QByteArray attendu = encoder_texte(texte_vrn(projet()));
    ASSERT_EQ(attendu.contains("\xCE\xA9"), cas.utf8); // Omega in UTF-8
    QByteArray ecrit;
    if (cas.sequentiel) {
        Tuyau t;
        ASSERT_EQ(enregistrer_vrn(projet(), t), QString());
        ecrit = t.octets;
    } else {
        QBuffer b;
        b.open(QIODevice::WriteOnly);
        ASSERT_EQ(enregistrer_vrn(projet(), b), QString());
        ecrit = b.data();
    }
    EXPECT_EQ(ecrit.size(), attendu.size());
    EXPECT_TRUE(ecrit == attendu);
    separateur_decimal_du_systeme();
}

// A write refused at the head, within the rows or at the end is told, and the
// threads making the later rows stop with it.
TEST_F(ProjetNeuf, EcritureRefuseeDite)
{
    for (int r = 1; r <= 700; ++r)
        ajouter_analyse({{u"Nom", "Forage"}, {u"Ca", "98"}, {u"pH", "7.2"}});
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    ASSERT_EQ(enregistrer_vrn(projet(), b), QString());
    const qint64 taille = b.data().size();
    for (const qint64 place : {qint64{0}, qint64{100}, taille / 2, taille - 1}) {
        Plein p(place);
        EXPECT_NE(enregistrer_vrn(projet(), p), QString()) << place;
        EXPECT_LE(p.recus, place);
    }
}

INSTANTIATE_TEST_SUITE_P(Cas, ProjetEcriture,
                         ::testing::Values(CasEcriture{"ascii", "Puits 7", false, false},
                                           CasEcriture{"accents", "Fontaine Sainte-Hélène", false, false},
                                           CasEcriture{"grec", "Πηγή Ωμέγα", true, false},
                                           CasEcriture{"grec_tuyau", "Πηγή Ωμέγα", true, true},
                                           CasEcriture{"accents_tuyau", "Écluse", false, true}),
                         [](const ::testing::TestParamInfo<CasEcriture>& i) {
                             return std::string(i.param.nom);
                         });

} // namespace
