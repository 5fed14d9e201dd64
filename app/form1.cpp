#include "app/form1.h"

#include "core/tableau.h"
#include "platform/dossiers.h"
#include "platform/widgets/vue_grille.h"

#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

TForm1* Form1 = nullptr;

QString banniere_titre() { return QStringLiteral("   V  e  l  l  a  r  i  n     ( v 9.31 )    "); }

namespace {

const QColor couleur_boutons(243, 227, 195);

} // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(banniere_titre());

    auto* centre = new QWidget(this);
    auto* disposition = new QVBoxLayout(centre);
    disposition->setContentsMargins(4, 4, 4, 4);

    Label1 = new QLabel(centre);
    Label1->setObjectName(QStringLiteral("Label1"));

    auto* separation = new QSplitter(Qt::Horizontal, centre);
    StringGrid1 = new VueGrille(separation);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setCouleurFixe(couleur_boutons);

    auto* cote = new QWidget(separation);
    auto* disposition_cote = new QVBoxLayout(cote);
    disposition_cote->setContentsMargins(0, 0, 0, 0);
    StringGrid2 = new VueGrille(cote);
    StringGrid2->setObjectName(QStringLiteral("StringGrid2"));
    StringGrid2->setCouleurFixe(couleur_boutons);
    disposition_cote->addWidget(StringGrid2);
    separation->addWidget(StringGrid1);
    separation->addWidget(cote);
    separation->setStretchFactor(0, 4);
    separation->setStretchFactor(1, 1);

    StringGrid3 = new VueGrille(centre);
    StringGrid3->setObjectName(QStringLiteral("StringGrid3"));
    StringGrid3->setFixedHeight(52);

    disposition->addWidget(Label1);
    disposition->addWidget(separation, 1);
    disposition->addWidget(StringGrid3);
    setCentralWidget(centre);

    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(133, 242, 248));
    setPalette(p);

    initialisation();
    complement_initialisation();
    af_nb_analyse();

    Tableau& t = tableau();
    StringGrid1->setGrille(&t.StringGrid1);
    StringGrid2->setGrille(&t.StringGrid2);
    StringGrid3->setGrille(&t.StringGrid3);
}

void TForm1::initialisation()
{
    initialisation_tableau(chercher_fichier_programme(QStringLiteral("colonnes_supplementaires.txt")));
}

void TForm1::complement_initialisation() { ::complement_initialisation(); }

void TForm1::af_nb_analyse() { Label1->setText(texte_nb_analyse()); }
