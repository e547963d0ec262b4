/*
 * Builds the Quick Clean page's card, with one section for forgetting a site and one for clearing
 * a recent stretch of time, and wraps it in the clean-up page frame. The widgets keep no state of
 * their own. Edits and picks are written to the model, and the buttons ask the model for a review.
 * refresh reads the model back whenever the site text, the range or either busy state changes.
 */
#include "cleanup_ui/QuickCleanView.h"

#include "cleanup/CleanupTarget.h"
#include "cleanup/RecentRange.h"
#include "cleanup_ui/PageParts.h"
#include "model/AuditModel.h"
#include "platform/Text.h"
#include "widgets/PageTint.h"
#include "widgets/PlainLabel.h"
#include "widgets/SegmentedControl.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Adds a titled, described column to the card's layout and returns it, so the caller can add the
// section's own controls beneath the description.
QVBoxLayout *section(QVBoxLayout *card, const QString &title, const QString &description)
{
    auto *column = new QVBoxLayout;
    column->setSpacing(6);
    column->addWidget(PlainLabel::wrapping(title, Theme::TextStyle::Headline));
    column->addWidget(PlainLabel::secondary(description, Theme::TextStyle::Callout));
    card->addLayout(column);
    return column;
}

// The picker's labels follow the order of RecentRanges::allCases(). That same list turns a picked
// index back into a range, and the model's range back into an index.
QStringList rangeLabels()
{
    QStringList labels;
    for (RecentRange range : RecentRanges::allCases())
        labels.append(RecentRanges::label(range));
    return labels;
}

} // namespace

TargetedCleanupView::TargetedCleanupView(AuditModel &model, QWidget *parent)
    : QWidget(parent), m_model(model), m_site(new QLineEdit), m_forget(new QPushButton(Text::tr("Review…"))),
      m_hint(PlainLabel::secondary(Text::tr("Type a site's address, such as example.com."), Theme::TextStyle::Caption)),
      m_range(new SegmentedControl(rangeLabels())), m_recent(new QPushButton(Text::tr("Review…")))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    Card *card = PageParts::card(14);
    outer->addWidget(card);

    QVBoxLayout *forget = section(card->content(), Text::tr("Forget a site"),
                                  Text::tr("Remove a site from the history and downloads of every browser, the macOS "
                                           "download log, and its icons."));
    auto *siteRow = new QHBoxLayout;
    m_site->setPlaceholderText(Text::tr("example.com"));
    m_site->setText(model.forgetSiteText());
    siteRow->addWidget(m_site, 1, Qt::AlignVCenter);
    siteRow->addWidget(m_forget, 0, Qt::AlignVCenter);
    forget->addLayout(siteRow);
    forget->addWidget(m_hint);

    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    Theme::setTextColor(divider, Theme::Color::Separator);
    card->content()->addWidget(divider);

    QVBoxLayout *recent = section(card->content(), Text::tr("Clear recent activity"),
                                  Text::tr("Remove history, downloads, download log entries and saved windows from a "
                                           "recent stretch of time. Anything older stays."));
    auto *rangeRow = new QHBoxLayout;
    m_range->setAccessibleName(Text::tr("Clear"));
    m_range->setMaximumWidth(380);
    rangeRow->addWidget(m_range, 0, Qt::AlignVCenter);
    rangeRow->addStretch(1);
    rangeRow->addWidget(m_recent, 0, Qt::AlignVCenter);
    recent->addLayout(rangeRow);

    // textEdited fires only for the user's typing, not for setText, so refresh writing the model's
    // text back into the field does not send it to the model again.
    connect(m_site, &QLineEdit::textEdited, &m_model, &AuditModel::setForgetSiteText);
    connect(m_site, &QLineEdit::returnPressed, &m_model, &AuditModel::reviewForgetSite);
    connect(m_forget, &QPushButton::clicked, &m_model, &AuditModel::reviewForgetSite);
    // An index outside the list, such as -1, is ignored rather than looked up.
    connect(m_range, &SegmentedControl::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && index < RecentRanges::allCases().size())
            m_model.setRecentRange(RecentRanges::allCases().at(index));
    });
    connect(m_recent, &QPushButton::clicked, &m_model, &AuditModel::reviewRecentActivity);
    for (auto changed : {&AuditModel::forgetSiteTextChanged, &AuditModel::recentRangeChanged,
                         &AuditModel::isCleaningChanged, &AuditModel::isRunningChanged})
        connect(&model, changed, this, &TargetedCleanupView::refresh);
    refresh();
}

void TargetedCleanupView::refresh()
{
    const QString &text = m_model.forgetSiteText();
    // Set only when it differs, so typing keeps the caret where it is.
    if (m_site->text() != text)
        m_site->setText(text);
    // Both reviews are refused while a clean-up or an audit runs; the field itself stays editable.
    const bool busy = m_model.isCleaning() || m_model.isRunning();
    const bool named = CleanupTarget::site(text).has_value();
    m_forget->setEnabled(named && !busy);
    // The hint appears only when something is typed that CleanupTarget::site rejects; an empty
    // field shows no hint and leaves the button disabled.
    m_hint->setVisible(!text.isEmpty() && !named);
    m_range->setCurrentIndex(int(RecentRanges::allCases().indexOf(m_model.recentRange())));
    m_recent->setEnabled(!busy);
}

QuickCleanView::QuickCleanView(AuditModel &model, QWidget *parent)
    : CleanupPage(model, Text::tr("Quick Clean"), u"bolt"_s, PageTint::quickClean,
                  Text::tr("Remove one site, or a recent stretch of time, from every browser and the macOS download "
                           "log at once."),
                  new TargetedCleanupView(model), parent)
{
}

TargetedCleanupView *QuickCleanView::card() const
{
    // The page's content is the TargetedCleanupView passed to CleanupPage in the constructor,
    // which is what makes this static_cast valid.
    return static_cast<TargetedCleanupView *>(content());
}
