/*
 * Builds the page shown before any report. It shows the app mark, the name and a description,
 * centred in a column between two stretches, then either the Run Audit button or a spinner with an
 * Auditing label. refresh swaps the button and the progress row by the model's running state, at
 * construction and on each isRunningChanged.
 */
#include "window/EmptyStateView.h"

#include "sheets/AppMark.h"
#include "widgets/AuditingLabel.h"
#include "widgets/DemoTarget.h"
#include "model/AuditModel.h"
#include "platform/AppInfo.h"
#include "platform/Text.h"
#include "widgets/PlainLabel.h"
#include "widgets/Spinner.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int markSize = 64;
constexpr int textWidth = 420;
} // namespace

EmptyStateView::EmptyStateView(AuditModel &model, QWidget *parent)
    : QWidget(parent), m_model(model), m_run(new QPushButton(Text::tr("Run Audit"))), m_progress(new QWidget),
      m_auditing(new AuditingLabel(Text::tr("Auditing")))
{
    auto *title = PlainLabel::make(AppInfo::productName.toString(), Theme::TextStyle::Title2, QFont::Bold);
    title->setAlignment(Qt::AlignHCenter);
    auto *description = PlainLabel::wrapping(
        Text::tr("Finds the traces other clean-up tools leave behind: history kept in odd places, the download log, "
                 "device backups, cookies, remembered networks and more. The audit only reads; nothing changes until "
                 "you choose what to clear."),
        Theme::TextStyle::Body);
    description->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Caps the description at 420 pixels, so on wide windows the lines stay short and the centring
    // stretches take the rest.
    description->setMaximumWidth(textWidth);
    Theme::setTextColor(description, Theme::Color::Secondary);

    m_run->setDefault(true);
    m_run->setMinimumHeight(32);
    m_run->setMinimumWidth(120);
    Theme::setTextStyle(m_run, Theme::TextStyle::Body, QFont::DemiBold);
    // Once the model reports it running, refresh hides this button and shows the progress row in
    // its place.
    connect(m_run, &QPushButton::clicked, &model, &AuditModel::start);
    demoTarget(m_run, QStringLiteral("run"));

    auto *progressRow = new QHBoxLayout(m_progress);
    progressRow->setContentsMargins(0, 0, 0, 0);
    progressRow->setSpacing(8);
    // The spinner and label share one widget, so a single setVisible shows or hides both.
    progressRow->addWidget(new Spinner);
    progressRow->addWidget(m_auditing);
    Theme::setTextColor(m_auditing, Theme::Color::Secondary);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    // Equal stretches above and below centre the whole block vertically.
    column->addStretch(1);
    column->addWidget(new AppMark(markSize), 0, Qt::AlignHCenter);
    column->addWidget(title, 0, Qt::AlignHCenter);
    // Centred by stretches, not by alignment, so the layout gives the text the height its lines need.
    auto *centred = new QHBoxLayout;
    centred->addStretch(1);
    // Stretch 100 against 1 on each side gives the label nearly all the width up to its maximum;
    // the side stretches then split what remains and centre it.
    centred->addWidget(description, 100);
    centred->addStretch(1);
    column->addLayout(centred);
    column->addSpacing(6);
    column->addWidget(m_run, 0, Qt::AlignHCenter);
    column->addWidget(m_progress, 0, Qt::AlignHCenter);
    column->addStretch(1);

    connect(&model, &AuditModel::isRunningChanged, this, &EmptyStateView::refresh);
    refresh();
}

void EmptyStateView::refresh()
{
    // Both follow isRunning, so exactly one of the button and the progress row shows.
    m_run->setVisible(!m_model.isRunning());
    m_progress->setVisible(m_model.isRunning());
}
