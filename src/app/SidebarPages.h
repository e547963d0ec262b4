#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// The fixed rows of the sidebar: the overview, the clean-up pages and the tools, in order.
namespace SidebarPages {

enum class Group { None, CleanUp, Tools };
// What a row's badge counts; `None` rows never show one.
enum class Count { None, Plans, Guides, Leftovers, WiFiNetworks, Addresses };

struct Page
{
    QStringView tag;     // the selection the row stands for
    const char *title;   // English wording, the key of the localized title
    QStringView symbol;
    Group group;
    Count count;
};

const QList<Page> &all();
// The row of a tag; null when no fixed row carries it.
const Page *find(QStringView tag);
QString title(const Page &page);
QString groupTitle(Group group);

} // namespace SidebarPages
