/*
 * Builds a yellow banner row from a lock symbol, a bold heading over a secondary-coloured detail
 * line, and a Set Up Access button. The button only asks the model to show the access set-up. When
 * the row itself appears is left to its owner.
 */
#include "window/FullDiskAccessBanner.h"

#include "model/AuditModel.h"
#include "platform/Text.h"
#include "widgets/PlainLabel.h"
#include "widgets/SymbolView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

FullDiskAccessBanner::FullDiskAccessBanner(AuditModel &model, QWidget *parent)
    : BannerRow(Theme::Color::Yellow, parent), m_setUp(new QPushButton(Text::tr("Set Up Access…")))
{
    auto *lock = new SymbolView(u"lock.fill"_s);
    lock->setColor(Theme::Color::Yellow);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(PlainLabel::make(Text::tr("Some locations are protected by macOS"), Theme::TextStyle::Callout,
                                      QFont::DemiBold));
    QLabel *detail = PlainLabel::wrapping(
        Text::tr("Turn on Full Disk Access to see Safari, Messages, the Trash and more."), Theme::TextStyle::Callout);
    Theme::setTextColor(detail, Theme::Color::Secondary);
    texts->addWidget(detail);

    // Top-aligned, so the lock stays beside the heading when the detail wraps onto more lines.
    row()->addWidget(lock, 0, Qt::AlignTop);
    // Stretch 1 gives the texts the row's spare width and keeps the button at its own size on the
    // right.
    row()->addLayout(texts, 1);
    row()->addWidget(m_setUp, 0, Qt::AlignVCenter);
    // With the model as context, the connection ends when either the model or the button is
    // destroyed.
    connect(m_setUp, &QPushButton::clicked, &model, [&model] { model.setShowAccessSetup(true); });
}
