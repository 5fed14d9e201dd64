// Every window of the program, in each shipped language: no caption, hint or
// item is left showing a missing message.
#include "app/demarrage.h"
#include "core/langue.h"
#include "ui/commun/applique_langue.h"
#include "platform/dossiers.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Every visible text of a window and of the controls it holds.
QStringList textes_montres(QWidget* fenetre)
{
    QStringList t{fenetre->windowTitle(), fenetre->toolTip()};
    for (QWidget* w : fenetre->findChildren<QWidget*>()) {
        t << w->toolTip();
        if (auto* l = qobject_cast<QLabel*>(w))
            t << l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            t << b->text();
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            t << g->title();
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            t << e->text();
        else if (auto* m = qobject_cast<QMenu*>(w))
            t << m->title();
        else if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i)
                t << c->itemText(i);
    }
    for (QAction* a : fenetre->findChildren<QAction*>())
        t << a->text() << a->toolTip();
    return t;
}

class LanguesDesFenetres : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dossier_.isValid());
        definir_rep_programme(dossier_.path());
        definir_rep_donnees_livrees(QStringLiteral(VELLARIN_DATA_OUT));
    }
    void TearDown() override
    {
        detruire_fenetres();
        definir_rep_programme(QString());
        definir_rep_donnees_livrees(QString());
    }
    QTemporaryDir dossier_;
};

TEST_P(LanguesDesFenetres, AucunMessageManquant)
{
    creer_fenetres();
    applique_langue(QString::fromLatin1(GetParam()));
    ASSERT_GE(liste_messages.size(), 1128);
    int fenetres = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->objectName().startsWith(QStringLiteral("Form")))
            continue;
        ++fenetres;
        for (const QString& texte : textes_montres(w))
            EXPECT_FALSE(texte.contains(QStringLiteral("ww("))) << w->objectName().toStdString() << ": "
                                                                << texte.toStdString();
    }
    EXPECT_EQ(fenetres, 16);
}

INSTANTIATE_TEST_SUITE_P(Fichiers, LanguesDesFenetres,
                         ::testing::Values("Vellarin_lng.fr.txt", "Vellarin_lng.en.txt", "Vellarin_lng.de.txt",
                                           "Vellarin_lng.es.txt"),
                         [](const auto& i) { return std::string(i.param).substr(13, 2); });

TEST(LanguesDesFenetres, FrancaisPuisAnglais)
{
    QTemporaryDir dossier;
    definir_rep_programme(dossier.path());
    definir_rep_donnees_livrees(QStringLiteral(VELLARIN_DATA_OUT));
    creer_fenetres();
    applique_langue(QStringLiteral("Vellarin_lng.fr.txt"));
    const QString francais = ww(22);
    applique_langue(QStringLiteral("Vellarin_lng.en.txt"));
    EXPECT_EQ(francais, QStringLiteral("Calculer"));
    EXPECT_EQ(ww(22), QStringLiteral("Calculate"));
    detruire_fenetres();
    definir_rep_programme(QString());
    definir_rep_donnees_livrees(QString());
}

} // namespace
