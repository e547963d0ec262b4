/*
 * Builds the first-run welcome dialog: the badge, a heading, an introduction filled with the
 * tagline, four rows each pairing a symbol with a translated promise, the run and dismiss buttons
 * and two policy links. The run button accepts and then emits runFirstAuditRequested, while Not
 * Now only rejects. The size is fitted once to 560 pixels wide after all content is in place.
 */
#include "sheets/WelcomeView.h"

#include "sheets/AppMark.h"
#include "widgets/SheetSize.h"
#include "widgets/LinkButton.h"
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

// symbol is a system symbol name; title and text are source strings that promiseRow passes through
// Text::tr.
struct Promise
{
    const char16_t *symbol;
    const char *title;
    const char *text;
};

// QT_TRANSLATE_NOOP only marks these for translation, so they stay untranslated in this table; the
// rows appear in this order.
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

constexpr int sheetWidth = 560;
// The promise rows share a width narrower than the sheet, so they form a centred column.
constexpr int promisesWidth = 440;

QWidget *promiseRow(const Promise &promise)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    // Centred in a fixed slot so the four text columns line up.
    auto *symbol = new SymbolView(QString::fromUtf16(promise.symbol));
    symbol->setTextStyle(Theme::TextStyle::Title3);
    symbol->setColor(Theme::Color::Accent);
    symbol->setSlotWidth(26);
    layout->addWidget(symbol, 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(PlainLabel::wrapping(Text::tr(promise.title), Theme::TextStyle::Body, QFont::DemiBold));
    texts->addWidget(PlainLabel::secondary(Text::tr(promise.text), Theme::TextStyle::Body));
    // Stretch 1 gives the texts the rest of the row, so they wrap inside the 440-pixel column.
    layout->addLayout(texts, 1);
    return row;
}

} // namespace

WelcomeView::WelcomeView(QWidget *parent)
    : QDialog(parent)
    , m_run(new QPushButton(Text::tr("Run My First Audit")))
    , m_notNow(new QPushButton(Text::tr("Not Now")))
{
    const QString product = AppInfo::productName.toString();
    // The window title and the visible heading use the same translated string.
    setWindowTitle(Text::fill(Text::tr("Welcome to %@"), {product}));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->setSpacing(22);

    // Adds 8 pixels above the badge on top of the 32-pixel margin.
    layout->addSpacing(8);
    layout->addWidget(new AppMark(104), 0, Qt::AlignHCenter);

    auto *heading = new QVBoxLayout;
    heading->setSpacing(6);
    auto *title = PlainLabel::wrapping(Text::fill(Text::tr("Welcome to %@"), {product}), Theme::TextStyle::LargeTitle, QFont::DemiBold);
    title->setAlignment(Qt::AlignHCenter);
    heading->addWidget(title);
    auto *intro = PlainLabel::secondary(
        Text::fill(Text::tr("%@: the download log, history kept in odd places, device backups, cookies, "
                            "remembered Wi-Fi networks and what deleted apps leave."),
                   {AppInfo::tagline()}),
        Theme::TextStyle::Title3);
    intro->setAlignment(Qt::AlignHCenter);
    heading->addWidget(intro);
    layout->addLayout(heading);

    auto *rows = new QWidget;
    // A fixed width makes the wrapped texts compute their heights against 440 pixels instead of
    // the sheet's full width.
    rows->setFixedWidth(promisesWidth);
    auto *rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->setSpacing(14);
    for (const Promise &promise : promises)
        rowsLayout->addWidget(promiseRow(promise));
    layout->addWidget(rows, 0, Qt::AlignHCenter);

    // Default, so Return runs the first audit.
    m_run->setDefault(true);
    m_run->setMinimumWidth(200);
    m_run->setMinimumHeight(32);
    layout->addWidget(m_run, 0, Qt::AlignHCenter);

    // A link-style button with no key equivalent of its own.
    m_notNow->setFlat(true);
    // In a QDialog an autoDefault button becomes the default while it has focus; turning that off
    // keeps Return on the run button.
    m_notNow->setAutoDefault(false);
    m_notNow->setCursor(Qt::PointingHandCursor);
    Theme::setTextColor(m_notNow, Theme::Color::Accent);
    layout->addWidget(m_notNow, 0, Qt::AlignHCenter);

    auto *links = new QHBoxLayout;
    links->setSpacing(16);
    links->addStretch();
    // The stretches on both sides centre the two links.
    for (auto *link : {new LinkButton(Text::tr("Privacy Policy"), AppInfo::privacyPolicy()),
                       new LinkButton(Text::tr("Terms of Sale"), AppInfo::terms())}) {
        Theme::setTextStyle(link, Theme::TextStyle::Footnote);
        links->addWidget(link, 0, Qt::AlignVCenter);
    }
    links->addStretch();
    layout->addLayout(links);

    // Fitted after every widget is added, so the height covers the wrapped texts at that width.
    SheetSize::fitToWidth(this, sheetWidth);

    connect(m_run, &QPushButton::clicked, this, [this] {
        // accept() comes first, so the dialog is already hidden with an Accepted result when
        // listeners react to the signal.
        accept();
        Q_EMIT runFirstAuditRequested();
    });
    // Not Now closes with a Rejected result and emits nothing.
    connect(m_notNow, &QPushButton::clicked, this, &QDialog::reject);
}
