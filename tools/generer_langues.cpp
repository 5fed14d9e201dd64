// Writes the four shipped language files from the message tables of data/langue.
//
//   generer_langues <output folder> <table.tsv>...
//
// A table line is: number TAB where-shown TAB French TAB English TAB German TAB Spanish.
// Empty lines and lines beginning with '#' are skipped. A number given twice stops the
// build; a number given nowhere gets a neutral text, so that one half of the tables is
// enough to build while the other is being written. Messages past the first 1127 are the
// program's own additions; the files run to the highest number given.

#include "platform/fichier_texte.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <QTextStream>

#include <array>
#include <vector>

namespace {

constexpr int nb_messages_base = 1127;
constexpr int nb_messages = 2499;
constexpr int nb_langues = 4;

struct Langue {
    const char* fichier;
    const char* nom;
    const char* neutre;
};

// Column order of the tables, and the built-in file each column becomes.
constexpr std::array<Langue, nb_langues> langues{{
    {"Vellarin_lng.fr.txt", "français", "(réservé)"},
    {"Vellarin_lng.en.txt", "English", "(reserved)"},
    {"Vellarin_lng.de.txt", "Deutsch", "(reserviert)"},
    {"Vellarin_lng.es.txt", "español", "(reservado)"},
}};

struct Message {
    std::array<QString, nb_langues> textes;
    QString origine; // "file:line" of its table line, empty while not given
};

QTextStream& erreurs()
{
    static QTextStream flux(stderr);
    return flux;
}

bool lire_table(const QString& chemin, std::vector<Message>& messages)
{
    const LectureTexte lu = lire_fichier_texte(chemin);
    if (!lu.ok) {
        erreurs() << chemin << ": " << lu.erreur << Qt::endl;
        return false;
    }
    const QString nom = QDir(chemin).dirName();
    bool ok = true;
    int numero_ligne = 0;
    for (const QString& ligne : decouper_lignes(lu.texte)) {
        ++numero_ligne;
        if (ligne.trimmed().isEmpty() || ligne.startsWith(QLatin1Char('#'))) continue;
        const QString ici = nom + QLatin1Char(':') + QString::number(numero_ligne);
        const QStringList champs = ligne.split(QLatin1Char('\t'));
        if (champs.size() != 2 + nb_langues) {
            erreurs() << ici << ": " << champs.size() << " columns instead of " << 2 + nb_langues << Qt::endl;
            ok = false;
            continue;
        }
        bool nombre = false;
        const int n = champs[0].trimmed().toInt(&nombre);
        if (!nombre || n < 1 || n > nb_messages) {
            erreurs() << ici << ": message number <" << champs[0] << "> is not in 1.." << nb_messages
                      << Qt::endl;
            ok = false;
            continue;
        }
        Message& m = messages[n];
        if (!m.origine.isEmpty()) {
            erreurs() << ici << ": message " << n << " is already given at " << m.origine << Qt::endl;
            ok = false;
            continue;
        }
        m.origine = ici;
        for (int k = 0; k < nb_langues; ++k) {
            const QString& texte = champs[2 + k];
            // The loader trims every line, so a text made of blanks would read as empty.
            if (texte.trimmed().isEmpty()) {
                erreurs() << ici << ": message " << n << " has no " << langues[k].nom << " text" << Qt::endl;
                ok = false;
            }
            m.textes[k] = texte;
        }
    }
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3) {
        erreurs() << "usage: generer_langues <output folder> <table.tsv>..." << Qt::endl;
        return 2;
    }

    std::vector<Message> messages(nb_messages + 1);
    bool ok = true;
    for (int i = 2; i < arguments.size(); ++i)
        ok = lire_table(arguments[i], messages) && ok;
    if (!ok) return 1;

    int dernier = nb_messages_base;
    for (int n = nb_messages_base + 1; n <= nb_messages; ++n)
        if (!messages[n].origine.isEmpty()) dernier = n;
    int absents = 0;
    for (int n = 1; n <= dernier; ++n)
        absents += messages[n].origine.isEmpty() ? 1 : 0;
    if (absents > 0)
        QTextStream(stdout) << "generer_langues: " << absents << " message numbers given nowhere" << Qt::endl;

    const QDir sortie(arguments[1]);
    if (!sortie.mkpath(QStringLiteral("."))) {
        erreurs() << sortie.path() << ": cannot create the folder" << Qt::endl;
        return 1;
    }
    for (int k = 0; k < nb_langues; ++k) {
        // Entry line k is message k: the numbers written are for the reader only.
        QStringList lignes{
            QStringLiteral("' Vellarin - ") + QString::fromUtf8(langues[k].nom),
            QStringLiteral("' Built from data/langue/*.tsv: edit the tables, not this file."),
        };
        const QString neutre = QString::fromUtf8(langues[k].neutre);
        for (int n = 1; n <= dernier; ++n) {
            const QString& texte = messages[n].textes[k];
            lignes << QString::number(n) + QLatin1Char(' ') +
                          (messages[n].origine.isEmpty() ? neutre : texte);
        }
        const QString chemin = sortie.filePath(QString::fromLatin1(langues[k].fichier));
        const QString erreur = ecrire_fichier_lignes(chemin, lignes);
        if (!erreur.isEmpty()) {
            erreurs() << chemin << ": " << erreur << Qt::endl;
            return 1;
        }
    }
    return 0;
}
