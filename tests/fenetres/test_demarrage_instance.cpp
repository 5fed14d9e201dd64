/*
 * Starts the real program as separate processes to check that one copy at a time runs for a given
 * set of user folders. Programme wraps a process whose environment points to temporary folders;
 * giving several copies the same two folders makes them compete as one user's. The parameter file
 * in the data folder is the sign that a copy is fully up, and attendre_parametres polls for it.
 * The test goes through three copies in order: the first runs, the second leaves at once, and the
 * third takes over after the first is killed.
 */
#include "chemins_test.h"
#include "core/parametres.h"
#include "fenetres/test_demarrage_cles.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// The real program, headless, with its own per-user folders.
class Programme {
public:
    Programme(const QString& execution, const QString& donnees)
    {
        // Starts from the full system environment and overrides three variables, so the program
        // still finds what else it needs to run.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), execution);
        env.insert(QStringLiteral("XDG_DATA_HOME"), donnees);
        p_.setProcessEnvironment(env);
        p_.setProgram((QString::fromUtf8(chemins_test::bin) + QStringLiteral("/vellarin")));
    }
    // A copy still running when a test ends, or when an ASSERT leaves it early, is killed and
    // waited for, so that none outlives its test.
    ~Programme()
    {
        if (p_.state() != QProcess::NotRunning) {
            p_.kill();
            p_.waitForFinished(5000);
        }
    }
    QProcess& processus() { return p_; }

private:
    QProcess p_;
};

// Waits until the parameter file holds the Stiff window's last key: every
// window then exists.
bool attendre_parametres(const QString& fichier, int ms)
{
    QDeadlineTimer fin(ms);
    while (!fin.hasExpired()) {
        // "f_div" is the last key of the expected list, so its having a value means the earlier
        // ones were written too. The short sleep keeps the loop from spinning on the file.
        if (!lire_variable_existante(fichier, QStringLiteral("f_div")).isEmpty()) return true;
        QThread::msleep(50);
    }
    return false;
}

TEST(InstanceUnique, SecondDemarrageSortAussitot)
{
    // Declared before the processes, so the folders are deleted after the copies using them have
    // been killed.
    QTemporaryDir execution, donnees;
    ASSERT_TRUE(execution.isValid() && donnees.isValid());
    const QString parametres = donnees.path() + QStringLiteral("/vellarin/~vellarin.~prm");

    Programme premier(execution.path(), donnees.path());
    premier.processus().start();
    ASSERT_TRUE(premier.processus().waitForStarted(10000));
    ASSERT_TRUE(attendre_parametres(parametres, 20000)) << "the first copy never wrote its parameter file";
    // Compares whole lists, so a missing key, an extra one or a changed order all fail.
    EXPECT_EQ(cles_du_fichier(parametres), cles_premier_demarrage());
    EXPECT_EQ(lire_variable_existante(parametres, QStringLiteral("langage")),
              QStringLiteral("Vellarin_lng.fr.txt"));
    EXPECT_EQ(lire_variable_existante(parametres, QStringLiteral("repertoire_presse_papier")),
              donnees.path() + QStringLiteral("/vellarin"));

    Programme second(execution.path(), donnees.path());
    QElapsedTimer chrono;
    chrono.start();
    second.processus().start();
    ASSERT_TRUE(second.processus().waitForFinished(10000));
    // The wait above allows 10 s just to avoid a hang; the real demand is that the refused copy is
    // gone within 5 s.
    EXPECT_LT(chrono.elapsed(), 5000);
    EXPECT_EQ(second.processus().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.processus().exitCode(), 0);
    EXPECT_TRUE(second.processus().readAllStandardOutput().isEmpty());
    EXPECT_EQ(premier.processus().state(), QProcess::Running);

    // A copy that died leaves its lock behind; the next start must not be refused.
    premier.processus().kill();
    // Waits for the process to be gone before the file is removed, so the dying copy cannot write
    // it again.
    ASSERT_TRUE(premier.processus().waitForFinished(5000));
    // It is running as the one copy once it has written its own parameter file.
    ASSERT_TRUE(QFile::remove(parametres));
    // The same two folders as before, so this copy meets whatever the killed one left there.
    Programme troisieme(execution.path(), donnees.path());
    troisieme.processus().start();
    ASSERT_TRUE(troisieme.processus().waitForStarted(10000));
    EXPECT_TRUE(attendre_parametres(parametres, 20000)) << "the next copy never wrote its parameter file";
    EXPECT_EQ(troisieme.processus().state(), QProcess::Running);
}

} // namespace
