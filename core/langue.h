#pragma once

#include "core/etat_programme.h"

#include <QString>
#include <QStringList>

// The messages are etat_programme().liste_messages; entry 0 is a blank.

// Message n, or "ww(n)=?" when n lies past the loaded messages.
QString ww(int n);
// Message n in a plain message box.
void affiche_ww(int n);

// The program's small tables (groups, axes, constants...) keep French column
// headers in their files; a view shows the header's message in the language
// loaded, or the header itself while no message holds it.
QString entete_affichee(const QString& entete);

// The four files read by line order; any other name overlays by number.
inline QString langue_francaise()
{
    return QStringLiteral("Vellarin_lng.fr.txt");
}
inline QString langue_anglaise()
{
    return QStringLiteral("Vellarin_lng.en.txt");
}
inline QString langue_allemande()
{
    return QStringLiteral("Vellarin_lng.de.txt");
}
inline QString langue_espagnole()
{
    return QStringLiteral("Vellarin_lng.es.txt");
}
// Where a language file is: a full path as it is (a file the user chose
// anywhere), a bare name in the program folder.
QString chemin_fichier_langue(const QString& nom);
// Case matters: "Vellarin_lng.FR.txt" is an overlay file.
bool est_langue_livree(const QString& nom);

// Splits one entry line (already trimmed) into its number (digits of the first
// word, 0 without any) and its text (after the first blank; the whole line in
// numbered mode).
void decoupe_ligne_langue(const QString& ligne, QString& texte, int& numero);

// Loads one language file of the program folder into liste_messages: a built-in
// file replaces the list, any other file overlays it by number. A missing file
// is reported and leaves the list as it was; returns whether the file was read.
bool charger_langue(const QString& nom);
// The loading order of the chosen language: the French file alone, else the
// English base, then the chosen file over it.
void charger_langue_choisie(const QString& fichier_langue);
