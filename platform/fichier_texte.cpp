#include "platform/fichier_texte.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <mutex>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Windows-1252 code points 0x80..0x9F; 0 marks the five undefined bytes,
// which are kept as the C1 control of the same value.
constexpr std::array<char16_t, 32> cp1252_haut = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// True when every byte is below 0x80 (the word loop is made wide by the compiler).
bool octets_ascii(QByteArrayView v)
{
    const char* p = v.data();
    const qsizetype n = v.size();
    qsizetype i = 0;
    unsigned char ou = 0;
    for (; i + 64 <= n; i += 64) {
        for (int k = 0; k < 64; ++k)
            ou |= static_cast<unsigned char>(p[i + k]);
        if (ou & 0x80) return false;
    }
    for (; i < n; ++i)
        ou |= static_cast<unsigned char>(p[i]);
    return !(ou & 0x80);
}

// True when a byte lies in 0x80..0x9F, where Windows-1252 differs from
// Latin-1 (the word loop is made wide by the compiler).
bool octets_c1(QByteArrayView v)
{
    const auto* p = reinterpret_cast<const unsigned char*>(v.data());
    const qsizetype n = v.size();
    qsizetype i = 0;
    unsigned char ou = 0;
    for (; i + 64 <= n; i += 64) {
        for (int k = 0; k < 64; ++k)
            ou |= static_cast<unsigned char>((p[i + k] & 0xE0) == 0x80);
        if (ou) return true;
    }
    for (; i < n; ++i)
        ou |= static_cast<unsigned char>((p[i] & 0xE0) == 0x80);
    return ou != 0;
}

// The text of Latin-1 characters made Windows-1252, where the bytes it came
// from hold one of 0x80..0x9F.
void latin1_en_cp1252(QString& texte)
{
    for (QChar& c : texte)
        if (const char16_t u = c.unicode(); u >= 0x80 && u < 0xA0 && cp1252_haut[u - 0x80])
            c = QChar(cp1252_haut[u - 0x80]);
}

// The bytes as Windows-1252: Latin-1, but for 0x80..0x9F.
QString depuis_cp1252(QByteArrayView octets)
{
    QString texte = QString::fromLatin1(octets);
    if (octets_c1(octets)) latin1_en_cp1252(texte);
    return texte;
}

qint64 nanosecondes(const timespec& t)
{
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

} // namespace

int octet_cp1252(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    for (int i = 0; i < 32; ++i) {
        const char16_t v = cp1252_haut[i] ? cp1252_haut[i] : char16_t(0x80 + i);
        if (v == u) return 0x80 + i;
    }
    return -1;
}

bool ajouter_cp1252(QByteArray& octets, QStringView texte)
{
    const qsizetype debut = octets.size();
    octets.resize(debut + texte.size());
    char* d = octets.data() + debut;
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const char16_t u = texte[i].unicode();
        if (u < 0x80) {
            d[i] = static_cast<char>(u);
            continue;
        }
        const int b = octet_cp1252(u);
        if (b < 0) return false;
        d[i] = static_cast<char>(b);
    }
    return true;
}

QString decoder_texte(const QByteArray& octets)
{
    QByteArrayView vue(octets);
    if (vue.startsWith("\xEF\xBB\xBF")) vue = vue.sliced(3);
    if (octets_ascii(vue)) return QString::fromLatin1(vue);
    // UTF-8 is decoded a piece at a time, each ending at a line feed (which no
    // valid sequence holds): a Windows-1252 file is told by its first accented
    // letter, not after a decoding of the whole of it.
    constexpr qsizetype piece = 1 << 12;
    QString texte(vue.size() + 1, Qt::Uninitialized);
    QChar* d = texte.data();
    for (qsizetype debut = 0; debut < vue.size();) {
        qsizetype fin = std::min(vue.size(), debut + piece);
        if (fin < vue.size()) {
            const qsizetype lf = vue.indexOf('\n', fin);
            fin = lf < 0 ? vue.size() : lf + 1;
        }
        // A byte order mark that opens the text is dropped, as a decoding of
        // the whole text drops it; one inside the text is kept.
        QStringDecoder utf8(QStringDecoder::Utf8, debut == 0 ? QStringDecoder::Flag::Stateless
                                                             : QStringDecoder::Flag::Stateless |
                                                                   QStringDecoder::Flag::ConvertInitialBom);
        d = utf8.appendToBuffer(d, vue.sliced(debut, fin - debut));
        if (utf8.hasError()) return depuis_cp1252(vue);
        debut = fin;
    }
    texte.truncate(d - texte.constData());
    return texte;
}

bool tient_en_cp1252(const QString& texte)
{
    for (QChar c : texte)
        if (c.unicode() >= 0x80 && octet_cp1252(c.unicode()) < 0) return false;
    return true;
}

QByteArray encoder_texte(const QString& texte)
{
    // Encoded once, in Windows-1252 unless a character needs UTF-8.
    QByteArray octets;
    octets.reserve(texte.size());
    if (ajouter_cp1252(octets, texte)) return octets;
    return texte.toUtf8();
}

LectureTexte lire_texte(QIODevice& source)
{
    LectureTexte r;
    if (!source.isReadable()) {
        r.erreur = source.errorString();
        return r;
    }
    const QByteArray octets = source.readAll();
    r.texte = decoder_texte(octets);
    r.ok = true;
    return r;
}

namespace {

// The file read whole by lire, in one go: the device's own buffer would only
// be one more copy. The opening's error otherwise.
template <class Lecture> Lecture lire_fichier(const QString& chemin, Lecture (*lire)(QIODevice&))
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        Lecture r;
        r.erreur = f.errorString();
        return r;
    }
    return lire(f);
}

} // namespace

LectureTexte lire_fichier_texte(const QString& chemin)
{
    return lire_fichier(chemin, lire_texte);
}

namespace {

// Whether the bytes are valid UTF-8, as one decoding of them would find:
// decoded a piece at a time, each ending at a line feed (which no valid
// sequence holds), so that no copy of the whole text is made.
bool utf8_valide(QByteArrayView v)
{
    constexpr qsizetype piece = 1 << 12;
    QString tampon;
    qsizetype debut = 0;
    while (debut < v.size()) {
        qsizetype fin = std::min(v.size(), debut + piece);
        if (fin < v.size()) {
            const qsizetype lf = v.indexOf('\n', fin);
            fin = lf < 0 ? v.size() : lf + 1;
        }
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QByteArrayView morceau = v.sliced(debut, fin - debut);
        tampon.resize(utf8.requiredSpace(morceau.size()));
        utf8.appendToBuffer(tampon.data(), morceau);
        if (utf8.hasError()) return false;
        debut = fin;
    }
    return true;
}

} // namespace

LignesOctets::LignesOctets(QByteArray octets) : octets_(std::move(octets))
{
    QByteArrayView vue(octets_);
    qsizetype base = 0;
    if (vue.startsWith("\xEF\xBB\xBF")) {
        vue = vue.sliced(3);
        base = 3;
    }
    codage_ = octets_ascii(vue) ? Codage::ascii : utf8_valide(vue) ? Codage::utf8 : Codage::cp1252;
    // As decouper_vues does on the text: line feeds end lines; a carriage
    // return does too, unless it is the first half of "\r\n". Both are one
    // byte, and the same character, in either encoding.
    const qsizetype n = vue.size();
    const char* const p = vue.data();
    // Room for a line per line feed, counted by the library's search; a file
    // of carriage returns alone grows its list as it goes.
    size_t lignes = 1;
    for (const char* q = p;
         n > 0 && (q = static_cast<const char*>(std::memchr(q, '\n', static_cast<size_t>(p + n - q)))); ++q)
        ++lignes;
    lignes_.reserve(lignes);
    qsizetype debut = 0;
    while (debut < n) {
        const void* lf = std::memchr(p + debut, '\n', static_cast<size_t>(n - debut));
        const qsizetype fin = lf ? static_cast<const char*>(lf) - p : n;
        qsizetype d = debut;
        for (const void* cr = std::memchr(p + d, '\r', static_cast<size_t>(fin - d)); cr;
             cr = std::memchr(p + d, '\r', static_cast<size_t>(fin - d))) {
            const qsizetype q = static_cast<const char*>(cr) - p;
            if (q == fin - 1 && fin < n) break;
            lignes_.emplace_back(base + d, q - d);
            d = q + 1;
        }
        qsizetype longueur = fin - d;
        if (fin < n && longueur > 0 && p[fin - 1] == '\r') --longueur;
        if (fin < n || longueur > 0) lignes_.emplace_back(base + d, longueur);
        debut = fin + 1;
    }
}

QByteArrayView LignesOctets::octets(qsizetype i) const
{
    const auto [debut, longueur] = lignes_[static_cast<size_t>(i)];
    return QByteArrayView(octets_).sliced(debut, longueur);
}

void LignesOctets::decoder(qsizetype i, QString& texte) const
{
    const QByteArrayView v = octets(i);
    if (codage_ == Codage::utf8) {
        // A byte order mark that opens the text is dropped, as the decoding of
        // the whole file did; one that opens a later line belongs to it.
        QStringDecoder utf8(QStringDecoder::Utf8, i == 0 ? QStringDecoder::Flag::Stateless
                                                         : QStringDecoder::Flag::Stateless |
                                                               QStringDecoder::Flag::ConvertInitialBom);
        texte.resize(utf8.requiredSpace(v.size()));
        const QChar* fin = utf8.appendToBuffer(texte.data(), v);
        texte.truncate(fin - texte.constData());
        return;
    }
    // Latin-1 into the storage kept, then the bytes where Windows-1252 differs.
    texte = QLatin1StringView(v.data(), v.size());
    if (codage_ == Codage::cp1252 && octets_c1(v)) latin1_en_cp1252(texte);
}

QString LignesOctets::operator[](qsizetype i) const
{
    QString t;
    decoder(i, t);
    return t;
}

LectureLignes lire_lignes_octets(QIODevice& source)
{
    LectureLignes r;
    if (!source.isReadable()) {
        r.erreur = source.errorString();
        return r;
    }
    r.lignes = LignesOctets(source.readAll());
    r.ok = true;
    return r;
}

LectureLignes lire_fichier_lignes(const QString& chemin)
{
    return lire_fichier(chemin, lire_lignes_octets);
}

VersionFichier version_fichier(const QString& chemin)
{
    VersionFichier v;
    struct stat st {};
    if (::stat(QFile::encodeName(chemin).constData(), &st) != 0) return v;
    v.existe = true;
    v.taille = st.st_size;
    v.modifie_ns = nanosecondes(st.st_mtim);
    v.change_ns = nanosecondes(st.st_ctim);
    v.numero = st.st_ino;
    v.volume = st.st_dev;
    return v;
}

namespace {

// The first line feed or carriage return at or after i; n when none.
qsizetype fin_de_ligne(const char16_t* p, qsizetype i, qsizetype n)
{
#if defined(__SSE2__)
    // Eight characters at a time.
    const __m128i lf = _mm_set1_epi16('\n');
    const __m128i cr = _mm_set1_epi16('\r');
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const auto masque = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(v, lf), _mm_cmpeq_epi16(v, cr))));
        if (masque != 0) return i + std::countr_zero(masque) / 2;
    }
#endif
    for (; i < n; ++i)
        if (p[i] == u'\n' || p[i] == u'\r') return i;
    return n;
}

} // namespace

QList<QStringView> decouper_vues(QStringView t)
{
    QList<QStringView> lignes;
    const char16_t* const p = t.utf16();
    const qsizetype n = t.size();
    qsizetype debut = 0;
    for (qsizetype i = fin_de_ligne(p, 0, n); i < n; i = fin_de_ligne(p, debut, n)) {
        lignes.append(t.sliced(debut, i - debut));
        // A carriage return ends a line too, and "\r\n" is one line end.
        if (p[i] == u'\r' && i + 1 < n && p[i + 1] == u'\n') ++i;
        debut = i + 1;
    }
    if (debut < n) lignes.append(t.sliced(debut));
    return lignes;
}

QStringList decouper_lignes(const QString& texte)
{
    QStringList lignes;
    const QList<QStringView> vues = decouper_vues(texte);
    lignes.reserve(vues.size());
    for (QStringView v : vues)
        lignes.append(v.toString());
    return lignes;
}

namespace {

QString cause_systeme(int numero)
{
    QString texte = qt_error_string(numero);
    if (numero == ENOSPC || numero == EDQUOT) return QStringLiteral("disque plein (%1)").arg(texte);
    return texte;
}

} // namespace

QString cause_ecriture(const QFileDevice& f)
{
    return errno ? cause_systeme(errno) : f.errorString();
}

void oter_temporaires_abandonnes(const QString& chemin, int secondes)
{
    // QSaveFile's temporary files are "<name>.XXXXXX" beside the target: one
    // pass over the folder's names, without patterns to compile, and a look
    // only at those.
    const QFileInfo cible(chemin);
    const QByteArray nom = QFile::encodeName(cible.fileName());
    const QByteArray dossier = QFile::encodeName(cible.absolutePath());
    DIR* d = ::opendir(dossier.constData());
    if (!d) return;
    const auto alnum = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    };
    timespec maintenant{};
    ::clock_gettime(CLOCK_REALTIME, &maintenant);
    const qint64 limite = nanosecondes(maintenant) - qint64(secondes) * 1000000000;
    while (const dirent* e = ::readdir(d)) {
        const QByteArrayView v(e->d_name);
        if (v.size() != nom.size() + 7 || !v.startsWith(nom) || v[nom.size()] != '.' ||
            !std::all_of(v.end() - 6, v.end(), alnum))
            continue;
        const QByteArray voisin = dossier + '/' + e->d_name;
        struct stat st {};
        if (::stat(voisin.constData(), &st) == 0 && S_ISREG(st.st_mode) && nanosecondes(st.st_mtim) < limite)
            ::unlink(voisin.constData());
    }
    ::closedir(d);
}

bool ouvrir_enregistrement(QSaveFile& f)
{
    // A temporary is stale only after a minute: a file's folder is looked
    // through at most once a minute for it, not at every save (what turned
    // stale in between goes at the next look).
    constexpr int secondes = 60;
    constexpr auto minute = std::chrono::seconds(secondes);
    static std::mutex verrou;
    static QHash<QString, std::chrono::steady_clock::time_point> vus;
    const QString chemin = QFileInfo(f.fileName()).absoluteFilePath();
    const auto maintenant = std::chrono::steady_clock::now();
    bool regarder = false;
    {
        const std::lock_guard<std::mutex> garde(verrou);
        const auto it = vus.constFind(chemin);
        if (it == vus.cend() || maintenant - *it >= minute) {
            // Many files saved once each (an export of every group) keep the list short.
            if (vus.size() > 1000)
                vus.removeIf([&](const auto& v) { return maintenant - v.value() >= minute; });
            vus.insert(chemin, maintenant);
            regarder = true;
        }
    }
    if (regarder) oter_temporaires_abandonnes(chemin, secondes);
    return f.open(QIODevice::WriteOnly);
}

QString vider_enregistrement(QSaveFile& f)
{
    // Buffered bytes and the sync are checked here: commit() reports neither a
    // disk that filled on the last bytes nor a failed sync.
    errno = 0;
    if (!f.flush()) {
        QString e = cause_ecriture(f);
        f.cancelWriting();
        return e;
    }
    if (::fdatasync(f.handle()) != 0) {
        QString e = cause_systeme(errno);
        f.cancelWriting();
        return e;
    }
    return {};
}

QString valider_enregistrement(QSaveFile& f)
{
    if (QString e = vider_enregistrement(f); !e.isEmpty()) return e;
    if (!f.commit()) return f.errorString();
    return {};
}

namespace {

// A short write is no error for Qt: a disk that fills or a size limit reached
// in the middle of a write returns the bytes that went, and the device stays
// sound. Writers that do not check each count (the PDF writer, the image
// encoders) would then commit a cut file; this one remembers the first.
class FichierEnregistre : public QSaveFile {
public:
    using QSaveFile::QSaveFile;
    // The system's cause of the first short write; EIO when it gave none.
    int ecriture_courte = 0;

protected:
    qint64 writeData(const char* data, qint64 len) override
    {
        errno = 0;
        const qint64 n = QSaveFile::writeData(data, len);
        if (n != len && ecriture_courte == 0) ecriture_courte = errno ? errno : EIO;
        // A large file is sent to the disk as it is written, without waiting:
        // the sync before the rename then waits only for the last of it.
        if (n > 0 && (depuis_envoi += n) >= envoi && flush()) {
            ::sync_file_range(handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
            depuis_envoi = 0;
        }
        return n;
    }

private:
    static constexpr qint64 envoi = qint64{4} << 20;
    qint64 depuis_envoi = 0;
};

} // namespace

QString enregistrer_fichier(const QString& chemin, const std::function<QString(QIODevice&)>& ecrire)
{
    FichierEnregistre f(chemin);
    if (!ouvrir_enregistrement(f)) return f.errorString();
    errno = 0;
    QString e = ecrire(f);
    if (e.isEmpty() && f.ecriture_courte != 0) e = cause_systeme(f.ecriture_courte);
    if (!e.isEmpty()) {
        // The system's cause when a write failed on the disk; a drawing's
        // libraries may leave other errno values from their own look-ups.
        if (errno == ENOSPC || errno == EDQUOT || errno == EFBIG || errno == EIO) e = cause_ecriture(f);
        f.cancelWriting();
        return e;
    }
    return valider_enregistrement(f);
}

QString ecrire_fichier_octets(const QString& chemin, const QByteArray& octets)
{
    return enregistrer_fichier(
        chemin, [&](QIODevice& f) { return f.write(octets) == octets.size() ? QString() : f.errorString(); });
}

QString ecrire_fichier_texte(const QString& chemin, const QString& texte)
{
    return ecrire_fichier_octets(chemin, encoder_texte(texte));
}

QString ecrire_fichier_lignes(const QString& chemin, const QStringList& lignes)
{
    QString texte;
    for (const QString& l : lignes) {
        texte += l;
        texte += QStringLiteral("\r\n");
    }
    return ecrire_fichier_texte(chemin, texte);
}
