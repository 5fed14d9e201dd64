#include "platform/processus_serveur.h"

#include <QFile>

#include <csignal>
#include <cstring>
#include <ctime>

#include <chrono>
#include <climits>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Horloge = std::chrono::steady_clock;

int restant_ms(Horloge::time_point fin)
{
    const long long r = std::chrono::duration_cast<std::chrono::milliseconds>(fin - Horloge::now()).count();
    return r <= 0 ? 0 : static_cast<int>(std::min<long long>(r, INT_MAX));
}

// The events of fd before fin, 0 when none came; a signal does not cut the wait short.
short attendre(int fd, short evenements, Horloge::time_point fin)
{
    for (;;) {
        pollfd p{fd, evenements, 0};
        const int n = ::poll(&p, 1, restant_ms(fin));
        if (n > 0) return p.revents;
        if (n == 0) return 0;
        if (errno != EINTR) return POLLERR;
    }
}

// What a helper stopped at the deadline may still need: its child's output
// can be large, and a loaded machine slow to pass it on.
int marge_ms(int delai_ms)
{
    return 1000 + delai_ms / 4;
}

constexpr qsizetype longueur_max_requete = 1 << 16;

bool ecrire_tout(int fd, const char* p, size_t n)
{
    while (n > 0) {
        const ssize_t e = ::write(fd, p, n);
        if (e < 0 && errno == EINTR) continue;
        if (e <= 0) return false;
        p += e;
        n -= static_cast<size_t>(e);
    }
    return true;
}

bool ecrire_tout(int fd, const QByteArray& b)
{
    return ecrire_tout(fd, b.constData(), static_cast<size_t>(b.size()));
}

pid_t attendre_fin(pid_t pid, int* statut)
{
    pid_t r;
    while ((r = ::waitpid(pid, statut, 0)) < 0 && errno == EINTR) {
    }
    return r;
}

} // namespace

// ---- the program's side

ProcessusServeur::~ProcessusServeur()
{
    arreter();
}

qint64 ProcessusServeur::pid() const
{
    const std::lock_guard<std::mutex> l(verrou_);
    return pid_;
}

void ProcessusServeur::arreter()
{
    const std::lock_guard<std::mutex> l(verrou_);
    arreter_verrouille();
}

void ProcessusServeur::arreter_verrouille()
{
    if (pid_ == 0) return;
    // Its input closed, the helper ends by itself and stops its child; a
    // helper that does not is killed. Either way it is waited for, and
    // whatever it left behind in its process group goes with it.
    ::close(fd_);
    fd_ = -1;
    const auto fin = Horloge::now() + std::chrono::seconds(2);
    for (;;) {
        siginfo_t info{};
        const int r = ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT);
        if ((r == 0 && info.si_pid != 0) || (r < 0 && errno != EINTR) || Horloge::now() >= fin) break;
        const timespec pause{0, 1000000};
        ::nanosleep(&pause, nullptr);
    }
    ::kill(-pid_, SIGKILL);
    attendre_fin(pid_, nullptr);
    pid_ = 0;
}

bool ProcessusServeur::demarrer(const QString& programme, const QStringList& arguments, QString& erreur)
{
    int s[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, s) != 0) {
        erreur = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    std::vector<QByteArray> args{QFile::encodeName(programme)};
    for (const QString& a : arguments)
        args.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, s[1], 0);
    posix_spawn_file_actions_adddup2(&actions, s[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // A group of its own, so that it and all it starts can be killed together;
    // no signal the program blocks or ignores carries over.
    posix_spawnattr_t attributs;
    posix_spawnattr_init(&attributs);
    posix_spawnattr_setflags(&attributs,
                             POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawnattr_setpgroup(&attributs, 0);
    sigset_t aucun, tous;
    sigemptyset(&aucun);
    sigfillset(&tous);
    posix_spawnattr_setsigmask(&attributs, &aucun);
    posix_spawnattr_setsigdefault(&attributs, &tous);
    pid_t pid = 0;
    const int e = posix_spawn(&pid, argv[0], &actions, &attributs, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributs);
    ::close(s[1]);
    if (e != 0) {
        ::close(s[0]);
        erreur = QString::fromLocal8Bit(std::strerror(e));
        return false;
    }
    pid_ = pid;
    fd_ = s[0];
    programme_ = programme;
    arguments_ = arguments;
    return true;
}

bool ProcessusServeur::demander(const QString& programme, const QStringList& arguments,
                                const QByteArray& requete, int delai_ms, qsizetype taille_max,
                                Reponse& reponse)
{
    const std::lock_guard<std::mutex> l(verrou_);
    reponse = Reponse{};
    if (requete.contains('\n')) {
        reponse.erreur = QStringLiteral("request on more than one line");
        return false;
    }
    const auto fin = Horloge::now() + std::chrono::milliseconds(delai_ms + marge_ms(delai_ms));
    // A helper that died or spoke out of turn since its last reply is
    // replaced before the request: the request is not to blame for it.
    if (pid_ != 0 && (programme != programme_ || arguments != arguments_ || attendre(fd_, POLLIN, {}) != 0))
        arreter_verrouille();
    if (pid_ == 0 && !demarrer(programme, arguments, reponse.erreur)) {
        reponse.non_demarre = true;
        return false;
    }
    const auto echec = [&](const char* pourquoi) {
        // No second chance: the helper is killed, not asked to stop.
        ::kill(-pid_, SIGKILL);
        arreter_verrouille();
        reponse.sortie.clear();
        reponse.erreur = QString::fromLatin1(pourquoi);
        return false;
    };

    const QByteArray ligne = QByteArray::number(delai_ms) + '\t' + requete + '\n';
    for (qsizetype envoye = 0; envoye < ligne.size();) {
        const ssize_t e = ::send(fd_, ligne.constData() + envoye, static_cast<size_t>(ligne.size() - envoye),
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        if (e > 0) {
            envoye += e;
        } else if (e < 0 && errno == EINTR) {
        } else if (e < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!(attendre(fd_, POLLOUT, fin) & POLLOUT)) return echec("the helper takes no request");
        } else {
            return echec("the helper takes no request");
        }
    }

    // The header, then exactly the size it gives: nothing may follow.
    QByteArray recu;
    qsizetype debut = -1, taille = 0;
    int etat = 0;
    for (;;) {
        const qsizetype attendu = debut < 0 ? 64 : debut + taille - recu.size();
        if (debut >= 0 && attendu == 0) break;
        const short ev = attendre(fd_, POLLIN, fin);
        if (ev == 0) return echec("the helper answered late");
        const qsizetype avant = recu.size();
        recu.resize(avant + std::min<qsizetype>(attendu, 1 << 20));
        const ssize_t n =
            ::recv(fd_, recu.data() + avant, static_cast<size_t>(recu.size() - avant), MSG_DONTWAIT);
        recu.resize(avant + std::max<ssize_t>(n, 0));
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (n <= 0) return echec("the helper ended without a whole reply");
        if (debut >= 0) continue;
        const qsizetype lf = recu.indexOf('\n');
        if (lf < 0) {
            if (recu.size() >= 64) return echec("malformed reply");
            continue;
        }
        const QList<QByteArray> champs = recu.left(lf).split('\t');
        bool ok_etat = false, ok_taille = false;
        if (champs.size() == 2) {
            etat = champs[0].toInt(&ok_etat);
            taille = champs[1].toLongLong(&ok_taille);
        }
        if (!ok_etat || !ok_taille || taille < 0 || taille > taille_max) return echec("malformed reply");
        debut = lf + 1;
        if (recu.size() > debut + taille) return echec("malformed reply");
    }
    reponse.etat = etat;
    reponse.sortie = recu.sliced(debut);
    return true;
}

// ---- the helper's side

namespace {

using Traitement = std::function<QByteArray(const QByteArray&)>;

// The child that reads: one request line in, "<size> LF <bytes>" out, until
// its input closes.
[[noreturn]] void boucle_fils(const Traitement& traiter, int entree, int sortie, pid_t parent,
                              unsigned long long memoire_max)
{
    // The child does not outlive the helper, whatever ends it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(126);
    // The helper's input and output are the program's socket: a library
    // that prints would break the replies.
    const int nul = ::open("/dev/null", O_RDWR);
    ::dup2(nul, 0);
    ::dup2(nul, 1);
    if (nul > 1) ::close(nul);
    if (memoire_max != 0) {
        const rlimit limite{memoire_max, memoire_max};
        ::setrlimit(RLIMIT_AS, &limite);
    }
    QByteArray tampon;
    for (;;) {
        qsizetype lf;
        while ((lf = tampon.indexOf('\n')) < 0) {
            char b[4096];
            const ssize_t n = ::read(entree, b, sizeof b);
            if (n < 0 && errno == EINTR) continue;
            // No exit handlers: what they would check or flush is the helper's.
            if (n <= 0) ::_exit(0);
            tampon.append(b, n);
        }
        const QByteArray ligne = tampon.left(lf);
        tampon.remove(0, lf + 1);
        const qsizetype tab = ligne.indexOf('\t');
        // Busy past its time even if the helper failed to stop it.
        ::alarm(static_cast<unsigned>(ligne.left(tab).toInt() / 1000 + 2));
        const QByteArray s = traiter(ligne.sliced(tab + 1));
        ::alarm(0);
        if (!ecrire_tout(sortie, QByteArray::number(s.size()) + '\n') || !ecrire_tout(sortie, s)) ::_exit(1);
    }
}

class Lecteurs {
public:
    Lecteurs(const Traitement& traiter, unsigned long long memoire_max, qsizetype taille_max,
             int requetes_par_fils)
        : traiter_(traiter), memoire_max_(memoire_max), taille_max_(taille_max),
          requetes_par_fils_(std::max(1, requetes_par_fils))
    {
    }
    ~Lecteurs() { retirer(); }

    // Answers ligne ("<time limit> TAB <request>") in a child; false when the
    // program closed the helper's input meanwhile.
    bool executer(const QByteArray& ligne, int delai_ms, int& etat, QByteArray& sortie)
    {
        sortie.clear();
        const auto fin = Horloge::now() + std::chrono::milliseconds(delai_ms);
        // A child that died while idle is replaced: this request is not to blame.
        if (pid_ != 0 && attendre(reponses_, POLLIN, {}) != 0) arreter();
        if (pid_ == 0 && !lancer()) {
            etat = serveur_fils::etat_fils_perdu;
            return true;
        }
        if (!ecrire_tout(requetes_, ligne + '\n')) {
            etat = arreter();
            return true;
        }
        qsizetype debut = -1, taille = 0;
        for (;;) {
            if (debut >= 0 && sortie.size() == debut + taille) break;
            pollfd f[2] = {{reponses_, POLLIN, 0}, {0, POLLRDHUP, 0}};
            const int n = ::poll(f, 2, restant_ms(fin));
            if (n < 0 && errno == EINTR) continue;
            if (n == 0) {
                arreter(true);
                etat = serveur_fils::etat_delai_depasse;
                return true;
            }
            if (n < 0 || (f[1].revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL))) {
                arreter(true);
                return false;
            }
            if (f[0].revents == 0) continue;
            char tampon[65536];
            const qsizetype voulu =
                debut < 0 ? 32 : std::min<qsizetype>(sizeof tampon, debut + taille - sortie.size());
            const ssize_t lu = ::read(reponses_, tampon, static_cast<size_t>(voulu));
            if (lu < 0 && errno == EINTR) continue;
            if (lu <= 0) {
                // Ended before its whole reply: crashed, killed or failed.
                sortie.clear();
                etat = arreter();
                return true;
            }
            sortie.append(tampon, lu);
            if (debut < 0) {
                const qsizetype nl = sortie.indexOf('\n');
                bool ok = nl > 0;
                if (ok) taille = sortie.left(nl).toLongLong(&ok);
                if (nl < 0 && sortie.size() < 32) continue;
                if (!ok || taille < 0 || taille > taille_max_) {
                    arreter(true);
                    etat = taille > taille_max_ ? serveur_fils::etat_sortie_demesuree
                                                : serveur_fils::etat_fils_perdu;
                    sortie.clear();
                    return true;
                }
                debut = nl + 1;
            }
        }
        sortie.remove(0, debut);
        etat = 0;
        if (++servies_ >= requetes_par_fils_) retirer();
        return true;
    }

private:
    bool lancer()
    {
        int r[2], s[2];
        if (::pipe2(r, O_CLOEXEC) != 0) return false;
        if (::pipe2(s, O_CLOEXEC) != 0) {
            ::close(r[0]);
            ::close(r[1]);
            return false;
        }
        const pid_t parent = ::getpid();
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(r[1]);
            ::close(s[0]);
            boucle_fils(traiter_, r[0], s[1], parent, memoire_max_);
        }
        ::close(r[0]);
        ::close(s[1]);
        if (pid < 0) {
            ::close(r[1]);
            ::close(s[0]);
            return false;
        }
        pid_ = pid;
        requetes_ = r[1];
        reponses_ = s[0];
        servies_ = 0;
        return true;
    }

    // The child's state once ended (killed first when tuer), as in a reply.
    int arreter(bool tuer = false)
    {
        if (tuer) ::kill(pid_, SIGKILL);
        ::close(requetes_);
        ::close(reponses_);
        int statut = 0;
        const bool attendu = attendre_fin(pid_, &statut) == pid_;
        pid_ = 0;
        if (!attendu) return serveur_fils::etat_fils_perdu;
        if (WIFSIGNALED(statut)) return 128 + WTERMSIG(statut);
        return WEXITSTATUS(statut) != 0 ? WEXITSTATUS(statut) : serveur_fils::etat_fils_perdu;
    }

    // Its input closed, an idle child ends.
    void retirer()
    {
        if (pid_ != 0) arreter();
    }

    const Traitement& traiter_;
    const unsigned long long memoire_max_;
    const qsizetype taille_max_;
    const int requetes_par_fils_;
    pid_t pid_ = 0;
    int requetes_ = -1, reponses_ = -1;
    int servies_ = 0;
};

} // namespace

int servir_requetes(const std::function<QByteArray(const QByteArray& requete)>& traiter,
                    unsigned long long memoire_max, qsizetype taille_max, int requetes_par_fils)
{
    // A program or a child gone away is seen at the next read, not as a signal.
    std::signal(SIGPIPE, SIG_IGN);
    Lecteurs lecteurs(traiter, memoire_max, taille_max, requetes_par_fils);
    QByteArray tampon;
    for (;;) {
        qsizetype lf;
        while ((lf = tampon.indexOf('\n')) < 0) {
            if (tampon.size() > longueur_max_requete) return 2;
            char b[4096];
            const ssize_t n = ::read(0, b, sizeof b);
            if (n == 0) return 0; // the program is done
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return 2;
            tampon.append(b, n);
        }
        const QByteArray ligne = tampon.left(lf);
        tampon.remove(0, lf + 1);
        const qsizetype tab = ligne.indexOf('\t');
        bool ok = false;
        const int delai = tab > 0 ? ligne.left(tab).toInt(&ok) : 0;
        if (!ok || delai <= 0) return 2;
        int etat = 0;
        QByteArray sortie;
        if (!lecteurs.executer(ligne, delai, etat, sortie)) return 0;
        const QByteArray entete = QByteArray::number(etat) + '\t' + QByteArray::number(sortie.size()) + '\n';
        if (!ecrire_tout(1, entete) || !ecrire_tout(1, sortie)) return 0;
    }
}
