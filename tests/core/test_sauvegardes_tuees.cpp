// Saves killed part-way: a child (sauveur_test) writes a new version of a
// file over the old one and is killed with SIGKILL at instants spread over the
// save; the file must then be byte for byte the old one or the new one. A
// save cut short by a file-size limit must be reported, the old file kept.
#include "chemins_test.h"
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Horloge = std::chrono::steady_clock;

struct Ecrivain {
    const char* nom;
    const char* fichier; // the target's name (some writers have a fixed one)
    int taille;          // analyses, rows or pixels: enough for a save that can be cut
    QStringList cotes;   // files written together with the target (suffixes)
    // The archive stamps its parts with the time of writing: a whole new file
    // may differ from the reference in those bytes only.
    bool horodate = false;
};

void PrintTo(const Ecrivain& e, std::ostream* os)
{
    *os << e.nom;
}

// A child process with its standard output and error on pipes.
class Enfant {
public:
    explicit Enfant(const QStringList& arguments)
    {
        int sortie[2], erreurs[2];
        if (pipe(sortie) != 0 || pipe(erreurs) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, sortie[1], 1);
        posix_spawn_file_actions_adddup2(&actions, erreurs[1], 2);
        posix_spawn_file_actions_addclose(&actions, sortie[0]);
        posix_spawn_file_actions_addclose(&actions, erreurs[0]);
        std::vector<QByteArray> octets{QByteArray(chemins_test::sauveur)};
        for (const QString& a : arguments)
            octets.push_back(a.toUtf8());
        std::vector<char*> argv;
        for (QByteArray& o : octets)
            argv.push_back(o.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(sortie[1]);
        close(erreurs[1]);
        sortie_ = sortie[0];
        erreurs_ = erreurs[0];
    }
    ~Enfant()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (sortie_ >= 0) close(sortie_);
        if (erreurs_ >= 0) close(erreurs_);
    }
    Enfant(const Enfant&) = delete;
    Enfant& operator=(const Enfant&) = delete;

    bool lance() const { return pid_ > 0; }

    // Reads the standard output up to a line; false at its end without it.
    bool attendre(const std::string& ligne)
    {
        for (;;) {
            const std::size_t p = lu_.find(ligne + '\n');
            if (p != std::string::npos) return true;
            if (!lire(sortie_, lu_)) return false;
        }
    }

    // The exit code once the child has finished (-1 when killed).
    int terminer()
    {
        while (lire(sortie_, lu_)) {
        }
        while (lire(erreurs_, erreurs_lues_)) {
        }
        int etat = 0;
        waitpid(pid_, &etat, 0);
        pid_ = -1;
        return WIFEXITED(etat) ? WEXITSTATUS(etat) : -1;
    }

    void tuer()
    {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    const std::string& sortie() const { return lu_; }
    const std::string& erreurs() const { return erreurs_lues_; }

private:
    static bool lire(int fd, std::string& dans)
    {
        char tampon[4096];
        for (;;) {
            const ssize_t n = read(fd, tampon, sizeof tampon);
            if (n > 0) {
                dans.append(tampon, static_cast<std::size_t>(n));
                return true;
            }
            if (n < 0 && errno == EINTR) continue;
            return false;
        }
    }

    pid_t pid_ = -1;
    int sortie_ = -1, erreurs_ = -1;
    std::string lu_, erreurs_lues_;
};

QByteArray contenu(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

void remettre(const QString& chemin, const QByteArray& octets)
{
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(octets), octets.size());
}

class SauvegardeTuee : public testing::TestWithParam<Ecrivain> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(racine.isValid());
        cible = racine.filePath(QString::fromUtf8(GetParam().fichier));
        chemins = {cible};
        for (const QString& s : GetParam().cotes)
            chemins.append(cible + s);
    }

    QStringList arguments(const char* version) const
    {
        return {QString::fromUtf8(GetParam().nom), QString::fromUtf8(version), cible,
                QString::number(GetParam().taille)};
    }

    std::vector<QByteArray> lire_tous() const
    {
        std::vector<QByteArray> v;
        for (const QString& c : chemins)
            v.push_back(contenu(c));
        return v;
    }

    void remettre_ancien()
    {
        for (qsizetype i = 0; i < chemins.size(); ++i)
            remettre(chemins.at(i), ancien.at(static_cast<std::size_t>(i)));
    }

    // What a killed save left beside its target: "<name>.XXXXXX"; removed.
    int oter_temporaires()
    {
        int n = 0;
        for (const QString& c : chemins) {
            const QFileInfo f(c);
            const QRegularExpression motif(QLatin1Char('^') + QRegularExpression::escape(f.fileName()) +
                                           QStringLiteral("\\.[A-Za-z0-9]{6}$"));
            for (const QFileInfo& v : QDir(racine.path()).entryInfoList(QDir::Files | QDir::Hidden))
                if (motif.match(v.fileName()).hasMatch()) {
                    QFile::remove(v.absoluteFilePath());
                    ++n;
                }
        }
        return n;
    }

    bool lisible(const QString& chemin) const
    {
        Enfant e({QStringLiteral("lire"), QString::fromUtf8(GetParam().nom), chemin});
        return e.lance() && e.terminer() == 0;
    }

    // The child writes one version to its end; the save must succeed.
    void ecrire_version(const char* version) const
    {
        Enfant e(arguments(version));
        ASSERT_TRUE(e.lance());
        ASSERT_EQ(e.terminer(), 0) << e.erreurs();
    }

    QTemporaryDir racine;
    QString cible;
    QStringList chemins;
    std::vector<QByteArray> ancien, nouveau;
};

TEST_P(SauvegardeTuee, AncienOuNouveauJamaisDechire)
{
    const Ecrivain& w = GetParam();
    ASSERT_NO_FATAL_FAILURE(ecrire_version("ancien"));
    ancien = lire_tous();
    for (const QString& c : chemins)
        ASSERT_TRUE(lisible(c)) << c.toStdString();

    // The new version, written in full once: its bytes and how long the save takes.
    std::chrono::microseconds duree{};
    {
        Enfant e(arguments("nouveau"));
        ASSERT_TRUE(e.lance());
        ASSERT_TRUE(e.attendre("debut")) << e.erreurs();
        const auto t0 = Horloge::now();
        ASSERT_TRUE(e.attendre("fin")) << e.erreurs();
        duree = std::chrono::duration_cast<std::chrono::microseconds>(Horloge::now() - t0);
        ASSERT_EQ(e.terminer(), 0) << e.erreurs();
    }
    nouveau = lire_tous();
    for (qsizetype i = 0; i < chemins.size(); ++i) {
        ASSERT_NE(nouveau.at(static_cast<std::size_t>(i)), ancien.at(static_cast<std::size_t>(i)));
        ASSERT_TRUE(lisible(chemins.at(i))) << chemins.at(i).toStdString();
    }

    // Twenty kills at instants drawn over the save, from a fixed seed.
    std::mt19937 alea(20261213);
    std::uniform_int_distribution<long long> instant(0, duree.count());
    int anciens = 0, nouveaux = 0, melanges = 0, temporaires = 0;
    for (int k = 0; k < 20; ++k) {
        oter_temporaires();
        remettre_ancien();
        const std::chrono::microseconds apres(instant(alea));
        Enfant e(arguments("nouveau"));
        ASSERT_TRUE(e.lance());
        ASSERT_TRUE(e.attendre("debut")) << e.erreurs();
        std::this_thread::sleep_for(apres);
        e.tuer();
        int vus_anciens = 0, vus_nouveaux = 0;
        for (qsizetype i = 0; i < chemins.size(); ++i) {
            const QByteArray lu = contenu(chemins.at(i));
            const auto j = static_cast<std::size_t>(i);
            if (lu == ancien[j]) {
                ++vus_anciens;
            } else if (lu == nouveau[j] ||
                       (w.horodate && lu.size() == nouveau[j].size() && lisible(chemins.at(i)))) {
                ++vus_nouveaux;
            } else {
                ADD_FAILURE() << w.nom << " : " << chemins.at(i).toStdString() << " déchiré après "
                              << apres.count() << " µs (" << lu.size() << " octets, ancien "
                              << ancien[j].size() << ", nouveau " << nouveau[j].size() << ")";
            }
        }
        if (vus_anciens == chemins.size()) ++anciens;
        if (vus_nouveaux == chemins.size()) ++nouveaux;
        if (vus_anciens > 0 && vus_nouveaux > 0) ++melanges;
        temporaires += oter_temporaires();
    }
    EXPECT_EQ(anciens + nouveaux + melanges, 20);
    std::printf("%s : sauvegarde de %lld ms, 20 coupures : %d ancien, %d nouveau, %d mélangés, %d "
                "fichiers temporaires laissés\n",
                w.nom, static_cast<long long>(duree.count() / 1000), anciens, nouveaux, melanges,
                temporaires);
}

TEST_P(SauvegardeTuee, EcritureCoupeeSignaleeAncienGarde)
{
    const Ecrivain& w = GetParam();
    ASSERT_NO_FATAL_FAILURE(ecrire_version("ancien"));
    ancien = lire_tous();
    ASSERT_NO_FATAL_FAILURE(ecrire_version("nouveau"));
    nouveau = lire_tous();
    remettre_ancien();
    // The limit falls in the middle of the smallest new file.
    qsizetype plus_petit = nouveau.front().size();
    for (const QByteArray& o : nouveau)
        plus_petit = std::min(plus_petit, o.size());
    QStringList a = arguments("nouveau");
    a.append(QString::number(plus_petit / 2));
    Enfant e(a);
    ASSERT_TRUE(e.lance());
    EXPECT_EQ(e.terminer(), 1) << w.nom;
    // The message names the cause, not an unknown error.
    EXPECT_NE(e.erreurs().find(qt_error_string(EFBIG).toStdString()), std::string::npos)
        << w.nom << " : " << e.erreurs();
    EXPECT_TRUE(lire_tous() == ancien) << w.nom;
    EXPECT_EQ(oter_temporaires(), 0) << w.nom;
    if (QLatin1String(w.nom) == QLatin1String("projet")) {
        EXPECT_NE(e.sortie().find("modifie=1"), std::string::npos) << e.sortie();
    }
}

// clang-format off
const Ecrivain ecrivains[] = {
    {"projet", "eaux.vrn", 10500, {}},
    {"sauvegarde", "~vellarin.vrn", 2000, {}},
    {"liste", "colonnes.dls", 3000, {}},
    {"parametres", "~vellarin.~prm", 300, {}},
    {"recents", "~vellarin.~rvr", 0, {}},
    {"une_ligne", "~vellarin.~ter", 0, {}},
    {"ternaire", "zones.ternaire.txt", 3000, {}},
    {"korjinski", "korjinski_table.txt", 0, {}},
    {"constantes", "wateq4f_comma.dat", 0, {}},
    {"extrait", "extrait2.txt", 30000, {}},
    {"bdh", "base_chemical_analysis(13col).CSV", 20000, {QStringLiteral(".b"), QStringLiteral(".c")}},
    {"classeur", "modele.xlsx", 1000, {}, true},
    {"image", "diagramme.bmp", 1500, {}},
    {"pdf", "diagramme.pdf", 20000, {}, true},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Ecrivains, SauvegardeTuee, testing::ValuesIn(ecrivains),
                         [](const testing::TestParamInfo<Ecrivain>& i) { return std::string(i.param.nom); });

} // namespace
