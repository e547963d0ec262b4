/*
 * Builds the save-panel function that the audit model calls for its report exports. Each call runs
 * a modal save dialog and returns the chosen path, or nothing on cancel, and each accepted save
 * updates the remembered folder.
 */
#include "app/SavePanel.h"

#include "platform/Defaults.h"
#include "platform/Text.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

// Where the Mac's save panels keep the folder last saved into.
const QString kLastFolderKey = u"NSNavLastRootDirectory"_s;

QString filterFor(const QString &suffix)
{
    // Only the exact lower-case suffix pdf gets the PDF filter; any other suffix, an empty one
    // included, gets plain text.
    if (suffix == u"pdf"_s)
        return Text::tr("PDF document (*.pdf)");
    return Text::tr("Plain text (*.txt)");
}

QString startFolder(const Defaults &defaults)
{
    const QString remembered = defaults.value(kLastFolderKey).toString();
    // A remembered folder that no longer exists is passed over for Documents, and then for the
    // home folder.
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir())
        return remembered;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

} // namespace

namespace SavePanel {

AuditModel::SavePanel make(Defaults &defaults, std::function<QWidget *()> parent)
{
    // The lambda captures defaults by reference, so defaults must outlive every returned panel. An
    // empty parent function gives a dialog with no parent.
    return [&defaults, parent = std::move(parent)](const QString &suggestedName) -> std::optional<QString> {
        const QString suffix = QFileInfo(suggestedName).suffix();
        QFileDialog panel(parent ? parent() : nullptr);
        panel.setAcceptMode(QFileDialog::AcceptSave);
        panel.setFileMode(QFileDialog::AnyFile);
        panel.setNameFilter(filterFor(suffix));
        // A typed name without an extension gets the suggested name's suffix.
        panel.setDefaultSuffix(suffix);
        panel.setDirectory(startFolder(defaults));
        panel.selectFile(suggestedName);
        if (panel.exec() != QDialog::Accepted)
            return std::nullopt;
        const QStringList chosen = panel.selectedFiles();
        if (chosen.isEmpty() || chosen.constFirst().isEmpty())
            return std::nullopt;
        defaults.setValue(kLastFolderKey, QFileInfo(chosen.constFirst()).absolutePath());
        return chosen.constFirst();
    };
}

} // namespace SavePanel
