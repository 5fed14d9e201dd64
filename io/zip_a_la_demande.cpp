/*
 * Forwards zip calls to a library opened at run time. The first call, whichever it is, goes
 * through disponible() to bib(), whose static table is filled once by charger() with the address
 * of each entry point. Later calls only read that table. When loading fails, the wrappers return a
 * failure value, do nothing, or clear the structure they were given, and leave the table's
 * pointers alone. The outcome, good or bad, is kept for the life of the process, so a failed load
 * is not tried again.
 */
#include "io/zip_a_la_demande.h"

#include "platform/bibliotheque.h"

#include <cstring>

namespace zipd {

namespace {

// The library's entry points, found once.
struct Bibliotheque {
    // The types come from the declarations in zip.h through decltype, which does not evaluate its
    // operand, so the program needs no link to the library. The leading :: picks the library's
    // function, not the wrapper of the same name in zipd.
    decltype(&::zip_open) open = nullptr;
    decltype(&::zip_open_from_source) open_from_source = nullptr;
    decltype(&::zip_close) close = nullptr;
    decltype(&::zip_discard) discard = nullptr;
    decltype(&::zip_name_locate) name_locate = nullptr;
    decltype(&::zip_get_num_entries) get_num_entries = nullptr;
    decltype(&::zip_get_name) get_name = nullptr;
    decltype(&::zip_stat_init) stat_init = nullptr;
    decltype(&::zip_stat_index) stat_index = nullptr;
    decltype(&::zip_fopen_index) fopen_index = nullptr;
    decltype(&::zip_fread) fread = nullptr;
    decltype(&::zip_fclose) fclose = nullptr;
    decltype(&::zip_file_add) file_add = nullptr;
    decltype(&::zip_dir_add) dir_add = nullptr;
    decltype(&::zip_error_init) error_init = nullptr;
    decltype(&::zip_error_fini) error_fini = nullptr;
    decltype(&::zip_source_buffer) source_buffer = nullptr;
    decltype(&::zip_source_buffer_create) source_buffer_create = nullptr;
    decltype(&::zip_source_keep) source_keep = nullptr;
    decltype(&::zip_source_free) source_free = nullptr;
    decltype(&::zip_source_stat) source_stat = nullptr;
    decltype(&::zip_source_open) source_open = nullptr;
    decltype(&::zip_source_read) source_read = nullptr;
    decltype(&::zip_source_close) source_close = nullptr;
    // True only when every pointer above was found; while it is false some of them may be null, so
    // none may be called.
    bool chargee = false;
};

// Returns a table with chargee false when neither library name opens or when one function is
// missing.
Bibliotheque charger()
{
    Bibliotheque b;
    void* p = ouvrir_bibliotheque(VELLARIN_LIBZIP_SONAME, "libzip.so");
    if (!p) return b;
    // The && chain stops at the first missing name and leaves the later pointers null. A function
    // added to the struct must be looked up here too, or its pointer stays null although chargee
    // is true.
    b.chargee = trouver_fonction(p, "zip_open", b.open) &&
                trouver_fonction(p, "zip_open_from_source", b.open_from_source) &&
                trouver_fonction(p, "zip_close", b.close) && trouver_fonction(p, "zip_discard", b.discard) &&
                trouver_fonction(p, "zip_name_locate", b.name_locate) &&
                trouver_fonction(p, "zip_get_num_entries", b.get_num_entries) &&
                trouver_fonction(p, "zip_get_name", b.get_name) &&
                trouver_fonction(p, "zip_stat_init", b.stat_init) &&
                trouver_fonction(p, "zip_stat_index", b.stat_index) &&
                trouver_fonction(p, "zip_fopen_index", b.fopen_index) &&
                trouver_fonction(p, "zip_fread", b.fread) && trouver_fonction(p, "zip_fclose", b.fclose) &&
                trouver_fonction(p, "zip_file_add", b.file_add) &&
                trouver_fonction(p, "zip_dir_add", b.dir_add) &&
                trouver_fonction(p, "zip_error_init", b.error_init) &&
                trouver_fonction(p, "zip_error_fini", b.error_fini) &&
                trouver_fonction(p, "zip_source_buffer", b.source_buffer) &&
                trouver_fonction(p, "zip_source_buffer_create", b.source_buffer_create) &&
                trouver_fonction(p, "zip_source_keep", b.source_keep) &&
                trouver_fonction(p, "zip_source_free", b.source_free) &&
                trouver_fonction(p, "zip_source_stat", b.source_stat) &&
                trouver_fonction(p, "zip_source_open", b.source_open) &&
                trouver_fonction(p, "zip_source_read", b.source_read) &&
                trouver_fonction(p, "zip_source_close", b.source_close);
    return b;
}

const Bibliotheque& bib()
{
    // A local static is initialised once even when several threads arrive together, so callers
    // need no lock to reach the table.
    static const Bibliotheque b = charger();
    return b;
}

} // namespace

bool disponible()
{
    return bib().chargee;
}

zip_t* zip_open(const char* chemin, int drapeaux, int* erreur)
{
    if (disponible()) return bib().open(chemin, drapeaux, erreur);
    // The caller may pass a null erreur; otherwise it gets the code for a file that cannot be
    // opened, so it has a reason to report.
    if (erreur) *erreur = ZIP_ER_OPEN;
    return nullptr;
}

zip_t* zip_open_from_source(zip_source_t* source, int drapeaux, zip_error_t* erreur)
{
    // On the null path erreur is left as it was and source is not consumed: it still belongs to
    // the caller.
    return disponible() ? bib().open_from_source(source, drapeaux, erreur) : nullptr;
}

int zip_close(zip_t* archive)
{
    return disponible() ? bib().close(archive) : -1;
}

void zip_discard(zip_t* archive)
{
    if (disponible()) bib().discard(archive);
}

zip_int64_t zip_name_locate(zip_t* archive, const char* nom, zip_flags_t drapeaux)
{
    // Without the library the answer is the same -1 as for a name the archive does not hold.
    return disponible() ? bib().name_locate(archive, nom, drapeaux) : -1;
}

zip_int64_t zip_get_num_entries(zip_t* archive, zip_flags_t drapeaux)
{
    // The failure value is negative, so test it before converting the count to an unsigned index.
    return disponible() ? bib().get_num_entries(archive, drapeaux) : -1;
}

const char* zip_get_name(zip_t* archive, zip_uint64_t index, zip_flags_t drapeaux)
{
    return disponible() ? bib().get_name(archive, index, drapeaux) : nullptr;
}

void zip_stat_init(zip_stat_t* st)
{
    // The zeroed structure has no bit set in its valid mask, so no field reads as filled in.
    if (disponible())
        bib().stat_init(st);
    else
        std::memset(st, 0, sizeof *st);
}

int zip_stat_index(zip_t* archive, zip_uint64_t index, zip_flags_t drapeaux, zip_stat_t* st)
{
    return disponible() ? bib().stat_index(archive, index, drapeaux, st) : -1;
}

zip_file_t* zip_fopen_index(zip_t* archive, zip_uint64_t index, zip_flags_t drapeaux)
{
    return disponible() ? bib().fopen_index(archive, index, drapeaux) : nullptr;
}

zip_int64_t zip_fread(zip_file_t* f, void* tampon, zip_uint64_t n)
{
    // -1 is distinct from 0, which means the end of the entry, so a read loop must stop on both.
    return disponible() ? bib().fread(f, tampon, n) : -1;
}

int zip_fclose(zip_file_t* f)
{
    return disponible() ? bib().fclose(f) : -1;
}

zip_int64_t zip_file_add(zip_t* archive, const char* nom, zip_source_t* source, zip_flags_t drapeaux)
{
    // A negative result means the archive did not take the source, and the caller still has to
    // release it.
    return disponible() ? bib().file_add(archive, nom, source, drapeaux) : -1;
}

zip_int64_t zip_dir_add(zip_t* archive, const char* nom, zip_flags_t drapeaux)
{
    return disponible() ? bib().dir_add(archive, nom, drapeaux) : -1;
}

void zip_error_init(zip_error_t* e)
{
    // Zeroing gives the caller a defined error object, with code 0, even when nothing filled it.
    if (disponible())
        bib().error_init(e);
    else
        std::memset(e, 0, sizeof *e);
}

void zip_error_fini(zip_error_t* e)
{
    if (disponible()) bib().error_fini(e);
}

zip_source_t* zip_source_buffer(zip_t* archive, const void* donnees, zip_uint64_t n, int liberer)
{
    // When liberer is not zero the library frees donnees once it has the source; on the null path
    // here nothing touches the buffer, which stays the caller's.
    return disponible() ? bib().source_buffer(archive, donnees, n, liberer) : nullptr;
}

zip_source_t* zip_source_buffer_create(const void* donnees, zip_uint64_t n, int liberer, zip_error_t* e)
{
    return disponible() ? bib().source_buffer_create(donnees, n, liberer, e) : nullptr;
}

void zip_source_keep(zip_source_t* source)
{
    // Adds a reference, so that the source outlives the archive that consumes it; each one is
    // balanced by a zip_source_free.
    if (disponible()) bib().source_keep(source);
}

void zip_source_free(zip_source_t* source)
{
    if (disponible()) bib().source_free(source);
}

int zip_source_stat(zip_source_t* source, zip_stat_t* st)
{
    return disponible() ? bib().source_stat(source, st) : -1;
}

int zip_source_open(zip_source_t* source)
{
    return disponible() ? bib().source_open(source) : -1;
}

zip_int64_t zip_source_read(zip_source_t* source, void* tampon, zip_uint64_t n)
{
    // Needs a source opened by zip_source_open, and returns the number of bytes read, which may be
    // less than n.
    return disponible() ? bib().source_read(source, tampon, n) : -1;
}

int zip_source_close(zip_source_t* source)
{
    return disponible() ? bib().source_close(source) : -1;
}

} // namespace zipd
