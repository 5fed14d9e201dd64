/*
 * Turns message numbers into text in the language loaded and fills the shared list
 * etat_programme().liste_messages that the lookups read. charger_langue_choisie sets the order of
 * the files, charger_langue reads one of them, and decoupe_vue_langue splits each entry line into
 * number and text. An overlay writes only into slots that already exist, so a built-in file has to
 * be loaded before it. Lookups read the list at the time of the call and so follow the language
 * loaded last.
 */
#include "core/langue.h"

#include "core/util_nombres.h"
#include "core/util_texte.h"
#include "platform/dossiers.h"
#include "platform/fichier_texte.h"
#include "platform/invite.h"

#include <QFileInfo>
#include <QHash>

#include <limits>
#include <utility>

QString ww(int n)
{
    const QStringList& messages = etat_programme().liste_messages;
    // With 10 messages loaded, ww(9) is the last entry, and ww(10) or ww(-1) gives a visible
    // marker instead of reading outside the list.
    if (n >= 0 && n < messages.size()) return messages.at(n);
    return QStringLiteral("ww(") + QString::number(n) + QStringLiteral(")=?");
}

void affiche_ww(int n)
{
    invite().afficher(ww(n));
}

QString entete_affichee(const QString& entete)
{
    // Keys match exactly, case included: "Taille" is message 307 and "taille" is 562.
    static const QHash<QString, int> messages = {
        {QStringLiteral("Gr."), 1222},          {QStringLiteral("Bord"), 1223},
        {QStringLiteral("Légende"), 321},       {QStringLiteral("Affiche"), 1224},
        {QStringLiteral("Taille"), 307},        {QStringLiteral("Polyg."), 1225},
        {QStringLiteral("Penché"), 1226},       {QStringLiteral("Plein"), 1227},
        {QStringLiteral("épais."), 1228},       {QStringLiteral("Croix"), 1229},
        {QStringLiteral("Groupe"), 544},        {QStringLiteral("Fond"), 1230},
        {QStringLiteral("mini"), 1231},         {QStringLiteral("maxi"), 1232},
        {QStringLiteral("pas"), 557},           {QStringLiteral("déb pas"), 1233},
        {QStringLiteral("taille"), 562},        {QStringLiteral("style tirets"), 1235},
        {QStringLiteral("épaisseur"), 1216},    {QStringLiteral("texte"), 1236},
        {QStringLiteral("minéral"), 1237},      {QStringLiteral("formule"), 1238},
        {QStringLiteral("minéral_ions"), 1239}, {QStringLiteral("équilibre"), 1240},
        {QStringLiteral("espèce"), 1241},       {QStringLiteral("- en dessous/ + au dessus"), 1266},
        {QStringLiteral("Texte"), 1267},        {QStringLiteral("n°"), 346},
        {QStringLiteral("charge"), 2011},       {QStringLiteral("cste"), 2103},
        {QStringLiteral("qualificatif"), 2406},
    };
    // An unknown header gives 0, the blank entry, so 0 can stand for "not found". The size test
    // keeps the "=?" marker of ww out of the column headers.
    const int n = messages.value(entete.trimmed());
    if (n == 0 || n >= etat_programme().liste_messages.size()) return entete;
    return ww(n).trimmed();
}

QString chemin_fichier_langue(const QString& nom)
{
    if (QFileInfo(nom).isAbsolute()) return nom;
    return chercher_fichier_programme(nom);
}

bool est_langue_livree(const QString& nom)
{
    // The name is compared as given: the full path of one of these four files does not match, and
    // loads as an overlay.
    return nom == langue_francaise() || nom == langue_anglaise() || nom == langue_allemande() ||
           nom == langue_espagnole();
}

namespace {

void decoupe_vue_langue(QStringView ligne, QString& texte, int& numero)
{
    // "12 Oui" gives 12 and "Oui", or 12 and the whole line in numbered mode. Only the first blank
    // separates; later ones belong to the text.
    const qsizetype blanc = ligne.indexOf(QLatin1Char(' '));
    const long long n = str_en_entier(blanc < 0 ? ligne : ligne.first(blanc));
    // A number too large for any list is simply out of range.
    numero = n > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : int(n);
    if (etat_programme().langue_avec_numeros)
        texte = ligne.toString();
    else
        texte = blanc < 0 ? QString() : ligne.sliced(blanc + 1).toString();
}

} // namespace

void decoupe_ligne_langue(const QString& ligne, QString& texte, int& numero)
{
    decoupe_vue_langue(ligne, texte, numero);
}

bool charger_langue(const QString& nom)
{
    const QString chemin = chemin_fichier_langue(nom);
    const LectureLignes lu = QFileInfo(chemin).isFile() ? lire_fichier_lignes(chemin) : LectureLignes{};
    // Leaves before liste_messages is touched, so the former messages stay in use.
    if (!lu.ok) {
        invite().message_dlg(QStringLiteral("fichier langage <") + chemin + QStringLiteral("> introuvable"),
                             QStringLiteral("ONE"), chemin, QString(), QString());
        return false;
    }
    const bool livree = est_langue_livree(nom);
    // Read at every start: the lines are decoded one at a time into the same
    // storage, and only the messages are copied out.
    const LignesOctets& lignes = lu.lignes;
    QStringList& messages = etat_programme().liste_messages;
    // Restarting from the blank entry makes the first entry line message 1.
    if (livree) {
        messages = QStringList{QStringLiteral(" ")};
        messages.reserve(lignes.size() + 1);
    }
    QString texte, brute;
    int numero = 0;
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        lignes.decoder(i, brute);
        const QStringView ligne = vue_trim(brute);
        // Skipped before anything is appended: a blank or apostrophe line does not shift the
        // numbering of a built-in file.
        if (ligne.isEmpty() || ligne.startsWith(QLatin1Char('\''))) continue;
        decoupe_vue_langue(ligne, texte, numero);
        // A built-in file goes by line order whatever number the line bears; an overlay goes by
        // number, and a number past the list is dropped.
        if (livree)
            messages.append(std::move(texte));
        else if (numero >= 0 && numero < messages.size())
            messages[numero] = std::move(texte);
    }
    return true;
}

void charger_langue_choisie(const QString& fichier_langue)
{
    // English comes first so that messages absent from an overlay still show. A German or Spanish
    // file replaces that base when read; if it is missing, English remains.
    const bool francais = fichier_langue == langue_francaise();
    charger_langue(francais ? langue_francaise() : langue_anglaise());
    if (!francais && fichier_langue != langue_anglaise()) charger_langue(fichier_langue);
}
