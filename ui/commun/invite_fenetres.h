#pragma once

#include "platform/invite.h"

// The prompt interface of the running program: the question box TForm9, the
// standard message boxes and file dialogs.
class InviteFenetres : public Invite {
public:
    QChar message_dlg(const QString& titre, const QString& options, const QString& message,
                      const QString& bouton_oui, const QString& bouton_non) override;
    bool confirmer(const QString& texte) override;
    void afficher(const QString& texte) override;
    QString fichier_a_ouvrir(const QString& titre, const QString& dossier, const QString& filtre) override;
    QString fichier_a_enregistrer(const QString& titre, const QString& chemin,
                                  const QString& filtre) override;
    QStringList fichiers_a_ouvrir(const QString& titre, const QString& dossier,
                                  const QString& filtre) override;
};

// The program's title, as the message boxes carry it.
QString titre_application();

// Installs the dialogs above and the refusal beep for the whole run.
void installer_invite_fenetres();
