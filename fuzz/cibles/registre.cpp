/*
 * Gathers the fuzz functions into one constant table that pairs each with a text name, and gives
 * access to it as a whole or by name. The functions are only declared here, so an entry whose
 * function is defined nowhere is reported when the program is linked. The libFuzzer entry and the
 * replay tool both reach a function through the lookup by name.
 */
#include "fuzz/cibles/registre.h"

#include <iterator>

// One declaration and one table line per target. The build reads the table's
// lines to make one fuzzer per target: keep each entry on its own line.
int fuzz_projet_vrn(const uint8_t* data, size_t size);
int fuzz_fichier_virgules(const uint8_t* data, size_t size);
int fuzz_texte(const uint8_t* data, size_t size);
int fuzz_prn(const uint8_t* data, size_t size);
int fuzz_langue(const uint8_t* data, size_t size);
int fuzz_parametres(const uint8_t* data, size_t size);
int fuzz_ternaire(const uint8_t* data, size_t size);
int fuzz_korjinski(const uint8_t* data, size_t size);
int fuzz_fichiers_annexes(const uint8_t* data, size_t size);
int fuzz_xlsx(const uint8_t* data, size_t size);
int fuzz_xlsx_feuille(const uint8_t* data, size_t size);
int fuzz_xlsx_parties(const uint8_t* data, size_t size);
int fuzz_ods(const uint8_t* data, size_t size);
int fuzz_ods_contenu(const uint8_t* data, size_t size);
int fuzz_xls(const uint8_t* data, size_t size);
int fuzz_xls_sortie(const uint8_t* data, size_t size);
int fuzz_wateq4f(const uint8_t* data, size_t size);
int fuzz_phreeqc(const uint8_t* data, size_t size);

namespace {

const CibleFuzz table[] = {
    {"projet_vrn", &fuzz_projet_vrn},
    {"fichier_virgules", &fuzz_fichier_virgules},
    {"texte", &fuzz_texte},
    {"prn", &fuzz_prn},
    {"langue", &fuzz_langue},
    {"parametres", &fuzz_parametres},
    {"ternaire", &fuzz_ternaire},
    {"korjinski", &fuzz_korjinski},
    {"fichiers_annexes", &fuzz_fichiers_annexes},
    {"xlsx", &fuzz_xlsx},
    {"xlsx_feuille", &fuzz_xlsx_feuille},
    {"xlsx_parties", &fuzz_xlsx_parties},
    {"ods", &fuzz_ods},
    {"ods_contenu", &fuzz_ods_contenu},
    {"xls", &fuzz_xls},
    {"xls_sortie", &fuzz_xls_sortie},
    {"wateq4f", &fuzz_wateq4f},
    {"phreeqc", &fuzz_phreeqc},
};

} // namespace

std::span<const CibleFuzz> cibles_fuzz()
{
    return {std::begin(table), std::end(table)};
}

// Linear search on the whole name, case included; "XLSX" finds nothing. The pointer refers to the
// static table, so it stays valid for the whole run and callers may keep it, as the libFuzzer
// entry does in a static variable.
const CibleFuzz* trouver_cible_fuzz(std::string_view nom)
{
    for (const CibleFuzz& c : table)
        if (nom == c.nom) return &c;
    return nullptr;
}
