#include "fuzz/cibles/environnement.h"
#include "core/projet.h"

#include "core/colonnes.h"
#include "core/constantes.h"
#include "core/langue.h"
#include "core/legende.h"
#include "core/parametres.h"
#include "core/reglages_fenetres.h"
#include "core/selection.h"
#include "core/tableau.h"
#include "io/lecture_fichiers.h"
#include "io/projet_vrn.h"
#include "platform/dossiers.h"
#include "platform/fichier_texte.h"
#include "platform/invite.h"
#include "platform/separateur.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Answers no to everything and keeps nothing: a recording prompt would grow
// with every input of a long run.
class InviteMuette : public Invite {
public:
    QChar message_dlg(const QString&, const QString&, const QString&, const QString&, const QString&) override
    {
        return QLatin1Char('E');
    }
    bool confirmer(const QString&) override { return false; }
    void afficher(const QString&) override {}
    QString fichier_a_ouvrir(const QString&, const QString&, const QString&) override { return {}; }
    QString fichier_a_enregistrer(const QString&, const QString&, const QString&) override { return {}; }
};

// The French texts straight from the message tables: a message with its
// arguments must read as the user reads it, and the shipped language files
// are not built here.
QStringList messages_francais()
{
    QStringList m;
    const QDir dossier(QStringLiteral(VELLARIN_TABLES_LANGUE));
    for (const QString& nom : dossier.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name)) {
        const LectureTexte lu = lire_fichier_texte(dossier.filePath(nom));
        for (const QString& ligne : decouper_lignes(lu.texte)) {
            const QStringList champs = ligne.split(QLatin1Char('\t'));
            bool ok = false;
            const int n = champs.value(0).toInt(&ok);
            if (!ok || n < 1 || n > 100000 || champs.size() < 3) continue;
            if (m.size() <= n) m.resize(n + 1);
            m[n] = champs[2];
        }
    }
    if (m.isEmpty()) m.append(QString());
    m[0] = QStringLiteral(" ");
    return m;
}

// Qt's own warnings (a missing argument of a text, a file that does not open)
// are expected from damaged inputs and would only slow the run down.
void messages_qt(QtMsgType type, const QMessageLogContext&, const QString& texte)
{
    if (type == QtFatalMsg) qt_assert(qPrintable(texte), "", 0);
}

struct Etat {
    std::optional<QTemporaryDir> dossier;
    QString chemin_dossier;
    InviteMuette invite;
    QStringList francais;
};

Etat& etat()
{
    static Etat e;
    return e;
}

} // namespace

void preparer_fuzz()
{
    static const bool fait = [] {
        qInstallMessageHandler(messages_qt);
        Etat& e = etat();
        // Saves sync their file: in memory that costs nothing.
        if (QDir(QStringLiteral("/dev/shm")).exists())
            e.dossier.emplace(QStringLiteral("/dev/shm/vellarin_fuzz-XXXXXX"));
        else
            e.dossier.emplace();
        definir_invite(&e.invite);
        definir_rep_programme(e.dossier->path());
        e.chemin_dossier = rep_programme();
        definir_rep_donnees_livrees(e.dossier->path());
        etat_programme().fichier_parametre = chemin_fichier_parametre();
        definir_separateur_decimal(QLatin1Char('.'));
        e.francais = messages_francais();
        etat_programme().liste_messages = e.francais;
        initialiser_constantes(e.dossier->path(), 25);
        return true;
    }();
    (void)fait;
    etat_programme().liste_messages = etat().francais;
    etat_programme().langue_avec_numeros = false;
}

void table_neuve_fuzz()
{
    etat_programme().arret_demande = false;
    etat_programme().ajout_colonne_auto = false;
    projet().ligne_entetes_feuille = 0;
    projet().donnees_modifiees = false;
    reglages_fenetres().garder_marques_xy = false;
    liens_lecture().calcul_apres_lecture = nullptr;
    liens_lecture().import_texte = nullptr;
    // No extra columns: a fresh table and legend, as at start.
    initialisation_tableau(projet(), QString());
    complement_initialisation(projet());
}

void reglages_neufs_fuzz()
{
    reglages_fenetres().reinitialiser();
    for (EauSelection& e : projet().eaux_stiff)
        e = EauSelection{};
    projet().nb_eaux_stiff = 0;
    for (EauSelection& e : projet().eaux_schoeller)
        e = EauSelection{};
    projet().nb_eaux_schoeller = 0;
}

QString dossier_fuzz()
{
    // Made once: every input writes its files there.
    return etat().chemin_dossier;
}

QString fichier_fuzz(const QString& nom, const uint8_t* data, size_t size)
{
    // Written straight through the system: this is no part of the program, and
    // a file object per input cost more than the write.
    const QString chemin = dossier_fuzz() + nom;
    const int fd =
        ::open(QFile::encodeName(chemin).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return chemin;
    for (size_t fait = 0; fait < size;) {
        const ssize_t n = ::write(fd, data + fait, size - fait);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        fait += static_cast<size_t>(n);
    }
    ::close(fd);
    return chemin;
}

int choix_en_tete(const uint8_t*& data, size_t& size)
{
    if (size == 0 || data[0] >= 0x20 || data[0] == '\t' || data[0] == '\n' || data[0] == '\r') return -1;
    const int choix = data[0];
    ++data;
    --size;
    return choix;
}
