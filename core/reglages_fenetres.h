#pragma once

#include "core/couleurs.h"
#include "core/grille.h"
#include "platform/tas_agrandi_d_avance.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <new>
#include <type_traits>

struct Projet;
#include <utility>
#include <vector>

// What the diagram windows keep between runs through the project file, as plain
// data: the windows bind their controls to these fields. Names follow the
// controls they stand for.

// A plotted point of a diagram and its label.
struct point_dessin {
    int x = 0;
    int y = 0;
    int ligne = 0; // analysis row
    int etiquette_x = 0;
    int etiquette_y = 0;
    QChar code;          // plot code
    quint8 deplacee = 0; // the user dragged the label
};

// Storage for tables of points that are mostly never drawn: they are made
// at full size with every project, and a page that nothing writes should cost
// nothing. Memory comes zeroed from the system (allouer_zeros), a point made without
// a value is left as those zero bytes (which are exactly a default point), and
// a point removed is zeroed, so that the room beyond the end stays zero for
// the next growth.
template <class T> struct AllocateurZero {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
    using value_type = T;
    AllocateurZero() = default;
    template <class U> AllocateurZero(const AllocateurZero<U>&) noexcept {}
    T* allocate(std::size_t n)
    {
        if (n > std::size_t(-1) / sizeof(T)) throw std::bad_alloc();
        void* p = allouer_zeros(n * sizeof(T));
        if (p == nullptr) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t n) noexcept { liberer_zeros(p, n * sizeof(T)); }
    template <class U> void construct(U*) noexcept {}
    template <class U, class A, class... Autres> void construct(U* p, A&& a, Autres&&... autres)
    {
        ::new (static_cast<void*>(p)) U(std::forward<A>(a), std::forward<Autres>(autres)...);
    }
    template <class U> void destroy(U* p) noexcept { std::memset(static_cast<void*>(p), 0, sizeof(U)); }
    template <class U> bool operator==(const AllocateurZero<U>&) const noexcept { return true; }
};

constexpr int nb_points_max = 10500;

// Entries 1..nb_points_max; entry 0 unused. The table knows how far it may
// have been written: the entries from etendue() on are zero, so that a save
// reads only the part a project used and the rest is never brought in. Every
// way of writing through the table (an element reached for writing, an
// iterator or the data for writing) counts; the reading ones, on a const
// table, do not.
class TablePoints : public std::vector<point_dessin, AllocateurZero<point_dessin>> {
    using Base = std::vector<point_dessin, AllocateurZero<point_dessin>>;

public:
    TablePoints() = default;
    // n default points: all zero, none written.
    explicit TablePoints(size_type n) : Base(n) {}
    TablePoints(size_type n, const point_dessin& p) : Base(n, p), etendue_(size()) {}
    TablePoints(std::initializer_list<point_dessin> l) : Base(l), etendue_(size()) {}
    template <class It, class = std::enable_if_t<!std::is_integral_v<It>>>
    TablePoints(It debut, It fin) : Base(debut, fin), etendue_(size())
    {
    }

    // The entries [etendue(), size()) are all zero.
    size_type etendue() const { return std::min(etendue_, size()); }

    reference operator[](size_type i)
    {
        if (i >= etendue_) etendue_ = i + 1;
        return Base::operator[](i);
    }
    const_reference operator[](size_type i) const { return Base::operator[](i); }
    reference at(size_type i)
    {
        reference r = Base::at(i);
        if (i >= etendue_) etendue_ = i + 1;
        return r;
    }
    const_reference at(size_type i) const { return Base::at(i); }
    reference front() { return (*this)[0]; }
    const_reference front() const { return Base::front(); }
    reference back() { return (*this)[size() - 1]; }
    const_reference back() const { return Base::back(); }
    point_dessin* data() noexcept { return tout().Base::data(); }
    const point_dessin* data() const noexcept { return Base::data(); }
    iterator begin() noexcept { return tout().Base::begin(); }
    const_iterator begin() const noexcept { return Base::begin(); }
    iterator end() noexcept { return tout().Base::end(); }
    const_iterator end() const noexcept { return Base::end(); }
    reverse_iterator rbegin() noexcept { return tout().Base::rbegin(); }
    const_reverse_iterator rbegin() const noexcept { return Base::rbegin(); }
    reverse_iterator rend() noexcept { return tout().Base::rend(); }
    const_reverse_iterator rend() const noexcept { return Base::rend(); }
    void push_back(const point_dessin& p)
    {
        Base::push_back(p);
        etendue_ = size();
    }
    template <class... A> reference emplace_back(A&&... a)
    {
        Base::emplace_back(std::forward<A>(a)...);
        etendue_ = size();
        return Base::back();
    }
    template <class... A> iterator insert(A&&... a)
    {
        const auto r = Base::insert(std::forward<A>(a)...);
        const auto k = r - Base::begin();
        tout();
        return Base::begin() + k;
    }
    template <class... A> iterator emplace(A&&... a)
    {
        const auto r = Base::emplace(std::forward<A>(a)...);
        const auto k = r - Base::begin();
        tout();
        return Base::begin() + k;
    }
    template <class... A> void assign(A&&... a)
    {
        Base::assign(std::forward<A>(a)...);
        tout();
    }
    void resize(size_type n) { Base::resize(n); }
    void resize(size_type n, const point_dessin& p)
    {
        Base::resize(n, p);
        tout();
    }
    void swap(TablePoints& autre) noexcept
    {
        Base::swap(autre);
        std::swap(etendue_, autre.etendue_);
    }

private:
    TablePoints& tout()
    {
        etendue_ = std::max(etendue_, size());
        return *this;
    }
    size_type etendue_ = 0;
};

struct ReglagesPiper {
    QString titre;          // title
    QString titre2;         // second title line
    QString titre_cations;  // cation triangle caption
    QString titre_anions;   // anion triangle caption
    Grille groupes{10, 31}; // the window's group table (groupes_piper())
};

struct ReglagesSchoeller {
    QString lieu;         // place name
    Grille styles{4, 26}; // slot colour, row, dash style, thickness
};

struct ReglagesStiff {
    QString lieu;                          // place name
    Couleur couleur_contour = clBlack;     // border
    Couleur couleur_remplissage = clWhite; // fill
    Couleur couleur_cadres = clBlack;      // frames and captions
    Couleur couleur_noms = clBlack;        // water names
};

struct ReglagesXY {
    QString titre_x; // axis titles
    QString titre_y;
    // The X and Y column choices: items, selected index (-1 none) and text.
    QStringList colonnes;
    int index_x = -1;
    int index_y = -1;
    int choix_x = -1;
    int choix_y = -1;
    // Point labels a reader asks the window for: 0 none, 1 "Libellé", 2 "Nom",
    // 3 "n"; -1 leaves the window's choice.
    int etiquettes_points = -1;
    Grille axes{9, 3};      // axes
    Grille groupes{10, 31}; // master group table
    Grille droites{12, 7};  // extra lines

    QString texte_x() const { return colonnes.value(index_x); }
    QString texte_y() const { return colonnes.value(index_y); }
};

struct CouleursGroupe {
    Couleur fond; // also the colour of column "Gr."
    Couleur bord;
};

struct ReglagesRiverside {
    // The Wilcox quality names: "n", "qualificatif", "X" (µS/cm), "Y" (%),
    // rows 1..5, where the names are written.
    Grille qualificatifs{4, 6};
};

// The five Wilcox quality names at their usual places.
void init_StringGrid_wilcox(Grille& grille);
// The program's own quality names (rang 1..5), in French and in the language
// loaded (French while none is).
QString nom_wilcox_francais(int rang);
QString nom_wilcox_par_defaut(int rang);
inline constexpr int premier_message_wilcox = 2407;
// Writes them in rows 1..5 of the table: a project read keeps its own.
void noms_wilcox_par_defaut(Grille& grille);

struct ReglagesFenetres {
    ReglagesFenetres();
    // Back to the settings of a fresh start.
    void reinitialiser();

    ReglagesPiper piper;
    ReglagesSchoeller schoeller;
    ReglagesStiff stiff;
    ReglagesXY xy;
    ReglagesRiverside riverside;
    // The group colours, entry g for group g (0 .. 30).
    std::array<CouleursGroupe, 31> couleurs_groupes;
    // Set once a complete project read has restored the moved labels, so that
    // they survive until the XY axes change. A reset leaves it as it is.
    bool garder_marques_xy = false;

    TablePoints points_anions;
    TablePoints points_losange;
    TablePoints points_cations;
    TablePoints points_xy;

private:
    // All but the point tables.
    void reinitialiser_reglages();
};

ReglagesFenetres& reglages_fenetres();

// Unless garder_marques_xy is set, forgets the moved XY labels of samples 1..nb_analyse.
void raz_marques_xy(Projet& projet);
// The same for the project the program shows.
void raz_marques_xy();

// The XY window's column choices from the current headers of the analysis table:
// "n", "TDS", "Libellé", "Groupe", then every header from "T°C" on.
void init_comboBox12_liste1(Projet& p);
