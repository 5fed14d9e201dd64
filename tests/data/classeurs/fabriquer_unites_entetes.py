# Makes unites_entetes.xlsx, .ods, .xls and their text twins:
# - "zeros": values in meq/L said by a "#unit=meq/L" line, with measured
#   zeros (Mg, Cl, SO4 of a water without sea salt) and an empty cell;
# - "unites": a laboratory table whose headers state each column's unit
#   (meq/L, mmol/L, µg/L, "as N", "as P", alkalinity as CaCO3, mS/cm...),
#   in a file said to be in meq/L; a unit the program does not read
#   (µmol/L, °F) and an unknown header (turbidity);
# - "export": a table laid out as public water-quality databases export
#   them ("Calcium, dissolved (mg/L)", "pH, field", "NO3-N"...).
# Run by hand from this folder with Debian's python3 (python3-openpyxl,
# python3-odf, python3-xlwt); the outputs are committed.

import os

import openpyxl
import xlwt
from odf.opendocument import OpenDocumentSpreadsheet
from odf.table import Table, TableCell, TableRow
from odf.text import P

ICI = os.path.dirname(os.path.abspath(__file__))

ZEROS = [
    ["#unit=meq/L"],
    ["Nom", "Ca", "Mg", "Na", "K", "HCO3", "Cl", "SO4", "pH"],
    ["Source du Lauzet", 2.5, 0, 0.4, None, 2.9, 0, 0, 7.6],
    ["Forage des Issarts", 3.1, 0.8, 0.0, 0.05, 3.2, 0.5, 0.25, 7.3],
]

UNITES = [
    ["#unit=meq/L"],
    ["Nom", "Ca (meq/L)", "Mg", "Na (mmol/L)", "K (mg/L)", "Cl (µg/L)", "SO4 [mg/L]",
     "Alkalinity (mg/L as CaCO3)", "Nitrate (mg/L as N)", "NH4-N (mg/L)", "PO4 (mg/L as P)",
     "Iron (ug/L)", "Conductivité (mS/cm)", "Température (°C)", "pH", "18O (‰ vs SMOW)",
     "3H (TU)", "eH (mV)", "Sr (µmol/L)", "Temperature (°F)", "Turbidity"],
    ["Puits du Moulin", 3.0, 2.0, 0.5, 3.9, 25000, 48, 250, 2.1, 0.5, 0.1,
     120, 1.25, 12.5, 7.4, -7.2, 4.5, 350, 5, 54.5, 0.8],
]

EXPORT = [
    ["Site name", "Date", "Temperature, water (deg C)", "pH, field (standard units)",
     "Specific conductance (uS/cm at 25 deg C)", "Calcium, dissolved (mg/L)",
     "Magnesium, dissolved (mg/L)", "Sodium, dissolved (mg/L)", "Potassium, dissolved (mg/L)",
     "Alkalinity, filtered, field (mg/L as CaCO3)", "Chloride, dissolved (mg/L)",
     "Sulfate, dissolved (mg/L)", "Fluoride, dissolved (mg/L)",
     "Silica, dissolved (mg/L as SiO2)", "NO3-N", "Iron, dissolved (ug/L)",
     "Dissolved oxygen (mg/L)", "Turbidity (NTU)", "Agency code"],
    ["WELL 12 NEAR MILLBROOK", "2019-06-04", 13.1, 7.42, 540, 52.1, 14.3, 36.0, 2.4,
     180, 28.4, 41.2, 0.3, 18.5, 2.3, 35, 6.1, 0.4, "AG01"],
    ["SPRING AT CEDAR HOLLOW", "2019-06-05", 11.8, 7.15, 870, 88.0, 24.5, 45.2, 3.1,
     265, 62.0, 65.0, 0.2, 21.0, 0.4, 110, 4.8, 1.2, "AG01"],
]

FEUILLES = [("zeros", ZEROS), ("unites", UNITES), ("export", EXPORT)]


def texte(v):
    if isinstance(v, float):
        return repr(v)
    return "" if v is None else str(v)


def ecrire_texte(nom, lignes, sep, guillemets=False):
    def champ(v):
        t = texte(v)
        return '"' + t + '"' if guillemets and isinstance(v, str) else t

    with open(os.path.join(ICI, nom), "w", encoding="utf-8", newline="\r\n") as f:
        for l in lignes:
            f.write(sep.join(champ(v) for v in l) + "\n")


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
    fabriquer_xlsx(os.path.join(ICI, "unites_entetes.xlsx"))
    fabriquer_ods(os.path.join(ICI, "unites_entetes.ods"))
    fabriquer_xls(os.path.join(ICI, "unites_entetes.xls"))
    ecrire_texte("unites_zeros.csv", ZEROS, ";")
    ecrire_texte("unites_zeros.txt", ZEROS, "\t")
    ecrire_texte("unites_entetes.csv", UNITES, ";")
    ecrire_texte("export_public.csv", EXPORT, ",", guillemets=True)


if __name__ == "__main__":
    main()
