#pragma once

#include <QGroupBox>
#include <QStringList>

#include <functional>

class QButtonGroup;

// A group of radio buttons addressed by item index, as the windows' option
// panels use them.
class RadioGroup : public QGroupBox {
    Q_OBJECT

public:
    // nb_items buttons whose texts come later (setItems), named nom_0, nom_1...
    RadioGroup(const QString& nom, int nb_items, QWidget* parent);
    // One button an item, tightly stacked, item choix checked.
    RadioGroup(const QString& nom, const QString& titre, const QStringList& items, int choix,
               QWidget* parent);

    int ItemIndex() const;
    // Checks item i; neither Click nor suivre hears of it.
    void setItemIndex(int i);
    QStringList Items() const;
    void setItems(const QStringList& textes);
    // Called when the user picks an item.
    void quand_choisi(QObject* contexte, std::function<void()> action);
    // choix follows the checked item, whoever checks it but setItemIndex, and
    // apres runs after each change.
    void suivre(int& choix, std::function<void()> apres);
    // The same without a copy of the choice: ItemIndex tells it.
    void suivre(std::function<void()> apres);

signals:
    void Click();

private:
    QButtonGroup* boutons_;
};
