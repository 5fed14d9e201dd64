#pragma once

#include "core/grille.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <span>
#include <vector>

// The comma text of a list of strings, as the program's files have always held
// the rows of its grids: fields separated by commas; a field holding a blank, a
// control character, a comma or a double quote is enclosed in double quotes
// with its quotes doubled. On reading, an unquoted blank separates fields as a
// comma does.

QString en_texte_virgules(const QStringList& champs);
QStringList lire_texte_virgules(QStringView ligne);

// The fields of a line kept as the grid keeps a row (LigneTexte): their texts
// end to end and the end offset of each. Reading a big table this way costs no
// string per cell.
LigneTexte lire_ligne_virgules(QStringView ligne);
// Every line read as above, in order. A big table's lines are shared among
// the processor's cores; a small one is read on the calling thread.
std::vector<LigneTexte> lire_lignes_virgules(std::span<const QStringView> lignes);

// Row r of a grid (its ColCount cells) appended to sortie. A line break inside a
// cell would split the file's line, so it is written as a blank.
void ajouter_ligne_grille(QString& sortie, const Grille& g, int r);
// Replaces row r with the fields; the grid grows to hold them, cells past the
// last field are emptied.
void ligne_grille_depuis_champs(Grille& g, int r, const QStringList& champs);
