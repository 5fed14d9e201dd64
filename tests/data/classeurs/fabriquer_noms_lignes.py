# Makes noms_lignes.xlsx, .ods, .xls and their CSV twins: one sheet of analyses
# whose names begin with or hold the words that find a header (sample1,
# Nomeny source, Forage Bellename), among a repeated header row and the
# sub-headings CATIONS and ANIONS, with a laboratory's TDS and a manganese;
# a second sheet whose values are in meq/L, said by a "#unit=meq/L" line.
# Run by hand from this folder with Debian's python3 (python3-openpyxl,
# python3-odf, python3-xlwt); the outputs are committed.

import os

import openpyxl
import xlwt
from odf.opendocument import OpenDocumentSpreadsheet
from odf.table import Table, TableCell, TableRow
from odf.text import P

ICI = os.path.dirname(os.path.abspath(__file__))

ENTETES = ["Nom", "Ca", "Mg", "Na", "K", "HCO3", "Cl", "SO4", "NO3", "Mn", "TDS"]
ANALYSES = [
    ["CATIONS"],
    ["sample1", 98.2, 12.5, 18.3, 2.1, 305.1, 25.6, 48.2, 12.1, 10, 377],
    ["sample2", 85.7, 9.8, 12.6, 1.4, 270.4, 18.9, 35.7, 8.4, None, 318],
    ["Nomeny source", 62.3, 4.2, 6.1, 0.9, 198.6, 9.4, 14.8, 5.2, None, 250],
    ENTETES,
    ["Forage Bellename", 110.4, 18.7, 30.2, 3.9, 355.8, 55.1, 82.6, 25.3, 0.5, 560],
    ["ANIONS"],
    ["Source du Moulin", 40.1, 5.2, 8.3, 1.1, 150.2, 10.5, 12.3, 3, None, 190],
]
FEUILLE = [ENTETES] + ANALYSES

ENTETES_MEQ = ["Nom", "Ca", "Mg", "Na", "K", "HCO3", "Cl", "SO4"]
FEUILLE_MEQ = [
    ["#unit=meq/L"],
    ENTETES_MEQ,
    ["Source de la Pescalerie", 4.10, 0.62, 0.35, 0.04, 4.40, 0.38, 0.18],
    ["Source des Ondines", 6.10, 2.30, 0.60, 0.06, 4.20, 0.55, 4.30],
]
FEUILLES = [("Analyses", FEUILLE), ("meq", FEUILLE_MEQ)]


def texte(v):
    if isinstance(v, float):
        return repr(v)
    return "" if v is None else str(v)


def ecrire_csv(nom, lignes):
    with open(os.path.join(ICI, nom), "w", encoding="utf-8", newline="\r\n") as f:
        for l in lignes:
            f.write(";".join(texte(v) for v in l) + "\n")


def fabriquer_xlsx(chemin):
    wb = openpyxl.Workbook()
    wb.remove(wb.active)
    for titre, lignes in FEUILLES:
        ws = wb.create_sheet(titre)
        for r, l in enumerate(lignes, 1):
            for c, v in enumerate(l, 1):
                if v is not None:
                    ws.cell(r, c, v)
    wb.save(chemin)


def fabriquer_ods(chemin):
    doc = OpenDocumentSpreadsheet()
    for titre, lignes in FEUILLES:
        t = Table(name=titre)
        for l in lignes:
            tr = TableRow()
            for v in l:
                if v is None:
                    tr.addElement(TableCell())
                elif isinstance(v, (int, float)):
                    cell = TableCell(valuetype="float", value=v)
                    cell.addElement(P(text=texte(v)))
                    tr.addElement(cell)
                else:
                    cell = TableCell(valuetype="string")
                    cell.addElement(P(text=v))
                    tr.addElement(cell)
            t.addElement(tr)
        doc.spreadsheet.addElement(t)
    doc.save(chemin)


def fabriquer_xls(chemin):
    wb = xlwt.Workbook(encoding="utf-8")
    for titre, lignes in FEUILLES:
        ws = wb.add_sheet(titre)
        for r, l in enumerate(lignes):
            for c, v in enumerate(l):
                if v is not None:
                    ws.write(r, c, v)
    wb.save(chemin)


def main():
    fabriquer_xlsx(os.path.join(ICI, "noms_lignes.xlsx"))
    fabriquer_ods(os.path.join(ICI, "noms_lignes.ods"))
    fabriquer_xls(os.path.join(ICI, "noms_lignes.xls"))
    ecrire_csv("noms_lignes.csv", FEUILLE)
    ecrire_csv("noms_lignes_meq.csv", FEUILLE_MEQ)


if __name__ == "__main__":
    main()
