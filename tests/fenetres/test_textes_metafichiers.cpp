// The texts of every diagram window's EMF and WMF, as an office program lays
// them out: it takes the letters from the font record and, in an EMF, each
// character's advance from the text record, so the two must describe the
// font the drawing placed its texts with.

#include "fenetres/fixture_fenetres.h"
#include "platform/invite.h"
#include "render/export_dessin.h"
#include "ui/diagrammes/diag_piper.h"
#include "ui/diagrammes/diag_schoeller.h"
#include "ui/diagrammes/diag_stadler.h"
#include "ui/diagrammes/diag_stiff.h"
#include "ui/diagrammes/dialogue_export.h"
#include "ui/graphes/diag_xy.h"
#include "ui/graphes/korjinski.h"
#include "ui/graphes/ph.h"
#include "ui/graphes/riverside_wilcox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QLabel>
#include <QMimeData>
#include <QStringList>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

// One text of the file with the font selected for it.
struct TexteEmf {
    QString texte;
    QString police;
    qint32 hauteur = 0; // lfHeight
    bool gras = false;
    bool italique = false;
    double avances = 0; // sum of its dx array
};

QString utf16(const QByteArray& b, qsizetype pos, qsizetype n)
{
    QString t;
    for (qsizetype i = 0; i < n && pos + 2 * i + 2 <= b.size(); ++i)
        t.append(QChar(qFromLittleEndian<quint16>(b.constData() + pos + 2 * i)));
    return t;
}

// The EXTTEXTOUTW records of an EMF, each with the font that was selected
// when it came (pens and brushes share the object table with the fonts, and
// a freed index is taken again by the next object).
std::vector<TexteEmf> textes_emf(const QByteArray& emf)
{
    constexpr quint32 emr_selectobject = 37, emr_createpen = 38, emr_createbrushindirect = 39,
                      emr_exttextoutw = 84, emr_extcreatefontindirectw = 82;
    const auto u32 = [&emf](qsizetype pos) { return qFromLittleEndian<quint32>(emf.constData() + pos); };
    QHash<quint32, TexteEmf> polices;
    std::optional<TexteEmf> choisie;
    std::vector<TexteEmf> textes;
    for (qsizetype pos = 0; pos + 8 <= emf.size();) {
        const quint32 type = u32(pos), taille = u32(pos + 4);
        if (taille < 8 || pos + taille > emf.size()) {
            ADD_FAILURE() << "record " << type << " of " << taille << " bytes at " << pos;
            break;
        }
        if (type == emr_extcreatefontindirectw) {
            TexteEmf p;
            p.hauteur = qint32(u32(pos + 12));
            p.gras = qint32(u32(pos + 28)) >= 600;
            p.italique = emf.at(pos + 32) != 0;
            p.police = utf16(emf, pos + 40, 32);
            p.police.truncate(p.police.indexOf(QChar(0)));
            polices.insert(u32(pos + 8), p);
        } else if (type == emr_createpen || type == emr_createbrushindirect) {
            polices.remove(u32(pos + 8));
        } else if (type == emr_selectobject) {
            const auto p = polices.constFind(u32(pos + 8));
            if (p != polices.constEnd()) choisie = *p;
        } else if (type == emr_exttextoutw) {
            if (!choisie) {
                ADD_FAILURE() << "text before any font at " << pos;
            } else {
                const quint32 n = u32(pos + 44), debut = u32(pos + 48), dx = u32(pos + 72);
                TexteEmf t = *choisie;
                t.texte = utf16(emf, pos + debut, n);
                for (quint32 i = 0; i < n; ++i)
                    t.avances += qint32(u32(pos + dx + 4 * i));
                textes.push_back(t);
            }
        }
        pos += taille;
    }
    return textes;
}

// The height of every font record of a placeable WMF.
std::vector<qint16> hauteurs_polices_wmf(const QByteArray& wmf)
{
    constexpr quint16 meta_createfontindirect = 0x02FB;
    constexpr qsizetype entetes = 22 + 18;
    std::vector<qint16> hauteurs;
    for (qsizetype pos = entetes; pos + 6 <= wmf.size();) {
        const quint32 mots = qFromLittleEndian<quint32>(wmf.constData() + pos);
        const quint16 fonction = qFromLittleEndian<quint16>(wmf.constData() + pos + 4);
        if (mots < 3 || pos + 2 * qsizetype(mots) > wmf.size()) {
            ADD_FAILURE() << "record " << fonction << " of " << mots << " words at " << pos;
            break;
        }
        if (fonction == meta_createfontindirect)
            hauteurs.push_back(qFromLittleEndian<qint16>(wmf.constData() + pos + 6));
        pos += 2 * qsizetype(mots);
    }
    return hauteurs;
}

struct FenetreDiagramme {
    const char* nom;
    QAbstractButton* lanceur;
    TFormDiagramme* fenetre;
};

std::vector<FenetreDiagramme> fenetres()
{
    return {
        {"Piper", Form1->Panel_piper, Form3},  {"Schoeller", Form1->Panel15, Form4},
        {"Stiff", Form1->Panel16, Form5},      {"Stabler", Form1->StadlerPanel54, Form11},
        {"XY", Form1->Panel17, Form2},         {"Korjinski", Form1->Panel18, Form8},
        {"Riverside", Form1->Panel42, Form10}, {"pH", Form1->Panel21, Form9_pH},
    };
}

class TextesMetafichiers : public FenetresNeuves {
protected:
    void SetUp() override
    {
        FenetresNeuves::SetUp();
        garde_ = std::make_unique<InviteTemporaire>(script);
        Form1->setGeometry(40, 50, 900, 640);
        Form1->show();
        script.reponses_fichiers.push_back(fichier_exemple());
        Form1->Ouvrirunfichierdedonnescomplet1->trigger();
        ASSERT_EQ(projet().nb_analyse, 20);
        script.vus.clear();
    }
    void TearDown() override
    {
        garde_.reset();
        FenetresNeuves::TearDown();
    }

    // The window opened from its launcher, then the EMF that its "Presse
    // papier" puts on the clipboard; its "Tableau" button brings the table back.
    QByteArray emf_presse_papier(QAbstractButton* lanceur, TFormDiagramme* f)
    {
        QTest::mouseClick(lanceur, Qt::LeftButton);
        if (!QTest::qWaitFor([f] { return f->isVisible(); })) {
            ADD_FAILURE() << "window not shown";
            return {};
        }
        auto* presse_papier = f->findChild<QAbstractButton*>(QStringLiteral("BitBtn1"));
        auto* tableau = f->findChild<QAbstractButton*>(QStringLiteral("Panel2"));
        if (!presse_papier || !tableau) {
            ADD_FAILURE() << "no clipboard or table button";
            return {};
        }
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(presse_papier, Qt::LeftButton);
        EXPECT_TRUE(Form6->isVisible());
        EXPECT_EQ(Form6->Label3->text(), QStringLiteral("C"));
        QTest::mouseClick(Form6->BitBtn1, Qt::LeftButton);
        EXPECT_FALSE(Form6->isVisible());
        const QMimeData* donnees = QGuiApplication::clipboard()->mimeData();
        QByteArray emf = donnees ? donnees->data(QStringLiteral("image/emf")) : QByteArray();
        QTest::mouseClick(tableau, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([] { return Form1->isEnabled(); }));
        return emf;
    }

    // The WMF that the window's "Enregistrer l'image" writes.
    QByteArray wmf_enregistre(QAbstractButton* lanceur, TFormDiagramme* f, const QString& nom)
    {
        QTest::mouseClick(lanceur, Qt::LeftButton);
        if (!QTest::qWaitFor([f] { return f->isVisible(); })) {
            ADD_FAILURE() << "window not shown";
            return {};
        }
        QAbstractButton* enregistrer = nullptr;
        for (auto* b : f->findChildren<QAbstractButton*>())
            if (b->text() == QStringLiteral("Enregistrer l'image")) enregistrer = b;
        auto* tableau = f->findChild<QAbstractButton*>(QStringLiteral("Panel2"));
        if (!enregistrer || !tableau) {
            ADD_FAILURE() << "no save or table button";
            return {};
        }
        QTest::mouseClick(enregistrer, Qt::LeftButton);
        EXPECT_TRUE(Form6->isVisible());
        Form6->setItemIndex(int(FormatImage::wmf));
        script.reponses_fichiers.push_back(chemin(nom));
        QTest::mouseClick(Form6->BitBtn1, Qt::LeftButton);
        EXPECT_FALSE(Form6->isVisible());
        QTest::mouseClick(tableau, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([] { return Form1->isEnabled(); }));
        QFile fichier(chemin(nom));
        return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
    }

    InviteScriptee script;

private:
    std::unique_ptr<InviteTemporaire> garde_;
};

// Each font is written as an em size (a negative height: a cell height
// leaves the letters' size to the face a reader puts in the named one's
// place, and Arial's stand-ins differ by a fifth in cell height), and each
// text's advances add up to what that font gives the text, so that no reader
// squeezes or spreads the letters.
TEST_F(TextesMetafichiers, AvancesSelonLaPoliceEcrite)
{
    for (const FenetreDiagramme& f : fenetres()) {
        SCOPED_TRACE(f.nom);
        const QByteArray emf = emf_presse_papier(f.lanceur, f.fenetre);
        ASSERT_EQ(emf.mid(40, 4), QByteArray(" EMF"));
        const std::vector<TexteEmf> textes = textes_emf(emf);
        EXPECT_GT(textes.size(), 3u);
        QStringList decales;
        for (const TexteEmf& t : textes) {
            QFont police(t.police);
            police.setPixelSize(std::max(1, std::abs(t.hauteur)));
            police.setBold(t.gras);
            police.setItalic(t.italique);
            // Whole-pixel advances, rounded up as they add up: within a pixel or
            // two of the exact width, far from the fifth a wrong size makes.
            const double largeur = QFontMetricsF(police).horizontalAdvance(t.texte);
            if (t.hauteur >= 0 || std::abs(t.avances - largeur) > std::max(2.0, largeur * 0.02))
                decales.append(QStringLiteral("%1 (%2 %3): %4 for %5")
                                   .arg(t.texte, t.police)
                                   .arg(t.hauteur)
                                   .arg(t.avances)
                                   .arg(largeur));
        }
        EXPECT_TRUE(decales.isEmpty()) << decales.join(QLatin1Char('\n')).toStdString();
    }
}

// A WMF has no advances: its reader lays the letters out with its own face,
// at the size the font record gives. A cell height would leave that size to
// the face too, and the texts, placed from their start, would run past
// where the drawing ended them.
TEST_F(TextesMetafichiers, PolicesWmfEnTailleDEm)
{
    for (const FenetreDiagramme& f : fenetres()) {
        SCOPED_TRACE(f.nom);
        const QByteArray wmf =
            wmf_enregistre(f.lanceur, f.fenetre, QString::fromLatin1(f.nom) + QStringLiteral(".wmf"));
        ASSERT_TRUE(wmf.startsWith(QByteArray::fromHex("d7cdc69a")));
        const std::vector<qint16> hauteurs = hauteurs_polices_wmf(wmf);
        EXPECT_FALSE(hauteurs.empty());
        EXPECT_EQ(std::count_if(hauteurs.begin(), hauteurs.end(), [](qint16 h) { return h >= 0; }), 0);
    }
}

} // namespace
