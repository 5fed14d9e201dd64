#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>

// A helper program kept running to answer requests one at a time, each
// answered by a child process of its own: a request that makes the child
// crash, hang or run out of memory costs that child, not the helper nor the
// program. Starting a process for every request would cost far more than most
// requests do.
//
// Between the program and the helper (a socket on the helper's standard input
// and output), in text so that a shell script can stand in for the helper:
//   request  <time limit in ms> TAB <request: one line> LF
//   reply    <state> TAB <size> LF <size bytes: what the child wrote>
// state: the child's exit code, 128 + the signal that ended it,
// or one of the states below.

namespace serveur_fils {
constexpr int etat_delai_depasse = -1;
constexpr int etat_sortie_demesuree = -2;
constexpr int etat_fils_perdu = -3; // not started, or ended without a whole reply
} // namespace serveur_fils

// The program's side. Safe to call from several threads: requests go one at a time.
class ProcessusServeur {
public:
    ProcessusServeur() = default;
    ~ProcessusServeur();
    ProcessusServeur(const ProcessusServeur&) = delete;
    ProcessusServeur& operator=(const ProcessusServeur&) = delete;

    struct Reponse {
        int etat = 0;             // as in the reply; meaningful when demander returned true
        QByteArray sortie;        // what the child wrote
        QString erreur;           // why there is no reply, when demander returned false
        bool non_demarre = false; // the helper itself could not be started
    };
    // Sends requete (one line) to programme, started with arguments when no
    // helper of that program runs. False when the helper could not be started,
    // died, answered late (delai_ms and a margin), past taille_max bytes or
    // in a malformed way: that helper is then stopped, and the next request
    // starts a fresh one.
    bool demander(const QString& programme, const QStringList& arguments, const QByteArray& requete,
                  int delai_ms, qsizetype taille_max, Reponse& reponse);
    // Stops the helper, if any, and whatever it started.
    void arreter();
    // Process id of the running helper, 0 when none.
    qint64 pid() const;

private:
    bool demarrer(const QString& programme, const QStringList& arguments, QString& erreur);
    void arreter_verrouille();

    mutable std::mutex verrou_;
    QString programme_;
    QStringList arguments_;
    int pid_ = 0;
    int fd_ = -1;
};

// The helper's side: reads requests on standard input until it closes and
// answers each on standard output with what traiter returns, run in a child
// process limited to the request's time (and, when not 0, to memoire_max
// bytes of address space). A child's output is bounded by taille_max bytes.
// A child answers requetes_par_fils requests at most, and none after one
// that failed: past a file that damaged it silently, a reader would misread
// the next ones. Returns the helper's exit code.
int servir_requetes(const std::function<QByteArray(const QByteArray& requete)>& traiter,
                    unsigned long long memoire_max, qsizetype taille_max, int requetes_par_fils);
