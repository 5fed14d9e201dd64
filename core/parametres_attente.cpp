// Placeholder bodies until the parameter file lands; replaced by parametres.cpp.
#include "core/parametres.h"

#include <QDir>

QString fichier_parametre;
std::array<QString, 6> fichiers_recents;

// The third argument comes back unchanged, so a caller runs on the default it supplied.
QString lire_variable(const QString&, const QString&, const QString& defaut) { return defaut; }
QString ecrire_variable(const QString&, const QString&, const QString&) { return {}; }
QString lire_variable_existante(const QString&, const QString&) { return {}; }
bool ecrire_ligne_fichier(const QString&, const QString&) { return false; }
QString lire_ligne_fichier(const QString&) { return {}; }
QString lire_ligne_n(const QString&, int) { return {}; }
void ajouter_fichier_recent(const QString&, const QString&) {}
void lire_fichiers_recents(const QString&) {}
QString raccourcir_chemin(const QString& chemin, int) { return chemin; }
// The slash is added so that a bare file name can be appended directly.
QString repertoire_temp() { return QDir::tempPath() + QLatin1Char('/'); }
// Both bounds come back as -1, overwriting what the caller had put in them.
void bloc_memo6(const QStringList&, const QString&, int& debut, int& fin) { debut = fin = -1; }
