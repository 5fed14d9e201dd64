/*
 * Shows a modal question box and turns a pressed panel or a typed key into one letter. message_dlg
 * fills in the texts and options, then exec shows the box; the show event calls FormActivate,
 * which chooses the panels, measures the texts and lays everything out. Panels and keys both end
 * in done with a result code, and message_dlg translates that code into the letter returned. The
 * two input fields stay hidden unless a caller shows them, and while shown they pass their keys
 * through the box first.
 */
#include "ui/commun/u_message_dlg.h"

#include "core/langue.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QScreen>

#include <algorithm>

TForm9* Form9 = nullptr;

namespace {

constexpr int largeur_boite = 465;
constexpr int hauteur_boite = 184;
constexpr int largeur_panneau = 105;
constexpr int hauteur_panneau = 26;
constexpr int haut_message = 38;
constexpr int hauteur_message = 88; // at least; the picture fits in it
constexpr int marge = 24;
constexpr int largeur_image = 80;
constexpr int hauteur_image = hauteur_message;

QLabel* etiquette(const QString& nom, const QString& texte, QWidget* parent)
{
    auto* l = new QLabel(texte, parent);
    l->setObjectName(nom);
    return l;
}

// The picture of the quit question: a door left ajar, drawn beside the text.
QPixmap image_sortie()
{
    QPixmap pm(largeur_image, hauteur_image);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 0), 4));
    p.setBrush(Qt::NoBrush);
    const QRect cadre(16, 4, 50, 72);
    p.drawRect(cadre);
    p.setBrush(QColor(28, 28, 115));
    // The door's free edge is 34 to the right and 10 lower than its hinge. With the frame at (16,
    // 4), 50 by 72, the corners are (16, 4), (50, 14), (50, 85) and (16, 75), still inside the 88
    // pixels of height.
    const QPolygon porte({cadre.topLeft(), QPoint(cadre.left() + 34, cadre.top() + 10),
                          QPoint(cadre.left() + 34, cadre.bottom() + 10), cadre.bottomLeft()});
    p.drawPolygon(porte);
    return pm;
}

// The callers break their lines the Windows way ("\r", "\r\n", even "\n\r"); a
// label breaks only on "\n".
QString lignes_affichees(QString texte)
{
    // The pairs go before the single "\r": in the other order "\r\n" would become two line breaks.
    texte.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texte.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    texte.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // French puts a blank before "?", "!" and ":": the sign stays on its word's line.
    static const QRegularExpression signe(QStringLiteral(" +([?!:;])"));
    // One or more blanks before the sign become a single no-break space, where word wrap cannot
    // cut.
    texte.replace(signe, QStringLiteral("\u00A0\\1"));
    return texte;
}

// The rounded shape of the box at its size.
QRegion forme_arrondie(const QSize& taille)
{
    QPainterPath arrondi;
    arrondi.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(taille)), 20, 20);
    // A region is made of whole pixels, so the curves are first flattened into a polygon with
    // integer points.
    return QRegion(arrondi.toFillPolygon().toPolygon());
}

} // namespace

PanneauReponse::PanneauReponse(const QString& nom, const QString& texte, int resultat, QWidget* parent)
    : QLabel(texte, parent), resultat_(resultat)
{
    setObjectName(nom);
    setAlignment(Qt::AlignCenter);
    setFixedSize(largeur_panneau, hauteur_panneau);
    // Without this the label would not paint the Window colour set in the palette below.
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(28, 28, 115));
    pal.setColor(QPalette::WindowText, QColor(255, 255, 0));
    setPalette(pal);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setCursor(Qt::PointingHandCursor);
}

void PanneauReponse::mousePressEvent(QMouseEvent* e)
{
    // Accepting the press keeps it from the box behind, whose own handler would start a drag.
    e->accept();
    if (auto* d = qobject_cast<QDialog*>(window())) d->done(resultat_);
}

TForm9::TForm9(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form9"));
    setFixedSize(largeur_boite, hauteur_boite);
    setModal(true);
    setMask(forme_arrondie(size()));

    Image1 = etiquette(QStringLiteral("Image1"), QString(), this);
    Image1->setGeometry(16, haut_message, largeur_image, hauteur_image);
    Image1->setPixmap(image_sortie());
    // Presses on the picture go through to the box, so it can be dragged from there too.
    Image1->setAttribute(Qt::WA_TransparentForMouseEvents);
    Image1->hide();

    Label2 = etiquette(QStringLiteral("Label2"), QString(), this);
    QFont f = Label2->font();
    f.setBold(true);
    f.setPixelSize(15);
    Label2->setFont(f);
    Label2->setStyleSheet(QStringLiteral("color: yellow"));
    Label2->setGeometry(marge, 10, largeur_boite - 2 * marge, 24);
    // A long title goes on to a second line rather than being cut.
    Label2->setWordWrap(true);

    Label1 = etiquette(QStringLiteral("Label1"), QString(), this);
    f = Label1->font();
    f.setBold(true);
    Label1->setFont(f);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    Label1->setStyleSheet(QStringLiteral("color: #00FFFF"));
    Label1->setGeometry(marge, haut_message, largeur_boite - 2 * marge, hauteur_message);
    // Texts such as "<Lagune de Thau>" are names, not markup.
    for (QLabel* l : {Label1, Label2})
        l->setTextFormat(Qt::PlainText);

    // The captions of Button2P and Button1p are replaced at each message_dlg call; the other two
    // keep the ones given here.
    Button2P = new PanneauReponse(QStringLiteral("Button2P"), QStringLiteral("Oui"), mrYes, this);
    Button1p = new PanneauReponse(QStringLiteral("Button1p"), QStringLiteral("Non"), mrNo, this);
    Button3p = new PanneauReponse(QStringLiteral("Button3p"), QStringLiteral("Annuler"), mrCancel, this);
    Button4p = new PanneauReponse(QStringLiteral("Button4p"), QStringLiteral("OK"), mrOk, this);

    // Input fields that two grid-editor commands show and read back.
    Edit1 = new QLineEdit(QStringLiteral("20"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Label3 = etiquette(QStringLiteral("Label3"), QStringLiteral("modulo"), this);
    Label4 = etiquette(QStringLiteral("Label4"), QStringLiteral("sur"), this);
    Label5 = etiquette(QStringLiteral("Label5"), QStringLiteral("caractères"), this);
    Label3->setGeometry(60, 100, 60, 20);
    Edit1->setGeometry(120, 98, 50, 22);
    Label4->setGeometry(180, 100, 30, 20);
    Edit2->setGeometry(210, 98, 50, 22);
    Label5->setGeometry(270, 100, 80, 20);
    for (QWidget* w : std::initializer_list<QWidget*>{Edit1, Edit2, Label3, Label4, Label5})
        w->hide();
    // The filter lets the box see Enter and Escape before the field does.
    Edit1->installEventFilter(this);
    Edit2->installEventFilter(this);
}

QChar TForm9::lettre_oui()
{
    const QString m = ww(9);
    const int et = m.indexOf(QLatin1Char('&'));
    // The test on et covers both a missing "&" (-1) and one in first place (0), which has no
    // character before it. In a text such as "xO&N" the "&" is at 2 and the answer is the "O" at
    // 1.
    if (m.size() < 2 || et <= 0) return {};
    return m.at(et - 1);
}

QChar TForm9::message_dlg(const QString& titre, const QString& options_, const QString& message,
                          const QString& bouton_oui, const QString& bouton_non)
{
    // When the message is message 9 itself, both labels are hidden, though their texts are still
    // set.
    const bool visibles = message != ww(9);
    Label1->setVisible(visibles);
    Label2->setVisible(visibles);
    // The title has one line: a break the caller put in it would hide the rest.
    Label2->setText(titre.simplified());
    // A long title gets a smaller font rather than losing its end.
    QFont police = Label2->font();
    // Sizes go down from 15 to 9 pixels until the title fits the label's 417 pixels (465 less two
    // margins of 24). If even 9 is too wide, it stays at 9 and wraps, and FormActivate makes room
    // for the extra lines.
    for (int taille = 15; taille >= 9; --taille) {
        police.setPixelSize(taille);
        if (QFontMetrics(police).horizontalAdvance(Label2->text()) <= Label2->width()) break;
    }
    Label2->setFont(police);
    Label1->setText(lignes_affichees(message));
    // Must be set before exec, because the show event reads it to choose the panels.
    options = options_;
    Button1p->setText(bouton_non.isEmpty() ? ww(287) : bouton_non);
    Button2P->setText(bouton_oui.isEmpty() ? ww(286) : bouton_oui);
    switch (exec()) {
    case mrYes:
        return QLatin1Char('O');
    case mrNo:
        return QLatin1Char('N');
    default:
        return QLatin1Char('E');
    }
}

void TForm9::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormActivate();
}

// Lays the box out for the current question. It has to run from the show event: isVisible is true
// for a panel only once the box itself is shown, and the counts below depend on it.
void TForm9::FormActivate()
{
    const std::pair<PanneauReponse*, QChar> panneaux[] = {
        {Button2P, QLatin1Char('O')},
        {Button1p, QLatin1Char('N')},
        {Button3p, QLatin1Char('E')},
        {Button4p, QLatin1Char('K')},
    };
    int n = 0, largeur_panneaux = 0;
    for (auto [p, lettre] : panneaux) {
        p->setVisible(options.contains(lettre));
        QFont f = p->font();
        f.setPointSize(p->text().size() < 8 ? 11 : 9);
        p->setFont(f);
        // A long caption widens its panel rather than being cut.
        p->setFixedWidth(std::max(largeur_panneau, p->fontMetrics().horizontalAdvance(p->text()) + 16));
        if (p->isVisible()) {
            ++n;
            largeur_panneaux += p->width();
        }
    }

    QString m = ww(9);
    // Without an "&" the position given is the text's length, where remove does nothing.
    m.remove(m.indexOf(QLatin1Char('&')) < 0 ? m.size() : m.indexOf(QLatin1Char('&')), 1);
    // The test for an empty text is needed because every string contains the empty one.
    const bool image = !m.isEmpty() && Label1->text().contains(m);
    // The picture stands left of the text, never under it; the box grows to
    // the text's height.
    const int gauche = image ? Image1->geometry().right() + 12 : marge;
    const int largeur_titre = largeur_boite - 2 * marge;
    // The title may wrap at the smallest font, so its height is measured at the real width, with
    // 24 as the least.
    const int hauteur_titre =
        Label2->text().isEmpty() ? 24 : std::max(24, Label2->heightForWidth(largeur_titre));
    Label2->setGeometry(marge, 10, largeur_titre, hauteur_titre);
    // The message starts under the whole title.
    const int haut = std::max(haut_message, 10 + hauteur_titre + 4);
    const int largeur_texte = largeur_boite - gauche - marge;
    const int hauteur_texte = std::max(hauteur_message, Label1->heightForWidth(largeur_texte));
    // The input fields, when shown, stand under the text, one line per field
    // with its captions: each caption as wide as its words, and whatever does
    // not fit the box's width goes on to the next line, never past its edge.
    const int haut_champs = haut + hauteur_texte + 6;
    const int droite = largeur_boite - marge;
    int y_champ = haut_champs;
    const std::initializer_list<QWidget*> lignes_champs[] = {{Label3, Edit1}, {Label5, Edit2, Label4}};
    for (const auto& ligne : lignes_champs) {
        int x_champ = marge;
        bool vide = true;
        for (QWidget* w : ligne) {
            // isHidden tells whether the caller asked for the field, whatever the state of the
            // box.
            if (w->isHidden()) continue;
            const auto* l = qobject_cast<QLabel*>(w);
            const int larg =
                l ? std::min(l->fontMetrics().horizontalAdvance(l->text()) + 6, droite - marge) : 50;
            // The first control of a line is never sent to the next one, so a very wide caption
            // leaves no empty line above it.
            if (!vide && x_champ + larg > droite) {
                x_champ = marge;
                y_champ += 30;
            }
            w->setGeometry(x_champ, y_champ + (l ? 2 : 0), larg, l ? 20 : 22);
            x_champ += larg + 8;
            vide = false;
        }
        if (!vide) y_champ += 30;
    }
    const int hauteur_champs = y_champ - haut_champs;
    // Two panel heights are kept below the content. With a one-line title, a short message and no
    // field this gives 38 + 88 + 6 + 52 = 184, exactly the normal height.
    setFixedSize(largeur_boite, std::max(hauteur_boite, haut_champs + hauteur_champs + 2 * hauteur_panneau));
    Label1->setGeometry(gauche, haut, largeur_texte, hauteur_texte);
    Image1->move(Image1->x(), haut + (hauteur_texte - hauteur_image) / 2);

    // The centring needs the final size, so it comes after setFixedSize.
    if (const QScreen* ecran = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect g = ecran->geometry();
        move(g.left() + (g.width() - width()) / 2, g.top() + (g.height() - height()) / 2);
    }
    // The visible panels side by side, centred, two panel heights above the bottom.
    const int ecart = 15;
    // Two panels of 105 take 210 + 15 = 225 pixels, so the first starts at (465 - 225) / 2 = 120.
    int x = (width() - (largeur_panneaux + (n - 1) * ecart)) / 2;
    for (auto [p, lettre] : panneaux) {
        p->move(p->isVisible() ? x : p->x(), height() - 2 * hauteur_panneau);
        if (p->isVisible()) x += p->width() + ecart;
    }
    if (image) {
        Image1->show();
        Image1->lower();
        Button2P->setFocus();
    } else {
        Image1->hide();
        Label1->setStyleSheet(QStringLiteral("color: #00FFFF"));
        setFocus();
    }
}

// FormActivate changes the height from one question to the next; the rounded mask must be cut
// again or it would keep the old shape.
void TForm9::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    setMask(forme_arrondie(size()));
}

void TForm9::paintEvent(QPaintEvent*)
{
    degradeur.degrade(this, rgb(0, 0, 140), rgb(28, 205, 208));
}

// Returns true when the key has closed the box. Enter answers yes whichever panel has the focus. A
// printable character answers yes if it is the letter of lettre_oui in either case, and cancels
// otherwise; keys without text, such as the arrows, are left to Qt.
bool TForm9::traite_touche(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
        done(mrCancel);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        done(mrYes);
        return true;
    default:
        break;
    }
    const QString t = e->text();
    if (t.isEmpty() || !t.at(0).isPrint()) return false;
    // Typed characters belong to the input field while it shows.
    if (Edit1->isVisible()) return false;
    const QChar l = lettre_oui();
    const QChar c = t.at(0);
    // With no letter defined, each printable character cancels.
    done(!l.isNull() && (c == l.toUpper() || c == l.toLower()) ? mrYes : mrCancel);
    return true;
}

void TForm9::keyPressEvent(QKeyEvent* e)
{
    if (!traite_touche(e)) QDialog::keyPressEvent(e);
}

bool TForm9::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && traite_touche(static_cast<QKeyEvent*>(e))) return true;
    return QDialog::eventFilter(o, e);
}

void TForm9::mousePressEvent(QMouseEvent* e)
{
    souris_enfoncee_ = true;
    point_enfonce_ = e->position().toPoint();
}

void TForm9::mouseMoveEvent(QMouseEvent* e)
{
    const bool un_seul_bouton = e->buttons() == Qt::LeftButton || e->buttons() == Qt::RightButton;
    // Positions are relative to the box, which moves along: pressed at (50, 10) and now at (60,
    // 14), the box shifts by (10, 4) and the pressed point is under the pointer again.
    if (souris_enfoncee_ && un_seul_bouton && e->modifiers() == Qt::NoModifier)
        move(pos() + e->position().toPoint() - point_enfonce_);
}

void TForm9::mouseReleaseEvent(QMouseEvent*)
{
    souris_enfoncee_ = false;
}
