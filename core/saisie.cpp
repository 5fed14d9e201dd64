/*
 * Turns text typed into the analysis table into the value to store. entrer_valeur takes it from
 * the entry box and valider_cellule from a cell the grid has already overwritten; both can pass it
 * to traite_formule, which converts a mmol/L entry or hands arithmetic to Analyseur, a parser
 * whose operands are read by lire_nombre. A stored value marks the project as modified and is then
 * announced through recalculer. The undo memory is a single static slot: memoriser_annulation has
 * to run before a cell changes for annuler_saisie to give its old text back.
 */
#include "core/saisie.h"
#include "core/projet.h"

#include "core/colonnes.h"
#include "core/langue.h"
#include "core/tableau.h"
#include "core/util_nombres.h"
#include "core/util_texte.h"

#include <charconv>
#include <cmath>
#include <string>

void recalculer(Projet& p, int ligne)
{
    emit p.avis.change(ChangementProjet::valeur_saisie, ligne);
}

namespace {

// QChar::isDigit would also take digits of other scripts, which the cast to char in lire_nombre
// would garble.
bool est_chiffre(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool est_operateur(QChar c)
{
    return c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('*') || c == QLatin1Char('/');
}

// One number, whole text: [sign] digits [("." | ",") digits] [E [sign] digits].
bool lire_nombre(QStringView s, double& v)
{
    s = s.trimmed();
    // An ASCII copy with a point as separator, the form std::from_chars reads whatever the locale.
    std::string a;
    qsizetype i = 0;
    const qsizetype n = s.size();
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) a += char(s[i++].unicode());
    int chiffres = 0;
    auto lire_chiffres = [&] {
        int k = 0;
        while (i < n && est_chiffre(s[i])) {
            a += char(s[i++].unicode());
            ++k;
        }
        return k;
    };
    chiffres += lire_chiffres();
    if (i < n && (s[i] == QLatin1Char('.') || s[i] == QLatin1Char(','))) {
        a += '.';
        ++i;
        chiffres += lire_chiffres();
    }
    // One digit on either side of the separator is enough: 5. and .5 pass, a lone separator or
    // sign does not.
    if (chiffres == 0) return false;
    if (i < n && (s[i] == QLatin1Char('E') || s[i] == QLatin1Char('e'))) {
        a += 'e';
        ++i;
        if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) a += char(s[i++].unicode());
        if (lire_chiffres() == 0) return false;
    }
    if (i != n) return false;
    // std::from_chars accepts a leading minus but not a leading plus.
    if (a.front() == '+') a.erase(0, 1);
    double x = 0;
    const auto [fin, ec] = std::from_chars(a.data(), a.data() + a.size(), x);
    // from_chars leaves x alone in this case, so strtod tells the two causes apart: 1E400 becomes
    // infinite and is refused, 1E-400 is accepted.
    if (ec == std::errc::result_out_of_range) {
        x = std::strtod(a.c_str(), nullptr); // underflow reads as the tiny value
        if (std::isinf(x)) return false;
    } else if (ec != std::errc() || fin != a.data() + a.size()) {
        return false;
    }
    v = x;
    return true;
}

// Recursive descent: expression = terme {(+|-) terme}; terme = facteur {(*|/) facteur};
// facteur = (+|-) facteur | nombre.
class Analyseur {
public:
    // Only a view is kept, so the text must outlive the object. i_ only moves forward, so one
    // object serves for one evaluation.
    explicit Analyseur(QStringView s) : s_(s) {}

    ResultatFormule evaluer()
    {
        ResultatFormule r;
        double v = expression();
        sauter_blancs();
        if (erreur_.isEmpty() && i_ < s_.size()) erreur_ = ww(1336).arg(s_.toString());
        if (erreur_.isEmpty() && !std::isfinite(v)) erreur_ = ww(1337);
        r.ok = erreur_.isEmpty();
        r.valeur = r.ok ? v : 0;
        r.erreur = erreur_;
        return r;
    }

private:
    void sauter_blancs()
    {
        while (i_ < s_.size() && s_[i_].isSpace())
            ++i_;
    }

    bool prendre(QChar c)
    {
        sauter_blancs();
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }

    // For 2+3*4 the first terme() gives 2 and the second consumes 3*4, so v goes from 2 to 14. An
    // error ends the loop, leaving a value that evaluer discards.
    double expression()
    {
        double v = terme();
        while (erreur_.isEmpty()) {
            if (prendre(QLatin1Char('+')))
                v += terme();
            else if (prendre(QLatin1Char('-')))
                v -= terme();
            else
                break;
        }
        return v;
    }

    double terme()
    {
        double v = facteur();
        while (erreur_.isEmpty()) {
            if (prendre(QLatin1Char('*'))) {
                v *= facteur();
            } else if (prendre(QLatin1Char('/'))) {
                const double d = facteur();
                // A failed facteur() also returns 0: testing erreur_ first keeps 8/abc reported as
                // a bad operand and not as a division by zero.
                if (erreur_.isEmpty() && d == 0) {
                    erreur_ = ww(1338).arg(s_.toString());
                    return 0;
                }
                v /= d;
            } else {
                break;
            }
        }
        return v;
    }

    double facteur()
    {
        // Signs stack by recursion, so 2*-3 gives -6 and --3 gives 3.
        if (prendre(QLatin1Char('-'))) return -facteur();
        if (prendre(QLatin1Char('+'))) return facteur();
        return nombre();
    }

    double nombre()
    {
        if (!erreur_.isEmpty()) return 0;
        sauter_blancs();
        // The operand runs to the next operator; the sign of an exponent belongs to it.
        const qsizetype debut = i_;
        while (i_ < s_.size()) {
            const QChar c = s_[i_];
            if (est_operateur(c)) {
                // In 1E-5+2 the minus follows an E that has a digit before it, so it stays in the
                // operand, and the plus ends it. In E-5 nothing precedes the E, so the minus
                // counts as an operator.
                const bool exposant = i_ > debut &&
                                      (s_[i_ - 1] == QLatin1Char('E') || s_[i_ - 1] == QLatin1Char('e')) &&
                                      (c == QLatin1Char('+') || c == QLatin1Char('-')) && i_ - 1 > debut &&
                                      (est_chiffre(s_[i_ - 2]) || s_[i_ - 2] == QLatin1Char('.') ||
                                       s_[i_ - 2] == QLatin1Char(','));
                if (!exposant) break;
            }
            ++i_;
        }
        const QStringView operande = s_.sliced(debut, i_ - debut).trimmed();
        if (operande.isEmpty()) {
            erreur_ = ww(1336).arg(s_.toString());
            return 0;
        }
        double v = 0;
        if (!lire_nombre(operande, v)) {
            erreur_ = ww(1339).arg(operande.toString());
            return 0;
        }
        return v;
    }

    QStringView s_;
    qsizetype i_ = 0;
    QString erreur_;
};

struct Annulation {
    int colonne = -1;
    int ligne = -1;
    QString texte;
};

Annulation& annulation()
{
    static Annulation a;
    return a;
}

} // namespace

ResultatFormule evaluer_formule(QStringView s)
{
    return Analyseur(s).evaluer();
}

ResultatSaisie traite_formule(const Tableau& table, const QString& texte, int colonne)
{
    ResultatSaisie r;
    const QString t = trim_gauche_droite(texte);
    r.texte = t;
    if (t.size() >= 2 && (t.back() == QLatin1Char('m') || t.back() == QLatin1Char('M'))) {
        double mmol = 0;
        const fiche_ion& ion = constantes().table_ions[static_cast<size_t>(
            rang_ion(trim_gauche_droite(table.analyses.cellule(colonne, 0))))];
        // Only a single number may precede the m: 2.5m with a molar mass of 40 becomes 100, while
        // 2*3m, or an entry in a column whose mass is 0, goes on to the formula test below.
        if (ion.masse_molaire != 0 && lire_nombre(QStringView(t).chopped(1), mmol)) {
            const double mg = mmol * ion.masse_molaire;
            if (!std::isfinite(mg)) {
                r.ok = false;
                r.erreur = ww(1337);
                return r;
            }
            r.texte = FloatToStr(mg);
            return r;
        }
    }
    // Both separators as typed, whichever the system uses.
    QString formule = t;
    corriger_separateur_decimal(formule);
    // Text turned away by this test keeps ok true and is stored trimmed, as typed.
    if (!formule.isEmpty() && est_nombre(formule)) {
        const ResultatFormule f = evaluer_formule(formule);
        r.ok = f.ok;
        r.erreur = f.erreur;
        r.texte = f.ok ? FloatToStr(f.valeur) : t;
    }
    return r;
}

QString texte_valeur_courante(const Tableau& t, int colonne, int ligne, bool borne_haute)
{
    const Grille& g = t.analyses;
    QString cellule = g.Cells(colonne, ligne);
    const int ca = g.colonneEntete(u"Ca");
    const int sio2 = g.colonneEntete(u"SiO2");
    if (ca < 0 || colonne < ca || (borne_haute && colonne > sio2)) return cellule;
    // The leading value of a multi-field cell, without the report a bad number would raise.
    QStringView v = QStringView(cellule);
    if (const qsizetype barre = v.indexOf(QLatin1Char('|')); barre >= 0) v = v.first(barre);
    v = v.trimmed();
    // A leading < is dropped: a cell "<0,05|1" is first cut to "<0,05" and then shown as 0.05.
    if (v.startsWith(QLatin1Char('<'))) v = v.sliced(1);
    double x = 0;
    return lire_nombre(v, x) ? reel_en_str_point(x) : cellule;
}

QString texte_affiche_cellule(const Tableau& t, int colonne, int ligne)
{
    // The first field, as the table shows it: an ion not measured keeps an
    // empty first field before the run's meq/L and activities, and shows blank.
    const QString valeur = texte_valeur_courante(t, colonne, ligne, true);
    // A cell such as "|0.1|0.2" has no number in front, so it came back whole and is cut here to
    // an empty text. One with a readable first field has no bar left.
    const qsizetype barre = valeur.indexOf(QLatin1Char('|'));
    return (barre < 0 ? QStringView(valeur) : QStringView(valeur).first(barre)).trimmed().toString();
}

EntreeValeur entrer_valeur(Projet& p, const QString& texte, int colonne, int ligne)
{
    EntreeValeur e;
    Grille& g = p.tableau.analyses;
    e.valeur_courante = texte_valeur_courante(p.tableau, colonne, ligne, false);
    QString a_stocker = texte;
    if (colonne >= 9) {
        const ResultatSaisie r = traite_formule(p.tableau, texte, colonne);
        if (!r.ok) {
            e.erreur = r.erreur;
            return e;
        }
        a_stocker = r.texte;
        e.valeur_stockee = r.texte;
    }
    // Has to come before setCells, or the new text would be the one remembered. A refused entry
    // has already returned and leaves the undo memory as it was.
    memoriser_annulation(p.tableau, colonne, ligne);
    g.setCells(colonne, ligne, a_stocker);
    e.stockee = true;
    p.donnees_modifiees = true;
    if (p.nb_analyse == 0) p.nb_analyse = 1;
    recalculer(p, ligne);
    return e;
}

bool valider_cellule(Projet& p, int colonne, int ligne, QString& erreur)
{
    Grille& g = p.tableau.analyses;
    if (colonne >= 8) {
        const ResultatSaisie r = traite_formule(p.tableau, g.Cells(colonne, ligne), colonne);
        if (!r.ok) {
            // The typed text would read as its leading number: the cell gets back its value.
            erreur = r.erreur;
            // The old text comes back only if memoriser_annulation last ran on this cell, before
            // the edit.
            annuler_saisie(p, colonne, ligne);
            return false;
        }
        g.setCells(colonne, ligne, r.texte);
    }
    p.donnees_modifiees = true;
    // Row 0 holds the headers, so an edit there does not create a first analysis.
    if (p.nb_analyse == 0 && ligne >= 1) p.nb_analyse = 1;
    recalculer(p, ligne);
    return true;
}

void memoriser_annulation(const Tableau& t, int colonne, int ligne)
{
    annulation() = {colonne, ligne, t.analyses.Cells(colonne, ligne)};
}

bool annuler_saisie(Projet& p, int colonne, int ligne)
{
    const Annulation& a = annulation();
    if (a.colonne != colonne || a.ligne != ligne || ligne < 1) return false;
    Grille& g = p.tableau.analyses;
    // With nothing to change, no modified mark is set and no signal goes out. The remembered text
    // is not swapped with the current one, so repeating the undo lands here.
    if (g.Cells(colonne, ligne) == a.texte) return true;
    g.setCells(colonne, ligne, a.texte);
    p.donnees_modifiees = true;
    recalculer(p, ligne);
    return true;
}
