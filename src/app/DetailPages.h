#pragma once

#include <QStringView>

class AuditModel;
class QWidget;

// The pages the fixed page ids open. A page plugs in with its one line in the table.
namespace DetailPages {

using Factory = QWidget *(*)(AuditModel &model);

// The page's maker; null while the page is not part of the program yet.
Factory factory(QStringView pageId);

} // namespace DetailPages
