// Workbooks crafted to make a reader build gigabytes (a cell far out, a filled
// cell repeated over the whole sheet, a zip bomb, a size claimed in the
// archive) are refused with their reason or read with only their real cells;
// .xls files are read by a helper process whose failure is reported.
#include "chemins_test.h"
#include "io/classeur.h"
#include "io/classeur_interne.h"
#include "platform/processus_serveur.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <zip.h>

#include <gtest/gtest.h>

namespace {

QString donnee(const QString& nom)
{
    return (QString::fromUtf8(chemins_test::donnees) + QStringLiteral("/classeurs/")) + nom;
}

QByteArray contenu(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A copy of a fixture whose part is replaced by xml.
QString remplacer_partie(const QTemporaryDir& d, const QString& fixture, const char* partie,
                         const QByteArray& xml)
{
    const QString chemin = d.filePath(QStringLiteral("%1-%2").arg(qHash(xml)).arg(fixture));
    QFile::remove(chemin);
    EXPECT_TRUE(QFile::copy(donnee(fixture), chemin));
    QFile(chemin).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    int e = 0;
    zip_t* z = zip_open(QFile::encodeName(chemin).constData(), 0, &e);
    EXPECT_NE(z, nullptr);
    // libzip reads the buffer at zip_close: it is kept until then.
    const QByteArray garde = xml;
    zip_source_t* s = zip_source_buffer(z, garde.constData(), static_cast<zip_uint64_t>(garde.size()), 0);
    EXPECT_GE(zip_file_add(z, partie, s, ZIP_FL_OVERWRITE), 0);
    EXPECT_EQ(zip_close(z), 0);
    return chemin;
}

// The first sheet of cellules.xlsx ("Cellules") is sheet2.xml.
QString xlsx(const QTemporaryDir& d, const QByteArray& lignes, const QByteArray& avant = {})
{
    return remplacer_partie(
        d, QStringLiteral("cellules.xlsx"), "xl/worksheets/sheet2.xml",
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" + avant +
            "<sheetData>" + lignes + "</sheetData></worksheet>");
}

QString ods(const QTemporaryDir& d, const QByteArray& lignes)
{
    return remplacer_partie(
        d, QStringLiteral("cellules.ods"), "content.xml",
        "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>"
        "<table:table table:name=\"A\">" +
            lignes + "</table:table></office:spreadsheet></office:body></office:document-content>");
}

QByteArray cellule_ods(const char* texte, int colonnes = 1)
{
    return "<table:table-cell table:number-columns-repeated=\"" + QByteArray::number(colonnes) +
           "\" office:value-type=\"string\"><text:p>" + texte + "</text:p></table:table-cell>";
}

QByteArray ligne_ods(const QByteArray& cellules, int repetee = 1)
{
    return "<table:table-row table:number-rows-repeated=\"" + QByteArray::number(repetee) + "\">" + cellules +
           "</table:table-row>";
}

// An archive whose entry claims another uncompressed size, in both its headers.
QString taille_pretendue(const QTemporaryDir& d, const QString& fixture, const QByteArray& partie,
                         quint32 taille)
{
    QByteArray z = contenu(donnee(fixture));
    const auto poser = [&](qsizetype i) {
        for (int k = 0; k < 4; ++k)
            z[i + k] = static_cast<char>(taille >> (8 * k) & 0xFF);
    };
    int trouves = 0;
    for (qsizetype i = z.indexOf(partie); i >= 0; i = z.indexOf(partie, i + 1)) {
        if (i >= 30 && z.mid(i - 30, 4) == "PK\x03\x04") {
            poser(i - 30 + 22);
            ++trouves;
        } else if (i >= 46 && z.mid(i - 46, 4) == "PK\x01\x02") {
            poser(i - 46 + 24);
            ++trouves;
        }
    }
    EXPECT_EQ(trouves, 2) << partie.constData();
    const QString chemin = d.filePath(QStringLiteral("pretendue-") + fixture);
    QFile f(chemin);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(z);
    return chemin;
}

struct Lu {
    ResultatClasseur r;
    QStringList noms;
    FeuilleClasseur feuille;
};

Lu lire(const QString& chemin)
{
    Lu l;
    l.r = lire_classeur(chemin, l.noms, 1, &l.feuille);
    return l;
}

} // namespace

TEST(ClasseurLimites, FeuillesDemesureesRefuseesOuLuesAvecLeursSeulesCellules)
{
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    // Spaces compress a thousand times: past 16 MiB that is a bomb, below it a plain part.
    const QByteArray bombe(20 << 20, ' ');
    const QByteArray gonfle(10 << 20, ' ');
    struct Cas {
        const char* quoi;
        QString chemin;
        ErreurClasseur erreur;
        QString detail;               // for a refusal
        int lignes = 0, colonnes = 0; // for a sheet read
        QString derniere = {};        // the text of the last cell
    } cas[] = {
        {"a dimension claiming the whole sheet",
         xlsx(d,
              "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a</t></is></c></row>"
              "<row r=\"2\"><c r=\"B2\"><v>2</v></c></row>",
              "<dimension ref=\"A1:XFD1048576\"/>"),
         ErreurClasseur::aucune,
         {},
         2,
         2,
         QStringLiteral("2")},
        {"a cell in the last row",
         xlsx(d, "<row r=\"1048576\"><c r=\"A1048576\"><v>7</v></c></row>"),
         ErreurClasseur::aucune,
         {},
         1048576,
         1,
         QStringLiteral("7")},
        {"a cell in the last row and column",
         xlsx(d, "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
                 "<row r=\"1048576\"><c r=\"XFD1048576\"><v>7</v></c></row>"),
         ErreurClasseur::feuille_demesuree, QStringLiteral("XFD1048576")},
        {"empty cells repeated over the whole sheet",
         ods(d, ligne_ods(cellule_ods("x") + cellule_ods("y", 2)) +
                    ligne_ods("<table:table-cell table:number-columns-repeated=\"16384\"/>", 1048575)),
         ErreurClasseur::aucune,
         {},
         1,
         3,
         QStringLiteral("y")},
        {"a filled cell repeated over the whole sheet", ods(d, ligne_ods(cellule_ods("x", 16384), 1048576)),
         ErreurClasseur::feuille_demesuree, QStringLiteral("XFD1048576")},
        {"a filled cell repeated down eight columns",
         ods(d, ligne_ods(cellule_ods("x", 8), 1048576)),
         ErreurClasseur::aucune,
         {},
         1048576,
         8,
         QStringLiteral("x")},
        {"a worksheet bomb", xlsx(d, bombe), ErreurClasseur::partie_demesuree,
         QStringLiteral("xl/worksheets/sheet2.xml")},
        {"a content bomb", ods(d, bombe), ErreurClasseur::partie_demesuree, QStringLiteral("content.xml")},
        {"a part compressed a thousand times but small",
         xlsx(d, gonfle + "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"),
         ErreurClasseur::aucune,
         {},
         1,
         1,
         QStringLiteral("1")},
        {"a size of 600 MiB claimed",
         taille_pretendue(d, QStringLiteral("cellules.xlsx"), "xl/worksheets/sheet2.xml", 600u << 20),
         ErreurClasseur::partie_demesuree, QStringLiteral("xl/worksheets/sheet2.xml")},
    };
    for (const Cas& c : cas) {
        QElapsedTimer chrono;
        chrono.start();
        const Lu l = lire(c.chemin);
        EXPECT_EQ(l.r.erreur, c.erreur) << c.quoi << " " << qPrintable(l.r.detail);
        // Seconds, not minutes: nothing is expanded past the real cells.
        EXPECT_LT(chrono.elapsed(), 5000) << c.quoi;
        if (c.erreur != ErreurClasseur::aucune) {
            EXPECT_EQ(l.r.detail, c.detail) << c.quoi;
            EXPECT_EQ(l.feuille.nb_lignes(), 0) << c.quoi;
            continue;
        }
        EXPECT_EQ(l.feuille.nb_lignes(), c.lignes) << c.quoi;
        EXPECT_EQ(l.feuille.nb_colonnes(), c.colonnes) << c.quoi;
        EXPECT_EQ(l.feuille.lire_cellule(c.lignes, c.colonnes), c.derniere) << c.quoi;
    }
}

TEST(ClasseurLimites, UnePartieDemesureeNEstPasRecopieeALEcriture)
{
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const QString source = xlsx(d, QByteArray(20 << 20, ' '));
    const QByteArray avant = contenu(source);
    const ResultatClasseur r = ecrire_xlsx_modifie(source, source, 2, {{1, 1, QStringLiteral("x")}});
    EXPECT_EQ(r.erreur, ErreurClasseur::partie_demesuree) << qPrintable(r.detail);
    EXPECT_EQ(contenu(source), avant);
}

// ---- .xls through the helper process

namespace {

// Sets the helper for one test and puts this build's back.
class AutreLecteur {
public:
    explicit AutreLecteur(const QString& chemin) : avant_(lecteur_xls()) { definir_lecteur_xls(chemin); }
    ~AutreLecteur() { definir_lecteur_xls(avant_); }

private:
    QString avant_;
};

class AutreDelai {
public:
    explicit AutreDelai(int ms) { classeur::definir_delai_lecteur_xls(ms); }
    ~AutreDelai() { classeur::definir_delai_lecteur_xls(0); }
};

QString script(const QTemporaryDir& d, const QString& nom, const QByteArray& corps)
{
    const QString chemin = d.filePath(nom);
    QFile f(chemin);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n" + corps + "\n");
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return chemin;
}

// A stand-in helper that answers every request with state and output, as
// printf writes them (no quote in them).
QByteArray repond(int etat, const QByteArray& sortie)
{
    return "while read r; do printf '%s' '" + QByteArray::number(etat) + '\t' +
           QByteArray::number(sortie.size()) + '\n' + sortie + "'; done";
}

const QByteArray sortie_saine = "vellarin-lecteur-xls 1\nN\tA\nC\t1\t1\tx\nF\n";

// The state of a process: 'Z' for a zombie, 0 once it is gone.
char etat_processus(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray stat = f.readAll();
    const qsizetype p = stat.lastIndexOf(')');
    return p > 0 && p + 2 < stat.size() ? stat[p + 2] : 0;
}

// Until the process has ended: gone, or a zombie not yet waited for.
bool attendre_mort(qint64 pid)
{
    QElapsedTimer chrono;
    chrono.start();
    for (char e = etat_processus(pid); e != 0 && e != 'Z'; e = etat_processus(pid))
        if (chrono.elapsed() > 10000) return false;
    return true;
}

qint64 pid_ecrit(const QString& fichier)
{
    return contenu(fichier).trimmed().toLongLong();
}

} // namespace

TEST(ClasseurLimites, UnLecteurXlsQuiEchoueEstSignaleEtLeProgrammeContinue)
{
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const QString xls = donnee(QStringLiteral("cellules.xls"));
    const QString ce_lecteur = lecteur_xls();
    struct Cas {
        const char* quoi;
        QString lecteur, fichier;
        ErreurClasseur erreur;
    } cas[] = {
        // Crafted files on which the library reads or writes out of bounds.
        {"a file that makes the reader crash", ce_lecteur,
         donnee(QStringLiteral("plante_le_lecteur_segv.xls")), ErreurClasseur::lecteur_arrete},
        {"a file that makes the reader abort", ce_lecteur,
         donnee(QStringLiteral("plante_le_lecteur_abort.xls")), ErreurClasseur::lecteur_arrete},
        {"a helper that crashes at start", script(d, QStringLiteral("plante.sh"), "kill -SEGV $$"), xls,
         ErreurClasseur::lecteur_arrete},
        {"a helper that crashes on the request",
         script(d, QStringLiteral("plante_lu.sh"), "read r; kill -SEGV $$"), xls,
         ErreurClasseur::lecteur_arrete},
        {"a helper that stops half-way through its reply",
         script(d, QStringLiteral("coupe.sh"),
                "read r; printf '0\\t100\\nvellarin-lecteur-xls 1\\nN\\tA\\n'"),
         xls, ErreurClasseur::lecteur_arrete},
        {"a reading child that crashed", script(d, QStringLiteral("fils_plante.sh"), repond(139, {})), xls,
         ErreurClasseur::lecteur_arrete},
        {"a reading child stopped at the time limit",
         script(d, QStringLiteral("fils_delai.sh"), repond(-1, {})), xls, ErreurClasseur::lecteur_arrete},
        {"a reading child whose output stops half-way",
         script(d, QStringLiteral("fils_coupe.sh"), repond(0, "vellarin-lecteur-xls 1\nN\tA\nC\t1\t1\tx\n")),
         xls, ErreurClasseur::lecteur_arrete},
        {"a sound output from a child that failed",
         script(d, QStringLiteral("fils_echoue.sh"), repond(1, sortie_saine)), xls,
         ErreurClasseur::lecteur_arrete},
        {"a reply that says more than its size",
         script(d, QStringLiteral("bavard.sh"), repond(0, sortie_saine).replace("'; done", "encore'; done")),
         xls, ErreurClasseur::lecteur_arrete},
        {"a reply past the bound",
         script(d, QStringLiteral("enorme.sh"), "read r; printf '0\\t999999999999\\n'"), xls,
         ErreurClasseur::lecteur_arrete},
        {"a malformed reply", script(d, QStringLiteral("charabia.sh"), "read r; printf 'x\\ty\\n'"), xls,
         ErreurClasseur::lecteur_arrete},
        {"a helper that fails", script(d, QStringLiteral("echoue.sh"), "exit 3"), xls,
         ErreurClasseur::lecteur_arrete},
        {"no helper", d.filePath(QStringLiteral("absent")), xls, ErreurClasseur::lecteur_arrete},
        {"a helper that stretches the sheet",
         script(d, QStringLiteral("loin.sh"),
                repond(0, "vellarin-lecteur-xls 1\nN\tA\nC\t1\t16384\tx\nC\t1048576\t1\tx\nF\n")),
         xls, ErreurClasseur::feuille_demesuree},
    };
    for (const Cas& c : cas) {
        const AutreLecteur lecteur(c.lecteur);
        const Lu l = lire(c.fichier);
        EXPECT_EQ(l.r.erreur, c.erreur) << c.quoi << " " << qPrintable(l.r.detail);
        EXPECT_FALSE(l.r.detail.isEmpty()) << c.quoi;
        EXPECT_EQ(l.feuille.nb_lignes(), 0) << c.quoi;
        // The program goes on: the same helper, or a fresh one, reads the next file.
        const Lu suivant = lire(xls);
        if (c.lecteur == ce_lecteur) {
            ASSERT_TRUE(suivant.r.ok()) << c.quoi << " " << qPrintable(suivant.r.detail);
            EXPECT_EQ(suivant.feuille.lire_cellule(2, 2), QStringLiteral("12")) << c.quoi;
        }
    }
}

TEST(ClasseurLimites, UnLecteurXlsMuetEstArreteAvecCeQuIlALance)
{
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const QString pids = d.filePath(QStringLiteral("pids"));
    const AutreDelai delai(200);
    const AutreLecteur lecteur(
        script(d, QStringLiteral("muet.sh"),
               "read r; sleep 60 & echo $$ $! > '" + QFile::encodeName(pids) + "'; wait"));
    const Lu l = lire(donnee(QStringLiteral("cellules.xls")));
    EXPECT_EQ(l.r.erreur, ErreurClasseur::lecteur_arrete) << qPrintable(l.r.detail);
    // Neither the helper nor what it started is left running, nor as a zombie of ours.
    const QList<QByteArray> p = contenu(pids).trimmed().split(' ');
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(etat_processus(p[0].toLongLong()), 0);
    EXPECT_TRUE(attendre_mort(p[1].toLongLong()));
}

TEST(ClasseurLimites, UnLecteurXlsMortEntreDeuxFichiersEstRemplaceSansRefuserLeSuivant)
{
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const QString pid = d.filePath(QStringLiteral("pid"));
    // Answers one request, then ends.
    const AutreLecteur lecteur(
        script(d, QStringLiteral("une_fois.sh"),
               "echo $$ > '" + QFile::encodeName(pid) + "'; " +
                   repond(0, sortie_saine).replace("while read r; do", "read r;").replace("; done", "")));
    const QString xls = donnee(QStringLiteral("cellules.xls"));
    for (int i = 0; i < 3; ++i) {
        const Lu l = lire(xls);
        ASSERT_TRUE(l.r.ok()) << i << " " << qPrintable(l.r.detail);
        EXPECT_EQ(l.feuille.lire_cellule(1, 1), QStringLiteral("x"));
        ASSERT_TRUE(attendre_mort(pid_ecrit(pid))) << i;
    }
}

// The helper's own side: each file read by a child, a child stopped at the
// time limit or crashed replaced, the helper going on with the next file and
// ending with the program; with a fresh child per file, as in a normal build,
// and with children that read several files, as under AddressSanitizer.
TEST(ClasseurLimites, LecteurXlsServeur)
{
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    // Opening a pipe with no writer waits for ever: a read that hangs.
    const QString tube = d.filePath(QStringLiteral("tube.xls"));
    ASSERT_EQ(mkfifo(QFile::encodeName(tube).constData(), 0600), 0);
    const QString xls = donnee(QStringLiteral("cellules.xls"));
    const QString plante = donnee(QStringLiteral("plante_le_lecteur_segv.xls"));
    const qsizetype taille_max = 1 << 20;
    constexpr int delai_depasse = serveur_fils::etat_delai_depasse, plantage = -100;
    const struct {
        QString fichier;
        int delai, etat;
        ErreurClasseur erreur;
    } cas[] = {
        {xls, 60000, 0, ErreurClasseur::aucune},
        {tube, 300, delai_depasse, {}},
        {xls, 60000, 0, ErreurClasseur::aucune},
        {plante, 60000, plantage, {}},
        {d.filePath(QStringLiteral("absent.xls")), 60000, 0, ErreurClasseur::illisible},
        {xls, 60000, 0, ErreurClasseur::aucune},
        {plante, 60000, plantage, {}},
        {plante, 60000, plantage, {}},
        {xls, 60000, 0, ErreurClasseur::aucune},
        {xls, 60000, 0, ErreurClasseur::aucune},
    };
    for (const char* par_fils : {"1", "3"}) {
        const QStringList serveur{QStringLiteral("--serveur"), QString::fromLatin1(par_fils)};
        qint64 pid = 0;
        {
            ProcessusServeur s;
            ProcessusServeur::Reponse r;
            for (const auto& c : cas) {
                const QString quoi = QString::fromLatin1(par_fils) + QLatin1Char(' ') + c.fichier;
                ASSERT_TRUE(s.demander(lecteur_xls(), serveur, classeur::requete_lecteur_xls(c.fichier, 1),
                                       c.delai, taille_max, r))
                    << qPrintable(quoi) << " " << qPrintable(r.erreur);
                if (pid == 0) pid = s.pid();
                EXPECT_EQ(s.pid(), pid) << qPrintable(quoi);
                if (c.etat == plantage) {
                    EXPECT_NE(r.etat, 0) << qPrintable(quoi);
                    continue;
                }
                ASSERT_EQ(r.etat, c.etat) << qPrintable(quoi);
                if (c.etat != 0) continue;
                QStringList noms;
                FeuilleClasseur f;
                EXPECT_EQ(classeur::lire_sortie_lecteur_xls(r.sortie, noms, &f).erreur, c.erreur)
                    << qPrintable(quoi);
                if (c.erreur == ErreurClasseur::aucune) {
                    EXPECT_EQ(f.lire_cellule(2, 2), QStringLiteral("12")) << qPrintable(quoi);
                }
            }
            // A request that is not one is not read.
            ASSERT_TRUE(s.demander(lecteur_xls(), serveur, "x", 60000, taille_max, r));
            EXPECT_TRUE(r.sortie.isEmpty());
        }
        // Stopped and waited for.
        EXPECT_EQ(etat_processus(pid), 0) << par_fils;
    }
}

TEST(ClasseurLimites, SortieDuLecteurXls)
{
    using classeur::lire_sortie_lecteur_xls;
    using classeur::sortie_lecteur_xls;
    // Texts with what the format uses as separators come back whole.
    FeuilleClasseur ecrite;
    const QString difficile = QStringLiteral("a\tb\nc\\d\re \\t é");
    ecrite.poser(2, 3, difficile);
    ecrite.poser(1, 1, QStringLiteral("x"));
    const QStringList noms{QStringLiteral("Feuille\t1"), QStringLiteral("Données")};
    QStringList lus;
    FeuilleClasseur lue;
    ASSERT_TRUE(lire_sortie_lecteur_xls(sortie_lecteur_xls({}, noms, &ecrite), lus, &lue).ok());
    EXPECT_EQ(lus, noms);
    EXPECT_EQ(lue.lire_cellule(2, 3), difficile);
    EXPECT_EQ(lue.lire_cellule(1, 1), QStringLiteral("x"));
    // An error travels with its detail.
    lus.clear();
    const ResultatClasseur r = lire_sortie_lecteur_xls(
        sortie_lecteur_xls({ErreurClasseur::protege, QStringLiteral("p")}, {}, nullptr), lus, nullptr);
    EXPECT_EQ(r.erreur, ErreurClasseur::protege);
    EXPECT_EQ(r.detail, QStringLiteral("p"));
    // Texts written for each cell past the bound refuse the read.
    EXPECT_EQ(lire_sortie_lecteur_xls(sortie_lecteur_xls({}, noms, &ecrite, 10), lus, &lue).erreur,
              ErreurClasseur::partie_demesuree);

    const char* malformees[] = {
        "",
        "vellarin-lecteur-xls 1\n",
        "vellarin-lecteur-xls 2\nF\n",
        "vellarin-lecteur-xls 1\nC\t1\t1\n",
        "vellarin-lecteur-xls 1\nC\t1\tA\tx\nF\n",
        "vellarin-lecteur-xls 1\nC\t1\t1\tx\\q\nF\n",
        "vellarin-lecteur-xls 1\nN\tA\\\nF\n",
        "vellarin-lecteur-xls 1\nE\t99\tx\nF\n",
        "vellarin-lecteur-xls 1\nE\t4\tx\nN\tA\nF\n",
        "vellarin-lecteur-xls 1\nF\nN\tA\n",
        "vellarin-lecteur-xls 1\nX\nF\n",
    };
    for (const char* m : malformees) {
        QStringList n;
        FeuilleClasseur f;
        EXPECT_EQ(lire_sortie_lecteur_xls(QByteArray(m), n, &f).erreur, ErreurClasseur::lecteur_arrete) << m;
    }
}

TEST(ClasseurLimites, FichierCompositeQuiBoucle)
{
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    // The table of sectors listed from a sector that lists itself, a hundred
    // thousand times over: the table would grow to gigabytes, in our reader of
    // the container as in the library (minutes, then killed for its memory).
    QByteArray xls = contenu(donnee(QStringLiteral("cellules.xls")));
    ASSERT_GT(xls.size(), 1024);
    const auto u32 = [&](qsizetype i, quint32 v) {
        for (int k = 0; k < 4; ++k)
            xls[i + k] = static_cast<char>(v >> (8 * k) & 0xFF);
    };
    u32(0x44, 0);      // the first sector of the list
    u32(0x48, 100000); // its length
    for (int i = 0; i < 512; i += 4)
        u32(512 + i, 0); // sector 0 lists sector 0, and goes on with itself
    const QString chemin = d.filePath(QStringLiteral("boucle.xls"));
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(xls);
    f.close();
    QElapsedTimer chrono;
    chrono.start();
    const Lu l = lire(chemin);
    EXPECT_LT(chrono.elapsed(), 5000);
    EXPECT_EQ(l.r.erreur, ErreurClasseur::contenu_invalide);
}

TEST(ClasseurLimites, LignesRepeteesPuisModifiees)
{
    // Rows 2 to 1,000,001 share the cells of row 2; a change of one of them
    // is that row's alone.
    FeuilleClasseur f;
    ASSERT_TRUE(f.poser(1, 1, QStringLiteral("titre")));
    ASSERT_TRUE(f.poser(2, 1, QStringLiteral("a")));
    ASSERT_TRUE(f.poser(2, 3, QStringLiteral("c")));
    ASSERT_TRUE(f.repeter_ligne(2, 999999));
    ASSERT_TRUE(f.poser(500, 2, QStringLiteral("milieu")));
    ASSERT_TRUE(f.poser(501, 1, QString()));
    ASSERT_TRUE(f.poser(1000001, 3, QStringLiteral("fin")));
    ASSERT_TRUE(f.poser(1000003, 1, QStringLiteral("après")));
    struct Cas {
        int ligne, colonne;
        const char* texte;
    } cas[] = {
        {1, 1, "titre"},     {2, 1, "a"},       {2, 2, ""},         {2, 3, "c"},
        {499, 2, ""},        {500, 1, "a"},     {500, 2, "milieu"}, {500, 3, "c"},
        {501, 1, ""},        {501, 3, "c"},     {502, 1, "a"},      {1000000, 3, "c"},
        {1000001, 3, "fin"}, {1000001, 1, "a"}, {1000002, 1, ""},   {1000003, 1, "après"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(f.lire_cellule(c.ligne, c.colonne), QString::fromUtf8(c.texte))
            << c.ligne << "," << c.colonne;
    EXPECT_EQ(f.nb_lignes(), 1000003);
    EXPECT_EQ(f.nb_colonnes(), 3);
    // Walked cell by cell, every row of the run counts.
    long long cellules = 0;
    f.parcourir([&](int, int, const QString&) { ++cellules; });
    EXPECT_EQ(cellules, 1 + 2 * 1000000LL + 1 - 1 + 1);
    // Repeated past what a sheet may span: refused and marked.
    FeuilleClasseur large;
    ASSERT_TRUE(large.poser(1, 16384, QStringLiteral("x")));
    EXPECT_FALSE(large.repeter_ligne(1, 1000));
    EXPECT_EQ(large.demesuree(), QStringLiteral("XFD1001"));
}
