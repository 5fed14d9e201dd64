/*
 * Drives the modal question box TForm9 and checks what it answers, how it lays itself out and how
 * it moves, then checks the colour gradient painter. message_dlg returns only once the box has
 * closed, so a test first queues a timer callback; that callback runs inside the box's event loop,
 * copies what is visible, then presses a key, clicks or calls done(). Expectations on the copied
 * values follow after the return. MessagesEssai replaces the shared message list with predictable
 * texts and must stay alive during the calls. The last two box tests reach the box through the
 * installed prompt object and the global Form9.
 */
#include "core/colonnes.h"
#include "core/langue.h"
#include "core/projet.h"
#include "fenetres/fixture_fenetres.h"
#include "ui/commun/degradeur.h"
#include "ui/commun/invite_fenetres.h"
#include "ui/commun/u_message_dlg.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Messages 0 .. 300 as "m<n>", with message 9 carrying the key letter 'Q'.
class MessagesEssai {
public:
    // The copy is taken before the body overwrites the shared list, so the destructor can put the
    // real messages back even when an ASSERT ends a test early.
    MessagesEssai() : sauvegarde_(etat_programme().liste_messages)
    {
        // Emptying first makes the list index equal the message number: after the loop, entry 286
        // reads "m286".
        etat_programme().liste_messages.clear();
        for (int n = 0; n <= 300; ++n)
            etat_programme().liste_messages.append(QStringLiteral("m") + QString::number(n));
        etat_programme().liste_messages[9] = QStringLiteral("Q&uitter le programme");
    }
    ~MessagesEssai() { etat_programme().liste_messages = sauvegarde_; }

private:
    QStringList sauvegarde_;
};

// Clic reads CasDialogue::caractere as a panel letter and Caractere reads it as the key to type;
// Echap and Entree ignore it, hence the 0 in their rows.
enum class Geste { Echap, Entree, Caractere, Clic };

struct CasDialogue {
    const char* nom;
    const char16_t* options;
    Geste geste;
    char caractere; // typed character, or panel clicked: 'O', 'N', 'E', 'K'
    // The letter message_dlg must return, which is not always that of the panel clicked: the lone
    // OK panel 'K' answers 'E'.
    char reponse;
    const char* visibles; // panels shown, in the order Oui, Non, Annuler, OK
};

class Dialogue : public ::testing::TestWithParam<CasDialogue> {};

// Maps an answer letter to its panel. Any letter other than O, N or E lands on the OK panel, so a
// mistyped letter in a table row would silently test that one.
PanneauReponse* panneau(TForm9& f, char lettre)
{
    switch (lettre) {
    case 'O':
        return f.Button2P;
    case 'N':
        return f.Button1p;
    case 'E':
        return f.Button3p;
    default:
        return f.Button4p;
    }
}

TEST_P(Dialogue, ReponseSelonOptionsEtTouches)
{
    const CasDialogue& c = GetParam();
    // Declared before the box, so it is destroyed after it and the box never outlives the test
    // messages.
    MessagesEssai messages;
    TForm9 f;
    QString visibles;
    // The zero timer cannot fire before an event loop runs, and here that loop is the one
    // message_dlg starts. Capturing locals by reference works because the call below blocks until
    // the callback has closed the box.
    QTimer::singleShot(0, &f, [&] {
        // Visibility is read before the gesture, since closing the box hides its panels too. The
        // loop order fixes the order of letters in the expected string: "ONE" means yes, no and
        // cancel without OK.
        for (char l : {'O', 'N', 'E', 'K'})
            if (panneau(f, l)->isVisible()) visibles += QLatin1Char(l);
        switch (c.geste) {
        case Geste::Echap:
            QTest::keyClick(&f, Qt::Key_Escape);
            break;
        case Geste::Entree:
            QTest::keyClick(&f, Qt::Key_Return);
            break;
        case Geste::Caractere:
            QTest::keyClick(&f, c.caractere);
            break;
        case Geste::Clic:
            QTest::mouseClick(panneau(f, c.caractere), Qt::LeftButton);
            break;
        }
        // Never leave the test hanging on a box that did not close.
        if (f.isVisible()) f.done(99);
    });
    const QChar r =
        f.message_dlg(QStringLiteral("Titre"), QString::fromUtf16(c.options), QStringLiteral("Question ?"));
    EXPECT_EQ(r, QLatin1Char(c.reponse));
    EXPECT_EQ(visibles, QLatin1String(c.visibles));
}

// The '+' option adds no panel: "ON+" still shows "ON", Enter answers 'O' and Escape 'E'. The key
// letter of message 9 works in both cases, 'Q' and 'q' giving 'O', whereas 'n' does not pick the
// no panel but ends as 'E'.
INSTANTIATE_TEST_SUITE_P(
    QuestionBox, Dialogue,
    ::testing::Values(CasDialogue{"PlusIgnoreEntree", u"ON+", Geste::Entree, 0, 'O', "ON"},
                      CasDialogue{"PlusIgnoreEchap", u"ON+", Geste::Echap, 0, 'E', "ON"},
                      CasDialogue{"ClicOui", u"ONE", Geste::Clic, 'O', 'O', "ONE"},
                      CasDialogue{"ClicNon", u"ONE", Geste::Clic, 'N', 'N', "ONE"},
                      CasDialogue{"ClicAnnuler", u"ONE", Geste::Clic, 'E', 'E', "ONE"},
                      CasDialogue{"OkSeulDonneE", u"K", Geste::Clic, 'K', 'E', "K"},
                      CasDialogue{"NonSeul", u"N", Geste::Clic, 'N', 'N', "N"},
                      CasDialogue{"OuiAnnuler", u"OE", Geste::Echap, 0, 'E', "OE"},
                      CasDialogue{"LettreMajuscule", u"ON", Geste::Caractere, 'Q', 'O', "ON"},
                      CasDialogue{"LettreMinuscule", u"ON", Geste::Caractere, 'q', 'O', "ON"},
                      CasDialogue{"AutreLettreAnnule", u"ON", Geste::Caractere, 'n', 'E', "ON"}),
    [](const ::testing::TestParamInfo<CasDialogue>& i) { return std::string(i.param.nom); });

// Opens the same box three times in a row, so it also checks that captions set by one call do not
// leak into the next.
TEST(QuestionBox, LegendesParDefautEtChampDeSaisie)
{
    MessagesEssai messages;
    TForm9 f;
    QString oui, non, champ;
    int taille_oui = 0, taille_non = 0;
    QTimer::singleShot(0, &f, [&] {
        oui = f.Button2P->text();
        non = f.Button1p->text();
        // The font size follows the length of the caption: "m286" has four characters and gets 11
        // points, "Plus tard" has nine and gets 9.
        taille_oui = f.Button2P->font().pointSize();
        taille_non = f.Button1p->font().pointSize();
        f.done(TForm9::mrCancel);
    });
    // The empty fourth argument leaves the yes caption to message 286, while the fifth replaces
    // the no caption.
    f.message_dlg(QStringLiteral("T"), QStringLiteral("ON"), QStringLiteral("M"), {},
                  QStringLiteral("Plus tard"));
    EXPECT_EQ(oui, QStringLiteral("m286"));
    EXPECT_EQ(non, QStringLiteral("Plus tard"));
    EXPECT_EQ(taille_non, 9); // eight characters or more
    EXPECT_EQ(taille_oui, 11);

    // While the input field shows, letters go to it and Enter still answers yes.
    f.Edit1->show();
    // Starts from an empty field, so that "x7" below is exactly what the key clicks put there.
    f.Edit1->clear();
    QTimer::singleShot(0, &f, [&] {
        f.Edit1->setFocus();
        QTest::keyClicks(f.Edit1, QStringLiteral("x7"));
        // Copied before Enter, which ends the dialog.
        champ = f.Edit1->text();
        // Key_Enter is the keypad key; the parameterised cases above use Key_Return, so both are
        // covered.
        QTest::keyClick(f.Edit1, Qt::Key_Enter);
    });
    EXPECT_EQ(f.message_dlg(QStringLiteral("T"), QStringLiteral("ON"), QStringLiteral("M"),
                            QStringLiteral("Oui!"), QStringLiteral("Non!")),
              QLatin1Char('O'));
    EXPECT_EQ(champ, QStringLiteral("x7"));
    EXPECT_EQ(f.Button2P->text(), QStringLiteral("Oui!"));

    // Empty captions fall back on the messages again.
    f.Edit1->hide();
    // Closing with mrNo instead of a click checks how the dialog's result code is turned into the
    // letter 'N'.
    QTimer::singleShot(0, &f, [&] { f.done(TForm9::mrNo); });
    EXPECT_EQ(f.message_dlg(QStringLiteral("T"), QStringLiteral("ON"), QStringLiteral("M")),
              QLatin1Char('N'));
    // The previous call had set this caption to "Non!"; with no caption passed it must be rebuilt
    // from message 287.
    EXPECT_EQ(f.Button1p->text(), QStringLiteral("m287"));
}

TEST(QuestionBox, SansBordArrondiEtDeplacable)
{
    MessagesEssai messages;
    TForm9 f;
    EXPECT_TRUE(f.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(f.size(), QSize(465, 184));
    // Rounded corners: the corner pixel lies outside the window's shape.
    EXPECT_FALSE(f.mask().contains(QPoint(0, 0)));
    // The middle of the box: 465 / 2 = 232 and 184 / 2 = 92.
    EXPECT_TRUE(f.mask().contains(QPoint(232, 92)));

    QPoint avant, apres, apres_ctrl;
    QTimer::singleShot(0, &f, [&] {
        avant = f.pos();
        const QPoint depart(100, 100);
        // The mouse events are built by hand so that their local and global positions and held
        // buttons are exact. sendEvent delivers them at once and takes no ownership, so they can
        // live on the stack and pos() can be read right after.
        QMouseEvent appui(QEvent::MouseButtonPress, depart, f.mapToGlobal(depart), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&f, &appui);
        // The global point is worked out before the box moves. From (100, 100) to (130, 90) the
        // pointer travels (30, -10), the shift expected of the window.
        QMouseEvent glisse(QEvent::MouseMove, QPointF(130, 90), f.mapToGlobal(QPointF(130, 90)), Qt::NoButton,
                           Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&f, &glisse);
        apres = f.pos();
        // With a modifier key held the box stays put.
        QMouseEvent glisse_ctrl(QEvent::MouseMove, QPointF(160, 90), f.mapToGlobal(QPointF(160, 90)),
                                Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
        QCoreApplication::sendEvent(&f, &glisse_ctrl);
        apres_ctrl = f.pos();
        // The release ends the drag before the box is closed.
        QMouseEvent lache(QEvent::MouseButtonRelease, QPointF(130, 90), f.mapToGlobal(QPointF(130, 90)),
                          Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&f, &lache);
        f.done(TForm9::mrCancel);
    });
    f.message_dlg(QStringLiteral("T"), QStringLiteral("ON"), QStringLiteral("M"));
    // Compared as a difference, because the place where the box first opens is not fixed by the
    // test.
    EXPECT_EQ(apres - avant, QPoint(30, -10));
    EXPECT_EQ(apres_ctrl, apres);
}

// One box serves all three messages, so the picture and the labels have to be set again for every
// question and not just switched on once.
TEST(QuestionBox, ImagePourLaQuestionDeSortie)
{
    MessagesEssai messages;
    TForm9 f;
    struct Cas {
        QString message;
        bool image;
        bool libelles;
    };
    // Message 9 itself hides both labels; a text holding it without its "&" shows the picture.
    const Cas cas[] = {
        {ww(9), false, false},
        {QStringLiteral("Quitter le programme ?"), true, true},
        {QStringLiteral("Enregistrer ?"), false, true},
    };
    for (const Cas& c : cas) {
        bool image = false, libelles = false;
        QTimer::singleShot(0, &f, [&] {
            image = f.Image1->isVisible();
            // True only when both labels show. A false result therefore proves that at least one
            // is hidden, not which one.
            libelles = f.Label1->isVisible() && f.Label2->isVisible();
            f.done(TForm9::mrYes);
        });
        EXPECT_EQ(f.message_dlg(QStringLiteral("T"), QStringLiteral("ON"), c.message), QLatin1Char('O'));
        EXPECT_EQ(image, c.image) << c.message.toStdString();
        EXPECT_EQ(libelles, c.libelles) << c.message.toStdString();
    }
}

// The callers break lines the Windows way; names in angle brackets are text.
struct CasLignes {
    const char* nom;
    const char16_t* separateur;
    // The separator is doubled between texts, so a pair of breaks counts as one empty line:
    // "\r\n\r\n" must give 1, not 3.
    int lignes_vides; // empty lines between two texts
};

class LignesDuMessage : public ::testing::TestWithParam<CasLignes> {};

// Joins three texts with the separator under test, shows them and compares the label line by line
// with a list rebuilt by hand, then checks that the label has room for the text and stays above
// the panels.
TEST_P(LignesDuMessage, CoupeesEtToutesVisibles)
{
    const CasLignes& c = GetParam();
    MessagesEssai messages;
    TForm9 f;
    const QString sep = QString::fromUtf16(c.separateur);
    const QStringList textes = {QStringLiteral("Où placer la nouvelle analyse ?"),
                                QStringLiteral("Avant<20> <Lagune de Thau>"),
                                QStringLiteral("Après<20> <Lagune de Thau>")};
    QString affiche, titre;
    QRect texte, oui;
    int hauteur_utile = 0;
    QTimer::singleShot(0, &f, [&] {
        affiche = f.Label1->text();
        titre = f.Label2->text();
        texte = f.Label1->geometry();
        // The height the wrapped text needs at the label's current width, compared below with the
        // height the label really got.
        hauteur_utile = f.Label1->heightForWidth(f.Label1->width());
        oui = f.Button2P->geometry();
        f.done(TForm9::mrYes);
    });
    // The title starts with spaces and a line break on purpose; both must be gone from the title
    // label, which has to read just "Insérer".
    f.message_dlg(QStringLiteral("    ") + sep + QStringLiteral("Insérer"), QStringLiteral("ONE"),
                  textes.join(sep + sep), QStringLiteral("Avant"), QStringLiteral("Après"));
    // The title keeps to its one line.
    EXPECT_EQ(titre, QStringLiteral("Insérer"));
    QStringList attendu;
    for (const QString& t : textes) {
        // Empty lines go between texts, not before the first: three texts with one empty line in
        // each gap give five entries.
        if (!attendu.isEmpty())
            for (int i = 0; i < c.lignes_vides; ++i)
                attendu.append(QString());
        // The question mark never goes to a line of its own.
        attendu.append(QString(t).replace(QStringLiteral(" ?"), QStringLiteral("\u00A0?")));
    }
    EXPECT_EQ(affiche.split(QLatin1Char('\n')), attendu);
    // With rich text, Qt could take "<20>" or "<Lagune de Thau>" for markup and drop it from the
    // display.
    EXPECT_EQ(f.Label1->textFormat(), Qt::PlainText);
    EXPECT_GE(texte.height(), hauteur_utile);
    // The text ends no lower than the top of the yes panel, so it cannot run beneath the answers.
    EXPECT_LE(texte.bottom(), oui.top());
}

// Covers a lone carriage return, a lone line feed and the pair in either order. All must produce
// the same lines, so a pair has to count as one break.
INSTANTIATE_TEST_SUITE_P(QuestionBox, LignesDuMessage,
                         ::testing::Values(CasLignes{"RetourChariot", u"\r", 1},
                                           CasLignes{"CRLF", u"\r\n", 1}, CasLignes{"LFCR", u"\n\r", 1},
                                           CasLignes{"SautDeLigne", u"\n", 1}),
                         [](const ::testing::TestParamInfo<CasLignes>& i) {
                             // GoogleTest builds the test name from this string and accepts no
                             // spaces or punctuation in it, so the names in the table must stay
                             // plain letters and digits.
                             return std::string(i.param.nom);
                         });

// A long text makes the box taller; the picture of the quit question stands
// beside the text; long captions widen their panels.
TEST(QuestionBox, RienNeSeChevauche)
{
    MessagesEssai messages;
    TForm9 f;
    struct Cas {
        QString message;
        bool image;
        bool plus_haute;
    };
    QStringList longues;
    for (int i = 1; i <= 12; ++i)
        longues.append(QStringLiteral("ligne ") + QString::number(i));
    // The first message has the capitalised quit text and shows the picture; the second merely
    // contains "quitter" and does not. The twelve lines of the third are what must push the height
    // beyond 184.
    const Cas cas[] = {
        {QStringLiteral("\r\rQuitter le programme ?"), true, false},
        {QStringLiteral("Enregistrer avant de quitter ?"), false, false},
        {longues.join(QLatin1Char('\r')), false, true},
    };
    for (const Cas& c : cas) {
        QList<QRect> panneaux;
        QRect image, texte, titre;
        QStringList coupes;
        bool image_visible = false;
        QTimer::singleShot(0, &f, [&] {
            image_visible = f.Image1->isVisible();
            image = f.Image1->geometry();
            texte = f.Label1->geometry();
            titre = f.Label2->geometry();
            // Listed in left to right order: yes, no, cancel. The comparison of neighbours further
            // down depends on it.
            for (PanneauReponse* p : {f.Button2P, f.Button1p, f.Button3p})
                if (p->isVisible()) {
                    panneaux.append(p->geometry());
                    // Collects the captions wider than their panel, so that a failure can print
                    // which ones would be cut.
                    if (p->width() < p->fontMetrics().horizontalAdvance(p->text())) coupes.append(p->text());
                }
            f.done(TForm9::mrCancel);
        });
        f.message_dlg(QStringLiteral("Titre"), QStringLiteral("ONE"), c.message,
                      QStringLiteral("Enregistrer"), QStringLiteral("Ne pas enregistrer du tout"));
        const std::string nom = c.message.left(20).toStdString();
        EXPECT_EQ(image_visible, c.image) << nom;
        // The geometry of a hidden picture says nothing about the layout, so overlap is checked
        // only when it shows.
        if (image_visible) {
            EXPECT_FALSE(image.intersects(texte)) << nom;
            EXPECT_FALSE(image.intersects(titre)) << nom;
        }
        EXPECT_EQ(f.height() > 184, c.plus_haute) << nom;
        EXPECT_EQ(f.width(), 465);
        // The window shape must grow with the box. At height 184 the point is at y = 154; in a
        // taller box it moves down too, and a mask left at the old size would no longer contain it
        // once the height passes 214.
        EXPECT_TRUE(f.mask().contains(QPoint(232, f.height() - 30))) << nom;
        EXPECT_TRUE(coupes.isEmpty()) << coupes.join(u'|').toStdString();
        // Stops here if a panel is missing, as the checks on neighbours below would then compare
        // the wrong pairs.
        ASSERT_EQ(panneaux.size(), 3);
        for (qsizetype i = 0; i < panneaux.size(); ++i) {
            EXPECT_GT(panneaux[i].top(), texte.bottom()) << nom;
            EXPECT_TRUE(f.rect().contains(panneaux[i])) << nom;
            if (i > 0) {
                EXPECT_LT(panneaux[i - 1].right(), panneaux[i].left()) << nom;
            }
        }
    }
}

TEST(QuestionBox, InviteDesFenetresPasseParForm9)
{
    MessagesEssai messages;
    TForm9 f;
    // InviteFenetres shows its question in the global box, so Form9 must point to this one before
    // the call.
    Form9 = &f;
    InviteFenetres fenetres;
    InviteTemporaire garde(fenetres);
    QString titre;
    QTimer::singleShot(0, &f, [&] {
        titre = f.Label2->text();
        QTest::keyClick(&f, Qt::Key_Escape);
    });
    EXPECT_EQ(
        invite().message_dlg(QStringLiteral("Attention"), QStringLiteral("ONE"), QStringLiteral("?"), {}, {}),
        QLatin1Char('E'));
    // Proves that the question went through this very box, not merely that some answer came back.
    EXPECT_EQ(titre, QStringLiteral("Attention"));
    // The box is local to the test; without this the global would keep pointing to it after its
    // destruction.
    Form9 = nullptr;
}

// "Traiter" in the PHREEQC panel with nothing to send: a notice with one
// acknowledging button, not a lone "Non".
class AvisPhreeqc : public FenetresNeuves, public ::testing::WithParamInterface<bool> {};

// Runs with an empty table and with a loaded file whose "Phreeq" column is blank. The notice
// differs, message 120 or 117, but both must offer the OK panel alone.
TEST_P(AvisPhreeqc, UnSeulBoutonOk)
{
    const bool analyses = GetParam();
    // The scripted prompt lives only in this block: it supplies the file name for loading, and the
    // window-based prompt installed afterwards shows the real notice.
    if (analyses) {
        InviteScriptee script;
        InviteTemporaire garde(script);
        script.reponses_fichiers.push_back(fichier_exemple());
        Form1->Ouvrirunfichierdedonnescomplet1->trigger();
        ASSERT_EQ(projet().nb_analyse, 20);
        // Analyses are numbered from 1, so the loop runs from 1 to nb_analyse inclusive and blanks
        // the mark of all 20.
        for (int r = 1; r <= projet().nb_analyse; ++r)
            tableau().analyses.setCells(indice(QStringLiteral("Phreeq")), r, QString());
    }
    InviteFenetres fenetres;
    InviteTemporaire garde(fenetres);
    QStringList boutons;
    QString message;
    int boites = 0;
    // Whatever box comes is answered, so that the test never hangs on one.
    QTimer veille;
    // A repeating timer is used instead of a single shot because more than one box might open, or
    // one might open late. It keeps firing inside the modal loop that click() enters.
    QObject::connect(&veille, &QTimer::timeout, [&] {
        QWidget* boite = QApplication::activeModalWidget();
        if (!boite) return;
        ++boites;
        // A box other than Form9 is closed but still counted. It leaves no message or caption
        // behind, so the expectations fail instead of the test hanging.
        if (boite != Form9) {
            boite->close();
            return;
        }
        message = Form9->Label1->text();
        PanneauReponse* visible = nullptr;
        for (PanneauReponse* p : Form9->findChildren<PanneauReponse*>())
            if (p->isVisible()) {
                boutons.append(p->text());
                visible = p;
            }
        // Clicks only when there is exactly one panel, which shows that this panel closes the box;
        // in other cases the next line does it.
        if (boutons.size() == 1) QTest::mouseClick(visible, Qt::LeftButton);
        if (Form9->isVisible()) Form9->done(TForm9::mrCancel);
    });
    veille.start(10);
    // Blocks while the notice is open, which is why the timer has to be started beforehand.
    Form1->Panel52->click();
    veille.stop();
    EXPECT_EQ(boites, 1);
    EXPECT_TRUE(message.contains(analyses ? ww(117) : ww(120))) << message.toStdString();
    EXPECT_EQ(boutons, QStringList{Form9->Button4p->text()});
}

INSTANTIATE_TEST_SUITE_P(QuestionBox, AvisPhreeqc, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "AucuneAnalyseCochee" : "TableauVide");
                         });

// Checks the 256 colour bands over a height of 100 pixels: the first has exactly the top colour,
// the last exactly the bottom one.
TEST(Degrade, BandesEntreDeuxCouleurs)
{
    TDegradeClass d;
    const Couleur haut = rgb(0, 0, 140), bas = rgb(28, 205, 208);
    const auto b = d.bandes(100, haut, bas);
    EXPECT_EQ(b[0].haut, 0);
    EXPECT_EQ(b[0].couleur, haut);
    EXPECT_EQ(b[255].couleur, bas);
    EXPECT_EQ(b[255].bas, 100);
    int vides = 0;
    for (int i = 0; i < 256; ++i) {
        vides += b[i].haut == b[i].bas ? 1 : 0;
        // Each band starts where the one before it ends, so there is neither a gap nor an overlap,
        // even between empty bands.
        if (i > 0) {
            EXPECT_EQ(b[i].haut, b[i - 1].bas) << i;
        }
    }
    // With 256 bands for 100 pixels, 256 - 100 = 156 stay empty and the others are one pixel high.
    EXPECT_EQ(vides, 156);
    // Band 128: 28 * 128 / 255 = 14.05, 205 * 128 / 255 = 102.9, 140 + 68 * 128 / 255 = 174.1.
    EXPECT_EQ(b[128].couleur, rgb(14, 103, 174));
    // Decreasing channels round halves away from zero: 255 - 255 * 1 / 2 ... band 1 of white to black.
    EXPECT_EQ(d.bandes(256, rgb(255, 255, 255), rgb(0, 0, 0))[1].couleur, rgb(254, 254, 254));
}

TEST(Degrade, PeintLaFenetreDeHautEnBas)
{
    TDegradeClass d;
    QImage img(40, 512, QImage::Format_RGB32);
    // A new QImage holds undefined pixels. With a black ground, a strip the gradient failed to
    // paint would show up in the checks of the edges.
    img.fill(Qt::black);
    QPainter p(&img);
    d.degrade(p, img.rect(), rgb(133, 242, 248), rgb(21, 95, 185));
    p.end();
    EXPECT_EQ(img.pixelColor(5, 0), QColor(133, 242, 248));
    EXPECT_EQ(img.pixelColor(39, 511), QColor(21, 95, 185));
    // 512 rows over 256 bands give 2 rows a band, so row 256 opens band 128. Its red is 133 - 112
    // * 128 / 255 = 133 - 56.2, rounded to 77.
    EXPECT_EQ(img.pixelColor(20, 256), QColor(133 - 56, 242 - 74, 248 - 32)); // band 128
}

} // namespace
