/*
 * Shows a dialog listing the steps for granting Full Disk Access, then polls a probe until access
 * appears. The probe is read once at construction; on the first show the dialog either goes
 * straight to the granted state or starts a repeating poll timer. When the probe turns true,
 * grant() stops polling, redraws the header in its granted form, emits startAuditRequested and
 * starts a single-shot timer that rejects the dialog. done() stops both timers, so closing early
 * cancels anything pending. showState() is where the symbol, texts, waiting section and button
 * label follow m_granted.
 */
#include "sheets/FullDiskAccessSetupView.h"

#include "widgets/BaselineRow.h"
#include "widgets/FigureLabel.h"
#include "widgets/PlainLabel.h"
#include "widgets/Spinner.h"
#include "widgets/SymbolView.h"
#include "widgets/SheetSize.h"
#include "platform/AppInfo.h"
#include "platform/FullDiskAccess.h"
#include "platform/Text.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int sheetWidth = 520;
constexpr int badgeSide = 22;
constexpr int symbolSize = 34;

// One numbered instruction. text and button are source strings that are translated when the row is
// built, and action runs when the button is clicked.
struct Step
{
    const char *text;
    const char *button;  // nullptr: no control under the text
    // Null along with button; stepRow connects it only when button is set.
    void (*action)();
};

// QT_TRANSLATE_NOOP only marks these strings for translation, so they stay in the source language
// here. stepRow fills %@ with the product name, and the rows are numbered in this order starting
// at 1.
const Step steps[] = {
    {QT_TRANSLATE_NOOP("Vellumark", "Open Full Disk Access in System Settings."),
     QT_TRANSLATE_NOOP("Vellumark", "Open Settings"), &FullDiskAccess::openSettings},
    {QT_TRANSLATE_NOOP("Vellumark", "Turn on %@. If it isn't in the list, drag the app from Finder into the list, "
                                    "or click + and choose it."),
     QT_TRANSLATE_NOOP("Vellumark", "Show App in Finder"), &FullDiskAccess::revealApp},
    {QT_TRANSLATE_NOOP("Vellumark", "If macOS asks to quit and reopen %@, choose Quit & Reopen, then run the audit "
                                    "again."),
     nullptr, nullptr},
};

// The step's number in a small filled circle.
class StepBadge : public QWidget
{
public:
    // The number is formatted once at construction; a badge never changes its number.
    explicit StepBadge(qint64 number)
        : m_text(Text::fill(Text::tr("%lld"), {number}))
    {
        setObjectName(QStringLiteral("stepBadge"));
        // A fixed square, so the ellipse drawn over rect() is a circle.
        setFixedSize(badgeSide, badgeSide);
        setFont(Theme::font(Theme::TextStyle::Callout, QFont::DemiBold));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::color(Theme::Color::QuaternaryFill));
        painter.drawEllipse(rect());
        painter.setPen(Theme::color(Theme::Color::Primary));
        // Digits in equal cells, as every figure of the kit; the baseline is on whole pixels where
        // the row reads it.
        const QFontMetrics metrics = fontMetrics();
        // The figure is centred horizontally by its measured width. For the baseline, the line box
        // is centred and the ascent added: with a 22-pixel badge, a 16-pixel line height and a
        // 13-pixel ascent, y = (22 − 16) / 2 + 13 = 16, and an odd difference is truncated by the
        // integer division.
        const QPointF origin((width() - FigureLabel::textWidth(metrics, m_text)) / 2.0,
                             (height() - metrics.height()) / 2 + metrics.ascent());
        FigureLabel::draw(painter, origin, m_text);
    }

private:
    QString m_text;
};

// Returns a parentless widget; adding it to a layout reparents it.
QWidget *stepRow(qint64 number, const Step &step)
{
    const QString product = AppInfo::productName.toString();
    auto *row = new QWidget;
    // The number stands on the first line of the step's text.
    auto *layout = new BaselineRow(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(new StepBadge(number));

    auto *column = new QVBoxLayout;
    column->setSpacing(6);
    column->addWidget(PlainLabel::wrapping(Text::fill(Text::tr(step.text), {product})));
    if (step.button) {
        auto *button = new QPushButton(Text::tr(step.button));
        // With autoDefault off, a focused step button doesn't take over Return from the dialog's
        // default Close button.
        button->setAutoDefault(false);
        // The button is the connection context, so the connection ends with the button; clicked's
        // bool is dropped because action takes no arguments.
        QObject::connect(button, &QPushButton::clicked, button, step.action);
        column->addWidget(button, 0, Qt::AlignLeft);
    }
    // Stretch 1 gives the text column the remaining width, so the text wraps instead of widening
    // the row.
    layout->addLayout(column, 1);
    return row;
}

} // namespace

FullDiskAccessSetupView::FullDiskAccessSetupView(QWidget *parent)
    : FullDiskAccessSetupView(&FullDiskAccess::isGranted, {}, parent)
{
}

// m_granted is initialised from the probe here, which relies on m_probe being declared before
// m_granted so that it is already constructed.
FullDiskAccessSetupView::FullDiskAccessSetupView(Probe probe, AccessSetupTiming timing, QWidget *parent)
    : QDialog(parent)
    , m_probe(std::move(probe))
    , m_timing(timing)
    , m_granted(m_probe())
    , m_symbol(new SymbolView)
    , m_title(PlainLabel::wrapping({}, Theme::TextStyle::Title2, QFont::DemiBold))
    , m_detail(PlainLabel::secondary({}, Theme::TextStyle::Body))
    , m_waiting(new QWidget)
    , m_close(new QPushButton)
{

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(18);

    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    m_symbol->setSymbolSize(symbolSize);
    header->addWidget(m_symbol, 0, Qt::AlignVCenter);
    auto *headerText = new QVBoxLayout;
    headerText->setSpacing(2);
    headerText->addWidget(m_title);
    headerText->addWidget(m_detail);
    header->addLayout(headerText, 1);
    layout->addLayout(header);

    auto *waitingLayout = new QVBoxLayout(m_waiting);
    waitingLayout->setContentsMargins(0, 0, 0, 0);
    waitingLayout->setSpacing(18);
    auto *stepList = new QVBoxLayout;
    stepList->setSpacing(12);
    // The prefix increment numbers the rows from 1.
    qint64 number = 0;
    for (const Step &step : steps)
        stepList->addWidget(stepRow(++number, step));
    waitingLayout->addLayout(stepList);
    auto *note = new QHBoxLayout;
    note->setSpacing(8);
    // A small indeterminate indicator.
    auto *spinner = new Spinner;
    note->addWidget(spinner, 0, Qt::AlignVCenter);
    note->addWidget(PlainLabel::secondary(Text::tr("Waiting for access. This window notices as soon as it's turned on."), Theme::TextStyle::Callout),
                    1, Qt::AlignVCenter);
    waitingLayout->addLayout(note);
    layout->addWidget(m_waiting);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    // Default, so Return activates whichever label it currently shows, "Not Now" or "Done".
    m_close->setDefault(true);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    // With the default AccessSetupTiming, the probe is checked every 2000 ms and the dialog closes
    // 1500 ms after access appears.
    m_pollTimer.setInterval(m_timing.poll);
    connect(&m_pollTimer, &QTimer::timeout, this, &FullDiskAccessSetupView::poll);
    // Single shot, so the delayed close fires once.
    m_closeTimer.setSingleShot(true);
    m_closeTimer.setInterval(m_timing.closeDelay);
    // The delayed close also goes through reject, so the dialog's result is Rejected even after
    // access was given; callers learn of the grant from startAuditRequested or isGranted.
    connect(&m_closeTimer, &QTimer::timeout, this, &QDialog::reject);

    // Sets the texts and size before the first show, so the dialog opens already fitted to its
    // content.
    showState();
}

void FullDiskAccessSetupView::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // showEvent runs on every show, including after a hide; m_started makes sure polling or
    // granting starts only once.
    if (m_started)
        return;
    m_started = true;
    // The value read at opening covers the time until the first check.
    if (m_granted)
        grant();
    else
        m_pollTimer.start();
}

void FullDiskAccessSetupView::poll()
{
    // While the probe stays false the timer keeps firing until done() stops it.
    if (m_probe())
        grant();
}

void FullDiskAccessSetupView::grant()
{
    // Access taken away again while the sheet is open is not looked for.
    m_pollTimer.stop();
    m_granted = true;
    showState();
    // Emitted after the granted texts are in place; the close countdown starts only after the
    // signal returns.
    Q_EMIT startAuditRequested();
    m_closeTimer.start();
}

void FullDiskAccessSetupView::done(int result)
{
    // Closing ends the polling and the pending close with it.
    m_pollTimer.stop();
    m_closeTimer.stop();
    // Accept and reject both pass through done, and so does closing the window, so the timers stop
    // whichever way the dialog ends.
    QDialog::done(result);
}

void FullDiskAccessSetupView::showState()
{
    const QString product = AppInfo::productName.toString();
    m_symbol->setName(m_granted ? QStringLiteral("checkmark.shield.fill") : QStringLiteral("lock.shield"));
    m_symbol->setColor(m_granted ? Theme::Color::Green : Theme::Color::Yellow);
    m_title->setText(m_granted ? Text::tr("Full Disk Access is on") : Text::tr("Turn on Full Disk Access"));
    m_detail->setText(Text::fill(
        m_granted ? Text::tr("%@ can now check every location. Running the audit again.")
                  : Text::tr("macOS protects Safari, Messages, the Trash and activity data. %@ needs your "
                             "permission to look at them. It still only reads."),
        {product}));
    // Hiding the steps and spinner shrinks the content, which is why the size is fitted again
    // below.
    m_waiting->setVisible(!m_granted);
    m_close->setText(m_granted ? Text::tr("Done") : Text::tr("Not Now"));
    // Refitted on every state change because the two states have different heights at the same
    // 520-pixel width.
    SheetSize::fitToWidth(this, sheetWidth);
}
