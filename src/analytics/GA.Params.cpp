/*
 * Names are looked up by a linear scan that ignores letter case, so each lookup costs up to the
 * list's length, and the first match wins when Add has made duplicates.
 */
#include "analytics/GA.Params.h"

#include <algorithm>

std::vector<TGAParams::Pair>::iterator TGAParams::find(const QString& name)
{
    return std::find_if(pairs_.begin(), pairs_.end(),
                        [&](const Pair& p) { return p.first.compare(name, Qt::CaseInsensitive) == 0; });
}

void TGAParams::SetValue(const QString& name, const QString& value)
{
    const auto it = find(name);
    if (value.isEmpty()) {
        if (it != pairs_.end())
            pairs_.erase(it);
    } else if (it != pairs_.end()) {
        it->second = value;
    } else {
        pairs_.emplace_back(name, value);
    }
}

QString TGAParams::Value(const QString& name) const
{
    // The const_cast serves only to reuse find; nothing is written.
    const auto it = const_cast<TGAParams*>(this)->find(name);
    return it != pairs_.end() ? it->second : QString();
}
