/*
 * Starts external programs, either waiting for their end or leaving them detached, and finds
 * running ones by scanning /proc. Both ways of starting enter the process in one registry, guarded
 * by a mutex, as a pair of process id and start time. A search by name reads only /proc and so
 * sees processes of any origin; the registry is consulted just before a signal is sent. An entry
 * leaves the registry when the waited-for program has ended or when tuer_processus has dealt with
 * it.
 */
#include "platform/processus.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <mutex>
#include <optional>
#include <vector>

namespace {

// A process id alone may be reused once the process is gone: its start time
// (in clock ticks since boot) tells our process from a later one.
struct Lance {
    qint64 pid;
    quint64 debut;
};

struct Registre {
    std::mutex verrou;
    std::vector<Lance> lances;
};

Registre& registre()
{
    static Registre r;
    return r;
}

QByteArray lire_proc(qint64 pid, const char* fichier)
{
    QFile f(QStringLiteral("/proc/%1/").arg(pid) + QLatin1String(fichier));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

struct EtatProc {
    char etat = '?';
    quint64 debut = 0;
};

// /proc/<pid>/stat: the name lies between the first "(" and the last ")";
// the state is the first field after it and the start time the 20th.
std::optional<EtatProc> etat_proc(qint64 pid)
{
    const QByteArray stat = lire_proc(pid, "stat");
    const qsizetype p = stat.lastIndexOf(')');
    if (p < 0) return std::nullopt;
    // Searching for the last ")" copes with a name that holds one: in "7 (a) b) S 1 ..." the text
    // kept starts at "S", two characters further on, so index 0 is the state and index 19 the
    // start time.
    const QList<QByteArray> champs = stat.mid(p + 2).split(' ');
    if (champs.size() < 20 || champs.at(0).isEmpty()) return std::nullopt;
    return EtatProc{champs.at(0).at(0), champs.at(19).toULongLong()};
}

bool vivant(const EtatProc& e)
{
    // A zombie has ended but keeps its /proc entry until its parent collects it; counting it as
    // alive would make termine_dans wait for nothing.
    return e.etat != 'Z' && e.etat != 'X';
}

// The executable's name as the user knows it: base name, no extension, upper-cased.
QString nom_normalise(const QString& nom)
{
    QString n = QFileInfo(nom).fileName();
    const qsizetype point = n.lastIndexOf(QLatin1Char('.'));
    // A dot in first place is not an extension: "calc.exe" gives "CALC", while ".outil" stays
    // ".OUTIL".
    if (point > 0) n.truncate(point);
    return n.toUpper();
}

QString nom_processus(qint64 pid)
{
    QString comm = QString::fromLocal8Bit(lire_proc(pid, "comm")).trimmed();
    // The kernel keeps only 15 characters of the name; the command line has it whole.
    if (comm.size() >= 15) {
        const QByteArray ligne = lire_proc(pid, "cmdline");
        const QString arg0 = QFileInfo(QString::fromLocal8Bit(ligne.left(ligne.indexOf('\0')))).fileName();
        // The first argument is whatever the launcher chose to pass, so it replaces the short name
        // only when it extends it.
        if (arg0.startsWith(comm)) comm = arg0;
    }
    return comm;
}

std::vector<qint64> pids_nommes(const QString& nom)
{
    std::vector<qint64> r;
    const QString cherche = nom_normalise(nom);
    if (cherche.isEmpty()) return r;
    const QStringList entrees = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& e : entrees) {
        bool ok = false;
        const qint64 pid = e.toLongLong(&ok);
        if (!ok) continue;
        const auto etat = etat_proc(pid);
        // A process may vanish between the listing and this read; it then has no state and is
        // skipped.
        if (etat && vivant(*etat) && nom_normalise(nom_processus(pid)) == cherche) r.push_back(pid);
    }
    return r;
}

void enregistrer(qint64 pid)
{
    const auto etat = etat_proc(pid);
    Registre& reg = registre();
    std::lock_guard garde(reg.verrou);
    reg.lances.push_back({pid, etat ? etat->debut : 0});
}

void oublier(qint64 pid)
{
    Registre& reg = registre();
    std::lock_guard garde(reg.verrou);
    std::erase_if(reg.lances, [pid](const Lance& l) { return l.pid == pid; });
}

bool est_a_nous(qint64 pid)
{
    const auto etat = etat_proc(pid);
    if (!etat) return false;
    Registre& reg = registre();
    std::lock_guard garde(reg.verrou);
    for (const Lance& l : reg.lances)
        if (l.pid == pid && l.debut == etat->debut) return true;
    return false;
}

bool termine_dans(qint64 pid, int ms)
{
    QElapsedTimer t;
    t.start();
    // The state is checked at least once, even with ms at 0, then about every 20 ms.
    do {
        const auto etat = etat_proc(pid);
        if (!etat || !vivant(*etat)) return true;
        QThread::msleep(20);
    } while (t.elapsed() < ms);
    return false;
}

constexpr qsizetype sortie_max = 64 * 1024;

void garder_sortie(QProcess& p, QByteArray& sortie)
{
    sortie += p.readAll();
    // Drops the oldest bytes: at 70000 bytes, the first 4464 go and the last 65536 stay.
    if (sortie.size() > sortie_max) sortie.remove(0, sortie.size() - sortie_max);
}

} // namespace

ResultatExecution execute_et_attend(const QString& programme, const QStringList& arguments,
                                    const QString& dossier, const std::function<bool()>& arreter,
                                    int delai_ms)
{
    ResultatExecution r;
    QProcess p;
    p.setProgram(programme);
    p.setArguments(arguments);
    if (!dossier.isEmpty()) p.setWorkingDirectory(dossier);
    // Read as it comes, so that a talkative program never blocks on a full pipe.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QIODevice::ReadOnly);
    if (!p.waitForStarted()) {
        r.erreur = p.errorString();
        return r;
    }
    r.demarre = true;
    const qint64 pid = p.processId();
    enregistrer(pid);

    QElapsedTimer chrono;
    chrono.start();
    // Each turn waits at most 50 ms, which sets how often output is drained and the stop
    // conditions are tested. waitForFinished also returns false for a process that has already
    // ended, hence the test of the state.
    while (!p.waitForFinished(50) && p.state() != QProcess::NotRunning) {
        garder_sortie(p, r.sortie);
        if (arreter && arreter()) {
            r.annule = true;
            break;
        }
        if (delai_ms >= 0 && chrono.elapsed() >= delai_ms) {
            r.delai_depasse = true;
            break;
        }
    }
    if (r.annule || r.delai_depasse) {
        p.kill();
        p.waitForFinished();
        r.erreur = r.annule ? QStringLiteral("arrêté à la demande") : QStringLiteral("délai dépassé");
    } else if (p.exitStatus() == QProcess::NormalExit) {
        // A non-zero exit code still counts as a normal end; after a crash, termine stays false
        // and code_sortie stays -1.
        r.termine = true;
        r.code_sortie = p.exitCode();
    } else {
        r.erreur = p.errorString();
    }
    // Collects what arrived after the last turn of the loop, or all of it when the program ended
    // within the first wait.
    garder_sortie(p, r.sortie);
    oublier(pid);
    return r;
}

qint64 lancer_detache(const QString& programme, const QStringList& arguments, const QString& dossier)
{
    QProcess p;
    p.setProgram(programme);
    p.setArguments(arguments);
    if (!dossier.isEmpty()) p.setWorkingDirectory(dossier);
    qint64 pid = 0;
    if (!p.startDetached(&pid) || pid <= 0) return 0;
    enregistrer(pid);
    return pid;
}

int nb_processus(const QString& nom)
{
    return int(pids_nommes(nom).size());
}

bool tuer_processus(const QString& nom, bool tuer)
{
    const std::vector<qint64> pids = pids_nommes(nom);
    if (pids.empty()) return false;
    if (!tuer) return true;
    for (qint64 pid : pids) {
        if (!est_a_nous(pid)) continue;
        ::kill(pid_t(pid), SIGTERM);
        // The process gets about half a second to close by itself after SIGTERM before it is
        // killed outright.
        if (!termine_dans(pid, 500)) ::kill(pid_t(pid), SIGKILL);
        oublier(pid);
        break;
    }
    // True means that the name was found running, even if no process was ours to end.
    return true;
}
