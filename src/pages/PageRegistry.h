#pragma once

#include "widgets/Theme.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

class AuditModel;
class QWidget;

// Every fixed page of the window, in sidebar order: the overview, the clean-up pages and the
// tools. The sidebar, the detail pane and the tints all read this one table; a page is one row.
namespace PageRegistry {

enum class Group { None, CleanUp, Tools };
// What a row's badge counts; `None` rows never show one.
enum class Count { None, Plans, Guides, Leftovers, WiFiNetworks, Addresses };

using Factory = QWidget *(*)(AuditModel &model);

struct Page
{
    QStringView id;      // the selection the page stands for
    const char *title;   // English wording, the key of the localized title
    QStringView symbol;
    Group group;
    Count count;
    std::optional<Theme::Color> tint;
    Factory make;        // null while the page is not part of the program yet
};

const QList<Page> &all();
// The row of an id; null when no fixed page carries it.
const Page *find(QStringView id);
// Whether a selection opens one of the pages of the detail pane (the overview is not one).
bool isPage(QStringView id);
// The page's fixed colour; none for the overview, report sections and unknown selections.
std::optional<Theme::Color> tint(QStringView id);
QString title(const Page &page);
QString groupTitle(Group group);

} // namespace PageRegistry
