#pragma once

// The French messages as the program shows them once started: a test that
// checks a message loads them first, so that it reads the text the user reads
// whatever an earlier test left in the list.

#include "chemins_test.h"
#include "core/langue.h"
#include "core/util_texte.h"
#include "platform/fichier_texte.h"

#include <gtest/gtest.h>

// The messages of a shipped language file, read by the loader's rules.
inline QStringList messages_du_fichier(const QString& fichier)
{
    const bool numeros = etat_programme().langue_avec_numeros;
    etat_programme().langue_avec_numeros = false;
    QStringList messages{QStringLiteral(" ")};
    const LectureTexte lu = lire_fichier_texte(
        (QString::fromUtf8(chemins_test::donnees_livrees) + QStringLiteral("/")) + fichier);
    QString texte;
    int numero = 0;
    for (const QString& brute : decouper_lignes(lu.texte)) {
        const QString ligne = trim_gauche_droite(brute);
        if (ligne.isEmpty() || ligne.startsWith(QLatin1Char('\''))) continue;
        decoupe_ligne_langue(ligne, texte, numero);
        messages << texte;
    }
    etat_programme().langue_avec_numeros = numeros;
    return messages;
}

// The French messages again, after a main window was built (it starts with none).
inline void remettre_le_francais()
{
    static const QStringList francais = messages_du_fichier(QStringLiteral("Vellarin_lng.fr.txt"));
    etat_programme().liste_messages = francais;
    etat_programme().langue_avec_numeros = false;
}
