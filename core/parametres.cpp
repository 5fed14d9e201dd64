/*
 * Keeps settings, one-line texts and the list of recent files in small text files. A change reads
 * the lines, alters them in memory and writes the whole file back; settings are read from disk at
 * each call, while the recent files are also held in etat_programme(). lire_variable and
 * ecrire_variable create a missing file but leave one they cannot read untouched. Write errors
 * travel as text, empty on success, and signaler_ecriture turns them into a message and a bool.
 */
#include "core/parametres.h"

#include "core/langue.h"
#include "core/util_texte.h"
#include "platform/dossiers.h"
#include "platform/fichier_texte.h"
#include "platform/invite.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace {

constexpr QChar egal = QLatin1Char('=');

QString ligne_cle(const QString& cle, const QString& valeur)
{
    // A line end inside a value would open a line of its own, read as another key.
    QString v = valeur;
    v.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return cle + QStringLiteral(" = ") + v;
}

// The lines of an existing file; ok is false when it exists but cannot be read,
// so that nobody rewrites a file whose content is unknown.
struct LignesFichier {
    bool existe = false;
    bool ok = false;
    QStringList lignes;
    QString erreur;
};

LignesFichier lire_lignes(const QString& chemin)
{
    LignesFichier r;
    const LectureTexte lu = lire_fichier_texte(chemin);
    // Only a file that did not open is looked for: it may be there, unreadable.
    r.existe = lu.ok || QFileInfo::exists(chemin);
    if (!r.existe) return r;
    r.ok = lu.ok;
    r.erreur = lu.erreur;
    if (lu.ok) r.lignes = decouper_lignes(lu.texte);
    return r;
}

// The value of the first line of key cle.
std::optional<QString> valeur_cle(const QStringList& lignes, const QString& cle)
{
    // When a key stands on several lines the first one wins; ecrire_variable gives them all the
    // same value.
    for (const QString& l : lignes) {
        LigneParametre p = analyser_ligne_parametre(l);
        if (p.est_cle && p.cle == cle) return std::move(p.valeur);
    }
    return std::nullopt;
}

QString nouveau_fichier_parametre(const QString& fichier, const QString& cle, const QString& valeur)
{
    return ecrire_fichier_lignes(fichier, {commentaire_fichier_parametre(), ligne_cle(cle, valeur)});
}

QString chemin_liste(const QString& fichier_liste)
{
    return rep_programme() + fichier_liste;
}

// The first TAB field of a memo line, trimmed; an entirely empty line has none.
bool premier_champ(const QString& ligne, QString& champ)
{
    // A line starting with a TAB does have a first field, an empty one: that is what closes a
    // block in bloc_memo6, where an entirely empty line is passed over.
    if (ligne.isEmpty()) return false;
    const qsizetype p = ligne.indexOf(QLatin1Char('\t'));
    champ = trim_gauche_droite(p < 0 ? QStringView(ligne) : QStringView(ligne).first(p));
    return true;
}

} // namespace

QString chemin_fichier_parametre()
{
    return rep_programme() + QStringLiteral("~vellarin.~prm");
}

QString commentaire_fichier_parametre()
{
    return QStringLiteral("'les lignes commençant par une appostophe sont ignorées (commentaires)");
}

// "zoom == 150; = x" gives the key "zoom" and the value "150": the ";" turns into a blank, the
// doubled "=" counts as one and the text from the next "=" on is ignored.
LigneParametre analyser_ligne_parametre(const QString& ligne)
{
    QString t = ligne;
    t.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char(';'), QLatin1Char(' '));
    t = trim_gauche_droite(t);
    LigneParametre r;
    if (t.isEmpty() || t.startsWith(QLatin1Char('\''))) return r;
    r.est_cle = true;
    const qsizetype p = t.indexOf(egal);
    if (p < 0) {
        r.cle = t;
        return r;
    }
    r.cle = trim_gauche_droite(QStringView(t).first(p));
    qsizetype debut = p;
    // The size is tested first because "zoom =" ends on its sign: debut then equals the size and
    // the value is empty.
    while (debut < t.size() && t.at(debut) == egal)
        ++debut;
    const qsizetype fin = t.indexOf(egal, debut);
    r.valeur = trim_gauche_droite(QStringView(t).sliced(debut, (fin < 0 ? t.size() : fin) - debut));
    return r;
}

// Returns defaut unless the key is found, even when the file could not be read or written; only
// erreur tells the difference. A key present with an empty value counts as found and gives an
// empty text.
QString lire_variable(const QString& fichier, const QString& cle, const QString& defaut, QString* erreur)
{
    QString e;
    const LignesFichier f = lire_lignes(fichier);
    QString valeur = defaut;
    if (!f.existe) {
        e = nouveau_fichier_parametre(fichier, cle, defaut);
    } else if (!f.ok) {
        e = f.erreur;
    } else if (auto v = valeur_cle(f.lignes, cle)) {
        valeur = *v;
    } else {
        e = ecrire_fichier_lignes(fichier, f.lignes + QStringList{ligne_cle(cle, defaut)});
    }
    // Written on success too, so that an earlier error does not linger in the caller's variable.
    if (erreur) *erreur = e;
    return valeur;
}

QString ecrire_variable(const QString& fichier, const QString& cle, const QString& valeur)
{
    LignesFichier f = lire_lignes(fichier);
    if (!f.existe) return nouveau_fichier_parametre(fichier, cle, valeur);
    if (!f.ok) return f.erreur;
    bool remplace = false;
    for (QString& l : f.lignes) {
        const LigneParametre p = analyser_ligne_parametre(l);
        if (p.est_cle && p.cle == cle) {
            l = ligne_cle(p.cle, valeur);
            remplace = true;
        }
    }
    // Blank lines are dropped only when a key was rewritten; an added key goes after the existing
    // lines, left as they are.
    if (remplace)
        f.lignes.removeIf([](const QString& l) { return l.trimmed().isEmpty(); });
    else
        f.lignes.append(ligne_cle(cle, valeur));
    return ecrire_fichier_lignes(fichier, f.lignes);
}

bool signaler_ecriture(const QString& fichier, const QString& erreur)
{
    if (erreur.isEmpty()) return true;
    invite().afficher(ww(1345).arg(fichier) + QLatin1Char('\n') + erreur);
    return false;
}

bool retenir_variable(const QString& cle, const QString& valeur)
{
    const QString& fichier = etat_programme().fichier_parametre;
    if (fichier.isEmpty()) return false;
    return signaler_ecriture(fichier, ecrire_variable(fichier, cle, valeur));
}

QString lire_variable_existante(const QString& fichier, const QString& cle)
{
    const LignesFichier f = lire_lignes(fichier);
    if (!f.existe) {
        invite().afficher(fichier + QStringLiteral(" introuvable (L371)\n\ndans ") + repertoire_temp() +
                          QStringLiteral("\n\n (") + cle + QLatin1Char(')'));
        return {};
    }
    // A file that exists but could not be read has no lines, so it gives an empty text like an
    // absent key.
    return valeur_cle(f.lignes, cle).value_or(QString());
}

bool ecrire_ligne_fichier(const QString& nom, const QString& ligne)
{
    const QString chemin = rep_programme() + nom;
    return signaler_ecriture(chemin, ecrire_fichier_lignes(chemin, {ligne}));
}

QString lire_ligne_fichier(const QString& nom)
{
    return lire_ligne_n(nom, 0);
}

QString lire_ligne_n(const QString& nom, int n)
{
    const LignesFichier f = lire_lignes(chercher_fichier_programme(nom));
    if (f.lignes.isEmpty()) return {};
    // n is brought into range: with three lines, 7 reads index 2 and -1 reads index 0. The list
    // must not be empty here, or the upper bound would be below the lower one.
    return f.lignes.at(qBound(0, n, int(f.lignes.size()) - 1));
}

// The list lives in slots 1 to 5, newest first. A new name enters slot 1 and pushes the fifth out.
QString ajouter_fichier_recent(const QString& fichier_liste, const QString& nom)
{
    std::array<QString, 6>& recents = etat_programme().fichiers_recents;
    if (nom.isEmpty()) return {};
    const QString chemin = chemin_liste(fichier_liste);
    // A file already listed keeps its place.
    if (lire_lignes(chemin).lignes.contains(nom) || recents[1] == nom) return {};
    // Runs from the end so that each name is copied before it is overwritten: 4 to 5, 3 to 4, 2 to
    // 3, 1 to 2.
    for (std::size_t i = 5; i > 1; --i)
        recents[i] = recents[i - 1];
    recents[1] = nom;
    QStringList lignes;
    // Files that no longer exist are left out of the written list but keep their slot in memory.
    for (std::size_t i = 1; i <= 5; ++i)
        if (!recents[i].isEmpty() && QFileInfo::exists(recents[i])) lignes.append(recents[i]);
    return ecrire_fichier_lignes(chemin, lignes);
}

QString lire_fichiers_recents(const QString& fichier_liste)
{
    std::array<QString, 6>& recents = etat_programme().fichiers_recents;
    for (QString& s : recents)
        s.clear();
    const QString chemin = chemin_liste(fichier_liste);
    const LignesFichier f = lire_lignes(chemin);
    if (!f.existe) return {};
    if (!f.ok) return f.erreur;
    // The next free slot; it moves on only when a name is kept, so the list has no gaps.
    std::size_t k = 1;
    for (const QString& l : f.lignes) {
        if (k > 5) break;
        // Searches only the slots filled so far; a result other than their end means a duplicate.
        const auto pris = std::find(recents.begin() + 1, recents.begin() + k, l);
        if (l.isEmpty() || pris != recents.begin() + k || !QFileInfo::exists(l)) continue;
        recents[k++] = l;
    }
    // Unused slots are written as empty lines, which the loop above skips at the next reading.
    return ecrire_fichier_lignes(chemin, QStringList(recents.begin() + 1, recents.end()));
}

QString raccourcir_chemin(const QString& chemin, int n)
{
    QString c = trim_gauche_droite(chemin);
    if (c.isEmpty() || !QFileInfo(c).isFile()) return {};
    if (c.size() <= n) return c;
    // The first folder, an ellipsis and the file name: "/home/.../eaux.vrn".
    const qsizetype p = c.indexOf(QLatin1Char('/'), 1);
    if (p < 0) return c;
    const QString court = c.first(p + 1) + QStringLiteral(".../") + QFileInfo(c).fileName();
    // With a short folder the ellipsis gains nothing: "/home/x/a.vrn" has 13 characters,
    // "/home/.../a.vrn" 15, so the path stays whole. The file name is not cut, so the result may
    // exceed n.
    return court.size() < c.size() ? court : c;
}

QString repertoire_temp()
{
    QString r = QDir::cleanPath(QDir::tempPath());
    if (!r.endsWith(QLatin1Char('/'))) r += QLatin1Char('/');
    return r;
}

// For the lines "A", "x", "y", TAB, "B" and the key "A", the key is at 0 and the blank field at 3,
// which gives the range 1 to 2. A block without lines gives fin = debut - 1, so callers must
// expect an empty range.
void bloc_memo6(const QStringList& lignes, const QString& cle, int& debut, int& fin)
{
    debut = -1;
    fin = -1;
    QString champ;
    for (int i = 0; i < lignes.size(); ++i) {
        if (!premier_champ(lignes.at(i), champ)) continue;
        if (champ == cle)
            debut = i;
        else if (debut >= 0 && champ.isEmpty()) {
            fin = i;
            break;
        }
    }
    if (debut < 0) return;
    ++debut;
    fin = fin < 0 ? int(lignes.size()) - 1 : fin - 1;
}
