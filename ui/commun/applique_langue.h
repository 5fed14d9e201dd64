#pragma once

#include "core/couleurs.h"

#include <QString>

#include <span>

class QObject;
class QWidget;

// Puts the current language into every window: the captions, hints, radio-group
// items and menu texts of the table below come from numbered messages (ww).
// Windows are the top-level widgets named "Form1", "Form3"...; controls are found
// by their component name. A window or control that does not exist is skipped.

struct ReglageLangue {
    enum Genre {
        Texte,           // caption, text of an edit, menu text, window title
        Bulle,           // hint (tool tip)
        Element,         // item `element` of a radio group or a combo box
        TexteApresBlanc, // a blank, then the message
        TexteSuivi2,     // the message, then " 2"
        Police,          // the message, " : " and the name of the control's font
        TableurPanel11,  // depends on the spreadsheet program chosen (menu item Excel1)
        TableurPanel10,
        TableurPanel46,
        NombreGroupes,      // "=> 1.." and the number of groups
        AlignerSurLabel69,  // Label70 moved to the height of Label69
        TexteAlcalinite,    // the alkalinity label the user typed in the Stabler window
        NombreGroupesSuivi, // the number of groups, a blank and the message
        EtiquetteDuChamp,   // the label beside the control in its form layout
        DeuxLignes,         // the message, a line break and message `element`
        Aide,               // messages `message` to `element`, one paragraph each
        TexteParDefaut,     // an edit's text, while it is still the one the window was built with
                            // or the one the previous language put there
    };
    int message; // 0 when the setting needs none
    const char* fenetre;
    const char* composant; // empty: the window itself
    Genre genre;
    int element = 0; // the item, or the last or second message
};

// The settings, window by window, in the order they are applied.
std::span<const ReglageLangue> reglages_langue();

// Loads the chosen language file (the French file alone, else the English base
// and the chosen file over it), then applies every setting.
void applique_langue(const QString& fichier_langue);
// Applies every setting with the messages already loaded.
void appliquer_textes();

// Messages premier to dernier, one paragraph each: the help texts of the windows.
QString texte_aide(int premier, int dernier);

// Qt's own dialogs (file chooser, standard buttons, the question before
// replacing a file) speak the chosen language through Qt's shipped
// translations: "fr", "en", "de" or "es" for the four files, and for any other
// file the two letters before ".txt" when Qt has them, else English (the base
// of such files).
QString langue_qt(const QString& fichier_langue);
// Installs that translation in place of the previous one; false when Qt has
// none for it (English, Qt's own language, then shows).
bool installer_traduction_qt(const QString& fichier_langue);

// The colour panels of the Stiff and Stabler windows get their default colours
// once, when the windows are created: applying a language leaves the user's
// colours alone.
struct CouleurInitiale {
    const char* fenetre;
    const char* composant;
    Couleur couleur;
};
std::span<const CouleurInitiale> couleurs_initiales();
void poser_couleurs_initiales();

// The adapter between a setting and a Qt object: false when the object has no
// such text (an item past the end, a control of another kind).
bool poser_texte(QObject* objet, const QString& texte);
// A caption as a label without mnemonic shows it: each lone "&" dropped, "&&" as "&".
QString sans_accelerateur(const QString& texte);
bool poser_bulle(QObject* objet, const QString& texte);
bool poser_element(QObject* objet, int element, const QString& texte);
void poser_couleur_panneau(QWidget* panneau, Couleur couleur);
