#!/usr/bin/python3
"""Builds the model workbooks shipped in data/files (run by hand after a change):
templates saved as ".xl0" (xlsx content), the example formatting workbook of
the database export and its default settings file.
Needs python3-openpyxl."""

import datetime
import os
import sys

from openpyxl import Workbook
from openpyxl.styles import Font, PatternFill

SORTIE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "files")
DATE = datetime.datetime(2026, 1, 1)
GRAS = Font(bold=True)
NB_LIGNES = 500  # rows prepared with formulas


def classeur(titre):
    """A workbook and its first sheet, named."""
    wb = Workbook()
    wb.properties.creator = "Vellarin"
    wb.properties.created = DATE
    wb.properties.modified = DATE
    ws = wb.active
    ws.title = titre
    return wb, ws


def enregistrer(wb, nom):
    chemin = os.path.join(SORTIE, nom)
    wb.save(chemin)
    print(chemin)


def entetes(ws, ligne, textes, colonne=1):
    for k, t in enumerate(textes):
        c = ws.cell(row=ligne, column=colonne + k, value=t)
        c.font = GRAS


def balance():
    wb, ws = classeur("Balance")
    ws["A1"] = "Balance ionique à partir des concentrations en mg/L"
    ws["A1"].font = GRAS
    ws["A2"] = "meq/L = mg/L x charge / masse molaire ; balance % = 100 x (cations - anions) / (cations + anions)"
    ions = [("Ca", 40.078, 2), ("Mg", 24.305, 2), ("Na", 22.990, 1), ("K", 39.098, 1),
            ("HCO3", 61.017, 1), ("Cl", 35.453, 1), ("SO4", 96.063, 2), ("NO3", 62.004, 1)]
    ws["A3"] = "masse molaire (g/mol)"
    ws["A4"] = "charge"
    for k, (nom, masse, charge) in enumerate(ions):
        ws.cell(row=3, column=2 + k, value=masse)
        ws.cell(row=4, column=2 + k, value=charge)
    entetes(ws, 6, ["Nom"] + [i[0] + " mg/L" for i in ions] + [i[0] + " meq/L" for i in ions]
            + ["Cations meq/L", "Anions meq/L", "Balance %"])
    for r in range(7, 7 + NB_LIGNES):
        for k in range(len(ions)):
            mg = ws.cell(row=r, column=2 + k).coordinate
            masse = ws.cell(row=3, column=2 + k).column_letter + "$3"
            charge = ws.cell(row=4, column=2 + k).column_letter + "$4"
            ws.cell(row=r, column=10 + k, value=f'=IF({mg}="","",{mg}*{charge}/{masse})')
        cat = f"SUM(J{r}:M{r})"
        an = f"SUM(N{r}:Q{r})"
        ws.cell(row=r, column=18, value=f'=IF(COUNT(J{r}:M{r})=0,"",{cat})')
        ws.cell(row=r, column=19, value=f'=IF(COUNT(N{r}:Q{r})=0,"",{an})')
        ws.cell(row=r, column=20, value=f'=IF(OR(R{r}="",S{r}="",R{r}+S{r}=0),"",100*(R{r}-S{r})/(R{r}+S{r}))')
    enregistrer(wb, "Balance.xl0")


def c14():
    wb, ws = classeur("C14")
    lignes = [
        "Âge carbone 14 d'une eau à partir de l'activité mesurée et du delta 13C",
        "Activité initiale corrigée par mélange isotopique (delta 13C) entre le CO2 du sol et le carbonate dissous :",
        "  q = (d13C mesuré - d13C carbonate) / (d13C CO2 sol - d13C carbonate)",
        "  A0 = q x A CO2 sol + (1 - q) x A carbonate",
        "  âge (ans) = 8267 x ln(A0 / a14C mesurée)   (période 5730 ans) ; âge brut avec A0 = 100 pmC",
        "Colonnes 10 à 13 : constantes du modèle par analyse (d13C CO2 sol, A CO2 sol en pmC, d13C carbonate, "
        "A carbonate en pmC), modifiables.",
        "Les analyses du tableau sont écrites à partir de la ligne 12.",
    ]
    for k, t in enumerate(lignes):
        ws.cell(row=1 + k, column=1, value=t)
    ws["A1"].font = GRAS
    entetes(ws, 11, ["Nom", "", "", "T°C", "pH", "TAC", "a_C14 (pmC)", "", "13C (‰)",
                     "d13C CO2 sol", "A CO2 sol (pmC)", "d13C carbonate", "A carbonate (pmC)",
                     "q", "A0 (pmC)", "âge brut (ans)", "âge corrigé (ans)"])
    for r in range(12, 12 + NB_LIGNES):
        ws.cell(row=r, column=14, value=f'=IF(OR(I{r}="",J{r}=L{r}),"",(I{r}-L{r})/(J{r}-L{r}))')
        ws.cell(row=r, column=15, value=f'=IF(N{r}="","",N{r}*K{r}+(1-N{r})*M{r})')
        ws.cell(row=r, column=16, value=f'=IF(OR(G{r}="",G{r}<=0),"",8267*LN(100/G{r}))')
        ws.cell(row=r, column=17, value=f'=IF(OR(G{r}="",G{r}<=0,O{r}="",O{r}<=0),"",8267*LN(O{r}/G{r}))')
    enregistrer(wb, "C14 FH RS 2f.xl0")


def derive():
    wb, ws = classeur("Dérive")
    ws["A1"] = "Correction de dérive linéaire entre 2 points"
    ws["A1"].font = GRAS
    ws["A2"] = "Deux mesures de référence (x1, y1) et (x2, y2) ; chaque valeur x reçoit y = y1 + (x - x1) x (y2 - y1) / (x2 - x1)"
    entetes(ws, 4, ["", "x", "y"])
    ws["A5"], ws["A6"] = "point 1", "point 2"
    ws["B5"], ws["C5"], ws["B6"], ws["C6"] = 0, 0, 1, 1
    ws["A8"] = "pente"
    ws["B8"] = '=IF(B6=B5,"",(C6-C5)/(B6-B5))'
    entetes(ws, 10, ["n", "x", "y interpolé"])
    for k in range(NB_LIGNES):
        r = 11 + k
        ws.cell(row=r, column=1, value=k + 1)
        ws.cell(row=r, column=3, value=f'=IF(OR(B{r}="",$B$8=""),"",$C$5+(B{r}-$B$5)*$B$8)')
    enregistrer(wb, "correction de dérive linéaire entre 2 points.xl0")


def fichier_exemple():
    wb, ws = classeur("Analyses")
    entetes(ws, 1, ["Nom", "Libellé", "Date", "T°C", "pH", "c25Lab", "Ca", "Mg", "Na", "K", "HCO3", "CO3",
                    "Cl", "SO4", "NO3"])
    enregistrer(wb, "__Fichier exemple1.xl0")


ELEMENTS = [
    # symbol, name, Z, mass, row, column, family
    ("H", "Hydrogène", 1, 1.008, 1, 1, 0), ("He", "Hélium", 2, 4.0026, 1, 18, 6),
    ("Li", "Lithium", 3, 6.94, 2, 1, 1), ("Be", "Béryllium", 4, 9.0122, 2, 2, 2),
    ("B", "Bore", 5, 10.81, 2, 13, 4), ("C", "Carbone", 6, 12.011, 2, 14, 0),
    ("N", "Azote", 7, 14.007, 2, 15, 0), ("O", "Oxygène", 8, 15.999, 2, 16, 0),
    ("F", "Fluor", 9, 18.998, 2, 17, 5), ("Ne", "Néon", 10, 20.180, 2, 18, 6),
    ("Na", "Sodium", 11, 22.990, 3, 1, 1), ("Mg", "Magnésium", 12, 24.305, 3, 2, 2),
    ("Al", "Aluminium", 13, 26.982, 3, 13, 3), ("Si", "Silicium", 14, 28.085, 3, 14, 4),
    ("P", "Phosphore", 15, 30.974, 3, 15, 0), ("S", "Soufre", 16, 32.06, 3, 16, 0),
    ("Cl", "Chlore", 17, 35.45, 3, 17, 5), ("Ar", "Argon", 18, 39.948, 3, 18, 6),
    ("K", "Potassium", 19, 39.098, 4, 1, 1), ("Ca", "Calcium", 20, 40.078, 4, 2, 2),
    ("Sc", "Scandium", 21, 44.956, 4, 3, 7), ("Ti", "Titane", 22, 47.867, 4, 4, 7),
    ("V", "Vanadium", 23, 50.942, 4, 5, 7), ("Cr", "Chrome", 24, 51.996, 4, 6, 7),
    ("Mn", "Manganèse", 25, 54.938, 4, 7, 7), ("Fe", "Fer", 26, 55.845, 4, 8, 7),
    ("Co", "Cobalt", 27, 58.933, 4, 9, 7), ("Ni", "Nickel", 28, 58.693, 4, 10, 7),
    ("Cu", "Cuivre", 29, 63.546, 4, 11, 7), ("Zn", "Zinc", 30, 65.38, 4, 12, 7),
    ("Ga", "Gallium", 31, 69.723, 4, 13, 3), ("Ge", "Germanium", 32, 72.630, 4, 14, 4),
    ("As", "Arsenic", 33, 74.922, 4, 15, 4), ("Se", "Sélénium", 34, 78.971, 4, 16, 0),
    ("Br", "Brome", 35, 79.904, 4, 17, 5), ("Kr", "Krypton", 36, 83.798, 4, 18, 6),
    ("Rb", "Rubidium", 37, 85.468, 5, 1, 1), ("Sr", "Strontium", 38, 87.62, 5, 2, 2),
    ("Mo", "Molybdène", 42, 95.95, 5, 6, 7), ("Ag", "Argent", 47, 107.87, 5, 11, 7),
    ("Cd", "Cadmium", 48, 112.41, 5, 12, 7), ("Sn", "Étain", 50, 118.71, 5, 14, 3),
    ("I", "Iode", 53, 126.90, 5, 17, 5), ("Cs", "Césium", 55, 132.91, 6, 1, 1),
    ("Ba", "Baryum", 56, 137.33, 6, 2, 2), ("Hg", "Mercure", 80, 200.59, 6, 12, 7),
    ("Pb", "Plomb", 82, 207.2, 6, 14, 3), ("U", "Uranium", 92, 238.03, 7, 3, 8),
]
COULEURS = ["C6EFCE", "FFC7CE", "FFEB9C", "D9D9D9", "DDEBF7", "E2EFDA", "FCE4D6", "EDEDED", "F8CBAD"]
FAMILLES = ["non-métaux", "alcalins", "alcalino-terreux", "métaux pauvres", "métalloïdes", "halogènes",
            "gaz nobles", "métaux de transition", "actinides"]


def tableau_periodique():
    wb, ws = classeur("Tableau")
    ws["A1"] = "Tableau périodique (éléments usuels en hydrochimie) : symbole, numéro atomique, masse molaire g/mol"
    ws["A1"].font = GRAS
    for sym, nom, z, masse, ligne, col, fam in ELEMENTS:
        r = 3 + 2 * (ligne - 1)
        remplissage = PatternFill("solid", fgColor=COULEURS[fam])
        haut = ws.cell(row=r, column=col, value=f"{z} {sym}")
        haut.font = GRAS
        bas = ws.cell(row=r + 1, column=col, value=masse)
        haut.fill = remplissage
        bas.fill = remplissage
    for k, f in enumerate(FAMILLES):
        c = ws.cell(row=19 + k, column=1, value=f)
        c.fill = PatternFill("solid", fgColor=COULEURS[k])
    liste = wb.create_sheet("Liste")
    entetes(liste, 1, ["Z", "Symbole", "Nom", "Masse molaire (g/mol)", "Famille"])
    for k, (sym, nom, z, masse, ligne, col, fam) in enumerate(sorted(ELEMENTS, key=lambda e: e[2])):
        for j, v in enumerate([z, sym, nom, masse, FAMILLES[fam]]):
            liste.cell(row=2 + k, column=1 + j, value=v)
    enregistrer(wb, "Tableau_périodique_ncoul.xl0")


def formatage_bdh():
    wb, ws = classeur("Formatage")
    lignes = [
        ["#TABLEAU"],
        ["colonne du tableau", "paramètre", "unité", "méthode", "limite de détection", "laboratoire",
         "remarque"],
        ["T°C", "Temperature", "°C", "in situ", "", "terrain", ""],
        ["pH", "pH", "unité pH", "in situ", "", "terrain", ""],
        ["c25Lab", "Conductivity at 25°C", "µS/cm", "NF EN 27888", "", "laboratoire", ""],
        ["Ca", "Calcium", "mg/L", "NF EN ISO 14911", "0.5", "laboratoire", ""],
        ["Mg", "Magnesium", "mg/L", "NF EN ISO 14911", "0.5", "laboratoire", ""],
        ["Na", "Sodium", "mg/L", "NF EN ISO 14911", "0.5", "laboratoire", ""],
        ["K", "Potassium", "mg/L", "NF EN ISO 14911", "0.5", "laboratoire", ""],
        ["HCO3", "Bicarbonate", "mg/L", "NF EN ISO 9963-1", "5", "laboratoire", ""],
        ["Cl", "Chloride", "mg/L", "NF EN ISO 10304-1", "0.5", "laboratoire", ""],
        ["SO4", "Sulfate", "mg/L", "NF EN ISO 10304-1", "0.5", "laboratoire", ""],
        ["NO3", "Nitrate", "mg/L", "NF EN ISO 10304-1", "0.5", "laboratoire", ""],
        [],
        ["#MESURES"],
        ["site_name", "sample_name", "sample_ID", "parameter", "value", "unit", "method", "flag",
         "detection_limit", "laboratory", "comment", "source_file", "remark"],
        [],
        ["#ECHANTILLONS"],
        ["site_name", "sample_name", "altitude", "sampling_point_type", "depth_min", "depth_max", "sample_ID",
         "medium", "date", "time", "sampling_method", "operator", "weather", "comment", "source_file"],
        [],
        ["#DEBITS"],
        ["site_name", "sample_name", "date", "time", "measure_type", "discharge_L_s"],
        ["discharge (L/s) manual"],
        [],
        ["#ALTITUDES"],
    ]
    for k, l in enumerate(lignes):
        for j, v in enumerate(l):
            ws.cell(row=1 + k, column=1 + j, value=v)
    altitudes = [("Source des Prés", 812), ("Forage F1", 640.5), ("Puits du Moulin", 455)]
    for k, (nom, z) in enumerate(altitudes):
        ws.cell(row=1 + len(lignes) + k, column=1, value=nom)
        ws.cell(row=1 + len(lignes) + k, column=2, value=z)
    note = wb.create_sheet("Note")
    texte = [
        "Fichier de formatage de l'export BDH+ : le programme lit la première feuille.",
        "Chaque bloc commence à la ligne qui suit son repère (colonne A) et finit avant la première ligne "
        "dont la colonne A est vide.",
        "#TABLEAU (obligatoire) : 1re ligne = titres ; chaque ligne suivante = en colonne A l'en-tête de la colonne "
        "du tableau d'analyses, en colonnes B à G les six textes écrits autour de la valeur "
        "(paramètre ; valeur ; unité ; méthode ; champ vide ; limite ; laboratoire ; remarque).",
        "Un paramètre dont la colonne n'existe pas dans le tableau, ou une valeur vide, ne donne pas de ligne.",
        "#MESURES, #ECHANTILLONS, #DEBITS : la 1re ligne du bloc donne les noms de colonnes du fichier "
        "(jusqu'à la dernière cellule non vide).",
        "Chaque ligne d'un fichier, en-tête compris, porte autant de « ; » que sa ligne de noms de colonnes : "
        "13 pour les analyses chimiques et 15 pour les échantillonnages (chaque champ suivi de « ; »), "
        "5 pour les débits (6 champs séparés par « ; », sans « ; » final).",
        "#DEBITS : la colonne A de la 2e ligne du bloc est le texte fixe du 5e champ des lignes de débit.",
        "#ALTITUDES : colonne A le nom de l'échantillon (colonne Nom du tableau), colonne B son altitude.",
        "Aucune valeur ne peut contenir « ; » ni de retour à la ligne : l'export refuse ces valeurs et les liste.",
        "Renommez ce fichier selon la période ciblée (par exemple oreHplus_2019_2023.xlsx).",
    ]
    for k, t in enumerate(texte):
        note.cell(row=1 + k, column=1, value=t)
    enregistrer(wb, "oreHplus_NEW_à_renommer.xlsx")


def ini_bdh():
    chemin = os.path.join(SORTIE, "oreHplus.ini")
    with open(chemin, "w", encoding="cp1252", newline="\r\n") as f:
        f.write("fichier de description = oreHplus_NEW_à_renommer.xlsx\n")
        f.write("nom du fichier de sortie CSV = BDH_NEW\n")
        f.write("repertoire de sortie = \n")
        f.write("mail contributeur(s) = \n")
        f.write("mail validateur(s) = \n")
        f.write("site NAME = \n")
    print(chemin)


if __name__ == "__main__":
    if len(sys.argv) > 1:
        SORTIE = sys.argv[1]
    balance()
    c14()
    derive()
    fichier_exemple()
    tableau_periodique()
    formatage_bdh()
    ini_bdh()
