#pragma once

#include <QObject>

// What changed in a project, as the project tells its listeners.
enum class ChangementProjet {
    // A value was typed into the analyses table: row `ligne` (1..nb_analyse),
    // or the whole table when 0. The main window computes its chemistry again.
    valeur_saisie,
    // The main legend was left or rewritten (groups assigned by the
    // clustering): the diagram windows copy its numbers and legends into
    // their group tables.
    legende,
};

// The project's one change signal. Listeners connect with
// Qt::DirectConnection: they run at once, in the order they connected,
// before the emit returns.
class AvisProjet : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void change(ChangementProjet quoi, int ligne);
};
