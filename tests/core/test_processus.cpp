#include "platform/processus.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

QString sh()
{
    return QStandardPaths::findExecutable(QStringLiteral("sh"));
}

TEST(ExecuteEtAttend, CodeDeSortieArgumentsEtDossier)
{
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    struct Cas {
        const char* nom;
        QStringList arguments;
        int code;
        QByteArray sortie;
    };
    const Cas cas[] = {
        {"code de sortie", {QStringLiteral("-c"), QStringLiteral("exit 3")}, 3, {}},
        // Each argument arrives whole: blanks, quotes and accents are never re-read by a shell.
        {"arguments",
         {QStringLiteral("-c"), QStringLiteral("printf '%s|' \"$@\""), QStringLiteral("_"),
          QStringLiteral("a b"), QStringLiteral("c\"d"), QStringLiteral("é")},
         0,
         QStringLiteral("a b|c\"d|é|").toUtf8()},
        {"dossier de travail", {QStringLiteral("-c"), QStringLiteral("echo x > ici.txt")}, 0, {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const ResultatExecution r = execute_et_attend(sh(), c.arguments, dossier.path());
        EXPECT_TRUE(r.demarre);
        EXPECT_TRUE(r.termine);
        EXPECT_FALSE(r.annule || r.delai_depasse);
        EXPECT_EQ(r.code_sortie, c.code);
        EXPECT_EQ(r.sortie, c.sortie);
    }
    EXPECT_TRUE(QFileInfo::exists(dossier.filePath(QStringLiteral("ici.txt"))));
}

TEST(ExecuteEtAttend, ProgrammeIntrouvable)
{
    const ResultatExecution r = execute_et_attend(QStringLiteral("/nulle/part/phreeqc"), {});
    EXPECT_FALSE(r.demarre);
    EXPECT_FALSE(r.termine);
    EXPECT_FALSE(r.erreur.isEmpty());
}

TEST(ExecuteEtAttend, AnnulationEtDelai)
{
    const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
    ASSERT_FALSE(sleep.isEmpty());
    int appels = 0;
    const auto arreter_au_troisieme = [&appels] { return ++appels >= 3; };

    QElapsedTimer chrono;
    chrono.start();
    const ResultatExecution annule =
        execute_et_attend(sleep, {QStringLiteral("5")}, {}, arreter_au_troisieme);
    EXPECT_TRUE(annule.demarre);
    EXPECT_TRUE(annule.annule);
    EXPECT_FALSE(annule.termine);
    EXPECT_EQ(appels, 3);
    EXPECT_LT(chrono.elapsed(), 3000);

    chrono.restart();
    const ResultatExecution long_ = execute_et_attend(sleep, {QStringLiteral("5")}, {}, {}, 200);
    EXPECT_TRUE(long_.demarre);
    EXPECT_TRUE(long_.delai_depasse);
    EXPECT_FALSE(long_.termine || long_.annule);
    EXPECT_GE(chrono.elapsed(), 200);
    EXPECT_LT(chrono.elapsed(), 3000);

    // A program that ends in time is not touched by the limit.
    const ResultatExecution court = execute_et_attend(
        sleep, {QStringLiteral("0")}, {}, [] { return false; }, 3000);
    EXPECT_TRUE(court.termine);
    EXPECT_EQ(court.code_sortie, 0);
}

bool en_vie(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray stat = f.readAll();
    const char etat = stat.at(stat.lastIndexOf(')') + 2);
    return etat != 'Z' && etat != 'X';
}

// Polls until the process is gone; the deadline only keeps a lost one from
// hanging the suite, however loaded the machine.
bool attendre_fin(qint64 pid)
{
    QElapsedTimer t;
    t.start();
    while (en_vie(pid) && t.elapsed() < 30000)
        QThread::msleep(20);
    return !en_vie(pid);
}

// "sleep" under names of our own (links: the kernel names a process after the
// path it was started from), so that counts do not depend on the machine.
class ProcessusNommes : public ::testing::Test {
protected:
    QTemporaryDir dossier;
    QString nom;    // a short name
    QString voisin; // the same name with one more letter
    QString long_;  // beyond the 15 characters the kernel keeps
    std::vector<std::unique_ptr<QProcess>> etrangers;

    void SetUp() override
    {
        ASSERT_TRUE(dossier.isValid());
        const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
        ASSERT_FALSE(sleep.isEmpty());
        const QString n = QString::number(QCoreApplication::applicationPid() % 100000);
        nom = QStringLiteral("prmdort") + n;
        voisin = nom + QStringLiteral("x");
        long_ = QStringLiteral("prm_dormeur_tres_long_") + n;
        for (const QString& s : {nom, voisin, long_})
            ASSERT_TRUE(QFile::link(sleep, dossier.filePath(s)));
    }
    void TearDown() override
    {
        for (auto& p : etrangers) {
            p->kill();
            p->waitForFinished();
        }
    }
    // A process started by plain QProcess: not through our launch functions.
    QProcess& etranger(const QString& s)
    {
        etrangers.push_back(std::make_unique<QProcess>());
        QProcess& p = *etrangers.back();
        p.start(dossier.filePath(s), {QStringLiteral("30")});
        EXPECT_TRUE(p.waitForStarted());
        return p;
    }
};

TEST_F(ProcessusNommes, CompteParNomEntier)
{
    etranger(nom);
    etranger(voisin);
    etranger(long_);
    const std::pair<QString, int> cas[] = {
        {nom, 1},
        {nom.toUpper(), 1},                // case does not matter
        {nom + QStringLiteral(".exe"), 1}, // nor the extension
        {voisin, 1},                       // a longer name is another program
        {QStringLiteral("prmdort"), 0},    // whole name, not a part of it
        {long_, 1},
        {QStringLiteral("prm_nom_que_personne_ne_porte"), 0},
    };
    for (const auto& [n, attendu] : cas)
        EXPECT_EQ(nb_processus(n), attendu) << n.toStdString();
}

TEST_F(ProcessusNommes, SeulsNosProcessusSontArretes)
{
    QProcess& autre = etranger(nom);
    EXPECT_FALSE(tuer_processus(QStringLiteral("prm_nom_que_personne_ne_porte"), true));

    // Found, but not ours: it runs on.
    EXPECT_TRUE(tuer_processus(nom, true));
    EXPECT_FALSE(autre.waitForFinished(600));
    EXPECT_EQ(autre.state(), QProcess::Running);

    const qint64 pid = lancer_detache(dossier.filePath(nom), {QStringLiteral("30")}, dossier.path());
    ASSERT_GT(pid, 0);
    EXPECT_EQ(nb_processus(nom), 2);
    EXPECT_TRUE(tuer_processus(nom, false)); // asks only
    EXPECT_TRUE(en_vie(pid));

    EXPECT_TRUE(tuer_processus(nom, true));
    EXPECT_TRUE(attendre_fin(pid));
    EXPECT_EQ(autre.state(), QProcess::Running);
    EXPECT_EQ(nb_processus(nom), 1);
}

TEST(LancerDetache, ProgrammeIntrouvable)
{
    EXPECT_EQ(lancer_detache(QStringLiteral("/nulle/part/tableur"), {}), 0);
}

} // namespace
