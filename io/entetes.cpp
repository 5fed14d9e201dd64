/*
 * Recognises which column a laboratory's header stands for, finds headers in a sheet, and mends or
 * converts imported values. chercher_entete reads a row through meilleur_de_la_ligne, which asks
 * reconnaitre_entete about the cells; that function tests the header as written, then the shorter
 * name analyser_entete gives it. Both passes use the spelling table, the alias file and the loose
 * rules, in that order. Alias lines and header analyses stay in static caches shared by all
 * callers. A search for "c25°C" also writes facteur_conductivite in the program state, and the
 * next such search resets it.
 */
#include "io/entetes.h"

#include "core/colonnes.h"
#include "core/langue.h"
#include "core/tableau.h"
#include "core/util_nombres.h"
#include "io/unites_entete.h"
#include "platform/dossiers.h"
#include "platform/fichier_texte.h"

#include <vector>

namespace {

// One usable line of the alias file, its fields trimmed.
struct LigneAlias {
    QString colonne;        // first field as written
    QStringList majuscules; // every field, upper-cased
};

// The alias file is read again only when it changed: the sheet search asks it
// for every cell of a header row.
const std::vector<LigneAlias>& lignes_alias()
{
    // The returned reference points at this static vector, so a later call that finds the file
    // changed alters what an earlier caller still holds.
    static std::vector<LigneAlias> lignes;
    static QString chemin_lu;
    static VersionFichier version_lue;
    const QString chemin = chemin_fichier_correspondance();
    const VersionFichier version = version_fichier(chemin);
    if (chemin == chemin_lu && version == version_lue) return lignes;
    // Path and version are recorded before the read: a missing or unreadable file leaves an empty
    // list that is kept, and not tried again until either of them changes.
    chemin_lu = chemin;
    version_lue = version;
    lignes.clear();
    if (!version.existe) return lignes;
    const LectureTexte lu = lire_fichier_texte(chemin);
    if (!lu.ok) return lignes;
    for (const QString& brute : decouper_lignes(lu.texte)) {
        const QString ligne = brute.trimmed();
        if (ligne.isEmpty() || ligne.startsWith(QLatin1Char('\''))) continue;
        LigneAlias l;
        const QStringList champs = ligne.split(QLatin1Char(','));
        l.colonne = champs.first().trimmed();
        // The column name stays at index 0 among the spellings; a_correspondance relies on that
        // when it starts its search at 1.
        for (const QString& c : champs)
            l.majuscules.append(c.trimmed().toUpper());
        lignes.push_back(std::move(l));
    }
    return lignes;
}

QString couper_aux_crochets(const QString& s)
{
    // Whichever bracket comes first ends the text: "Na [mg/L] (x)" gives "Na ", with the blank
    // before the bracket kept, so a caller that compares has to trim.
    qsizetype fin = s.size();
    for (QChar c : {QLatin1Char('('), QLatin1Char('[')}) {
        const qsizetype i = s.indexOf(c);
        if (i >= 0 && i < fin) fin = i;
    }
    return s.left(fin);
}

struct Orthographe {
    const char16_t* entete; // upper-cased, whole text
    const char16_t* colonne;
};

// Text files: the header, cut and upper-cased, renamed.
constexpr Orthographe orthographes_texte[] = {
    {u"CALCIUM", u"CA"},
    {u"ALUMINIUM", u"Al"},
    {u"CHLORURES", u"CL"},
    {u"FER", u"Fer"},
    {u"FLUOR", u"F"},
    {u"MAGNESIUM", u"Mg"},
    {u"MANGANESE", u"Mn"},
    {u"NITRATES", u"NO3"},
    {u"NITRITES", u"NO2"},
    {u"POTASSIUM", u"K"},
    {u"POTENTIEL REDOX", u"eH"},
    {u"SILICE", u"SiO2"},
    {u"SODIUM", u"Na"},
    {u"SULFATES", u"SO4"},
    {u"HYDROGÉNOCARBONATES", u"HCO3"},
    {u"ORTHOPHOSPHATES", u"PO4"},
    // The table computes its own TDS: the laboratory's goes beside it.
    {u"TDS", u"TDSLab"},
};

// Sheets: the whole upper-cased header; the first three only rename the
// working header that the loose rules read.
constexpr int nb_orthographes_travail = 3;
constexpr Orthographe orthographes_feuille[] = {
    {u"CALCIUM", u"CA"},
    {u"ALUMINIUM", u"Al"},
    {u"CHLORURES", u"CL"},
    {u"CONDUCTIVITÉ À 25°C", u"c25°C"},
    {u"FER", u"Fer"},
    {u"FLUOR", u"F"},
    {u"MAGNÉSIUM", u"Mg"},
    {u"MAGNESIUM", u"Mg"},
    {u"MANGANÈSE", u"Mn"},
    {u"MANGANESE", u"Mn"},
    {u"NITRATES", u"NO3"},
    {u"NITRITES", u"NO2"},
    {u"POTASSIUM", u"K"},
    {u"POTENTIEL EN HYDROGÈNE (PH)", u"pH"},
    {u"POTENTIEL REDOX", u"eH"},
    {u"SILICE", u"SiO2"},
    {u"SODIUM", u"Na"},
    {u"SULFATES", u"SO4"},
    {u"HYDROGÉNOCARBONATES", u"HCO3"},
    {u"ORTHOPHOSPHATES", u"PO4"},
    {u"DÉBIT", u"Débit"},
    {u"GROUPE", u"Groupe"},
    {u"GROUPES", u"Groupe"},
    {u"PH", u"pH"},
};

QString texte(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// The loose rule of the wanted column nom on the working header.
bool regle(const QString& nom, const QString& travail, bool libelle_present)
{
    const auto dans = [&](const char* t) { return travail.contains(QLatin1String(t)); };
    const auto debut = [&](const char* t) { return travail.startsWith(QLatin1String(t)); };
    if (nom == QStringLiteral("c25°C"))
        return dans("C.E.") || dans("COND") || travail.contains(QStringLiteral("C25°C"));
    // "CATIONS" also begins with "CA"; the "CAT" test keeps it out of calcium.
    if (nom == QLatin1String("Ca")) return debut("CA") && !dans("CAT");
    if (nom == QLatin1String("K")) return travail == QLatin1String("K");
    if (nom == QLatin1String("HCO3")) return debut("BICARB") || debut("CO3H");
    // The working header has already lost its signs, so "LI+" arrives here as "LI" and could not
    // equal the wanted "Li+".
    if (nom == QLatin1String("Li+")) return travail == QLatin1String("LI");
    if (nom == QStringLiteral("T°C")) return travail.startsWith(QStringLiteral("T°"));
    if (nom == QStringLiteral("Débit")) return debut("DEBIT");
    if (nom == QLatin1String("TAC")) return debut("TAC");
    // The second character is the digit zero. A plain "SO4" with the letter O has already been
    // matched exactly before the rules are asked.
    if (nom == QLatin1String("SO4")) return debut("S04");
    if (nom == QLatin1String("Na")) return travail == QLatin1String("NA");
    if (nom == QStringLiteral("Libellé"))
        return dans("LIBEL") || (debut("SAMPLESITENAME") && !libelle_present);
    if (nom == QLatin1String("Date")) return dans("DATE");
    if (nom == QLatin1String("TDSLab")) return travail == QLatin1String("TDS") || debut("TDS ");
    // Names too short or too common for the prefix test below: "F" would otherwise take "FER", and
    // "Al" any header beginning with those letters. K, Ca and Na have returned above with their
    // own rules.
    static const QStringList exclus = {QStringLiteral("K"),  QStringLiteral("Ca"), QStringLiteral("F"),
                                       QStringLiteral("Na"), QStringLiteral("Al"), QStringLiteral("pH")};
    // Other names of one to four characters accept whatever begins with them, as "NO3 TOTAL" for
    // "NO3"; a longer name without a rule of its own is refused.
    if (nom.size() >= 1 && nom.size() <= 4 && !exclus.contains(nom)) return travail.startsWith(nom.toUpper());
    return false;
}

// The best header of row r for nom from column depuis on: the first exact one,
// else the first that names it without its unit, else the first loose one;
// col 0 when none.
struct Trouve {
    int col = 0;
    bool en_ms = false;
};

Trouve meilleur_de_la_ligne(const Feuille& f, int r, int depuis, int derniere, const QString& nom)
{
    // Columns count from 1, so col 0 can mean "nothing yet". An exact header ends the scan at
    // once, while the two weaker kinds keep their first hit and wait for the end of the row.
    Trouve regle_trouvee, sans_unite;
    for (int c = depuis; c <= derniere; ++c) {
        const EnteteReconnue e = reconnaitre_entete(f.lire_cellule(r, c), nom);
        if (e.accord == Accord::exact) return {c, e.en_ms};
        if (e.accord == Accord::sans_unite && sans_unite.col == 0) sans_unite = {c, e.en_ms};
        if (e.accord == Accord::regle && regle_trouvee.col == 0) regle_trouvee = {c, e.en_ms};
    }
    return sans_unite.col > 0 ? sans_unite : regle_trouvee;
}

int octet_windows(QChar c)
{
    // The byte comes from the text encoder and not from the code point, because the two can differ
    // in a single-byte character set; -1 marks a character that doesn't encode to one byte.
    const QByteArray b = encoder_texte(QString(c));
    return b.size() == 1 ? static_cast<unsigned char>(b[0]) : -1;
}

} // namespace

QString nom_fichier_correspondance()
{
    return QStringLiteral("Vellarin_correspondance.txt");
}

QString chemin_fichier_correspondance()
{
    return chercher_fichier_programme(nom_fichier_correspondance());
}

void lire_correspondance(QString& s)
{
    const QString cle = s.trimmed().toUpper();
    if (cle.isEmpty()) return;
    // Index 0 is searched too, so a header that differs from the column name only by case takes
    // the file's spelling: "ca" becomes "Ca" on a line beginning with "Ca". The first line that
    // lists the key wins.
    for (const LigneAlias& l : lignes_alias())
        if (l.majuscules.contains(cle)) {
            s = l.colonne;
            return;
        }
}

bool a_correspondance(const QString& nom, const QString& alias)
{
    const QString cle = alias.trimmed().toUpper();
    for (const LigneAlias& l : lignes_alias()) {
        // The column name is compared with its case. The first line bearing it decides alone: a
        // second line for the same column is not read here.
        if (l.colonne != nom) continue;
        return !cle.isEmpty() && l.majuscules.indexOf(cle, 1) >= 1;
    }
    return false;
}

void nom_standard(QString& s)
{
    // The cut remains even when nothing matches below: "Zinc (mg/L)" leaves as "Zinc " if the
    // alias file doesn't list it.
    s = couper_aux_crochets(s);
    const QString maj = s.trimmed().toUpper();
    // The built-in table comes before the alias file, so an alias can't redirect one of these
    // spellings.
    for (const Orthographe& o : orthographes_texte)
        if (maj == QStringView(o.entete)) {
            s = texte(o.colonne);
            return;
        }
    lire_correspondance(s);
}

bool entete_en_ms(const QString& entete)
{
    const QString maj = entete.toUpper();
    // "MS" counts only at the start or after something other than a letter: "C25 (mS/cm)" is
    // accepted through the bracket, "ITEMS" is not. The search goes on after a refused hit, since
    // a unit may follow a word.
    for (qsizetype i = maj.indexOf(QLatin1String("MS")); i >= 0; i = maj.indexOf(QLatin1String("MS"), i + 1))
        if (i == 0 || !maj.at(i - 1).isLetter()) return true;
    return false;
}

namespace {

EnteteReconnue reconnaitre_tel_quel(const QString& brut, const QString& nom, bool libelle_present)
{
    EnteteReconnue r;
    r.s = brut.trimmed();
    if (r.s.isEmpty() || nom.isEmpty()) return r;
    const QString maj = r.s.toUpper();
    const bool conductivite = nom == QStringLiteral("c25°C") || nom == QStringLiteral("c25Lab");
    // The unit is looked for in the whole header, brackets included, because the cut made further
    // down would remove it. Columns other than the two conductivities never report mS.
    const auto accepte = [&](Accord a) {
        r.accord = a;
        r.en_ms = conductivite && entete_en_ms(maj);
        return r;
    };
    if (r.s == nom) return accepte(Accord::exact);
    const QString coupe = couper_aux_crochets(maj).trimmed();
    QString travail = coupe;
    // Charges are blanked so that "Ca++" and "Na+" reduce to "CA" and "NA" before the comparison;
    // the trim then removes the blanks left at the end.
    travail.replace(QLatin1Char('+'), QLatin1Char(' ')).replace(QLatin1Char('-'), QLatin1Char(' '));
    travail = travail.trimmed();
    // Bicarbonate written CO3H is never the carbonate column.
    if (nom == QLatin1String("CO3") && travail.startsWith(QLatin1String("CO3H"))) return r;
    for (size_t i = 0; i < std::size(orthographes_feuille); ++i) {
        const Orthographe& o = orthographes_feuille[i];
        // Compared uncut, unlike in nom_standard: "POTENTIEL EN HYDROGÈNE (PH)" can match with its
        // bracket, while "CALCIUM (mg/L)" can't and is left to the alias file and the rules.
        if (maj != QStringView(o.entete)) continue;
        // For the first entries the caller's text is left alone: "CALCIUM" stays in r.s while
        // travail becomes "CA", which equals "Ca" without case. For the others r.s itself changes,
        // and keeps the new name even if the wanted column turns out to be another.
        if (i < nb_orthographes_travail)
            travail = texte(o.colonne);
        else
            r.s = texte(o.colonne);
        break;
    }
    // The alias file is asked twice, with the header as it now stands and with its brackets cut,
    // so a line may list a spelling with or without its unit.
    if (r.s == nom || travail.compare(nom, Qt::CaseInsensitive) == 0 || a_correspondance(nom, r.s) ||
        a_correspondance(nom, coupe)) {
        r.s = nom;
        return accepte(Accord::exact);
    }
    // Upper-cased again because the table may have put a mixed-case name such as "Al" in travail,
    // and the rules compare with capitals.
    if (regle(nom, travail.toUpper(), libelle_present)) {
        r.s = nom;
        return accepte(Accord::regle);
    }
    return r;
}

// Every cell of a header row is analysed once per wanted column: the analysis is kept.
const EnteteAnalysee& analyse_gardee(const QString& brut)
{
    static QHash<QString, EnteteAnalysee> gardees;
    // Emptied as a whole past 4096 headers to bound the memory. Since a clear or an insertion can
    // move entries, the reference returned is good only until the next call.
    if (gardees.size() > 4096) gardees.clear();
    auto i = gardees.constFind(brut);
    if (i == gardees.cend()) i = gardees.insert(brut, analyser_entete(brut));
    return *i;
}

} // namespace

EnteteReconnue reconnaitre_entete(const QString& brut, const QString& nom, bool libelle_present)
{
    // The header as written goes first; a loose match found here is kept only if the shorter name
    // below doesn't match exactly.
    EnteteReconnue r = reconnaitre_tel_quel(brut, nom, libelle_present);
    if (r.accord == Accord::exact || brut.trimmed().isEmpty()) return r;
    // Without its unit, form and qualifiers ("Sodium, dissolved (mg/L)", "N-NO3"),
    // the header may name the column better than as written.
    const EnteteAnalysee& a = analyse_gardee(brut);
    if (a.nom.isEmpty() || a.nom == brut.trimmed()) return r;
    EnteteReconnue sans_unite = reconnaitre_tel_quel(a.nom, nom, libelle_present);
    // A loose rule on the shortened name isn't enough: the first result, even an unrecognised one,
    // is returned instead.
    if (sans_unite.accord != Accord::exact) return r;
    sans_unite.accord = Accord::sans_unite;
    // The shortened name may have lost its unit, so mS is read from the full header again.
    sans_unite.en_ms = r.en_ms || ((nom == QStringLiteral("c25°C") || nom == QStringLiteral("c25Lab")) &&
                                   entete_en_ms(brut.toUpper()));
    return sans_unite;
}

QString nom_colonne_grille(const QString& s, const QString& nom)
{
    return reconnaitre_entete(s, nom).s;
}

void chercher_entete(const Feuille& feuille, const QString& nom, int& ligne, int& col, bool suivant, int max)
{
    // On entry ligne is the first row to search, on return the row found. A caller looping over
    // several columns must set it again before each call.
    const int premiere = std::max(ligne, 1);
    const int derniere_ligne = std::min(max, feuille.nb_lignes());
    const int derniere_col = std::min(255, feuille.nb_colonnes());
    const bool conductivite = nom == QStringLiteral("c25°C");
    // Reset before the search, so that a sheet without this header doesn't inherit the factor 1000
    // of an earlier one.
    if (conductivite) etat_programme().facteur_conductivite = 1;
    ligne = 0;
    col = 0;
    for (int r = premiere; r <= derniere_ligne; ++r) {
        Trouve t = meilleur_de_la_ligne(feuille, r, 1, derniere_col, nom);
        if (t.col == 0) continue;
        if (suivant && feuille.lire_cellule(r + 1, t.col).trimmed().isEmpty()) {
            // The second match may be of a weaker kind, and the cell below it is not tested;
            // without a second match the first one stands.
            const Trouve second = meilleur_de_la_ligne(feuille, r, t.col + 1, derniere_col, nom);
            if (second.col > 0) t = second;
        }
        ligne = r;
        col = t.col;
        if (conductivite && t.en_ms) etat_programme().facteur_conductivite = 1000;
        return;
    }
}

void chercher_nom(const Feuille& feuille, const QString& nom, int& ligne, int& col)
{
    // The "not found" values differ from those of chercher_entete, which gives 0 and 0; a caller
    // must not test both in the same way.
    ligne = -1;
    col = 255;
    if (etat_programme().arret_demande) return;
    const QString cle = nom.toUpper();
    const bool lieu = cle == QLatin1String("LIEU");
    const bool noms = cle == QLatin1String("NOM");
    const int nb_col = std::min(lieu ? 5 : 255, feuille.nb_colonnes());
    const int nb_lig = std::min(lieu ? 5 : 40, feuille.nb_lignes());
    const auto chercher = [&](auto&& accepte) {
        // Columns are the outer loop: a match in column 1, row 30 wins over one in column 2, row
        // 1.
        for (int c = 1; c <= nb_col; ++c)
            for (int r = 1; r <= nb_lig; ++r)
                if (accepte(feuille.lire_cellule(r, c).trimmed())) {
                    ligne = r;
                    col = c;
                    return true;
                }
        return false;
    };
    const bool trouve = chercher([&](const QString& cellule) {
        const QString maj = cellule.toUpper();
        if (noms &&
            ((maj.contains(QLatin1String("NAME")) && !maj.contains(QLatin1String("SAMPLESITENAME"))) ||
             maj.startsWith(QLatin1String("SAMPLE"))))
            return true;
        return maj.contains(cle);
    });
    // Only then the whole cells the alias file gives for sample names (Site, Code, ID...).
    if (!trouve && noms)
        chercher([](const QString& cellule) { return a_correspondance(QStringLiteral("Nom"), cellule); });
}

bool chercher_libelle(const Feuille& feuille, int ligne)
{
    const int derniere = std::min(254, feuille.nb_colonnes());
    // "LIBELL" stops before the accented letter, so "Libellé" and "LIBELLE" both match. A stop
    // request ends the loop and gives false.
    for (int c = 1; c <= derniere && !etat_programme().arret_demande; ++c)
        if (feuille.lire_cellule(ligne, c).trimmed().toUpper().contains(QLatin1String("LIBELL"))) return true;
    return false;
}

bool repete_un_intitule(const QString& nom, const QString& entete_noms)
{
    const QString maj = nom.trimmed().toUpper();
    // Must come before the last comparison: an empty name under an empty header would otherwise
    // count as a repeated heading.
    if (maj.isEmpty()) return false;
    if (maj == QLatin1String("BICARBONATES") || maj == QLatin1String("CATIONS") ||
        maj == QLatin1String("ANIONS"))
        return true;
    return maj == entete_noms.trimmed().toUpper();
}

QString liste_pour_message(const QStringList& elements, int max)
{
    QString s;
    // With 23 items and max 20, twenty lines are written and 3 goes into message 1992.
    const qsizetype montres = std::min<qsizetype>(elements.size(), max);
    for (qsizetype i = 0; i < montres; ++i)
        s += QStringLiteral("\n   ") + elements[i];
    if (elements.size() > montres) s += QStringLiteral("\n   ") + ww(1992).arg(elements.size() - montres);
    return s;
}

void reparer_utf8(QString& s)
{
    // These two are the UTF-8 lead bytes of U+0080 to U+00FF, read as characters; text from
    // outside that range is not mended.
    const QChar a_tilde(0x00C3), a_circonflexe(0x00C2);
    // Each round mends one level of mis-decoding: a text decoded wrongly twice takes two.
    for (qsizetype tours = 0; tours < s.size(); ++tours) {
        if (!s.contains(a_tilde) && !s.contains(a_circonflexe)) return;
        QString r;
        r.reserve(s.size());
        bool change = false;
        for (qsizetype i = 0; i < s.size(); ++i) {
            const QChar c = s.at(i);
            if ((c == a_tilde || c == a_circonflexe) && i + 1 < s.size()) {
                const int suite = octet_windows(s.at(i + 1));
                // A UTF-8 continuation byte read as its own character.
                if (suite >= 0x80 && suite <= 0xBF) {
                    // The lead and its continuation are put back as two bytes and decoded
                    // together: C3 A9 gives "é". Bytes C3 83 C2 A9 come from two wrong decodings
                    // and give C3 A9 after one round, "é" after the next.
                    const char octets[2] = {static_cast<char>(c.unicode()), static_cast<char>(suite)};
                    r += QString::fromUtf8(octets, 2);
                    ++i;
                    change = true;
                    continue;
                }
            }
            r += c;
        }
        // A real "Ã" followed by a plain letter changes nothing and ends the rounds here.
        if (!change) return;
        s = r;
    }
}

void remplace_sous_chaine(const QString& ancien, const QString& nouveau, QString& s)
{
    // An empty search text would be found at 0 and nouveau inserted in front, hence the -1.
    const qsizetype i = ancien.isEmpty() ? -1 : s.indexOf(ancien);
    if (i >= 0) s.replace(i, ancien.size(), nouveau);
}

int poids_lettres(QStringView s)
{
    int p = 0;
    // "-" and "/" have codes below "9" and need their own tests. "A-1" weighs 65 + 45 = 110, a
    // cell of digits 0.
    for (QChar c : s.trimmed())
        if (c.unicode() > u'9' || c == QLatin1Char('-') || c == QLatin1Char('/')) p += c.unicode();
    return p;
}

int colonne_plus_lourde(std::span<const int> poids)
{
    int meilleure = 0;
    // The strict comparison keeps the leftmost of equal weights; an empty span gives 0 as well,
    // which is then no valid index.
    for (size_t i = 1; i < poids.size(); ++i)
        if (poids[i] > poids[static_cast<size_t>(meilleure)]) meilleure = static_cast<int>(i);
    return meilleure;
}

std::optional<Unite> unite_nommee(QStringView s)
{
    if (s == QLatin1String("mg/L")) return Unite::mg_l;
    if (s == QLatin1String("meq/L")) return Unite::meq_l;
    if (s == QLatin1String("mmol/L")) return Unite::mmol_l;
    return std::nullopt;
}

QString texte_unite(Unite u)
{
    switch (u) {
    case Unite::meq_l:
        return QStringLiteral("meq/L");
    case Unite::mmol_l:
        return QStringLiteral("mmol/L");
    case Unite::mg_l:
        break;
    }
    return QStringLiteral("mg/L");
}

void convertir_en_mg_l(QString& valeur, const QString& nom, Unite unite)
{
    if (unite == Unite::mg_l) return;
    const QStringList& ions = colonnes_ions();
    const qsizetype i = ions.indexOf(nom);
    // A name outside the list has position -1 and falls below "Ca", so it leaves unchanged before
    // the ion table is read.
    if (i < ions.indexOf(QStringLiteral("Ca")) || i > ions.indexOf(QStringLiteral("SiO2"))) return;
    // An empty cell is not measured; a measured 0 stays 0 in every unit.
    if (valeur.trimmed().isEmpty()) return;
    const fiche_ion& ion = constantes().table_ions[static_cast<size_t>(indice_ion(nom))];
    double x = str_en_reel(valeur);
    // With a charge of -2 and a molar mass of 96, 3 meq/L gives 3 / 2 × 96 = 144 mg/L. A neutral
    // species has no charge to divide by, so its meq/L value is taken as mmol/L.
    if (unite == Unite::meq_l && ion.charge != 0) x /= std::abs(ion.charge);
    x *= ion.masse_molaire;
    valeur = x >= 0 ? reel_en_chaine(x, 4, 3) : QString();
}
