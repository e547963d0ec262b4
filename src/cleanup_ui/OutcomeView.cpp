/*
 * Shows the outcome of a clean-up as a green-tinted card. It holds a title counting failures, a
 * row per finished item, the failures (the first three with a link to expand the rest) and a block
 * of free-space tiles. Built with actions, it adds buttons that dismiss the outcome, open access
 * setup for permission failures, empty the Trash and save a PDF, each calling into the model.
 * showFailures trims or extends the failure rows to match m_showAll, and the expand link animates
 * the height change between the two.
 */
#include "cleanup_ui/OutcomeView.h"

#include "audit/AuditText.h"
#include "model/AuditModel.h"
#include "platform/ByteCount.h"
#include "platform/Text.h"
#include "widgets/BaselineRow.h"
#include "widgets/LinkButton.h"
#include "widgets/Motion.h"
#include "widgets/PlainLabel.h"
#include "widgets/StatTile.h"
#include "widgets/SymbolLabel.h"
#include "widgets/SymbolView.h"
#include "widgets/Symbols.h"

#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Failures shown while collapsed. The expand link is made only when there are more than this.
constexpr qsizetype collapsedFailures = 3;

SymbolLabel *resultRow(const QString &symbol, const QString &text, Theme::Color color)
{
    auto *row = new SymbolLabel(symbol, text);
    row->setColor(color);
    row->setTextStyle(Theme::TextStyle::Callout);
    return row;
}

// A sentence in the secondary style with a button at the trailing end.
QWidget *hintRow(const QString &text, QPushButton *button)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PlainLabel::secondary(text, Theme::TextStyle::Callout), 1, Qt::AlignVCenter);
    layout->addWidget(button, 0, Qt::AlignVCenter);
    return row;
}

// Gives the tile captions their own translator context.
QString caption(const char *text)
{
    return Text::tr(text, "Below an amount of disk space");
}

} // namespace

OutcomeView::OutcomeView(AuditModel &model, const Cleaner::Outcome &outcome, const std::optional<CleanupSpace> &space,
                         bool actions, QWidget *parent)
    : Card(parent), m_model(model), m_outcome(outcome), m_actions(actions),
      m_title(PlainLabel::make(title(outcome.failed.size()), Theme::TextStyle::Headline)), m_failedBox(new QWidget),
      m_failed(new QVBoxLayout(m_failedBox)),
      m_space(new QWidget)
{
    setFill(Theme::Color::Green, 0.08);
    setOutline(Theme::Color::Green, 0.25);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    QVBoxLayout *column = content();
    column->setSpacing(8);

    auto *header = new BaselineRow;
    header->addWidget(m_title, 1);
    // Without actions the card has no buttons and only reports.
    if (actions) {
        m_done = new QPushButton(Text::tr("Done"));
        m_done->setToolTip(Text::tr("Hide this result. Save it as a PDF from Export in the toolbar."));
        connect(m_done, &QPushButton::clicked, this, [this] {
            // Done empties the model's stored outcome and free-space figures.
            m_model.setCleanupOutcome(std::nullopt);
            m_model.setCleanupSpace(std::nullopt);
        });
        header->addWidget(m_done);
    }
    column->addLayout(header);

    for (const QString &done : outcome.done)
        column->addWidget(resultRow(u"checkmark.circle.fill"_s, AuditText::label(done), Theme::Color::Green));
    m_failed->setContentsMargins(0, 0, 0, 0);
    m_failed->setSpacing(8);
    column->addWidget(m_failedBox);
    // With no failures the box stays hidden.
    m_failedBox->setVisible(!outcome.failed.isEmpty());
    if (outcome.failed.size() > collapsedFailures) {
        m_expand = new LinkButton({});
        Theme::setTextStyle(m_expand, Theme::TextStyle::Callout);
        connect(m_expand, &LinkButton::clicked, this, [this] {
            // Rows still fading out from the last press leave first.
            Motion::finish(this, u"failures"_s);
            m_showAll = !m_showAll;
            // The list springs to its new height; rows that go fade out on the way and leave at its end.
            const int from = m_failedBox->height();
            QList<QGraphicsOpacityEffect *> going;
            int to = 0;
            if (m_showAll) {
                // Expanding builds every row first, so the target is the box's full size hint.
                showFailures();
                to = m_failedBox->sizeHint().height();
            } else {
                showExpandTitle();
                // Collapsing keeps all rows until the end. The target is the third row's bottom
                // plus 1, because bottom() is inclusive: a third row spanning y 56 to 75 gives 76.
                to = m_failed->itemAt(collapsedFailures - 1)->widget()->geometry().bottom() + 1;
                for (int i = int(collapsedFailures); i < m_failed->count(); ++i) {
                    QWidget *row = m_failed->itemAt(i)->widget();
                    // Each row past the third gets an opacity effect to fade out before
                    // showFailures removes it.
                    going.append(new QGraphicsOpacityEffect(row));
                    row->setGraphicsEffect(going.last());
                }
            }
            Motion::play(
                this, u"failures"_s,
                [this, from, to, going](qreal progress) {
                    // A fixed height interpolated each frame: from 76 to 200 at progress 0.5 gives
                    // 138. The max keeps the height from going negative if progress overshoots.
                    m_failedBox->setFixedHeight(std::max(0, int(std::lround(from + (to - from) * progress))));
                    for (QGraphicsOpacityEffect *fade : going)
                        fade->setOpacity(std::clamp(1 - progress, 0.0, 1.0));
                },
                [this] {
                    // The limits are released so the box follows its content again. showFailures
                    // then drops the faded rows when collapsing.
                    m_failedBox->setMinimumHeight(0);
                    m_failedBox->setMaximumHeight(QWIDGETSIZE_MAX);
                    showFailures();
                });
        });
        column->addWidget(m_expand, 0, Qt::AlignLeft);
    }
    showFailures();

    // The access hint appears only with actions and when some failure message reads as a
    // permission error.
    if (actions && permissionFailures() > 0) {
        m_access = new QPushButton(Text::tr("Set Up Access…"));
        connect(m_access, &QPushButton::clicked, this, [this] { m_model.setShowAccessSetup(true); });
        column->addWidget(hintRow(
            Text::tr("macOS protects other apps' data. With Full Disk Access turned on for Vellumark, these can be "
                     "cleared too."),
            m_access));
    }

    // The space block: a divider, the tiles and the Trash row; built once, filled by setSpace.
    auto *spaceColumn = new QVBoxLayout(m_space);
    spaceColumn->setContentsMargins(0, 0, 0, 0);
    spaceColumn->setSpacing(8);
    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    Theme::setTextColor(divider, Theme::Color::Separator);
    spaceColumn->addWidget(divider);
    auto *tiles = new QHBoxLayout;
    tiles->setSpacing(12);
    m_tiles = {new StatTile({}, caption("free before"), u"internaldrive"_s),
               new StatTile({}, caption("free after"), u"internaldrive.fill"_s),
               new StatTile({}, caption("waiting in the Trash"), u"trash"_s)};
    auto *arrow = new SymbolView(u"arrow.right"_s);
    arrow->setColor(Theme::Color::Secondary);
    tiles->addWidget(m_tiles.at(0), 1);
    tiles->addWidget(arrow, 0, Qt::AlignVCenter);
    tiles->addWidget(m_tiles.at(1), 1);
    tiles->addWidget(m_tiles.at(2), 1);
    spaceColumn->addLayout(tiles);
    if (actions) {
        m_emptyTrash = new QPushButton(Text::tr("Empty Trash…"));
        connect(m_emptyTrash, &QPushButton::clicked, &m_model, &AuditModel::reviewEmptyTrash);
        m_trashRow =
            hintRow(Text::tr("Space taken by files moved to the Trash comes back when the Trash is emptied."),
                    m_emptyTrash);
        spaceColumn->addWidget(m_trashRow);
    }
    column->addWidget(m_space);
    // Fills the tiles from the given space. With none, the whole block stays hidden.
    setSpace(space);

    if (actions) {
        m_save = new QPushButton(Symbols::icon(u"doc.richtext"_s), Text::tr("Save Before and After as PDF…"));
        connect(m_save, &QPushButton::clicked, &m_model, &AuditModel::savePDF);
        column->addWidget(m_save, 0, Qt::AlignLeft);
        // The save button follows the model's last clean-up and running flag.
        connect(&m_model, &AuditModel::lastCleanupChanged, this, &OutcomeView::showSaveButton);
        connect(&m_model, &AuditModel::isRunningChanged, this, &OutcomeView::showSaveButton);
        showSaveButton();
    }
}

QString OutcomeView::title(qsizetype failures)
{
    if (failures == 0)
        return Text::tr("Clean-up finished");
    if (failures == 1)
        return Text::tr("Clean-up finished, with 1 item left");
    return Text::fill(Text::tr("Clean-up finished, with %lld items left"), {qint64(failures)});
}

int OutcomeView::permissionFailures(const QStringList &failed)
{
    // The match is case-sensitive, so a message with Operation not permitted counts and one with
    // only Permission denied does not.
    return int(std::count_if(failed.cbegin(), failed.cend(), [](const QString &message) {
        return message.contains(u"permission"_s, Qt::CaseSensitive)
            || message.contains(u"not permitted"_s, Qt::CaseSensitive);
    }));
}

void OutcomeView::setSpace(const std::optional<CleanupSpace> &space)
{
    // Hidden entirely when there is no space to report.
    m_space->setVisible(space.has_value());
    if (!space)
        return;
    m_tiles.at(0)->setValue(ByteCount::format(space->before));
    m_tiles.at(1)->setValue(ByteCount::format(space->after));
    m_tiles.at(2)->setValue(ByteCount::format(space->movedToTrash));
    // The Trash tile and the Empty Trash row show only when something was moved to the Trash.
    m_tiles.at(2)->setVisible(space->movedToTrash > 0);
    if (m_trashRow)
        m_trashRow->setVisible(space->movedToTrash > 0);
}

void OutcomeView::showFailures()
{
    const qsizetype total = m_outcome.failed.size();
    const int shown = int(m_showAll ? total : std::min(total, collapsedFailures));
    // Extra rows are removed from the end, existing ones are kept, and missing ones are appended
    // from where the list stops. Collapsing 7 to 3 deletes rows 6 to 3, and expanding 3 to 7 adds
    // rows 3 to 6.
    while (m_failed->count() > shown) {
        QLayoutItem *item = m_failed->takeAt(m_failed->count() - 1);
        delete item->widget();
        delete item;
    }
    for (int i = m_failed->count(); i < shown; ++i)
        m_failed->addWidget(
            resultRow(u"exclamationmark.triangle.fill"_s, m_outcome.failed.at(i), Theme::Color::Orange));
    showExpandTitle();
}

void OutcomeView::showExpandTitle()
{
    if (m_expand)
        m_expand->setText(m_showAll ? Text::tr("Show fewer")
                                    : Text::fill(Text::tr("Show all %lld"), {qint64(m_outcome.failed.size())}));
}

void OutcomeView::showSaveButton()
{
    // Shown only when the model has a last clean-up and nothing is running.
    m_save->setVisible(m_model.lastCleanup().has_value() && !m_model.isRunning());
}
