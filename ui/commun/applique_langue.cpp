/*
 * Puts the chosen language on windows that already exist, without rebuilding them. applique_langue
 * loads the messages, then Qt's own catalogue, then runs appliquer_textes, which takes the rows of
 * table_reglages in order. Fenetres turns a row's window and component names into an object, and
 * appliquer composes the text and hands it to the setter for its kind. Diagram titles and header
 * rows follow. Defaults that the user may have overwritten are recognised by comparison with the
 * texts put there before, kept in widget properties and in a static table, so the language can
 * change repeatedly in one run.
 */
#include "ui/commun/applique_langue.h"
#include "ui/widgets/vue_grille.h"

#include "core/langue.h"
#include "core/reglages_fenetres.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTranslator>
#include <QWidget>

#include <memory>

namespace {

using Reglage = ReglageLangue;

// The windows' own names and their components' names, as the form definitions
// have them.
constexpr ReglageLangue table_reglages[] = {
    // Form1
    {1, "Form1", "Label1", Reglage::Texte},
    {2, "Form1", "Label5", Reglage::Texte},
    {8, "Form1", "Panel59", Reglage::Texte},
    {9, "Form1", "Panel40", Reglage::Texte},
    {10, "Form1", "Panel_piper", Reglage::Bulle},
    {11, "Form1", "Panel_piper", Reglage::Texte},
    {12, "Form1", "Panel15", Reglage::Bulle},
    {13, "Form1", "Panel15", Reglage::Texte},
    {14, "Form1", "Panel16", Reglage::Bulle},
    {15, "Form1", "Panel16", Reglage::Texte},
    {16, "Form1", "Panel11", Reglage::Bulle},
    {0, "Form1", "Panel11", Reglage::TableurPanel11},
    {934, "Form1", "Panel12", Reglage::Bulle},
    {19, "Form1", "Panel12", Reglage::TexteApresBlanc},
    {20, "Form1", "Panel14", Reglage::TexteApresBlanc},
    {685, "Form1", "Panel14", Reglage::Bulle},
    {21, "Form1", "Panel39", Reglage::Bulle},
    {22, "Form1", "Panel39", Reglage::Texte},
    {1099, "Form1", "Panel71", Reglage::Bulle},
    {1100, "Form1", "Label94", Reglage::Texte},
    {1101, "Form1", "CheckBox_avec_H", Reglage::Texte},
    {1102, "Form1", "CheckBox_sans_H", Reglage::Texte},
    {0, "Form1", "Panel10", Reglage::TableurPanel10},
    {24, "Form1", "Panel17", Reglage::Bulle},
    {25, "Form1", "Panel17", Reglage::Texte},
    {26, "Form1", "Panel30", Reglage::Bulle},
    {27, "Form1", "Panel30", Reglage::Texte},
    {28, "Form1", "Panel31", Reglage::Bulle},
    {861, "Form1", "Panel64", Reglage::Bulle},
    {29, "Form1", "Panel31", Reglage::Texte},
    {30, "Form1", "Panel18", Reglage::Texte},
    {31, "Form1", "Panel27", Reglage::Texte},
    {32, "Form1", "Panel28", Reglage::Texte},
    {33, "Form1", "Panel25", Reglage::Texte},
    {34, "Form1", "Panel29", Reglage::Texte},
    {35, "Form1", "Panel19", Reglage::Bulle},
    {36, "Form1", "Panel19", Reglage::Texte},
    {37, "Form1", "Panel21", Reglage::Texte},
    {38, "Form1", "Panel23", Reglage::Bulle},
    {39, "Form1", "Panel23", Reglage::Texte},
    {869, "Form1", "Panel65", Reglage::Bulle},
    {868, "Form1", "Panel65", Reglage::Texte},
    {40, "Form1", "Panel26", Reglage::Texte},
    {41, "Form1", "Label66", Reglage::Texte},
    {42, "Form1", "Panel32", Reglage::Texte},
    {43, "Form1", "Panel34", Reglage::Texte},
    {44, "Form1", "Panel33", Reglage::Texte},
    {45, "Form1", "Panel35", Reglage::Texte},
    {723, "Form1", "Panel36", Reglage::Texte},
    {1038, "Form1", "Panel70", Reglage::Texte},
    {1077, "Form1", "Roches_Panel59", Reglage::Texte},
    {1078, "Form1", "Roches_Panel59", Reglage::Bulle},
    {873, "Form1", "Panel36", Reglage::Bulle},
    {1035, "Form1", "Panel70", Reglage::Bulle},
    {2420, "Form1", "Label15", Reglage::Texte},
    {49, "Form1", "Panel2", Reglage::Texte},
    {50, "Form1", "Panel3", Reglage::Texte},
    {51, "Form1", "Panel4", Reglage::Texte},
    {52, "Form1", "Panel5", Reglage::Texte},
    {53, "Form1", "Panel6", Reglage::Texte},
    {54, "Form1", "Panel7", Reglage::Texte},
    {55, "Form1", "Panel8", Reglage::Texte},
    {58, "Form1", "RadioGroup1", Reglage::Texte},
    {59, "Form1", "Panel20", Reglage::Texte},
    {60, "Form1", "Panel22", Reglage::Bulle},
    {61, "Form1", "Panel22", Reglage::Texte},
    {63, "Form1", "Panel13", Reglage::Texte},
    {64, "Form1", "Panel37", Reglage::Texte},
    {65, "Form1", "Panel38", Reglage::Texte},
    {66, "Form1", "Fichier1", Reglage::Texte},
    {67, "Form1", "OuvrirunfichierExcel1", Reglage::Texte},
    {68, "Form1", "Ouvrirunfichierdedonnescomplet1", Reglage::Texte},
    {69, "Form1", "Ouvrirunfichierdedonnes1", Reglage::Texte},
    {70, "Form1", "CrationdunfichierExcelnormalisvide1", Reglage::Texte},
    {71, "Form1", "Enregistrerlesdonnesettableaux1", Reglage::Texte},
    {72, "Form1", "Quitter1", Reglage::Texte},
    {73, "Form1", "Affichage1", Reglage::Texte},
    {74, "Form1", "Zoomparmolette1", Reglage::Texte},
    {75, "Form1", "Edition1", Reglage::Texte},
    {76, "Form1", "Copierdanslepressepapier1", Reglage::Texte},
    {78, "Form1", "Effacerlecontenudescellulesslectionnes1", Reglage::Texte},
    {79, "Form1", "Effacerlanalysecourante1", Reglage::Texte},
    {80, "Form1", "Insreruneanalyse1", Reglage::Texte},
    {81, "Form1", "Vellarin1", Reglage::Texte},
    {82, "Form1", "Piper1", Reglage::Texte},
    {83, "Form1", "SchellerBerkaloff1", Reglage::Texte},
    {84, "Form1", "Stiff1", Reglage::Texte},
    {85, "Form1", "graphesbinairesXY1", Reglage::Texte},
    {86, "Form1", "Korjinski1", Reglage::Texte},
    {87, "Form1", "Statistiquescoefcorrlationlinaire1", Reglage::Texte},
    {90, "Form1", "Formulaire1", Reglage::Texte},
    {91, "Form1", "Apropos1", Reglage::Texte},
    {92, "Form1", "Langue1", Reglage::Texte},
    {93, "Form1", "Franais1", Reglage::Texte},
    {94, "Form1", "Anglais1", Reglage::Texte},
    {95, "Form1", "Allemand1", Reglage::Texte},
    {96, "Form1", "Quitter2", Reglage::Texte},
    {681, "Form1", "Autres1", Reglage::Texte},
    {683, "Form1", "Portugais1", Reglage::Texte},
    {0, "Form1", "Panel24", Reglage::NombreGroupes},
    {292, "Form1", "Panel53", Reglage::Texte},
    {5, "Form1", "Rouvrir1", Reglage::Texte},
    {699, "Form1", "Panel24", Reglage::Bulle},
    {936, "Form1", "Panel67", Reglage::Bulle},
    {938, "Form1", "Panel53", Reglage::Bulle},
    {832, "Form1", "Panel57", Reglage::Bulle},
    {833, "Form1", "Panel56", Reglage::Bulle},
    {826, "Form1", "Panel55", Reglage::Bulle},
    {944, "Form1", "Panel48", Reglage::Bulle},
    {261, "Form1", "Panel20", Reglage::Bulle},
    {939, "Form1", "Panel57", Reglage::Texte},
    {940, "Form1", "Panel56", Reglage::Texte},
    {941, "Form1", "Panel67", Reglage::Texte},
    {942, "Form1", "Panel55", Reglage::Texte},
    {943, "Form1", "Panel48", Reglage::Texte},
    {857, "Form1", "Panel64", Reglage::Texte},
    {241, "Form1", "RadioGroup1", Reglage::Bulle},
    {723, "Form1", "Colonnessupplmentaires1", Reglage::Texte},
    {775, "Form1", "CheckBox_correction_ions", Reglage::Texte},
    {742, "Form1", "Riverside1", Reglage::Texte},
    {742, "Form1", "Panel42", Reglage::Texte},
    {0, "Form1", "Panel46", Reglage::TableurPanel46},
    {773, "Form1", "Label5", Reglage::Bulle},
    {776, "Form1", "CheckBox_HCO3", Reglage::Texte},
    {896, "Form1", "Fichierstexte1", Reglage::Texte},
    {1103, "Form1", "Excel1", Reglage::Texte},
    {1104, "Form1", "OpenOffice1", Reglage::Texte},
    {1105, "Form1", "utiliserlalibrairieExcel1", Reglage::Texte},
    {1106, "Form1", "utiliserlalibrairieOpenOfficeLibreOfficepourlescalculs1", Reglage::Texte},
    {995, "Form1", "Extrairedesdonnes1", Reglage::Texte},
    {996, "Form1", "RpertoiredeRetscripts1", Reglage::Texte},
    {997, "Form1", "RpertoiredeWinPreeqc1", Reglage::Texte},
    {998, "Form1", "ListesdesindicesdesaturationpourPhreeqc1", Reglage::Texte},
    {999, "Form1", "ListedeslementssupplmentairesenvoyerversPhreeqc1", Reglage::Texte},
    {1000, "Form1", "ListedecorrespondancedescolonnesCaCalciumetc1", Reglage::Texte},
    {1001, "Form1", "EditiondecertainsparamtresTDSECtritium1", Reglage::Texte},
    {1002, "Form1", "SimulationpH1", Reglage::Texte},
    {1003, "Form1", "Phreeq1", Reglage::Texte},
    {1004, "Form1", "Grilleaxonomtriquesetc1", Reglage::Texte},
    {1005, "Form1", "avecn1", Reglage::Texte},
    {1006, "Form1", "Editerlefichiertexte1", Reglage::Texte},
    {993, "Form1", "Aideflottante1", Reglage::Texte},
    {1007, "Form1", "ChercherNomquedanslafeuillen11", Reglage::Texte},
    {1008, "Form1", "nepasviderGroupesipb1", Reglage::Texte},
    {1009, "Form1", "TerminerlesprocessusEXCEL1", Reglage::Texte},
    {1010, "Form1", "Quittersansconfirmation1", Reglage::Texte},
    {1011, "Form1", "calculdufacteurdeconcentration1", Reglage::Texte},
    {1012, "Form1", "GrandTableau1", Reglage::Texte},
    {1013, "Form1", "Barresdedfilement1", Reglage::Texte},
    {1014, "Form1", "RpertoiredOpenOffice1", Reglage::Texte},
    {1034, "Form1", "TDSsansSiO21", Reglage::Texte},
    {862, "Form1", "Titre_Edit3", Reglage::Bulle},
    {1022, "Form1", "Panel66", Reglage::Texte},
    {1544, "Form1", "RadioGroup_unite", Reglage::Texte},
    {984, "Form1", "CheckBox_correction_BCa", Reglage::Texte},
    {985, "Form1", "Label64", Reglage::Texte},
    {986, "Form1", "Label67", Reglage::Texte},
    {988, "Form1", "Label61", Reglage::Texte},
    {989, "Form1", "Label63", Reglage::Texte},
    {1040, "Form1", "Label69", Reglage::Texte},
    {1039, "Form1", "Label70", Reglage::Texte},
    {0, "Form1", "Label70", Reglage::AlignerSurLabel69},
    {987, "Form1", "CheckBox_reaffecter_groupe", Reglage::Texte},
    {990, "Form1", "RadioGroup_correction_precipitation", Reglage::Texte},
    {991, "Form1", "RadioGroup_correction_precipitation", Reglage::Element, 0},
    {992, "Form1", "RadioGroup_correction_precipitation", Reglage::Element, 1},
    {993, "Form1", "CheckBox_aide_flottante", Reglage::Texte},
    {994, "Form1", "CheckBox_Alu", Reglage::Texte},
    {1023, "Form1", "Manueldebase1", Reglage::Texte},
    {2026, "Form1", "BasiManualENG1", Reglage::Texte},
    {1025, "Form1", "problmesOLEetc1", Reglage::Texte},
    {1786, "Form1", "Manuel1", Reglage::Texte},
    {1028, "Form1", "Panel_esc", Reglage::Bulle},
    {1029, "Form1", "Label64", Reglage::Bulle},
    {986, "Form1", "Label67", Reglage::Bulle},
    {1031, "Form1", "Label61", Reglage::Bulle},
    {1032, "Form1", "Label63", Reglage::Bulle},
    {1030, "Form1", "CheckBox_reaffecter_groupe", Reglage::Bulle},
    {1033, "Form1", "RadioGroup_correction_precipitation", Reglage::Bulle},
    {1041, "Form1", "Label44", Reglage::Texte},
    {1042, "Form1", "CheckBox7", Reglage::Texte},
    {1043, "Form1", "Label6", Reglage::Texte},
    {1044, "Form1", "Label2", Reglage::Texte},
    {1045, "Form1", "Button1", Reglage::Texte},
    {1046, "Form1", "Par_colonne", Reglage::Texte},
    {1047, "Form1", "Label46", Reglage::Texte},
    {1048, "Form1", "Button4", Reglage::Texte},
    {1049, "Form1", "RadioGroup2", Reglage::Element, 0},
    {1050, "Form1", "RadioGroup2", Reglage::Element, 1},
    {1051, "Form1", "RadioGroup_tout_ou_groupe", Reglage::Element, 0},
    {1052, "Form1", "RadioGroup_tout_ou_groupe", Reglage::Element, 1},
    {1054, "Form1", "RadioGroup12", Reglage::Texte},
    {1075, "Form1", "RadioGroup13", Reglage::Element, 0},
    {1076, "Form1", "RadioGroup13", Reglage::Element, 1},
    {1098, "Form1", "RadioGroup_af_simple_avancer", Reglage::Texte},
    {1079, "Form1", "RadioGroup_af_simple_avancer", Reglage::Element, 0},
    {1080, "Form1", "RadioGroup_af_simple_avancer", Reglage::Element, 1},
    {1108, "Form1", "Label95", Reglage::Texte},
    {1302, "Form1", "Label14", Reglage::NombreGroupesSuivi},
    {1242, "Form1", "Ternaire1", Reglage::Texte},
    {1323, "Form1", "Fichiersannexes1", Reglage::Texte},
    {1324, "Form1", "Options1", Reglage::Texte},
    {1325, "Form1", "Label62", Reglage::Texte},
    {1326, "Form1", "RadioGroup_HCO3", Reglage::Texte},
    {1327, "Form1", "RadioGroup_HCO3", Reglage::Element, 1},
    {1328, "Form1", "RadioGroup_HCO3", Reglage::Element, 2},
    {1329, "Form1", "RadioGroup_HCO3", Reglage::Element, 4},
    {1330, "Form1", "RadioGroup_Alu", Reglage::Texte},
    {1328, "Form1", "RadioGroup_Alu", Reglage::Element, 2},
    {1331, "Form1", "Edit_floutage_gaussien", Reglage::EtiquetteDuChamp},
    {1332, "Form1", "Edit_floutage_balance", Reglage::EtiquetteDuChamp},
    {1022, "Form1", "Panel52", Reglage::Texte},
    {1333, "Form1", "Panel52", Reglage::Bulle},
    {1853, "Form1", "RadioGroup9", Reglage::Texte},
    {1854, "Form1", "RadioGroup9", Reglage::Element, 0},
    {1855, "Form1", "RadioGroup9", Reglage::Element, 1},
    {1856, "Form1", "CheckBox6", Reglage::Texte},
    {1857, "Form1", "RadioGroup10", Reglage::Element, 0},
    {1858, "Form1", "RadioGroup10", Reglage::Element, 1},
    {1859, "Form1", "RadioGroup10", Reglage::Element, 2},
    {1860, "Form1", "RadioGroup11", Reglage::Texte},
    {1861, "Form1", "RadioGroup11", Reglage::Element, 0},
    {1862, "Form1", "RadioGroup11", Reglage::Element, 1},
    {1022, "Form1", "Panel61", Reglage::Texte},
    {1863, "Form1", "Panel62", Reglage::Texte},
    {1864, "Form1", "Panel63", Reglage::Texte},
    {1892, "Form1", "Panel47", Reglage::Texte},
    {1893, "Form1", "Panel58", Reglage::Texte},
    {1894, "Form1", "SpeedButton_enreg_ini", Reglage::Texte},
    {1894, "Form1", "SpeedButton11", Reglage::Texte},
    {1895, "Form1", "SpeedButton_edit_bdhplus", Reglage::Texte},
    {1896, "Form1", "SpeedButton1", Reglage::Texte},
    {1897, "Form1", "SpeedButton10", Reglage::Texte},
    {1898, "Form1", "Label_bdh_titre", Reglage::Texte},
    {1899, "Form1", "Label_bdh1", Reglage::Texte},
    {1900, "Form1", "Label_bdh2", Reglage::Texte},
    {1901, "Form1", "Label_bdh3", Reglage::Texte},
    {1902, "Form1", "Label_bdh4", Reglage::Texte},
    {1903, "Form1", "Label_bdh5", Reglage::Texte},
    {1904, "Form1", "Label_bdh6", Reglage::Texte},
    {1905, "Form1", "Label_bdh_debit", Reglage::Texte},
    {1865, "Form1", "RadioGroup3", Reglage::Element, 0},
    {1866, "Form1", "RadioGroup3", Reglage::Element, 1},
    {1867, "Form1", "RadioGroup3", Reglage::Element, 2},
    {1868, "Form1", "RadioGroup3", Reglage::Element, 3},
    {1869, "Form1", "RadioGroup3", Reglage::Element, 5},
    {2102, "Form1", "Panel44_lire_prn_0", Reglage::TexteApresBlanc},
    {2106, "Form1", "RadioGroup1", Reglage::Element, 1},
    {2110, "Form1", "RadioGroup4", Reglage::Texte},
    {2111, "Form1", "RadioGroup4", Reglage::Element, 0},
    {2112, "Form1", "RadioGroup4", Reglage::Element, 1},
    {2113, "Form1", "RadioGroup4", Reglage::Element, 4},
    {2114, "Form1", "RadioGroup_sans_nom_unique", Reglage::Texte},
    {2115, "Form1", "RadioGroup_sans_nom_unique", Reglage::Element, 0},
    {2116, "Form1", "RadioGroup_sans_nom_unique", Reglage::Element, 1},
    {2117, "Form1", "RadioGroup_sans_nom_unique", Reglage::Element, 2},
    {2118, "Form1", "RadioGroup_idx_nomR", Reglage::Texte},
    {2119, "Form1", "RadioGroup_idx_nomR", Reglage::Element, 1},
    {2120, "Form1", "RadioGroup_idx_nomR", Reglage::Element, 3},
    {2121, "Form1", "RadioGroup_idx_nomR", Reglage::Element, 4},
    {2122, "Form1", "Label21", Reglage::Texte},
    {2123, "Form1", "Label_valeur_manquante", Reglage::Texte},
    {2124, "Form1", "BitBtn4", Reglage::Texte},
    // Form_choix_xls
    {1610, "Form_choix_xls", "", Reglage::Texte},
    {1015, "Form_choix_xls", "Label33", Reglage::Texte},
    {1016, "Form_choix_xls", "Label32", Reglage::Texte},
    {1017, "Form_choix_xls", "Label1", Reglage::Texte},
    {1018, "Form_choix_xls", "Label2", Reglage::Texte},
    {1019, "Form_choix_xls", "Label1", Reglage::Bulle},
    {1019, "Form_choix_xls", "Label2", Reglage::Bulle},
    {1020, "Form_choix_xls", "Label3", Reglage::Texte},
    {1021, "Form_choix_xls", "Label4", Reglage::Texte},
    {96, "Form_choix_xls", "Panel1", Reglage::Texte},
    {1022, "Form_choix_xls", "Panel52", Reglage::Texte},
    // Form3
    {304, "Form3", "", Reglage::Texte},
    {305, "Form3", "Image1", Reglage::Bulle},
    {306, "Form3", "Panel1", Reglage::Bulle},
    {307, "Form3", "Label3", Reglage::Texte},
    {307, "Form3", "Label4", Reglage::Texte},
    {308, "Form3", "Label1", Reglage::Texte},
    {309, "Form3", "Label2", Reglage::Texte},
    {310, "Form3", "Label5", Reglage::Texte},
    {308, "Form3", "Label6", Reglage::Texte},
    {726, "Form3", "Label7", Reglage::Texte},
    {311, "Form3", "Label11", Reglage::Texte},
    {312, "Form3", "Button1", Reglage::Bulle},
    {313, "Form3", "Button1", Reglage::Texte},
    {314, "Form3", "Button2", Reglage::Texte},
    {315, "Form3", "Button3", Reglage::Texte},
    {316, "Form3", "Button5", Reglage::Bulle},
    {708, "Form3", "Edit13", Reglage::Bulle},
    {317, "Form3", "Button5", Reglage::Texte},
    {318, "Form3", "Button6", Reglage::Bulle},
    {319, "Form3", "Button6", Reglage::Texte},
    {878, "Form3", "Legende_CheckBox1", Reglage::Bulle},
    {321, "Form3", "Legende_CheckBox1", Reglage::Texte},
    {322, "Form3", "Titre_CheckBox1", Reglage::Texte},
    {323, "Form3", "Titre2_CheckBox1", Reglage::Texte},
    {324, "Form3", "Exemple_CheckBox1", Reglage::Texte},
    {828, "Form3", "CheckBox_aire", Reglage::Texte},
    {829, "Form3", "CheckBox_no3", Reglage::Texte},
    {325, "Form3", "Quitter_Button7", Reglage::Texte},
    {326, "Form3", "Panel2", Reglage::Texte},
    {327, "Form3", "cercles_CheckBox1", Reglage::Texte},
    {328, "Form3", "RadioGroup2", Reglage::Bulle},
    {329, "Form3", "RadioGroup2", Reglage::Texte},
    {330, "Form3", "BitBtn1", Reglage::Texte},
    {331, "Form3", "Exemple_CheckBox2", Reglage::Texte},
    {332, "Form3", "Button4", Reglage::Bulle},
    {333, "Form3", "Button4", Reglage::Texte},
    {334, "Form3", "CheckBox1", Reglage::Texte},
    {335, "Form3", "CheckBox2", Reglage::Texte},
    {336, "Form3", "CheckBox3", Reglage::Texte},
    {730, "Form3", "CheckBox4", Reglage::Texte},
    {731, "Form3", "CheckBox4", Reglage::Bulle},
    {337, "Form3", "Choix", Reglage::Texte},
    {338, "Form3", "Button7", Reglage::Bulle},
    {339, "Form3", "Button7", Reglage::Texte},
    {340, "Form3", "RadioGroup1", Reglage::Element, 0},
    {341, "Form3", "RadioGroup1", Reglage::Element, 1},
    {342, "Form3", "RadioGroup1", Reglage::Element, 2},
    {343, "Form3", "RadioGroup2", Reglage::Element, 0},
    {344, "Form3", "RadioGroup2", Reglage::Element, 1},
    {345, "Form3", "RadioGroup2", Reglage::Element, 2},
    {346, "Form3", "RadioGroup2", Reglage::Element, 3},
    {347, "Form3", "Choix", Reglage::Element, 0},
    {348, "Form3", "Choix", Reglage::Element, 1},
    {349, "Form3", "Choix", Reglage::Element, 2},
    {732, "Form3", "Button8", Reglage::Police},
    {753, "Form3", "SpeedButton1", Reglage::Bulle},
    {754, "Form3", "SpeedButton2", Reglage::Bulle},
    {755, "Form3", "SpeedButton3", Reglage::Bulle},
    {756, "Form3", "SpeedButton4", Reglage::Bulle},
    {757, "Form3", "SpeedButton5", Reglage::Bulle},
    {1242, "Form3", "Choix", Reglage::Element, 3},
    {1243, "Form3", "RadioGroup1", Reglage::Element, 3},
    {1244, "Form3", "RadioGroup2", Reglage::Element, 4},
    {1245, "Form3", "CheckBox_triangle_plein", Reglage::Texte},
    {1246, "Form3", "RadioGroup3_cations", Reglage::Texte},
    {1247, "Form3", "RadioGroup4_anions", Reglage::Texte},
    {1248, "Form3", "SpeedButton6", Reglage::Texte},
    {1249, "Form3", "SpeedButton7", Reglage::Texte},
    {1249, "Form3", "SpeedButton11", Reglage::Texte},
    {1250, "Form3", "SpeedButton8", Reglage::Texte},
    {1251, "Form3", "SpeedButton10", Reglage::Texte},
    {1252, "Form3", "SpeedButton10", Reglage::Bulle},
    {676, "Form3", "Label_titre_ternaire", Reglage::Texte},
    {1253, "Form3", "Label_auteurs_ternaire", Reglage::Texte},
    {1254, "Form3", "Edit28", Reglage::Bulle},
    {1254, "Form3", "Edit29", Reglage::Bulle},
    {1254, "Form3", "Edit30", Reglage::Bulle},
    {1255, "Form3", "Edit34", Reglage::Bulle},
    {1255, "Form3", "Edit35", Reglage::Bulle},
    {1255, "Form3", "Edit36", Reglage::Bulle},
    {1256, "Form3", "Label14", Reglage::Texte},
    {1257, "Form3", "Label15", Reglage::Texte},
    {1258, "Form3", "Label16", Reglage::Texte},
    {1259, "Form3", "Edit24", Reglage::Bulle},
    {1260, "Form3", "Edit25", Reglage::Bulle},
    {1261, "Form3", "Edit26", Reglage::Bulle},
    {1216, "Form3", "Label18", Reglage::Texte},
    {1262, "Form3", "tiret_CheckBox6", Reglage::Texte},
    {1263, "Form3", "Label_sigles", Reglage::Texte},
    {321, "Form3", "CheckBox6", Reglage::Texte},
    {1264, "Form3", "CheckBox_inverse", Reglage::Texte},
    {1265, "Form3", "Memo1", Reglage::Texte},
    {1730, "Form3", "SpeedButton9", Reglage::Texte},
    {1731, "Form3", "SpeedButton9", Reglage::Bulle},
    {1732, "Form3", "SpeedButton12", Reglage::Texte},
    {1733, "Form3", "SpeedButton12", Reglage::Bulle},
    {1734, "Form3", "affectation_auto_Button", Reglage::Texte},
    {1735, "Form3", "juste_colorer_Button9", Reglage::Texte},
    {1736, "Form3", "juste_colorer_Button9", Reglage::Bulle},
    {1737, "Form3", "roche_carbonatee_test", Reglage::Texte},
    {1738, "Form3", "roche_carbonatee_test", Reglage::Bulle},
    {1739, "Form3", "zone_StringGrid1", Reglage::Bulle},
    {1740, "Form3", "CheckBox7", Reglage::Texte},
    {1741, "Form3", "CheckBox9", Reglage::Texte},
    {1742, "Form3", "CheckBox10", Reglage::Texte},
    {329, "Form3", "RadioGroup3", Reglage::Texte},
    {343, "Form3", "RadioGroup3", Reglage::Element, 0},
    {344, "Form3", "RadioGroup3", Reglage::Element, 1},
    {345, "Form3", "RadioGroup3", Reglage::Element, 2},
    {346, "Form3", "RadioGroup3", Reglage::Element, 3},
    {307, "Form3", "Label32", Reglage::Texte},
    {708, "Form3", "Edit31", Reglage::Bulle},
    // Form4
    {389, "Form4", "", Reglage::Texte},
    {390, "Form4", "Label1", Reglage::Texte},
    {391, "Form4", "Label2", Reglage::Texte},
    {393, "Form4", "Label3", Reglage::Texte},
    {394, "Form4", "Label5", Reglage::Texte},
    {396, "Form4", "Label7", Reglage::Texte},
    {397, "Form4", "Label8", Reglage::Texte},
    {395, "Form4", "Label6", Reglage::Texte},
    {398, "Form4", "Label9", Reglage::Texte},
    {406, "Form4", "Button1", Reglage::Texte},
    {407, "Form4", "Button5", Reglage::Texte},
    {408, "Form4", "Button6", Reglage::Texte},
    {409, "Form4", "Panel2", Reglage::Texte},
    {410, "Form4", "RadioGroup2", Reglage::Texte},
    {411, "Form4", "Button4", Reglage::Texte},
    {412, "Form4", "Button7", Reglage::Texte},
    {413, "Form4", "Quitter_Button7", Reglage::Texte},
    {414, "Form4", "BitBtn1", Reglage::Texte},
    {416, "Form4", "Titre_CheckBox1", Reglage::Texte},
    {417, "Form4", "Titre2_CheckBox1", Reglage::Texte},
    {418, "Form4", "CheckBox2", Reglage::Texte},
    {343, "Form4", "RadioGroup2", Reglage::Element, 0},
    {344, "Form4", "RadioGroup2", Reglage::Element, 1},
    {345, "Form4", "RadioGroup2", Reglage::Element, 2},
    {346, "Form4", "RadioGroup2", Reglage::Element, 3},
    {732, "Form4", "Button10", Reglage::Police},
    {850, "Form4", "CheckBox_vide", Reglage::Texte},
    {312, "Form4", "Button10", Reglage::Bulle},
    {1208, "Form4", "RadioGroup2", Reglage::Element, 4},
    {340, "Form4", "RadioGroup3", Reglage::Element, 0},
    {341, "Form4", "RadioGroup3", Reglage::Element, 1},
    {342, "Form4", "RadioGroup3", Reglage::Element, 2},
    {1219, "Form4", "CheckBox1", Reglage::Texte},
    {1220, "Form4", "SpeedButton7", Reglage::Texte},
    {1221, "Form4", "StringGrid1", Reglage::Bulle},
    // Form5
    {431, "Form5", "", Reglage::Texte},
    {432, "Form5", "Label1", Reglage::Texte},
    {433, "Form5", "Label2", Reglage::Texte},
    {434, "Form5", "Label3", Reglage::Texte},
    {435, "Form5", "Label4", Reglage::Texte},
    {436, "Form5", "Label5", Reglage::Texte},
    {437, "Form5", "meq_Label7", Reglage::Texte},
    {438, "Form5", "Label7", Reglage::Texte},
    {439, "Form5", "haut_Label8", Reglage::Texte},
    {440, "Form5", "Label6", Reglage::Texte},
    {441, "Form5", "Label9", Reglage::Texte},
    {442, "Form5", "Panel2", Reglage::Texte},
    {443, "Form5", "Button1", Reglage::Texte},
    {444, "Form5", "Button5", Reglage::Texte},
    {445, "Form5", "Button6", Reglage::Texte},
    {446, "Form5", "format_a4_RadioGroup1", Reglage::Texte},
    {447, "Form5", "coul_1_Panel", Reglage::Texte},
    {448, "Form5", "coul_2_Panel", Reglage::Texte},
    {449, "Form5", "coul_3_Panel", Reglage::Texte},
    {450, "Form5", "coul_4_Panel", Reglage::Texte},
    {451, "Form5", "RadioGroup2", Reglage::Texte},
    {452, "Form5", "Button4", Reglage::Texte},
    {453, "Form5", "Button7", Reglage::Texte},
    {454, "Form5", "Quitter_Button7", Reglage::Texte},
    {455, "Form5", "BitBtn1", Reglage::Texte},
    {456, "Form5", "Titre_CheckBox1", Reglage::Texte},
    {457, "Form5", "Titre2_CheckBox1", Reglage::Texte},
    {458, "Form5", "CheckBox2", Reglage::Texte},
    {426, "Form5", "RadioGroup3", Reglage::Element, 0},
    {427, "Form5", "RadioGroup3", Reglage::Element, 1},
    {428, "Form5", "RadioGroup3", Reglage::Element, 2},
    {429, "Form5", "format_a4_RadioGroup1", Reglage::Element, 0},
    {430, "Form5", "format_a4_RadioGroup1", Reglage::Element, 1},
    {343, "Form5", "RadioGroup2", Reglage::Element, 0},
    {344, "Form5", "RadioGroup2", Reglage::Element, 1},
    {345, "Form5", "RadioGroup2", Reglage::Element, 2},
    {346, "Form5", "RadioGroup2", Reglage::Element, 3},
    {340, "Form5", "RadioGroup1", Reglage::Element, 0},
    {341, "Form5", "RadioGroup1", Reglage::Element, 1},
    {342, "Form5", "RadioGroup1", Reglage::Element, 2},
    {732, "Form5", "Button10", Reglage::Police},
    {486, "Form5", "Button_zoom_tout", Reglage::Texte},
    {1209, "Form5", "RadioGroup1", Reglage::Element, 3},
    {1208, "Form5", "RadioGroup2", Reglage::Element, 4},
    {1210, "Form5", "CheckBox_af_que_polygone", Reglage::Texte},
    {730, "Form5", "CheckBox10", Reglage::Texte},
    {1211, "Form5", "SpeedButton1", Reglage::Texte},
    {1212, "Form5", "RadioGroup4", Reglage::Element, 0},
    {1213, "Form5", "RadioGroup4", Reglage::Element, 1},
    {1214, "Form5", "RadioGroup4", Reglage::Element, 4},
    {1215, "Form5", "Label_interligne", Reglage::Texte},
    {1216, "Form5", "Label_epaisseur", Reglage::Texte},
    {1217, "Form5", "une_seule_zone_CheckBox", Reglage::Texte},
    // Form2
    {2107, "Form2", "CheckBox_coul_legende", Reglage::Texte},
    {2108, "Form2", "RadioGroup_isotopes", Reglage::Element, 0},
    {2109, "Form2", "Button2", Reglage::Texte},
    {2401, "Form2", "Label16", Reglage::Texte},
    {2402, "Form2", "RadioGroup1", Reglage::Element, 2},
    {459, "Form2", "", Reglage::Texte},
    {307, "Form2", "Label3", Reglage::Texte},
    {462, "Form2", "Label4", Reglage::Texte},
    {463, "Form2", "Label5", Reglage::Texte},
    {464, "Form2", "Label6", Reglage::Texte},
    {465, "Form2", "Label7", Reglage::Texte},
    {467, "Form2", "Button1", Reglage::Texte},
    {469, "Form2", "Button2_valider", Reglage::Texte},
    {470, "Form2", "Button5", Reglage::Texte},
    {471, "Form2", "Button6", Reglage::Texte},
    {472, "Form2", "Panel2", Reglage::Texte},
    {473, "Form2", "Button3", Reglage::Texte},
    {474, "Form2", "RadioGroup2", Reglage::Texte},
    {475, "Form2", "Titre_CheckBox1", Reglage::Texte},
    {476, "Form2", "bissectrice_CheckBox1", Reglage::Texte},
    {477, "Form2", "Quitter_Button7", Reglage::Texte},
    {478, "Form2", "BitBtn1", Reglage::Texte},
    {479, "Form2", "Panel49", Reglage::Bulle},
    {480, "Form2", "Panel49", Reglage::Texte},
    {481, "Form2", "CheckBox1", Reglage::Texte},
    {482, "Form2", "CheckBox2", Reglage::Texte},
    {483, "Form2", "CheckBox3", Reglage::Texte},
    {321, "Form2", "CheckBox4", Reglage::Texte},
    {485, "Form2", "Button_zoom_tout", Reglage::Bulle},
    {486, "Form2", "Button_zoom_tout", Reglage::Texte},
    {343, "Form2", "RadioGroup2", Reglage::Element, 0},
    {344, "Form2", "RadioGroup2", Reglage::Element, 1},
    {345, "Form2", "RadioGroup2", Reglage::Element, 2},
    {346, "Form2", "RadioGroup2", Reglage::Element, 3},
    {702, "Form2", "CheckBox5", Reglage::Texte},
    {707, "Form2", "Edit4", Reglage::Bulle},
    {708, "Form2", "Edit6", Reglage::Bulle},
    {708, "Form2", "Edit15", Reglage::Bulle},
    {749, "Form2", "CheckBox10", Reglage::Texte},
    {732, "Form2", "Button10", Reglage::Police},
    {753, "Form2", "SpeedButton1", Reglage::Bulle},
    {754, "Form2", "SpeedButton2", Reglage::Bulle},
    {755, "Form2", "SpeedButton3", Reglage::Bulle},
    {756, "Form2", "SpeedButton4", Reglage::Bulle},
    {757, "Form2", "SpeedButton5", Reglage::Bulle},
    {758, "Form2", "RadioGroup1", Reglage::Bulle},
    {839, "Form2", "vide_cell_CheckBox", Reglage::Texte},
    {395, "Form2", "Label26", Reglage::Texte},
    {881, "Form2", "Label30", Reglage::Texte},
    {1074, "Form2", "CheckBox_une_une_droite", Reglage::Bulle},
    {340, "Form2", "RadioGroup3", Reglage::Element, 0},
    {341, "Form2", "RadioGroup3", Reglage::Element, 1},
    {342, "Form2", "RadioGroup3", Reglage::Element, 2},
    {1243, "Form2", "RadioGroup3", Reglage::Element, 3},
    {1659, "Form2", "RadioGroup1", Reglage::Texte},
    {1663, "Form2", "unit_visible_CheckBox", Reglage::Texte},
    {1666, "Form2", "CheckBox16", Reglage::Texte},
    {1667, "Form2", "CheckBox17", Reglage::Texte},
    {1652, "Form2", "Edit20", Reglage::Bulle},
    {1678, "Form2", "CheckBox1", Reglage::Bulle},
    {1678, "Form2", "CheckBox2", Reglage::Bulle},
    {1679, "Form2", "Panel6", Reglage::Bulle},
    {1679, "Form2", "Panel12", Reglage::Bulle},
    {1679, "Form2", "Panel13", Reglage::Bulle},
    {1679, "Form2", "Panel14", Reglage::Bulle},
    {1656, "Form2", "Panel10", Reglage::Texte},
    {1657, "Form2", "Panel11", Reglage::Texte},
    {1658, "Form2", "Panel16", Reglage::Texte},
    {1672, "Form2", "CheckBox14", Reglage::Texte},
    {1673, "Form2", "CheckBox19", Reglage::Texte},
    {707, "Form2", "Edit13", Reglage::Bulle},
    {1650, "Form2", "Edit13", Reglage::TexteParDefaut},
    {1650, "Form2", "CheckBox_droite_meteorique", Reglage::Texte},
    {1267, "Form2", "CheckBox9", Reglage::Texte},
    {708, "Form2", "Edit14", Reglage::Bulle},
    {1654, "Form2", "Label19", Reglage::Texte},
    {1669, "Form2", "CheckBox6", Reglage::Texte},
    {1668, "Form2", "CheckBox8", Reglage::Texte},
    {1670, "Form2", "SpeedButton10", Reglage::Texte},
    {1671, "Form2", "CheckBox15", Reglage::Texte},
    {475, "Form2", "CheckBox7", Reglage::Texte},
    {1653, "Form2", "Label10", Reglage::Texte},
    {1674, "Form2", "Label25", Reglage::Texte},
    {1680, "Form2", "Edit17", Reglage::Bulle},
    {649, "Form2", "SpeedButton12", Reglage::Texte},
    {1660, "Form2", "RadioGroup4", Reglage::Texte},
    {1661, "Form2", "RadioGroup4", Reglage::Element, 0},
    {1662, "Form2", "RadioGroup4", Reglage::Element, 1},
    {1655, "Form2", "LabelForme", Reglage::Texte},
    {307, "Form2", "LabelTaille", Reglage::Texte},
    {1675, "Form2", "Panel15", Reglage::Bulle},
    {1676, "Form2", "Panel17", Reglage::Bulle},
    {749, "Form2", "CheckBox18", Reglage::Texte},
    {1669, "Form2", "CheckBox20", Reglage::Texte},
    {1668, "Form2", "CheckBox21", Reglage::Texte},
    // Form_Constante
    {492, "Form_Constante", "", Reglage::Texte},
    {493, "Form_Constante", "Label1", Reglage::Texte},
    {494, "Form_Constante", "Label2", Reglage::Texte},
    {495, "Form_Constante", "Label3", Reglage::Texte},
    {496, "Form_Constante", "Label4", Reglage::Texte},
    {498, "Form_Constante", "Label6", Reglage::Texte},
    {501, "Form_Constante", "Label9", Reglage::Texte},
    {503, "Form_Constante", "Quitter_Button7", Reglage::Texte},
    {504, "Form_Constante", "Button2", Reglage::Texte},
    {505, "Form_Constante", "Button3", Reglage::Texte},
    {506, "Form_Constante", "Button4", Reglage::Bulle},
    {507, "Form_Constante", "Button4", Reglage::Texte},
    {508, "Form_Constante", "CheckBox1", Reglage::Texte},
    {509, "Form_Constante", "Button_trouver", Reglage::Texte},
    {510, "Form_Constante", "Button_precedent", Reglage::Texte},
    {511, "Form_Constante", "Button_fin", Reglage::Texte},
    {512, "Form_Constante", "Button_debut", Reglage::Texte},
    {1766, "Form_Constante", "Button1", Reglage::Texte},
    {1767, "Form_Constante", "Button5", Reglage::Texte},
    {1768, "Form_Constante", "Button6", Reglage::Texte},
    {1769, "Form_Constante", "Button7", Reglage::Texte},
    {1780, "Form_Constante", "Button8", Reglage::Texte},
    {1781, "Form_Constante", "Button9", Reglage::Texte},
    {1782, "Form_Constante", "Button10", Reglage::Texte},
    {1783, "Form_Constante", "Button11", Reglage::Texte},
    {1784, "Form_Constante", "Button12", Reglage::Texte},
    {1785, "Form_Constante", "Panel2", Reglage::Texte},
    // Form7
    {532, "Form7", "", Reglage::Texte},
    {533, "Form7", "Label1", Reglage::Texte},
    {534, "Form7", "nom_Label3", Reglage::Texte},
    {535, "Form7", "Label3", Reglage::Texte},
    {536, "Form7", "num_Label4", Reglage::Texte},
    {537, "Form7", "Label4", Reglage::Texte},
    {538, "Form7", "repere_crt", Reglage::Texte},
    {539, "Form7", "repere_Label", Reglage::Texte},
    {540, "Form7", "Label5", Reglage::Texte},
    {541, "Form7", "Button3", Reglage::Texte},
    {542, "Form7", "Button4", Reglage::Texte},
    {543, "Form7", "Button5", Reglage::Texte},
    {544, "Form7", "Panel2", Reglage::Texte},
    {545, "Form7", "Label2", Reglage::Texte},
    {546, "Form7", "groupe_Label3", Reglage::Texte},
    {547, "Form7", "Button2", Reglage::Texte},
    {548, "Form7", "Button1", Reglage::Texte},
    {1274, "Form7", "Button6", Reglage::Texte},
    {1275, "Form7", "Button7", Reglage::Texte},
    // Form8
    {550, "Form8", "", Reglage::Texte},
    {553, "Form8", "Label4", Reglage::Texte},
    {554, "Form8", "Label8", Reglage::Texte},
    {555, "Form8", "Label9", Reglage::Texte},
    {557, "Form8", "Label7", Reglage::Texte},
    {558, "Form8", "Label11", Reglage::Texte},
    {559, "Form8", "Label3", Reglage::Texte},
    {560, "Form8", "Label6", Reglage::Texte},
    {561, "Form8", "Label10", Reglage::Texte},
    {562, "Form8", "Label12", Reglage::Texte},
    {563, "Form8", "Button1", Reglage::Bulle},
    {443, "Form8", "Button1", Reglage::Texte},
    {565, "Form8", "Button2", Reglage::Texte},
    {566, "Form8", "Button3", Reglage::Texte},
    {567, "Form8", "Quitter_Button7", Reglage::Texte},
    {568, "Form8", "Panel2", Reglage::Texte},
    {569, "Form8", "BitBtn1", Reglage::Texte},
    {570, "Form8", "ComboBox1", Reglage::Bulle},
    {571, "Form8", "ComboBox2", Reglage::Bulle},
    {572, "Form8", "Button4", Reglage::Texte},
    {573, "Form8", "Button7", Reglage::Texte},
    {574, "Form8", "RadioGroup1", Reglage::Texte},
    {575, "Form8", "RadioGroup2", Reglage::Texte},
    {343, "Form8", "RadioGroup2", Reglage::Element, 0},
    {344, "Form8", "RadioGroup2", Reglage::Element, 1},
    {345, "Form8", "RadioGroup2", Reglage::Element, 2},
    {346, "Form8", "RadioGroup2", Reglage::Element, 3},
    {732, "Form8", "Button8", Reglage::Police},
    {1208, "Form8", "RadioGroup2", Reglage::Element, 4},
    {340, "Form8", "RadioGroup3", Reglage::Element, 0},
    {1322, "Form8", "RadioGroup3", Reglage::Element, 1},
    {342, "Form8", "RadioGroup3", Reglage::Element, 2},
    {1321, "Form8", "Label2", Reglage::Texte},
    {46, "Form8", "Button9", Reglage::Texte},
    {507, "Form8", "Button5", Reglage::Texte},
    {1320, "Form8", "Button6", Reglage::Texte},
    {1319, "Form8", "Memo2", Reglage::Texte},
    {1451, "Form8", "Edit5", Reglage::TexteParDefaut},
    // Form9_pH
    {582, "Form9_pH", "", Reglage::Texte},
    {583, "Form9_pH", "Label1", Reglage::Texte},
    {584, "Form9_pH", "Label2", Reglage::Texte},
    {585, "Form9_pH", "Label6", Reglage::Texte},
    {586, "Form9_pH", "Label7", Reglage::Texte},
    {587, "Form9_pH", "Label3", Reglage::Texte},
    {588, "Form9_pH", "Label4", Reglage::Texte},
    {589, "Form9_pH", "Label5", Reglage::Texte},
    {590, "Form9_pH", "Label8", Reglage::Texte},
    {591, "Form9_pH", "Label9", Reglage::Texte},
    {592, "Form9_pH", "Label10", Reglage::Texte},
    {593, "Form9_pH", "Label_volume", Reglage::Texte},
    {594, "Form9_pH", "Label_pH", Reglage::Texte},
    {595, "Form9_pH", "Label_pc0", Reglage::Texte},
    {596, "Form9_pH", "Label_pc1", Reglage::Texte},
    {597, "Form9_pH", "Label_pc2", Reglage::Texte},
    {598, "Form9_pH", "Label_pc3", Reglage::Texte},
    {599, "Form9_pH", "Button1", Reglage::Bulle},
    {443, "Form9_pH", "Button1", Reglage::Texte},
    {601, "Form9_pH", "Button2", Reglage::Texte},
    {602, "Form9_pH", "Button3", Reglage::Texte},
    {603, "Form9_pH", "Quitter_Button7", Reglage::Texte},
    {604, "Form9_pH", "Panel2", Reglage::Texte},
    {605, "Form9_pH", "BitBtn1", Reglage::Texte},
    {606, "Form9_pH", "Titre_CheckBox1", Reglage::Texte},
    {607, "Form9_pH", "CheckBox3", Reglage::Texte},
    {608, "Form9_pH", "Button4", Reglage::Texte},
    {609, "Form9_pH", "RadioGroup1", Reglage::Texte},
    {610, "Form9_pH", "CheckBox_pKa1", Reglage::Texte},
    {611, "Form9_pH", "CheckBox_pKa2", Reglage::Texte},
    {612, "Form9_pH", "CheckBox_pKa3", Reglage::Texte},
    {613, "Form9_pH", "RadioGroup2", Reglage::Texte},
    {614, "Form9_pH", "CheckBox_activite", Reglage::Texte},
    {615, "Form9_pH", "Button7", Reglage::Bulle},
    {616, "Form9_pH", "Button7", Reglage::Texte},
    {617, "Form9_pH", "CheckBox_ph_initial", Reglage::Texte},
    {618, "Form9_pH", "RadioGroup_acide_ou_base", Reglage::Texte},
    {619, "Form9_pH", "Panel_coul_A", Reglage::Texte},
    {620, "Form9_pH", "Panel_coul_B", Reglage::Texte},
    {621, "Form9_pH", "Panel_coul_C", Reglage::Texte},
    {622, "Form9_pH", "Panel_coul_D", Reglage::Texte},
    {623, "Form9_pH", "CheckBox_derivee", Reglage::Texte},
    {624, "Form9_pH", "RadioGroup1", Reglage::Element, 0},
    {625, "Form9_pH", "RadioGroup1", Reglage::Element, 1},
    {626, "Form9_pH", "RadioGroup1", Reglage::Element, 2},
    {624, "Form9_pH", "RadioGroup2", Reglage::Element, 0},
    {626, "Form9_pH", "RadioGroup2", Reglage::Element, 1},
    {627, "Form9_pH", "RadioGroup2", Reglage::Element, 2},
    {628, "Form9_pH", "RadioGroup_acide_ou_base", Reglage::Element, 0},
    {629, "Form9_pH", "RadioGroup_acide_ou_base", Reglage::Element, 1},
    {1276, "Form9_pH", "CheckBox1", Reglage::Texte},
    {1277, "Form9_pH", "CheckBox1", Reglage::Bulle},
    {1278, "Form9_pH", "Label11", Reglage::Texte},
    {1279, "Form9_pH", "Label_virage1", Reglage::Texte},
    {1280, "Form9_pH", "Label_virage2", Reglage::Texte},
    {1452, "Form9_pH", "Edit5", Reglage::TexteParDefaut},
    // Form6
    {630, "Form6", "", Reglage::Texte},
    {631, "Form6", "Label3", Reglage::Texte},
    {632, "Form6", "Label4", Reglage::Texte},
    {633, "Form6", "Label6", Reglage::Texte},
    {634, "Form6", "Label1", Reglage::Texte},
    {635, "Form6", "Label2", Reglage::Texte},
    {636, "Form6", "BitBtn1", Reglage::Texte},
    {637, "Form6", "Button2", Reglage::Texte},
    {1268, "Form6", "RadioGroup1", Reglage::Texte},
    // FormStat
    {644, "FormStat", "", Reglage::Texte},
    {645, "FormStat", "Label1", Reglage::Texte},
    {646, "FormStat", "Label2", Reglage::Texte},
    {647, "FormStat", "Label3", Reglage::Texte},
    {648, "FormStat", "Label4", Reglage::Texte},
    {649, "FormStat", "Button_calcul", Reglage::Texte},
    {650, "FormStat", "Button_Quitter", Reglage::Texte},
    {651, "FormStat", "Button_retour", Reglage::Texte},
    {943, "FormStat", "Panel48", Reglage::Texte},
    {652, "FormStat", "RadioGroup1", Reglage::Texte},
    {653, "FormStat", "Button1", Reglage::Texte},
    {654, "FormStat", "CheckBox1", Reglage::Texte},
    {472, "FormStat", "Panel2", Reglage::Texte},
    {1269, "FormStat", "RadioGroup1", Reglage::Element, 0},
    {1270, "FormStat", "Label5", Reglage::Texte},
    {1271, "FormStat", "Button1", Reglage::Bulle},
    {1272, "FormStat", "Button2", Reglage::Texte},
    {46, "FormStat", "Button3", Reglage::Texte},
    {1273, "FormStat", "Button4", Reglage::Texte},
    {1315, "FormStat", "Memo2", Reglage::Aide, 1318},
    // Form9
    {674, "Form9", "", Reglage::Texte},
    {675, "Form9", "Label1", Reglage::Texte},
    {676, "Form9", "Label2", Reglage::Texte},
    {677, "Form9", "Button1p", Reglage::Texte},
    {678, "Form9", "Button2P", Reglage::Texte},
    {679, "Form9", "Button3p", Reglage::Texte},
    {680, "Form9", "Button4p", Reglage::Texte},
    {1110, "Form9", "Label4", Reglage::Texte},
    {1109, "Form9", "Label5", Reglage::Texte},
    // Form10
    {744, "Form10", "Edit4", Reglage::Texte},
    {1265, "Form10", "Memo1", Reglage::Texte},
    {743, "Form10", "Edit5", Reglage::Texte},
    {467, "Form10", "Button7", Reglage::Texte},
    {473, "Form10", "Button4", Reglage::Texte},
    {478, "Form10", "BitBtn1", Reglage::Texte},
    {477, "Form10", "Button2", Reglage::Texte},
    {472, "Form10", "Panel2", Reglage::Texte},
    {469, "Form10", "Button1", Reglage::Texte},
    {483, "Form10", "CheckBox3", Reglage::Texte},
    {483, "Form10", "CheckBox2", Reglage::Texte},
    {475, "Form10", "Titre_CheckBox1", Reglage::Texte},
    {475, "Form10", "Titre2_CheckBox1", Reglage::TexteSuivi2},
    {475, "Form10", "RadioGroup2", Reglage::TexteSuivi2},
    {742, "Form10", "", Reglage::Texte},
    {1712, "Form10", "Button1", Reglage::Bulle},
    {1704, "Form10", "Button3", Reglage::Texte},
    {732, "Form10", "Button8", Reglage::Police},
    {753, "Form10", "SpeedButton1", Reglage::Bulle},
    {754, "Form10", "SpeedButton2", Reglage::Bulle},
    {757, "Form10", "SpeedButton5", Reglage::Bulle},
    {1700, "Form10", "RadioGroup4", Reglage::Texte},
    {1701, "Form10", "RadioGroup4", Reglage::Element, 0},
    {1702, "Form10", "RadioGroup4", Reglage::Element, 1},
    {340, "Form10", "RadioGroup1", Reglage::Element, 0},
    {341, "Form10", "RadioGroup1", Reglage::Element, 1},
    {342, "Form10", "RadioGroup1", Reglage::Element, 2},
    {575, "Form10", "RadioGroup3", Reglage::Texte},
    {343, "Form10", "RadioGroup3", Reglage::Element, 0},
    {344, "Form10", "RadioGroup3", Reglage::Element, 1},
    {345, "Form10", "RadioGroup3", Reglage::Element, 2},
    {346, "Form10", "RadioGroup3", Reglage::Element, 3},
    {1705, "Form10", "Label8", Reglage::Texte},
    {1713, "Form10", "Label5", Reglage::Texte},
    {1714, "Form10", "Label6", Reglage::Texte},
    {1703, "Form10", "Edit10", Reglage::TexteParDefaut},
    {1707, "Form10", "Label9", Reglage::Texte},
    {708, "Form10", "Edit15", Reglage::Bulle},
    {1706, "Form10", "Label3", Reglage::Texte},
    {382, "Form10", "Panel23", Reglage::Bulle},
    {1711, "Form10", "Label4", Reglage::Texte},
    {382, "Form10", "Panel4", Reglage::Bulle},
    {1716, "Form10", "CheckBox11", Reglage::Texte},
    {1710, "Form10", "CheckBox11", Reglage::Bulle},
    {382, "Form10", "coul_font_Panel3", Reglage::Bulle},
    {321, "Form10", "Legende_CheckBox1", Reglage::Texte},
    {1708, "Form10", "quadrillage_CheckBox", Reglage::Texte},
    {1709, "Form10", "af_qualif_CheckBox", Reglage::Texte},
    {1715, "Form10", "StringGrid1", Reglage::Bulle},
    // Form11
    {452, "Form11", "Button4", Reglage::Texte},
    {455, "Form11", "BitBtn1", Reglage::Texte},
    {453, "Form11", "Button7", Reglage::Texte},
    {454, "Form11", "Quitter_Button7", Reglage::Texte},
    {442, "Form11", "Panel2", Reglage::Texte},
    {443, "Form11", "Button1", Reglage::Texte},
    {1200, "Form11", "Label3", Reglage::Texte},
    {1201, "Form11", "Label1", Reglage::Texte},
    {456, "Form11", "Titre_CheckBox1", Reglage::Texte},
    {458, "Form11", "CheckBox2", Reglage::Texte},
    {438, "Form11", "Label7", Reglage::Texte},
    {426, "Form11", "RadioGroup3", Reglage::Element, 0},
    {427, "Form11", "RadioGroup3", Reglage::Element, 1},
    {428, "Form11", "RadioGroup3", Reglage::Element, 2},
    {451, "Form11", "RadioGroup2", Reglage::Texte},
    {343, "Form11", "RadioGroup2", Reglage::Element, 0},
    {344, "Form11", "RadioGroup2", Reglage::Element, 1},
    {345, "Form11", "RadioGroup2", Reglage::Element, 2},
    {346, "Form11", "RadioGroup2", Reglage::Element, 3},
    {1208, "Form11", "RadioGroup2", Reglage::Element, 4},
    {446, "Form11", "format_a4_RadioGroup1", Reglage::Texte},
    {429, "Form11", "format_a4_RadioGroup1", Reglage::Element, 0},
    {430, "Form11", "format_a4_RadioGroup1", Reglage::Element, 1},
    {1202, "Form11", "CheckBox_exterieur", Reglage::Texte},
    {1203, "Form11", "Label2", Reglage::Texte},
    {1205, "Form11", "Edit2", Reglage::TexteParDefaut},
    {1204, "Form11", "Label4", Reglage::Texte},
    {1206, "Form11", "Label_couleurs", Reglage::DeuxLignes, 1207},
    {450, "Form11", "coul_4_Panel", Reglage::Texte},
    {0, "Form11", "coul_alk_Panel", Reglage::TexteAlcalinite},
    // Form_CHD
    {1281, "Form_CHD", "Label_titre", Reglage::Texte},
    {1282, "Form_CHD", "Button_import_vrn", Reglage::Texte},
    {1283, "Form_CHD", "Button_test_alea", Reglage::Texte},
    {1284, "Form_CHD", "Button_exporter", Reglage::Texte},
    {1285, "Form_CHD", "Button_parametre", Reglage::Texte},
    {649, "Form_CHD", "Button_calcul", Reglage::Texte},
    {1286, "Form_CHD", "Button_arret", Reglage::Texte},
    {1287, "Form_CHD", "Button1", Reglage::Texte},
    {1288, "Form_CHD", "Button2", Reglage::Texte},
    {1289, "Form_CHD", "Button2", Reglage::Bulle},
    {1290, "Form_CHD", "Button3", Reglage::Texte},
    {1291, "Form_CHD", "Button4", Reglage::Texte},
    {1292, "Form_CHD", "Button5", Reglage::Texte},
    {1293, "Form_CHD", "CheckBox_normalisation", Reglage::Texte},
    {1294, "Form_CHD", "Label4", Reglage::Texte},
    {1295, "Form_CHD", "Label5", Reglage::Texte},
    {1296, "Form_CHD", "Label11", Reglage::Texte},
    {1297, "Form_CHD", "CheckListBox1", Reglage::Bulle},
    {1298, "Form_CHD", "Label26", Reglage::Texte},
    {66, "Form_CHD", "Label25", Reglage::Texte},
    {1299, "Form_CHD", "Label27", Reglage::Texte},
    {1300, "Form_CHD", "Label3", Reglage::Texte},
    {1301, "Form_CHD", "Label8", Reglage::Texte},
    {1302, "Form_CHD", "Label9", Reglage::Texte},
    {1303, "Form_CHD", "Label10", Reglage::Texte},
    {1306, "Form_CHD", "Memo2", Reglage::Aide, 1314},
    // Form1, its PHREEQC panel
    {789, "Form1", "Label34", Reglage::Texte},
    {790, "Form1", "Label36", Reglage::Texte},
    {791, "Form1", "Label37", Reglage::Texte},
    {792, "Form1", "Label38", Reglage::Texte},
    {793, "Form1", "Label35", Reglage::Texte},
    {811, "Form1", "RadioGroup8", Reglage::Element, 0},
    {812, "Form1", "RadioGroup8", Reglage::Element, 1},
    // PRN panel and export panel.
    {1815, "Form1", "Button2", Reglage::Texte},
    {1816, "Form1", "Button_decocher", Reglage::Texte},
    {1817, "Form1", "CheckBox2", Reglage::Texte},
    {1818, "Form1", "CheckBox3", Reglage::Bulle},
    {1819, "Form1", "CheckBox5", Reglage::Bulle},
    {1820, "Form1", "CheckBox_legende", Reglage::Texte},
    {1821, "Form1", "CheckBox_sans_intitule", Reglage::Texte},
    {1822, "Form1", "Label23", Reglage::Texte},
    {1823, "Form1", "Label31", Reglage::Texte},
    {1824, "Form1", "Label47", Reglage::Texte},
    {1825, "Form1", "RadioGroup4", Reglage::Element, 2},
    {1826, "Form1", "RadioGroup4", Reglage::Element, 3},
    {1869, "Form1", "RadioGroup4", Reglage::Element, 5},
    {1827, "Form1", "RadioGroup5", Reglage::Element, 0},
    {1828, "Form1", "RadioGroup5", Reglage::Element, 1},
    {1829, "Form1", "RadioGroup5", Reglage::Element, 2},
    {1830, "Form1", "RadioGroup5", Reglage::Element, 3},
    {1831, "Form1", "RadioGroup5", Reglage::Element, 4},
    {1832, "Form1", "RadioGroup5", Reglage::Element, 5},
    {1833, "Form1", "RadioGroup5", Reglage::Element, 6},
    {1834, "Form1", "RadioGroup6", Reglage::Element, 0},
    {1835, "Form1", "RadioGroup6", Reglage::Element, 1},
    {1836, "Form1", "RadioGroup7", Reglage::Element, 0},
    {1837, "Form1", "RadioGroup7", Reglage::Element, 1},
    {1838, "Form1", "RadioGroup7", Reglage::Element, 2},
    {1839, "Form1", "RadioGroup_idx_nomR", Reglage::Element, 2},
    {1840, "Form1", "Panel44_lire_prn", Reglage::Texte},
    {1841, "Form1", "CheckBox3", Reglage::Texte},
    {1842, "Form1", "CheckBox4", Reglage::Texte},
    {1843, "Form1", "Button_OK_pp", Reglage::Texte},
    {1844, "Form1", "Button_point", Reglage::Texte},
    {1845, "Form1", "BitBtn1", Reglage::Texte},
    {1846, "Form1", "BitBtn_cluster_groupe", Reglage::Texte},
    {1847, "Form1", "BitBtn3", Reglage::Texte},
    {1848, "Form1", "BitBtn2", Reglage::Texte},
    {1849, "Form1", "Label19", Reglage::Texte},
    {1022, "Form1", "Panel_traite_prn", Reglage::Texte},
    {1022, "Form1", "Panel50", Reglage::Texte},
    {1333, "Form1", "Panel44_lire_prn", Reglage::Bulle},
    {1333, "Form1", "Panel44_lire_prn_0", Reglage::Bulle},
    {1333, "Form1", "Panel_traite_prn", Reglage::Bulle},
    {649, "Form1", "RadioGroup7", Reglage::Texte},
    {2016, "Form1", "RadioGroup6", Reglage::Texte},
    {2017, "Form1", "Label25", Reglage::Texte},
    {2018, "Form1", "CheckBox5", Reglage::Texte},
    {2019, "Form1", "Panel45", Reglage::Texte},
    {2020, "Form1", "Label22", Reglage::TexteParDefaut},
    {939, "Form1", "RadioGroup5", Reglage::Texte},
    {46, "Form1", "BitBtn5", Reglage::Texte},
    {1304, "Form1", "BitBtn6", Reglage::Texte},
    {345, "Form1", "RadioGroup_idx_nomR", Reglage::Element, 0},
    {344, "Form1", "RadioGroup_idx_nomR", Reglage::Element, 6},
};

// Starting colours of the panels, as window name, component name and colour. They are applied by
// poser_couleurs_initiales and not by the language pass, so a change of language leaves the
// colours alone. Names are resolved in the same way as those of table_reglages: a row whose window
// or panel is not found has no effect.
constexpr CouleurInitiale table_couleurs[] = {
    {"Form5", "Panel_color_gras", rgb(0, 64, 128)},  {"Form5", "Panel_color_1", rgb(255, 128, 64)},
    {"Form11", "coul_ca_Panel", rgb(242, 196, 98)},  {"Form11", "coul_mg_Panel", rgb(198, 242, 130)},
    {"Form11", "coul_na_Panel", rgb(248, 251, 125)}, {"Form11", "coul_k_Panel", rgb(173, 151, 240)},
    {"Form11", "coul_alk_Panel", rgb(251, 98, 208)}, {"Form11", "coul_so4_Panel", rgb(148, 177, 255)},
    {"Form11", "coul_cl_Panel", rgb(153, 240, 203)}, {"Form11", "coul_no3_Panel", rgb(242, 169, 151)},
    {"Form11", "coul_H_Panel", rgb(255, 102, 102)},  {"Form11", "coul_OH_Panel", rgb(0, 128, 192)},
};

// Feeds the two captions that state the number of groups: "=> 1..30" for NombreGroupes and "30 "
// before a message for NombreGroupesSuivi. The floating help writes its own " 30" inside the
// groupes_30 line, so a change of this number has to be made there as well.
constexpr int nombre_groupes = 30;

// The top-level windows by name, gathered once per run.
class Fenetres {
public:
    // Takes a snapshot of the windows that exist at this moment, hidden ones included. A window
    // created later is not in it, which is why appliquer_textes and poser_couleurs_initiales each
    // build a new object instead of sharing one.
    Fenetres()
    {
        // Unnamed windows cannot be asked for and are left out. When two windows carry the same
        // name the first one met is kept, and the list from Qt has no promised order, so window
        // names should be unique for the result to be predictable.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!w->objectName().isEmpty() && !par_nom.contains(w->objectName()))
                par_nom.insert(w->objectName(), w);
    }

    // Gives a null pointer for a name that was not gathered, because QHash::value returns a
    // default value for a missing key. composant relies on this to tell an absent window from a
    // present one.
    QWidget* fenetre(const char* nom) const { return par_nom.value(QLatin1String(nom)); }

    // Resolves the two names of a table row. The result is a QObject and not a QWidget because
    // rows also name menu actions and button groups, which are not widgets; the callers cast it to
    // what they need. Null means that the window or the component does not exist.
    QObject* composant(const char* fenetre_nom, const char* nom) const
    {
        QWidget* f = fenetre(fenetre_nom);
        // An empty component name stands for the window itself: {304, "Form3", "", Texte} reaches
        // Form3, and poser_texte then sets its title. The same return passes on the null pointer
        // of an absent window, so findChild is not called on it.
        if (f == nullptr || *nom == '\0') return f;
        // The search goes through the whole tree below the window, so a component is found however
        // deeply its panels and layouts are nested. Object names must be unique within one window:
        // with two of the same name, only one of them would receive the text.
        return f->findChild<QObject*>(QLatin1String(nom));
    }

private:
    // Plain pointers, not owned: the windows belong to the rest of the program. They are good only
    // while no window is destroyed, so a Fenetres object should last for one pass and not be
    // stored.
    QHash<QString, QWidget*> par_nom;
};

// The group box that shows a button group, when there is one.
QGroupBox* cadre_du_groupe(QButtonGroup* groupe)
{
    // A QButtonGroup is a logical grouping with no geometry and no title, so the way to its
    // visible frame goes through one of its buttons. The first button answers for the group, which
    // supposes that the buttons sit in the same frame.
    const QList<QAbstractButton*> boutons = groupe->buttons();
    // Climbs from the parent of the first button to the nearest QGroupBox, so panels placed
    // between the button and its frame do not matter. An empty group starts with a null pointer
    // and the loop ends at once.
    for (QWidget* w = boutons.isEmpty() ? nullptr : boutons.first()->parentWidget(); w != nullptr;
         w = w->parentWidget())
        if (auto* cadre = qobject_cast<QGroupBox*>(w)) return cadre;
    // Reached for an empty group and for buttons with no group box among their ancestors. The two
    // callers differ here: poser_texte reports failure, while poser_bulle falls back on the
    // buttons themselves.
    return nullptr;
}

// Sets a property only when the object's class declares it, and tells whether that worked.
// poser_texte uses the answer to try "text" and then "title", so a false result here is an
// ordinary step and not an error.
bool poser_propriete(QObject* objet, const char* nom, const QString& valeur)
{
    // setProperty with an undeclared name does not just fail: it attaches a new dynamic property
    // to the object. Without this test a group box would end up with a stray "text" property that
    // nothing displays.
    if (objet->metaObject()->indexOfProperty(nom) < 0) return false;
    // Still false when the property exists but does not accept the value, for instance because it
    // is read-only.
    return objet->setProperty(nom, valeur);
}

// The label that a form layout shows beside `champ`, in any layout of its parent.
QWidget* etiquette_du_champ(QWidget* champ)
{
    // A form layout knows which label belongs to which field, so the table can name the edit and
    // needs no name for its label. The layouts that concern a field hang below its parent widget,
    // hence the start from there; a field without a parent has no label to find.
    QWidget* parent = champ->parentWidget();
    if (parent == nullptr) return nullptr;
    // The search is recursive, so it also reaches form layouts nested in other layouts of the
    // parent. labelForField gives null for a field the layout does not hold, and the loop goes on
    // to the next layout until one answers.
    for (QFormLayout* f : parent->findChildren<QFormLayout*>())
        if (QWidget* l = f->labelForField(champ)) return l;
    if (auto* f = qobject_cast<QFormLayout*>(parent->layout())) return f->labelForField(champ);
    return nullptr;
}

// An edit holding a default the drawing shows: replaced while the user has
// not changed it, that is while it is the text it was built with or the one the
// previous language put there.
void poser_texte_par_defaut(QObject* objet, const QString& texte)
{
    // A line edit, or a label that shows a default until a file is chosen.
    QObject* edit = qobject_cast<QLineEdit*>(objet);
    // Both classes have a "text" property, so the rest of the function works through property
    // names and needs no second version for labels. An object of another class is left untouched.
    if (edit == nullptr) edit = qobject_cast<QLabel*>(objet);
    if (edit == nullptr) return;
    // Names of two dynamic properties kept on the widget itself: the text it had when first seen
    // here, and the last text placed by a language. Storing them on the widget ties their life to
    // it, so a window that is destroyed and built again starts afresh.
    const char* construction = "texte_construction";
    const char* pose = "texte_langue";
    // Recorded once, before the first replacement. The text found at that moment is taken to be
    // the default, so the first call has to come before the user can type or a project fills the
    // edit; otherwise that text would be treated as a default and replaced.
    if (!edit->property(construction).isValid()) edit->setProperty(construction, edit->property("text"));
    const QString actuel = edit->property("text").toString();
    // When the built text has just been recorded the first comparison holds, so the first language
    // gets in. Later the current text has to equal the built text or the last one placed. With A
    // built in and B placed by a language, the next language replaces B, while a typed C matches
    // neither and stays. A user who types A or B again gets a translated default again.
    if (actuel == edit->property(construction).toString() || actuel == edit->property(pose).toString()) {
        // A default followed by a blank ("... à " before the temperature) keeps it.
        const QString t = edit->property(construction).toString().endsWith(QLatin1Char(' '))
                              ? texte + QLatin1Char(' ')
                              : texte;
        // The text is placed together with its kept blank, and exactly the same string is
        // remembered below. The decision about the blank looks at the built text and not at the
        // current one, so it comes out the same after several changes of language.
        edit->setProperty("text", t);
        // Has to equal what the widget now shows, blank included. If the bare message were stored
        // instead, a default ending in a blank would look like user input at the next change and
        // would stay in the old language.
        edit->setProperty(pose, t);
    }
}

// Tells which of two wordings the spreadsheet captions take. The state is read from the Form1 menu
// at the time of the call, so a caption shows the choice made when the texts were last applied. If
// the action is missing, or the component of that name is not an action, the answer is false and
// the OpenOffice wording is used.
bool menu_excel_coche(const Fenetres& fenetres)
{
    auto* excel = qobject_cast<QAction*>(fenetres.composant("Form1", "Excel1"));
    return excel != nullptr && excel->isChecked();
}

// Carries out one row of the table. The kind decides how the text is composed; for some kinds
// message is 0 and the text comes from elsewhere, and for others element holds a second message
// number instead of a position in a list. The results of the setters are not looked at, so a
// component that cannot show the text does not stop the rows after it.
void appliquer(const Fenetres& fenetres, const ReglageLangue& r)
{
    QObject* objet = fenetres.composant(r.fenetre, r.composant);
    // A row whose window is not built, or whose component is not in it, is passed over silently.
    // The table can thus cover windows that are created later, but a misspelt name in a new row
    // gives no message either.
    if (objet == nullptr) return;
    // There is no default label, so a compiler set to warn about unhandled enumerators can point
    // out a kind added to the enumeration without its case here.
    switch (r.genre) {
    case Reglage::Texte:
        poser_texte(objet, ww(r.message));
        break;
    case Reglage::Bulle:
        poser_bulle(objet, ww(r.message));
        break;
    // Here element is the position or number of the choice: {1329, "Form1", "RadioGroup_HCO3",
    // Element, 4} puts message 1329 on button 4 of that group. The choices without a row keep the
    // text they were built with.
    case Reglage::Element:
        poser_element(objet, r.element, ww(r.message));
        break;
    case Reglage::TexteApresBlanc:
        poser_texte(objet, QLatin1Char(' ') + ww(r.message));
        break;
    // Serves second controls that share a message with the first: message 475 goes as it stands on
    // Titre_CheckBox1 of Form10, and with " 2" added on Titre2_CheckBox1.
    case Reglage::TexteSuivi2:
        poser_texte(objet, ww(r.message) + QStringLiteral(" 2"));
        break;
    // Joins the message and the family of the widget's own font, as in "message : family". The
    // family is read at the time of the call, so code that changes the font has to renew the
    // caption itself or wait for the next pass.
    case Reglage::Police:
        if (auto* w = qobject_cast<QWidget*>(objet))
            poser_texte(w, ww(r.message) + QStringLiteral(" : ") + w->font().family());
        break;
    // The row carries message 0 because the number is chosen here: 17 when the Excel menu is
    // checked, 777 otherwise, with a blank on both sides. Calling ww(r.message) would ask for
    // message 0.
    case Reglage::TableurPanel11:
        poser_texte(objet, QLatin1Char(' ') + ww(menu_excel_coche(fenetres) ? 17 : 777) + QLatin1Char(' '));
        break;
    // Same choice with 23 or 778, but with a blank after the text only.
    case Reglage::TableurPanel10:
        poser_texte(objet, ww(menu_excel_coche(fenetres) ? 23 : 778) + QLatin1Char(' '));
        break;
    // Only the beginning is translated, by message 750; the product names are the same in every
    // language and are written here.
    case Reglage::TableurPanel46:
        poser_texte(objet,
                    ww(750) + (menu_excel_coche(fenetres) ? QStringLiteral(" Excel")
                                                          : QStringLiteral(" OpenOffice/LibreOffice")));
        break;
    // Digits and signs only, so this caption does not change with the language. It is in the table
    // so that the number comes from nombre_groupes and not from the form.
    case Reglage::NombreGroupes:
        poser_texte(objet, QStringLiteral("=> 1..") + QString::number(nombre_groupes));
        break;
    // Moves a widget and sets no text. In the table this row comes after the rows that give
    // Label69 and Label70 their texts.
    case Reglage::AlignerSurLabel69: {
        auto* label70 = qobject_cast<QWidget*>(objet);
        auto* label69 = qobject_cast<QWidget*>(fenetres.composant(r.fenetre, "Label69"));
        // Label70 keeps its own x and takes the y of Label69. Both positions are relative to the
        // parent widget, so the two labels line up only if they share the same parent.
        if (label70 != nullptr && label69 != nullptr) label70->move(label70->x(), label69->y());
        break;
    }
    // Copies the text of Edit2 in the same window instead of reading a message. Its row must stay
    // after the one that gives Edit2 its default, message 1205: placed before it, the panel would
    // show the text of the previous language. A name typed by the user in Edit2 is copied in the
    // same way.
    case Reglage::TexteAlcalinite:
        if (auto* edit = qobject_cast<QLineEdit*>(fenetres.composant(r.fenetre, "Edit2")))
            poser_texte(objet, edit->text());
        break;
    // The number stands in front of the message: "30 " and then message 1302 for Label14.
    case Reglage::NombreGroupesSuivi:
        poser_texte(objet, QString::number(nombre_groupes) + QLatin1Char(' ') + ww(r.message));
        break;
    // The row names the input field, but the text goes to the label beside it. If no form layout
    // holds the field, nothing is changed.
    case Reglage::EtiquetteDuChamp:
        if (auto* champ = qobject_cast<QWidget*>(objet))
            if (QWidget* etiquette = etiquette_du_champ(champ)) poser_texte(etiquette, ww(r.message));
        break;
    // Here element is a message number: the row of Label_couleurs holds 1206 and 1207, which
    // become the first and the second line of one label.
    case Reglage::DeuxLignes:
        poser_texte(objet, ww(r.message) + QLatin1Char('\n') + ww(r.element));
        break;
    // Here element is the last message of a range that starts at message: 1315 and 1318 give the
    // four paragraphs 1315, 1316, 1317 and 1318 in Memo2 of FormStat.
    case Reglage::Aide:
        poser_texte(objet, texte_aide(r.message, r.element));
        break;
    // The one kind that spares what the user typed; the other text kinds overwrite the component
    // at each change of language. An edit whose content belongs to the user therefore needs this
    // kind and not Texte.
    case Reglage::TexteParDefaut:
        poser_texte_par_defaut(objet, ww(r.message));
        break;
    }
}

// The header rows show the translated names of their columns.
void redessiner_entetes()
{
    // Goes through the widgets of the whole application and not through Fenetres, because header
    // views are inner parts of tables and usually have no name to look up.
    for (QWidget* w : QApplication::allWidgets()) {
        // A header view is a scroll area and paints on its viewport, so the update has to be asked
        // of the viewport. It only schedules a repaint; the names are fetched again when the
        // header is drawn.
        if (auto* entete = qobject_cast<QHeaderView*>(w)) entete->viewport()->update();
        // Tested apart from the header views, without an else: the two casts concern different
        // classes, and a grid view has its own way of learning that the names of its columns have
        // changed.
        if (auto* vue = qobject_cast<VueGrille*>(w)) vue->entetes_retraduites();
    }
}

} // namespace

// Gives read access to the table without copying it. The span points to a constant array that
// lives as long as the program, so the caller may keep it.
std::span<const ReglageLangue> reglages_langue()
{
    return table_reglages;
}

// The same kind of view on the starting colours: constant data with the life of the program, in
// the order in which poser_couleurs_initiales applies them.
std::span<const CouleurInitiale> couleurs_initiales()
{
    return table_couleurs;
}

// Turns a text written for a control with mnemonics into one to be shown as it stands. A single
// "&" is dropped and a double one becomes one sign: "&Fichier" gives "Fichier", "A && B" gives "A
// & B", and "&&&x" gives "&x". The argument is left unchanged.
QString sans_accelerateur(const QString& texte)
{
    QString s;
    s.reserve(texte.size());
    for (qsizetype i = 0; i < texte.size(); ++i) {
        if (texte[i] == u'&') {
            // A lone mark is skipped and the letter after it is copied by the next turn of the
            // loop. The length is tested first, so a mark at the very end is dropped without
            // reading past the text.
            if (i + 1 >= texte.size() || texte[i + 1] != u'&') continue;
            // Steps onto the second sign of the pair, which the line below then copies. Without
            // this step the second "&" would be examined again as a possible mark of its own.
            ++i;
        }
        s += texte[i];
    }
    return s;
}

// Finds the place where an object shows its caption and writes the text there; the result is false
// when there is no such place. The order of the tests matters, since an object can fit several of
// them: the special cases come first, the general properties "text" and "title" after them, and
// the inner label of a coloured panel last.
bool poser_texte(QObject* objet, const QString& texte)
{
    // A menu is a window of its own: its title is what the menu bar shows.
    if (auto* menu = qobject_cast<QMenu*>(objet)) {
        menu->setTitle(texte);
        return true;
    }
    // The menu test has to come before this one: a QMenu counts as a window too, and its text
    // would go to a window title that the menu bar does not show. A window is reached from the
    // table by the rows with an empty component name.
    if (auto* w = qobject_cast<QWidget*>(objet); w != nullptr && w->isWindow()) {
        w->setWindowTitle(texte);
        return true;
    }
    // A button group has no text of its own, so the caption becomes the title of the frame around
    // its buttons. Without such a frame there is nowhere to show it and the result is false; the
    // button texts are left to poser_element.
    if (auto* groupe = qobject_cast<QButtonGroup*>(objet)) {
        QGroupBox* cadre = cadre_du_groupe(groupe);
        if (cadre != nullptr) cadre->setTitle(texte);
        return cadre != nullptr;
    }
    // A label with no buddy has no mnemonic: its "&" marks would show as they stand.
    if (auto* label = qobject_cast<QLabel*>(objet); label != nullptr && label->buddy() == nullptr) {
        // A label that has a buddy does not come here: it goes on to the "text" property with its
        // "&" marks in place, because Qt then underlines the letter and uses it to reach the
        // buddy.
        label->setText(sans_accelerateur(texte));
        return true;
    }
    // Needs a branch of its own because the content of a QPlainTextEdit is in neither a "text" nor
    // a "title" property. The whole content is replaced, so this suits the help memos and not a
    // memo the user writes in.
    if (auto* memo = qobject_cast<QPlainTextEdit*>(objet)) {
        memo->setPlainText(texte);
        return true;
    }
    // Buttons, labels, edits and actions have a text; group boxes a title.
    if (poser_propriete(objet, "text", texte) || poser_propriete(objet, "title", texte)) return true;
    // A coloured panel shows its caption in a label of its own.
    if (auto* legende = objet->findChild<QLabel*>(QStringLiteral("texte"), Qt::FindDirectChildrenOnly)) {
        // The label has to be a direct child named "texte", so a label of that name deeper inside
        // the panel is not taken by mistake. It is written to directly, without the buddy test
        // above, hence the removal of the marks here.
        legende->setText(sans_accelerateur(texte));
        return true;
    }
    // Nothing was changed: the object has no caption this function knows how to reach.
    return false;
}

// Sets the tool tip shown over an object and tells whether there was a place for it. Widgets and
// actions both have a "toolTip" property, so only button groups, which are never on the screen
// themselves, need special treatment.
bool poser_bulle(QObject* objet, const QString& texte)
{
    if (auto* groupe = qobject_cast<QButtonGroup*>(objet)) {
        // One tip on the frame covers the title, the gaps and the buttons, since Qt passes a tool
        // tip request on to the parent when a button has no tip of its own.
        if (QGroupBox* cadre = cadre_du_groupe(groupe)) {
            cadre->setToolTip(texte);
            return true;
        }
        // Without a frame the tip is repeated on the buttons, so it appears over each of them but
        // not between them.
        for (QAbstractButton* b : groupe->buttons())
            b->setToolTip(texte);
        // An empty group has received nothing, and the result says so.
        return !groupe->buttons().isEmpty();
    }
    return poser_propriete(objet, "toolTip", texte);
}

// Changes the text of one choice in a list of choices, which may be a combo box, a button group or
// a plain container of radio buttons. Positions start at 0. The result is false when there is no
// such choice, and the others are then left as they are.
bool poser_element(QObject* objet, int element, const QString& texte)
{
    // Refused before the lookup because a QButtonGroup gives negative numbers to the buttons that
    // were added without one: -2 for the first, then -3 and so on. A negative element could
    // otherwise hit such a button by chance.
    if (element < 0) return false;
    if (auto* liste = qobject_cast<QComboBox*>(objet)) {
        // The list must already hold its items. This function renames an item in place and does
        // not add one, so the current choice and the order stay as they were.
        if (element >= liste->count()) return false;
        liste->setItemText(element, texte);
        return true;
    }
    QAbstractButton* bouton = nullptr;
    if (auto* groupe = qobject_cast<QButtonGroup*>(objet)) {
        // Numbered buttons by their number, others in the order they were added.
        bouton = groupe->button(element);
        // Because automatic numbers are negative, button(0) finds nothing in a group without
        // explicit numbers, and element 0 then means the first button added. In a numbered group
        // the number wins: with buttons 0, 1 and 4, element 4 is the third button. A position past
        // the end gives null.
        if (bouton == nullptr) bouton = groupe->buttons().value(element);
    } else if (auto* cadre = qobject_cast<QWidget*>(objet)) {
        // Radio buttons are taken in the order of the widget tree, at whatever depth. Adding or
        // moving a button in the container therefore shifts the positions used in the table.
        bouton = cadre->findChildren<QRadioButton*>().value(element);
    }
    // Covers the three ways of finding nothing: no button with that number or position in the
    // group, too few radio buttons in the container, or an object that is neither a group nor a
    // widget.
    if (bouton == nullptr) return false;
    bouton->setText(texte);
    return true;
}

// Gives a panel a plain background colour through its palette. Nothing here checks for an earlier
// choice, so the colour replaces whatever the panel had before.
void poser_couleur_panneau(QWidget* panneau, Couleur couleur)
{
    // Starts from the panel's present palette and changes two roles, so the text colour and the
    // other roles are kept.
    QPalette palette = panneau->palette();
    palette.setColor(QPalette::Window, en_qcolor(couleur));
    palette.setColor(QPalette::Button, en_qcolor(couleur));
    panneau->setPalette(palette);
    // A plain child widget lets its parent's background show through unless it is told to fill its
    // own; without this call the new Window colour could stay invisible.
    panneau->setAutoFillBackground(true);
}

// Diagram titles still at their default follow the language; a title the
// user typed stays. A default is the window's own French text or a text a
// language put there before.
void traduire_titres_par_defaut(const Fenetres& fenetres)
{
    // Links a title in the window settings to its built-in French text, its message and the edit
    // that shows it. The pointer leads into the shared settings, so writing through it changes the
    // title the diagrams use and not a copy.
    struct Titre {
        QString* champ;
        const char16_t* francais;
        int message;
        const char* fenetre;
        const char* edit;
    };
    // Taken by reference on purpose: the titles and the grid below are changed in place.
    ReglagesFenetres& rf = reglages_fenetres();
    const Titre titres[] = {
        {&rf.piper.titre, u"Diagramme de Piper", 264, "Form3", "Edit2"},
        {&rf.piper.titre_cations, u"Cations", 31, "Form3", "Edit6"},
        {&rf.piper.titre_anions, u"Anions", 32, "Form3", "Edit7"},
    };
    // Remembers, for each message number, the texts that were in force in earlier passes. It is
    // static because the second and later changes of language must recognise what the first one
    // wrote; it lasts for one run and is not saved.
    static QHash<int, QSet<QString>> poses;
    // The language's text when the current one is a default: empty otherwise.
    const auto traduit = [](QSet<QString>& deja, int message, const QString& actuel, QStringView francais) {
        // An empty answer has three causes: the title is not a default, it already has the right
        // text, or the message itself is empty. The caller leaves the title alone in these cases.
        const QString texte = ww(message);
        // The test comes before the insertion on the next line: with the order reversed, a title
        // typed by the user that happens to equal the new text would count as a known default from
        // then on.
        const bool par_defaut = actuel == francais || deja.contains(actuel);
        // The text is remembered even when the title is not replaced. If the user later goes back
        // to the wording of this language, the next change recognises it as a default and
        // translates it.
        deja.insert(texte);
        // Suppose message 264 reads X in one language and Y in the next. The first pass finds the
        // French text, puts X and remembers X; the second finds X among the remembered texts and
        // puts Y.
        return par_defaut && actuel != texte ? texte : QString();
    };
    for (const Titre& t : titres) {
        // poses[t.message] creates an empty set the first time a message is met, so only the
        // French text counts as a default then. The set is passed by reference, and the lambda
        // adds the new text to it.
        const QString texte = traduit(poses[t.message], t.message, *t.champ, t.francais);
        if (texte.isEmpty()) continue;
        *t.champ = texte;
        // The decision was taken on the stored title; the edit just follows it. If the window is
        // not built yet, the settings are still translated and only this copy is skipped.
        if (auto* e = qobject_cast<QLineEdit*>(fenetres.composant(t.fenetre, t.edit))) e->setText(texte);
    }
    // The Wilcox quality names the program wrote, not those of a project.
    Grille& wilcox = rf.riverside.qualificatifs;
    // Row 0 is left out and rows 1 to 5 hold the names. The test on RowCount stops earlier in a
    // grid with fewer rows, so no cell outside it is read or written.
    for (int r = 1; r <= 5 && r < wilcox.RowCount(); ++r) {
        // Rows count from 1 and the messages follow one another: row 1 uses premier_message_wilcox
        // itself and row 5 that number plus 4. The five messages must therefore stay consecutive
        // in the language files.
        const int message = premier_message_wilcox + r - 1;
        // Each row has its own set of remembered texts under its own message number, so a name is
        // compared only with the defaults of the same row. A name loaded from a project that
        // matches none of them stays as it is.
        const QString texte = traduit(poses[message], message, wilcox.Cells(1, r), nom_wilcox_francais(r));
        if (!texte.isEmpty()) wilcox.setCells(1, r, texte);
    }
}

// Writes the texts of the language now loaded into the windows that exist. It does not load
// anything, so it can be run again on its own, for instance after new windows have been built,
// with the messages already in memory.
void appliquer_textes()
{
    // Built anew for each pass, so windows created since the last one are included and pointers to
    // destroyed ones are not used again.
    const Fenetres fenetres;
    // The rows run in table order, and some depend on it: the alkalinity panel copies an edit
    // filled a few rows earlier. When two rows aim at the same text, the later one stays.
    for (const ReglageLangue& r : table_reglages)
        appliquer(fenetres, r);
    // Handled outside the table because these defaults are kept in the settings as well as in a
    // window, and the comparison is made with the stored value.
    traduire_titres_par_defaut(fenetres);
    // Header names are drawn from the messages and not stored in a widget text, so no row of the
    // table can renew them; a repaint is what brings the new names to the screen.
    redessiner_entetes();
}

// The entry point for a change of language, at the start or later from the menu. The windows that
// should change must exist before the call.
void applique_langue(const QString& fichier_langue)
{
    // Has to come first: the ww calls below give the texts of whichever language is loaded at that
    // moment.
    charger_langue_choisie(fichier_langue);
    // The result is ignored on purpose of order, not of need: the program's own texts do not
    // depend on Qt's catalogue, so a language for which Qt has none is still applied in full.
    installer_traduction_qt(fichier_langue);
    // Comes after the installation because Qt sends a language change event to the windows when a
    // translator is installed; the texts written here are then the last ones placed.
    appliquer_textes();
}

// Joins consecutive messages into one help text with an empty line between two paragraphs. Both
// ends are included: 1306 to 1314 gives nine paragraphs. A last number below the first gives an
// empty text.
QString texte_aide(int premier, int dernier)
{
    QStringList paragraphes;
    for (int n = premier; n <= dernier; ++n)
        paragraphes << ww(n);
    return paragraphes.join(QStringLiteral("\n\n"));
}

// Finds the language code used in the names of Qt's catalogues, such as "fr" in qtbase_fr. The
// four shipped files have a fixed code, another file may carry one in its name, and English is the
// answer when neither gives a usable code.
QString langue_qt(const QString& fichier_langue)
{
    const std::pair<QString, const char*> livrees[] = {{langue_francaise(), "fr"},
                                                       {langue_anglaise(), "en"},
                                                       {langue_allemande(), "de"},
                                                       {langue_espagnole(), "es"}};
    // Compares the whole file name, so a shipped file given with a folder in front does not match
    // here and is judged by its ending below. No test is made for the catalogue of a shipped
    // language; installer_traduction_qt deals with a missing one.
    for (const auto& [nom, code] : livrees)
        if (fichier_langue == nom) return QString::fromLatin1(code);
    // Accepts exactly two letters between dots just before the final "txt": "X.it.txt" gives "it",
    // while "X.txt" and "X.ita.txt" do not match. It is static so that the expression is compiled
    // once.
    static const QRegularExpression deux_lettres(QStringLiteral("\\.([a-zA-Z]{2})\\.txt$"));
    const QRegularExpressionMatch m = deux_lettres.match(fichier_langue);
    if (m.hasMatch()) {
        // Qt's catalogue names use a lower-case language code, and on a file system that tells
        // capitals apart "PT" would not find qtbase_pt.qm.
        QString code = m.captured(1).toLower();
        const QString dossier = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        // The code from a file name is only a guess until a catalogue for it is seen on the disk.
        // Without one the function goes on to English, so Qt's dialogs have a known language.
        if (QFile::exists(dossier + QStringLiteral("/qtbase_") + code + QStringLiteral(".qm"))) return code;
    }
    return QStringLiteral("en");
}

// Replaces Qt's own translation, which covers the standard buttons and dialogs that no message of
// the program reaches. True means that the new catalogue is in use. On false no translator of this
// function remains installed and Qt shows its built-in texts.
bool installer_traduction_qt(const QString& fichier_langue)
{
    // The desktop's own dialogs would speak the system's language.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    // Installing a translator does not hand it over to the application, so it must be kept alive
    // here for as long as it is in use. A local object would be destroyed on return and its
    // translation lost with it.
    static std::unique_ptr<QTranslator> traduction;
    // The previous language is taken out before the new one is loaded. Left in place, it would
    // still answer for the texts that the new catalogue lacks, and the dialogs could mix two
    // languages.
    if (traduction) QCoreApplication::removeTranslator(traduction.get());
    traduction = std::make_unique<QTranslator>();
    const bool chargee = traduction->load(QStringLiteral("qtbase_") + langue_qt(fichier_langue),
                                          QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // The order of the test matters: a catalogue that failed to load is not installed at all.
    if (!chargee || !QCoreApplication::installTranslator(traduction.get())) {
        // Leaves the pointer empty, so the next call finds nothing to remove and the state is the
        // same as before the first language.
        traduction.reset();
        return false;
    }
    return true;
}

// Gives the panels of table_couleurs their starting colours. It is meant to run once the windows
// exist and before a saved or chosen colour is put on them, because it overwrites the present
// colour without looking at it. Panels that are not found, or components that are not widgets, are
// skipped.
void poser_couleurs_initiales()
{
    const Fenetres fenetres;
    for (const CouleurInitiale& c : table_couleurs)
        if (auto* panneau = qobject_cast<QWidget*>(fenetres.composant(c.fenetre, c.composant)))
            poser_couleur_panneau(panneau, c.couleur);
}
