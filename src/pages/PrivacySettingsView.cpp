/*
 * Builds the Privacy Settings page as a column of setting rows above a trailing "Check Again"
 * button. The button, and every non-spontaneous show, asks the model to read the settings again.
 * The model's privacySettingsChanged signal then rebuilds the rows through refreshRows, which also
 * runs once at construction so the page starts with what the model already holds.
 */
#include "pages/PrivacySettingsView.h"

#include "model/AuditModel.h"
#include "pages/PrivacySettingRow.h"
#include "platform/Text.h"
#include "widgets/PageTint.h"

#include <QHBoxLayout>
#include <QShowEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using namespace Qt::StringLiterals;

} // namespace

PrivacySettingsView::PrivacySettingsView(AuditModel &model, QWidget *parent)
    : ScrollPage(Text::tr("Privacy Settings"), u"hand.raised"_s, PageTint::privacy,
                 Text::tr("Some traces build up because of how your Mac and browsers are set. These are the "
                          "settings that decide it, read from your Mac as they are now."),
                 new QWidget, parent),
      m_model(model),
      m_column(new QVBoxLayout(content())), m_checkAgain(new QPushButton(Text::tr("Check Again")))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(16);
    auto *footer = new QHBoxLayout;
    footer->addStretch(1);
    m_checkAgain->setAutoDefault(false);
    footer->addWidget(m_checkAgain);
    m_column->addLayout(footer);
    // The button only asks the model to read again; the rows change when the model reports new
    // settings.
    connect(m_checkAgain, &QPushButton::clicked, &model, &AuditModel::refreshPrivacySettings);
    connect(&model, &AuditModel::privacySettingsChanged, this, &PrivacySettingsView::refreshRows);
    refreshRows();
}

void PrivacySettingsView::showEvent(QShowEvent *event)
{
    ScrollPage::showEvent(event);
    // Coming on screen, not the window coming back from the Dock.
    if (!event->spontaneous())
        model().refreshPrivacySettings();
}

void PrivacySettingsView::refreshRows()
{
    // Rows hold no state of their own, so a new read simply replaces them.
    qDeleteAll(m_rows);
    m_rows.clear();
    for (const PrivacySetting &setting : model().privacySettings()) {
        auto *row = new PrivacySettingRow(model(), setting);
        // Inserting at the number of rows added so far keeps the model's order and keeps every row
        // above the footer, which stays last in the column.
        m_column->insertWidget(int(m_rows.size()), row);
        m_rows.append(row);
    }
}
