/*
 * Builds the welcome dialog: the app mark, a heading and intro, a column of four promise rows, a
 * default "Run My First Audit" button, a "Not Now" link and two footer links, then sizes the sheet
 * to a fixed width. The promise rows come from a constant table whose strings are only marked for
 * translation and are translated when each row is built. Choosing Run accepts the dialog and then
 * emits runFirstAuditRequested; Not Now only rejects it, so callers tell the two apart by the
 * dialog result and the signal.
 */
#include "WelcomeView.h"

#include "AppMark.h"
#include "SheetSize.h"
#include "UrlLink.h"
#include "platform/AppInfo.h"
#include "platform/Text.h"
#include "widgets/PlainLabel.h"
#include "widgets/SymbolView.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Holds untranslated source strings; QT_TRANSLATE_NOOP only marks them, and promiseRow passes them
// through Text::tr at build time.
struct Promise
{
    // A UTF-16 literal, turned into the SymbolView's name with QString::fromUtf16.
    const char16_t *symbol;
    const char *title;
    const char *text;
};

// Rows appear in this order; adding an entry adds a row with no other change.
constexpr Promise promises[] = {
    {u"eye", QT_TRANSLATE_NOOP("Vellumark", "It only reads"),
     QT_TRANSLATE_NOOP("Vellumark", "The audit looks and reports. It never deletes, moves or changes anything.")},
    {u"lock.laptopcomputer", QT_TRANSLATE_NOOP("Vellumark", "Nothing leaves your Mac"),
     QT_TRANSLATE_NOOP("Vellumark", "No accounts, no analytics. Results stay on this Mac unless you save or copy them.")},
    {u"text.magnifyingglass", QT_TRANSLATE_NOOP("Vellumark", "Every finding explained"),
     QT_TRANSLATE_NOOP("Vellumark", "What it is, where it lives, how to open it in Finder, and where to read more.")},
    {u"lock.shield", QT_TRANSLATE_NOOP("Vellumark", "You choose how deep it goes"),
     QT_TRANSLATE_NOOP("Vellumark", "Some places are protected by macOS. Turn on Full Disk Access when you're ready, "
                                    "and the app walks you through it.")},
};

// promisesWidth is narrower than the sheet, so the promise column sits centred inside it and its
// text wraps at that width.
constexpr int sheetWidth = 560;
constexpr int promisesWidth = 440;

// Leaving weight as nullopt passes no weight override to PlainLabel::wrapping.
QLabel *wrappedLabel(const QString &text, Theme::TextStyle style, Theme::Color color,
                     std::optional<QFont::Weight> weight = std::nullopt)
{
    QLabel *label = PlainLabel::wrapping(text, style, weight);
    Theme::setTextColor(label, color);
    return label;
}

// Returns a parentless widget; the layout it is added to takes ownership.
QWidget *promiseRow(const Promise &promise)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    // Centred in a fixed slot so the four text columns line up.
    auto *icon = new SymbolView(QString::fromUtf16(promise.symbol));
    icon->setSymbolSize(Theme::pixelSize(Theme::TextStyle::Title3));
    icon->setSlotWidth(26);
    icon->setColor(Theme::Color::Accent);
    // Top alignment keeps the icon level with the title's first line when the text wraps over
    // several lines.
    layout->addWidget(icon, 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(wrappedLabel(Text::tr(promise.title), Theme::TextStyle::Body, Theme::Color::Primary,
                                  QFont::DemiBold));
    texts->addWidget(wrappedLabel(Text::tr(promise.text), Theme::TextStyle::Body, Theme::Color::Secondary));
    // Stretch 1 gives the text column all the width left after the icon slot and the 12-pixel
    // spacing.
    layout->addLayout(texts, 1);
    return row;
}

} // namespace

// Both buttons are made without a parent here and are reparented when the layout adds them.
WelcomeView::WelcomeView(QWidget *parent)
    : QDialog(parent)
    , m_run(new QPushButton(Text::tr("Run My First Audit")))
    , m_notNow(new LinkButton(Text::tr("Not Now")))
{
    // Used twice, for the window title and the large heading.
    const QString product = AppInfo::productName.toString();
    setWindowTitle(Text::fill(Text::tr("Welcome to %@"), {product}));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->setSpacing(22);

    layout->addSpacing(8);
    layout->addWidget(new AppMark(104), 0, Qt::AlignHCenter);

    auto *heading = new QVBoxLayout;
    heading->setSpacing(6);
    auto *title = wrappedLabel(Text::fill(Text::tr("Welcome to %@"), {product}), Theme::TextStyle::LargeTitle,
                               Theme::Color::Primary, QFont::DemiBold);
    title->setAlignment(Qt::AlignHCenter);
    heading->addWidget(title);
    // The %@ is filled with AppInfo::tagline(), which leads the sentence.
    auto *intro = wrappedLabel(
        Text::fill(Text::tr("%@: the download log, history kept in odd places, device backups, cookies, "
                            "remembered Wi-Fi networks and what deleted apps leave."),
                   {AppInfo::tagline()}),
        Theme::TextStyle::Title3, Theme::Color::Secondary);
    intro->setAlignment(Qt::AlignHCenter);
    heading->addWidget(intro);
    layout->addLayout(heading);

    auto *rows = new QWidget;
    // A fixed width, so every promise text wraps at the same width whatever the dialog's width.
    rows->setFixedWidth(promisesWidth);
    auto *rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->setSpacing(14);
    for (const Promise &promise : promises)
        rowsLayout->addWidget(promiseRow(promise));
    layout->addWidget(rows, 0, Qt::AlignHCenter);

    // As the default button, Run is what Return triggers.
    m_run->setDefault(true);
    m_run->setMinimumWidth(200);
    m_run->setMinimumHeight(32);
    layout->addWidget(m_run, 0, Qt::AlignHCenter);

    layout->addWidget(m_notNow, 0, Qt::AlignHCenter);

    auto *links = new QHBoxLayout;
    links->setSpacing(16);
    links->addStretch();
    // Each link gets the footnote style; the stretches on both sides centre the pair.
    for (auto *link : {new UrlLink(Text::tr("Privacy Policy"), AppInfo::privacyPolicy()),
                       new UrlLink(Text::tr("Terms of Sale"), AppInfo::terms())}) {
        Theme::setTextStyle(link, Theme::TextStyle::Footnote);
        links->addWidget(link, 0, Qt::AlignVCenter);
    }
    links->addStretch();
    layout->addLayout(links);

    // Runs once the layout holds every widget, so the sizing sees the finished content.
    SheetSize::fitToWidth(this, sheetWidth);

    // accept() comes first, so the dialog already has its Accepted result and is hidden before any
    // slot of runFirstAuditRequested runs.
    connect(m_run, &QPushButton::clicked, this, [this] {
        accept();
        Q_EMIT runFirstAuditRequested();
    });
    // Not Now emits nothing of its own: a Rejected result is the only sign of it.
    connect(m_notNow, &QAbstractButton::clicked, this, &QDialog::reject);
}
