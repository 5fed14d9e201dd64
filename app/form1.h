#pragma once

#include "app/options_programme.h"
#include "ui/commun/degradeur.h"
#include "ui/widgets/groupe_radio.h"

#include <QGroupBox>
#include <QMainWindow>

#include <array>
#include <functional>

class QAction;
class QButtonGroup;
class QCheckBox;
class QEventLoop;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class VueGrille;
struct Affichage;
struct ListeFeuilles;
struct OptionsCalcul;
struct Projet;
struct ResumeCalcul;

// The main window: the analysis table, the group legend, the factor grid and
// the options kept in the parameter file.
class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm1(Projet& projet, QWidget* parent = nullptr);

    // The project the window shows and edits; its panels reach it through here.
    Projet& projet_;

    // The start-up's choices and the chemistry run's parameters of this run.
    OptionsProgramme options;

    // The main window's part of the first construction of the table.
    void initialisation();
    // Builds the chemistry and extra columns after init_stringGrid1_n_analyse.
    void complement_initialisation();
    // Rewrites the status line.
    void af_nb_analyse();

    // Folders, table, geometry and every option kept in the parameter file.
    void FormCreate();
    // The keys from "coef_085_TDS_EC" to "librairie".
    void lire_variable_fichier_parametre();
    // Writes those of them that controls hold, as the controls show them.
    void ecrire_variable_fichier_parametre();
    // "Paramètres TDS, EC, tritium": the parameter file in the text window, read back.
    void EditiondecertainsparamtresTDSECtritium1Click();
    // Reopen entries of the "Fichier" menu and its "Rouvrir" submenu.
    void init_menu_anc_fic_nom();
    // The one way out of the program, from every window.
    void sortie();
    // The settings of the program itself, written at every normal exit.
    void ecrire_cles_sortie();
    void FormPaint();
    void traite_alignement_ecran();
    void ajuster_hauteur_tableau();
    void Apropos1Click();
    // Caption: the banner, then the shortened name of the current file.
    void maj_titre(const QString& fichier);

    VueGrille* StringGrid1 = nullptr;
    VueGrille* StringGrid2 = nullptr;
    VueGrille* StringGrid3 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label5 = nullptr;  // current file
    QLabel* Label13 = nullptr; // folder of the clipboard file: the project's unless the user chose one
    QLabel* Label14 = nullptr;
    QLabel* Label_dedicace = nullptr;
    QLabel* Panel40 = nullptr; // quit panel
    QWidget* Panel4 = nullptr; // bottom panel

    RadioGroup* RadioGroup_af_simple_avancer = nullptr;
    QCheckBox* CheckBox_aide_flottante = nullptr;
    QLineEdit* Edit_coef_085_TDS_EC = nullptr;
    QLineEdit* Edit_limite_correction_TDS = nullptr;
    QLineEdit* Edit_balance_limite_correction = nullptr;
    QLineEdit* Edit_floutage_gaussien = nullptr;
    QLineEdit* Edit_floutage_balance = nullptr;

    QMenu* Fichier1 = nullptr;
    QMenu* Rouvrir1 = nullptr;
    QAction* Quitter1 = nullptr;
    QAction* Quitter2 = nullptr;
    QAction* Excel1 = nullptr;
    QAction* OpenOffice1 = nullptr;
    QAction* Fichierstexte1 = nullptr;
    QAction* utiliserlalibrairieExcel1 = nullptr;
    QAction* utiliserlalibrairieOpenOfficeLibreOfficepourlescalculs1 = nullptr;
    QAction* ChercherNomquedanslafeuillen11 = nullptr;
    QAction* Quittersansconfirmation1 = nullptr;
    QAction* Aideflottante1 = nullptr;
    QAction* nepasviderGroupesipb1 = nullptr;
    QAction* calculdufacteurdeconcentration1 = nullptr;
    QAction* TDSsansSiO21 = nullptr;
    QAction* EditiondecertainsparamtresTDSECtritium1 = nullptr;
    QAction* Zoomparmolette1 = nullptr;
    QAction* Franais1 = nullptr;
    QAction* Anglais1 = nullptr;
    QAction* Allemand1 = nullptr;
    QAction* Portugais1 = nullptr;
    QAction* Autres1 = nullptr;
    QAction* Apropos1 = nullptr;

    // Selection columns, groups and grid drawing
    // Painters and mouse handlers of the table and the legend, and the legend's panels.
    void installer_selection();
    void StringGrid1MouseDown(Qt::MouseButton bouton, Qt::KeyboardModifiers touches, int col, int row);
    void StringGrid1DblClick();
    void StringGrid1MouseMove(int col, int row);
    // The selection part of the table's key-up; StringGrid1KeyUp ends with it.
    void selection_touche_relachee(int touche, bool chiffre_du_pave);
    void inverse_groupe_ou_aff(int colonne);
    void XY_tous(const QString& valeur);
    void Korjinski_tous(const QString& valeur);
    void Stat_tous(const QString& valeur);
    void Phreeq_tous(const QString& valeur);
    void Piper_tous(const QString& valeur);
    void stiff_tous(QChar reponse);
    void Schoeller_tous(QChar reponse);
    void groupe_tous(const QString& valeur);
    void StringGrid2MouseDown(Qt::MouseButton bouton, int col, int row);
    void Button15Click(QObject* Sender);
    void Button22Click();
    // The explanation of the cell under the mouse, through the floating help.
    void afficher_explication(const QStringList& lignes);
    // PHREEQC for rows (answer, first, last), installed by the PHREEQC exchange.
    std::function<void(QChar, int, int)> crochet_traite_phreeqc;
    QPushButton* Panel23 = nullptr; // "Nom/Libellé => Légende"
    QPushButton* Panel65 = nullptr; // "Echantillons => Légende"
    QPushButton* Panel24 = nullptr; // "=> 1..30"
    QLabel* Label42 = nullptr;      // group of the legend's current cell
    int souris_col = -1;            // cell of the last mouse-down on the table
    int souris_row = -1;
    bool edit1_depuis_grille = false; // Edit1 took the keys typed on the table
    // Data files
    // Commands, buttons and hooks of the file commands.
    void construire_fichiers();
    // Open command: complete for Panel12 and the "complet" menu item, data only otherwise.
    void Button4Click(QObject* Sender);
    // Save command; true when the project was written.
    bool Button5Click();
    // A reopen entry: opens the file it names.
    void Rouvrir(QAction* Sender);
    // Start-up: the command-line file, else the offer to restore the backup.
    void Traite_parametre();
    // The "Imprimer" buttons of the eight diagram windows.
    QList<QWidget*> boutons_imprimer();
    // Shows the outcome of a file command: current file, caption, status line, reopen menu.
    void finalise_lecture(const Affichage& a);
    // Memo3 over the table, naming the file being read.
    void af_fichier_en_cours(const QString& dossier, const QString& nom, bool montrer);
    void memo3_sur_grille(bool montrer);
    // Runs the chemistry on the table just read.
    void calcul_apres_lecture();
    // Click on the current file's name: reads that file again.
    void Label5Click();
    // Every label whose click reloads the current file, hooked once.
    void brancher_relecture();
    QString fichier_affiche;        // the file Label5 names, in full
    QPushButton* Panel12 = nullptr; // "Lire un fichier de données"
    QPushButton* Panel13 = nullptr; // "Lire uniquement les données  "
    QPushButton* Panel14 = nullptr; // "Enregistrer le tableau"
    QAction* Ouvrirunfichierdedonnescomplet1 = nullptr;
    QAction* Ouvrirunfichierdedonnes1 = nullptr;
    QAction* Enregistrerlesdonnesettableaux1 = nullptr;
    QPlainTextEdit* Memo3 = nullptr;

    // Text import
    // The unit panel of text files, the place edit and the import's links.
    void construire_import_texte();
    // The panel shown until "Traiter" (the unit's item index) or its close button (-1).
    int choisir_unite_texte(const QString& nom);
    void Panel66Click();
    void SpeedButton6Click();
    QFrame* Panel_fic_txt = nullptr;
    QLabel* Labell_nom_fic_txt = nullptr;
    QLabel* Label_complet = nullptr;
    RadioGroup* RadioGroup_unite = nullptr; // mg/L, meq/L, mmol/L
    QPushButton* Panel66 = nullptr;         // "Traiter"
    QPushButton* SpeedButton6 = nullptr;    // close
    QLabel* Label_patience = nullptr;       // progress of a read
    QLineEdit* Titre_Edit3 = nullptr;       // the place

    // Workbooks
    // The workbook menu items and the links of the sheet import; the sheet chooser's links.
    void construire_classeurs();
    void installer_classeurs();
    // Workbook k of nbfic imported (the chosen sheet); true when the table changed.
    bool importer_classeur(const QString& nom, int k, int nbfic);
    // The sheet chooser on the workbook's sheets; the main window waits for it.
    void montrer_choix_feuille(const ListeFeuilles& feuilles, const QString& message);
    // The chooser's "Traiter" on the current workbook.
    void traiter_feuille_choisie();
    void OuvrirunfichierExcel1Click();
    void CrationdunfichierExcelnormalisvide1Click();
    QAction* OuvrirunfichierExcel1 = nullptr;
    QAction* CrationdunfichierExcelnormalisvide1 = nullptr;

    // Options and recalculation
    // The "Calculer" panel, the corrections and the conductivity copy.
    void construire_calcul();
    // The run's options from the window's controls; the five parameter globals follow their edits.
    OptionsCalcul options_calcul();
    // Runs the chemistry on the whole table and shows its summary.
    // completer: what a window adds to the options (the XY frequency settings).
    ResumeCalcul lancer_calcul(const std::function<void(OptionsCalcul&)>& completer = {});
    // "Calculer" and the H+ boxes: full recalculation; the data become modified.
    void recalcule();
    void CheckBox_avec_HClick();
    void CheckBox_sans_HClick();
    void RadioGroup_HCO3Click();
    void RadioGroup_AluClick();
    void CheckBox_correction_BCaClick();
    void CheckBox_correction_ionsClick();
    void CheckBox_HCO3Click();
    void CheckBox_AluClick();
    void TDSsansSiO21Click();
    // Enter in the correction-factor grid runs the chemistry with them.
    void StringGrid3KeyPress();
    // Enter in one of the five parameter edits: its global follows its text.
    void parametre_valide(QLineEdit* edit);
    void Excel1Click();
    void OpenOffice1Click();
    void Fichierstexte1Click();
    void TerminerlesprocessusEXCEL1Click();
    void Button_copie_condClick();
    void Panel70Click();
    QPushButton* Panel39 = nullptr; // "Calculer"
    QCheckBox* CheckBox_avec_H = nullptr;
    QCheckBox* CheckBox_sans_H = nullptr;
    QLineEdit* Edit3 = nullptr; // working temperature
    QCheckBox* CheckBox_correction_BCa = nullptr;
    RadioGroup* RadioGroup_correction_precipitation = nullptr;
    QCheckBox* CheckBox_reaffecter_groupe = nullptr;
    QCheckBox* CheckBox_correction_ions = nullptr;
    QCheckBox* CheckBox_HCO3 = nullptr;
    RadioGroup* RadioGroup_HCO3 = nullptr;
    QCheckBox* CheckBox_Alu = nullptr;
    RadioGroup* RadioGroup_Alu = nullptr;
    // Labels of the BCa controls (61-64, 67, 69, 70) and of the run summary.
    QLabel *Label61 = nullptr, *Label62 = nullptr, *Label63 = nullptr, *Label64 = nullptr, *Label67 = nullptr;
    QWidget* Panel_parametres_BCa = nullptr; // the five calcite-precipitation parameters and their captions
    QLabel *Label69 = nullptr, *Label70 = nullptr;
    QLabel *Label4 = nullptr, *Label8 = nullptr, *Label10 = nullptr, *Label45 = nullptr;
    QLabel *Label65 = nullptr, *Label66 = nullptr, *Label68 = nullptr;
    QAction* TerminerlesprocessusEXCEL1 = nullptr;
    QWidget* Panel_copie_cond = nullptr;
    RadioGroup* RadioGroup12 = nullptr;
    RadioGroup* RadioGroup13 = nullptr;
    QPushButton* Button_copie_cond = nullptr;
    QPushButton* SpeedButton12 = nullptr;
    QPushButton* Panel70 = nullptr; // "cCALC => c25Lab ou c25°C"

    TDegradeClass degradeur;
    // Left column, current column and current row of the table while the window is inactive.
    std::array<int, 3> position_tableau{};

    // Cell entry, rows, sorting and search
    QLineEdit* Edit1 = nullptr; // "Nouvelle valeur"
    QLineEdit* Edit2 = nullptr; // "Valeur courante"
    QLineEdit* Edit4 = nullptr; // "=": the value stored
    QLineEdit* Edit5 = nullptr; // search text
    QRadioButton* Modif_cellule_RadioButton1 = nullptr;
    QRadioButton* Modif_globale_RadioButton2 = nullptr;
    QPushButton* Panel2 = nullptr;  // "Modification par cellule"
    QPushButton* Panel3 = nullptr;  // "Saisie globale"
    QPushButton* Panel30 = nullptr; // insert
    QPushButton* Panel31 = nullptr; // delete downwards
    QPushButton* Panel64 = nullptr; // delete upwards
    QPushButton* Panel32 = nullptr; // sorts: text up, text down, number up, number down
    QPushButton* Panel33 = nullptr;
    QPushButton* Panel34 = nullptr;
    QPushButton* Panel35 = nullptr;
    QPushButton* Panel37 = nullptr; // search: next, previous
    QPushButton* Panel38 = nullptr;
    QAction* Effacerlecontenudescellulesslectionnes1 = nullptr;
    QAction* Effacerlanalysecourante1 = nullptr;
    QAction* Insreruneanalyse1 = nullptr;
    // The entry bar under the table, and the table's key handlers.
    QWidget* construire_saisie(QWidget* parent);
    void brancher_saisie();
    void Edit1KeyPress(QChar& Key);
    void Edit5KeyPress(QChar& Key);
    void StringGrid1KeyPress(QChar& Key);
    // "Modification par cellule": a value cell (not "Groupe", not a selection
    // column) is typed in the entry box; keys, Enter and a double click on it
    // take the keyboard there, with what was typed.
    bool saisie_dans_edit1(int col, int row) const;
    void vers_edit1(const QString& tape);
    // "Valeur courante" shows the current cell as the table shows it.
    void maj_valeur_courante();
    void StringGrid1KeyDown(int& Key, Qt::KeyboardModifiers Shift);
    void StringGrid1SelectCell(int ACol, int ARow);
    // The grid's own editor wrote its text into the cell.
    void StringGrid1SetEditText(int ACol, int ARow);
    bool StringGrid1MouseWheel(int sens);
    // False, with the message shown, when texte cannot be worked out.
    bool traite_formule(const QString& texte, int colonne, int ligne, QString& resultat);
    void maj_colonnes_fixes();
    void edition_globale();
    void edition_par_cellule();
    void Modif_globale_RadioButton2Click();
    void Modif_cellule_RadioButton1Click();
    void Panel2Click();
    void Panel3Click();
    void inserer_analyse();
    void effacer_analyse(bool vers_le_haut);
    void Ins_Button8Click();
    void Suppr_Button8Click(bool vers_le_haut);
    void trier(QChar mode, int colonne);
    void Button_trierClick();
    void Button3Click();
    void Button_trier_nbClick();
    void Button6Click();
    void Button20Click();
    void Button21Click();
    void garder_cellule_visible(int sens);
    void Effacerlecontenudescellulesslectionnes1Click();
    void Insreruneanalyse1Click();

    // Diagram launchers and table navigation
    // The launcher and navigation panels, the diagram menu and the large-table switch.
    void construire_lanceurs();
    // Window f takes the main window's bounds.
    void caler_sur_form1(QWidget* f);
    // The main window is disabled, then the table goes to the automatic backup.
    void desactiver_et_sauvegarder();
    // Control c in front, centred on the main window.
    void centrer_sur_form1(QWidget* c);
    // The launch protocol: square drawing when asked, backup, the window shown
    // on the main window's bounds and focused; avant runs before it shows.
    void lancer_fenetre(QWidget* f, bool carre, const std::function<void()>& avant = {});
    void piper();
    void Roches_Panel59Click();
    void SchoellerBoutonClick();
    void StiffBoutonClick();
    void StadlerPanel54Click();
    void autres_Button8Click();
    void Panel66_durovClick();
    void Panel66_chadahClick();
    void Button8Click();
    void Panel42Click();
    void Riverside1Click() { Panel42Click(); }
    void Button13Click();
    void Button14Click();
    void Panel_CHDClick();
    // Correlation matrix: the XY window on the pair (x, y) picked in the matrix.
    void ouvrir_xy_sur(const QString& x, const QString& y);
    // Back from a diagram window: the main window enabled and shown again.
    void retour_du_diagramme(QWidget* f);
    void taille_tableau();
    void GrandTableau1Click();
    // Navigation: the table's first scrolling column, which becomes the current one.
    void montrer_colonne(int col);
    void montrer_colonne_nommee(const QString& nom);
    void Panel25Click();
    void Panel26Click();
    void Panel27Click();
    void Panel28Click();
    void Panel43Click();
    void Panel29Click();
    void StringGrid1TopLeftChanged() {}
    QWidget* Panel_lanceurs = nullptr;
    QPushButton* Panel_piper = nullptr;
    QPushButton* Roches_Panel59 = nullptr;
    QPushButton* Panel15 = nullptr; // Schoeller-Berkaloff
    QPushButton* Panel16 = nullptr; // Stiff
    QPushButton* StadlerPanel54 = nullptr;
    QPushButton* Panel17 = nullptr; // XY
    QPushButton* Panel66_durov = nullptr;
    QPushButton* Panel66_chadah = nullptr;
    QPushButton* Panel18 = nullptr; // Korjinski
    QPushButton* Panel42 = nullptr; // Riverside / Wilcox
    QPushButton* Panel19 = nullptr; // statistics
    QPushButton* Panel21 = nullptr; // pH simulation
    QPushButton* Panel_CHD = nullptr;
    QPushButton* Panel25 = nullptr; // navigation: start, <, cations, anions, >, end
    QPushButton* Panel26 = nullptr;
    QPushButton* Panel27 = nullptr;
    QPushButton* Panel28 = nullptr;
    QPushButton* Panel43 = nullptr;
    QPushButton* Panel29 = nullptr;
    QPushButton* SpeedButton1_test = nullptr;
    QMenu* Diagrammes1 = nullptr;
    QAction* Piper1 = nullptr;
    QAction* Ternaire1 = nullptr;
    QAction* SchellerBerkaloff1 = nullptr;
    QAction* Stiff1 = nullptr;
    QAction* Grilleaxonomtriquesetc1 = nullptr;
    QAction* graphesbinairesXY1 = nullptr;
    QAction* Korjinski1 = nullptr;
    QAction* Riverside1 = nullptr;
    QAction* Statistiquescoefcorrlationlinaire1 = nullptr;
    QAction* SimulationpH1 = nullptr;
    QAction* GrandTableau1 = nullptr;

    // PHREEQC
    // The PHREEQC panel, its launcher and menu item, the hidden index grid, and
    // the table's hook for a single row.
    void construire_phreeqc();
    // "Phreeq" (Panel22, menu Phreeq1): WinPhreeqc on every marked row, or the PHREEQC panel.
    void Button18Click();
    // "Traiter ": the console run on the marked rows.
    void Panel52Click();
    void SpeedButton3Click();
    // Writes in.pqi for rows premiere..derniere, then runs PHREEQC ('N', with a
    // stop button while it runs) or launches WinPhreeqc ('O'); the indices go
    // to the clipboard and the files to the side-file display.
    void traite_phreeqc(QChar mode, int premiere, int derniere);
    QPushButton* Panel22 = nullptr; // "Phreeq"
    QAction* Phreeq1 = nullptr;
    QFrame* Panel51 = nullptr;      // the PHREEQC panel
    QPushButton* Panel52 = nullptr; // "Traiter "
    QPushButton* SpeedButton3 = nullptr;
    RadioGroup* RadioGroup8 = nullptr;
    QLabel *Label34 = nullptr, *Label35 = nullptr, *Label36 = nullptr, *Label37 = nullptr, *Label38 = nullptr;
    VueGrille* StringGrid5 = nullptr; // saturation indices read back (hidden)

    // Floating help
    // The fixed help lines and the floating panel; installer_aide_flottante
    // hooks every control of the help table that exists by then (again after
    // more controls are built: nothing is hooked twice).
    void construire_aide_flottante();
    void installer_aide_flottante();
    // Lines 1..3 into Label15..17 and, with help switched on, into Panel54 at
    // the mouse (souris in screen coordinates; the cursor when absent).
    void afficher_aide_flottante(const QString& t1, const QString& t2, const QString& t3);
    void afficher_aide_flottante(const QString& t1, const QString& t2, const QString& t3, QPoint souris);
    void Aideflottante1Click();
    void CheckBox_aide_flottanteClick();
    void StringGrid2MouseMove(int col, int row);
    // The main window's own background: the splash goes, the lines are cleared.
    void fond_survole();
    QLabel *Label15 = nullptr, *Label16 = nullptr, *Label17 = nullptr;
    QFrame* Panel54 = nullptr;
    QLabel *Label39 = nullptr, *Label40 = nullptr, *Label41 = nullptr;
    QObject* filtre_aide = nullptr;

    // Side files
    // The menu items that open the program's side files in the text-file window.
    void construire_bloc_notes();
    void blocnote(const QString& rep, const QString& fichier);
    void blocnote_multi(const QString& f1, const QString& f2, const QString& f3, const QString& disposition);
    void ListesdesindicesdesaturationpourPhreeqc1Click();
    void ListedeslementssupplmentairesenvoyerversPhreeqc1Click();
    void RpertoiredeWinPreeqc1Click();
    void RpertoiredOpenOffice1Click();
    // "Colonnes supplémentaires": the reserved names beside the file to edit.
    void Colonnessupplmentaires1Click();
    QMenu* Fichiersannexes1 = nullptr;

    // Statistics extracts (form1_extraits.cpp) and the legend's tools (form1_legende.cpp)
    class PanneauExtraits;
    class OutilsLegende;
    PanneauExtraits* extraits = nullptr;
    OutilsLegende* outils_legende = nullptr;
    void construire_extraits();
    void construire_outils_legende();
    void Panel48Click();
    void SpeedButton5Click();
    void StringGrid6MouseDown(int col, int row);
    void Button1Click();
    void Par_colonneClick();
    void Panel53Click();
    void Panel67Click();
    void Panel56Click();
    void Panel57Click();
    void Panel55Click();
    void SpeedButton4Click();
    void Panel61Click();
    void Panel62Click();
    void Panel63Click();
    void sauver_groupes();
    void StringGrid2Enter();
    void StringGrid2Exit();
    void StringGrid2KeyDown(int touche);
    void FormClick();
    void ListedecorrespondancedescolonnesCaCalciumetc1Click();

    // PRN import; the table to spreadsheets and R (form1_prn.cpp, form1_export_tableau.cpp).
    void construire_prn_et_export();
    class PanneauPrn* Panel41 = nullptr;
    class PanneauPressePapier* Panel_presse_papier = nullptr;
    QPushButton* Panel44_lire_prn_0 = nullptr; // "PRN (Cations)"
    QPushButton* Panel20 = nullptr;            // the export panel
    QAction* Copierdanslepressepapier1 = nullptr;
    QAction* RpertoiredeRetscripts1 = nullptr;

    // Display modes, activity model, language items, stop request, folder
    // panel, manuals and the constants window (form1_affichage.cpp, form1_arret.cpp).
    void construire_affichage();
    // Once every control exists: the display chosen at start-up.
    void appliquer_affichage_demarrage();
    void afficher_controles_avances(bool visible);
    void Minimum1Click();
    void RadioGroup_af_simple_avancerClick();
    void RadioGroup1Click();
    void avecn1Click();
    void Editerlefichiertexte1Click();
    void Barresdedfilement1Click();
    void Formulaire1Click();
    void Edit3KeyPress();
    void af_panel_rep_donnees(const QString& dossier);
    // Runs a command whose file dialogs show the folder panel while they are open.
    void avec_panneau_rep(const std::function<void()>& commande);
    // Documents shipped with the program: "<path> introuvable" when missing.
    void ouvrir_document(const QString& nom);
    // Escape and Panel_esc: only while a long operation shows Panel1.
    void f_stop_svp();
    // A long operation (read, chemistry run) shows Panel1 and lets only the
    // stop request through until it ends; the calls nest.
    void debut_operation_longue();
    void fin_operation_longue();
    bool operation_en_cours() const { return operations_en_cours_ > 0; }
    int delai_ecoute_arret_ms = 150;   // how long an operation runs before events get through
    RadioGroup* RadioGroup1 = nullptr; // activity model
    QFrame* Panel1 = nullptr;          // progress of a long operation
    QLabel* Label_progres = nullptr;
    QPushButton* Panel_esc = nullptr;
    QFrame* Panel_rep = nullptr;
    QLabel *Label_rep = nullptr, *Label95 = nullptr;
    QAction *avecn1 = nullptr, *Editerlefichiertexte1 = nullptr, *Barresdedfilement1 = nullptr;
    QAction *Formulaire1 = nullptr, *Manueldebase1 = nullptr, *BasiManualENG1 = nullptr;
    QAction* problmesOLEetc1 = nullptr;

    // Model workbooks (form1_modeles.cpp) and the BDH+ export (form1_bdh.cpp)
    class PanneauBdh;
    PanneauBdh* bdh = nullptr;
    QPushButton *Panel46 = nullptr, *Panel47 = nullptr, *Panel49 = nullptr, *Panel58 = nullptr;
    // "Traiter des fichiers Excel" and "Fichier Excel normé", beside the file commands.
    QPushButton *Panel11 = nullptr, *Panel10 = nullptr;
    void construire_modeles();
    // The spreadsheet panels are hidden while only text files are handled.
    void afficher_panneaux_tableur();
    // After a workbook import Panel46 names the workbook it shows.
    void panneau_tableur(const QString& classeur);
    void construire_bdh();
    void Panel46Click();
    void Panel47Click(); // also Panel49, told apart by the sender
    void Panel58Click();
    void Panel68Click();
    void SpeedButton_enreg_iniClick();
    void Edit13Change();
    void label_88_92_visible(bool visible);
    void SpeedButton_select_xlsClick();
    void SpeedButton_edit_bdhplusClick();
    void Button_rep_hpClick();
    void SpeedButton7Click();
    void SpeedButton1Click();
    void SpeedButton10Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void construire_menus();
    void construire_options(QWidget* parent);
    void menu_langage_checked_all_false();
    void choisir_tableur(const QString& tableur);
    void choisir_librairie(const QString& librairie);

    QScrollArea* defilement_ = nullptr;
    QWidget* fond_ = nullptr;
    bool sortie_en_cours_ = false; // sortie is asking its questions
    bool fin_demandee_ = false;    // sortie has ended the run
    QEventLoop* attente_unite_ = nullptr;
    int unite_choisie_ = -1;
    int operations_en_cours_ = 0;
    QObject* garde_operation_ = nullptr;
};

// The window of this run, as the rest of the program reaches it.
extern TForm1* Form1;
