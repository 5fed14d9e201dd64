/*
 * Chooses which prompt answers the program's questions and gives the scripted prompt its
 * behaviour. A call to invite() looks first at the calling thread's pointer, then at the shared
 * installed one, and falls back to one static scripted prompt when both are null. The two guards
 * each save the pointer they replace and put it back on destruction, so nested guards must end in
 * reverse order of creation. The pointers own nothing: a prompt must outlive its installation.
 */
#include "platform/invite.h"

namespace {

Invite*& invite_installee()
{
    static Invite* p = nullptr;
    return p;
}

// A worker thread's own interface, which takes precedence on that thread.
thread_local Invite* invite_du_fil = nullptr;

InviteScriptee& invite_silencieuse()
{
    static InviteScriptee s;
    return s;
}

} // namespace

Invite& invite()
{
    if (invite_du_fil) return *invite_du_fil;
    Invite* p = invite_installee();
    return p ? *p : invite_silencieuse();
}

void definir_invite(Invite* p)
{
    invite_installee() = p;
}

InviteDuFil::InviteDuFil(Invite& p) : precedente_(invite_du_fil)
{
    invite_du_fil = &p;
}

InviteDuFil::~InviteDuFil()
{
    // Must run on the thread that built the guard, since it writes that thread's own pointer.
    invite_du_fil = precedente_;
}

QChar InviteScriptee::message_dlg(const QString& titre, const QString& options, const QString& message,
                                  const QString& bouton_oui, const QString& bouton_non)
{
    vus.append(titre + QLatin1Char('\n') + message);
    questions.append({titre, options, message, bouton_oui, bouton_non});
    if (reponses_dlg.empty()) return QLatin1Char('E');
    const QChar r = reponses_dlg.front();
    reponses_dlg.pop_front();
    return r;
}

bool InviteScriptee::confirmer(const QString& texte)
{
    vus.append(texte);
    if (reponses_confirmer.empty()) return false;
    const bool r = reponses_confirmer.front();
    reponses_confirmer.pop_front();
    return r;
}

void InviteScriptee::afficher(const QString& texte)
{
    vus.append(texte);
}

QString InviteScriptee::fichier_a_ouvrir(const QString& titre, const QString& dossier, const QString&)
{
    vus.append(titre);
    dossiers_dialogues.append(dossier);
    if (reponses_fichiers.empty()) return {};
    QString r = reponses_fichiers.front();
    reponses_fichiers.pop_front();
    return r;
}

QString InviteScriptee::fichier_a_enregistrer(const QString& titre, const QString& chemin,
                                              const QString& filtre)
{
    // Open and save dialogs draw on the same queue of answers, so a script lists them in the order
    // the calls come.
    return fichier_a_ouvrir(titre, chemin, filtre);
}

QStringList Invite::fichiers_a_ouvrir(const QString& titre, const QString& dossier, const QString& filtre)
{
    const QString f = fichier_a_ouvrir(titre, dossier, filtre);
    return f.isEmpty() ? QStringList() : QStringList{f};
}

QStringList InviteScriptee::fichiers_a_ouvrir(const QString& titre, const QString& dossier,
                                              const QString& filtre)
{
    const QString r = fichier_a_ouvrir(titre, dossier, filtre);
    // The answer "a.txt\nb.txt" gives two files. The empty case is handled apart because splitting
    // an empty string would give a list of one empty name, not a cancelled dialog.
    return r.isEmpty() ? QStringList() : r.split(QLatin1Char('\n'));
}

InviteTemporaire::InviteTemporaire(Invite& p) : precedente_(invite_installee())
{
    definir_invite(&p);
}

InviteTemporaire::~InviteTemporaire()
{
    definir_invite(precedente_);
}
