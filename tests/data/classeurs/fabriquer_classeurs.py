# Makes the workbooks the tests read, and the example workbooks
# examples/analyses_labo.xlsx and .ods. Run by hand from this folder with
# Debian's python3 (packages python3-openpyxl, python3-odf, python3-xlwt and,
# for the workbooks saved by a spreadsheet program, libreoffice-calc-nogui):
#
#     python3 fabriquer_classeurs.py
#
# The outputs are committed; the tests never run this script.
#
# cellules.xlsx / .ods / .xls hold the same cells in the three formats. Where a
# library cannot write what a spreadsheet program writes (the last result of a
# formula, shared strings with runs, an inline string, a calculation chain),
# the file is completed here the way the program would have written it.

import datetime
import os
import re
import shutil
import struct
import subprocess
import tempfile
import zipfile

import openpyxl
import xlwt
from odf.opendocument import OpenDocumentSpreadsheet
from odf.office import Annotation
from odf.table import CoveredTableCell, Table, TableCell, TableRow
from odf.text import P, S, Span

ICI = os.path.dirname(os.path.abspath(__file__))

DATE = datetime.date(2021, 3, 15)
DATE_HEURE = datetime.datetime(2021, 3, 15, 10, 30, 5)

# The cells of the sheet "Cellules": (row, label, kind, value).
CELLULES = [
    (2, "entier", "n", 12),
    (3, "décimal", "n", 12.5),
    (4, "négatif", "n", -0.25),
    (5, "date", "date", DATE),
    (6, "date et heure", "date", DATE_HEURE),
    (7, "formule", "formule", ("B2*2", 24)),
    (8, "chaîne en morceaux", "morceaux", ["Ca", "2+"]),
    (9, "chaîne en ligne", "s", "Forage n° 3"),
    (10, "booléen", "b", True),
    (11, "erreur", "erreur", ("1/0", "#DIV/0!")),
    (12, "vide", "vide", None),
    (13, "formule texte", "formule", ('"ab"&"c"', "abc")),
    (14, "petit", "n", 0.0001234),
    (15, "grand entier", "n", 123456789012),
    (20, "après un trou", "n", 7),
]
LOIN = (2, 257, "loin")  # column IW: past the 256 columns of an .xls
AUTRES_FEUILLES = ["Données 2021", "Vide"]


def remplacer_parties(chemin, parties, retirer=()):
    """Rewrites the zip with some parts replaced, added or removed, in the same order."""
    with zipfile.ZipFile(chemin) as z:
        anciennes = [(i.filename, z.read(i.filename)) for i in z.infolist()]
    with zipfile.ZipFile(chemin, "w", zipfile.ZIP_DEFLATED) as z:
        vus = set()
        for nom, octets in anciennes:
            if nom in retirer:
                continue
            z.writestr(nom, parties.get(nom, octets))
            vus.add(nom)
        for nom, octets in parties.items():
            if nom not in vus:
                z.writestr(nom, octets)


# ---- .xlsx


def fabriquer_xlsx(chemin):
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Cellules"
    ws["A1"] = "cas"
    ws["B1"] = "valeur"
    for ligne, libelle, genre, valeur in CELLULES:
        ws.cell(ligne, 1, libelle)
        c = ws.cell(ligne, 2)
        if genre == "date":
            c.value = valeur
            c.number_format = "dd/mm/yyyy hh:mm:ss" if isinstance(valeur, datetime.datetime) else "dd/mm/yyyy"
        elif genre in ("formule", "erreur"):
            c.value = "=" + valeur[0]
        elif genre == "morceaux":
            c.value = "".join(valeur)
        elif genre == "vide":
            c.font = openpyxl.styles.Font(bold=True)
        else:
            c.value = valeur
    ws.cell(LOIN[0], LOIN[1], LOIN[2])
    ws2 = wb.create_sheet(AUTRES_FEUILLES[0])
    ws2["A1"] = "Nom"
    ws2["A2"] = "P1"
    wb.create_sheet(AUTRES_FEUILLES[1])
    wb.save(chemin)

    with zipfile.ZipFile(chemin) as z:
        feuille = z.read("xl/worksheets/sheet1.xml").decode()
        autre = z.read("xl/worksheets/sheet2.xml").decode()
        classeur = z.read("xl/workbook.xml").decode()
        rels = z.read("xl/_rels/workbook.xml.rels").decode()
        types = z.read("[Content_Types].xml").decode()

    # The last results of the formulas, as the spreadsheet program leaves them.
    for ligne, _, genre, valeur in CELLULES:
        if genre == "formule":
            t = ' t="str"' if isinstance(valeur[1], str) else ""
            feuille = re.sub(r'<c r="B%d"([^>]*)><f>(.*?)</f><v></v></c>' % ligne,
                             r'<c r="B%d"\1%s><f>\2</f><v>%s</v></c>' % (ligne, t, valeur[1]), feuille)
        elif genre == "erreur":
            feuille = re.sub(r'<c r="B%d"([^>]*)><f>(.*?)</f><v></v></c>' % ligne,
                             r'<c r="B%d"\1 t="e"><f>\2</f><v>%s</v></c>' % (ligne, valeur[1]), feuille)

    # Texts go to the shared strings, except the one kept inline; the string in
    # runs carries a phonetic guide, which is no part of its text.
    chaines = []

    def partager(m):
        ref, texte = m.group(1), m.group(2)
        if ref == "B9":
            return m.group(0)
        chaines.append(texte)
        return '<c r="%s" t="s"><v>%d</v></c>' % (ref, len(chaines) - 1)

    feuille = re.sub(r'<c r="([A-Z]+[0-9]+)" t="inlineStr"><is><t>(.*?)</t></is></c>', partager, feuille)
    items = []
    for texte in chaines:
        if texte == "Ca2+":
            items.append('<si><r><t>Ca</t></r><r><rPr><vertAlign val="superscript"/></rPr><t>2+</t></r>'
                         '<rPh sb="0" eb="2"><t>カ</t></rPh></si>')
        else:
            items.append("<si><t>%s</t></si>" % texte)
    sst = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
           '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="%d" uniqueCount="%d">%s</sst>'
           % (len(items), len(items), "".join(items)))

    # A calculation chain and no recalculation on opening, as the usual program saves.
    chaine_calcul = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                     '<calcChain xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
                     '<c r="B7" i="1"/><c r="B11"/><c r="B13"/></calcChain>')
    classeur = classeur.replace(' fullCalcOnLoad="1"', "")
    rels = rels.replace(
        "</Relationships>",
        '<Relationship Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" '
        'Target="sharedStrings.xml" Id="rId90"/>'
        '<Relationship Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain" '
        'Target="calcChain.xml" Id="rId91"/></Relationships>')
    types = types.replace(
        "</Types>",
        '<Override PartName="/xl/sharedStrings.xml" '
        'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>'
        '<Override PartName="/xl/calcChain.xml" '
        'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml"/></Types>')
    # The first sheet's part is not sheet1.xml: the order comes from the workbook.
    rels = rels.replace("/xl/worksheets/sheet1.xml", "@").replace("/xl/worksheets/sheet2.xml", "/xl/worksheets/sheet1.xml")
    rels = rels.replace("@", "/xl/worksheets/sheet2.xml")
    remplacer_parties(chemin, {
        "xl/worksheets/sheet1.xml": autre.encode(),
        "xl/worksheets/sheet2.xml": feuille.encode(),
        "xl/workbook.xml": classeur.encode(),
        "xl/_rels/workbook.xml.rels": rels.encode(),
        "[Content_Types].xml": types.encode(),
        "xl/sharedStrings.xml": sst.encode(),
        "xl/calcChain.xml": chaine_calcul.encode(),
    })


def fabriquer_xlsx_particularites(chemin):
    """What only an .xlsx has: the 1904 calendar, cells that do not say where
    they are, escaped characters, a formula never computed."""
    wb = openpyxl.Workbook()
    wb.epoch = openpyxl.utils.datetime.CALENDAR_MAC_1904
    ws = wb.active
    ws.title = "Particularités"
    ws["A1"] = DATE
    ws["A1"].number_format = "d mmm yyyy"
    ws["B1"] = datetime.time(10, 30, 5)
    ws["B1"].number_format = "[h]:mm:ss"
    ws["A2"] = "premier"
    ws["B2"] = "deuxième"
    ws["D2"] = 4
    ws["A3"] = "ligne suivante"
    ws["A4"] = "tab" + "_x0009_" + "ulation"
    ws["A5"] = "=A9*2"
    ws["A6"] = 3
    ws["A6"].number_format = '0.00" jours"'
    ws["A8"] = 1
    ws["A9"] = 2
    ws["B8"] = "=A8*10"
    ws["B9"] = "=A9*10"
    wb.save(chemin)
    with zipfile.ZipFile(chemin) as z:
        feuille = z.read("xl/worksheets/sheet1.xml").decode()
    # Row 3 and the cells of row 2 without their position; row 2's cells, after
    # a gap, say where they restart.
    feuille = feuille.replace('<row r="3">', "<row>")
    feuille = feuille.replace('<c r="A2" ', "<c ").replace('<c r="B2" ', "<c ")
    feuille = feuille.replace('<c r="A3" ', "<c ")
    # One formula shared by B8:B9, written once in B8, as Excel fills a column down.
    feuille = feuille.replace('<c r="B8"><f>A8*10</f><v></v></c>',
                              '<c r="B8"><f t="shared" ref="B8:B9" si="0">A8*10</f><v>10</v></c>')
    feuille = feuille.replace('<c r="B9"><f>A9*10</f><v></v></c>', '<c r="B9"><f t="shared" si="0"/><v>20</v></c>')
    remplacer_parties(chemin, {"xl/worksheets/sheet1.xml": feuille.encode()})


# ---- .ods


def cellule_ods(genre, valeur):
    if genre == "n":
        return TableCell(valuetype="float", value=valeur)
    if genre == "date":
        texte = valeur.isoformat()
        return TableCell(valuetype="date", datevalue=texte)
    if genre == "formule":
        formule, resultat = valeur
        f = "of:=" + formule.replace("B2", "[.B2]")
        if isinstance(resultat, str):
            c = TableCell(formula=f, valuetype="string", stringvalue=resultat)
            c.addElement(P(text=resultat))
            return c
        return TableCell(formula=f, valuetype="float", value=resultat)
    if genre == "erreur":
        c = TableCell(formula="of:=" + valeur[0])
        c.addElement(P(text=valeur[1]))
        return c
    if genre == "morceaux":
        c = TableCell(valuetype="string")
        p = P(text=valeur[0])
        p.addElement(Span(text=valeur[1]))
        c.addElement(p)
        return c
    if genre == "s":
        c = TableCell(valuetype="string")
        c.addElement(P(text=valeur))
        return c
    if genre == "b":
        return TableCell(valuetype="boolean", booleanvalue="true" if valeur else "false")
    return TableCell()


def cellule_texte(texte, **kw):
    c = TableCell(valuetype="string", **kw)
    c.addElement(P(text=texte))
    return c


def fabriquer_ods(chemin):
    doc = OpenDocumentSpreadsheet()
    t = Table(name="Cellules")
    lignes = {1: [cellule_texte("cas"), cellule_texte("valeur")]}
    for ligne, libelle, genre, valeur in CELLULES:
        lignes[ligne] = [cellule_texte(libelle), cellule_ods(genre, valeur)]
    # Column IW of row 2, after 254 empty cells in one.
    lignes[LOIN[0]] += [TableCell(numbercolumnsrepeated=LOIN[1] - 3), cellule_texte(LOIN[2])]
    derniere = 0
    for ligne in sorted(lignes):
        if ligne > derniere + 1:
            vide = TableRow(numberrowsrepeated=ligne - derniere - 1)
            vide.addElement(TableCell())
            t.addElement(vide)
        r = TableRow()
        for c in lignes[ligne]:
            r.addElement(c)
        t.addElement(r)
        derniere = ligne
    doc.spreadsheet.addElement(t)
    t2 = Table(name=AUTRES_FEUILLES[0])
    for texte in ("Nom", "P1"):
        r = TableRow()
        r.addElement(cellule_texte(texte))
        t2.addElement(r)
    doc.spreadsheet.addElement(t2)
    doc.spreadsheet.addElement(Table(name=AUTRES_FEUILLES[1]))
    doc.save(chemin)


def fabriquer_ods_particularites(chemin):
    """What only an .ods has: repeated rows and columns, merged cells,
    paragraphs, runs of spaces, comments, durations."""
    doc = OpenDocumentSpreadsheet()
    t = Table(name="Particularités")
    r = TableRow()
    r.addElement(cellule_texte("x", numbercolumnsrepeated=3))
    r.addElement(TableCell(numbercolumnsrepeated=2))
    r.addElement(cellule_texte("y"))
    t.addElement(r)
    r = TableRow(numberrowsrepeated=3)
    r.addElement(cellule_texte("r"))
    r.addElement(TableCell(valuetype="float", value=5))
    t.addElement(r)
    r = TableRow()
    r.addElement(cellule_texte("fusion", numbercolumnsspanned=2))
    r.addElement(CoveredTableCell())
    r.addElement(cellule_texte("après"))
    t.addElement(r)
    r = TableRow()
    c = TableCell(valuetype="string")
    c.addElement(P(text="ligne 1"))
    c.addElement(P(text="ligne 2"))
    r.addElement(c)
    c = TableCell(valuetype="string")
    p = P(text="a")
    p.addElement(S(c=3))
    p.addElement(Span(text="b"))
    c.addElement(p)
    r.addElement(c)
    c = TableCell(valuetype="string")
    note = Annotation()
    note.addElement(P(text="commentaire"))
    c.addElement(note)
    c.addElement(P(text="visible"))
    r.addElement(c)
    t.addElement(r)
    r = TableRow()
    r.addElement(TableCell(valuetype="percentage", value=0.25))
    r.addElement(TableCell(valuetype="time", timevalue="PT10H30M05S"))
    r.addElement(TableCell(valuetype="currency", currency="EUR", value=3.5))
    r.addElement(TableCell(formula="of:=1+1"))
    t.addElement(r)
    # The rest of the sheet, as the spreadsheet program writes it.
    r = TableRow(numberrowsrepeated=1048570)
    r.addElement(TableCell(numbercolumnsrepeated=1024))
    t.addElement(r)
    doc.spreadsheet.addElement(t)
    doc.save(chemin)


# ---- .xls

# xlwt cannot store a formula's last result; Excel does: the record gets it here.
_resultats_xls = {}
_formule_biff = xlwt.Cell.FormulaCell.get_biff_data


def _formule_avec_resultat(self):
    resultat = _resultats_xls.get((self.rowx, self.colx))
    if resultat is None:
        return _formule_biff(self)
    rpn = self.frmla.rpn()
    if isinstance(resultat, float):
        valeur = struct.pack("<d", resultat)
    elif isinstance(resultat, str) and resultat.startswith("#"):
        codes = {"#NULL!": 0x00, "#DIV/0!": 0x07, "#VALUE!": 0x0F, "#REF!": 0x17, "#NAME?": 0x1D,
                 "#NUM!": 0x24, "#N/A": 0x2A}
        valeur = struct.pack("<BBBBBBH", 2, 0, codes[resultat], 0, 0, 0, 0xFFFF)
    else:
        valeur = struct.pack("<BBBBBBH", 0, 0, 0, 0, 0, 0, 0xFFFF)
    donnees = struct.pack("<3H", self.rowx, self.colx, self.xf_idx) + valeur + struct.pack("<HL", 0, 0) + rpn
    enregistrement = struct.pack("<2H", 0x0006, len(donnees)) + donnees
    if isinstance(resultat, str) and not resultat.startswith("#"):
        octets = resultat.encode("latin-1")
        chaine = struct.pack("<HB", len(resultat), 0) + octets
        enregistrement += struct.pack("<2H", 0x0207, len(chaine)) + chaine
    return enregistrement


xlwt.Cell.FormulaCell.get_biff_data = _formule_avec_resultat


def fabriquer_xls(chemin, base1904=False, particularites=False):
    wb = xlwt.Workbook(encoding="utf-8")
    wb.dates_1904 = base1904
    date = xlwt.easyxf(num_format_str="dd/mm/yyyy")
    date_heure = xlwt.easyxf(num_format_str="dd/mm/yyyy hh:mm:ss")
    ws = wb.add_sheet("Particularités" if particularites else "Cellules")
    if particularites:
        ws.write(0, 0, DATE, date)
        ws.write(0, 1, xlwt.Formula("A1+1"), date)
        _resultats_xls[(0, 1)] = float((DATE - datetime.date(1904, 1, 1)).days + 1 if base1904
                                       else (DATE - datetime.date(1899, 12, 30)).days + 1)
        wb.save(chemin)
        return
    ws.write(0, 0, "cas")
    ws.write(0, 1, "valeur")
    for ligne, libelle, genre, valeur in CELLULES:
        r = ligne - 1
        ws.write(r, 0, libelle)
        if genre == "n":
            ws.write(r, 1, valeur)
        elif genre == "date":
            ws.write(r, 1, valeur, date_heure if isinstance(valeur, datetime.datetime) else date)
        elif genre in ("formule", "erreur"):
            ws.write(r, 1, xlwt.Formula(valeur[0]))
            resultat = valeur[1]
            _resultats_xls[(r, 1)] = float(resultat) if isinstance(resultat, int) else resultat
        elif genre == "morceaux":
            exposant = xlwt.Font()
            exposant.escapement = xlwt.Font.ESCAPEMENT_SUPERSCRIPT
            ws.write_rich_text(r, 1, [valeur[0], (valeur[1], exposant)])
        elif genre == "s":
            ws.write(r, 1, valeur)
        elif genre == "b":
            ws.row(r).set_cell_boolean(1, valeur)
        elif genre == "vide":
            ws.write(r, 1, None, xlwt.easyxf("font: bold on"))
    ws2 = wb.add_sheet(AUTRES_FEUILLES[0])
    ws2.write(0, 0, "Nom")
    ws2.write(1, 0, "P1")
    wb.add_sheet(AUTRES_FEUILLES[1])
    wb.save(chemin)


# ---- sheets of analyses, for the import


ANALYSES_ENTETES = ["Nom", "Libellé", "Date", "Groupe", "T°C", "pH", "COND mS/cm", "Ca", "Mg", "Na", "K",
                    "HCO3", "Cl", "SO4", "NO3"]
ANALYSES = [
    ["F1 Forage des Prés", "campagne été", datetime.date(2021, 3, 15), 1, 12.4, 7.35, 0.512, 98.2, 12.5, 18.3,
     2.1, 305.1, 25.6, 48.2, 12.1],
    ["F2 Source haute", "campagne été", datetime.date(2021, 3, 16), 1, 11.8, 7.62, 0.431, 85.7, 9.8, 12.6, 1.4,
     270.4, 18.9, 35.7, 8.4],
    ["P3 Puits communal", "campagne été", datetime.date(2021, 3, 16), 2, 13.1, 7.08, 0.745, 121.5, 22.3, 35.8,
     None, 380.2, 62.4, 95.1, "<0.5"],
    ["B4 Puits de la ferme", "campagne hiver", datetime.date(2021, 11, 2), "2", 10.9, 6.95, 0.689, 110.4, 18.7,
     30.2, 3.9, 355.8, 55.1, 82.6, 25.3],
    ["S5 Résurgence", "campagne hiver, crue", datetime.date(2021, 11, 3), 3, 9.7, 7.81, 0.298, 62.3, 4.2, 6.1,
     0.9, 198.6, 9.4, 14.8, 5.2],
]
LEGENDES = ["Forages", "Puits", "Sources"]


def fabriquer_import(chemin):
    """A laboratory's sheet: the place above the headers, a sub-heading row,
    a conductivity in mS/cm, a missing potassium, group legends below the
    analyses; a sheet without groups; a sheet without headers."""
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Analyses"
    ws["A1"] = "Lieu : Source de la Vallée"
    ws["C1"] = "Laboratoire des eaux"
    for c, e in enumerate(ANALYSES_ENTETES, 1):
        ws.cell(3, c, e)
    ws["A4"] = "Cations"
    for r, analyse in enumerate(ANALYSES, 5):
        for c, v in enumerate(analyse, 1):
            if v is not None:
                ws.cell(r, c, v)
                if isinstance(v, datetime.date):
                    ws.cell(r, c).number_format = "dd/mm/yyyy"
    fin = 5 + len(ANALYSES) - 1
    for i, legende in enumerate(LEGENDES):
        ws.cell(fin + 3 + i, 4, legende)
    ws2 = wb.create_sheet("Sans groupe")
    for c, e in enumerate(["Nom", "Ca", "Mg", "Na", "K", "HCO3", "Cl", "SO4"], 1):
        ws2.cell(1, c, e)
    for r, (nom, valeurs) in enumerate([("A1 Captage", [40.1, 5.2, 8.3, 1.1, 150.2, 10.5, 12.3]),
                                        ("A2 Drain", [52.4, 6.1, 9.9, 1.6, 180.7, 14.2, 20.8])], 2):
        ws2.cell(r, 1, nom)
        for c, v in enumerate(valeurs, 2):
            ws2.cell(r, c, v)
    ws3 = wb.create_sheet("Sans intitulés")
    for r in range(1, 4):
        for c in range(1, 4):
            ws3.cell(r, c, r * c)
    wb.save(chemin)


# ---- saved by a spreadsheet program


def convertir_avec_libreoffice(csv, formats, options="44,34,76,1,,1033,false,true", dossier=ICI):
    """A CSV opened and saved by LibreOffice in each format: its styles, theme,
    shared strings and number formats are those users send. The options are
    those of LibreOffice's CSV import: separator, quote, character set, first
    line, column types, language."""
    profil = tempfile.mkdtemp()
    sortie = tempfile.mkdtemp()
    try:
        for fmt in formats:
            subprocess.run(["soffice", "-env:UserInstallation=file://" + profil, "--headless",
                            "--infilter=CSV:" + options, "--convert-to", fmt,
                            "--outdir", sortie, csv], check=True, stdout=subprocess.DEVNULL)
            nom = os.path.splitext(os.path.basename(csv))[0] + "." + fmt.split(":")[0]
            shutil.copy(os.path.join(sortie, nom), os.path.join(dossier, nom))
    finally:
        shutil.rmtree(profil, ignore_errors=True)
        shutil.rmtree(sortie, ignore_errors=True)


def main():
    fabriquer_xlsx(os.path.join(ICI, "cellules.xlsx"))
    fabriquer_ods(os.path.join(ICI, "cellules.ods"))
    fabriquer_xls(os.path.join(ICI, "cellules.xls"))
    fabriquer_xlsx_particularites(os.path.join(ICI, "particularites.xlsx"))
    fabriquer_ods_particularites(os.path.join(ICI, "particularites.ods"))
    fabriquer_xls(os.path.join(ICI, "particularites_1904.xls"), base1904=True, particularites=True)
    fabriquer_import(os.path.join(ICI, "import_analyses.xlsx"))
    if shutil.which("soffice"):
        convertir_avec_libreoffice(os.path.join(ICI, "analyses_tableur.csv"), ["xlsx", "ods", "xls"])
        # The example: the laboratory's CSV in Windows-1252, ";", decimal commas, French dates.
        exemples = os.path.join(ICI, "..", "..", "..", "examples")
        convertir_avec_libreoffice(os.path.join(exemples, "analyses_labo.csv"), ["xlsx", "ods"],
                                   "59,34,1,1,,1036,false,true", exemples)
    else:
        print("soffice absent: analyses_tableur.xlsx, .ods, .xls and the example workbooks left as they are")


if __name__ == "__main__":
    main()
