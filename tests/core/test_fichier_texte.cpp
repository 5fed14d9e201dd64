/*
 * Checks how text goes to and from disk: decoding as UTF-8 or else Windows-1252, cutting into
 * lines, saving without harm to the old file, and choosing the folder a program file is read from.
 * The encoding tests work on bytes in memory, while the file tests save into temporary folders and
 * then look at both the content and the files left behind. The save functions return an error
 * text, empty on success. The program folders and the process limits changed here outlast a test,
 * so they are put back by hand.
 */
#include "platform/dossiers.h"
#include "platform/fichier_texte.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

#include <gtest/gtest.h>

namespace {

TEST(Encodage, LitUtf8SinonWindows1252)
{
    // Some literals are cut after a hexadecimal escape because a following C, or the a of "abc",
    // would be read as one more digit of it. A lone B0 byte is not valid UTF-8, so that text is
    // read as Windows-1252.
    const std::pair<QByteArray, QString> cas[] = {
        {QByteArray("T\xC2\xB0"
                    "C"),
         QStringLiteral("T°C")}, // UTF-8
        {QByteArray("T\xB0"
                    "C"),
         QStringLiteral("T°C")}, // Windows-1252
        {QByteArray("\xEF\xBB\xBF"
                    "abc"),
         QStringLiteral("abc")},                               // BOM dropped
        {QByteArray("\x80 \x9C"), QString::fromUtf16(u"€ œ")}, // the 0x80..0x9F block
        {QByteArray("Libell\xE9"), QStringLiteral("Libellé")},
        {QByteArray(), QString()},
    };
    // The bytes are printed in hexadecimal, since some of them are not readable text.
    for (const auto& [octets, attendu] : cas)
        EXPECT_EQ(decoder_texte(octets), attendu) << octets.toHex().constData();
}

TEST(Encodage, EcritWindows1252QuandToutTientSinonUtf8)
{
    EXPECT_EQ(encoder_texte(QStringLiteral("T°C")), QByteArray("T\xB0"
                                                               "C"));
    EXPECT_EQ(encoder_texte(QString::fromUtf16(u"€")), QByteArray("\x80"));
    // The omega has no place in Windows-1252, so the whole text goes out in UTF-8, the degree sign
    // included.
    const QString grec = QString::fromUtf16(u"Ω °C");
    EXPECT_EQ(encoder_texte(grec), grec.toUtf8());
    // Both ways, nothing is lost.
    for (const QString& s : {QStringLiteral("dureté[°THf] ± µS/cm"), grec, QString::fromUtf16(u"漢字 é")})
        EXPECT_EQ(decoder_texte(encoder_texte(s)), s);
}

TEST(Lignes, DecoupeTousLesFinsDeLigne)
{
    EXPECT_EQ(
        decouper_lignes(QStringLiteral("a\r\nb\nc\rd")),
        (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}));
    // An empty line in the middle is kept, but the line end closing the text does not open one
    // more line.
    EXPECT_EQ(decouper_lignes(QStringLiteral("a\r\n\r\nb\r\n")),
              (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")}));
    EXPECT_TRUE(decouper_lignes(QString()).isEmpty());
}

// The lines kept as bytes are those of the text decoded whole, whatever the
// encoding, the line ends or the byte order marks, long lines included (the
// validity of UTF-8 is checked a piece at a time).
TEST(Lignes, LignesOctetsCommeLeTexteDecodeEntier)
{
    QByteArray long_utf8 = QByteArray(70000, 'a') + "\n" + QByteArray(70000, 'b');
    // The two bytes of this letter fall at offsets 65535 and 65536, on either side of a 64 KiB
    // boundary, where a check made by pieces could take them for invalid.
    long_utf8.insert(65535, "\xC3\xA9");
    // One bad byte decides for the whole text: the FF added after 140,000 valid bytes, or the lone
    // C3 ending "ok", turns all the lines to Windows-1252, even those already passed.
    const QByteArray cas[] = {
        QByteArray(),
        "a\r\nb\nc\rd",
        "a\r\n\r\nb\r\n",
        "\r\r\n\n\r",
        "fin\r",
        "T\xC2\xB0"
        "C\r\nLibell\xC3\xA9\r\n",
        "T\xB0"
        "C\r\nLibell\xE9\r\n\x80\x9C\x81",
        "\xEF\xBB\xBF"
        "abc\r\n\xEF\xBB\xBF"
        "d\n",
        "\xEF\xBB\xBF\xEF\xBB\xBF"
        "x\ny",
        "ok\n\xC3",
        long_utf8,
        long_utf8 + "\xFF",
        // A byte order mark opening a later piece of the decoding, and a
        // Windows-1252 letter met only there.
        QByteArray(5000, 'a') + "\n\xEF\xBB\xBF"
                                "b\xC3\xA9\n",
        QByteArray(5000, 'a') + "\n\xE9t\xE9\r\n",
    };
    for (const QByteArray& octets : cas) {
        // Must outlive the expected lines, which are views into it.
        const QString texte = decoder_texte(octets);
        const QList<QStringView> attendues = decouper_vues(texte);
        const LignesOctets lignes(octets);
        ASSERT_EQ(lignes.size(), attendues.size()) << octets.left(40).toHex().constData();
        // One buffer serves for all the lines, so anything left over from a longer line would show
        // in the next.
        QString tampon;
        for (qsizetype i = 0; i < lignes.size(); ++i) {
            lignes.decoder(i, tampon);
            EXPECT_EQ(tampon, attendues[i].toString())
                << octets.left(40).toHex().constData() << " ligne " << i;
        }
        // An index just past the end gives an empty text.
        EXPECT_EQ(lignes.value(lignes.size()), QString());
    }
}

TEST(Fichiers, EcritureAtomiqueEtEchecSignale)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A space and an accent in the name, to test the path as well as the content.
    const QString chemin = dir.filePath(QStringLiteral("essai é.txt"));
    EXPECT_TRUE(ecrire_fichier_lignes(chemin, {QStringLiteral("Libellé"), QStringLiteral("T°C")}).isEmpty());
    const LectureTexte lu = lire_fichier_texte(chemin);
    ASSERT_TRUE(lu.ok);
    EXPECT_EQ(lu.texte, QStringLiteral("Libellé\r\nT°C\r\n"));

    // A write that cannot happen is reported and leaves the old file intact.
    const QString impossible = dir.filePath(QStringLiteral("essai é.txt/dessous.txt"));
    // The path goes through a regular file as if it were a folder, so it fails whatever the user's
    // rights, unlike a write-protected folder.
    EXPECT_FALSE(ecrire_fichier_texte(impossible, QStringLiteral("x")).isEmpty());
    EXPECT_EQ(lire_fichier_texte(chemin).texte, QStringLiteral("Libellé\r\nT°C\r\n"));

    const LectureTexte absent = lire_fichier_texte(dir.filePath(QStringLiteral("absent.txt")));
    EXPECT_FALSE(absent.ok);
    EXPECT_FALSE(absent.erreur.isEmpty());
}

// A save killed part-way leaves "<name>.XXXXXX": the next save of that file
// removes its own stale ones and nothing else, whatever letters its name holds.
TEST(Fichiers, TemporairesAbandonnesOtesALaSauvegardeSuivante)
{
    struct Cas {
        const char* nom; // %1: the target's name
        // True if the file is back-dated by an hour.
        bool ancien;
        // True if the file must still be there after the save.
        bool reste;
    };
    // Only the first goes: the target's name, a point, six letters or digits, and an old date.
    // Each of the others misses one condition: too recent, three letters, another target, a
    // hyphen, seven characters, no point.
    const Cas cas[] = {
        {"%1.Ab12cZ", true, false}, {"%1.Qq9988", false, true}, // a save under way
        {"%1.bak", true, true},     {"autre.vrn.Ab12cZ", true, true}, {"%1.Ab-12Z", true, true},
        {"%1.Ab12cZ7", true, true}, {"%1Ab12cZ", true, true},
    };
    for (const char* nom_cible : {"out.vrn", "relevés été.vrn"}) {
        QTemporaryDir d;
        const QString cible = d.filePath(QString::fromUtf8(nom_cible));
        const auto chemin = [&](const Cas& c) {
            return d.filePath(QString::fromUtf8(c.nom).arg(QString::fromUtf8(nom_cible)));
        };
        for (const Cas& c : cas) {
            QFile f(chemin(c));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("reste");
            // The bytes must reach the file before its date is set, or writing them on closing
            // would make it recent again.
            f.flush();
            if (c.ancien)
                f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
        }
        // This one save does the clearing that is checked next.
        ASSERT_EQ(ecrire_fichier_texte(cible, QStringLiteral("neuf")), QString());
        for (const Cas& c : cas)
            EXPECT_EQ(QFile::exists(chemin(c)), c.reste) << nom_cible << " " << c.nom;
    }
}

// A write cut short by the system is named by its cause, and the old file stays.
TEST(Fichiers, EcritureCoupeeNommeeEtAncienFichierGarde)
{
    QTemporaryDir d;
    const QString cible = d.filePath(QStringLiteral("gros.txt"));
    ASSERT_EQ(ecrire_fichier_texte(cible, QStringLiteral("ancien")), QString());
    rlimit avant{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &avant), 0);
    rlimit petit = avant;
    // Only the soft limit is lowered; the hard one is kept, so the old value can be put back
    // without special rights.
    petit.rlim_cur = 64 * 1024;
    // By default this signal kills the process. Once it is ignored, the write fails with EFBIG,
    // the cause expected below.
    auto signal_avant = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &petit), 0);
    // 1,048,576 one-byte letters against a limit of 65,536, so the write is bound to be cut.
    const QString e = ecrire_fichier_texte(cible, QString(1 << 20, QLatin1Char('a')));
    // The limit and the signal are restored before any check, so that a failing one can still
    // write its report.
    setrlimit(RLIMIT_FSIZE, &avant);
    std::signal(SIGXFSZ, signal_avant);
    EXPECT_EQ(e, qt_error_string(EFBIG));
    QFile f(cible);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("ancien"));
    // Only the target is left: the cut temporary file has been removed.
    EXPECT_EQ(QDir(d.path()).entryList(QDir::Files).size(), 1);
}

// A content writer that gives up part-way leaves the old file and no temporary.
TEST(Fichiers, EnregistrementAbandonneParSonEcrivain)
{
    QTemporaryDir d;
    const QString cible = d.filePath(QStringLiteral("dessin.pdf"));
    ASSERT_EQ(ecrire_fichier_texte(cible, QStringLiteral("ancien")), QString());
    // The writer reports failure by returning a text, which the caller gets back word for word.
    // Half the content is already written by then.
    const QString e = enregistrer_fichier(cible, [](QIODevice& f) {
        f.write("la moitié");
        return QStringLiteral("PDF refusé");
    });
    EXPECT_EQ(e, QStringLiteral("PDF refusé"));
    EXPECT_EQ(lire_fichier_texte(cible).texte, QStringLiteral("ancien"));
    EXPECT_EQ(QDir(d.path()).entryList(QDir::Files).size(), 1);
}

TEST(Fichiers, LectureDepuisUnTampon)
{
    // The buffer reads from this array without owning it, so the array must outlive it. E9 before
    // a line end is not valid UTF-8, hence the Windows-1252 reading.
    QByteArray octets("a\xE9\r\n");
    QBuffer tampon(&octets);
    ASSERT_TRUE(tampon.open(QIODevice::ReadOnly));
    const LectureTexte lu = lire_texte(tampon);
    EXPECT_TRUE(lu.ok);
    // The line end comes back as CR LF: reading does not convert it.
    EXPECT_EQ(lu.texte, QStringLiteral("aé\r\n"));
}

TEST(Dossiers, LeDossierEcrivablePasseAvantLesDonneesLivrees)
{
    QTemporaryDir ecrivable, livre;
    // Given without a final slash and not yet created, to check that both are seen to.
    definir_rep_programme(ecrivable.path() + QStringLiteral("/prog"));
    definir_rep_donnees_livrees(livre.path());
    EXPECT_TRUE(rep_programme().endsWith(QLatin1Char('/')));
    EXPECT_TRUE(QDir(rep_programme_sans_barre()).exists()); // created on demand
    const QString nom = QStringLiteral("colonnes_supplementaires.txt");
    // With no file in either folder the answer is the path in the writable one.
    EXPECT_EQ(chercher_fichier_programme(nom), rep_programme() + nom); // neither exists

    ASSERT_TRUE(ecrire_fichier_texte(livre.filePath(nom), QStringLiteral("U")).isEmpty());
    // Only the delivered file exists at this point, so it is the one found.
    EXPECT_EQ(chercher_fichier_programme(nom), rep_donnees_livrees() + nom);

    ASSERT_TRUE(ecrire_fichier_texte(rep_programme() + nom, QStringLiteral("U")).isEmpty());
    // Both exist now, and the writable copy hides the delivered one.
    EXPECT_EQ(chercher_fichier_programme(nom), rep_programme() + nom);
    // The two settings are emptied before the temporary folders they name are deleted at the end
    // of the test.
    definir_rep_programme(QString());
    definir_rep_donnees_livrees(QString());
}

} // namespace
