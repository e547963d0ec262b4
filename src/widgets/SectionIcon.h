#pragma once

#include <QString>

// The symbol of a report section, chosen from the opening words of its title as the audit script
// wrote it (untranslated), so a section carries the same symbol everywhere.
namespace SectionIcon {

// "folder" when the title begins with none of the known openings; the test is case-sensitive.
QString name(QStringView title);

} // namespace SectionIcon
