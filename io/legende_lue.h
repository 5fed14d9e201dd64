#pragma once

class Grille;

// A new table read from a file that names no group: the legend still holds
// the names of the table read before, which the user keeps or clears.
void legende_sans_noms_lus(Grille& legende);

// Whether rows 1.. of the legend name any group.
bool legende_nommee(const Grille& legende);
