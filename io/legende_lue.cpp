/*
 * Looks for group names left in column 1 of the legend, below row 0, and blanks them when the user
 * answers 'N'. Without a name there is no question.
 */
#include "io/legende_lue.h"

#include "core/grille.h"
#include "core/langue.h"
#include "platform/invite.h"

bool legende_nommee(const Grille& legende)
{
    // A name of blanks alone counts as none.
    for (int r = 1; r < legende.RowCount(); ++r)
        if (!legende.Cells(1, r).trimmed().isEmpty()) return true;
    return false;
}

void legende_sans_noms_lus(Grille& legende)
{
    if (!legende_nommee(legende)) return;
    // Escape keeps them: nothing is lost by not answering.
    if (invite().message_dlg(ww(1377), QStringLiteral("ON"), QStringLiteral("\r\r") + ww(2270), ww(2271),
                             ww(2272)) != QLatin1Char('N'))
        return;
    for (int r = 1; r < legende.RowCount(); ++r)
        legende.setCells(1, r, QString());
}
