// Placeholder bodies until the constants land; replaced by constantes.cpp.
#include "core/constantes.h"

Constantes& constantes()
{
    // Built on the first call and then shared, so a change made through the returned reference is
    // seen by later callers.
    static Constantes c;
    return c;
}

void initialiser_constantes(const QString&, double) {}
double calcul_log_K(int, double) { return 0; }
// -1 is the declared answer for an absent key.
int ligne_constante(QStringView) { return -1; }
double log_K_cle(QStringView, double) { return 0; }
void calcul_tous_les_KT(double) {}
void lire_cond_specifique() {}
bool contient_tabulation(const QString&) { return false; }
void traite_wateq4f_tab(const QString&) {}
void traite_wateq4f_espace(const QString&) {}
void lire_wateq4f_comma(const QString&) {}
