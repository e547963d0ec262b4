/*
 * Exports the current report: as text to the clipboard, or saved as text or PDF to a path chosen
 * through the panel given to setSavePanel. The suggested name comes from the report's meta plus
 * the extension. With no panel set, or a canceled one, nothing is saved; a failed save sets an
 * error message holding the failure's text.
 */
#include "model/AuditModel.h"

#include "audit/ReportExport.h"
#include "audit/ReportPDF.h"
#include "audit/ReportText.h"
#include "platform/Text.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace Qt::StringLiterals;

void AuditModel::copyReport() const
{
    // The headless run has no clipboard.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(ReportText::make(m_sections, m_meta));
}

void AuditModel::saveReport()
{
    const std::optional<QString> path = askWhereToSave(u".txt"_s);
    if (!path)
        return;
    // Read after the panel closed: the report may have grown meanwhile.
    if (const std::optional<QString> failure = ReportExport::saveText(*path, ReportText::make(m_sections, m_meta)))
        setErrorMessage(Text::fill(Text::tr("Couldn't save the report: %@"), {*failure}));
}

void AuditModel::savePDF()
{
    const std::optional<QString> path = askWhereToSave(u".pdf"_s);
    if (!path)
        return;
    // Unlike the text export, the PDF also takes the last clean-up.
    const QString html = ReportPDF::html(m_sections, m_meta, m_lastCleanup);
    if (const std::optional<QString> failure = ReportPDF::write(html, *path))
        setErrorMessage(Text::fill(Text::tr("Couldn't save the PDF: %@"), {*failure}));
}

std::optional<QString> AuditModel::askWhereToSave(const QString &extension) const
{
    if (!m_savePanel)
        return std::nullopt;
    // The panel's answer is passed on as is; nullopt means nothing is saved.
    return m_savePanel(ReportExport::fileName(m_meta) + extension);
}

void AuditModel::setSavePanel(SavePanel panel)
{
    m_savePanel = std::move(panel);
}

void AuditModel::showInFinder(const QString &path)
{
    ReportExport::showInFinder(path);
}
