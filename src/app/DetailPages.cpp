/*
 * Maps each fixed page id to the function that builds its detail page, by scanning a fixed table
 * in order. An id missing from the table and an entry with no maker both give null, so a caller
 * cannot tell the two apart.
 */
#include "DetailPages.h"

#include <QList>

namespace DetailPages {

namespace {

struct Entry
{
    QStringView id;
    Factory make;
};

const QList<Entry> &table()
{
    static const QList<Entry> entries = {
        {u"search", nullptr},
        {u"cleanup", nullptr},
        {u"schedule", nullptr},
        {u"quick-clean", nullptr},
        {u"leftovers", nullptr},
        {u"addresses", nullptr},
        {u"remove-app", nullptr},
        {u"wifi", nullptr},
        {u"by-hand", nullptr},
        {u"privacy-settings", nullptr},
        {u"photo-locations", nullptr},
        {u"hand-over", nullptr},
    };
    return entries;
}

} // namespace

Factory factory(QStringView pageId)
{
    for (const Entry &entry : table()) {
        // Ids compare exactly, case included, and the first matching entry wins.
        if (entry.id == pageId)
            return entry.make;
    }
    return nullptr;
}

} // namespace DetailPages
