#include "io/projet_vrn.h"
#include "core/projet.h"

#include "core/cellule_calculee.h"
#include "core/colonnes.h"
#include "core/langue.h"
#include "core/legende.h"
#include "core/limites_lecture.h"
#include "core/reglages_fenetres.h"
#include "core/selection.h"
#include "core/tableau.h"
#include "core/texte_virgules.h"
#include "core/util_nombres.h"
#include "core/util_texte.h"
#include "platform/fichier_texte.h"
#include "platform/invite.h"
#include "platform/tas_agrandi_d_avance.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <latch>
#include <mutex>

#include <memory>
#include <optional>
#include <vector>

LiensLecture& liens_lecture()
{
    static LiensLecture l;
    return l;
}

namespace {

// The lines of a file, kept as its bytes and decoded one at a time.
using Lignes = LignesOctets;

// Lines [debut, debut + n) read as rows of the analysis table, into storage
// made once for all of them. A big table's lines are shared among the
// processor's cores, each decoding its lines into a buffer of its own: the
// file's whole text is never made.
std::vector<LigneTexte> lire_rangs_texte(const Lignes& lignes, qsizetype debut, qsizetype n)
{
    std::vector<LigneTexte> r(static_cast<size_t>(n));
    auto lire = [&](qsizetype a, qsizetype b) {
        // Rows of a large table come faster from large pages.
        if (b - a >= 1000) tas_du_fil_en_grandes_pages();
        QString ligne;
        for (qsizetype i = a; i < b; ++i) {
            lignes.decoder(debut + i, ligne);
            r[static_cast<size_t>(i)] = lire_ligne_virgules(ligne);
        }
    };
    // Below a few thousand lines, handing work to other threads costs more than it saves.
    constexpr qsizetype lignes_par_part = 1500;
    QThreadPool* pool = QThreadPool::globalInstance();
    const qsizetype parts =
        std::min(static_cast<qsizetype>(std::max(1, pool->maxThreadCount())) + 1, n / lignes_par_part);
    if (parts < 2) {
        lire(0, n);
        return r;
    }
    const qsizetype part = (n + parts - 1) / parts;
    std::latch finies(static_cast<std::ptrdiff_t>(parts - 1));
    for (qsizetype p = 1; p < parts; ++p) {
        auto tache = [&, p] {
            lire(p * part, std::min(n, (p + 1) * part));
            finies.count_down();
        };
        // A busy pool does not hold the read up: the part is read here instead.
        if (!pool->tryStart(tache)) tache();
    }
    lire(0, part);
    finies.wait();
    return r;
}

// Tells liens_lecture().lecture_en_cours for the lifetime of a read.
class LectureEnCours {
public:
    explicit LectureEnCours(const QString& nom) : nom_(nom) { signaler(true); }
    ~LectureEnCours() { signaler(false); }
    LectureEnCours(const LectureEnCours&) = delete;
    LectureEnCours& operator=(const LectureEnCours&) = delete;

private:
    void signaler(bool en_cours) const
    {
        if (liens_lecture().lecture_en_cours) liens_lecture().lecture_en_cours(nom_, en_cours);
    }
    QString nom_;
};

const QString m_donnees = QStringLiteral("~DONNEES");
const QString m_legendes = QStringLiteral("~GROUPES LEGENDES");
const QString m_piper = QStringLiteral("~PIPER");
const QString m_piper_tableau = QStringLiteral("~PIPER_tableau");
const QString m_couleurs = QStringLiteral("~COULEURS DES GROUPES");
const QString m_schoeller = QStringLiteral("~SCHOELLER");
const QString m_schoeller_tableau = QStringLiteral("~SCHOELLER_tableau");
const QString m_stiff = QStringLiteral("~STIFF");
const QString m_stiff_tableau = QStringLiteral("~STIFF_tableau");
const QString m_xy = QStringLiteral("~XY");
// "tableaau" is how the format has always spelt it.
const QString m_xy_1 = QStringLiteral("~XY_tableaau_1");
const QString m_xy_2 = QStringLiteral("~XY_tableaau_2");
const QString m_xy_3 = QStringLiteral("~XY_tableaau_3");
const QString m_etiq_A = QStringLiteral("~& piper étiquettes xy_i_A");
const QString m_etiq_L = QStringLiteral("~& piper étiquettes xy_i_L");
const QString m_etiq_C = QStringLiteral("~& piper étiquettes xy_i_C");
const QString m_etiq_xy = QStringLiteral("~& XY étiquettes xy_i");
// Written after the sections every version reads: older readers skip it.
const QString m_riverside_qualificatifs = QStringLiteral("~RIVERSIDE_qualificatifs");
const QString m_fin = QStringLiteral("~END");

const QString entete_projet = QStringLiteral("n,Nom,Libellé");
const QString entete_ancien = QStringLiteral("n,Nom,Libellé,Date");

QString erreur_en_tete()
{
    return ww(1376);
}

// Edit texts are one line in the file.
QString une_ligne(QString s)
{
    for (QChar& c : s)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) c = QLatin1Char(' ');
    return s;
}

class Ecrivain {
public:
    void ligne(const QString& s)
    {
        texte += s;
        texte += QLatin1String("\r\n");
    }
    void ligne(long long v) { ligne(QString::number(v)); }
    void section(const QString& marque, long long compte)
    {
        ligne(marque);
        ligne(compte);
    }
    void grille(const QString& marque, const Grille& g)
    {
        section(marque, g.RowCount());
        lignes_grille(g);
    }
    void lignes_grille(const Grille& g)
    {
        for (int r = 0; r < g.RowCount(); ++r) {
            ajouter_ligne_grille(texte, g, r);
            texte += QLatin1String("\r\n");
        }
    }
    void etiquettes(const TablePoints& p)
    {
        for (int i = 1; i < static_cast<int>(p.etendue()); ++i) {
            const point_dessin& d = p[static_cast<size_t>(i)];
            if (!d.deplacee) continue;
            ligne(i);
            ligne(d.x);
            ligne(d.y);
            ligne(d.etiquette_x);
            ligne(d.etiquette_y);
            ligne(d.code.isNull() ? QString() : QString(d.code));
        }
    }
    QString texte;
};

int nb_deplacees(const TablePoints& p)
{
    int k = 0;
    for (int i = 1; i < static_cast<int>(p.etendue()); ++i)
        k += p[static_cast<size_t>(i)].deplacee ? 1 : 0;
    return k;
}

// A label as the file lists it.
struct EtiquetteLue {
    int numero = 0;
    point_dessin point;
};

// Everything a file holds, checked, before any of it is applied.
struct ProjetLu {
    std::vector<LigneTexte> donnees; // the analysis table, row 0 its headers
    std::optional<std::vector<QStringList>> legende;
    std::optional<std::array<QString, 4>> piper;
    std::optional<std::vector<QStringList>> piper_tableau;
    std::optional<std::array<CouleursGroupe, 31>> couleurs;
    std::optional<QString> schoeller;
    struct Schoeller {
        std::vector<QStringList> lignes;
        std::array<EauSelection, 26> eaux;
        int nb = 0;
    };
    std::optional<Schoeller> schoeller_tableau;
    struct Stiff {
        QString lieu;
        std::array<Couleur, 4> couleurs{};
    };
    std::optional<Stiff> stiff;
    struct StiffTableau {
        std::array<EauSelection, 41> eaux;
        int nb = 0;
    };
    std::optional<StiffTableau> stiff_tableau;
    struct XY {
        QString x, y;
        int index_x = -1, index_y = -1;
    };
    std::optional<XY> xy;
    std::array<std::optional<std::vector<QStringList>>, 3> xy_tableaux;
    std::array<std::optional<std::vector<EtiquetteLue>>, 3> etiquettes_piper;
    struct EtiquettesXY {
        QString axe_x, axe_y;
        std::vector<EtiquetteLue> liste;
    };
    std::optional<EtiquettesXY> etiquettes_xy;
    std::optional<std::vector<QStringList>> riverside_qualificatifs;
};

struct ErreurFichier {
    QString texte;
};

// The user stopped the read: nothing changed, nothing to report.
struct LectureArretee {};

bool entier(QStringView s, long long& v)
{
    const QString t = s.trimmed().toString();
    if (t.isEmpty()) return false;
    bool ok = false;
    v = t.toLongLong(&ok);
    return ok;
}

// Walks the file's lines, section by section, in the order they were written.
class Lecteur {
public:
    explicit Lecteur(const Lignes& l) : lignes(l) {}

    // The line of the marker from the search position on, -1 when absent.
    qsizetype chercher(const QString& marque) const
    {
        QString ligne;
        for (qsizetype i = position; i < lignes.size(); ++i) {
            // Markers start with "~": other lines are not decoded (the first
            // may open with a byte order mark).
            if (i > 0 && !lignes.octets(i).startsWith('~')) continue;
            lignes.decoder(i, ligne);
            // The marker alone on its line: "~PIPER" must not take "~PIPER_tableau".
            if (ligne.startsWith(marque) && QStringView(ligne).sliced(marque.size()).trimmed().isEmpty())
                return i;
        }
        return -1;
    }
    // The section's count, or nullopt when its marker is absent (nothing moves).
    std::optional<int> section(const QString& marque)
    {
        if (const qsizetype i = chercher(marque); i >= 0) {
            section_en_cours = marque;
            if (i + 1 >= lignes.size()) throw ErreurFichier{tronquee()};
            long long n = 0;
            if (!entier(lignes[i + 1], n) || n < 0 || n > 10000000)
                throw ErreurFichier{mauvaise_valeur(i + 1)};
            position = i + 2;
            return static_cast<int>(n);
        }
        return std::nullopt;
    }
    QString suivante()
    {
        if (position >= lignes.size()) throw ErreurFichier{tronquee()};
        return lignes[position++];
    }
    long long nombre(long long min = std::numeric_limits<int>::min(),
                     long long max = std::numeric_limits<int>::max())
    {
        const qsizetype i = position;
        long long v = 0;
        if (!entier(suivante(), v) || v < min || v > max) throw ErreurFichier{mauvaise_valeur(i)};
        return v;
    }
    std::vector<QStringList> rangs(int n)
    {
        if (position + n > lignes.size()) throw ErreurFichier{tronquee()};
        std::vector<QStringList> r;
        r.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            r.push_back(lire_texte_virgules(lignes[position++]));
        return r;
    }
    // The analysis table's rows, kept compact (a big table holds a million cells).
    std::vector<LigneTexte> lignes_texte(int n)
    {
        if (position + n > lignes.size()) throw ErreurFichier{tronquee()};
        position += n;
        return lire_rangs_texte(lignes, position - n, n);
    }
    // Entry numbers run up to plus_grand (the point tables grow with the table).
    std::vector<EtiquetteLue> etiquettes(int k, int plus_grand)
    {
        std::vector<EtiquetteLue> r;
        r.reserve(static_cast<size_t>(k));
        for (int e = 0; e < k; ++e) {
            EtiquetteLue l;
            l.numero = static_cast<int>(nombre(1, plus_grand));
            l.point.x = static_cast<int>(nombre());
            l.point.y = static_cast<int>(nombre());
            l.point.etiquette_x = static_cast<int>(nombre());
            l.point.etiquette_y = static_cast<int>(nombre());
            const QString code = suivante();
            l.point.code = code.isEmpty() ? QChar() : code.front();
            l.point.deplacee = 1;
            r.push_back(l);
        }
        return r;
    }

    const Lignes& lignes;
    qsizetype position = 0;
    QString section_en_cours;

private:
    QString tronquee() const { return ww(1370).arg(section_en_cours).arg(lignes.size()); }
    QString mauvaise_valeur(qsizetype i) const
    {
        return ww(1371).arg(i + 1).arg(section_en_cours, valeur_citee(lignes.value(i)));
    }
};

// Slots 1..n of a selection list: number text, then analysis row.
template <size_t N> std::array<EauSelection, N> lire_eaux(Lecteur& l, int n)
{
    std::array<EauSelection, N> e{};
    for (int i = 1; i <= n; ++i) {
        e[i].texte = l.suivante();
        e[i].ligne = static_cast<int>(l.nombre());
    }
    return e;
}

ProjetLu lire_sections(const Lignes& lignes, const ReglagesFenetres& actuels)
{
    ProjetLu p;
    Lecteur l(lignes);
    const std::optional<int> r = l.section(m_donnees);
    if (!r) throw ErreurFichier{ww(1372).arg(m_donnees)};
    if (*r < 1) throw ErreurFichier{ww(1373).arg(m_donnees)};
    p.donnees = l.lignes_texte(*r);

    auto rangs = [&](const QString& m) -> std::optional<std::vector<QStringList>> {
        if (const std::optional<int> n = l.section(m)) return l.rangs(*n);
        return std::nullopt;
    };
    p.legende = rangs(m_legendes);
    if (std::optional<int> n = l.section(m_piper)) {
        std::array<QString, 4> t;
        for (int i = 0; i < *n; ++i) {
            const QString s = l.suivante();
            if (i < 4) t[i] = s;
        }
        p.piper = t;
    }
    p.piper_tableau = rangs(m_piper_tableau);
    if (std::optional<int> n = l.section(m_couleurs)) {
        std::array<CouleursGroupe, 31> c = actuels.couleurs_groupes;
        for (int g = 1; g <= *n; ++g)
            for (int k = 0; k < 2; ++k) {
                const auto v = static_cast<Couleur>(l.nombre(0, 0xFFFFFFFFLL));
                if (g <= 30) (k == 0 ? c[g].fond : c[g].bord) = v;
            }
        p.couleurs = c;
    }
    if (std::optional<int> n = l.section(m_schoeller)) {
        QString t;
        for (int i = 0; i < *n; ++i) {
            const QString s = l.suivante();
            if (i == 0) t = s;
        }
        p.schoeller = t;
    }
    if (std::optional<int> n = l.section(m_schoeller_tableau)) {
        ProjetLu::Schoeller s;
        s.lignes = l.rangs(*n);
        s.eaux = lire_eaux<26>(l, 25);
        s.nb = static_cast<int>(l.nombre(0, 25));
        p.schoeller_tableau = s;
    }
    if (std::optional<int> n = l.section(m_stiff)) {
        ProjetLu::Stiff s;
        for (int i = 0; i < *n; ++i) {
            if (i == 0)
                s.lieu = l.suivante();
            else if (i <= 4)
                s.couleurs[i - 1] = static_cast<Couleur>(l.nombre(0, 0xFFFFFFFFLL));
            else
                l.suivante();
        }
        p.stiff = s;
    }
    if (std::optional<int> n = l.section(m_stiff_tableau)) {
        if (*n > 40) throw ErreurFichier{ww(1374).arg(m_stiff_tableau).arg(*n)};
        ProjetLu::StiffTableau s;
        s.eaux = lire_eaux<41>(l, *n);
        s.nb = static_cast<int>(l.nombre(0, 40));
        p.stiff_tableau = s;
    }
    if (std::optional<int> n = l.section(m_xy)) {
        ProjetLu::XY x;
        for (int i = 0; i < *n; ++i) {
            if (i == 0)
                x.x = l.suivante();
            else if (i == 1)
                x.y = l.suivante();
            else if (i == 2)
                x.index_x = static_cast<int>(l.nombre());
            else if (i == 3)
                x.index_y = static_cast<int>(l.nombre());
            else
                l.suivante();
        }
        p.xy = x;
    }
    const QString* tableaux[] = {&m_xy_1, &m_xy_2, &m_xy_3};
    for (int i = 0; i < 3; ++i)
        p.xy_tableaux[i] = rangs(*tableaux[i]);
    const QString* etiquettes[] = {&m_etiq_A, &m_etiq_L, &m_etiq_C};
    const int plus_grand = std::max(nb_points_max, static_cast<int>(p.donnees.size()));
    for (int i = 0; i < 3; ++i)
        if (std::optional<int> k = l.section(*etiquettes[i]))
            p.etiquettes_piper[i] = l.etiquettes(*k, plus_grand);
    if (std::optional<int> k = l.section(m_etiq_xy)) {
        ProjetLu::EtiquettesXY e;
        e.axe_x = l.suivante();
        e.axe_y = l.suivante();
        e.liste = l.etiquettes(*k, plus_grand);
        p.etiquettes_xy = e;
    }
    p.riverside_qualificatifs = rangs(m_riverside_qualificatifs);
    // A file cut at a section boundary would otherwise pass for a whole one.
    if (l.chercher(m_fin) < 0) {
        l.section_en_cours = m_fin;
        throw ErreurFichier{ww(1375).arg(m_fin)};
    }
    return p;
}

// Older comma format: header row, then rows up to a line "~".
std::vector<LigneTexte> lire_ancien_format(const Lignes& lignes)
{
    qsizetype fin = 1;
    while (fin < lignes.size() && lignes.octets(fin) != "~")
        ++fin;
    return lire_rangs_texte(lignes, 0, fin);
}

// The grid keeps its columns: a row wider than the table can mean is cut to it,
// so that one long line in a file does not widen every row.
void remplacer_rangs(Grille& g, const std::vector<QStringList>& rangs, bool ajuster_lignes)
{
    Grille::Lot lot(g);
    const int colonnes = g.ColCount();
    for (size_t r = 0; r < rangs.size(); ++r)
        ligne_grille_depuis_champs(g, static_cast<int>(r), rangs[r].mid(0, colonnes));
    if (ajuster_lignes) g.setRowCount(static_cast<int>(rangs.size()));
}

// Analyses the last file read held beyond the table's maximum: not read, said.
int laissees_lecture = 0;

// Row 0 holds the headers: the rows past the table's maximum are counted and dropped.
template <class Rangs> void limiter_rangs(Rangs& rangs, int place)
{
    laissees_lecture = 0;
    const size_t garder = static_cast<size_t>(std::max(place, 0)) + 1;
    if (rangs.size() <= garder) return;
    laissees_lecture = static_cast<int>(rangs.size() - garder);
    rangs.resize(garder);
}

void signaler_laissees(const QString& nom)
{
    if (laissees_lecture > 0)
        invite().afficher(nom + QStringLiteral("\n\n") + message_trop_d_analyses(laissees_lecture));
}

void remplacer_tableau(Projet& p, std::vector<LigneTexte> rangs)
{
    Grille& g = p.tableau.analyses;
    const int lignes = static_cast<int>(rangs.size());
    std::vector<LigneTexte> anciennes;
    {
        Grille::Lot lot(g);
        // Each row moves into the grid whole: no string per cell.
        anciennes = g.remplacerLignes(std::move(rangs), 1);
    }
    // Freeing a big table's former rows takes longer than any other step of
    // the swap: it is left to a worker thread.
    if (anciennes.size() > 1000) {
        auto a_liberer = std::make_shared<std::vector<LigneTexte>>(std::move(anciennes));
        QThreadPool::globalInstance()->start([a_liberer] { a_liberer->clear(); });
    }
    p.nb_analyse = lignes - 1;
    oublier_colonnes_signalees();
    p.col_groupe = indice_grid(p.tableau.analyses, QStringLiteral("Groupe"));
}

void poser_etiquettes(TablePoints& t, const std::vector<EtiquetteLue>& l)
{
    for (const EtiquetteLue& e : l) {
        if (t.size() <= static_cast<size_t>(e.numero)) t.resize(static_cast<size_t>(e.numero) + 1);
        point_dessin& d = t[static_cast<size_t>(e.numero)];
        const int ligne = d.ligne;
        d = e.point;
        d.ligne = ligne;
    }
}

// The names and colours of a legend, row 1 on, trimmed, without the trailing empty rows
// (column 0 only numbers the row).
std::vector<QStringList> rangs_legende(const Grille& g)
{
    std::vector<QStringList> l;
    for (int r = 1; r < g.RowCount(); ++r) {
        QStringList rang;
        for (int c = 1; c < g.ColCount(); ++c)
            rang.append(g.Cells(c, r).trimmed());
        l.push_back(rang);
    }
    while (!l.empty() && l.back().join(QString()).isEmpty())
        l.pop_back();
    return l;
}
std::vector<QStringList> rangs_legende(const std::vector<QStringList>& rangs, int colonnes)
{
    std::vector<QStringList> l;
    for (size_t r = 1; r < rangs.size(); ++r) {
        QStringList rang;
        for (int c = 1; c < colonnes; ++c)
            rang.append(rangs[r].value(c).trimmed());
        l.push_back(rang);
    }
    while (!l.empty() && l.back().join(QString()).isEmpty())
        l.pop_back();
    return l;
}

void appliquer_reglages(Projet& p, const ProjetLu& lu)
{
    ReglagesFenetres& rf = p.reglages;
    Tableau& t = p.tableau;
    if (lu.legende) {
        // Asked only when the legends differ: the same project read again asks nothing.
        bool prendre = trim_gauche_droite(t.legende.Cells(1, 1)).isEmpty();
        if (!prendre && rangs_legende(t.legende) != rangs_legende(*lu.legende, t.legende.ColCount()))
            prendre = invite().message_dlg(ww(1377), QStringLiteral("ON"), QStringLiteral("\r\r") + ww(825),
                                           ww(2271), ww(2273)) == QLatin1Char('N');
        if (prendre) remplacer_rangs(t.legende, *lu.legende, true);
    }
    if (lu.piper) {
        rf.piper.titre = (*lu.piper)[0];
        rf.piper.titre2 = (*lu.piper)[1];
        rf.piper.titre_cations = (*lu.piper)[2];
        rf.piper.titre_anions = (*lu.piper)[3];
    }
    if (lu.piper_tableau) remplacer_rangs(rf.piper.groupes, *lu.piper_tableau, true);
    if (lu.couleurs)
        for (int g = 1; g <= 30; ++g)
            rf.couleurs_groupes[g] = (*lu.couleurs)[g];
    if (lu.schoeller) rf.schoeller.lieu = *lu.schoeller;
    if (lu.schoeller_tableau) {
        remplacer_rangs(rf.schoeller.styles, lu.schoeller_tableau->lignes, false);
        for (int i = 1; i <= 25; ++i)
            p.eaux_schoeller[i] = lu.schoeller_tableau->eaux[i];
        p.nb_eaux_schoeller = lu.schoeller_tableau->nb;
    }
    if (lu.stiff) {
        rf.stiff.lieu = lu.stiff->lieu;
        rf.stiff.couleur_contour = lu.stiff->couleurs[0];
        rf.stiff.couleur_remplissage = lu.stiff->couleurs[1];
        rf.stiff.couleur_cadres = lu.stiff->couleurs[2];
        rf.stiff.couleur_noms = lu.stiff->couleurs[3];
    }
    if (lu.stiff_tableau) {
        for (int i = 1; i <= 40; ++i)
            p.eaux_stiff[i] = lu.stiff_tableau->eaux[i];
        p.nb_eaux_stiff = lu.stiff_tableau->nb;
    }
    if (lu.xy) {
        ReglagesXY& xy = rf.xy;
        init_comboBox12_liste1(p);
        xy.titre_x = lu.xy->x;
        xy.titre_y = lu.xy->y;
        // A combo box takes no index past its items.
        const auto index = [&](int i) { return i >= 0 && i < xy.colonnes.size() ? i : -1; };
        xy.index_x = index(lu.xy->index_x);
        xy.index_y = index(lu.xy->index_y);
        xy.choix_x = xy.index_x;
        xy.choix_y = xy.index_y;
    }
    Grille* grilles_xy[] = {&rf.xy.axes, &rf.xy.groupes, &rf.xy.droites};
    for (int i = 0; i < 3; ++i)
        if (lu.xy_tableaux[i]) remplacer_rangs(*grilles_xy[i], *lu.xy_tableaux[i], false);

    rf.garder_marques_xy = true;
    TablePoints* piper[] = {&rf.points_anions, &rf.points_losange, &rf.points_cations};
    for (int i = 0; i < 3; ++i)
        if (lu.etiquettes_piper[i]) poser_etiquettes(*piper[i], *lu.etiquettes_piper[i]);
    rf.garder_marques_xy = false;
    raz_marques_xy(p);
    rf.garder_marques_xy = true;
    // Moved XY labels only mean something on the axes they were moved on.
    if (lu.etiquettes_xy && lu.etiquettes_xy->axe_x == rf.xy.texte_x() &&
        lu.etiquettes_xy->axe_y == rf.xy.texte_y())
        poser_etiquettes(rf.points_xy, lu.etiquettes_xy->liste);
    if (lu.riverside_qualificatifs) {
        // The table keeps its size: rows beyond it are not the program's.
        std::vector<QStringList> rangs = *lu.riverside_qualificatifs;
        rangs.resize(std::min(rangs.size(), static_cast<size_t>(rf.riverside.qualificatifs.RowCount())));
        remplacer_rangs(rf.riverside.qualificatifs, rangs, false);
    }
}

void fin_ouverture(Projet& p, TableauLu comment)
{
    // The table is the file's until the run replaces a value read: the run says so.
    liens_lecture().lecture_reecrite = false;
    if (liens_lecture().calcul_apres_lecture) liens_lecture().calcul_apres_lecture();
    init_comboBox12_liste1(p);
    if (liens_lecture().tableau_lu) liens_lecture().tableau_lu(comment);
}

// The file's bytes are freed once its rows are read: they do not stay beside
// the table through the chemistry run.
QString ouvrir_lignes(Projet& p, Lignes lignes, bool complet)
{
    const bool en_tete_1 = !lignes.isEmpty() && lignes[0].startsWith(entete_projet);
    const bool en_tete_3 = lignes.size() > 2 && lignes[2].startsWith(entete_projet);
    if (!en_tete_1 && !en_tete_3) return erreur_en_tete();
    const bool ancien = lignes[0].startsWith(entete_ancien);
    try {
        // A stop asked while the file was parsed leaves the table as it was.
        if (ancien) {
            std::vector<LigneTexte> rangs = lire_ancien_format(lignes);
            lignes = Lignes();
            if (arret_entendu()) throw LectureArretee{};
            limiter_rangs(rangs, nb_max_analyses);
            remplacer_tableau(p, std::move(rangs));
        } else {
            ProjetLu lu = lire_sections(lignes, p.reglages);
            lignes = Lignes();
            if (arret_entendu()) throw LectureArretee{};
            limiter_rangs(lu.donnees, nb_max_analyses);
            remplacer_tableau(p, std::move(lu.donnees));
            if (complet) appliquer_reglages(p, lu);
        }
    } catch (const ErreurFichier& e) {
        return e.texte;
    }
    // The lists a file holds may predate a sort or a deletion: the columns are the truth.
    reconstruire_eaux_schoeller(p);
    reconstruire_eaux_stiff(p);
    const bool reglages = complet && !ancien;
    fin_ouverture(p, reglages ? TableauLu::projet : TableauLu::nouveau);
    return {};
}

QString message_illisible(const QString& nom, const QString& raison)
{
    return ww(1378).arg(nom, raison) + QLatin1Char('\n') + ww(1379);
}

QString nom_sans_guillemets(QString nom)
{
    if (nom.startsWith(QLatin1Char('"'))) nom.remove(0, 1);
    if (nom.endsWith(QLatin1Char('"'))) nom.chop(1);
    return nom;
}

bool est_texte(const QString& nom)
{
    const QString s = QFileInfo(nom).suffix().toLower();
    return s == QLatin1String("txt") || s == QLatin1String("csv");
}

QString lire_lignes(QIODevice& source, Lignes& lignes)
{
    LectureLignes lu = lire_lignes_octets(source);
    if (!lu.ok) return lu.erreur;
    lignes = std::move(lu.lignes);
    return {};
}

QString ecrire_texte(QIODevice& sortie, const QString& texte)
{
    const QByteArray octets = encoder_texte(texte);
    if (sortie.write(octets) != octets.size())
        return sortie.errorString().isEmpty() ? ww(1380) : sortie.errorString();
    return {};
}

QString texte_liste_colonnes(const Grille& grille, int n)
{
    Ecrivain e;
    e.ligne(n);
    e.ligne(grille.ColCount());
    e.ligne(grille.RowCount());
    e.lignes_grille(grille);
    return e.texte;
}

} // namespace

void installer_tableau_lu(Projet& p, const QString& nom, std::vector<LigneTexte> rangs)
{
    LectureEnCours lecture(nom);
    remplacer_tableau(p, std::move(rangs));
    reconstruire_eaux_schoeller(p);
    reconstruire_eaux_stiff(p);
    fin_ouverture(p, TableauLu::nouveau);
}

QString message_pas_vellarin(const QString& nom, int variante)
{
    return ww(1381).arg(nom) + QStringLiteral(" \n\r") +
           ww(1382).arg(variante == 1 ? QStringLiteral("n,Nom,Libellé,Groupe...(1)")
                                      : QStringLiteral("n,Nom,Libellé...(2)"));
}

namespace {

// The sections that follow the analysis table.
QString texte_apres_donnees(const Projet& p)
{
    const Tableau& t = p.tableau;
    const ReglagesFenetres& rf = p.reglages;
    Ecrivain e;
    e.grille(m_legendes, t.legende);
    e.section(m_piper, 4);
    for (const QString* s :
         {&rf.piper.titre, &rf.piper.titre2, &rf.piper.titre_cations, &rf.piper.titre_anions})
        e.ligne(une_ligne(*s));
    e.grille(m_piper_tableau, rf.piper.groupes);
    e.section(m_couleurs, 30);
    for (int g = 1; g <= 30; ++g) {
        e.ligne(rf.couleurs_groupes[g].fond);
        e.ligne(rf.couleurs_groupes[g].bord);
    }
    // The lists are written as the columns give them now: a sort or a
    // deletion since they were last rebuilt does not reach the file.
    std::array<EauSelection, 26> eaux_schoeller;
    const int nb_eaux_schoeller = lister_eaux_schoeller(t.analyses, eaux_schoeller);
    std::array<EauSelection, 41> eaux_stiff;
    const int nb_eaux_stiff = lister_eaux_stiff(t.analyses, eaux_stiff);
    e.section(m_schoeller, 1);
    e.ligne(une_ligne(rf.schoeller.lieu));
    e.grille(m_schoeller_tableau, rf.schoeller.styles);
    for (int i = 1; i <= 25; ++i) {
        e.ligne(une_ligne(eaux_schoeller[i].texte));
        e.ligne(eaux_schoeller[i].ligne);
    }
    e.ligne(nb_eaux_schoeller);
    e.section(m_stiff, 5);
    e.ligne(une_ligne(rf.stiff.lieu));
    for (Couleur c : {rf.stiff.couleur_contour, rf.stiff.couleur_remplissage, rf.stiff.couleur_cadres,
                      rf.stiff.couleur_noms})
        e.ligne(c);
    e.section(m_stiff_tableau, 40);
    for (int i = 1; i <= 40; ++i) {
        e.ligne(une_ligne(eaux_stiff[i].texte));
        e.ligne(eaux_stiff[i].ligne);
    }
    e.ligne(nb_eaux_stiff);
    e.section(m_xy, 4);
    e.ligne(une_ligne(rf.xy.titre_x));
    e.ligne(une_ligne(rf.xy.titre_y));
    e.ligne(rf.xy.index_x);
    e.ligne(rf.xy.index_y);
    e.grille(m_xy_1, rf.xy.axes);
    e.grille(m_xy_2, rf.xy.groupes);
    e.grille(m_xy_3, rf.xy.droites);
    const std::pair<const QString*, const TablePoints*> piper[] = {
        {&m_etiq_A, &rf.points_anions}, {&m_etiq_L, &rf.points_losange}, {&m_etiq_C, &rf.points_cations}};
    for (auto [m, p] : piper) {
        e.section(*m, nb_deplacees(*p));
        e.etiquettes(*p);
    }
    e.section(m_etiq_xy, nb_deplacees(rf.points_xy));
    e.ligne(une_ligne(rf.xy.texte_x()));
    e.ligne(une_ligne(rf.xy.texte_y()));
    e.etiquettes(rf.points_xy);
    e.grille(m_riverside_qualificatifs, rf.riverside.qualificatifs);
    e.ligne(m_fin);
    return e.texte;
}

// The bytes of a block of rows, written through a pointer: a big table has a
// million fields, and a QByteArray checks its sharing at each append.
class Octets {
public:
    explicit Octets(QByteArray& o) : o_(o), n_(o.size())
    {
        o_.resize(std::max(o_.capacity(), n_ + 4096));
        base_ = o_.data();
    }
    ~Octets() { o_.resize(n_); }
    Octets(const Octets&) = delete;
    Octets& operator=(const Octets&) = delete;
    // Room for k bytes at the end; avancer(p) then keeps what was written up to p.
    char* place(qsizetype k)
    {
        if (n_ + k > o_.size()) {
            o_.resize(std::max(2 * o_.size(), n_ + k));
            base_ = o_.data();
        }
        return base_ + n_;
    }
    void avancer(const char* p) { n_ = p - base_; }
    void ajouter(char c) { *place(1) = c, ++n_; }
    void ajouter(const QByteArray& b)
    {
        std::memcpy(place(b.size()), b.constData(), static_cast<size_t>(b.size()));
        n_ += b.size();
    }

private:
    QByteArray& o_;
    qsizetype n_;
    char* base_;
};

// A field of a row as comma text, in bytes (Windows-1252 unless utf8), as
// ajouter_ligne_grille writes it; false when a character does not fit
// Windows-1252.
bool ajouter_champ_octets(Octets& o, QStringView t, bool utf8)
{
    // One pass without branches over the field (the compiler makes it wide),
    // then a plain narrowing copy unless a quote must be doubled.
    const char16_t* const p = t.utf16();
    const qsizetype n = t.size();
    bool entourer = false, guillemet = false, ascii = true;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = p[i];
        entourer |= (u <= u' ') | (u == u',');
        guillemet |= u == u'"';
        ascii &= u < 0x80;
    }
    entourer |= guillemet;
    if (!ascii) {
        QString f;
        if (entourer) f += QLatin1Char('"');
        for (QChar c : t) {
            if (entourer && c == QLatin1Char('"')) f += c;
            f += entourer && (c == QLatin1Char('\n') || c == QLatin1Char('\r')) ? QLatin1Char(' ') : c;
        }
        if (entourer) f += QLatin1Char('"');
        if (utf8) {
            o.ajouter(f.toUtf8());
            return true;
        }
        QByteArray b;
        if (!ajouter_cp1252(b, f)) return false;
        o.ajouter(b);
        return true;
    }
    char* d = o.place(2 * n + 2);
    if (!entourer) {
        for (qsizetype i = 0; i < n; ++i)
            d[i] = static_cast<char>(p[i]);
        d += n;
    } else if (!guillemet) {
        *d++ = '"';
        for (qsizetype i = 0; i < n; ++i) {
            const auto u = static_cast<char>(p[i]);
            d[i] = ((u == '\n') | (u == '\r')) ? ' ' : u;
        }
        d += n;
        *d++ = '"';
    } else {
        *d++ = '"';
        for (qsizetype i = 0; i < n; ++i) {
            const auto u = static_cast<char>(p[i]);
            if (u == '"') *d++ = '"';
            *d++ = u == '\n' || u == '\r' ? ' ' : u;
        }
        *d++ = '"';
    }
    o.avancer(d);
    return true;
}

// Rows [a, b) of the grid in bytes, line ends included; false when a
// character does not fit Windows-1252.
bool octets_lignes(QByteArray& sortie, const Grille& g, int a, int b, bool utf8)
{
    Octets o(sortie);
    QString tampon;
    for (int r = a; r < b; ++r) {
        const LigneTexte* l = g.ligne(r);
        if (g.ColCount() == 1 && g.estVide(0, r)) {
            char* d = o.place(4);
            // NOLINTNEXTLINE(bugprone-not-null-terminated-result): bytes of the file, no C string
            std::memcpy(d, "\"\"\r\n", 4);
            o.avancer(d + 4);
            continue;
        }
        for (int c = 0; c < g.ColCount(); ++c) {
            if (c > 0) o.ajouter(',');
            if (c >= l->nb_champs()) continue;
            QStringView t = l->champ(c);
            if (l->calculee(c)) {
                // The text is made here, not kept: the row stays as it is.
                tampon.resize(0);
                calculee::etendre(t, tampon);
                t = tampon;
            }
            if (!ajouter_champ_octets(o, t, utf8)) return false;
        }
        o.ajouter('\r');
        o.ajouter('\n');
    }
    return true;
}

// The project file written in one pass: the analysis table's rows go from the
// grid to bytes, a block of rows on each core, and to the device a few blocks
// at a time. Windows-1252 is tried first; a character it lacks makes the
// file start again in UTF-8 (never shorter, so it covers what was written).
QString ecrire_vrn(const Projet& p, QIODevice& sortie)
{
    const Grille& g = p.tableau.analyses;
    const QString suite = texte_apres_donnees(p);
    const QByteArray tete = m_donnees.toLatin1() + "\r\n" + QByteArray::number(g.RowCount()) + "\r\n";
    const bool relisible = !sortie.isSequential();
    const qint64 debut = relisible ? sortie.pos() : 0;
    const int lignes = g.RowCount();
    constexpr int lignes_bloc = 128;
    const int blocs = (lignes + lignes_bloc - 1) / lignes_bloc;
    const int fils = std::max(1, QThread::idealThreadCount());
    const int fenetre = fils * 2;

    // A device that cannot go back gets the file once it is known to fit.
    QByteArray garde;
    auto ecrire = [&](const QByteArray& o) {
        if (!relisible) {
            garde += o;
            return true;
        }
        return sortie.write(o) == o.size();
    };
    auto erreur = [&] { return sortie.errorString().isEmpty() ? ww(1380) : sortie.errorString(); };

    for (const bool utf8 : {false, true}) {
        if (utf8) {
            garde.clear();
            if (relisible && !sortie.seek(debut)) return erreur();
        }
        if (!ecrire(tete)) return erreur();
        bool tient = true, ecrit = true;
        // Blocks are made by every thread, this one included, at most
        // `fenetre` ahead of the last one written; this one writes them in
        // their order as they come. No thread waits for a whole round.
        std::vector<QByteArray> sorties(static_cast<size_t>(fenetre));
        std::vector<char> etats(static_cast<size_t>(fenetre)); // 0 to make, 1 made, 2 does not fit
        std::mutex verrou;
        std::condition_variable signal;
        int prochain = 0, ecrits = 0, actifs = 0;
        bool fini = false;
        auto prendre = [&] {
            return fini || prochain >= blocs || prochain >= ecrits + fenetre ? -1 : prochain++;
        };
        auto faire = [&](int k) {
            QByteArray& o = sorties[static_cast<size_t>(k % fenetre)];
            o.resize(0);
            o.reserve(static_cast<qsizetype>(lignes_bloc) * g.ColCount() * 24);
            const int a = k * lignes_bloc;
            return octets_lignes(o, g, a, std::min(lignes, a + lignes_bloc), utf8) ? char(1) : char(2);
        };
        // Threads kept from one save to the next.
        static QThreadPool* const pool = [fils] {
            auto* p = new QThreadPool;
            p->setMaxThreadCount(fils);
            return p;
        }();
        std::unique_lock<std::mutex> garde_verrou(verrou);
        for (int i = 1; i < std::min(fils, blocs); ++i) {
            ++actifs;
            pool->start([&] {
                tas_du_fil_en_grandes_pages();
                std::unique_lock<std::mutex> v(verrou);
                for (;;) {
                    signal.wait(v, [&] { return fini || prochain >= blocs || prochain < ecrits + fenetre; });
                    const int k = prendre();
                    if (k < 0) break;
                    v.unlock();
                    const char e = faire(k);
                    v.lock();
                    etats[static_cast<size_t>(k % fenetre)] = e;
                    signal.notify_all();
                }
                --actifs;
                signal.notify_all();
            });
        }
        while (ecrits < blocs) {
            const auto s = static_cast<size_t>(ecrits % fenetre);
            if (etats[s]) {
                if (etats[s] == 2) {
                    tient = false;
                    break;
                }
                garde_verrou.unlock();
                ecrit = ecrire(sorties[s]);
                garde_verrou.lock();
                if (!ecrit) break;
                etats[s] = 0;
                ++ecrits;
                signal.notify_all();
                continue;
            }
            if (const int k = prendre(); k >= 0) {
                garde_verrou.unlock();
                const char e = faire(k);
                garde_verrou.lock();
                etats[static_cast<size_t>(k % fenetre)] = e;
                continue;
            }
            signal.wait(garde_verrou);
        }
        fini = true;
        signal.notify_all();
        signal.wait(garde_verrou, [&] { return actifs == 0; });
        garde_verrou.unlock();
        if (!ecrit) return erreur();
        if (!tient) continue;
        QByteArray fin;
        if (utf8)
            fin = suite.toUtf8();
        else if (!ajouter_cp1252(fin, suite))
            continue;
        if (!ecrire(fin)) return erreur();
        if (!relisible && sortie.write(garde) != garde.size()) return erreur();
        return {};
    }
    return {};
}

} // namespace

QString texte_vrn(const Projet& p)
{
    Ecrivain e;
    e.grille(m_donnees, p.tableau.analyses);
    return e.texte + texte_apres_donnees(p);
}

QString enregistrer_vrn(const Projet& p, QIODevice& sortie)
{
    return ecrire_vrn(p, sortie);
}

QString enregistrer_vrn(const Projet& p, const QString& nom)
{
    return enregistrer_fichier(nom, [&p](QIODevice& f) { return ecrire_vrn(p, f); });
}

QString ouvrir_vrn(Projet& p, QIODevice& source, bool complet)
{
    liens_lecture().debut_lecture = QDateTime::currentDateTime();
    Lignes lignes;
    QString e = lire_lignes(source, lignes);
    if (!e.isEmpty()) return e;
    try {
        return ouvrir_lignes(p, std::move(lignes), complet);
    } catch (const LectureArretee&) {
        return ww(1760);
    }
}

bool ouvrir_vrn(Projet& p, const QString& nom_donne, bool complet)
{
    liens_lecture().debut_lecture = QDateTime::currentDateTime();
    if (QFileInfo(nom_donne).fileName() == QLatin1String("z_exe.vrn")) return false;
    const QString nom = nom_sans_guillemets(nom_donne);
    if (!QFileInfo::exists(nom)) {
        invite().afficher(ww(1383).arg(nom) + QStringLiteral(" \n ") + ww(1384) + QStringLiteral("\n  ") +
                          ww(1385));
        return false;
    }
    if (est_texte(nom)) {
        if (liens_lecture().import_texte) return liens_lecture().import_texte(nom);
        invite().afficher(ww(1386).arg(nom));
        return false;
    }
    QFile f(nom);
    if (!f.open(QIODevice::ReadOnly)) {
        invite().afficher(ww(1387).arg(nom) + QLatin1Char(' ') + f.errorString());
        return false;
    }
    Lignes lignes;
    QString e = lire_lignes(f, lignes);
    if (e.isEmpty()) {
        const bool en_tete = (!lignes.isEmpty() && lignes[0].startsWith(entete_projet)) ||
                             (lignes.size() > 2 && lignes[2].startsWith(entete_projet));
        if (!en_tete) {
            invite().afficher(message_pas_vellarin(nom, 2));
            return false;
        }
        LectureEnCours lecture(nom);
        try {
            e = ouvrir_lignes(p, std::move(lignes), complet);
        } catch (const LectureArretee&) {
            return false;
        }
    }
    if (!e.isEmpty()) {
        invite().afficher(message_illisible(nom, e));
        return false;
    }
    signaler_laissees(nom);
    return true;
}

QString lire_fichier_virgules(Projet& p, QIODevice& source)
{
    p.reglages.garder_marques_xy = false;
    Lignes lignes;
    QString e = lire_lignes(source, lignes);
    if (!e.isEmpty()) return e;
    std::vector<QStringList> rangs;
    QStringList entetes;
    if (!lignes.isEmpty() && lignes[0].contains(entete_projet)) {
        entetes = lire_texte_virgules(lignes[0]);
        for (qsizetype i = 1; i < lignes.size(); ++i) {
            if (lignes.octets(i) == "~") break;
            if (!lignes.octets(i).isEmpty()) rangs.push_back(lire_texte_virgules(lignes[i]));
        }
    } else if (lignes.size() > 2 && lignes[2].startsWith(entete_projet)) {
        // A sectioned project file lends its analyses the same way.
        try {
            for (const LigneTexte& l : lire_sections(lignes, p.reglages).donnees) {
                QStringList champs;
                for (int c = 0; c < l.nb_champs(); ++c)
                    champs.append(l.champ(c).toString());
                rangs.push_back(champs);
            }
        } catch (const ErreurFichier& e) {
            return e.texte;
        }
        entetes = rangs.front();
        rangs.erase(rangs.begin());
    } else {
        return erreur_en_tete();
    }
    // The rows are appended: only as many as the table has room for.
    rangs.insert(rangs.begin(), entetes);
    limiter_rangs(rangs, nb_max_analyses - p.nb_analyse);
    rangs.erase(rangs.begin());
    Grille& g = p.tableau.analyses;
    // Where each column of the table stands in the file; the last column too.
    std::vector<qsizetype> place(static_cast<size_t>(g.ColCount()), -1);
    for (int c = 1; c < g.ColCount(); ++c) {
        const QString nom = g.Cells(c, 0);
        for (qsizetype k = 0; k < entetes.size(); ++k)
            if (entetes[k].compare(nom, Qt::CaseInsensitive) == 0) {
                place[static_cast<size_t>(c)] = k;
                break;
            }
    }
    const int col_n = indice_grid(g, QStringLiteral("n"));
    {
        Grille::Lot lot(g);
        g.setRowCount(p.nb_analyse + 1 + static_cast<int>(rangs.size()));
        for (const QStringList& champs : rangs) {
            ++p.nb_analyse;
            for (int c = 1; c < g.ColCount(); ++c)
                if (place[static_cast<size_t>(c)] >= 0)
                    g.setCells(c, p.nb_analyse, champs.value(place[static_cast<size_t>(c)]));
            if (col_n >= 0) g.setCells(col_n, p.nb_analyse, QString::number(p.nb_analyse));
        }
        g.setRowCount(p.nb_analyse + 1);
    }
    if (liens_lecture().calcul_apres_lecture) liens_lecture().calcul_apres_lecture();
    if (liens_lecture().tableau_lu) liens_lecture().tableau_lu(TableauLu::ajout);
    return {};
}

bool lire_fichier_virgules(Projet& p, const QString& nom_donne)
{
    const QString nom = nom_sans_guillemets(nom_donne);
    QFile f(nom);
    if (!f.open(QIODevice::ReadOnly)) {
        invite().afficher(ww(1387).arg(nom) + QLatin1Char(' ') + f.errorString());
        return false;
    }
    QString e;
    {
        LectureEnCours lecture(nom);
        e = lire_fichier_virgules(p, f);
    }
    if (e.isEmpty()) {
        signaler_laissees(nom);
        return true;
    }
    if (e == erreur_en_tete())
        invite().afficher(message_pas_vellarin(nom, 1));
    else
        invite().afficher(message_illisible(nom, e));
    return false;
}

QString enregistrer_liste_colonnes(const Grille& grille, QIODevice& sortie, int n)
{
    return ecrire_texte(sortie, texte_liste_colonnes(grille, n));
}

QString enregistrer_liste_colonnes(const Grille& grille, const QString& fichier, int n)
{
    return ecrire_fichier_texte(fichier, texte_liste_colonnes(grille, n));
}

QString lire_liste_colonnes(const Tableau& t, Grille& cible, Grille& grille, QIODevice& source, int& nb,
                            int& n)
{
    Lignes lignes;
    QString e = lire_lignes(source, lignes);
    if (!e.isEmpty()) return e;
    Lecteur l(lignes);
    l.section_en_cours = QStringLiteral(".dls");
    int colonnes = 0;
    std::vector<QStringList> rangs;
    int premier = 0;
    try {
        premier = static_cast<int>(l.nombre());
        colonnes = static_cast<int>(l.nombre(0, 100000));
        rangs = l.rangs(static_cast<int>(l.nombre(0, 100000)));
    } catch (const ErreurFichier& err) {
        return err.texte;
    }
    // The declared count is only a claim: the list is as wide as its widest row.
    qsizetype large = 0;
    for (const QStringList& r : rangs)
        large = std::max(large, r.size());
    colonnes = std::min(colonnes, static_cast<int>(large));
    n = premier;
    {
        Grille::Lot lot(grille);
        grille.setColCount(colonnes);
        remplacer_rangs(grille, rangs, true);
    }
    nb = 0;
    if (grille.RowCount() < 2) return {};
    for (int c = 0; c < grille.ColCount(); ++c) {
        if (trim_gauche_droite(grille.Cells(c, 1)) != QLatin1String("x")) continue;
        const QString nom = grille.Cells(c, 0);
        if (!colonne_existe(t.analyses, nom)) continue;
        cible.setCells(t.analyses.colonneEntete(vue_trim(nom)), 1, QStringLiteral("x"));
        ++nb;
    }
    return {};
}

QString lire_liste_colonnes(const Tableau& t, Grille& cible, Grille& grille, const QString& fichier, int& nb,
                            int& n)
{
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly)) return f.errorString();
    return lire_liste_colonnes(t, cible, grille, f, nb, n);
}
