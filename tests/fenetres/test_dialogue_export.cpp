#include "core/dossier_programme_test.h"

#include "core/langue.h"
#include "core/parametres.h"
#include "core/projet.h"
#include "render/export_dessin.h"
#include "ui/commun/liaisons_fenetres.h"
#include "ui/diagrammes/dialogue_export.h"

#include <QClipboard>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class DialogueExport : public TestDansDossierProgramme {
protected:
    TForm6 f{projet()};
    QList<QSize> tailles;
    QList<CibleDessin> cibles;
    QSize dernier{800, 400};
    // Initialised when the fixture is built, before SetUp overwrites the field, so it holds the
    // value TearDown must put back.
    QString fichier_parametre_avant = etat_programme().fichier_parametre;

    void SetUp() override
    {
        TestDansDossierProgramme::SetUp();
        liaisons() = LiaisonsFenetres{};
        etat_programme().fichier_parametre = chemin_fichier_parametre();
        SourceExport s;
        // The lambda captures this, so TearDown has to forget both names before the fixture and
        // its lists are gone.
        s.dessin = [this](Canvas& c, int l, int h, CibleDessin cible) {
            tailles.append(QSize(l, h));
            cibles.append(cible);
            c.definir_couleur_brosse(couleur_gdi(0, 0, 255));
            c.remplir_rectangle(l / 4, h / 4, 3 * l / 4, 3 * h / 4);
        };
        s.dernier_dessin = [this] { return dernier; };
        // One source serves both names, so a square Piper and a wide Stiff come from the dialog's
        // own sizing, not from the source.
        enregistrer_source_export(QStringLiteral("Piper"), s);
        enregistrer_source_export(QStringLiteral("Stiff"), s);
    }
    void TearDown() override
    {
        oublier_source_export(QStringLiteral("Piper"));
        oublier_source_export(QStringLiteral("Stiff"));
        etat_programme().fichier_parametre = fichier_parametre_avant;
    }
};

TEST_F(DialogueExport, ControlesEtValeursDeDepart)
{
    for (const char* nom : {"Image1", "Label1", "Label2", "Label3", "Label4", "Label6", "SpinEdit1",
                            "RadioGroup1", "BitBtn1", "Button2"})
        EXPECT_NE(f.findChild<QWidget*>(QLatin1String(nom)), nullptr) << nom;
    EXPECT_EQ(f.objectName(), QStringLiteral("Form6"));
    EXPECT_EQ(f.Label4->text(), QStringLiteral("Taille du Dessin vectoriel"));
    EXPECT_EQ(f.Label6->text(), QStringLiteral("taille en  %"));
    EXPECT_EQ(f.SpinEdit1->minimum(), 10);
    EXPECT_EQ(f.SpinEdit1->maximum(), 200);
    EXPECT_EQ(f.SpinEdit1->singleStep(), 30);
    EXPECT_EQ(f.SpinEdit1->value(), 100);
    EXPECT_EQ(f.RadioGroup1->title(), QStringLiteral("Extension du fichier"));
    // The order of the buttons matters: setItemIndex counts in it from 0, so 2 stands for *.jpg in
    // the Stiff test below.
    QStringList items;
    for (QRadioButton* b : f.RadioGroup1->findChildren<QRadioButton*>())
        items.append(b->text());
    EXPECT_EQ(items, (QStringList{u"*.emf"_qs, u"*.wmf"_qs, u"*.jpg"_qs, u"*.bmp"_qs}));
    EXPECT_EQ(f.ItemIndex(), 0);
    EXPECT_EQ(f.BitBtn1->text(), QStringLiteral("OK"));
    EXPECT_EQ(f.Button2->text(), QStringLiteral("Retour"));
    EXPECT_EQ(f.Label3->text(), QStringLiteral("F"));
    // isHidden rather than isVisible: the dialog has not been shown yet, so isVisible would be
    // false for every child.
    EXPECT_TRUE(f.Label3->isHidden());
    EXPECT_FALSE(f.isModal());
}

// "Presse papier": preview at the chosen size, then the clipboard gets the
// vector picture, the image and the EMF; the dialog closes.
TEST_F(DialogueExport, PressePapier)
{
    f.SpinEdit1->setValue(10);
    f.ouvrir_export(QStringLiteral("Piper"), QLatin1Char('C'));
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.RadioGroup1->isHidden());
    EXPECT_EQ(f.windowTitle(), ww(642));
    EXPECT_TRUE(f.Image1->isVisible());
    EXPECT_EQ(f.Image1->size(), QSize(209, 209));
    EXPECT_FALSE(f.Image1->pixmap().isNull());
    EXPECT_EQ(cibles, QList<CibleDessin>{CibleDessin::apercu_export});

    QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.Label1->text(), ww(638));
    const QMimeData* donnees = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(donnees, nullptr);
    EXPECT_TRUE(donnees->data(QStringLiteral("image/svg+xml")).contains("<svg"));
    // An EMF header carries its signature at byte 40, after two 4-byte fields and two 16-byte
    // rectangles.
    EXPECT_EQ(donnees->data(QStringLiteral("image/emf")).mid(40, 4), QByteArray(" EMF"));
    EXPECT_EQ(qvariant_cast<QImage>(donnees->imageData()).size(), QSize(150, 150));
    // At 10 % the square is 150 a side. Four drawings: the preview on opening, then one for each
    // of the three clipboard formats.
    EXPECT_EQ(tailles, QList<QSize>(4, QSize(150, 150)));
    EXPECT_TRUE(questions.vus.isEmpty());
}

// "Enregistrer l'image" of the Stiff window: the preview takes the last
// drawing's aspect; the file gets the chosen type's extension.
TEST_F(DialogueExport, EnregistrerStiffEnJpeg)
{
    f.ouvrir_export(QStringLiteral("Stiff"), QLatin1Char('F'));
    EXPECT_FALSE(f.RadioGroup1->isHidden());
    EXPECT_EQ(f.windowTitle(), ww(643));
    EXPECT_EQ(f.Image1->width(), 416);
    EXPECT_EQ(tailles, QList<QSize>{QSize(2996, 1502)});

    f.setItemIndex(2);
    f.SpinEdit1->setValue(10);
    // Queued before the click, which asks for the file name. The answer ends in .emf while *.jpg
    // is chosen, so the dialog must replace the extension and leave no stiff.emf behind.
    questions.reponses_fichiers.push_back(programme.chemin(QStringLiteral("stiff.emf")));
    f.BitBtn1Click();
    const QString nom = programme.chemin(QStringLiteral("stiff.jpg"));
    EXPECT_EQ(f.Label2->text(), nom);
    EXPECT_EQ(f.Label1->text(), ww(717));
    QFile jpeg(nom);
    ASSERT_TRUE(jpeg.open(QIODevice::ReadOnly));
    EXPECT_TRUE(jpeg.readAll().startsWith(QByteArray::fromHex("ffd8ff")));
    EXPECT_FALSE(QFile::exists(programme.chemin(QStringLiteral("stiff.emf"))));
    // 10 % of the 2996 x 1502 seen above, fractions dropped: 299.6 becomes 299 and 150.2 becomes
    // 150.
    EXPECT_EQ(tailles.last(), QSize(299, 150));
    EXPECT_EQ(questions.vus, QStringList{ww(639) + QStringLiteral(" *.jpg")});
    EXPECT_FALSE(f.isVisible());
}

// Opening again keeps the size and type, clears the former result.
TEST_F(DialogueExport, RetourEtReouverture)
{
    f.setItemIndex(3);
    f.SpinEdit1->setValue(40);
    f.Label1->setText(QStringLiteral("ancien"));
    f.ouvrir_export(QStringLiteral("Piper"), QLatin1Char('F'));
    EXPECT_TRUE(f.Label1->text().isEmpty());
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), QDialog::Rejected);
    f.ouvrir_export(QStringLiteral("Piper"), QLatin1Char('F'));
    EXPECT_EQ(f.ItemIndex(), 3);
    EXPECT_EQ(f.SpinEdit1->value(), 40);
    // 40 % gives 600 a side. Two entries mean one preview per opening: closing with Escape draws
    // nothing.
    EXPECT_EQ(tailles, QList<QSize>(2, QSize(600, 600)));
    QTest::mouseClick(f.Button2, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
}

// No source is registered under this name: the dialog reports it once, shows no preview and calls
// no drawing routine.
TEST_F(DialogueExport, FicheInconnue)
{
    f.ouvrir_export(QStringLiteral("Bidule"), QLatin1Char('C'));
    EXPECT_TRUE(f.Image1->pixmap().isNull());
    EXPECT_EQ(questions.vus, QStringList{QStringLiteral("La fiche <Bidule> n'existe pas !")});
    EXPECT_TRUE(tailles.isEmpty());
}

} // namespace
