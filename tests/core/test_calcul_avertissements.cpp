// What the run tells after a value is typed: a measured value no water has is
// warned like a wrong pH, only the edited row's warnings come back, and the
// time shown is the run's, not the time the user spent reading its message.
#include "core/langue.h"
#include "test_calcul_commun.h"

#include <QElapsedTimer>
#include <QThread>

namespace {

class CalculAvertissements : public CalculTest {
protected:
    int eau(const char* T, const char* c25)
    {
        return ajouter_analyse({{u"Ca", "100"},
                                {u"Mg", "12"},
                                {u"Cl", "20"},
                                {u"HCO3", "305"},
                                {u"SO4", "96"},
                                {u"pH", "7.5"},
                                {u"c25°C", c25},
                                {u"T°C", T}});
    }
    // The warnings the run gave for one row.
    static QStringList motifs(const ResumeCalcul& r, int ligne)
    {
        QStringList l;
        for (const LigneSignalee& s : r.lignes_signalees)
            if (s.ligne == ligne) l << s.motif;
        return l;
    }
};

TEST_F(CalculAvertissements, ConductiviteNegativeEtTemperatureHorsDesConstantes)
{
    const struct {
        const char* T;
        const char* c25;
        int motif; // 0: nothing to tell
        const char* cellule;
    } cas[] = {
        {"12", "-100", 1134, "<-100>"}, // counted as 0, as a negative Ca is
        {"150", "600", 2015, "<150>"},  // beyond the fitted constants: computed all the same
        {"-5", "600", 2015, "<-5>"},    {"0", "600", 0, ""}, {"100", "600", 0, ""}, {"12", "600", 0, ""},
    };
    std::vector<int> lignes;
    for (const auto& c : cas)
        lignes.push_back(eau(c.T, c.c25));
    const ResumeCalcul r = lancer();
    ASSERT_EQ(script.vus.size(), 1);
    for (size_t i = 0; i < std::size(cas); ++i) {
        const int ligne = lignes[i];
        const QStringList m = motifs(r, ligne);
        const std::string nom = std::string("T ") + cas[i].T + ", c25 " + cas[i].c25;
        EXPECT_FALSE(cell(u"Balance", ligne).isEmpty()) << nom; // the row is computed
        if (cas[i].motif == 0) {
            EXPECT_TRUE(m.isEmpty()) << nom << " : " << m.join(u'\n').toStdString();
            continue;
        }
        ASSERT_EQ(m.size(), 1) << nom << " : " << m.join(u'\n').toStdString();
        EXPECT_TRUE(m[0].contains(ww(cas[i].motif))) << nom << " : " << m[0].toStdString();
        EXPECT_TRUE(m[0].contains(QString::fromUtf8(cas[i].cellule))) << nom << " : " << m[0].toStdString();
        EXPECT_TRUE(script.vus[0].contains(m[0])) << nom;
    }
    // The negative conductivity counts as 0: the measured one is nothing beside the computed.
    EXPECT_EQ(cell(u"cC±%", lignes[0]).trimmed(), QStringLiteral("+100%"));
}

TEST_F(CalculAvertissements, ApresUneSaisieSeulsLesAvertissementsDeLaLigne)
{
    const int a = eau("12", "600");
    const int b = eau("12", "600");
    poser(u"pH", a, "20");
    poser(u"Mg", b, "-5");
    for (const auto& [ligne, attendu, absent] :
         {std::tuple{b, "<-5>", "pH"}, std::tuple{a, "pH", "<-5>"}, std::tuple{0, "pH", ""}}) {
        script.vus.clear();
        options.ligne_signalee = ligne;
        const ResumeCalcul r = lancer();
        ASSERT_EQ(script.vus.size(), 1) << ligne;
        EXPECT_TRUE(script.vus[0].contains(QString::fromUtf8(attendu))) << script.vus[0].toStdString();
        if (*absent) {
            EXPECT_FALSE(script.vus[0].contains(QString::fromUtf8(absent))) << script.vus[0].toStdString();
        }
        // Every row's findings stay in the result.
        EXPECT_EQ(motifs(r, a).size(), 1);
        EXPECT_EQ(motifs(r, b).size(), 1);
    }
    // A sound edited row: no message at all, though another row still has its fault.
    const int c = eau("12", "600");
    script.vus.clear();
    options.ligne_signalee = c;
    lancer();
    EXPECT_TRUE(script.vus.isEmpty()) << script.vus.join(u'\n').toStdString();
}

// A prompt whose user reads each message for a while.
class InviteLente : public InviteScriptee {
public:
    void afficher(const QString& texte) override
    {
        InviteScriptee::afficher(texte);
        QElapsedTimer lecture;
        lecture.start();
        while (lecture.elapsed() < 1200)
            QThread::msleep(20);
    }
};

TEST_F(CalculAvertissements, LaDureeNeCompteNiLeMessageNiLesQuestions)
{
    for (int i = 0; i < 5; ++i)
        eau("12", "600");
    poser(u"pH", 3, "20");
    InviteLente lente;
    InviteTemporaire garde_lente(lente);
    QElapsedTimer total;
    total.start();
    options.recalcul_seul = true;
    const ResumeCalcul r = lancer();
    ASSERT_EQ(lente.vus.size(), 1);
    ASSERT_GE(total.elapsed(), 1200);
    EXPECT_LT(r.t_calcul, 1.0) << r.texte_fin.toStdString();
    // The 1.2 s the message was read are not in the run's span (clocks of
    // different precision: compare with half of it, not to the millisecond).
    EXPECT_LT(r.debut_calcul.msecsTo(r.fin_calcul), 600);
}

} // namespace
