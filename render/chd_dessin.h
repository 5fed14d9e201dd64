#pragma once

#include "platform/canvas.h"
#include "render/chd_calcul.h"

// The three pictures of the clustering window, drawn from a run's state on any
// canvas of the given size (the window's images are 545 x 409, 545 x 25 and
// 281 x 409). Each starts by painting its area white.

// The dendrogram: leaves along the bottom in the tree's order, each fusion at
// the height of its distance (the largest at the top), in its group's colour
// or grey when it joins two groups, hanging its parts down to their own
// fusions; a distance scale on the left; the threshold as a dotted green line.
void dessiner_dendrogramme_CHD(Canvas& canvas, const EtatCHD& e, int largeur, int hauteur);

// A disc in its group's colour and the name of every sample, under its leaf.
void dessiner_feuilles_CHD(Canvas& canvas, const EtatCHD& e, int largeur, int hauteur);

// One bar per group, as long as its count (the largest 180 pixels), with the
// group's number and count.
void dessiner_barres_CHD(Canvas& canvas, const EtatCHD& e, int largeur, int hauteur);
