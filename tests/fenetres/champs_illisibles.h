#pragma once

#include "core/langue.h"

#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <initializer_list>

// An edit box of a diagram window, the name the drawing's note gives its
// field, and the value the drawing takes instead of what it cannot read.
struct ChampIllisible {
    const char* edit;
    const char* champ;
    int defaut;
};

// Types "x" into each box, has the window draw, and expects among the notes
// the prompt saw the one naming that field as the window does; each box is
// then put back.
template <class Dessiner>
void verifier_champs_illisibles(QWidget& fenetre, std::initializer_list<ChampIllisible> cas, QStringList& vus,
                                Dessiner dessiner)
{
    for (const ChampIllisible& c : cas) {
        SCOPED_TRACE(c.edit);
        auto* e = fenetre.findChild<QLineEdit*>(QLatin1String(c.edit));
        ASSERT_NE(e, nullptr);
        const QString avant = e->text();
        e->selectAll();
        QTest::keyClicks(e, QStringLiteral("x"));
        vus.clear();
        dessiner();
        const QString note =
            ww(1426).arg(QStringLiteral("x"), QString::fromUtf8(c.champ), QString::number(c.defaut));
        EXPECT_TRUE(vus.join(u'\n').contains(note)) << vus.join(u'\n').toStdString();
        e->setText(avant);
    }
}
