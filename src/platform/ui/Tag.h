#pragma once
// The `Tag` of a component: a dynamic property "Tag" (int) on the object.

#include <QObject>
#include <QVariant>

namespace ui {

inline int Tag(const QObject* o)
{
    return o ? o->property("Tag").toInt() : 0;
}

inline void SetTag(QObject* o, int tag)
{
    if (o)
        o->setProperty("Tag", tag);
}

}  // namespace ui
