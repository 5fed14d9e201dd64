/*
 * Shows text files in editable top-level windows, reusing the visible window of a file already
 * open. Opening goes through blocnote_multi, which looks in the list held by ouverts(), reloads an
 * unedited window or builds a new one, then places and shows it. The document's modified flag is
 * the shared state: loading and saving clear it, the title shows it as a star, and reloading,
 * closing and handing the file to the desktop's editor consult it first.
 */
#include "ui/fenetres/bloc_notes.h"

#include "core/langue.h"
#include "io/phreeqc.h"
#include "io/projet_vrn.h"
#include "platform/fichier_texte.h"
#include "platform/invite.h"
#include "ui/commun/liaisons_fenetres.h"
#include "ui/graphes/stat.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Weak pointers, because a window frees itself on closing: its entry then reads null, so readers
// test each one before use.
QList<QPointer<TBlocNotes>>& ouverts()
{
    static QList<QPointer<TBlocNotes>> l;
    return l;
}

QString cle(const QString& chemin)
{
    return QFileInfo(chemin).absoluteFilePath();
}

// The visibility test matters: a closed window stays in memory until its deferred deletion runs,
// and must not be brought back. Both paths go through cle, so a relative and an absolute spelling
// of one file match.
TBlocNotes* deja_ouvert(const QString& chemin)
{
    for (const QPointer<TBlocNotes>& f : ouverts())
        if (f && f->isVisible() && cle(f->chemin()) == cle(chemin)) return f;
    return nullptr;
}

} // namespace

QString chemin_blocnote(const QString& rep, const QString& fichier)
{
    // Paths written by the older program carry a drive ("D:\x\y.txt").
    if (fichier.contains(QStringLiteral(":\\")) || QDir::isAbsolutePath(fichier)) return fichier;
    if (fichier.isEmpty()) return rep;
    return rep + QLatin1Char('/') + fichier;
}

QList<QRect> disposition_blocnote(int n, const QString& disposition, int largeur_ecran)
{
    QList<QRect> r;
    if (n == 2 && disposition == QLatin1String("biface")) {
        // On a screen 1920 wide, l is 960 - 400 = 560: the windows span x 200 to 760 and 1160 to
        // 1720.
        const int l = largeur_ecran / 2 - 400;
        r << QRect(200, 100, l, 700) << QRect(largeur_ecran / 2 + 200, 100, l, 700);
        return r;
    }
    for (int i = 0; i < n; ++i)
        r << QRect(50 + 40 * i, 100 + 40 * i, 600, 800);
    return r;
}

QStringList lignes_mots_reserves(const QString& titre, const QStringList& intitules)
{
    QStringList l{titre, QString()};
    for (int i = 0; i < intitules.size(); ++i)
        l << QString::number(i + 1) + QStringLiteral("  \t") + intitules[i];
    return l;
}

TBlocNotes::TBlocNotes(const QString& chemin, QWidget* parent) : QWidget(parent, Qt::Window), chemin_(chemin)
{
    setObjectName(QStringLiteral("TBlocNotes"));
    setAttribute(Qt::WA_DeleteOnClose);

    Label_Chemin = new QLabel(QDir::toNativeSeparators(chemin), this);
    Label_Chemin->setObjectName(QStringLiteral("Label_Chemin"));
    Label_Chemin->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    auto bouton = [this](const char* nom, const QString& texte) {
        auto* b = new QPushButton(texte, this);
        b->setObjectName(QLatin1String(nom));
        return b;
    };
    Button_Enregistrer = bouton("Button_Enregistrer", ww(507));
    Button_Recharger = bouton("Button_Recharger", ww(1482));
    Button_Editeur = bouton("Button_Editeur", ww(1483));
    Button_Fermer = bouton("Button_Fermer", ww(1288));
    connect(Button_Enregistrer, &QPushButton::clicked, this, [this] { enregistrer(); });
    connect(Button_Recharger, &QPushButton::clicked, this, [this] { recharger(); });
    connect(Button_Editeur, &QPushButton::clicked, this, &TBlocNotes::ouvrir_avec_editeur);
    connect(Button_Fermer, &QPushButton::clicked, this, &QWidget::close);
    connect(Memo1->document(), &QTextDocument::modificationChanged, this, [this] { titre(); });

    auto* boutons = new QHBoxLayout;
    for (QPushButton* b : {Button_Enregistrer, Button_Recharger, Button_Editeur})
        boutons->addWidget(b);
    boutons->addStretch();
    boutons->addWidget(Button_Fermer);
    auto* v = new QVBoxLayout(this);
    v->addWidget(Label_Chemin);
    v->addWidget(Memo1, 1);
    v->addLayout(boutons);

    // The widgets must exist before the read, which fills Memo1. The title is then set by hand
    // because modificationChanged fires only when the flag flips, which loading a page need not
    // cause.
    lisible_ = lire();
    titre();
    // Registered even when the read failed; blocnote_multi then deletes the window, which turns
    // this entry null.
    ouverts().append(this);
}

bool TBlocNotes::modifie() const
{
    return Memo1->document()->isModified();
}

void TBlocNotes::titre()
{
    setWindowTitle((modifie() ? QStringLiteral("*") : QString()) + QFileInfo(chemin_).fileName());
}

bool TBlocNotes::lire()
{
    // A side file not written yet is created by the first save.
    if (!QFileInfo::exists(chemin_) && !QFileInfo(chemin_).isSymLink()) {
        // A dangling link is not taken for a new file: it goes on to the read below.
        Memo1->clear();
        Memo1->document()->setModified(false);
        return true;
    }
    const LectureTexte l = lire_fichier_texte(chemin_);
    // On failure the text and the modified flag are left alone, so a failed reload loses no edits.
    if (!l.ok) {
        invite().afficher(ww(1478).arg(QDir::toNativeSeparators(chemin_)) + QLatin1Char(' ') + l.erreur);
        return false;
    }
    Memo1->setPlainText(l.texte);
    Memo1->document()->setModified(false);
    return true;
}

bool TBlocNotes::recharger()
{
    if (modifie() && !invite().confirmer(ww(1479).arg(QFileInfo(chemin_).fileName()))) return false;
    return lire();
}

bool TBlocNotes::enregistrer()
{
    // The lines keep the Windows line ends the other programs reading these files expect.
    QString texte = Memo1->toPlainText();
    texte.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const QString erreur = ecrire_fichier_texte(chemin_, texte);
    if (!erreur.isEmpty()) {
        invite().afficher(ww(1458).arg(QDir::toNativeSeparators(chemin_)) + QLatin1Char(' ') + erreur);
        return false;
    }
    // Cleared only once the write has succeeded, so a failed save keeps the star and the question
    // asked on closing.
    Memo1->document()->setModified(false);
    emit enregistre();
    return true;
}

void TBlocNotes::ouvrir_avec_editeur()
{
    // The desktop's editor reads the file, not this window: unsaved edits go first.
    if (modifie() && !enregistrer()) return;
    if (liaisons().editeur_bureau) liaisons().editeur_bureau(chemin_);
}

void TBlocNotes::closeEvent(QCloseEvent* e)
{
    // 'E' keeps the window open, 'O' closes it if the save succeeds, and any other answer closes
    // it and drops the edits.
    if (modifie()) {
        const QChar r = invite().message_dlg(ww(1480), QStringLiteral("ONE"),
                                             ww(1481).arg(QFileInfo(chemin_).fileName()), ww(286), ww(287));
        if (r == QLatin1Char('E') || (r == QLatin1Char('O') && !enregistrer())) {
            e->ignore();
            return;
        }
    }
    e->accept();
}

QList<TBlocNotes*> blocs_notes_ouverts()
{
    QList<TBlocNotes*> l;
    ouverts().removeAll(nullptr);
    for (const QPointer<TBlocNotes>& f : ouverts())
        if (f && f->isVisible()) l << f;
    return l;
}

QList<TBlocNotes*> blocnote_multi(const QStringList& fichiers, const QString& disposition)
{
    // The first entry is kept even when empty, so that an empty first name opens nothing at all.
    // {a, empty, c} becomes {a, c}: two files, which can then go side by side.
    QStringList f;
    for (int i = 0; i < fichiers.size() && i < 3; ++i)
        if (i == 0 || !fichiers[i].isEmpty()) f << fichiers[i];
    QList<TBlocNotes*> fenetres;
    if (f.isEmpty() || f[0].isEmpty()) return fenetres;

    QRect ecran(0, 0, 1920, 1080);
    if (QScreen* s = QGuiApplication::primaryScreen()) ecran = s->availableGeometry();
    const QList<QRect> places = disposition_blocnote(int(f.size()), disposition, ecran.width());
    for (int i = 0; i < f.size(); ++i) {
        TBlocNotes* b = deja_ouvert(f[i]);
        // A result written again since (a new run) is shown as it is now;
        // edits not saved yet stay as they are.
        if (b && !b->modifie()) b->recharger();
        if (!b) {
            b = new TBlocNotes(f[i]);
            if (!b->lisible()) {
                // Not shown yet, so WA_DeleteOnClose would not free it. Its place in the layout
                // stays empty.
                delete b;
                continue;
            }
        }
        // The places are relative to the usable screen area, whose corner may not be (0, 0) when a
        // desktop bar lies at the top or left.
        b->setGeometry(places[i].translated(ecran.topLeft()));
        b->show();
        b->raise();
        b->activateWindow();
        fenetres << b;
    }
    return fenetres;
}

TBlocNotes* blocnote(const QString& rep, const QString& fichier)
{
    const QList<TBlocNotes*> l = blocnote_multi({chemin_blocnote(rep, fichier)}, QStringLiteral("cascade"));
    return l.isEmpty() ? nullptr : l.first();
}

void installer_bloc_notes()
{
    liens_lecture().blocnote_multi = [](const QStringList& fichiers, const QString& disposition) {
        blocnote_multi(fichiers, disposition);
    };
}
