#pragma once
// A TrueType font read from its tables: character to glyph, advance widths, pair kerning as the
// shaper applies it to Latin text, the names and metrics a PDF font descriptor needs, and a subset
// for embedding. Read once per font; afterwards every call is const and safe from any thread.

#include <QByteArray>
#include <QString>
#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

namespace report {

class OpenTypeFont {
public:
    // `table` returns a table of the font by its tag ("glyf", "cmap"...), empty when absent.
    explicit OpenTypeFont(const std::function<QByteArray(const char*)>& table);

    // A TrueType outline font whose kerning this reader understands in full: only then may its
    // glyph positions be worked out here instead of by the text shaper.
    bool Usable() const { return usable_; }
    int UnitsPerEm() const { return unitsPerEm_; }
    int GlyphCount() const { return glyphCount_; }

    quint16 Glyph(char32_t c) const;          // 0 (.notdef) when the font has none
    int Advance(quint16 glyph) const;         // design units
    // What the shaper adds to the advance of `left` when `right` follows it (design units).
    int Kerning(quint16 left, quint16 right) const;
    int MaxKerning() const { return maxKerning_; }  // the largest such addition (0 when none widens)

    QString PostScriptName() const { return postScriptName_; }
    int Ascender() const { return ascender_; }
    int Descender() const { return descender_; }
    int CapHeight() const { return capHeight_; }
    double ItalicAngle() const { return italicAngle_; }
    int XMin() const { return xMin_; }
    int YMin() const { return yMin_; }
    int XMax() const { return xMax_; }
    int YMax() const { return yMax_; }
    int WeightClass() const { return weightClass_; }
    bool FixedPitch() const { return fixedPitch_; }

    // A TrueType file with the outlines of `used` glyphs (and the parts they are made of) and no
    // others; glyph numbers are kept, so a PDF can name them directly. `kept` receives the glyphs
    // whose outlines it holds.
    QByteArray Subset(const std::vector<bool>& used, std::vector<bool>* kept = nullptr) const;

private:
    struct PairSubtable {
        // format 1: per first-glyph coverage index, (second glyph, value) sorted by glyph
        std::vector<std::vector<std::pair<quint16, qint16>>> pairs;
        // format 2: classes of the first and second glyph, values class1 * class2Count + class2
        std::unordered_map<quint16, quint16> class1, class2;
        int class2Count = 0;
        std::vector<qint16> values;
        std::unordered_map<quint16, int> coverage;  // glyph -> coverage index
        int format = 0;
    };
    bool readCmap(const QByteArray& cmap);
    bool readKerning(const QByteArray& gpos);
    bool readPairPos(const QByteArray& gpos, int at, std::vector<PairSubtable>& lookup);
    int lookupKern(const std::vector<PairSubtable>& lookup, quint16 left, quint16 right, bool& found) const;

    QByteArray subsetTable(const char* tag) const;

    // the tables a subset is made of, read with the rest: the font is not read again
    std::map<QByteArray, QByteArray> subsetTables_;
    bool usable_ = false;
    int unitsPerEm_ = 1000;
    int glyphCount_ = 0;
    bool longLoca_ = false;
    std::vector<quint16> bmp_;                       // glyph of every BMP character
    std::unordered_map<char32_t, quint16> astral_;   // beyond the BMP
    std::vector<quint16> advances_;
    std::vector<std::vector<PairSubtable>> kernLookups_;
    int maxKerning_ = 0;
    QString postScriptName_;
    int ascender_ = 0, descender_ = 0, capHeight_ = 0;
    double italicAngle_ = 0;
    int xMin_ = 0, yMin_ = 0, xMax_ = 0, yMax_ = 0;
    int weightClass_ = 400;
    bool fixedPitch_ = false;
};

}  // namespace report
