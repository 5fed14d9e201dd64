#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// What every fuzz target shares: the process is set up once as the program
// is after its start (a program folder of its own, the French messages, the
// built-in constants, a prompt that answers nothing and keeps nothing), and
// every input starts from a fresh table, so that an input read alone behaves
// as it did among the others.

// Once per process; every target calls it first.
void preparer_fuzz();
// The analysis table and the group legend as a start leaves them.
void table_neuve_fuzz();
// The same for the diagram windows' settings a project file carries.
void reglages_neufs_fuzz();
// The program folder of this process, with its trailing "/".
QString dossier_fuzz();
// The bytes as a file of the program folder (replaced at each input); its path.
QString fichier_fuzz(const QString& nom, const uint8_t* data, size_t size);
// Targets that take options read them from a leading byte below 0x20 (TAB,
// LF and CR excepted), which no text file begins with: a seed file is read
// whole with the default options. choix: that byte, or -1 when none.
int choix_en_tete(const uint8_t*& data, size_t& size);
// The bytes without a copy; valid while data is.
inline QByteArray octets_fuzz(const uint8_t* data, size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}
