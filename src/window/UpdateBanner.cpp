/*
 * Shows the updater's state in one of two stacked rows, a release row or a message row, or hides
 * the whole banner. The constructor builds both rows once and connects five updater signals to
 * refresh. refresh recomputes shown() and rewrites texts, colours and visibilities from the
 * updater each time, keeping only the last choice. The Install and OK buttons call back into the
 * updater, and its change signals then drive the next refresh.
 */
#include "window/UpdateBanner.h"

#include "window/Banner.h"
#include "platform/AppInfo.h"
#include "platform/Text.h"
#include "updater/Updater.h"
#include "widgets/ClampedLabel.h"
#include "widgets/LinkButton.h"
#include "widgets/PlainLabel.h"
#include "widgets/SymbolView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The bar's integer range, which the 0 to 1 fraction is scaled onto.
constexpr int progressSteps = 1000;
constexpr int progressWidth = 90;

// Release notes are cut after this many lines, wherever the text wraps.
constexpr int noteLines = 2;

} // namespace

UpdateBanner::UpdateBanner(Updater &updater, QWidget *parent)
    : QWidget(parent), m_updater(updater), m_releaseRow(new BannerRow(Theme::Color::Accent)),
      m_title(PlainLabel::make({}, Theme::TextStyle::Callout, QFont::DemiBold)),
      m_detail(PlainLabel::wrapping({}, Theme::TextStyle::Callout)), m_notes(new ClampedLabel(noteLines)),
      m_download(new LinkButton(Text::tr("Download…"), updater.downloadPage())),
      m_install(new QPushButton(Text::tr("Install and Relaunch"))), m_progress(new QProgressBar),
      m_messageRow(new BannerRow(Theme::Color::Gray)), m_message(PlainLabel::wrapping({}, Theme::TextStyle::Callout)),
      m_ok(new QPushButton(Text::tr("OK")))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_releaseRow);
    column->addWidget(m_messageRow);

    auto *symbol = new SymbolView(u"arrow.down.circle.fill"_s);
    symbol->setColor(Theme::Color::Accent);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_title);
    texts->addWidget(m_detail);
    Theme::setTextStyle(m_notes, Theme::TextStyle::Callout);
    Theme::setTextColor(m_notes, Theme::Color::Secondary);
    texts->addWidget(m_notes);
    // For a user who would rather fetch the update from the site.
    Theme::setTextStyle(m_download, Theme::TextStyle::Callout);
    texts->addWidget(m_download, 0, Qt::AlignLeft);
    m_progress->setRange(0, progressSteps);
    m_progress->setTextVisible(false);
    m_progress->setFixedWidth(progressWidth);
    QHBoxLayout *release = m_releaseRow->row();
    // Top-aligned so the symbol stays beside the title when the detail or the notes wrap.
    release->addWidget(symbol, 0, Qt::AlignTop);
    release->addLayout(texts, 1);
    // The progress bar and the install button share this end of the row; refresh shows just one of
    // them.
    release->addWidget(m_progress, 0, Qt::AlignVCenter);
    release->addWidget(m_install, 0, Qt::AlignVCenter);

    QHBoxLayout *message = m_messageRow->row();
    message->addWidget(m_message, 1, Qt::AlignVCenter);
    message->addWidget(m_ok, 0, Qt::AlignVCenter);

    connect(m_install, &QPushButton::clicked, this, [this] { m_updater.install(); });
    // Clears both conditions that shown() reads for a message; the updater's signals then hide the
    // row through refresh. A release that is still available is unaffected.
    connect(m_ok, &QPushButton::clicked, this, [this] {
        m_updater.setUpToDate(false);
        m_updater.setFailed({});
    });
    // Each signal triggers a full refresh that reads everything, so the order the signals arrive
    // in does not matter.
    for (auto signal : {&Updater::availableChanged, &Updater::upToDateChanged, &Updater::progressChanged,
                        &Updater::statusChanged, &Updater::failedChanged})
        connect(&updater, signal, this, &UpdateBanner::refresh);
    // Matches the updater's state at construction, before any signal has fired.
    refresh();
}

UpdateBanner::Shown UpdateBanner::shown(const Updater &updater)
{
    // An available release takes priority, so a failure while installing shows in the release row
    // rather than as a message.
    if (updater.available())
        return Shown::Release;
    if (updater.upToDate() || !updater.failed().isEmpty())
        return Shown::Message;
    return Shown::Nothing;
}

void UpdateBanner::refresh()
{
    m_current = shown(m_updater);
    m_releaseRow->setVisible(m_current == Shown::Release);
    m_messageRow->setVisible(m_current == Shown::Message);
    setVisible(m_current != Shown::Nothing);

    // The release texts change only while a release is available; otherwise they are left as they
    // were under the hidden row.
    if (const std::optional<Updater::Release> &release = m_updater.available()) {
        m_title->setText(Text::fill(Text::tr("%@ %@ is available"), {AppInfo::productName.toString(), release->version}));
        // Failure, then the install's step, then the notes; all shown as the updater wrote them.
        const bool failed = !m_updater.failed().isEmpty();
        // A failure replaces the install's status line and turns it red.
        const QString detail = failed ? m_updater.failed() : m_updater.status();
        m_detail->setText(detail);
        m_detail->setVisible(!detail.isEmpty());
        Theme::setTextColor(m_detail, failed ? Theme::Color::Red : Theme::Color::Secondary);
        // Notes show only when there is no detail, so a status line or failure takes their place.
        m_notes->setFullText(detail.isEmpty() ? release->notes : QString());
        m_notes->setVisible(!m_notes->fullText().isEmpty());
        const std::optional<double> &progress = m_updater.progress();
        m_progress->setVisible(progress.has_value());
        // While a progress value exists, the bar replaces the button, so Install cannot be pressed
        // again mid-download.
        m_install->setVisible(!progress.has_value());
        // A progress of 0.42 gives 420; out-of-range values such as 1.3 clamp to 1000, and no
        // value gives 0.
        m_progress->setValue(int(std::clamp(progress.value_or(0.0), 0.0, 1.0) * progressSteps));
    }
    if (m_current == Shown::Message) {
        // Up to date is checked first, so if both are set, the newest-version line shows and the
        // failure text does not.
        if (m_updater.upToDate()) {
            m_message->setText(Text::fill(Text::tr("%@ %@ is the newest version."),
                                          {AppInfo::productName.toString(), AppInfo::version()}));
            Theme::setTextColor(m_message, Theme::Color::Secondary);
        } else {
            m_message->setText(m_updater.failed());
            Theme::setTextColor(m_message, Theme::Color::Red);
        }
    }
}
