// eaux_bruitees N EXEMPLE OUT.vrn OUT.pqi: N waters made from the analyses of
// a project, each measured concentration (and the conductivity) multiplied by
// a log-normal factor, temperature and pH moved a little, with a fixed seed;
// written as a project for recalc and as PHREEQC SOLUTION blocks, so that both
// programs get the same waters. A harness for bench/side_by_side.sh.
#include "core/colonnes.h"
#include "core/projet.h"
#include "core/tableau.h"
#include "core/util_nombres.h"
#include "io/projet_vrn.h"
#include "platform/fichier_texte.h"
#include "platform/separateur.h"

#include <QCoreApplication>
#include <QStringList>

#include <cmath>
#include <cstdio>
#include <random>

namespace {

// A table column and how PHREEQC names it.
struct Analyte {
    const char16_t* colonne;
    const char* phreeqc; // "Alkalinity" for the bicarbonate
    const char* comme;   // "as" species, or null
};

// A number in brackets is the valence state. It lets PHREEQC take nitrate, nitrite and ammonium as
// separate amounts of nitrogen. The order of the entries matters too: each one present draws from
// the same generator, so moving one changes the waters produced.
const Analyte analytes[] = {
    {u"Ca", "Ca", nullptr},
    {u"Mg", "Mg", nullptr},
    {u"Na", "Na", nullptr},
    {u"K", "K", nullptr},
    {u"HCO3", "Alkalinity", "HCO3"},
    {u"Cl", "Cl", nullptr},
    {u"SO4", "S(6)", "SO4"},
    {u"NO3", "N(5)", "NO3"},
    {u"NO2", "N(3)", "NO2"},
    {u"PO4", "P", "PO4"},
    {u"F", "F", nullptr},
    {u"Br", "Br", nullptr},
    {u"SiO2", "Si", "SiO2"},
    {u"Sr", "Sr", nullptr},
    {u"Fer", "Fe", nullptr},
    {u"Al", "Al", nullptr},
    {u"Mn", "Mn", nullptr},
    {u"Li+", "Li", nullptr},
    {u"NH4", "N(-3)", "NH4"},
};

// The point is given explicitly, as PHREEQC reads its numbers with a point.
QString nombre(double v, int chiffres)
{
    return format_general(v, chiffres, QLatin1Char('.'));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = QCoreApplication::arguments();
    // toInt gives 0 for text that is not a number, so such an N is refused here as well.
    if (a.size() != 5 || a.at(1).toInt() < 1) {
        std::fprintf(stderr, "usage : eaux_bruitees N EXEMPLE.vrn SORTIE.vrn SORTIE.pqi\n");
        return 2;
    }
    const int n = a.at(1).toInt();
    definir_separateur_decimal(QLatin1Char('.'));
    initialisation_tableau(projet(), QString());
    complement_initialisation(projet());
    // A project without analyses is refused too: the models are picked below with i % modeles,
    // which needs at least one.
    if (!ouvrir_vrn(projet(), a.at(2), false) || projet().nb_analyse < 1) {
        std::fprintf(stderr, "eaux_bruitees : %s illisible\n", qPrintable(a.at(2)));
        return 1;
    }
    Grille& g = tableau().analyses;
    const int modeles = projet().nb_analyse;
    // The models are copied as text first, because the loop below writes over the same grid from
    // row 1. Read directly, a later water could start from a row already altered.
    std::vector<QStringList> sources;
    for (int r = 1; r <= modeles; ++r) {
        QStringList l;
        for (int c = 0; c < g.ColCount(); ++c)
            l.append(g.Cells(c, r));
        sources.push_back(l);
    }
    const int c_n = indice(QStringLiteral("n")), c_nom = indice(QStringLiteral("Nom"));
    const int c_T = indice(QStringLiteral("T°C")), c_pH = indice(QStringLiteral("pH"));
    const int c_c25 = indice(QStringLiteral("c25°C"));

    // One generator serves all the draws in sequence. The same seed, models and standard library
    // give the same waters again.
    std::mt19937_64 alea(20240613);
    std::normal_distribution<double> normale(0, 1);
    QString pqi;
    {
        Grille::Lot lot(g);
        g.setRowCount(n + 1);
        for (int i = 0; i < n; ++i) {
            const int r = i + 1;
            // The models are taken in turn: with 3 of them, i = 4 uses sources[1], the second
            // analysis.
            const QStringList& s = sources[static_cast<size_t>(i % modeles)];
            // The whole row is copied first, so that columns not changed below keep the model's
            // content.
            for (int c = 0; c < g.ColCount(); ++c)
                g.setCells(c, r, s.value(c));
            g.setCells(c_n, r, QString::number(r));
            g.setCells(c_nom, r, s.value(c_nom) + QStringLiteral(" #") + QString::number(r));
            double T = str_en_reel(s.value(c_T));
            // A draw of 1.5 takes 12 degrees to 13.5; the result is held between 1 and 60.
            T = std::clamp(T + normale(alea), 1.0, 60.0);
            double pH = str_en_reel(s.value(c_pH));
            // A pH that is zero or negative is replaced by 7 before the noise is added.
            if (pH <= 0) pH = 7;
            pH = std::clamp(pH + 0.1 * normale(alea), 4.0, 10.0);
            g.setCells(c_T, r, nombre(T, 3));
            g.setCells(c_pH, r, nombre(pH, 3));
            // The factor is always positive: a draw of 1 multiplies by 1.28, a draw of -1 by 0.78.
            if (const double c25 = str_en_reel(s.value(c_c25)); c25 > 0)
                g.setCells(c_c25, r, nombre(c25 * std::exp(0.25 * normale(alea)), 4));
            // Both %1 take the row number. Temperature and pH are formatted as in the cells above,
            // so the two files carry the same figures.
            pqi += QStringLiteral("SOLUTION %1  eau%1\n    temp %2\n    pH %3\n    units mg/l\n")
                       .arg(r)
                       .arg(nombre(T, 3), nombre(pH, 3));
            for (const Analyte& an : analytes) {
                const int c = indice(QString::fromUtf16(an.colonne));
                // A column the table lacks is left out of both outputs.
                if (c < 0) continue;
                const double v = str_en_reel(s.value(c));
                // Written this way round, the test also catches a NaN. The cell is emptied and no
                // PHREEQC line is written, so both programs see the analyte as absent.
                if (!(v > 0)) {
                    g.setCells(c, r, QString());
                    continue;
                }
                // The rounded text is made once and goes to both the cell and the PHREEQC line;
                // formatting it twice could let the two inputs drift apart.
                const QString t = nombre(v * std::exp(0.25 * normale(alea)), 5);
                g.setCells(c, r, t);
                pqi += QStringLiteral("    ") + QLatin1String(an.phreeqc) + QLatin1Char(' ') + t;
                if (an.comme) pqi += QStringLiteral(" as ") + QLatin1String(an.comme);
                pqi += QLatin1Char('\n');
            }
        }
    }
    // Until here the count is still that of the models, so it has to be set before the project is
    // saved.
    projet().nb_analyse = n;
    // END closes the PHREEQC simulation, after all the solutions.
    pqi += QStringLiteral("END\n");
    // An empty string means success; otherwise it is the message to print.
    if (const QString e = enregistrer_vrn(projet(), a.at(3)); !e.isEmpty()) {
        std::fprintf(stderr, "%s : %s\n", qPrintable(a.at(3)), qPrintable(e));
        return 1;
    }
    if (const QString e = ecrire_fichier_texte(a.at(4), pqi); !e.isEmpty()) {
        std::fprintf(stderr, "%s : %s\n", qPrintable(a.at(4)), qPrintable(e));
        return 1;
    }
    return 0;
}
