/*
 * Gathers a size percentage and a file type, hands them with a drawing key and a mode to the
 * export engine, and shows what comes back: preview, status text, file name or clipboard data.
 * Opening stores the key in nom_fiche and the mode letter in the hidden Label3, and both must be
 * set before FormActivate runs. FormActivate then draws a preview with mode 'E', leaving the
 * letter in Label3 for the OK button, which goes through the same member exporter_dessin and hides
 * the dialog. The dialog is hidden, not destroyed, so size and type carry over to the next
 * opening.
 */
#include "ui/diagrammes/dialogue_export.h"

#include "core/langue.h"
#include "core/projet.h"
#include "render/export_dessin.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

TForm6* Form6 = nullptr;

namespace {

// Starting size of the preview label. The height stays fixed, while exporter_dessin recomputes the
// width for each drawing.
constexpr int largeur_image = 217;
constexpr int hauteur_image = 209;

template <class T> T* nomme(T* w, const char* nom)
{
    w->setObjectName(QLatin1String(nom));
    return w;
}

// Looks the main window up by object name, so its class is not needed here. Null when no top-level
// widget is called "Form1", which callers must test.
QWidget* fenetre_principale()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("Form1")) return w;
    return nullptr;
}

// Hourglass while drawing, whatever happens.
struct Sablier {
    // Override cursors form a stack: each push here is matched by the pop in the destructor, so
    // nested instances restore correctly.
    Sablier() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Sablier() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TForm6::TForm6(Projet& projet, QWidget* parent)
    : QDialog(parent, Qt::Dialog), projet_(projet), degradeur_(std::make_unique<TDegradeClass>())
{
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("Taille du Dessin vectoriel"));
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(255, 250, 80));
    setPalette(p);

    Label4 = nomme(new QLabel(QStringLiteral("Taille du Dessin vectoriel"), this), "Label4");
    QFont titre = Label4->font();
    titre.setBold(true);
    Label4->setFont(titre);

    Image1 = nomme(new QLabel(this), "Image1");
    Image1->setFixedSize(largeur_image, hauteur_image);
    Image1->setScaledContents(true);
    Image1->setStyleSheet(QStringLiteral("background: white"));
    // Stays hidden until exporter_dessin has something to show.
    Image1->hide();

    Label6 = nomme(new QLabel(QStringLiteral("taille en  %"), this), "Label6");
    SpinEdit1 = nomme(new QSpinBox(this), "SpinEdit1");
    SpinEdit1->setRange(10, 200);
    // From 100 the arrows give 130, 160, 190, then 200, where the range stops the last step;
    // downwards they give 70, 40, 10.
    SpinEdit1->setSingleStep(30);
    SpinEdit1->setValue(100);

    RadioGroup1 = nomme(new QGroupBox(QStringLiteral("Extension du fichier"), this), "RadioGroup1");
    types_ = new QButtonGroup(RadioGroup1);
    auto* disposition_types = new QVBoxLayout(RadioGroup1);
    const char* types[] = {"*.emf", "*.wmf", "*.jpg", "*.bmp"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QRadioButton(QLatin1String(types[i]), RadioGroup1);
        b->setObjectName(QStringLiteral("RadioGroup1_") + QString::number(i));
        // The id is the item's position, 0 to 3. exporter_dessin casts it to FormatImage, so the
        // order of this list must agree with that enumeration.
        types_->addButton(b, i);
        disposition_types->addWidget(b);
    }
    setItemIndex(0);

    BitBtn1 = nomme(new QPushButton(QStringLiteral("OK"), this), "BitBtn1");
    Button2 = nomme(new QPushButton(QStringLiteral("Retour"), this), "Button2");
    Label1 = nomme(new QLabel(this), "Label1");
    Label2 = nomme(new QLabel(this), "Label2");
    Label2->setWordWrap(true);
    Label3 = nomme(new QLabel(QStringLiteral("F"), this), "Label3");
    // Never meant to be read by the user: its text carries the export mode between opening and OK.
    Label3->hide();

    auto* grille = new QGridLayout(this);
    grille->addWidget(Label4, 0, 0, 1, 3);
    grille->addWidget(Image1, 1, 0, 4, 1, Qt::AlignTop | Qt::AlignLeft);
    grille->addWidget(Label6, 1, 1);
    grille->addWidget(SpinEdit1, 1, 2);
    grille->addWidget(RadioGroup1, 2, 1, 1, 2);
    auto* boutons = new QHBoxLayout;
    boutons->addWidget(BitBtn1);
    boutons->addWidget(Button2);
    grille->addLayout(boutons, 3, 1, 1, 2);
    // Row 4 is covered by the image alone and takes the spare height, which keeps the controls
    // grouped at the top.
    grille->setRowStretch(4, 1);
    grille->addWidget(Label1, 5, 0, 1, 3);
    grille->addWidget(Label2, 6, 0, 1, 3);
    grille->addWidget(Label3, 7, 0);

    connect(BitBtn1, &QPushButton::clicked, this, &TForm6::BitBtn1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm6::Button2Click);

    adjustSize();
    // Needs the final width, hence after adjustSize. With a main window 1200 wide and a dialog 400
    // wide, x is 400; y is unchanged.
    if (QWidget* principale = fenetre_principale()) move((principale->width() - width()) / 2, y());
}

TForm6::~TForm6() = default;

// Gives -1 when no button is checked.
int TForm6::ItemIndex() const
{
    return types_->checkedId();
}

void TForm6::setItemIndex(int i)
{
    // An unknown index has no button, so the current choice is kept.
    if (QAbstractButton* b = types_->button(i)) b->setChecked(true);
}

void TForm6::ouvrir_export(const QString& cle, QChar mode)
{
    nom_fiche = cle;
    Label3->setText(QString(mode));
    show();
    raise();
    activateWindow();
    // The preview is drawn here rather than on every activation: the save
    // dialog and the problem message give the focus back to this dialog,
    // which would draw again (and show the same message again).
    FormActivate();
}

void TForm6::exporter_dessin(const QString& cle, QChar mode)
{
    DemandeExport demande;
    demande.cle = cle;
    demande.mode = mode;
    demande.pourcentage = SpinEdit1->value();
    // The clamp turns a missing choice (-1) into item 0, so the cast gets a value from 0 to 3.
    demande.type = FormatImage(std::clamp(ItemIndex(), 0, 3));
    ResultatExport r = ::exporter_dessin(projet_, demande);

    // Done before the scaling below, which uses the label's size. The minimum of 1 keeps that size
    // from being empty.
    Image1->setFixedWidth(std::max(1, largeur_apercu(r.taille, Image1->height())));
    if (!r.apercu.isNull()) {
        Image1->setPixmap(QPixmap::fromImage(
            r.apercu.scaled(Image1->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    } else if (mode == QLatin1Char('E') || !source_export(cle)) {
        // Without a new preview, the old picture is removed in mode 'E' or when the key has no
        // source; otherwise it stays.
        Image1->clear();
    }
    Image1->show();
    // The clipboard takes ownership of the data, so the pointer must be released, not just lent.
    if (r.presse_papier) QGuiApplication::clipboard()->setMimeData(r.presse_papier.release());
    if (!r.etat.isEmpty()) Label1->setText(r.etat);
    if (!r.fichier.isEmpty()) Label2->setText(r.fichier);
}

void TForm6::FormActivate()
{
    const Sablier sablier;
    Image1->hide();
    // The clipboard has no file extension to choose, so the type list is hidden for mode "C".
    const bool presse_papier = Label3->text() == QLatin1String("C");
    RadioGroup1->setVisible(!presse_papier);
    setWindowTitle(ww(presse_papier ? 642 : 643));
    Label1->clear();
    Label2->clear();
    BitBtn1->show();
    exporter_dessin(nom_fiche, QLatin1Char('E'));
}

void TForm6::BitBtn1Click()
{
    {
        // The inner block ends the hourglass before the dialog is hidden.
        const Sablier sablier;
        const QString mode = Label3->text();
        // front() needs a non-empty string, so an empty label gives a null QChar instead.
        exporter_dessin(nom_fiche, mode.isEmpty() ? QChar() : mode.front());
    }
    Button2Click();
}

void TForm6::Button2Click()
{
    // The result is set by hand because hide() alone does not touch it.
    setResult(QDialog::Rejected);
    hide();
}

void TForm6::paintEvent(QPaintEvent*)
{
    degradeur_->degrade(this, rgb(133, 242, 248), rgb(21, 95, 185));
}

void TForm6::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    if (QWidget* principale = fenetre_principale()) principale->update();
}

void TForm6::keyPressEvent(QKeyEvent* e)
{
    // Escape takes the same path as the "Retour" button; other keys keep QDialog's handling.
    if (e->key() == Qt::Key_Escape) {
        Button2Click();
        return;
    }
    QDialog::keyPressEvent(e);
}
