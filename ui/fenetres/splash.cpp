/*
 * Draws a small frameless window that stays above the others, with a title label over a diagram
 * painted in code. It closes itself at the first mouse movement over it, after a short pause.
 * Nothing here closes it when no mouse moves, so that is left to its owner.
 */
#include "ui/fenetres/splash.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QThread>

TSplashForm* SplashForm = nullptr;

TSplashForm::TSplashForm(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("SplashForm"));
    setFixedSize(418, 345);
    // Without tracking, move events would come only while a button is held, and a plain movement
    // would not close the window.
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(213, 189, 117));
    setPalette(p);

    auto* titre = new QLabel(QStringLiteral("Vellarin"), this);
    titre->setObjectName(QStringLiteral("Label1"));
    QFont f = titre->font();
    f.setBold(true);
    f.setPixelSize(32);
    titre->setFont(f);
    titre->setStyleSheet(QStringLiteral("color: navy"));
    titre->setAlignment(Qt::AlignCenter);
    titre->setGeometry(0, 20, width(), 44);
    // Lets movements over the title reach the window beneath, which handles them.
    titre->setAttribute(Qt::WA_TransparentForMouseEvents);

    if (const QScreen* ecran = QGuiApplication::primaryScreen()) {
        const QRect g = ecran->geometry();
        move(g.left() + (g.width() - width()) / 2, g.top() + (g.height() - height()) / 2);
    }
}

void TSplashForm::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Raised frame.
    p.setPen(QPen(QColor(240, 228, 190), 2));
    p.drawLine(1, height() - 1, 1, 1);
    p.drawLine(1, 1, width() - 1, 1);
    p.setPen(QPen(QColor(120, 100, 50), 2));
    p.drawLine(width() - 1, 1, width() - 1, height() - 1);
    p.drawLine(width() - 1, height() - 1, 1, height() - 1);

    // The two triangles and the diamond of the classic water diagram.
    const double c = 110, h = c * 0.866;
    // With a width of 418, gauche is (418 - 220 - 24) / 2 = 87, which centres the pair of
    // triangles.
    const double base = 300, ecart = 24, gauche = (width() - 2 * c - ecart) / 2;
    const QPointF t1[] = {{gauche, base}, {gauche + c, base}, {gauche + c / 2, base - h}};
    const double g2 = gauche + c + ecart;
    const QPointF t2[] = {{g2, base}, {g2 + c, base}, {g2 + c / 2, base - h}};
    // The diamond's lowest point is at x = 87 + 110 + 12 = 209, midway between the triangles, and
    // y = 300 - 20.8 = 279.2; its top is at about 88.7.
    const QPointF bas(gauche + c + ecart / 2, base - ecart * 0.866);
    const QPointF losange[] = {bas, bas + QPointF(c / 2, -h), bas + QPointF(0, -2 * h),
                               bas + QPointF(-c / 2, -h)};
    p.setPen(QPen(QColor(0, 0, 128), 2));
    p.setBrush(QColor(255, 115, 50, 160));
    p.drawPolygon(t1, 3);
    p.setBrush(QColor(98, 127, 250, 160));
    p.drawPolygon(t2, 3);
    p.setBrush(QColor(51, 231, 101, 140));
    p.drawPolygon(losange, 4);
}

void TSplashForm::mouseMoveEvent(QMouseEvent*)
{
    close();
}

void TSplashForm::closeEvent(QCloseEvent* e)
{
    // Blocks the thread for 200 ms, so nothing else runs on it meanwhile.
    QThread::msleep(200);
    e->accept();
}
