/*
 * Reads a TrueType font from the tables a callback hands over, once, into plain vectors and maps,
 * then answers glyph, advance and kerning queries from them. The constructor takes the metrics
 * from head, hhea, maxp, hmtx, OS/2, post and name, then calls readCmap and, when there is a GPOS
 * table, readKerning, which fills kernLookups_ through readPairPos. The font becomes usable only
 * if the cmap reads and any GPOS kerning is understood in full. Subset rebuilds glyf and loca from
 * the stored tables without calling the callback again. Out-of-range reads return 0 and set a
 * flag, so each parser checks that flag after its reads.
 */
#include "platform/report/OpenType.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace report {

namespace {

// Big-endian reads that never run past the table: out of range reads as 0 and marks the table bad.
struct Reader {
    // A reference: the Reader must not outlive the array it reads.
    const QByteArray& d;
    // Mutable so that const reads can record a failure; once set it stays set, so one check after
    // a run of reads covers all of them.
    mutable bool bad = false;
    quint32 u8(int at) const { return ok(at, 1) ? quint8(d[at]) : 0; }
    quint32 u16(int at) const { return ok(at, 2) ? quint32(quint8(d[at])) << 8 | quint8(d[at + 1]) : 0; }
    qint16 s16(int at) const { return qint16(u16(at)); }
    // Two u16 reads: if the second runs past the end, the low half is 0 and the flag is set.
    quint32 u32(int at) const { return quint32(u16(at)) << 16 | u16(at + 2); }
    bool ok(int at, int n) const
    {
        if (at < 0 || at + n > d.size()) {
            bad = true;
            return false;
        }
        return true;
    }
};

// A value record holds one 16-bit field for each set bit in the low byte of its format; e.g.
// format 0x5 has two bits set, so 4 bytes.
int valueSize(quint32 format)
{
    int n = 0;
    for (int bit = 0; bit < 8; ++bit)
        n += (format >> bit) & 1;
    return 2 * n;
}

// The offset of the horizontal advance in a value record, -1 when it has none.
int xAdvanceAt(quint32 format)
{
    // The x advance is field bit 0x4, after XPlacement (bit 0x1) and YPlacement (0x2) when
    // present: format 0x4 gives offset 0, format 0x7 gives 4.
    if (!(format & 0x4))
        return -1;
    return 2 * ((format & 1) + ((format >> 1) & 1));
}

// glyph -> coverage index
bool readCoverage(const Reader& r, int at, std::unordered_map<quint16, int>& out)
{
    // Format 1 lists glyphs, each indexed by its position; format 2 lists ranges with a starting
    // index, e.g. glyphs 10..12 starting at 5 map to 5, 6 and 7.
    const quint32 format = r.u16(at);
    if (format == 1) {
        const int n = int(r.u16(at + 2));
        for (int i = 0; i < n; ++i)
            out[quint16(r.u16(at + 4 + 2 * i))] = i;
    } else if (format == 2) {
        const int n = int(r.u16(at + 2));
        for (int i = 0; i < n; ++i) {
            const int rec = at + 4 + 6 * i;
            const quint32 first = r.u16(rec), last = r.u16(rec + 2), start = r.u16(rec + 4);
            for (quint32 g = first; g <= last && g < 0x10000; ++g)
                out[quint16(g)] = int(start + g - first);
        }
    } else {
        return false;
    }
    // Entries read before a bad read stay in `out`; the caller discards them by failing.
    return !r.bad;
}

// Glyphs a class definition leaves out are class 0, so only nonzero classes are stored; lookupKern
// treats a missing entry as 0.
bool readClassDef(const Reader& r, int at, std::unordered_map<quint16, quint16>& out)
{
    const quint32 format = r.u16(at);
    if (format == 1) {
        const quint32 start = r.u16(at + 2);
        const int n = int(r.u16(at + 4));
        for (int i = 0; i < n; ++i)
            if (const quint32 c = r.u16(at + 6 + 2 * i))
                out[quint16(start + quint32(i))] = quint16(c);
    } else if (format == 2) {
        const int n = int(r.u16(at + 2));
        for (int i = 0; i < n; ++i) {
            const int rec = at + 4 + 6 * i;
            const quint32 first = r.u16(rec), last = r.u16(rec + 2), c = r.u16(rec + 4);
            for (quint32 g = first; g <= last && g < 0x10000; ++g)
                if (c)
                    out[quint16(g)] = quint16(c);
        }
    } else {
        return false;
    }
    return !r.bad;
}

// Sum of big-endian 32-bit words modulo 2^32, the last word padded with zeros: a 5-byte table is
// summed as two words.
quint32 checksum(const QByteArray& t)
{
    quint32 sum = 0;
    const int n = (int(t.size()) + 3) / 4;
    for (int i = 0; i < n; ++i) {
        quint32 w = 0;
        for (int k = 0; k < 4; ++k) {
            const int at = 4 * i + k;
            w = w << 8 | (at < t.size() ? quint8(t[at]) : 0);
        }
        sum += w;
    }
    return sum;
}

void put16(QByteArray& b, quint32 v)
{
    b.append(char(v >> 8 & 0xff));
    b.append(char(v & 0xff));
}

void put32(QByteArray& b, quint32 v)
{
    put16(b, v >> 16);
    put16(b, v & 0xffff);
}

// Overwrites two bytes in place; `at + 1` must already be inside `b`.
void set16(QByteArray& b, int at, quint32 v)
{
    b[at] = char(v >> 8 & 0xff);
    b[at + 1] = char(v & 0xff);
}

// The tables a subset holds: the glyphs' outlines and the instructions and metrics that go with them.
const char* const kSubsetTables[] = {"cvt ", "fpgm", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "prep"};

}  // namespace

OpenTypeFont::OpenTypeFont(const std::function<QByteArray(const char*)>& table)
{
    // Stored as fetched, so Subset needs no callback.
    for (const char* tag : kSubsetTables)
        subsetTables_.emplace(QByteArray(tag), table(tag));
    const QByteArray head = subsetTable("head"), hhea = subsetTable("hhea"), maxp = subsetTable("maxp");
    const QByteArray hmtx = subsetTable("hmtx"), glyf = subsetTable("glyf"), loca = subsetTable("loca");
    const QByteArray cmap = table("cmap");
    // These sizes cover the highest offsets read below (indexToLocFormat at 50, numberOfHMetrics
    // at 34, numGlyphs at 4). Returning here leaves the font unusable with its default metrics.
    if (head.size() < 54 || hhea.size() < 36 || maxp.size() < 6 || hmtx.isEmpty() || glyf.isEmpty() || loca.isEmpty())
        return;
    const Reader h{head};
    unitsPerEm_ = int(h.u16(18));
    xMin_ = h.s16(36);
    yMin_ = h.s16(38);
    xMax_ = h.s16(40);
    yMax_ = h.s16(42);
    // indexToLocFormat 1 means 32-bit loca offsets; otherwise 16-bit offsets stored halved.
    longLoca_ = h.s16(50) == 1;
    glyphCount_ = int(Reader{maxp}.u16(4));
    const Reader hh{hhea};
    ascender_ = hh.s16(4);
    descender_ = hh.s16(6);
    const int metrics = int(hh.u16(34));
    if (unitsPerEm_ < 16 || glyphCount_ == 0 || metrics == 0)
        return;
    const Reader m{hmtx};
    advances_.resize(size_t(glyphCount_));
    // Each long metric record is 4 bytes (advance, side bearing); glyphs past the last record
    // reuse its advance. With 3 metrics, glyph 5 reads the record at offset 8.
    for (int g = 0; g < glyphCount_; ++g)
        advances_[size_t(g)] = quint16(m.u16(4 * std::min(g, metrics - 1)));
    if (m.bad)
        return;

    // Falls back to the ascender when OS/2 is shorter than version 2's 90 bytes, which holds
    // sCapHeight at 88.
    capHeight_ = ascender_;
    if (const QByteArray os2 = table("OS/2"); os2.size() >= 8) {
        const Reader o{os2};
        weightClass_ = int(o.u16(4));
        if (o.u16(0) >= 2 && os2.size() >= 90)
            capHeight_ = o.s16(88);
    }
    if (const QByteArray post = table("post"); post.size() >= 16) {
        const Reader p{post};
        // italicAngle is 16.16 fixed point: 0xFFF40000 gives -12.0.
        italicAngle_ = double(qint32(p.u32(4))) / 65536.0;
        fixedPitch_ = p.u32(12) != 0;
    }
    if (const QByteArray name = table("name"); name.size() >= 6) {
        const Reader n{name};
        // Name records are 12 bytes after a 6-byte header, and string offsets count from
        // `strings`. The first name ID 6 record on a readable platform wins; the loop stops once a
        // name is found.
        const int count = int(n.u16(2)), strings = int(n.u16(4));
        for (int i = 0; i < count && postScriptName_.isEmpty(); ++i) {
            const int rec = 6 + 12 * i;
            const quint32 platform = n.u16(rec), id = n.u16(rec + 6), len = n.u16(rec + 8), off = n.u16(rec + 10);
            if (id != 6 || !n.ok(strings + int(off), int(len)))
                continue;
            const char* s = name.constData() + strings + off;
            if (platform == 3 || platform == 0) {
                QString out;
                // Platforms 0 and 3 store UTF-16 big-endian; an odd trailing byte is dropped.
                for (quint32 k = 0; k + 1 < len; k += 2)
                    out += QChar(ushort(quint8(s[k]) << 8 | quint8(s[k + 1])));
                postScriptName_ = out;
            } else if (platform == 1) {
                postScriptName_ = QString::fromLatin1(s, int(len));
            }
        }
    }
    // a PDF font name holds no blanks nor delimiters
    QString clean;
    // Keeps printable ASCII (33 to 126) except the listed delimiters; if nothing is left, the name
    // is "Font".
    for (QChar c : postScriptName_)
        if (c.unicode() > 32 && c.unicode() < 127 && !QStringLiteral("[](){}<>/%#").contains(c))
            clean += c;
    postScriptName_ = clean.isEmpty() ? QStringLiteral("Font") : clean;

    // Without a character map the font stays unusable. With no GPOS there is no kerning to apply,
    // so the font is usable.
    if (!readCmap(cmap))
        return;
    const QByteArray gpos = table("GPOS");
    usable_ = gpos.isEmpty() || readKerning(gpos);
}

bool OpenTypeFont::readCmap(const QByteArray& cmap)
{
    // Ranks subtables: format 12 (full Unicode) over format 4 (BMP only); other formats are
    // ignored. Only a strictly higher rank replaces the best, so the first of equal rank wins.
    const Reader r{cmap};
    const int n = int(r.u16(2));
    int best = -1, bestRank = 0;
    for (int i = 0; i < n; ++i) {
        const quint32 platform = r.u16(4 + 8 * i), encoding = r.u16(6 + 8 * i);
        const int at = int(r.u32(8 + 8 * i));
        const quint32 format = r.u16(at);
        int rank = 0;
        if (format == 12 && ((platform == 3 && encoding == 10) || platform == 0))
            rank = 3;
        else if (format == 4 && ((platform == 3 && encoding == 1) || platform == 0))
            rank = 2;
        if (rank > bestRank) {
            bestRank = rank;
            best = at;
        }
    }
    if (best < 0 || r.bad)
        return false;
    // A full 65 536-entry table, so Glyph indexes it directly; characters not mapped stay 0.
    bmp_.assign(0x10000, 0);
    if (r.u16(best) == 4) {
        // segCountX2 is at +6; endCode starts at +14, followed by a 2-byte pad (the extra 2), then
        // startCode, idDelta and idRangeOffset, each segs entries long.
        const int segs = int(r.u16(best + 6)) / 2;
        const int ends = best + 14, starts = ends + 2 * segs + 2, deltas = starts + 2 * segs, ranges = deltas + 2 * segs;
        for (int s = 0; s < segs; ++s) {
            const quint32 end = r.u16(ends + 2 * s), start = r.u16(starts + 2 * s);
            const quint32 delta = r.u16(deltas + 2 * s), range = r.u16(ranges + 2 * s);
            // `c < 0xffff` skips the closing 0xFFFF segment and keeps the counter from wrapping.
            for (quint32 c = start; c <= end && c < 0xffff; ++c) {
                quint32 g = 0;
                if (range == 0) {
                    // Glyph = character + delta modulo 65536: c = 0x41 with delta 0xFFE3 gives
                    // 0x24.
                    g = (c + delta) & 0xffff;
                } else {
                    // idRangeOffset is a byte offset from its own entry into the glyph array,
                    // indexed by c - start.
                    const int at = ranges + 2 * s + int(range) + 2 * int(c - start);
                    g = r.u16(at);
                    if (g)
                        g = (g + delta) & 0xffff;
                }
                // Glyph numbers past the font's count become .notdef.
                bmp_[c] = quint16(g < quint32(glyphCount_) ? g : 0);
            }
        }
    } else {
        // Format 12: groups of 12 bytes (first char, last char, first glyph) after a 16-byte
        // header; glyphs rise with the characters.
        const quint32 groups = r.u32(best + 12);
        for (quint32 i = 0; i < groups && !r.bad; ++i) {
            const int rec = best + 16 + int(12 * i);
            const quint32 first = r.u32(rec), last = r.u32(rec + 4), glyph = r.u32(rec + 8);
            for (quint32 c = first; c <= last && c <= 0x10ffff; ++c) {
                const quint32 g = glyph + (c - first);
                const quint16 v = quint16(g < quint32(glyphCount_) ? g : 0);
                if (c < 0x10000)
                    bmp_[c] = v;
                else
                    astral_[c] = v;
            }
        }
    }
    return !r.bad;
}

// The kerning the shaper applies to Latin text: the pair adjustments of the "kern" feature of the
// Latin script (or the default script), lookup after lookup. Anything beyond a first-glyph advance
// adjustment (placements, second-glyph values, device tables) is not understood: the font is then
// left to the shaper.
bool OpenTypeFont::readKerning(const QByteArray& gpos)
{
    const Reader r{gpos};
    // Offsets of the script, feature and lookup lists, all relative to the start of GPOS.
    const int scripts = int(r.u16(4)), features = int(r.u16(6)), lookups = int(r.u16(8));
    // the default language system of "latn", else of "DFLT"
    int langSys = -1;
    for (const char* want : {"latn", "DFLT"}) {
        const int n = int(r.u16(scripts));
        for (int i = 0; i < n && langSys < 0; ++i) {
            const int rec = scripts + 2 + 6 * i;
            // Script records are a 4-byte tag followed by a 2-byte offset.
            if (r.ok(rec, 4) && std::memcmp(gpos.constData() + rec, want, 4) == 0) {
                const int script = scripts + int(r.u16(rec + 4));
                if (const quint32 def = r.u16(script))
                    langSys = script + int(def);
            }
        }
        if (langSys >= 0)
            break;
    }
    // A set removes duplicate lookups and visits them in lookup-list order, even when several
    // features name the same one.
    std::set<int> kernLookups;
    if (langSys >= 0) {
        // The feature index count is at +4, after the lookupOrder and requiredFeatureIndex fields;
        // the indices follow from +6.
        const int n = int(r.u16(langSys + 4));
        for (int i = 0; i < n; ++i) {
            const int index = int(r.u16(langSys + 6 + 2 * i));
            // Feature records are 6 bytes (tag, offset); only those tagged "kern" count.
            const int rec = features + 2 + 6 * index;
            if (!r.ok(rec, 6) || std::memcmp(gpos.constData() + rec, "kern", 4) != 0)
                continue;
            const int feature = features + int(r.u16(rec + 4));
            const int count = int(r.u16(feature + 2));
            for (int k = 0; k < count; ++k)
                kernLookups.insert(int(r.u16(feature + 4 + 2 * k)));
        }
    }
    if (r.bad)
        return false;
    for (int index : kernLookups) {
        const int lookup = lookups + int(r.u16(lookups + 2 + 2 * index));
        quint32 type = r.u16(lookup);
        const int subtables = int(r.u16(lookup + 4));
        std::vector<PairSubtable> list;
        for (int s = 0; s < subtables; ++s) {
            int at = lookup + int(r.u16(lookup + 6 + 2 * s));
            if (type == 9) {  // extension: the real subtable further on
                // An extension subtable must wrap a pair adjustment (type 2); its 32-bit offset at
                // +4 counts from the extension subtable itself.
                if (r.u16(at + 2) != 2)
                    return false;
                at += int(r.u32(at + 4));
            } else if (type != 2) {
                // Any other lookup type under "kern" fails the whole reading, so the font is left
                // to the shaper.
                return false;
            }
            if (!readPairPos(gpos, at, list))
                return false;
        }
        kernLookups_.push_back(std::move(list));
    }
    // maxKerning_ starts at 0, so only positive values raise it; kerning that only tightens leaves
    // it 0.
    for (const auto& lookup : kernLookups_)
        for (const PairSubtable& t : lookup) {
            for (const auto& v : t.pairs)
                for (const auto& p : v)
                    maxKerning_ = std::max(maxKerning_, int(p.second));
            for (qint16 v : t.values)
                maxKerning_ = std::max(maxKerning_, int(v));
        }
    return !r.bad;
}

bool OpenTypeFont::readPairPos(const QByteArray& gpos, int at, std::vector<PairSubtable>& lookup)
{
    const Reader r{gpos};
    PairSubtable t;
    t.format = int(r.u16(at));
    // valueFormat1 and valueFormat2 follow the coverage offset at +2.
    const quint32 vf1 = r.u16(at + 4), vf2 = r.u16(at + 6);
    // only the first glyph's advance may change
    if ((vf1 & ~quint32(0x4)) || vf2)
        return false;
    // With valueFormat1 0, x is -1: pairs still match but carry 0.
    const int x = xAdvanceAt(vf1);
    const int size1 = valueSize(vf1);
    if (!readCoverage(r, at + int(r.u16(at + 2)), t.coverage))
        return false;
    if (t.format == 1) {
        const int sets = int(r.u16(at + 8));
        t.pairs.resize(size_t(sets));
        for (int i = 0; i < sets; ++i) {
            const int set = at + int(r.u16(at + 10 + 2 * i));
            const int n = int(r.u16(set));
            auto& v = t.pairs[size_t(i)];
            v.reserve(size_t(n));
            for (int k = 0; k < n; ++k) {
                // A pair record is the second glyph plus value1; value2 is empty because vf2 is 0.
                const int rec = set + 2 + k * (2 + size1);
                v.emplace_back(quint16(r.u16(rec)), x < 0 ? qint16(0) : r.s16(rec + 2 + x));
            }
            // Sorted by second glyph so lookupKern can binary-search.
            std::sort(v.begin(), v.end());
        }
    } else if (t.format == 2) {
        // Class definition offsets are at +8 and +10, class counts at +12 and +14; each cell of
        // the matrix is one value1 of size1 bytes.
        if (!readClassDef(r, at + int(r.u16(at + 8)), t.class1) || !readClassDef(r, at + int(r.u16(at + 10)), t.class2))
            return false;
        const int c1 = int(r.u16(at + 12)), c2 = int(r.u16(at + 14));
        t.class2Count = c2;
        t.values.resize(size_t(c1) * size_t(c2));
        for (int i = 0; i < c1; ++i)
            for (int k = 0; k < c2; ++k)
                t.values[size_t(i * c2 + k)] = x < 0 ? qint16(0) : r.s16(at + 16 + (i * c2 + k) * size1 + x);
    } else {
        return false;
    }
    if (r.bad)
        return false;
    lookup.push_back(std::move(t));
    return true;
}

quint16 OpenTypeFont::Glyph(char32_t c) const
{
    if (c < 0x10000)
        return bmp_.empty() ? 0 : bmp_[c];
    const auto it = astral_.find(c);
    return it == astral_.end() ? 0 : it->second;
}

int OpenTypeFont::Advance(quint16 glyph) const
{
    return glyph < advances_.size() ? advances_[glyph] : 0;
}

// Tries the subtables in order; the first that covers `left` and yields a value gives this
// lookup's one contribution.
int OpenTypeFont::lookupKern(const std::vector<PairSubtable>& lookup, quint16 left, quint16 right, bool& found) const
{
    for (const PairSubtable& t : lookup) {
        const auto cov = t.coverage.find(left);
        if (cov == t.coverage.end())
            continue;
        if (t.format == 1) {
            const auto& v = t.pairs[size_t(cov->second)];
            // The smallest qint16 as the value makes lower_bound land on the first entry for
            // `right`.
            const auto it = std::lower_bound(v.begin(), v.end(), std::make_pair(right, qint16(-32768)));
            if (it != v.end() && it->first == right) {
                found = true;
                return it->second;
            }
            continue;  // a pair set without the pair: the next subtable may have it
        }
        const auto a = t.class1.find(left), b = t.class2.find(right);
        // Glyphs missing from a class definition are class 0, so an unlisted right glyph reads
        // column 0 of its row.
        const int c1 = a == t.class1.end() ? 0 : a->second;
        const int c2 = b == t.class2.end() ? 0 : b->second;
        found = true;  // a class pair subtable that covers the first glyph ends the search
        const size_t at = size_t(c1 * t.class2Count + c2);
        // Class counts larger than the stored matrix give 0 rather than reading past it.
        return at < t.values.size() ? t.values[at] : 0;
    }
    return 0;
}

int OpenTypeFont::Kerning(quint16 left, quint16 right) const
{
    // Sums one value from each kern lookup: lookups giving -50 and 10 make -40.
    int k = 0;
    for (const auto& lookup : kernLookups_) {
        bool found = false;
        k += lookupKern(lookup, left, right, found);
    }
    return k;
}

QByteArray OpenTypeFont::subsetTable(const char* tag) const
{
    const auto found = subsetTables_.find(QByteArray(tag));
    return found == subsetTables_.end() ? QByteArray() : found->second;
}

QByteArray OpenTypeFont::Subset(const std::vector<bool>& used, std::vector<bool>* kept) const
{
    const QByteArray glyf = subsetTable("glyf"), loca = subsetTable("loca");
    const Reader lr{loca}, gr{glyf};
    // Glyph g's bytes run from loca[g] to loca[g+1]; short offsets are doubled. The clamps turn
    // offsets past glyf, or reversed ones, into empty glyphs.
    auto range = [&](int g, int& from, int& to) {
        if (longLoca_) {
            from = int(lr.u32(4 * g));
            to = int(lr.u32(4 * g + 4));
        } else {
            from = int(lr.u16(2 * g)) * 2;
            to = int(lr.u16(2 * g + 2)) * 2;
        }
        to = std::min(to, int(glyf.size()));
        from = std::min(from, to);
    };
    // the glyphs kept: the used ones, .notdef and every part of a composite glyph
    std::vector<bool> keep(size_t(glyphCount_), false);
    std::vector<int> todo;
    for (size_t g = 0; g < used.size() && g < keep.size(); ++g)
        if (used[g])
            todo.push_back(int(g));
    // Glyph 0, .notdef, is always kept.
    todo.push_back(0);
    while (!todo.empty()) {
        const int g = todo.back();
        todo.pop_back();
        // `keep` doubles as the visited set, so a part shared by several glyphs, or a part that
        // refers back, is walked only once.
        if (g < 0 || g >= glyphCount_ || keep[size_t(g)])
            continue;
        keep[size_t(g)] = true;
        int from = 0, to = 0;
        range(g, from, to);
        // A glyph has a 10-byte header; a negative contour count marks a composite. Simple and
        // empty glyphs have no parts.
        if (to - from < 10 || gr.s16(from) >= 0)
            continue;
        int at = from + 10;
        for (;;) {
            // A component holds flags, a glyph index, then arguments of 4 bytes (flag 0x1) or 2
            // bytes, then an optional transform: 0x8 one scale (2 bytes), 0x40 x and y scales (4),
            // 0x80 a 2x2 matrix (8). Flag 0x20 means another component follows.
            const quint32 flags = gr.u16(at);
            todo.push_back(int(gr.u16(at + 2)));
            at += 4 + ((flags & 0x1) ? 4 : 2);
            if (flags & 0x8)
                at += 2;
            else if (flags & 0x40)
                at += 4;
            else if (flags & 0x80)
                at += 8;
            if (!(flags & 0x20) || gr.bad || at >= to)
                break;
        }
    }
    QByteArray newGlyf, newLoca;
    // Every glyph keeps its number: a dropped glyph gets a zero-length entry, since its loca
    // offset equals the next one.
    for (int g = 0; g < glyphCount_; ++g) {
        put32(newLoca, quint32(newGlyf.size()));
        if (!keep[size_t(g)])
            continue;
        int from = 0, to = 0;
        range(g, from, to);
        newGlyf.append(glyf.constData() + from, to - from);
        // Padded to 4 bytes so every glyph starts aligned.
        while (newGlyf.size() % 4)
            newGlyf.append('\0');
    }
    // The closing offset gives loca glyphCount + 1 entries.
    put32(newLoca, quint32(newGlyf.size()));
    if (kept)
        *kept = keep;
    QByteArray head = subsetTable("head");
    set16(head, 50, 1);           // long offsets
    // checksumAdjustment must be zero while the checksums are taken.
    head.replace(8, 4, QByteArray(4, '\0'));  // checksum adjustment, set below

    std::vector<std::pair<QByteArray, QByteArray>> tables;
    for (const char* tag : kSubsetTables) {
        QByteArray t = std::strcmp(tag, "glyf") == 0   ? newGlyf
                       : std::strcmp(tag, "loca") == 0 ? newLoca
                       : std::strcmp(tag, "head") == 0 ? head
                                                       : subsetTable(tag);
        // Absent tables (e.g. no "cvt ") are left out of the directory. kSubsetTables is in
        // ascending tag order, so the directory is too.
        if (!t.isEmpty())
            tables.emplace_back(QByteArray(tag, 4), std::move(t));
    }
    const int n = int(tables.size());
    // searchRange is the largest power of two not above n, times 16; entrySelector is its log2;
    // rangeShift is the rest. For n = 9: 128, 3 and 16.
    int power = 1, log2 = 0;
    while (power * 2 <= n) {
        power *= 2;
        ++log2;
    }
    QByteArray out;
    put32(out, 0x00010000);
    put16(out, quint32(n));
    put16(out, quint32(power * 16));
    put16(out, quint32(log2));
    put16(out, quint32(n * 16 - power * 16));
    // Table data starts after the 12-byte header and 16 bytes per record; each table starts at an
    // offset aligned to 4 bytes.
    int offset = 12 + 16 * n;
    int headAt = 0;
    for (const auto& [tag, data] : tables) {
        out.append(tag);
        put32(out, checksum(data));
        put32(out, quint32(offset));
        put32(out, quint32(data.size()));
        if (tag == "head")
            headAt = offset;
        offset += (int(data.size()) + 3) & ~3;
    }
    for (const auto& t : tables) {
        out.append(t.second);
        while (out.size() % 4)
            out.append('\0');
    }
    // The file's checksum adjustment: 0xB1B0AFBA minus the sum over the whole file, written into
    // head at offset 8.
    const quint32 adjust = 0xB1B0AFBAu - checksum(out);
    out[headAt + 8] = char(adjust >> 24);
    out[headAt + 9] = char(adjust >> 16 & 0xff);
    out[headAt + 10] = char(adjust >> 8 & 0xff);
    out[headAt + 11] = char(adjust & 0xff);
    return out;
}

}  // namespace report
