#pragma once

#include "app/form1.h"
#include "chemins_test.h"
#include "core/legende.h"
#include "core/projet.h"
#include "fenetres/fixture_fenetres.h"
#include "platform/invite.h"
#include "ui/widgets/groupe_radio.h"
#include "ui/widgets/vue_grille.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

// What the import tests of the windows share: the unit panel answered, the
// table as a project writes it, and recalc run beside the window.

// A cell of the analysis table by its column's name, trimmed.
inline QString cellule(const char* colonne, int ligne)
{
    const Grille& g = tableau().analyses;
    return g.Cells(g.colonneEntete(QString::fromUtf8(colonne)), ligne).trimmed();
}

// The windows with a scripted prompt, and what every import leaves behind.
class ImportFenetre : public FenetresNeuves {
protected:
    void SetUp() override
    {
        FenetresNeuves::SetUp();
        definir_invite(&script);
    }
    void TearDown() override
    {
        definir_invite(nullptr);
        FenetresNeuves::TearDown();
    }
    // n analyses read from fichier, shown, computed, the cursor back.
    void tableau_lu(int n, const QString& fichier)
    {
        EXPECT_EQ(projet().nb_analyse, n);
        EXPECT_EQ(Form1->StringGrid1->model()->rowCount(), n);
        EXPECT_EQ(Form1->windowTitle(), banniere_titre() + Form1->Label5->text());
        EXPECT_TRUE(Form1->Label5->text().endsWith(QFileInfo(fichier).fileName()));
        EXPECT_EQ(projet().fichier_en_cours, fichier);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // The chemistry ran on the rows read.
        EXPECT_FALSE(cellule("Balance", 1).isEmpty());
    }
    QAction* entree_rouvrir(const QString& nom)
    {
        for (QAction* a : Form1->Rouvrir1->actions())
            if (a->data().toString() == nom && a->isVisible()) return a;
        return nullptr;
    }

    InviteScriptee script;
};

// The rows of the analysis table as a project file writes them.
inline QString section_donnees(const QString& texte_projet)
{
    const qsizetype debut = texte_projet.indexOf(QStringLiteral("~DONNEES"));
    const qsizetype fin = texte_projet.indexOf(QStringLiteral("\r\n~"), debut + 1);
    return texte_projet.mid(debut, fin - debut);
}

// Answers the unit panel as soon as it shows: the item to choose, or -1 for its
// close button. Counts the panels it saw, and what they showed.
class ReponsePanneau : public QObject {
public:
    explicit ReponsePanneau(int item) : item_(item)
    {
        connect(&minuterie_, &QTimer::timeout, this, [this] { regarder(); });
        minuterie_.start(5);
        depuis_.start();
    }
    int vus = 0;
    QString nom_affiche, chemin_affiche;
    bool reste_desactive = false;

private:
    void regarder()
    {
        if (!Form1 || Form1->Panel_fic_txt->isHidden()) {
            // A panel that never shows must not leave the test waiting forever.
            if (depuis_.elapsed() > 20000 && Form1 && Form1->Panel_fic_txt->isHidden()) minuterie_.stop();
            return;
        }
        ++vus;
        nom_affiche = Form1->Labell_nom_fic_txt->text();
        chemin_affiche = Form1->Label_complet->text();
        reste_desactive = !Form1->centralWidget()->isEnabled() && !Form1->menuBar()->isEnabled();
        if (item_ < 0) {
            Form1->SpeedButton6->click();
        } else {
            Form1->RadioGroup_unite->setItemIndex(item_);
            Form1->Panel66->click();
        }
    }
    int item_;
    QTimer minuterie_;
    QElapsedTimer depuis_;
};

inline QString programme_recalc()
{
    return (QString::fromUtf8(chemins_test::bin) + QStringLiteral("/../bench/recalc"));
}

// recalc run on arguments, with a program folder of its own under maison.
inline void lancer_recalc(QProcess& p, const QTemporaryDir& maison, const QStringList& arguments)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), maison.filePath(QStringLiteral("donnees")));
    p.setProcessEnvironment(env);
    p.start(programme_recalc(), arguments);
    ASSERT_TRUE(p.waitForFinished(60000));
}
