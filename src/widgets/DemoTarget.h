#pragma once

#include <QHash>
#include <QRectF>
#include <QString>

class QWidget;

// Where the views that the demo video's tour aims at are, by name.
namespace DemoTargets {

// Set once at start by the application: whether this process records a demo video. While it
// does not, `demoTarget` attaches nothing to any view.
void setRecording(bool recording);
bool isRecording();

// The frame each name was last reported with, in the points of the reporting view's top-level
// window (for a view on a sheet: of the sheet), origin top-left. Entries are added and
// overwritten, never removed. Main thread only.
QHash<QString, QRectF> &table();

} // namespace DemoTargets

// Reports the frame of `view` under `name` whenever it or a view holding it moves, is resized or
// shows, while a demo video records. Calling it again for the same view renames its entry.
void demoTarget(QWidget *view, const QString &name);
