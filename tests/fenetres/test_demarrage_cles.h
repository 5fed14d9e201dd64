#pragma once

#include <QStringList>

// Every key a first start leaves in the parameter file, in the order they are read.
inline QStringList cles_premier_demarrage()
{
    return {QStringLiteral("langage"),
            QStringLiteral("options_minimum"),
            QStringLiteral("modele_activite"),
            QStringLiteral("tableur"),
            QStringLiteral("zoom_par_molette"),
            QStringLiteral("coef_085_TDS_EC"),
            QStringLiteral("limite_correction_TDS"),
            QStringLiteral("balance_limite_correction"),
            QStringLiteral("floutage_gaussien"),
            QStringLiteral("floutage_balance"),
            QStringLiteral("CO"),
            QStringLiteral("d3H"),
            QStringLiteral("T1/2"),
            QStringLiteral("n_col_lointaine"),
            QStringLiteral("Feuille1-Only"),
            QStringLiteral("quit_direct"),
            QStringLiteral("aide_flottante"),
            QStringLiteral("ne_pas_vider_groupe"),
            QStringLiteral("calcul_facteur_concentration"),
            QStringLiteral("TDS_sans_SiO2"),
            QStringLiteral("librairie"),
            QStringLiteral("repertoire_presse_papier"),
            QStringLiteral("f_mul"),
            QStringLiteral("f_div")};
}

// The keys of a parameter file, in file order.
QStringList cles_du_fichier(const QString& fichier);
