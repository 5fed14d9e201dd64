#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

// A workbook's bytes as a file of the program folder, read as the program
// opens a workbook: the sheet names and the first sheet.
void lire_classeur_fuzz(const QString& nom, const uint8_t* data, size_t size);
