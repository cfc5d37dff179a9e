/*
 * Maps the font families that layouts name to installed families with matching metrics, registers
 * those pairs with Qt's font substitution once, builds the QFont for a page-list font, and caches
 * each face's OpenType tables. ResolveFamily is the single lookup. InstallFontSubstitutions hands
 * its results to Qt. MakeFont installs the pairs first and then uses ResolveFamily for the family,
 * and FontTables keys its cache by its result.
 */
#include "platform/report/Fonts.h"

#include "platform/report/OpenType.h"
#include "platform/report/PageList.h"

#include <QHash>
#include <QRawFont>
#include <map>
#include <memory>
#include <mutex>

namespace report {

namespace {

// Metric-compatible stand-ins: Liberation keeps the advance widths of the Windows core fonts; the
// 10-characters-per-inch printer font is a 12 pt monospace at 0.6 em, which Liberation Mono matches.
// Tahoma has no free twin: Liberation Sans is a little narrower, so texts keep within their boxes.
const QHash<QString, QString>& substitutes()
{
    // Keys are lower case and trimmed, the form ResolveFamily gives the asked name before looking
    // it up; a family not listed resolves to itself.
    static const QHash<QString, QString> table{
        {QStringLiteral("arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("ms sans serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("courier new"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("draft 10cpi"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("tahoma"), QStringLiteral("Liberation Sans")},
    };
    return table;
}

// The names handed to Qt. Each one, lower-cased, is a key of the table above, so each maps to a
// Liberation family.
const char* const kOriginalNames[] = {"Arial", "MS Sans Serif", "Times New Roman", "Courier New",
                                      "Draft 10cpi", "Tahoma"};

}  // namespace

QString ResolveFamily(const QString& family)
{
    const auto it = substitutes().constFind(family.trimmed().toLower());
    return it == substitutes().constEnd() ? family : *it;
}

void InstallFontSubstitutions()
{
    // A function-local static is initialised only once, even when several threads make the first
    // call at the same time.
    static const bool done = [] {
        for (const char* name : kOriginalNames) {
            const QString n = QString::fromLatin1(name);
            QFont::insertSubstitution(n, ResolveFamily(n));
        }
        return true;
    }();
    (void)done;
}

QFont MakeFont(const FontSpec& fontSpec, double scale)
{
    InstallFontSubstitutions();
    QFont f;
    f.setFamilies({ResolveFamily(fontSpec.family)});
    f.setPointSizeF(fontSpec.size * scale);
    f.setBold(fontSpec.bold);
    f.setItalic(fontSpec.italic);
    f.setUnderline(fontSpec.underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

const OpenTypeFont& FontTables(const FontSpec& fontSpec)
{
    static std::mutex mutex;
    static std::map<QString, std::unique_ptr<OpenTypeFont>> faces;
    const std::lock_guard<std::mutex> lock(mutex);
    // Size and underline are left out of the key, so bold "Arial" gives "liberation sans|b" and
    // bold italic gives "liberation sans|bi", at any size.
    const QString key = ResolveFamily(fontSpec.family).toLower() + (fontSpec.bold ? QStringLiteral("|b") : QStringLiteral("|"))
                        + (fontSpec.italic ? QStringLiteral("i") : QString());
    auto& face = faces[key];
    if (!face) {
        FontSpec plain = fontSpec;
        // A fixed size and no underline, so the tables read are the same whichever size asked for
        // the face first.
        plain.size = 12;
        plain.underline = false;
        const QRawFont raw = QRawFont::fromFont(MakeFont(plain));
        face = std::make_unique<OpenTypeFont>([raw](const char* tag) {
            return raw.isValid() ? raw.fontTable(tag) : QByteArray();
        });
    }
    // Entries are never erased and map nodes do not move, so the returned reference stays valid
    // for the rest of the process.
    return *face;
}

}  // namespace report
