#pragma once

#include "core/grille.h"
#include "io/ternaire_fichier.h"
#include "render/piper_dessin.h"
#include "render/piper_types_dessin.h"
#include "ui/commun/diag_base.h"
#include "ui/commun/suivi_lignes.h"
#include "ui/diagrammes/piper_fenetre.h"

#include <QList>
#include <QPolygon>

#include <array>
#include <functional>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QColorDialog;
class QComboBox;
class QFontDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class VueGrille;
struct PanneauPiper;

// The Piper diagram window. Its drawing choices are plain members (OptionsPiper)
// that its controls are bound to; titles and the group table are the project's.
// The option font is OptionsPiper::police_options (what the drawing reads); the
// "Fonte" button itself is Button8_bouton, named "Button8" like the control.
class TForm3 : public TFormDiagramme, public OptionsPiper {
    Q_OBJECT

public:
    explicit TForm3(Projet& projet, QWidget* parent = nullptr);
    ~TForm3() override;

    // Its group table is the one the column lookup reads (groupes_piper).
    Grille& StringGrid2;

    // Print and export targets: the records drawn go to a copy, the screen's stay.
    void traite_canvas(QChar mode, Canvas& canvas, int larg, int haut) override;
    // The drawing into the given point records.
    void traite_canvas(QChar mode, Canvas& canvas, int larg, int haut, PointsPiper& points);
    void piper_graphe(QChar mode);

    // The image as shown: the drawing with the highlight and the batch paint.
    const QImage& image_affichee();

    // "Valider" (F4 and most options): panel widths back, scroll kept, redraw.
    void Button1Click();
    void Button5Click(); // "+"
    void Button6Click(); // "-"
    void ChoixClick();
    void RetourBouttonClick(); // "Tableau", Escape
    void Button4Click();       // group options shown or not
    void Button7Click();       // table and diagram side by side
    void Button8Click();       // "Fonte"
    void SpeedButton4Click();  // moved labels reset, after a question
    void orientation_changee();

    // Mouse on the drawing, image pixels.
    void FormMouseDown(Qt::MouseButton bouton, Qt::KeyboardModifiers touches, QPoint p);
    void FormMouseMove(Qt::MouseButtons boutons, Qt::KeyboardModifiers touches, QPoint p);
    void FormMouseUp(QPoint p);
    int point_le_plus_proche(int x, int y, QChar& code) const;
    void colorer_zone_groupe(int x, int y);
    // XOR mark joining the three points of a table row (drawn twice: gone).
    void trianguler(int ligne);

    // The group table: leaving it copies it to the other windows' tables
    // and its legends to the main legend.
    void StringGrid2Exit();
    void StringGrid2DblClick(int col, int row);
    void StringGrid2Touche(int touche);
    // The chooser changed groups or labels in the table: modified, redrawn.
    void groupes_modifies();
    // The chooser closed, whatever was done: a batch painted on the image is
    // not left for the next batch to count again.
    void choix_groupe_ferme();

    void FormActivate() override;
    void FormDeactivate() override;

    // Mouse state.
    int etiquette_saisie = 0;
    QChar code_etiquette_saisie;
    bool mode_lot = false;
    bool peinture_lot = false; // the screen image carries batch paint
    int ligne_info_piper = 0;
    QPoint souris_piper;
    QPoint souris_depart_piper;
    int largeur_panneau1_init = 339;
    int largeur_grille2_init = 0;

    // Controls, by component name.
    QFrame* Panel1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* Button6 = nullptr;
    QPushButton* Button7 = nullptr;
    QPushButton* Button8_bouton = nullptr;
    QPushButton* Quitter_Button7 = nullptr;
    QPushButton* Panel2 = nullptr;
    // Radio groups: "Choix", "RadioGroup1", "RadioGroup2", "RadioGroup3_cations", "RadioGroup4_anions".
    QGroupBox* Choix_groupe = nullptr;
    QGroupBox* RadioGroup1_groupe = nullptr;
    QGroupBox* RadioGroup2_groupe = nullptr;
    QGroupBox* RadioGroup3_groupe = nullptr;
    QGroupBox* RadioGroup4_groupe = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QToolButton* SpeedButton4 = nullptr;
    QToolButton* SpeedButton5 = nullptr;
    QLineEdit* Edit2_edit = nullptr;
    QLineEdit* Titre2_Edit3_edit = nullptr;
    QLineEdit* Edit8_edit = nullptr;
    QLineEdit* Edit9_edit = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    // How many analyses the drawing left out, when any.
    QLabel* Label_laissees = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    VueGrille* StringGrid2_vue = nullptr;
    QFrame* roche_Panel3 = nullptr;
    QPointer<QLabel> panneau_info_piper;

    // Ternary description file: the panel roche_Panel3 and its "*.ternaire.txt".
    // Writes the panel to nom; false (and a message) when it could not be written.
    bool sauve_ternaire(const QString& nom);
    // Reads nom into the panel; nothing when it does not exist; a damaged file
    // changes nothing and says why. True when read.
    bool lire_ternaire(const QString& nom);
    FichierTernaire fichier_ternaire() const;
    // One drawing with every surface filled in its group's colour.
    void dessiner_surfaces_colorees();
    // The project's legend takes the diagram's names of its groups.
    void legendes_des_zones();
    void appliquer_ternaire(const LectureTernaire& lecture);
    // The lines and texts of the zones, as the drawing takes them.
    DefinitionTernaire definition_ternaire() const;
    void SpeedButton6Click();  // "Ouvrir"
    void SpeedButton7Click();  // "Sauver" (and SpeedButton11)
    void SpeedButton8Click();  // "Nouveau"
    void SpeedButton10Click(); // "Editer TXT"
    void remplir_grandeurs();  // the quantity lists from the table's headers
    void ComboBoxClick(int k); // quantity k (1..3) chosen
    QString auteurs;           // authors
    QStringList publication;   // publication
    QString Edit23;            // file name, without folder
    // The ternary diagram's own names of its groups, as its file gives them
    // (entry k - 1 for group k): the project's legend takes them only when
    // the samples are given the groups of their zones.
    QStringList legendes_ternaire;
    QString Edit33;                                        // its folder
    QString nombre_droites, nombre_zones, nombre_surfaces; // counts of lines, zones, surfaces
    QString taille_legende = QStringLiteral("25");         // legend size, as hauteur_legende
    bool CheckBox6 = true;                                 // legend shown
    Grille ligne_StringGrid{6, 2};
    Grille zone_StringGrid1{6, 2};
    Couleur couleur_droites_ternaire = 0x808080;
    int nb_droites = 0, nb_zones = 0, nb_surfaces = 0;
    QToolButton* SpeedButton6 = nullptr;
    QToolButton* SpeedButton7 = nullptr;
    QToolButton* SpeedButton8 = nullptr;
    QToolButton* SpeedButton10 = nullptr;
    QToolButton* SpeedButton11 = nullptr;
    QToolButton* SpeedButton13 = nullptr;
    QFrame* Panel3_panneau = nullptr; // ternary editing panel ("Panel3")
    QFrame* coul_trait_roche_Panel3 = nullptr;
    std::array<QComboBox*, 3> ComboBox_listes{};
    VueGrille* ligne_StringGrid_vue = nullptr;
    VueGrille* zone_StringGrid1_vue = nullptr;

    // Zones of the ternary diagram and the samples' groups (piper_zones.cpp).
    enum class OperationZones { curseur, colorer, detecter, affecter };
    // The cursor's surface (curseur, in thousandths as the lines are given),
    // the surfaces coloured on the screen, detected into the surface grid,
    // or the samples' groups assigned from them.
    void roche_carbonatee_testClick(OperationZones operation, QPoint curseur = {});
    void Edit24Change(const QString& texte); // number of lines: the grids made anew
    void Edit25Change(const QString& texte);
    void Edit26Change(const QString& texte);
    void SpeedButton9Click(); // "modifier", "Utiliser": the editing panel shown or hidden
    // "Diagramme" set from outside (the launchers), its radio item too, then ChoixClick.
    void choisir_disposition(int choix);
    void zone_StringGrid1DblClick();
    int colonne_tri_zones = 0;
    int sigle_ternaire = 2;                              // "Sigle d'affichage" of the panel
    QString taille_sigles_points = QStringLiteral("25"); // Edit32, copied into Edit1
    QString angle_sigles_points = QStringLiteral("0");   // Edit31, copied into Edit13
    bool CheckBox8 = true;                               // copied into CheckBox5
    QToolButton* SpeedButton9 = nullptr;
    QToolButton* SpeedButton12 = nullptr;
    QPushButton* affectation_auto_Button = nullptr;
    QPushButton* juste_colorer_Button9 = nullptr;
    QPushButton* roche_carbonatee_test = nullptr;

protected:
    void dessine_ecran(QChar mode, Canvas& canvas, int larg, int haut) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* objet, QEvent* e) override;
    bool souris_enfoncee(const QMouseEvent& m) override;
    bool souris_deplacee(const QMouseEvent& m) override;
    bool souris_relachee(const QMouseEvent& m) override;
    bool molette_image(const QWheelEvent& m) override;

private:
    void construire_panneau();
    // The parts of the option column, from top to bottom.
    void construire_commandes(PanneauPiper& p);
    void construire_modes(PanneauPiper& p);
    void construire_titres(PanneauPiper& p);
    void construire_textes(PanneauPiper& p);
    void construire_legende(PanneauPiper& p);
    void construire_types_eaux(PanneauPiper& p);
    void construire_fin(PanneauPiper& p);
    void construire_grille();
    void disposer() override;
    void synchroniser_image();
    void afficher_image();
    void aide(int l0, int l1, int l2);
    void placer_info_en_bas();
    void curseur_du_mode();
    void redessiner_apres_evenement();
    void redessiner_si(bool oui);
    QList<int> lot_peint();
    void choisir_couleur(Couleur& couleur, QWidget* panneau, bool redessiner);
    void remettre_reglages() override;
    void construire_panneau_ternaire();
    void construire_edition_ternaire(QVBoxLayout* l);
    void remettre_ternaire();
    void montrer_panel3(bool oui);
    QCheckBox* case_ternaire(const char* nom, const QString& texte, bool& champ,
                             const std::function<void()>& apres);
    void construire_outils_zones(QVBoxLayout* panneau, QVBoxLayout* edition);
    void relier_outils_zones(QVBoxLayout* edition);
    // Ctrl and Alt on the drawing while the editing panel is shown: true when taken.
    bool zones_souris_enfoncee(Qt::MouseButton bouton, Qt::KeyboardModifiers touches, QPoint p);
    bool zones_souris_deplacee(QPoint p);
    bool zones_souris_relachee(QPoint p);
    void placer_texte_zone(int x, int y);
    struct EditionZones {
        enum Quoi { rien, extremite1, extremite2, texte } quoi = rien;
        QPoint depart;
        QImage image; // the image at the press, under the line or text dragged
    };
    EditionZones edition_zones_;
    bool selection_sans_dessin_ = false; // a row made current by the mouse on the drawing
    bool surfaces_colorees_ = false;     // the next drawing fills the surfaces with their colours
    std::vector<std::function<void()>> remises_ternaire_;

    QImage image_ecran_;
    qint64 cle_image_ = 0;
    QPointer<QLabel> image1_vue_;
    SuiviLignes suivi_{projet_};
    EtiquettesSuivies etiquettes_;
    // Highlights on the shown image: the row and the pixels it took.
    struct Marque {
        int ligne;
        QPolygon sommets;
    };
    QList<Marque> marques_;
    QButtonGroup* modes_souris_ = nullptr;
    QScrollArea* defilement_panneau_ = nullptr;
    // The option column, and beside it the place the ternary tools take when the window is wide.
    QVBoxLayout* colonne_ = nullptr;
    QVBoxLayout* cote_ = nullptr;
    int place_ternaire_ = 0; // the ternary tools' row in the option column
    int largeur_colonne_ = 339;
    void placer_ternaire(bool a_cote);
};

extern TForm3* Form3;
