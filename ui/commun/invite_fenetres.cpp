/*
 * Puts the program's questions, messages and file choices on screen as modal Qt dialogs over the
 * active window, once installer_invite_fenetres() has registered them.
 */
#include "ui/commun/invite_fenetres.h"

#include "core/langue.h"
#include "core/legende.h"
#include "ui/commun/u_message_dlg.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace {

// Null when no window of the program is active; the box then simply has no parent.
QWidget* fenetre_active()
{
    return QApplication::activeWindow();
}

} // namespace

QString titre_application()
{
    // A box shown before the messages are loaded keeps the French name.
    return etat_programme().liste_messages.size() > 1493 ? ww(1493) : QStringLiteral("Hydrochimie vellarin");
}

QChar InviteFenetres::message_dlg(const QString& titre, const QString& options, const QString& message,
                                  const QString& bouton_oui, const QString& bouton_non)
{
    if (Form9) return Form9->message_dlg(titre, options, message, bouton_oui, bouton_non);
    // Before the windows exist (or after they are gone) a box of the moment.
    TForm9 boite;
    return boite.message_dlg(titre, options, message, bouton_oui, bouton_non);
}

// Anything other than Yes counts as a refusal.
bool InviteFenetres::confirmer(const QString& texte)
{
    return QMessageBox::question(fenetre_active(), titre_application(), texte,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void InviteFenetres::afficher(const QString& texte)
{
    QMessageBox::information(fenetre_active(), titre_application(), texte);
}

// Cancelling gives an empty string, and an empty list in the multiple-file version below.
QString InviteFenetres::fichier_a_ouvrir(const QString& titre, const QString& dossier, const QString& filtre)
{
    return QFileDialog::getOpenFileName(fenetre_active(), titre, dossier, filtre);
}

QStringList InviteFenetres::fichiers_a_ouvrir(const QString& titre, const QString& dossier,
                                              const QString& filtre)
{
    return QFileDialog::getOpenFileNames(fenetre_active(), titre, dossier, filtre);
}

// The chosen file need not exist; Qt's dialog asks by default before replacing one.
QString InviteFenetres::fichier_a_enregistrer(const QString& titre, const QString& chemin,
                                              const QString& filtre)
{
    return QFileDialog::getSaveFileName(fenetre_active(), titre, chemin, filtre);
}

void installer_invite_fenetres()
{
    // Static because its address is handed to definir_invite() and must stay valid after this
    // function returns.
    static InviteFenetres fenetres;
    definir_invite(&fenetres);
    definir_bip_refus([] {
        QApplication::beep();
        QApplication::beep();
    });
}
