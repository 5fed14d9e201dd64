#pragma once

#include "core/calcul.h"
#include "core/frequences.h"
#include "core/grille.h"
#include "render/xy_dessin.h"
#include "render/xy_outils.h"
#include "ui/commun/diag_base.h"

#include <QList>
#include <QPoint>

#include <functional>
#include <optional>

class QCheckBox;
struct ColonneControles;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class RadioGroup;
class VueGrille;

// The XY diagram window: any column of the analysis table against another,
// with its tools (extra lines, y = A.x + B, regression, isotope presets,
// frequency classes) and the master group table that the other diagrams
// copy. Its drawing choices are plain members named after their controls
// (OptionsDessinXY); the grids are the project's (projet_.reglages.xy).
class TForm2 : public TFormDiagramme, public OptionsDessinXY {
    Q_OBJECT

public:
    explicit TForm2(Projet& projet, QWidget* parent = nullptr);
    ~TForm2() override;

    // The master group table.
    Grille& StringGrid2;

    void traite_canvas(QChar mode, Canvas& canvas, int larg, int haut) override;
    // The entry: 'E' screen, 'P' print, 'C' clipboard, 'F' file.
    void XY_graphe(QChar mode);
    // The first drawing of a launcher: framed on the data ("Zoom tout") unless
    // its bounds were set on purpose, as the activation does.
    void dessiner_a_l_ouverture();

    // The variable lists rebuilt from the table's headers, "Ca" and "HCO3" chosen.
    void init_comboBox12_liste1();
    // "Y=f(X)" into the title, unless the user typed one.
    void maj_titre();
    // The common redraw.
    void Button2_validerClick();
    void ComboBox1Change();
    void ComboBox2Change();
    void Button_zoom_toutClick();
    // Both axes chosen by column name, as the launchers and the correlation
    // window do, without drawing; fixed bounds when given (Durov, Chadah),
    // kept by the next zoom-all of an activation.
    struct BornesAxes {
        QString mini, maxi, pas;
    };
    void choisir_axes(const QString& x, const QString& y, const std::optional<BornesAxes>& bornes = {});
    // Copies the master group table to the Piper and Riverside tables and its
    // legends to the main legend.
    void StringGrid2Exit();

    // The group chooser changed the table (a redraw when shown), or gave a
    // painted batch its group (the painting is over).
    void groupes_modifies();
    void lot_termine() { mode_lot = false; }
    // The chooser closed, whatever was done: a batch painted on the image goes
    // (the bounds stay), so that the next batch does not count it again.
    void choix_groupe_ferme();
    // The X and Y choices, axis titles and point labels that a reader left in
    // the project's settings, taken when the window is shown.
    void prendre_reglages();
    // Another table was read (reglages_lus: a project with its settings): the
    // settings are taken, what was computed on the former table is forgotten,
    // and a shown window draws the new one.
    void nouveau_tableau(bool reglages_lus);

    // Rank plots.
    void Button7Click(); // "Y/n"
    void Button8Click(); // "X/n"
    void Button9Click(); // "Y/X"
    // "-> Statistiques", "Tableau".
    void Button2Click();
    void Panel2Click();
    void RadioGroup1Click();
    // "log" ticked or unticked on X (x) or Y.
    void echelle_changee(bool x);
    void RadioGroup_isotopesClick();
    void CheckBox_une_une_droiteClick();
    // Regression "Valider les choix", frequency "Calcul".
    void SpeedButton10Click();
    void SpeedButton12Click();
    void SpeedButton4Click(); // moved labels back in place

    // Mouse on the drawing, image pixels.
    void FormMouseDown(Qt::MouseButton bouton, Qt::KeyboardModifiers touches, QPoint p);
    void FormMouseMove(Qt::MouseButtons boutons, Qt::KeyboardModifiers touches, QPoint p);
    void FormMouseUp(Qt::KeyboardModifiers touches, QPoint p);
    // Batch painting on the screen image.
    void colorer_zone_groupe(int x, int y);
    // Rows of the drawn samples painted in the selection colour.
    QList<int> lot_peint() const;
    // The drawn sample under a point of the screen image (0: none).
    int point_le_plus_proche(int x, int y, QChar& code) const;

    // Master group table.
    void StringGrid2DblClick(int col, int row);
    void StringGrid2MouseDown(int col, int row, Qt::MouseButton bouton);
    void StringGrid2F9();
    // Extra-lines grid.
    void StringGrid3MouseDown(int col, int row, Qt::MouseButton bouton);

    // What the last screen drawing found.
    const ResultatXY& dernier_resultat() const { return resultat_; }
    bool frequences_calculees() const { return frequences_valides_; }
    const TableFrequences& table_frequences() const { return table_frequences_; }
    // The frequency panel's settings, the class width that of the axis grid.
    OptionsFrequences options_frequences() const;

    int choix_x = -1;
    int choix_y = -1;
    int etiquette_saisie = 0;
    bool axes_modifies = false;
    bool mode_lot = false;
    bool peinture_lot = false; // the screen image carries batch paint
    QPoint souris_depart;
    QPoint souris;

    // Controls, by their component names.
    QFrame* Panel1 = nullptr;
    QComboBox* ComboBox1_choix = nullptr; // named "ComboBox1"
    QComboBox* ComboBox2_choix = nullptr; // named "ComboBox2"
    QLineEdit* X_Edit4_edit = nullptr;
    QLineEdit* Y_Edit3_edit = nullptr;
    QComboBox* unitX_ComboBox_choix = nullptr;
    QComboBox* unitY_ComboBox_choix = nullptr;
    QCheckBox* unit_visible_CheckBox_case = nullptr;
    QToolButton* SpeedButton_liste_x = nullptr;
    QToolButton* SpeedButton_liste_y = nullptr;
    QListWidget* ListBox1 = nullptr;
    QLineEdit* Edit1_edit = nullptr;
    RadioGroup* RadioGroup1_groupe = nullptr;
    RadioGroup* RadioGroup2_groupe = nullptr;
    RadioGroup* RadioGroup3_groupe = nullptr;
    RadioGroup* RadioGroup_isotopes_groupe = nullptr;
    QLabel* Label8 = nullptr;
    VueGrille* StringGrid1_vue = nullptr;
    VueGrille* StringGrid2_vue = nullptr;
    VueGrille* StringGrid3_vue = nullptr;
    QPushButton* Button_zoom_tout = nullptr;
    QPushButton* Button2_valider = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* Button6 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* Panel2 = nullptr;
    QPushButton* Quitter_Button7 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button7 = nullptr;
    QPushButton* Button8 = nullptr;
    QPushButton* Button9 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QToolButton* SpeedButton4 = nullptr;
    QToolButton* SpeedButton5 = nullptr;
    QPushButton* Panel49 = nullptr;
    QPushButton* Panel10 = nullptr;
    QPushButton* Panel11 = nullptr;
    QPushButton* Panel16 = nullptr;
    QFrame* Panel9 = nullptr;
    QFrame* Panel8_panneau = nullptr;           // named "Panel8"
    QFrame* Panel7_panneau = nullptr;           // named "Panel7"
    QFrame* Panel_regression_panneau = nullptr; // named "Panel_regression"
    QFrame* Panel15_frequence_panneau = nullptr;
    QCheckBox* CheckBox_une_une_droite_case = nullptr;
    QCheckBox* CheckBox_droite_meteorique = nullptr;
    QCheckBox* CheckBox9_case = nullptr;
    QCheckBox* CheckBox14 = nullptr;
    QCheckBox* CheckBox19 = nullptr;
    QCheckBox* CheckBox5_case = nullptr;
    QCheckBox* CheckBox6 = nullptr;
    QCheckBox* CheckBox8 = nullptr;
    QCheckBox* CheckBox15 = nullptr;
    QCheckBox* CheckBox20 = nullptr;
    QCheckBox* CheckBox21 = nullptr;
    QCheckBox* CheckBox18 = nullptr;
    QCheckBox* CheckBox10_case = nullptr;
    RadioGroup* RadioGroup4 = nullptr;
    QLineEdit* Edit_A = nullptr;
    QLineEdit* Edit_B = nullptr;
    QLineEdit* Edit_bande_edit = nullptr;
    QLineEdit* Edit6_edit = nullptr;
    QLineEdit* Edit11 = nullptr;
    QLineEdit* Edit12_edit = nullptr;
    QLineEdit* Edit13 = nullptr;
    QLineEdit* Edit14 = nullptr;
    QLineEdit* Edit16 = nullptr;
    QLineEdit* Edit17_edit = nullptr;
    QLineEdit* Edit21 = nullptr;
    QLineEdit* Edit22 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label16 = nullptr; // heads the variables
    QLabel* Label17 = nullptr; // "A"
    QLabel* Label18 = nullptr; // "B"
    QLabel* Label19 = nullptr; // band
    QLabel* Label25 = nullptr; // number of classes
    QLabel* Label11 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label27 = nullptr;
    QLabel* Label28 = nullptr;
    QLabel* Label29 = nullptr;
    QLabel* Label30 = nullptr;
    QLabel* L_n = nullptr;
    QLabel* Lmod = nullptr;
    QLabel* LErr = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPointer<QLabel> panneau_info_xy;

protected:
    void dessine_ecran(QChar mode, Canvas& canvas, int larg, int haut) override;
    void FormActivate() override;
    void FormDeactivate() override;
    // Shown: the settings a reader left are taken (prendre_reglages).
    void remettre_reglages() override { prendre_reglages(); }
    void disposer() override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* objet, QEvent* e) override;
    bool souris_enfoncee(const QMouseEvent& m) override;
    bool souris_deplacee(const QMouseEvent& m) override;
    bool souris_relachee(const QMouseEvent& m) override;
    bool molette_image(const QWheelEvent& m) override;

private:
    void remplir_listes_variables(const QStringList& colonnes);
    void construire_panneau();
    // The parts of the control column, in their order.
    void construire_commandes(ColonneControles& colonne);
    void construire_groupes(ColonneControles& colonne);
    void construire_variables(ColonneControles& colonne);
    void construire_grille_axes(ColonneControles& colonne);
    void construire_apparence(ColonneControles& colonne);
    void construire_droites(ColonneControles& colonne);
    void construire_relation(ColonneControles& colonne);
    void construire_regression(ColonneControles& colonne);
    void construire_frequences(ColonneControles& colonne);
    void construire_fin(ColonneControles& colonne);
    // An edit that keeps `champ` as typed (integers only when `entier`);
    // Enter runs `entree`.
    QLineEdit* champ_option(QWidget* parent, const char* nom, QString& champ, bool entier,
                            const std::function<void()>& entree);
    // Redraw at once, or only on small tables (the change waits for "Valider" otherwise).
    enum class Suite { rien, redessin, si_peu };
    QCheckBox* case_option(QWidget* parent, const char* nom, const QString& texte, bool& champ, Suite suite);
    // A mouse mode of the toolbar.
    QToolButton* outil_souris(QWidget* parent, const char* nom, const QString& texte, const QString& bulle);
    // The "x" that hides panel p and redraws.
    QToolButton* bouton_fermer(const char* nom, QFrame* p, QPushButton* ouvrant);
    void appliquer_resultat();
    // Before every drawing: the y = A.x + B line and the regression across
    // the bounds drawn, the regression recomputed for other values plotted
    // (or removed with its texts when it cannot be).
    void droites_aux_bornes();
    QString cle_regression() const;
    bool calculer_regression();
    void effacer_regression();
    void suivre_regression();
    void redessiner_si_peu();
    void aide_xy(const QString& l0, const QString& l1, const QString& l2);
    void choisir_variable(bool x, int index, bool lancer_changement);
    // Both unit lists on the unit of the numbers each axis plots.
    void unites_des_axes();
    void ouvrir_liste(bool x);
    void ListBox1Click();
    void curseur_du_mode();
    void basculer(QWidget* panneau, QPushButton* bouton);
    // The frequency classes drawn or not (panel shown, classes computed): the
    // Y title is theirs while they are, the variable's again after (true:
    // they were, and are no longer).
    bool suivre_mode_frequences();
    // The axes framed on the analyses, as "Zoom tout" does, without drawing.
    void bornes_des_analyses();
    // A pair set on purpose: the analyses plotted, not the classes of another
    // variable nor the fit of another pair.
    void quitter_frequences_et_regression();
    void texte_relation_vers_edit13();
    void StringGrid1Touche(int& touche);
    void StringGrid1Sortie();
    void synchroniser_image();
    ChoixRegressionXY choix_regression() const;

    // The regression shown: what it was computed on, and its line.
    struct RegressionTracee {
        QString cle;
        double a = 0, b = 0;
    };
    std::optional<RegressionTracee> regression_;
    ResultatXY resultat_;
    // The frame of the last screen drawing: the mouse reads positions back with it.
    CadreXY cadre_;
    TableFrequences table_frequences_{};
    bool frequences_valides_ = false;
    // The Y title the frequency classes replaced, while they are drawn.
    std::optional<QString> titre_y_hors_frequences_;
    // The user typed the title: the variables no longer write it.
    bool titre_saisi_ = false;
    // Fixed bounds (Durov, Chadah, the isotope presets) survive the zoom-all
    // of the next activation.
    bool bornes_fixees_ = false;
    bool liste_pour_x_ = true;
    // The notice of the last drawing that drew nothing.
    QString dernier_message_vide_;
    QImage image_ecran_;
    qint64 cle_image_ = 0;
    QPointer<QLabel> image1_vue_;
};

extern TForm2* Form2;
