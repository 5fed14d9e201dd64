// What every diagram window draws and what a save writes, on three projects,
// kept as digests: a change in the code's structure must leave every byte of
// the exports, every pixel of the images and every drawing call as it was.
//
// tests/data/empreintes_fenetres.txt holds the digests. After a change that
// is meant to alter a drawing, write them again with
//   VELLARIN_ECRIRE_EMPREINTES=<path> tests_fenetres --gtest_filter='Empreintes*'
// and read the difference before committing it.

#include "chemins_test.h"
#include "core/projet.h"
#include "fenetres/fixture_fenetres.h"
#include "io/lecture_fichiers.h"
#include "platform/canvas_enregistreur.h"
#include "platform/canvas_rendu.h"
#include "platform/invite.h"
#include "ui/diagrammes/diag_piper.h"
#include "ui/diagrammes/diag_schoeller.h"
#include "ui/diagrammes/diag_stadler.h"
#include "ui/diagrammes/diag_stiff.h"
#include "ui/graphes/diag_xy.h"
#include "ui/graphes/korjinski.h"
#include "ui/graphes/ph.h"
#include "ui/graphes/riverside_wilcox.h"

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

// Hex text holds neither tab nor line break, so a digest can end a tab-separated line of the
// reference file.
QByteArray md5(const QByteArray& octets)
{
    return QCryptographicHash::hash(octets, QCryptographicHash::Md5).toHex();
}

// Every call with the whole canvas state, one line each.
QByteArray liste_appels(const CanvasEnregistreur& c)
{
    QByteArray s;
    QTextStream t(&s);
    for (const AppelCanvas& a : c.appels()) {
        const EtatCanvas& e = a.etat;
        t << a.nom << '|';
        for (const QPoint& p : a.points)
            t << p.x() << ',' << p.y() << ';';
        // Enumerations are written as their numbers: reordering one changes the digests even when
        // the drawing stays the same.
        t << '|' << a.texte << '|' << static_cast<int>(a.alignement_rectangle) << '|' << e.couleur_crayon
          << ' ' << e.epaisseur_crayon << ' ' << static_cast<int>(e.style_crayon) << ' '
          << static_cast<int>(e.mode_crayon) << ' ' << e.couleur_brosse << ' '
          << static_cast<int>(e.style_brosse) << ' ' << e.police.nom << ' ' << e.police.hauteur << ' '
          << e.police.gras << e.police.italique << ' ' << e.police.couleur << ' ' << e.police.echappement
          << ' ' << e.alignement_texte << ' ' << e.fond_opaque << ' ' << e.position.x() << ','
          << e.position.y() << '\n';
    }
    // The stream keeps text in its own buffer; without the flush, s could be returned with its end
    // missing.
    t.flush();
    return s;
}

QByteArray octets_image(const QImage& i)
{
    // One fixed format, 4 bytes a pixel, so the digest depends on the pixels and not on the format
    // the renderer chose. A 900 x 700 image gives 2,520,000 bytes.
    const QImage a = i.convertToFormat(QImage::Format_ARGB32);
    QByteArray s;
    for (int y = 0; y < a.height(); ++y)
        s.append(reinterpret_cast<const char*>(a.constScanLine(y)), a.width() * 4);
    return s;
}

QString fichier_reference()
{
    return QString::fromUtf8(chemins_test::donnees) + QStringLiteral("/empreintes_fenetres.txt");
}

// Reads the digests by key. A file that cannot be opened gives an empty map, and the test then
// fails on its first key. When a key occurs twice, the later line wins.
QMap<QString, QString> lire_reference()
{
    QMap<QString, QString> m;
    QFile f(fichier_reference());
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return m;
    for (const QString& l : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // The key has tabs of its own, as in "exemple, Piper, emf" joined by tabs, so the line is
        // cut at the last one. Lines without a tab or with an empty key are skipped.
        const qsizetype t = l.lastIndexOf(QLatin1Char('\t'));
        if (t > 0) m.insert(l.left(t), l.mid(t + 1));
    }
    return m;
}

struct CasProjet {
    const char* nom;
    const char* chemin; // from the test data folder
};

// Each name starts the keys in the reference file and also names the gtest case, so it must keep
// to letters, digits and underscores, and renaming one orphans its digests.
const CasProjet projets[] = {
    {"exemple", "/../../examples/exemple.vrn"},
    {"accents_cp1252", "/prj_accents_cp1252.vrn"},
    {"ancien_virgules", "/prj_ancien_virgules.vrn"},
};

class Empreintes : public FenetresNeuves, public ::testing::WithParamInterface<CasProjet> {
protected:
    void SetUp() override
    {
        FenetresNeuves::SetUp();
        garde_ = std::make_unique<InviteTemporaire>(script);
    }
    void TearDown() override
    {
        // Released before the base class tears down, the reverse of SetUp.
        garde_.reset();
        FenetresNeuves::TearDown();
    }

    // The digests of one window's drawing on every target.
    void empreintes_fenetre(const QString& cle, TFormDiagramme* f, QMap<QString, QString>& sortie)
    {
        // A fatal failure leaves only this function: the test's loop goes on to the next window
        // and the test still fails.
        ASSERT_NE(f, nullptr) << qPrintable(cle);
        f->show();
        // Lets the pending layout and paint events run first, since the last digest is taken from
        // the window's own image.
        QApplication::processEvents();
        f->graphe(QLatin1Char('E'));
        const int l = 900, h = 700;
        CanvasEnregistreur c;
        f->traite_canvas(QLatin1Char('F'), c, l, h);
        // An empty recording would give a stable digest too, and would prove nothing.
        ASSERT_GT(c.appels().size(), 0) << qPrintable(cle);
        sortie[cle + QStringLiteral("\tappels")] = QString::fromLatin1(md5(liste_appels(c)));
        // The same routine and size go to all four renderers, so a digest that changes alone
        // points to its renderer.
        const RoutineDessin r = f->routine_dessin(QLatin1Char('F'));
        sortie[cle + QStringLiteral("\temf")] = QString::fromLatin1(md5(rendre_emf(r, l, h)));
        sortie[cle + QStringLiteral("\twmf")] = QString::fromLatin1(md5(rendre_wmf(r, l, h)));
        sortie[cle + QStringLiteral("\tsvg")] = QString::fromLatin1(md5(rendre_svg(r, l, h)));
        sortie[cle + QStringLiteral("\timage")] =
            QString::fromLatin1(md5(octets_image(rendre_image(r, l, h))));
        // The picture held by the window itself, in the window's size rather than 900 x 700.
        sortie[cle + QStringLiteral("\tecran")] = QString::fromLatin1(md5(octets_image(f->image())));
        f->hide();
    }

    // Declared before garde_, which refers to it: members are destroyed in reverse order.
    InviteScriptee script;
    std::unique_ptr<InviteTemporaire> garde_;
};

TEST_P(Empreintes, ChaqueFenetreEtLEnregistrementSontInchanges)
{
    const CasProjet& cas = GetParam();
    const QString nom = QString::fromLatin1(cas.nom);
    // Works on a copy in the test's own folder, so the shared example is left as it is.
    const QString copie = chemin(nom + QStringLiteral(".vrn"));
    ASSERT_TRUE(
        QFile::copy(QString::fromUtf8(chemins_test::donnees) + QString::fromLatin1(cas.chemin), copie));
    script.reponses_fichiers.push_back(copie);
    Form1->Ouvrirunfichierdedonnescomplet1->trigger();
    ASSERT_GT(::projet().nb_analyse, 0);

    // Sorted by key, so the lines written come out in the same order each time and can be
    // compared. A project has 49 digests: 8 windows by 6 targets, plus the saved file.
    QMap<QString, QString> e;
    // These labels are part of the keys: changing one means writing the reference file again.
    const std::pair<const char*, TFormDiagramme*> fenetres[] = {
        {"Piper", Form3}, {"Schoeller", Form4}, {"Stiff", Form5},      {"Stabler", Form11},
        {"XY", Form2},    {"Korjinski", Form8}, {"Riverside", Form10}, {"pH", Form9_pH},
    };
    for (const auto& [cle, f] : fenetres)
        empreintes_fenetre(nom + QLatin1Char('\t') + QString::fromLatin1(cle), f, e);

    // The project saved again, then what its second reading saves.
    const QString sortie = chemin(QStringLiteral("sortie.vrn"));
    // Saved after all the windows have drawn, so a drawing that altered the saved data would show
    // here too.
    enregistrer_projet(projet(), sortie);
    QFile f(sortie);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    e[nom + QStringLiteral("\tprojet\tvrn")] = QString::fromLatin1(md5(f.readAll()));

    const QByteArray chemin_ecriture = qgetenv("VELLARIN_ECRIRE_EMPREINTES");
    if (!chemin_ecriture.isEmpty()) {
        QFile s(QString::fromLocal8Bit(chemin_ecriture));
        // Appends because the three projects run as separate cases, each adding its own lines.
        // Lines already in the file stay, so start from a new path to get a clean list.
        ASSERT_TRUE(s.open(QIODevice::Append | QIODevice::Text));
        for (auto it = e.cbegin(); it != e.cend(); ++it)
            s.write((it.key() + QLatin1Char('\t') + it.value() + QLatin1Char('\n')).toUtf8());
        return;
    }
    const QMap<QString, QString> reference = lire_reference();
    // Only the keys produced here are looked up; extra lines in the reference go unnoticed. A
    // missing key stops the case, while a different digest lets it continue and name every other
    // change.
    for (auto it = e.cbegin(); it != e.cend(); ++it) {
        ASSERT_TRUE(reference.contains(it.key())) << qPrintable(it.key());
        EXPECT_EQ(it.value().toStdString(), reference.value(it.key()).toStdString()) << qPrintable(it.key());
    }
}

INSTANTIATE_TEST_SUITE_P(TroisProjets, Empreintes, ::testing::ValuesIn(projets),
                         [](const ::testing::TestParamInfo<CasProjet>& i) {
                             return std::string(i.param.nom);
                         });

} // namespace
