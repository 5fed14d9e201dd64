#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <deque>

// Every question and message of the program's logic goes through this interface:
// the windows install one that shows dialogs, tests install a scripted one.
class Invite {
public:
    virtual ~Invite() = default;

    // The program's own question box: options is a string of letters
    // (O Oui, N Non, E Annuler, K OK); the answer is 'O', 'N' or 'E'.
    virtual QChar message_dlg(const QString& titre, const QString& options, const QString& message,
                              const QString& bouton_oui, const QString& bouton_non) = 0;
    // A standard Yes/No confirmation box; true for Yes.
    virtual bool confirmer(const QString& texte) = 0;
    // A plain message box.
    virtual void afficher(const QString& texte) = 0;
    // File dialogs; an empty result means cancelled.
    virtual QString fichier_a_ouvrir(const QString& titre, const QString& dossier, const QString& filtre) = 0;
    virtual QString fichier_a_enregistrer(const QString& titre, const QString& chemin,
                                          const QString& filtre) = 0;
    // Several files at once; the one-file dialog unless the interface has better.
    virtual QStringList fichiers_a_ouvrir(const QString& titre, const QString& dossier,
                                          const QString& filtre);
};

// A prompt that passes every question on to another one: a prompt that
// changes a few of them derives from it and overrides only those.
class InviteRelais : public Invite {
public:
    explicit InviteRelais(Invite& suivante) : suivante_(suivante) {}
    QChar message_dlg(const QString& titre, const QString& options, const QString& message,
                      const QString& bouton_oui, const QString& bouton_non) override
    {
        return suivante_.message_dlg(titre, options, message, bouton_oui, bouton_non);
    }
    bool confirmer(const QString& texte) override { return suivante_.confirmer(texte); }
    void afficher(const QString& texte) override { suivante_.afficher(texte); }
    QString fichier_a_ouvrir(const QString& titre, const QString& dossier, const QString& filtre) override
    {
        return suivante_.fichier_a_ouvrir(titre, dossier, filtre);
    }
    QString fichier_a_enregistrer(const QString& titre, const QString& chemin, const QString& filtre) override
    {
        return suivante_.fichier_a_enregistrer(titre, chemin, filtre);
    }

protected:
    Invite& suivante() const { return suivante_; }

private:
    Invite& suivante_;
};

// The interface in use. Without one installed, a silent one answers 'E', No and
// cancelled, and keeps the messages (see InviteScriptee).
Invite& invite();
// Installs p (not owned); nullptr restores the silent default.
void definir_invite(Invite* p);

// One question of the program's box, as it was put.
struct QuestionPosee {
    QString titre, options, message, bouton_oui, bouton_non;
};

// Answers from a script, in order, and remembers everything it was shown.
class InviteScriptee : public Invite {
public:
    std::deque<QChar> reponses_dlg;
    std::deque<bool> reponses_confirmer;
    std::deque<QString> reponses_fichiers;
    QStringList vus;                // every text shown, in order
    QList<QuestionPosee> questions; // every message_dlg, in order
    QStringList dossiers_dialogues; // the folder (or proposed path) each file dialog opened at

    QChar message_dlg(const QString& titre, const QString& options, const QString& message,
                      const QString& bouton_oui, const QString& bouton_non) override;
    bool confirmer(const QString& texte) override;
    void afficher(const QString& texte) override;
    QString fichier_a_ouvrir(const QString& titre, const QString& dossier, const QString& filtre) override;
    QString fichier_a_enregistrer(const QString& titre, const QString& chemin,
                                  const QString& filtre) override;
    // One scripted answer gives every file: its lines.
    QStringList fichiers_a_ouvrir(const QString& titre, const QString& dossier,
                                  const QString& filtre) override;
};

// Installs an interface for the lifetime of the guard, then restores the previous one.
class InviteTemporaire {
public:
    explicit InviteTemporaire(Invite& p);
    ~InviteTemporaire();
    InviteTemporaire(const InviteTemporaire&) = delete;
    InviteTemporaire& operator=(const InviteTemporaire&) = delete;

private:
    Invite* precedente_;
};

// The same for the calling thread only: a worker of a parallel loop collects
// its own messages, in its own order.
class InviteDuFil {
public:
    explicit InviteDuFil(Invite& p);
    ~InviteDuFil();
    InviteDuFil(const InviteDuFil&) = delete;
    InviteDuFil& operator=(const InviteDuFil&) = delete;

private:
    Invite* precedente_;
};
