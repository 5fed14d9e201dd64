#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <utility>
#include <vector>

class QIODevice;
class QFileDevice;
class QSaveFile;

// Text files move between this program and its Windows ancestors: a file is read
// as UTF-8 when it is valid UTF-8, else as Windows-1252; the program's own files
// are written in Windows-1252 when every character fits, else in UTF-8.

QString decoder_texte(const QByteArray& octets);
QByteArray encoder_texte(const QString& texte);
bool tient_en_cp1252(const QString& texte);
// The Windows-1252 byte of a character; -1 when it has none.
int octet_cp1252(char16_t u);
// texte appended to octets in Windows-1252; false when a character does not
// fit (octets then holds part of it).
bool ajouter_cp1252(QByteArray& octets, QStringView texte);

struct LectureTexte {
    bool ok = false;
    QString texte;
    QString erreur;
};

LectureTexte lire_fichier_texte(const QString& chemin);
LectureTexte lire_texte(QIODevice& source);

// What tells one version of a file from another, from one look at it: a copy
// that keeps the date, or a rewrite within the same millisecond, still differs
// in its change time or its file number. existe is false when it is missing.
struct VersionFichier {
    bool existe = false;
    qint64 taille = -1;
    qint64 modifie_ns = 0;
    qint64 change_ns = 0;
    quint64 numero = 0;
    quint64 volume = 0;
    bool operator==(const VersionFichier&) const = default;
};
VersionFichier version_fichier(const QString& chemin);

// The lines of a text, without their line ends ("\r\n", "\n" or "\r").
// A final line end does not make an extra empty line.
QStringList decouper_lignes(const QString& texte);
// The same lines as views into the text (valid while the text lives).
QList<QStringView> decouper_vues(QStringView texte);

// The lines of a text kept as the file's bytes, each decoded when asked for: a
// big file's whole text is never held at once. The lines and their characters
// are those of decouper_vues(decoder_texte(octets)): the same choice of UTF-8
// or Windows-1252 for the whole file, the same line ends.
class LignesOctets {
public:
    LignesOctets() = default;
    explicit LignesOctets(QByteArray octets);
    qsizetype size() const { return static_cast<qsizetype>(lignes_.size()); }
    bool isEmpty() const { return lignes_.empty(); }
    // Line i decoded into texte, whose storage is reused.
    void decoder(qsizetype i, QString& texte) const;
    QString operator[](qsizetype i) const;
    // The line, empty past the last one.
    QString value(qsizetype i) const { return i >= 0 && i < size() ? (*this)[i] : QString(); }
    // The line's bytes, line end left out.
    QByteArrayView octets(qsizetype i) const;

private:
    enum class Codage { ascii, utf8, cp1252 };
    QByteArray octets_;
    // Start (past the byte order mark) and length of each line.
    std::vector<std::pair<qsizetype, qsizetype>> lignes_;
    Codage codage_ = Codage::ascii;
};

struct LectureLignes {
    bool ok = false;
    LignesOctets lignes;
    QString erreur;
};
LectureLignes lire_lignes_octets(QIODevice& source);
// The file's lines, as lire_fichier_texte would give them: read whole, decoded
// a line at a time.
LectureLignes lire_fichier_lignes(const QString& chemin);

// A save through QSaveFile: opening first removes the temporary files a killed
// save of the same file left (those untouched for `secondes`; the folder is
// looked through at most once a minute for a file saved again); the check
// flushes and syncs before the commit, and names the cause of a failure
// ("disque plein" with the system's text). Empty on success.
void oter_temporaires_abandonnes(const QString& chemin, int secondes = 60);
bool ouvrir_enregistrement(QSaveFile& f);
// Why the last write to f failed: the system's cause when it gave one.
QString cause_ecriture(const QFileDevice& f);
QString valider_enregistrement(QSaveFile& f);
// The flush and sync of valider_enregistrement without the commit, for files
// that are put in place together; a failure cancels f.
QString vider_enregistrement(QSaveFile& f);
// A whole save: ecrire puts the content on the device and returns an error
// text (empty when every byte went). The file is replaced only on success.
QString enregistrer_fichier(const QString& chemin, const std::function<QString(QIODevice&)>& ecrire);

// Atomic write: the file is replaced only when every byte was written.
// Returns an empty string on success, else the error.
QString ecrire_fichier_octets(const QString& chemin, const QByteArray& octets);
QString ecrire_fichier_texte(const QString& chemin, const QString& texte);
QString ecrire_fichier_lignes(const QString& chemin, const QStringList& lignes);
