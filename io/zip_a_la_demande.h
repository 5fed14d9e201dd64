#pragma once

// The zip library (workbooks .xlsx and .ods), loaded the first time a
// workbook is opened or written rather than at every start: it brings a
// cryptography library whose loading would cost every run of the program,
// and of its console tools, more than a small project's whole reading.
//
// The functions below are the library's, under the same names and with the
// same contracts, in the namespace zipd. Where the library cannot be loaded,
// each answers as the library does for a file it cannot use (a null archive,
// -1...), so that callers report it as an unreadable or unwritable workbook.

#include <zip.h>

namespace zipd {

// False when the library could not be loaded (then every call fails).
bool disponible();

zip_t* zip_open(const char* chemin, int drapeaux, int* erreur);
zip_t* zip_open_from_source(zip_source_t* source, int drapeaux, zip_error_t* erreur);
int zip_close(zip_t* archive);
void zip_discard(zip_t* archive);

zip_int64_t zip_name_locate(zip_t* archive, const char* nom, zip_flags_t drapeaux);
zip_int64_t zip_get_num_entries(zip_t* archive, zip_flags_t drapeaux);
const char* zip_get_name(zip_t* archive, zip_uint64_t index, zip_flags_t drapeaux);
void zip_stat_init(zip_stat_t* st);
int zip_stat_index(zip_t* archive, zip_uint64_t index, zip_flags_t drapeaux, zip_stat_t* st);
zip_file_t* zip_fopen_index(zip_t* archive, zip_uint64_t index, zip_flags_t drapeaux);
zip_int64_t zip_fread(zip_file_t* f, void* tampon, zip_uint64_t n);
int zip_fclose(zip_file_t* f);

zip_int64_t zip_file_add(zip_t* archive, const char* nom, zip_source_t* source, zip_flags_t drapeaux);
zip_int64_t zip_dir_add(zip_t* archive, const char* nom, zip_flags_t drapeaux);

void zip_error_init(zip_error_t* e);
void zip_error_fini(zip_error_t* e);
zip_source_t* zip_source_buffer(zip_t* archive, const void* donnees, zip_uint64_t n, int liberer);
zip_source_t* zip_source_buffer_create(const void* donnees, zip_uint64_t n, int liberer, zip_error_t* e);
void zip_source_keep(zip_source_t* source);
void zip_source_free(zip_source_t* source);
int zip_source_stat(zip_source_t* source, zip_stat_t* st);
int zip_source_open(zip_source_t* source);
zip_int64_t zip_source_read(zip_source_t* source, void* tampon, zip_uint64_t n);
int zip_source_close(zip_source_t* source);

} // namespace zipd
