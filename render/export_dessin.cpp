/*
 * Turns a registered diagram drawing into a preview image, clipboard data or a picture file.
 * Sources are kept in one shared table under a key and must be registered before exporter_dessin
 * is called with that key. It works out the size, wraps the source with routine_pour and hands the
 * routine to the renderer that the mode calls for. While the routine draws, messages are collected
 * and the screen's point records are guarded. Whatever went wrong ends up in the result's problem
 * list, shown as one message at the end.
 */
#include "render/export_dessin.h"

#include "core/langue.h"
#include "core/parametres.h"
#include "core/projet.h"
#include "core/reglages_fenetres.h"
#include "io/lecture_fichiers.h"
#include "platform/dossiers.h"
#include "platform/fichier_texte.h"
#include "platform/invite.h"

#include <QFileInfo>
#include <QHash>

#include <exception>

// The screen and the export preview share the letter E, so a reader of the letter cannot tell them
// apart.
QChar mode_graphe(CibleDessin cible)
{
    switch (cible) {
    case CibleDessin::impression:
        return QLatin1Char('P');
    case CibleDessin::presse_papier:
        return QLatin1Char('C');
    case CibleDessin::fichier:
        return QLatin1Char('F');
    case CibleDessin::ecran:
    case CibleDessin::apercu_export:
        break;
    }
    return QLatin1Char('E');
}

namespace {

QHash<QString, SourceExport>& sources()
{
    // Built on first use, so a source can be registered even while other static objects are being
    // initialised.
    static QHash<QString, SourceExport> s;
    return s;
}

void ajouter_probleme(QStringList& problemes, const QString& texte)
{
    // Empty texts are skipped, so callers can pass an error string without testing it first.
    if (!texte.isEmpty() && !problemes.contains(texte)) problemes.append(texte);
}

// While an export draws, the messages of the drawing code are kept for one
// message at the end instead of stopping the drawing, once per kind; a
// question is noted and answered with Cancel.
class CollecteProblemes : public InviteRelais {
public:
    // Takes the prompt in force at this moment as its base, so it must be built before being
    // installed itself. The problem list is held by reference and must outlive it.
    explicit CollecteProblemes(QStringList& problemes) : InviteRelais(invite()), problemes_(problemes) {}

    QChar message_dlg(const QString& titre, const QString&, const QString& message, const QString&,
                      const QString&) override
    {
        // The title is part of the text compared, so the same message under two titles is kept
        // twice.
        ajouter_probleme(problemes_, titre.isEmpty() ? message : titre + QLatin1Char('\n') + message);
        return QLatin1Char('E');
    }
    bool confirmer(const QString& texte) override
    {
        ajouter_probleme(problemes_, texte);
        return false;
    }
    void afficher(const QString& texte) override { ajouter_probleme(problemes_, texte); }

private:
    QStringList& problemes_;
};

// The point records the screen drawing made, put back when an export drawing
// has written over them.
class PointsEcranGardes {
public:
    // Copies the four point tables at construction, before the drawing can change them.
    explicit PointsEcranGardes(ReglagesFenetres& r)
        : r_(r), anions_(r_.points_anions), losange_(r_.points_losange), cations_(r_.points_cations),
          xy_(r_.points_xy)
    {
    }
    // Running in the destructor, the restoration also happens when the drawing throws.
    ~PointsEcranGardes()
    {
        r_.points_anions = std::move(anions_);
        r_.points_losange = std::move(losange_);
        r_.points_cations = std::move(cations_);
        r_.points_xy = std::move(xy_);
    }
    // A copy would write the saved tables back a second time, at the end of its own life.
    PointsEcranGardes(const PointsEcranGardes&) = delete;
    PointsEcranGardes& operator=(const PointsEcranGardes&) = delete;

private:
    // Must stay declared before the tables: members are initialised in declaration order, and the
    // tables are copied through this reference.
    ReglagesFenetres& r_;
    TablePoints anions_, losange_, cations_, xy_;
};

} // namespace

void enregistrer_source_export(const QString& cle, const SourceExport& source)
{
    // Registering a key again replaces its earlier source.
    sources().insert(cle, source);
}

void oublier_source_export(const QString& cle)
{
    sources().remove(cle);
}

// The pointer leads into the shared table and should not be kept across a registration or removal.
// It is null for an unknown key.
const SourceExport* source_export(const QString& cle)
{
    const auto it = sources().constFind(cle);
    return it == sources().cend() ? nullptr : &it.value();
}

// The dot is part of the result, and the callers join or compare it as it stands.
QString extension_format(FormatImage f)
{
    switch (f) {
    case FormatImage::wmf:
        return QStringLiteral(".wmf");
    case FormatImage::jpg:
        return QStringLiteral(".jpg");
    case FormatImage::bmp:
        return QStringLiteral(".bmp");
    case FormatImage::emf:
        break;
    }
    return QStringLiteral(".emf");
}

namespace {

// Start of the last path component.
qsizetype debut_nom(const QString& chemin)
{
    // Without a slash lastIndexOf gives -1, so the name starts at 0.
    return chemin.lastIndexOf(QLatin1Char('/')) + 1;
}

} // namespace

std::optional<FormatImage> format_du_nom(const QString& chemin)
{
    // The comparison ignores case: plan.JPG is a jpg. An ending outside the four, such as .jpeg,
    // gives no format.
    const QString nom = chemin.mid(debut_nom(chemin)).toUpper();
    for (FormatImage f : {FormatImage::emf, FormatImage::wmf, FormatImage::jpg, FormatImage::bmp})
        if (nom.endsWith(extension_format(f).toUpper())) return f;
    return std::nullopt;
}

QString nom_avec_extension(const QString& chemin, FormatImage f)
{
    const qsizetype debut = debut_nom(chemin);
    const qsizetype point = chemin.lastIndexOf(QLatin1Char('.'));
    // A dot before the start of the name belongs to a folder: /a.b/plan becomes /a.b/plan.emf. A
    // dot inside the name starts the part to replace, so plan.v2 becomes plan.emf.
    const QString sans_extension = point >= debut ? chemin.left(point) : chemin;
    return sans_extension + extension_format(f);
}

TailleExport taille_export(int pourcentage, QSize proportions)
{
    // A percentage below 1 is taken as 10. The proportions change the width alone; without usable
    // ones, as with a default QSize, the width keeps its initial value. The base is divided by the
    // height before multiplying, so with a base of 1000, a 400 by 300 shape would give 3 * 400 =
    // 1200, not 1333.
    if (pourcentage < 1) pourcentage = 10;
    TailleExport t;
    if (proportions.width() > 0 && proportions.height() > 0)
        t.largeur_mm100 =
            int(std::min<qint64>(qint64(base_export_mm100 / proportions.height()) * proportions.width(),
                                 std::numeric_limits<int>::max()));
    // Integer divisions in this order, as the export always sized its pictures.
    const auto pixels = [pourcentage](qint64 mm100) {
        // The work is done in 64 bits and then held between 1 and the largest int, so a tiny
        // percentage still leaves a picture of one pixel.
        return int(std::clamp<qint64>(mm100 * 100 / pas_pixel_mm100 * pourcentage / 100, 1,
                                      std::numeric_limits<int>::max()));
    };
    t.largeur = pixels(t.largeur_mm100);
    t.hauteur = pixels(t.hauteur_mm100);
    return t;
}

bool suit_proportions(const QString& cle)
{
    return cle == QLatin1String("Stiff") || cle == QLatin1String("Stadler");
}

int largeur_apercu(const TailleExport& t, int hauteur)
{
    // Without a height there is no ratio to follow, so the preview is square. A size of 2000 by
    // 1000 shown 300 high is 600 wide.
    if (t.hauteur_mm100 <= 0) return hauteur;
    return int(qint64(hauteur) * t.largeur_mm100 / t.hauteur_mm100);
}

QString ecrire_bmp(const QImage& image, const QString& chemin)
{
    // A null image is refused before any file is involved. The returned text is the error, empty
    // on success.
    if (image.isNull()) return ww(1410);
    return enregistrer_fichier(chemin, [&](QIODevice& fichier) {
        if (image.save(&fichier, "BMP")) return QString();
        // The file's own error says more, for instance about a full disk; the general text serves
        // when the image writer failed without one.
        const auto* f = qobject_cast<QFileDevice*>(&fichier);
        return f && f->error() != QFileDevice::NoError ? f->errorString() : ww(1411);
    });
}

QString createur_metafichier()
{
    return QStringLiteral("Tavrin Odrel");
}
QString description_metafichier()
{
    return QStringLiteral("Diagramme");
}

RoutineDessin routine_pour(Projet& p, const SourceExport& source, CibleDessin cible, QStringList& problemes)
{
    // The source is copied into the routine, but the project and the problem list are held by
    // reference and must live as long as the routine does.
    return [&p, source, cible, &problemes](Canvas& canvas, int largeur, int hauteur) {
        // The order matters: locals are destroyed in reverse, so the collector outlives the object
        // that installs it as the prompt.
        CollecteProblemes collecte(problemes);
        const InviteTemporaire pendant_le_dessin(collecte);
        std::optional<PointsEcranGardes> points;
        // The screen drawing is the one whose records must stay, so it alone runs without the
        // guard.
        if (cible != CibleDessin::ecran) points.emplace(p.reglages);
        if (source.dessin) source.dessin(canvas, largeur, hauteur, cible);
    };
}

namespace {

QString echec_fichier(const QString& nom, const QString& erreur)
{
    return ww(1345).arg(nom) + QLatin1Char('\n') + erreur;
}

// A picture of the drawing, or the reason it could not be made.
QImage image_du_dessin(const RoutineDessin& dessin, const TailleExport& t, QString& erreur)
{
    // A renderer may return nothing or another size than asked. The image is returned in either
    // case, so callers judge by erreur, which is left alone on success and must come in empty.
    QImage image = rendre_image(dessin, t.largeur, t.hauteur);
    if (image.isNull() || image.size() != QSize(t.largeur, t.hauteur))
        erreur = ww(1412).arg(t.largeur).arg(t.hauteur);
    return image;
}

void exporter_fichier(const DemandeExport& demande, const RoutineDessin& dessin, ResultatExport& r)
{
    const QString dossier = dossier_dialogues(QStringLiteral("rep_image"));
    const QString titre = ww(639) + QLatin1Char(' ') + QLatin1Char('*') + extension_format(demande.type);
    const QString filtre =
        ww(640) + QStringLiteral(" (*.emf *.wmf *.bmp *.jpg);;") + ww(682) + QStringLiteral(" (*)");
    // No drawing is running yet, so this goes to the ordinary prompt and not to the collector.
    // Cancelling leaves the result as it came.
    const QString choisi = invite().fichier_a_enregistrer(titre, dossier, filtre);
    if (choisi.isEmpty()) return;

    const QString nom = nom_avec_extension(choisi, demande.type);
    // The save dialog asked about the name typed, not about this one.
    if (nom != choisi && QFileInfo::exists(nom) &&
        !invite().confirmer(ww(1413).arg(nom) + QLatin1Char('\n') + ww(1414)))
        return;

    QString erreur;
    QString etat;
    // The name already carries the extension of the requested type, so both agree here and the
    // type serves as fallback.
    switch (format_du_nom(nom).value_or(demande.type)) {
    case FormatImage::emf:
        erreur = ecrire_fichier_octets(nom, rendre_emf(dessin, r.taille.largeur, r.taille.hauteur,
                                                       createur_metafichier(), description_metafichier()));
        etat = ww(641);
        break;
    case FormatImage::wmf:
        erreur = ecrire_fichier_octets(nom, rendre_wmf(dessin, r.taille.largeur, r.taille.hauteur));
        etat = ww(641);
        break;
    case FormatImage::bmp:
    case FormatImage::jpg:
        // The image stays in the result as its preview, and the file is written only if the image
        // was made at the right size.
        r.apercu = image_du_dessin(dessin, r.taille, erreur);
        if (erreur.isEmpty())
            erreur = demande.type == FormatImage::bmp ? ecrire_bmp(r.apercu, nom)
                                                      : ecrire_jpeg(r.apercu, nom, 100);
        etat = ww(717);
        break;
    }

    // The chosen folder is stored whether or not the picture could be written. Failing to store it
    // adds a problem without making the export fail.
    const QString ecrit = ecrire_variable(etat_programme().fichier_parametre, QStringLiteral("rep_image"),
                                          QFileInfo(choisi).absolutePath());
    if (!ecrit.isEmpty()) ajouter_probleme(r.problemes, QStringLiteral("rep_image : ") + ecrit);
    // Set before the error test, so the result names the file after a failed write too.
    r.fichier = nom;
    if (!erreur.isEmpty()) {
        r.etat = echec_fichier(nom, erreur);
        ajouter_probleme(r.problemes, r.etat);
        return;
    }
    r.etat = etat;
    r.reussi = true;
}

} // namespace

ResultatExport exporter_dessin(Projet& p, const DemandeExport& demande)
{
    ResultatExport r;
    const SourceExport* trouvee = source_export(demande.cle);
    // Works on a copy, so the export no longer depends on the table entry. An unknown key gives an
    // empty source, which lets the size be computed all the same.
    const SourceExport source = trouvee ? *trouvee : SourceExport{};
    QSize proportions;
    if (suit_proportions(demande.cle) && source.dernier_dessin) proportions = source.dernier_dessin();
    r.taille = taille_export(demande.pourcentage, proportions);

    // A character outside Latin-1 becomes 0. Like any letter other than E, C and F, it makes no
    // drawing and adds no problem.
    const char mode = demande.mode.toLatin1();
    if (!trouvee) {
        ajouter_probleme(r.problemes, ww(1415).arg(demande.cle));
    } else if (mode == 'E' || mode == 'C' || mode == 'F') {
        const CibleDessin cible = mode == 'E'   ? CibleDessin::apercu_export
                                  : mode == 'C' ? CibleDessin::presse_papier
                                                : CibleDessin::fichier;
        const RoutineDessin dessin = routine_pour(p, source, cible, r.problemes);
        // An exception from the drawing, the renderers or the file export ends here as a failed
        // result with its text in the problem list, so it does not reach the caller.
        try {
            if (mode == 'E') {
                QString erreur;
                r.apercu = image_du_dessin(dessin, r.taille, erreur);
                ajouter_probleme(r.problemes, erreur);
                r.reussi = erreur.isEmpty();
            } else if (mode == 'C') {
                auto donnees = std::make_unique<QMimeData>();
                remplir_presse_papier(*donnees, dessin, r.taille.largeur, r.taille.hauteur,
                                      createur_metafichier(), description_metafichier());
                // The preview is read back from the clipboard data, so this must come before the
                // move, which leaves donnees empty. The data then belongs to the result.
                r.apercu = qvariant_cast<QImage>(donnees->imageData());
                r.presse_papier = std::move(donnees);
                r.etat = ww(638);
                r.reussi = true;
            } else {
                exporter_fichier(demande, dessin, r);
            }
        } catch (const std::exception& e) {
            r.reussi = false;
            r.presse_papier.reset();
            r.etat = ww(1416) + QLatin1Char(' ') + QString::fromLocal8Bit(e.what());
            ajouter_probleme(r.problemes, r.etat);
        }
    }
    // By now the routine has finished and the collector is gone, so the message reaches the
    // ordinary prompt, with a blank line between problems.
    if (!r.problemes.isEmpty()) invite().afficher(r.problemes.join(QStringLiteral("\n\n")));
    return r;
}
