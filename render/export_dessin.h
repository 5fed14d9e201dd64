#pragma once

#include "platform/canvas_rendu.h"

#include <QByteArray>
#include <QChar>
#include <QImage>
#include <QMimeData>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// The export engine: a diagram drawn again at an export size onto the
// clipboard or into an EMF, WMF, JPEG or BMP file. No widgets here; the export
// dialog (TForm6) gathers the size and the file type and shows the result.

// Who a drawing is for. Only the screen drawing may refill the point records
// that the mouse code, the group chooser and the project file read.
enum class CibleDessin { ecran, impression, apercu_export, presse_papier, fichier };

// The drawing mode letter a target draws with: 'E' for the screen and the
// export preview, 'P' for the printer, 'C' clipboard, 'F' file.
QChar mode_graphe(CibleDessin cible);

// A diagram's traite_canvas: the whole diagram on the canvas for a target of
// largeur x hauteur pixels.
using RoutineDiagramme = std::function<void(Canvas&, int largeur, int hauteur, CibleDessin cible)>;

// What a diagram window registers under its export key (cle_fenetre).
struct SourceExport {
    RoutineDiagramme dessin;
    // Size of the window's last drawing; only the Stiff and Stabler exports
    // take their aspect from it. Unset or empty: a square.
    std::function<QSize()> dernier_dessin;
};

// Registration by export key ("Piper", "Schoeller", "XY", "pH", "Stiff",
// "Stadler", "Korj", "Riverside"); a second registration replaces the first.
void enregistrer_source_export(const QString& cle, const SourceExport& source);
void oublier_source_export(const QString& cle);
const SourceExport* source_export(const QString& cle);

// The file types of the dialog's "Extension du fichier" group, in item order.
enum class FormatImage { emf = 0, wmf = 1, jpg = 2, bmp = 3 };
// ".emf", ".wmf", ".jpg", ".bmp"
QString extension_format(FormatImage f);
// The format named by the file name's extension (any letter case), if any.
std::optional<FormatImage> format_du_nom(const QString& chemin);
// The chosen file type's extension replaces the extension of the file name, or
// is appended when the file name has none. Only the last path component
// counts: a dot in a folder name is not an extension.
QString nom_avec_extension(const QString& chemin, FormatImage f);

// Export sizes: a base of 397.2 mm, 2643 hundredths of a millimetre per 100
// pixels. At 100 % a square drawing is 1502 x 1502 pixels.
constexpr int base_export_mm100 = 39720;
constexpr int pas_pixel_mm100 = 2643;

struct TailleExport {
    int largeur_mm100 = base_export_mm100;
    int hauteur_mm100 = base_export_mm100;
    int largeur = 0; // pixels
    int hauteur = 0;
};

// pourcentage below 1 counts as 10. proportions: the last drawing's size for
// the drawings whose width follows it; an empty size gives a square.
TailleExport taille_export(int pourcentage, QSize proportions = {});
// Whether the key's drawing keeps the aspect of its last drawing.
bool suit_proportions(const QString& cle);
// Width of a preview hauteur pixels high with the export's aspect.
int largeur_apercu(const TailleExport& t, int hauteur);

// Writes of one drawing; each returns an empty string on success, else the
// reason. Files are replaced only when complete (ecrire_fichier_octets).
// JPEG through libjpeg, baseline, at the given quality (1..100).
QByteArray encoder_jpeg(const QImage& image, int qualite, QString* erreur = nullptr);
QString ecrire_jpeg(const QImage& image, const QString& chemin, int qualite = 100);
QString ecrire_bmp(const QImage& image, const QString& chemin);

// The created-by text and description of the exported metafiles.
QString createur_metafichier();
QString description_metafichier();

// The drawing routine of a source for one target: the problems it reports are
// collected into problemes instead of stopping on a message box, and the
// screen's point records (the project's) are put back afterwards.
struct Projet;
RoutineDessin routine_pour(Projet& p, const SourceExport& source, CibleDessin cible, QStringList& problemes);

struct DemandeExport {
    QString cle;
    QChar mode = QLatin1Char('E'); // 'E' preview, 'C' clipboard, 'F' file
    int pourcentage = 100;
    FormatImage type = FormatImage::emf; // file export
};

struct ResultatExport {
    TailleExport taille;
    // The drawing as an image, when the export made one (preview, clipboard,
    // BMP, JPEG).
    QImage apercu;
    // Clipboard mode: SVG, PNG and EMF of the drawing, for the caller to hand
    // to the clipboard.
    std::unique_ptr<QMimeData> presse_papier;
    QString etat;    // what was done (first status line), empty when nothing was
    QString fichier; // the file written (second status line)
    bool reussi = false;
    // Everything that went wrong or was reported while drawing, in order,
    // without repeats; shown once when the export ends.
    QStringList problemes;
};

// The export of the drawing registered under demande.cle. File mode asks for
// the name through the prompt interface (starting in the project's folder, else
// the last image folder, key "rep_image") and writes that key back; a cancelled
// save does nothing. The problems are shown in one message at the end.
ResultatExport exporter_dessin(Projet& p, const DemandeExport& demande);
