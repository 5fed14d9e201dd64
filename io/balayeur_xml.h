#pragma once

#include <QByteArray>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace classeur {

// The big parts of a workbook (a worksheet, the content.xml of an .ods: tens
// of megabytes for 10,000 rows) are scanned byte by byte: QXmlStreamReader
// needs seconds for them. What spreadsheet programs write is understood:
// elements, attributes, text, character references, CDATA, comments and
// processing instructions; a DTD is skipped, never read. The text is UTF-8.
class BalayeurXml {
public:
    enum Jeton { debut, fin, texte, termine, erreur };

    // The bytes must outlive the scanner: names and values point into them.
    explicit BalayeurXml(const QByteArray& octets);

    Jeton suivant();
    // After debut: past the element's end; false when the text ends first.
    bool sauter_element();
    // After debut: walks the element's children up to its end tag; each child's
    // start tag goes to sur_debut, which reads or skips that child (false stops
    // everything), each text to sur_texte. False when the text ends first.
    template <typename SurDebut, typename SurTexte> bool enfants(SurDebut&& sur_debut, SurTexte&& sur_texte)
    {
        for (;;) {
            switch (suivant()) {
            case debut:
                if (!sur_debut()) return false;
                break;
            case texte:
                sur_texte();
                break;
            case fin:
                return true;
            case termine:
            case erreur:
                return false;
            }
        }
    }
    template <typename SurDebut> bool enfants(SurDebut&& sur_debut)
    {
        return enfants(sur_debut, [] {});
    }

    // The element just opened or closed, with its prefix, and without.
    std::string_view nom() const { return nom_; }
    std::string_view local() const { return local_; }
    // An attribute of the element just opened, as written (references not undone).
    std::string_view attribut(std::string_view nom_qualifie) const;
    std::string_view attribut_local(std::string_view local) const;
    // The prefix the text declares for a namespace ("table"), empty when none.
    std::string prefixe(std::string_view uri) const;

    // The text just read appended to s, its references undone.
    void ajouter_texte(std::string& s) const;
    static void decoder(std::string_view brut, std::string& s);

private:
    Jeton balise_ouvrante();
    const char* chercher(char c) const;
    bool commence(std::string_view s) const;
    bool sauter(std::string_view s);

    const char* p_;
    const char* fin_;
    int profondeur_ = 0;
    bool fin_en_attente_ = false;
    bool cdata_ = false;
    std::string_view nom_, local_, texte_;
    std::vector<std::pair<std::string_view, std::string_view>> attributs_;
    std::vector<std::pair<std::string, std::string>> espaces_; // prefix, namespace
};

} // namespace classeur
