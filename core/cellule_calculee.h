#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

#include <cstring>
#include <memory>

// A cell the chemistry run writes keeps its numbers as numbers, with the format
// the run gives them, and its text is made only when something asks for text:
// a run writes a million numbers that mostly nobody reads as text.
//
// Its compact form ("raw") is the cell's text in which each number stands as
// one marker character (the format) followed by the four 16-bit quarters of the
// double, and each run of blanks (with the "| " that often follows it) as one
// character. Characters of the marker range that belong to the text are
// escaped. Only the grid and the run handle the raw form; everything else sees
// text.
namespace calculee {

// The raw form being written by the run: appends without the checks of a
// shared string, its storage kept from one row to the next.
class Tampon {
public:
    Tampon() = default;
    Tampon(Tampon&&) noexcept = default;
    Tampon& operator=(Tampon&&) noexcept = default;
    qsizetype size() const { return n_; }
    bool isEmpty() const { return n_ == 0; }
    void vider() { n_ = 0; }
    operator QStringView() const { return QStringView(p_.get(), n_); }
    void ajouter(char16_t c)
    {
        if (n_ == cap_) grandir(1);
        p_[static_cast<size_t>(n_++)] = c;
    }
    void ajouter(const QChar* s, qsizetype n)
    {
        if (n <= 0) return;
        if (n_ + n > cap_) grandir(n);
        std::memcpy(p_.get() + n_, s, static_cast<size_t>(n) * sizeof(char16_t));
        n_ += n;
    }

private:
    void grandir(qsizetype n);
    std::unique_ptr<char16_t[]> p_;
    qsizetype n_ = 0, cap_ = 0;
};

// Each returns true when what it appended differs from the text (a number
// kept, a run of blanks, or an escaped character): the cell is then a
// computed cell.
// Text as it is.
bool ajouter_texte(QString& brut, QStringView texte);
bool ajouter_texte(Tampon& brut, QStringView texte);
// ajouter_reel_en_chaine(x, precision, decimales) with the system separator of
// now. A NAN or INF, or a format out of range, is kept as its text.
bool ajouter_reel(QString& brut, double x, int precision, int decimales);
bool ajouter_reel(Tampon& brut, double x, int precision, int decimales);
// FloatToStr(x) with the system separator of now.
bool ajouter_general(QString& brut, double x);
bool ajouter_general(Tampon& brut, double x);

// The cell's text appended to texte, exactly what the writes above would have
// appended as text.
void etendre(QStringView brut, QString& texte);
QString texte(QStringView brut);
// Enough of the cell's text appended to texte for its first "|"-field: the
// numbers past that field are not formatted.
void etendre_premier_champ(QStringView brut, QString& texte);
// The first "|"-field, trimmed, as premier_champ_barre gives it of the text,
// when it is plain text in the raw form (a view into brut); false when it
// holds a number or an escaped character.
bool premier_champ_simple(QStringView brut, QStringView& champ);

} // namespace calculee
