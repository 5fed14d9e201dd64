// A child for the tests that kill a save part-way: it prepares one writer's
// content, says "debut" on its standard output just before the write starts,
// then writes and says "fin".
//
//   sauveur_test ECRIVAIN ancien|nouveau CIBLE TAILLE [LIMITE]
//       writes CIBLE (for "bdh" also CIBLE.b and CIBLE.c); "nouveau" writes
//       over what "ancien" left. LIMITE caps the size of any file written
//       after "debut" (RLIMIT_FSIZE, SIGXFSZ ignored). Exit 0 when the writer
//       reported success, 1 with its message on the standard error otherwise;
//       "projet" also prints whether the data stay marked as modified.
//   sauveur_test lire ECRIVAIN CIBLE
//       exit 0 when the program's own reader accepts the file.
#include "core/colonnes.h"
#include "core/constantes.h"
#include "core/extraits.h"
#include "core/parametres.h"
#include "core/projet.h"
#include "core/tableau.h"
#include "io/bdh_plus.h"
#include "io/classeur.h"
#include "io/lecture_fichiers.h"
#include "io/nettoyage_dionex.h"
#include "io/projet_vrn.h"
#include "io/ternaire_fichier.h"
#include "platform/canvas_rendu.h"
#include "platform/dossiers.h"
#include "platform/fichier_texte.h"
#include "platform/invite.h"
#include "platform/separateur.h"
#include "render/export_dessin.h"
#include "render/korjinski_calcul.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

#include <sys/resource.h>

namespace {

// The analysis table filled with n analyses; the version changes every number.
void remplir_tableau(int n, bool nouveau)
{
    initialisation_tableau(projet(), QString());
    complement_initialisation(projet());
    Grille& g = tableau().analyses;
    Grille::Lot lot(g);
    // Row 0 is left for the headings, so n analyses take n + 1 rows and the loop below runs from 1
    // to n.
    g.setRowCount(n + 1);
    const int premiere = indice(QStringLiteral("T°C"));
    // f multiplies the row number, so row 1 of a measured column c = 20 holds 20.37 in the old
    // version and 20.41 in the new one.
    const double f = nouveau ? 0.41 : 0.37;
    for (int r = 1; r <= n; ++r) {
        g.setCells(0, r, QString::number(r));
        g.setCells(1, r, QStringLiteral("Forage n° %1").arg(r));
        g.setCells(2, r, QStringLiteral("Campagne d'été"));
        // The group number stays within 1 to 30 and wraps round: row 1 gets 2, row 29 gets 30, row
        // 30 gets 1.
        g.setCells(projet().col_groupe, r, QString::number(r % 30 + 1));
        for (int c = premiere; c < g.ColCount(); ++c)
            g.setCells(c, r, QString::number(f * (r % 997) + c, 'g', 6));
    }
    // The count leaves out the heading row. lire() refuses a project that comes back with a count
    // of 0, so TAILLE must be at least 1 for a project to be accepted.
    projet().nb_analyse = n;
}

// A program folder of its own beside the target, so that nothing of the user's is touched.
void dossier_programme(const QString& dossier)
{
    // mkpath creates missing parents and accepts a folder that already exists, so a "nouveau" run
    // can use the folder an "ancien" run left.
    QDir().mkpath(dossier);
    definir_rep_programme(dossier);
}

QString cote(const QString& cible, const char* suffixe)
{
    // The suffix goes after the whole name and replaces no extension: "x.bdh" with ".b" gives
    // "x.bdh.b".
    return cible + QLatin1String(suffixe);
}

using Ecriture = std::function<QString()>;

// The content of one writer in the given version, prepared; the returned
// function writes it and gives the error (empty on success).
Ecriture preparer(const QString& ecrivain, const QString& cible, int taille, bool nouveau)
{
    // The returned functions run after this one has returned, so they capture by value or through
    // shared pointers, never by reference to its locals.
    const QString dossier = QFileInfo(cible).absolutePath();
    const QString v = nouveau ? QStringLiteral("nouveau") : QStringLiteral("ancien");
    if (ecrivain == QLatin1String("projet")) {
        dossier_programme(dossier + QStringLiteral("/programme"));
        remplir_tableau(taille, nouveau);
        return [cible] {
            // The flag is raised first so that its state after the save tells the outcome: lowered
            // means saved, still raised becomes the error text.
            projet().donnees_modifiees = true;
            enregistrer_projet(projet(), cible);
            std::printf("modifie=%d\n", projet().donnees_modifiees ? 1 : 0);
            return projet().donnees_modifiees ? QStringLiteral("non enregistré") : QString();
        };
    }
    if (ecrivain == QLatin1String("sauvegarde")) {
        // The automatic backup lives in the program folder under its own name.
        dossier_programme(dossier);
        remplir_tableau(taille, nouveau);
        // sauvegarde_auto() is given no path, so CIBLE has to be the very file it will write. Any
        // other target gives an empty function, which main turns into exit 2.
        if (fichier_sauvegarde_auto() != QFileInfo(cible).absoluteFilePath()) return {};
        return [] { return sauvegarde_auto(projet(), ModeSauvegarde::sauvegarde); };
    }
    if (ecrivain == QLatin1String("liste")) {
        initialisation_tableau(projet(), QString());
        // The lambda shares ownership of the grid, which keeps it alive until the write.
        auto g = std::make_shared<Grille>(3, taille + 1);
        const QStringList noms{QStringLiteral("Ca"), QStringLiteral("Mg"), QStringLiteral("Na")};
        // The three names shift by one on each row: Ca Mg Na, then Mg Na Ca. In the new version
        // the odd rows hold "x" in all three columns instead, so the file differs from the old one
        // on every second row.
        for (int r = 0; r <= taille; ++r)
            for (int c = 0; c < 3; ++c)
                g->setCells(c, r, nouveau && r % 2 ? QStringLiteral("x") : noms.at((r + c) % 3));
        return [g, cible] { return enregistrer_liste_colonnes(*g, cible, 2); };
    }
    if (ecrivain == QLatin1String("parametres")) {
        // The two versions take different routes: the old one writes the whole file, the new one
        // sets a single key in the file already there, so "ancien" has to run first. Key i starts
        // with the value i * 7, for example "cle_3 = 21".
        if (!nouveau) {
            QStringList lignes{commentaire_fichier_parametre()};
            for (int i = 0; i < taille; ++i)
                lignes.append(QStringLiteral("cle_%1 = %2").arg(i).arg(i * 7));
            return [cible, lignes] { return ecrire_fichier_lignes(cible, lignes); };
        }
        return
            [cible] { return ecrire_variable(cible, QStringLiteral("cle_0"), QStringLiteral("Data:2024")); };
    }
    if (ecrivain == QLatin1String("recents")) {
        dossier_programme(dossier);
        // The list is written by its name alone, inside the program folder, so CIBLE must bear
        // that name.
        if (QFileInfo(cible).fileName() != nom_liste_recents()) return {};
        // These files are made during the preparation, before any LIMITE is set, so the limit
        // bears on the list and not on them.
        for (int i = 1; i <= 6; ++i)
            ecrire_fichier_texte(dossier + QStringLiteral("/d%1.vrn").arg(i), QStringLiteral("x"));
        if (!nouveau)
            return [dossier] {
                // Adds d1 to d4 one after the other and gives up at the first error, which becomes
                // the result of the whole write.
                for (int i = 1; i <= 4; ++i)
                    if (QString e = ajouter_fichier_recent(nom_liste_recents(),
                                                           dossier + QStringLiteral("/d%1.vrn").arg(i));
                        !e.isEmpty())
                        return e;
                // In the form the list takes once read back at start-up.
                return lire_fichiers_recents(nom_liste_recents());
            };
        // The list left by "ancien" is loaded before "debut", so that the write only adds d6 to
        // it. A list that cannot be read ends in exit 2, not in a failed write.
        if (QString e = lire_fichiers_recents(nom_liste_recents()); !e.isEmpty()) return {};
        return [dossier] {
            return ajouter_fichier_recent(nom_liste_recents(), dossier + QStringLiteral("/d6.vrn"));
        };
    }
    if (ecrivain == QLatin1String("une_ligne")) {
        dossier_programme(dossier);
        const QString nom = QFileInfo(cible).fileName();
        const QString ligne = QStringLiteral("/home/moi/Data:2024/") + v + QStringLiteral(".ternaire.txt");
        return [nom, ligne] {
            // Turns the writer's true or false into the convention of Ecriture, where an empty
            // text means success.
            return ecrire_ligne_fichier(nom, ligne) ? QString() : QStringLiteral("non écrit");
        };
    }
    if (ecrivain == QLatin1String("ternaire")) {
        FichierTernaire f;
        f.titre_ternaire = QStringLiteral("Zones ") + v;
        f.nombre_droites = QStringLiteral("0");
        f.nombre_zones = QStringLiteral("0");
        // The announced count must equal the number of rows appended below. Row 200, for example,
        // carries 21, the version, 200 and 400.
        f.nombre_surfaces = QString::number(taille);
        for (int i = 1; i <= taille; ++i)
            f.surfaces.append({QString::number(i), QStringLiteral("S%1").arg(i), QString::number(i % 30 + 1),
                               v, QString::number(i % 1000), QString::number((i * 7) % 1000)});
        return [cible, f] { return ecrire_ternaire(cible, f); };
    }
    if (ecrivain == QLatin1String("korjinski")) {
        // TAILLE plays no part here: both versions start from the default table, and only the new
        // one goes through trier(1).
        auto t = std::make_shared<TableKorjinski>();
        if (nouveau) t->trier(1);
        return [t, cible] { return t->ecrire_table_korjinski(cible); };
    }
    if (ecrivain == QLatin1String("constantes")) {
        initialiser_constantes(QStringList(), 25);
        // One changed cell is all that separates the two versions; TAILLE is not used.
        if (nouveau) constantes().equilibres.setCells(1, 1, QStringLiteral("modifiée"));
        return [cible] { return ecrire_wateq4f_comma(cible); };
    }
    if (ecrivain == QLatin1String("extrait")) {
        QStringList lignes;
        for (int i = 0; i < taille; ++i)
            lignes.append(QStringLiteral("%1\t%2\t%3").arg(i).arg(v).arg(i * 0.125));
        return [cible, lignes] { return ecrire_fichier_texte(cible, texte_extrait(lignes)); };
    }
    if (ecrivain == QLatin1String("bdh")) {
        QStringList textes;
        // Each line names its table and its version, as in "debits;ancien;3;1.5", so a mixture of
        // old and new files can be told from their contents. The order of the texts must match
        // that of the paths below.
        for (const char* s : {"analyses", "prelevements", "debits"}) {
            QString t;
            for (int i = 0; i < taille; ++i)
                t += QStringLiteral("%1;%2;%3;%4\r\n").arg(QLatin1String(s), v).arg(i).arg(i * 0.5);
            textes.append(t);
        }
        const QStringList chemins{cible, cote(cible, ".b"), cote(cible, ".c")};
        return [chemins, textes] { return ecrire_fichiers_ensemble(chemins, textes); };
    }
    if (ecrivain == QLatin1String("classeur")) {
        // The old workbook holds texts; the new version writes numbers over them.
        auto feuille = std::make_shared<FeuilleEnMemoire>();
        std::vector<CelluleEcrite> cellules;
        for (int l = 1; l <= taille; ++l)
            for (int c = 1; c <= 10; ++c) {
                feuille->ecrire_cellule(l, c, v);
                cellules.push_back({l, c, QString::number(l * c), false});
            }
        return [cible, feuille, cellules, nouveau] {
            // The new version reads the workbook at CIBLE and writes back to the same path, so it
            // needs the file "ancien" produced.
            const ResultatClasseur r =
                nouveau ? ecrire_xlsx_modifie(cible, cible, 1, cellules)
                        : ecrire_xlsx_nouveau(cible, QStringLiteral("Feuil1"), *feuille, {});
            return r.ok() ? QString() : QStringLiteral("classeur : ") + r.detail;
        };
    }
    if (ecrivain == QLatin1String("image")) {
        QImage image(taille, taille, QImage::Format_RGB32);
        // Qt leaves a new image's pixels uninitialised, so each one is set here. Only the blue
        // level, 20 or 200, tells the versions apart.
        for (int y = 0; y < taille; ++y)
            for (int x = 0; x < taille; ++x)
                image.setPixel(x, y, qRgb(x % 256, y % 256, nouveau ? 200 : 20));
        return [cible, image] { return ecrire_bmp(image, cible); };
    }
    if (ecrivain == QLatin1String("pdf")) {
        // A page of many lines and labels, as a dense diagram prints.
        const RoutineDessin dessin = [taille, nouveau](Canvas& c, int largeur, int hauteur) {
            for (int k = 0; k < taille; ++k) {
                // The multipliers scatter the starting points, and max() avoids a modulo by zero.
                // On a page of 1000 by 1000, k = 1 starts at (919, 729) and its line ends at the
                // opposite point, (81, 271).
                const int x = k * 7919 % std::max(largeur, 1), y = k * 104729 % std::max(hauteur, 1);
                c.deplacer_vers(x, y);
                c.tracer_vers(largeur - x, hauteur - y);
                c.texte(x, y, (nouveau ? QStringLiteral("F%1") : QStringLiteral("P%1")).arg(k));
            }
        };
        return [cible, dessin] { return ecrire_pdf(dessin, cible); };
    }
    // An unknown writer gives an empty function, which main tests before it announces "debut".
    return {};
}

bool lire(const QString& ecrivain, const QString& cible)
{
    if (ecrivain == QLatin1String("projet") || ecrivain == QLatin1String("sauvegarde")) {
        initialisation_tableau(projet(), QString());
        complement_initialisation(projet());
        QFile f(cible);
        return f.open(QIODevice::ReadOnly) && ouvrir_vrn(projet(), f, true).isEmpty() &&
               projet().nb_analyse > 0;
    }
    if (ecrivain == QLatin1String("liste")) {
        initialisation_tableau(projet(), QString());
        Grille grille;
        int nb = 0, n = 0;
        // At least two rows are required, so a list reduced to one row is refused even when it
        // reads without error.
        return lire_liste_colonnes(tableau(), tableau().analyses, grille, cible, nb, n).isEmpty() &&
               grille.RowCount() > 1;
    }
    // cle_0 is present in both versions, as 0 and then as Data:2024, so either one is accepted.
    if (ecrivain == QLatin1String("parametres"))
        return !lire_variable_existante(cible, QStringLiteral("cle_0")).isEmpty();
    if (ecrivain == QLatin1String("ternaire"))
        return lire_fichier_ternaire(cible, FichierTernaire(), [](const QString&) { return true; }).ok;
    if (ecrivain == QLatin1String("korjinski")) return TableKorjinski().lire_table_korjinski(cible);
    if (ecrivain == QLatin1String("constantes")) return lire_wateq4f_comma(cible);
    if (ecrivain == QLatin1String("classeur")) {
        QStringList noms;
        FeuilleClasseur feuille;
        return lire_classeur(cible, noms, 1, &feuille).ok() && feuille.nb_lignes() > 0;
    }
    if (ecrivain == QLatin1String("image")) return !QImage(cible).isNull();
    if (ecrivain == QLatin1String("pdf")) {
        // Whole: the header, and the trailer that ends with the cross-reference.
        const QByteArray o = [&] {
            QFile f(cible);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        // A file cut short loses its end marker; trimmed() allows for the line break after it. A
        // file that cannot be opened gives an empty array and fails the first test.
        return o.startsWith("%PDF-") && o.trimmed().endsWith("%%EOF") && o.contains("startxref");
    }
    // The remaining files are lines of text.
    const LectureTexte lu = lire_fichier_texte(cible);
    // For "bdh" this looks at CIBLE alone; CIBLE.b and CIBLE.c each need a call of their own.
    return lu.ok && !lu.texte.isEmpty();
}

} // namespace

// Exit 2 stands for a wrong call or a misplaced target and comes before "debut" is printed, so a
// parent process can tell it from a write that failed.
int main(int argc, char** argv)
{
    // The PDF writer lays text out with fonts, which need the GUI application
    // (no window is shown; the tests run offscreen).
    const bool pdf = argc > 2 && (std::strcmp(argv[1], "pdf") == 0 || std::strcmp(argv[2], "pdf") == 0);
    // The writer's name is argv[1] when writing and argv[2] after "lire". The variable must be set
    // before the application object is built, since Qt picks its platform there; a value already
    // set is kept.
    if (pdf && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QCoreApplication> app =
        pdf ? std::make_unique<QGuiApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    const QStringList a = QCoreApplication::arguments();
    // Collects the messages the program would show, so that they can be printed if the write
    // fails.
    InviteScriptee messages;
    definir_invite(&messages);
    definir_separateur_decimal(QLatin1Char('.'));
    if (a.size() == 4 && a.at(1) == QLatin1String("lire")) return lire(a.at(2), a.at(3)) ? 0 : 1;
    // The size is tested first, which keeps at(2) within the list.
    if (a.size() < 5 || (a.at(2) != QLatin1String("ancien") && a.at(2) != QLatin1String("nouveau"))) {
        std::fprintf(stderr, "usage : sauveur_test ECRIVAIN ancien|nouveau CIBLE TAILLE [LIMITE]\n");
        return 2;
    }
    const Ecriture ecrire = preparer(a.at(1), a.at(3), a.at(4).toInt(), a.at(2) == QLatin1String("nouveau"));
    if (!ecrire) {
        std::fprintf(stderr, "sauveur_test : %s inconnu ou mal placé\n", qPrintable(a.at(1)));
        return 2;
    }
    std::printf("debut\n");
    // Standard output to a pipe is buffered; without this flush the parent would see "debut" only
    // after the write.
    std::fflush(stdout);
    if (a.size() > 5) {
        // By default the signal would end the process. Once it is ignored, a write beyond the
        // limit fails with an error instead, and the writer's own handling of a failure is
        // exercised.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit r{};
        // Only the soft limit is lowered; the hard one is passed back as it was read.
        getrlimit(RLIMIT_FSIZE, &r);
        r.rlim_cur = a.at(5).toULongLong();
        setrlimit(RLIMIT_FSIZE, &r);
    }
    const QString e = ecrire();
    // Printed whether or not the write succeeded: "fin" says that the writer returned, and the
    // exit code says how.
    std::printf("fin\n");
    std::fflush(stdout);
    // messages is a local object, so it is unregistered before it goes out of scope.
    definir_invite(nullptr);
    if (e.isEmpty()) return 0;
    std::fprintf(stderr, "%s\n%s\n", qPrintable(e), qPrintable(messages.vus.join(QLatin1Char('\n'))));
    return 1;
}
