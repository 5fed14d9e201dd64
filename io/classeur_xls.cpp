// .xls workbooks (Excel 97-2003) read with FreeXL. FreeXL leaves out the
// cells that hold a formula and reads booleans as numbers, if at all; the
// formula results, booleans and errors are taken from the file's records here,
// so that such a cell is never read as empty.
#include "io/classeur_interne.h"

#include "platform/bibliotheque.h"
#include "platform/dossiers.h"
#include "platform/processus_serveur.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <freexl.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstring>
#include <optional>

namespace classeur {

namespace {

// ---- the compound file that holds the workbook stream

quint16 u16(const QByteArray& b, qsizetype i)
{
    return static_cast<quint16>(static_cast<uchar>(b[i]) | static_cast<uchar>(b[i + 1]) << 8);
}

quint32 u32(const QByteArray& b, qsizetype i)
{
    return u16(b, i) | static_cast<quint32>(u16(b, i + 2)) << 16;
}

class FichierComposite {
public:
    explicit FichierComposite(QByteArray octets) : f_(std::move(octets)) {}

    // The named stream of the root storage; nullopt when absent or broken.
    std::optional<QByteArray> flux(const QString& nom) const
    {
        if (f_.size() < 512) return std::nullopt;
        const int decalage = u16(f_, 0x1E);
        const int decalage_mini = u16(f_, 0x20);
        if (decalage < 7 || decalage > 16 || decalage_mini > decalage) return std::nullopt;
        taille_secteur_ = 1 << decalage;
        taille_mini_ = 1 << decalage_mini;
        if (!lire_fat()) return std::nullopt;
        const QByteArray repertoire = chaine(u32(f_, 0x30), fat_, taille_secteur_, nullptr);
        const quint32 seuil = u32(f_, 0x38);
        QByteArray racine;
        bool racine_lue = false;
        for (qsizetype e = 0; e + 128 <= repertoire.size(); e += 128) {
            const int longueur = u16(repertoire, e + 0x40);
            const int type = static_cast<uchar>(repertoire[e + 0x42]);
            const quint32 debut = u32(repertoire, e + 0x74);
            const quint32 taille = u32(repertoire, e + 0x78);
            if (type == 5) { // root: holds the small streams
                racine = chaine(debut, fat_, taille_secteur_, nullptr).left(taille);
                racine_lue = true;
                continue;
            }
            if (type != 2 || longueur < 2 || longueur > 64) continue;
            const QString n = QString::fromUtf16(
                reinterpret_cast<const char16_t*>(repertoire.constData() + e), longueur / 2 - 1);
            if (n.compare(nom, Qt::CaseInsensitive) != 0) continue;
            if (taille >= seuil) return chaine(debut, fat_, taille_secteur_, nullptr).left(taille);
            if (!racine_lue || !lire_mini_fat()) return std::nullopt;
            return chaine(debut, mini_fat_, taille_mini_, &racine).left(taille);
        }
        return std::nullopt;
    }

    bool contient(const QString& nom) const { return flux(nom).has_value(); }

    // What the header states fits in the file. The library that reads the
    // workbook trusts it, and builds gigabytes for minutes from a few
    // kilobytes that claim a long list of table sectors.
    bool coherent() const
    {
        if (f_.size() < 512 || u16(f_, 0x20) != 6) return false;
        const int decalage = u16(f_, 0x1E);
        if (decalage != 9 && decalage != 12) return false;
        taille_secteur_ = 1 << decalage;
        const quint32 nb = nb_secteurs();
        const quint32 nb_fat = u32(f_, 0x2C), nb_difat = u32(f_, 0x48);
        if (nb_fat > nb || nb_difat > nb || nb_fat > 109 + nb_difat * (taille_secteur_ / 4 - 1)) return false;
        // The list goes through nb_difat sectors of the file, each once.
        std::vector<bool> vus(nb);
        quint32 s = u32(f_, 0x44);
        for (quint32 k = 0; k < nb_difat; ++k) {
            if (s >= nb || vus[s]) return false;
            vus[s] = true;
            s = u32(secteur(s), taille_secteur_ - 4);
        }
        return true;
    }

private:
    // Sectors after the header: every table and chain is bounded by them.
    quint32 nb_secteurs() const
    {
        return static_cast<quint32>(std::max<qint64>(0, f_.size() / taille_secteur_ - 1));
    }

    QByteArray secteur(quint32 n) const
    {
        const qint64 debut = (static_cast<qint64>(n) + 1) * taille_secteur_;
        if (debut + taille_secteur_ > f_.size()) return {};
        return f_.mid(debut, taille_secteur_);
    }

    // The sectors of a chain joined; a loop or a sector outside the file ends it.
    QByteArray chaine(quint32 n, const std::vector<quint32>& table, int taille, const QByteArray* mini) const
    {
        QByteArray r;
        std::vector<bool> vus(table.size());
        while (n < table.size() && !vus[n]) {
            if (mini) {
                const qint64 debut = static_cast<qint64>(n) * taille;
                if (debut + taille > mini->size()) break;
                r += mini->mid(debut, taille);
            } else {
                const QByteArray s = secteur(n);
                if (s.isEmpty()) break;
                r += s;
            }
            const quint32 suivant = table[n];
            vus[n] = true;
            n = suivant;
        }
        return r;
    }

    bool lire_fat() const
    {
        // A file holds no more table sectors than sectors: a table listed
        // twice, or a list that loops, would make the table grow without end.
        // Only as many as the header counts: the rest of its list is not read.
        const quint32 nb = std::min(nb_secteurs(), u32(f_, 0x2C));
        std::vector<quint32> secteurs_fat;
        for (int i = 0; i < 109 && secteurs_fat.size() < nb; ++i) {
            const quint32 s = u32(f_, 0x4C + 4 * i);
            if (s < 0xFFFFFFFA) secteurs_fat.push_back(s);
        }
        std::vector<bool> vus(nb_secteurs());
        for (quint32 difat = u32(f_, 0x44); difat < vus.size() && !vus[difat] && secteurs_fat.size() < nb;) {
            vus[difat] = true;
            const QByteArray s = secteur(difat);
            if (s.isEmpty()) return false;
            for (int i = 0; i + 4 < taille_secteur_ && secteurs_fat.size() < nb; i += 4)
                if (const quint32 v = u32(s, i); v < 0xFFFFFFFA) secteurs_fat.push_back(v);
            difat = u32(s, taille_secteur_ - 4);
        }
        fat_.clear();
        for (quint32 s : secteurs_fat) {
            const QByteArray b = secteur(s);
            if (b.isEmpty()) return false;
            for (int i = 0; i < taille_secteur_; i += 4)
                fat_.push_back(u32(b, i));
        }
        return !fat_.empty();
    }

    bool lire_mini_fat() const
    {
        const QByteArray b = chaine(u32(f_, 0x3C), fat_, taille_secteur_, nullptr);
        mini_fat_.clear();
        for (qsizetype i = 0; i + 4 <= b.size(); i += 4)
            mini_fat_.push_back(u32(b, i));
        return true;
    }

    QByteArray f_;
    mutable int taille_secteur_ = 512, taille_mini_ = 64;
    mutable std::vector<quint32> fat_, mini_fat_;
};

// ---- the workbook stream's records

struct Enregistrement {
    quint16 type = 0;
    QByteArray donnees;
};

class Enregistrements {
public:
    Enregistrements(const QByteArray& flux, qsizetype debut) : f_(flux), pos_(debut) {}
    bool suivant(Enregistrement& e)
    {
        if (pos_ + 4 > f_.size()) return false;
        e.type = u16(f_, pos_);
        const quint16 taille = u16(f_, pos_ + 2);
        if (pos_ + 4 + taille > f_.size()) return false;
        e.donnees = f_.mid(pos_ + 4, taille);
        pos_ += 4 + taille;
        return true;
    }
    // The next record when it continues the current one.
    bool continuation(QByteArray& donnees)
    {
        if (pos_ + 4 > f_.size() || u16(f_, pos_) != 0x003C) return false;
        Enregistrement e;
        if (!suivant(e)) return false;
        donnees = e.donnees;
        return true;
    }

private:
    const QByteArray& f_;
    qsizetype pos_;
};

// A BIFF8 string of n characters from b at i, continued on the next records when needed.
QString lire_chaine(QByteArray b, qsizetype i, int n, Enregistrements& suite)
{
    if (i >= b.size()) return {};
    quint8 options = static_cast<quint8>(b[i++]);
    if (options & 0x08) i += 2; // rich-text runs count
    if (options & 0x04) i += 4; // extended data size
    QString s;
    while (n > 0) {
        const bool large = options & 0x01;
        while (n > 0 && i + (large ? 2 : 1) <= b.size()) {
            s += QChar(large ? u16(b, i) : static_cast<char16_t>(static_cast<uchar>(b[i])));
            i += large ? 2 : 1;
            --n;
        }
        if (n == 0 || !suite.continuation(b) || b.isEmpty()) break;
        // A continued string restates whether its characters are one or two bytes.
        options = static_cast<quint8>(b[0]);
        i = 1;
    }
    return s;
}

QString texte_erreur(quint8 code)
{
    switch (code) {
    case 0x00:
        return QStringLiteral("#NULL!");
    case 0x07:
        return QStringLiteral("#DIV/0!");
    case 0x0F:
        return QStringLiteral("#VALUE!");
    case 0x17:
        return QStringLiteral("#REF!");
    case 0x1D:
        return QStringLiteral("#NAME?");
    case 0x24:
        return QStringLiteral("#NUM!");
    case 0x2A:
        return QStringLiteral("#N/A");
    default:
        return illisible();
    }
}

struct FeuilleBiff {
    QString nom;
    quint32 position = 0;
};

struct ClasseurBiff {
    std::vector<FeuilleBiff> feuilles; // worksheets, in order
    std::vector<bool> dates;           // per cell format
    bool base1904 = false;
};

// The global records: sheets, cell formats and the calendar; false for what
// is not a plain BIFF8 workbook.
bool lire_globaux(const QByteArray& flux, ClasseurBiff& c)
{
    Enregistrements recs(flux, 0);
    Enregistrement e;
    if (!recs.suivant(e) || e.type != 0x0809 || e.donnees.size() < 2 || u16(e.donnees, 0) != 0x0600)
        return false;
    QHash<int, bool> formats;
    std::vector<int> numeros;
    while (recs.suivant(e)) {
        const QByteArray& d = e.donnees;
        switch (e.type) {
        case 0x000A: { // end of the globals
            for (int n : numeros)
                c.dates.push_back(formats.contains(n) ? formats.value(n) : format_numero_est_date(n));
            return true;
        }
        case 0x002F: // encrypted
            return false;
        case 0x0022:
            if (d.size() >= 2) c.base1904 = u16(d, 0) == 1;
            break;
        case 0x0085: // sheet: position, state, kind, name
            if (d.size() >= 8 && static_cast<uchar>(d[5]) == 0) {
                const int n = static_cast<uchar>(d[6]);
                c.feuilles.push_back({lire_chaine(d, 7, n, recs), u32(d, 0)});
            }
            break;
        case 0x041E: // number format
            if (d.size() >= 5)
                formats.insert(u16(d, 0), code_format_est_date(lire_chaine(d, 4, u16(d, 2), recs)));
            break;
        case 0x00E0: // cell format
            if (d.size() >= 4) numeros.push_back(u16(d, 2));
            break;
        default:
            break;
        }
    }
    return false;
}

// Formula results, booleans and errors of the sheet at position.
void lire_formules(const QByteArray& flux, const ClasseurBiff& c, quint32 position, FeuilleClasseur& feuille)
{
    Enregistrements recs(flux, position);
    Enregistrement e;
    if (!recs.suivant(e) || e.type != 0x0809) return;
    int ligne_chaine = -1, colonne_chaine = -1; // a string result comes in the next record
    while (recs.suivant(e)) {
        const QByteArray& d = e.donnees;
        if (e.type == 0x000A) return;
        if (e.type == 0x0006 && d.size() >= 14) {
            const int ligne = u16(d, 0) + 1, colonne = u16(d, 2) + 1, format = u16(d, 4);
            ligne_chaine = -1;
            if (static_cast<uchar>(d[12]) == 0xFF && static_cast<uchar>(d[13]) == 0xFF) {
                switch (static_cast<uchar>(d[6])) {
                case 0:
                    ligne_chaine = ligne;
                    colonne_chaine = colonne;
                    break;
                case 1:
                    feuille.poser(ligne, colonne, texte_vrai_faux(d[8] != 0));
                    break;
                case 2:
                    feuille.poser(ligne, colonne, texte_erreur(static_cast<quint8>(d[8])));
                    break;
                default: // an empty text
                    feuille.poser(ligne, colonne, QString());
                    break;
                }
            } else {
                double v;
                std::memcpy(&v, d.constData() + 6, sizeof v);
                const bool date =
                    format < static_cast<int>(c.dates.size()) && c.dates[static_cast<size_t>(format)];
                feuille.poser(ligne, colonne,
                              date && v >= 0 ? texte_serie_date(v, c.base1904) : texte_nombre(v));
            }
        } else if (e.type == 0x0207 && ligne_chaine > 0 && d.size() >= 3) {
            feuille.poser(ligne_chaine, colonne_chaine, lire_chaine(d, 2, u16(d, 0), recs));
            ligne_chaine = -1;
        } else if (e.type == 0x0205 && d.size() >= 8) {
            const int ligne = u16(d, 0) + 1, colonne = u16(d, 2) + 1;
            feuille.poser(ligne, colonne,
                          d[7] ? texte_erreur(static_cast<quint8>(d[6])) : texte_vrai_faux(d[6] != 0));
        }
    }
}

QString texte_freexl(const FreeXL_CellValue& v)
{
    switch (v.type) {
    case FREEXL_CELL_INT:
        return QString::number(v.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return texte_nombre(v.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return QString::fromUtf8(v.value.text_value);
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME: {
        const QString d = texte_date_iso(QString::fromUtf8(v.value.text_value));
        return d.isEmpty() ? illisible() : d;
    }
    case FREEXL_CELL_TIME: {
        const QString t = QString::fromUtf8(v.value.text_value);
        return t.size() == 8 ? t : illisible();
    }
    default:
        return {};
    }
}

// FreeXL, loaded when the first .xls file is read: only the helper process
// reads them, and the program and its console tools need not load it at
// every start.
struct FreeXL {
    decltype(&::freexl_open) open = nullptr;
    decltype(&::freexl_close) close = nullptr;
    decltype(&::freexl_get_info) get_info = nullptr;
    decltype(&::freexl_get_worksheet_name) get_worksheet_name = nullptr;
    decltype(&::freexl_select_active_worksheet) select_active_worksheet = nullptr;
    decltype(&::freexl_worksheet_dimensions) worksheet_dimensions = nullptr;
    decltype(&::freexl_get_cell_value) get_cell_value = nullptr;
    bool chargee = false;
};

const FreeXL& freexl()
{
    static const FreeXL b = [] {
        FreeXL b;
        void* p = ouvrir_bibliotheque(VELLARIN_FREEXL_SONAME, "libfreexl.so");
        if (!p) return b;
        b.chargee = trouver_fonction(p, "freexl_open", b.open) &&
                    trouver_fonction(p, "freexl_close", b.close) &&
                    trouver_fonction(p, "freexl_get_info", b.get_info) &&
                    trouver_fonction(p, "freexl_get_worksheet_name", b.get_worksheet_name) &&
                    trouver_fonction(p, "freexl_select_active_worksheet", b.select_active_worksheet) &&
                    trouver_fonction(p, "freexl_worksheet_dimensions", b.worksheet_dimensions) &&
                    trouver_fonction(p, "freexl_get_cell_value", b.get_cell_value);
        return b;
    }();
    return b;
}

class PoigneeFreeXL {
public:
    ~PoigneeFreeXL()
    {
        if (h) freexl().close(h);
    }
    const void* h = nullptr;
};

// The file as a compound file, and what refuses it before the workbook is read.
ResultatClasseur lire_composite(const QString& chemin, std::optional<FichierComposite>& composite)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) return echec(ErreurClasseur::illisible, chemin);
    composite.emplace(f.readAll());
    if (!composite->coherent()) return echec(ErreurClasseur::contenu_invalide, QFileInfo(chemin).fileName());
    // An encrypted .xlsx is a compound file too.
    if (composite->contient(QStringLiteral("EncryptedPackage"))) return echec(ErreurClasseur::protege);
    return {};
}

} // namespace

ResultatClasseur lire_xls_direct(const QString& chemin, QStringList& noms, int numero,
                                 FeuilleClasseur* feuille)
{
    std::optional<FichierComposite> composite;
    if (ResultatClasseur r = lire_composite(chemin, composite); !r.ok()) return r;

    const FreeXL& fx = freexl();
    if (!fx.chargee) return echec(ErreurClasseur::lecteur_arrete, QStringLiteral(VELLARIN_FREEXL_SONAME));
    PoigneeFreeXL p;
    if (fx.open(QFile::encodeName(chemin).constData(), &p.h) != FREEXL_OK)
        return echec(ErreurClasseur::contenu_invalide, chemin);
    unsigned int info = 0;
    if (fx.get_info(p.h, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
        return echec(ErreurClasseur::protege);
    unsigned int nb = 0;
    if (fx.get_info(p.h, FREEXL_BIFF_SHEET_COUNT, &nb) != FREEXL_OK)
        return echec(ErreurClasseur::contenu_invalide, chemin);
    for (unsigned int i = 0; i < nb; ++i) {
        const char* nom = nullptr;
        if (fx.get_worksheet_name(p.h, static_cast<unsigned short>(i), &nom) != FREEXL_OK || !nom)
            return echec(ErreurClasseur::contenu_invalide, chemin);
        noms.append(QString::fromUtf8(nom));
    }
    if (!feuille) return {};
    if (numero < 1 || numero > noms.size())
        return echec(ErreurClasseur::feuille_absente, QString::number(numero));
    if (fx.select_active_worksheet(p.h, static_cast<unsigned short>(numero - 1)) != FREEXL_OK)
        return echec(ErreurClasseur::contenu_invalide, chemin);
    unsigned int lignes = 0;
    unsigned short colonnes = 0;
    if (fx.worksheet_dimensions(p.h, &lignes, &colonnes) != FREEXL_OK)
        return echec(ErreurClasseur::contenu_invalide, chemin);
    // A text shared by many cells is made once: a crafted file referring a
    // long text from every cell would otherwise build it again for each.
    QHash<const char*, QString> partages;
    for (unsigned int l = 0; l < lignes && l < static_cast<unsigned int>(lignes_max_classeur); ++l)
        for (unsigned short c = 0; c < colonnes; ++c) {
            FreeXL_CellValue v;
            QString texte;
            if (fx.get_cell_value(p.h, l, c, &v) != FREEXL_OK)
                texte = illisible();
            else if (v.type == FREEXL_CELL_SST_TEXT && v.value.text_value) {
                auto it = partages.find(v.value.text_value);
                if (it == partages.end()) it = partages.insert(v.value.text_value, texte_freexl(v));
                texte = *it;
            } else {
                texte = texte_freexl(v);
            }
            if (!texte.isEmpty() && !feuille->poser(static_cast<int>(l) + 1, c + 1, texte))
                return echec(ErreurClasseur::feuille_demesuree, feuille->demesuree());
        }

    const std::optional<QByteArray> flux = composite->flux(QStringLiteral("Workbook"));
    ClasseurBiff biff;
    if (flux && lire_globaux(*flux, biff)) {
        // The same sheet as FreeXL's: by name, else by rank.
        const FeuilleBiff* trouvee = nullptr;
        for (const FeuilleBiff& fb : biff.feuilles)
            if (fb.nom == noms.at(numero - 1)) {
                trouvee = &fb;
                break;
            }
        if (!trouvee && numero <= static_cast<int>(biff.feuilles.size()))
            trouvee = &biff.feuilles[static_cast<size_t>(numero - 1)];
        if (trouvee) lire_formules(*flux, biff, trouvee->position, *feuille);
    }
    return {};
}

// ---- the helper's output: one line per item, tab-separated, texts escaped
//   vellarin-lecteur-xls 1
//   N <name>                 each sheet, in order
//   C <row> <column> <text>  each filled cell of the sheet read
//   E <error> <detail>       the read failed
//   F                        the end: the output is whole

namespace {

const QByteArray entete_sortie = QByteArrayLiteral("vellarin-lecteur-xls 1\n");

void echapper(const QString& texte, QByteArray& sortie)
{
    for (const char c : texte.toUtf8()) {
        switch (c) {
        case '\\':
            sortie += "\\\\";
            break;
        case '\t':
            sortie += "\\t";
            break;
        case '\n':
            sortie += "\\n";
            break;
        case '\r':
            sortie += "\\r";
            break;
        default:
            sortie += c;
        }
    }
}

bool desechapper(QByteArrayView brut, QString& texte)
{
    QByteArray s;
    s.reserve(brut.size());
    for (qsizetype i = 0; i < brut.size(); ++i) {
        if (brut[i] != '\\') {
            s += brut[i];
            continue;
        }
        if (++i == brut.size()) return false;
        switch (brut[i]) {
        case '\\':
            s += '\\';
            break;
        case 't':
            s += '\t';
            break;
        case 'n':
            s += '\n';
            break;
        case 'r':
            s += '\r';
            break;
        default:
            return false;
        }
    }
    texte = QString::fromUtf8(s);
    return true;
}

bool entier_sortie(QByteArrayView v, int& n)
{
    const auto r = std::from_chars(v.data(), v.data() + v.size(), n);
    return r.ec == std::errc() && r.ptr == v.data() + v.size();
}

} // namespace

QByteArray sortie_lecteur_xls(const ResultatClasseur& r, const QStringList& noms,
                              const FeuilleClasseur* feuille, qsizetype taille_max)
{
    QByteArray sortie = entete_sortie;
    const auto erreur = [&](ErreurClasseur e, const QString& detail) {
        sortie = entete_sortie + "E\t" + QByteArray::number(static_cast<int>(e)) + '\t';
        echapper(detail, sortie);
        sortie += "\nF\n";
        return sortie;
    };
    if (!r.ok()) return erreur(r.erreur, r.detail);
    for (const QString& nom : noms) {
        sortie += "N\t";
        echapper(nom, sortie);
        sortie += '\n';
    }
    bool trop = false;
    if (feuille)
        feuille->parcourir([&](int ligne, int colonne, const QString& texte) {
            if (trop || (trop = sortie.size() > taille_max)) return;
            sortie += "C\t" + QByteArray::number(ligne) + '\t' + QByteArray::number(colonne) + '\t';
            echapper(texte, sortie);
            sortie += '\n';
        });
    // Texts shared by many cells are written out for each of them.
    if (trop) return erreur(ErreurClasseur::partie_demesuree, QStringLiteral("Workbook"));
    sortie += "F\n";
    return sortie;
}

ResultatClasseur lire_sortie_lecteur_xls(const QByteArray& sortie, QStringList& noms,
                                         FeuilleClasseur* feuille)
{
    ResultatClasseur tronquee = echec(ErreurClasseur::lecteur_arrete);
    if (!sortie.startsWith(entete_sortie)) return tronquee;
    qsizetype debut = entete_sortie.size();
    while (debut < sortie.size()) {
        const qsizetype fin = sortie.indexOf('\n', debut);
        if (fin < 0) return tronquee;
        const QByteArrayView ligne(sortie.constData() + debut, fin - debut);
        debut = fin + 1;
        QList<QByteArrayView> champs;
        for (qsizetype i = 0;;) {
            const qsizetype tab = ligne.indexOf('\t', i);
            champs.append(ligne.sliced(i, (tab < 0 ? ligne.size() : tab) - i));
            if (tab < 0) break;
            i = tab + 1;
        }
        const QByteArrayView genre = champs.first();
        QString texte;
        if (genre == "F" && champs.size() == 1) return debut == sortie.size() ? ResultatClasseur{} : tronquee;
        if (genre == "N" && champs.size() == 2 && desechapper(champs[1], texte)) {
            noms.append(texte);
            continue;
        }
        int a = 0, b = 0;
        if (genre == "C" && champs.size() == 4 && entier_sortie(champs[1], a) &&
            entier_sortie(champs[2], b) && desechapper(champs[3], texte)) {
            if (!feuille) return tronquee;
            if (!feuille->poser(a, b, texte))
                return echec(ErreurClasseur::feuille_demesuree, feuille->demesuree());
            continue;
        }
        if (genre == "E" && champs.size() == 3 && entier_sortie(champs[1], a) &&
            desechapper(champs[2], texte) && a > static_cast<int>(ErreurClasseur::aucune) &&
            a <= static_cast<int>(ErreurClasseur::lecteur_arrete)) {
            ResultatClasseur r = echec(static_cast<ErreurClasseur>(a), texte);
            // Only the end may follow.
            return sortie.sliced(debut) == "F\n" ? r : tronquee;
        }
        return tronquee;
    }
    return tronquee;
}

namespace {

QString& lecteur_force()
{
    static QString chemin;
    return chemin;
}

std::atomic<int> delai_force{0};

// One helper for the whole run, started at the first .xls read.
ProcessusServeur& serveur_xls()
{
    static ProcessusServeur s;
    return s;
}

} // namespace

void definir_delai_lecteur_xls(int ms)
{
    delai_force = ms;
}

QByteArray requete_lecteur_xls(const QString& chemin, int numero)
{
    QByteArray r = QByteArray::number(numero) + '\t';
    echapper(chemin, r);
    return r;
}

QByteArray repondre_lecteur_xls(const QByteArray& requete)
{
    const qsizetype tab = requete.indexOf('\t');
    int numero = 0;
    QString chemin;
    if (tab < 0 || !entier_sortie(QByteArrayView(requete).first(tab), numero) || numero < 0 ||
        !desechapper(QByteArrayView(requete).sliced(tab + 1), chemin))
        return {};
    QStringList noms;
    FeuilleClasseur feuille;
    FeuilleClasseur* lue = numero > 0 ? &feuille : nullptr;
    const ResultatClasseur r = lire_xls_direct(chemin, noms, numero, lue);
    return sortie_lecteur_xls(r, noms, lue);
}

ResultatClasseur lire_xls(const QString& chemin, QStringList& noms, int numero, FeuilleClasseur* feuille)
{
    std::optional<FichierComposite> composite;
    if (ResultatClasseur r = lire_composite(chemin, composite); !r.ok()) return r;
    // Nothing for the helper to read: no need to ask it.
    if (!composite->contient(QStringLiteral("Workbook")) && !composite->contient(QStringLiteral("Book")))
        return echec(ErreurClasseur::contenu_invalide, QFileInfo(chemin).fileName());

    const QString programme = lecteur_xls();
    const int delai = delai_force > 0 ? delai_force.load() : delai_lecteur_xls_ms;
    // The output is bounded as a part is: a helper gone astray is stopped.
    ProcessusServeur::Reponse reponse;
    if (!serveur_xls().demander(programme, {QStringLiteral("--serveur")},
                                requete_lecteur_xls(chemin, feuille ? numero : 0), delai,
                                taille_max_sortie_lecteur_xls, reponse)) {
        if (reponse.non_demarre)
            return echec(ErreurClasseur::lecteur_arrete,
                         QFileInfo(programme).fileName() + QStringLiteral(" : ") + reponse.erreur);
        return echec(ErreurClasseur::lecteur_arrete, QFileInfo(chemin).fileName());
    }
    // Crashed, stopped at the time limit or past the bounded output.
    if (reponse.etat != 0) return echec(ErreurClasseur::lecteur_arrete, QFileInfo(chemin).fileName());
    ResultatClasseur r = lire_sortie_lecteur_xls(reponse.sortie, noms, feuille);
    if (r.erreur == ErreurClasseur::lecteur_arrete && r.detail.isEmpty())
        return echec(ErreurClasseur::lecteur_arrete, QFileInfo(chemin).fileName());
    return r;
}

} // namespace classeur

QString lecteur_xls()
{
    if (!classeur::lecteur_force().isEmpty()) return classeur::lecteur_force();
    // Beside the program that runs, else in the build tree's bin/ for the
    // harnesses built in folders of their own.
    const QString dossier = dossier_executable();
    const QString nom = QStringLiteral("/vellarin-lecteur-xls");
    if (!QFileInfo::exists(dossier + nom) && QFileInfo::exists(dossier + QStringLiteral("/../bin") + nom))
        return QDir::cleanPath(dossier + QStringLiteral("/../bin") + nom);
    return dossier + nom;
}

void definir_lecteur_xls(const QString& chemin)
{
    // The helper running is of the former program: it goes now, not at the
    // next read or at the end of the run.
    classeur::serveur_xls().arreter();
    classeur::lecteur_force() = chemin;
}
