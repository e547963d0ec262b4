#pragma once

#include <QStringList>

class QToolButton;

// The icon-only "Show" button of a row: selects the row's items in the file manager.
namespace RevealButton {

QToolButton *make(const QStringList &paths);

} // namespace RevealButton
