/*
 * Stacks the update, Full Disk Access and error rows in one column with no margins or spacing, and
 * keeps the last two in step with the model. refresh reads the model and sets their visibility and
 * the error text; it runs once at construction and on each of the three model signals that bear on
 * them.
 */
#include "window/BannerStrip.h"

#include "window/FullDiskAccessBanner.h"
#include "window/UpdateBanner.h"
#include "model/AuditModel.h"
#include "widgets/PlainLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

BannerStrip::BannerStrip(AuditModel &model, Updater &updater, QWidget *parent)
    : QWidget(parent), m_model(model), m_update(new UpdateBanner(updater)), m_access(new FullDiskAccessBanner(model)),
      m_error(new BannerRow(Theme::Color::Red)), m_errorText(PlainLabel::wrapping({}, Theme::TextStyle::Callout))
{
    // Lets the user select and copy the error text.
    m_errorText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Stretch 1 gives the label the row's spare width, so long messages wrap instead of widening
    // the strip.
    m_error->row()->addWidget(m_errorText, 1);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_update);
    column->addWidget(m_access);
    column->addWidget(m_error);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    connect(&model, &AuditModel::needsFullDiskAccessChanged, this, &BannerStrip::refresh);
    connect(&model, &AuditModel::isRunningChanged, this, &BannerStrip::refresh);
    connect(&model, &AuditModel::errorMessageChanged, this, &BannerStrip::refresh);
    refresh();
}

void BannerStrip::refresh()
{
    m_access->setVisible(m_model.needsFullDiskAccess() && !m_model.isRunning());
    const std::optional<QString> &error = m_model.errorMessage();
    m_error->setVisible(error.has_value());
    // Clears the text when there is no error, so no stale message waits in the hidden row.
    m_errorText->setText(error.value_or(QString()));
}
