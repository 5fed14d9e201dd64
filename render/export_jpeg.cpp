#include "render/export_dessin.h"

#include "core/langue.h"
#include "platform/fichier_texte.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace {

// libjpeg ends the process on an error unless error_exit returns elsewhere.
struct ErreurJpeg {
    jpeg_error_mgr gestion;
    std::jmp_buf saut;
    char message[JMSG_LENGTH_MAX];
};

void sortie_sur_erreur(j_common_ptr info)
{
    auto* e = reinterpret_cast<ErreurJpeg*>(info->err);
    (*info->err->format_message)(info, e->message);
    // NOLINTNEXTLINE(cert-err52-cpp): libjpeg's way out of an error, back to compresser
    std::longjmp(e->saut, 1);
}

// Plain C state only between setjmp and longjmp. rgb: rows of 3 bytes per
// pixel, pas bytes apart. On success *sortie is libjpeg's buffer, freed by
// the caller.
bool compresser(const unsigned char* rgb, int largeur, int hauteur, int pas, int qualite,
                unsigned char** sortie, unsigned long* taille, ErreurJpeg& erreur)
{
    jpeg_compress_struct info;
    info.err = jpeg_std_error(&erreur.gestion);
    erreur.gestion.error_exit = sortie_sur_erreur;
    // NOLINTNEXTLINE(cert-err52-cpp): libjpeg's errors come back here, no C++ object alive
    if (setjmp(erreur.saut)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, sortie, taille);
    info.image_width = JDIMENSION(largeur);
    info.image_height = JDIMENSION(hauteur);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, qualite, TRUE);
    // The metafile's pixel pitch, 26.43 mm per 100 pixels: 96 per inch.
    info.density_unit = 1;
    info.X_density = 96;
    info.Y_density = 96;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW ligne = const_cast<unsigned char*>(rgb + std::size_t(info.next_scanline) * std::size_t(pas));
        jpeg_write_scanlines(&info, &ligne, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

QByteArray encoder_jpeg(const QImage& image, int qualite, QString* erreur)
{
    if (image.isNull()) {
        if (erreur) *erreur = ww(1410);
        return {};
    }
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    unsigned char* sortie = nullptr;
    unsigned long taille = 0;
    ErreurJpeg e{};
    const bool ok = compresser(rgb.constBits(), rgb.width(), rgb.height(), int(rgb.bytesPerLine()),
                               std::clamp(qualite, 1, 100), &sortie, &taille, e);
    QByteArray octets;
    if (ok) octets = QByteArray(reinterpret_cast<const char*>(sortie), qsizetype(taille));
    std::free(sortie);
    if (!ok && erreur) *erreur = QStringLiteral("JPEG : ") + QString::fromLocal8Bit(e.message);
    return octets;
}

QString ecrire_jpeg(const QImage& image, const QString& chemin, int qualite)
{
    QString erreur;
    const QByteArray octets = encoder_jpeg(image, qualite, &erreur);
    if (octets.isEmpty()) return erreur;
    return ecrire_fichier_octets(chemin, octets);
}
