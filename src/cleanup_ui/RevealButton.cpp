/*
 * Makes an auto-raised, icon-only tool button that asks the model to show the given paths in the
 * file manager when clicked; the lambda captures the paths by value.
 */
#include "cleanup_ui/RevealButton.h"

#include "model/AuditModel.h"
#include "platform/Text.h"
#include "widgets/Symbols.h"

#include <QToolButton>

namespace RevealButton {

QToolButton *make(const QStringList &paths)
{
    auto *button = new QToolButton;
    button->setText(Text::tr("Show"));
    button->setIcon(Symbols::icon(QStringLiteral("folder")));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setAutoRaise(true);
    button->setToolTip(Text::tr("Show in Finder"));
    QObject::connect(button, &QToolButton::clicked, button, [paths] { AuditModel::showInFinder(paths); });
    return button;
}

} // namespace RevealButton
