#include "fuzz/cibles/environnement.h"

#include "io/classeur_interne.h"

#include <vector>

// The small parts of an .xlsx, fed without their archive: the bytes are read
// as shared strings, as styles, as relations and as the workbook (whose
// sheets find their parts through those relations and three usual ones).
int fuzz_xlsx_parties(const uint8_t* data, size_t size)
{
    preparer_fuzz();
    using namespace classeur;
    const QByteArray octets = octets_fuzz(data, size);
    QStringList chaines;
    lire_chaines(octets, QStringLiteral("xl/sharedStrings.xml"), chaines);
    std::vector<bool> dates;
    lire_styles(octets, QStringLiteral("xl/styles.xml"), dates);
    QHash<QString, RelationXlsx> relations;
    const QString type =
        QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet");
    for (int i = 1; i <= 3; ++i) {
        const QString id = QStringLiteral("rId%1").arg(i);
        relations.insert(id, {id, type, QStringLiteral("xl/worksheets/sheet%1.xml").arg(i)});
    }
    for (const RelationXlsx& r : lire_relations(octets, QStringLiteral("xl/")))
        relations.insert(r.id, r);
    PartiesXlsx p;
    lire_classeur_xlsx(octets, relations, p);
    return 0;
}
