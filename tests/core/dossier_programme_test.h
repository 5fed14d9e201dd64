#pragma once

#include "platform/dossiers.h"
#include "platform/invite.h"
#include "programme_neuf.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// A program folder of the test's own, with an empty shipped-data folder under it
// ("livre"), so that neither the user's files nor shipped ones ever answer.
class DossierProgrammeTemporaire {
public:
    QTemporaryDir dossier;

    DossierProgrammeTemporaire()
    {
        definir_rep_programme(dossier.path());
        definir_rep_donnees_livrees(dossier.filePath(QStringLiteral("livre")));
    }
    ~DossierProgrammeTemporaire()
    {
        definir_rep_programme({});
        definir_rep_donnees_livrees({});
    }
    DossierProgrammeTemporaire(const DossierProgrammeTemporaire&) = delete;
    DossierProgrammeTemporaire& operator=(const DossierProgrammeTemporaire&) = delete;

    bool valide() const { return dossier.isValid(); }
    QString chemin(const QString& nom) const { return dossier.filePath(nom); }
};

// The same for a whole test, with a scripted prompt that records every message.
class TestDansDossierProgramme : public ProgrammeNeuf {
protected:
    DossierProgrammeTemporaire programme;
    InviteScriptee questions;
    InviteTemporaire guide{questions};

    void SetUp() override
    {
        ProgrammeNeuf::SetUp();
        ASSERT_TRUE(programme.valide());
    }
};
