#pragma once

#include "core/grille.h"
#include "render/riverside_dessin.h"
#include "ui/commun/diag_base.h"
#include "ui/commun/suivi_lignes.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QPoint>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class RadioGroup;
class VueGrille;
struct ColonneControles;

// The Riverside and Wilcox irrigation diagrams window. Its drawing choices are
// what its controls say (options()); the Wilcox quality names are the
// project's (projet_.reglages.riverside).
class TForm10 : public TFormDiagramme {
    Q_OBJECT

public:
    explicit TForm10(Projet& projet, QWidget* parent = nullptr);
    ~TForm10() override;

    // The window's group table: which groups are drawn and the legend's
    // symbols. It is the Piper one, which every group table follows; the
    // samples' symbols come from the master table.
    Grille& StringGrid2;
    // The master group table: the XY window's once it hands it over.
    const Grille& table_maitre() const;

    // The controls read into the drawing's options: the one place where a
    // control becomes an option.
    OptionsRiverside options() const;

    // Print and export: the points drawn go to a copy, the screen's stay
    // what the mouse reads.
    void traite_canvas(QChar mode, Canvas& canvas, int larg, int haut) override;
    void divers_graphe(QChar mode);

    // The image as shown: the drawing with the batch paint.
    const QImage& image_affichee();

    void Button1Click(); // "Valider", F4, and what most options do
    void Button3Click(); // "Options...": the group table in view
    void Button8Click(); // "Fonte"
    void Panel2Click();  // "Tableau", Esc
    // The kind chosen: Wilcox reads percent sodium and shows its names.
    void RadioGroup2Click();
    void RadioGroup5Click();

    // Mouse on the drawing, image pixels.
    void FormMouseDown(Qt::MouseButton bouton, Qt::KeyboardModifiers touches, QPoint p);
    void FormMouseMove(Qt::MouseButtons boutons, Qt::KeyboardModifiers touches, QPoint p);
    void FormMouseUp(Qt::MouseButton bouton, QPoint p);
    void colorer_zone_groupe(int x, int y);

    // The group table: leaving it copies it to the other tables and its
    // legends to the main legend.
    void StringGrid2Exit();
    void StringGrid2DblClick(int col, int row);
    // The chooser changed the table: redrawn.
    void groupes_modifies();

    // Mouse state.
    bool mode_lot = false;
    int ligne_info = 0; // the row of the last right-clicked sample, 0 for a batch
    int nom_saisi = 0;  // the quality name being dragged (1..5), 0 when none
    QPoint souris;
    QPoint souris_depart;
    QPoint decalage_nom; // from the press to the name's corner, pixels

    // Controls, by component name.
    QFrame* Panel1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button7 = nullptr;
    QPushButton* Button8_bouton = nullptr; // "Fonte", named "Button8"
    QPushButton* BitBtn1 = nullptr;
    QPushButton* Panel2 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton5 = nullptr;
    RadioGroup* RadioGroup1_groupe = nullptr;
    RadioGroup* RadioGroup2_groupe = nullptr;
    RadioGroup* RadioGroup3_groupe = nullptr;
    RadioGroup* RadioGroup4_groupe = nullptr;
    RadioGroup* RadioGroup5_groupe = nullptr;
    QCheckBox* af_qualif = nullptr; // "af_qualif_CheckBox"
    QLineEdit* Edit1_edit = nullptr;
    QLineEdit* Edit2_edit = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    VueGrille* StringGrid1_vue = nullptr;
    VueGrille* StringGrid2_vue = nullptr;
    QPointer<QLabel> panneau_info;

protected:
    void dessine_ecran(QChar mode, Canvas& canvas, int larg, int haut) override;
    void FormActivate() override;
    void FormDeactivate() override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* objet, QEvent* e) override;
    bool souris_enfoncee(const QMouseEvent& m) override;
    bool souris_deplacee(const QMouseEvent& m) override;
    bool souris_relachee(const QMouseEvent& m) override;

private:
    void construire_panneau();
    // The parts of the option column, from top to bottom.
    void construire_commandes(const ColonneControles& colonne);
    void construire_modes_souris(const ColonneControles& colonne);
    void construire_choix(const ColonneControles& colonne);
    void construire_titres(const ColonneControles& colonne);
    void construire_textes(const ColonneControles& colonne);
    void construire_legende(const ColonneControles& colonne);
    void construire_groupes(const ColonneControles& colonne);
    // An option control: a change redraws (a check box at once, an edit on Enter).
    QCheckBox* case_option(QWidget* contenu, const char* nom, const QString& texte, bool coche);
    QLineEdit* edit_option(QWidget* contenu, const char* nom, const QString& texte, int largeur = 0);
    QFrame* panneau_couleur(QWidget* contenu, const char* nom, Couleur& couleur);
    RadioGroup* groupe_option(QWidget* contenu, const char* nom, const QString& titre,
                              const QStringList& items, int choix, std::function<void()> apres);
    void disposer() override;
    void largeur_panneau(int l);
    void synchroniser_image();
    void afficher_image();
    void aide(int l0, int l1, int l2);
    void curseur_du_mode();
    void placer_info(const QString& texte);
    void redessiner_apres_evenement();
    void montrer_qualificatifs();
    void choisir_couleur(Couleur& couleur, QWidget* panneau);
    int nom_sous(QPoint p) const;
    QList<int> lot_peint();

    QImage image_ecran_;
    qint64 cle_image_ = 0;
    QPointer<QLabel> image1_vue_;
    // The points of the last screen drawing, and the rows they were drawn from:
    // a Piper drawing made since does not move them, a sort does not change
    // the sample they stand for.
    TablePoints points_dessines_;
    int nb_dessines_ = 0;
    SuiviLignes suivi_{projet_};
    QButtonGroup* modes_souris_ = nullptr;
    // The check boxes and edits the options are read from, by component name.
    QHash<QString, QCheckBox*> cases_;
    QHash<QString, QLineEdit*> edits_;
    // Chosen through dialogs: the colours of Panel4, coul_font_Panel3 and
    // Panel23, and the font of the "Fonte" button.
    Couleur couleur_textes_ = OptionsRiverside().couleur_textes;
    Couleur couleur_etiquettes_ = OptionsRiverside().couleur_etiquettes;
    Couleur couleur_lignes_ = OptionsRiverside().couleur_lignes;
    Police police_ = OptionsRiverside().police;
    QScrollArea* defilement_panneau_ = nullptr;
};

extern TForm10* Form10;
