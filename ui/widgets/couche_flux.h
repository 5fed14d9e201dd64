#pragma once

#include <QLayout>
#include <QList>

class QWidget;

// Lays its items out left to right and starts a new row where the next one
// does not fit: a row of controls that would not fit the window wraps instead
// of pushing its last controls off the screen.
class CoucheFlux : public QLayout {
public:
    explicit CoucheFlux(QWidget* parent = nullptr, int espace_h = 4, int espace_v = 2);
    ~CoucheFlux() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int largeur) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& r) override;

private:
    // Places the items in r (only measures when placer is false); the height used.
    int disposer(const QRect& r, bool placer) const;

    QList<QLayoutItem*> items_;
    int espace_h_;
    int espace_v_;
};

// Moves every item of w's layout, in order, into a flow layout that replaces it.
// Nested layouts become one unit each, so that what belongs together stays on one row.
CoucheFlux* mettre_en_flux(QWidget* w, int espace_h = 4, int espace_v = 2);
