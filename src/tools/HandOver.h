#pragma once

#include "tools/HandOverStatus.h"
#include "tools/HandOverStep.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>

// The checklist for handing this Mac to someone else: seven steps, three of which are checked
// with macOS tools. Nothing here changes the Mac.
namespace HandOver {

const QList<HandOverStep> &steps();
const QUrl &eraseAssistant();
// A System Settings pane.
QUrl settings(const QString &pane);

// The Apple Account, Bluetooth and backup checks, one after the other; blocks the calling thread.
// Always holds the keys "icloud", "bluetooth" and "backup".
QMap<QString, HandOverStatus> statuses();

// The readings of the checks' outputs.
HandOverStatus appleAccount(const QString &output);
HandOverStatus bluetooth(const QString &json);
HandOverStatus timeMachine(const QString &output);

} // namespace HandOver
