#pragma once

#include "model/AuditModel.h"

#include <functional>

class Defaults;
class QWidget;

// The save panel of the report exports: a modal file dialog over the window `parent` gives, with
// the suggested name filled in, only files of the suggested name's kind offered, and the folder
// the user last saved into.
namespace SavePanel {

AuditModel::SavePanel make(Defaults &defaults, std::function<QWidget *()> parent);

} // namespace SavePanel
