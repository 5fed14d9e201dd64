#pragma once

// What ties the main window to the diagram windows and to the export dialog:
// the launcher panels, the way back to the table, the quit path, the main
// window's title and place beside the Piper window, what a read tells the
// windows, and the export hooks. Installed once the windows exist.
void installer_liaisons_diagrammes();

// The square drawing asked by most diagrams: both sizes take the larger one.
void dessin_carre();

// Leaves "Tableau + diagramme": the main and Piper windows get back the size
// and state they had before it. Nothing happens outside that mode.
void quitter_tableau_a_cote();
