/*
 * Builds one leftover's row: a tick box, the app's name with a badge when the name was guessed, a
 * middle-elided line of its folders, its size, and a reveal button covering every path. The tick
 * mirrors the model's leftover selection. Toggling the box writes this bundle ID into or out of
 * the selection, and each selection change sets the box again from the model.
 */
#include "cleanup_ui/LeftoverRow.h"

#include "platform/SetTick.h"
#include "cleanup_ui/RevealButton.h"
#include "model/AuditModel.h"
#include "platform/ByteCount.h"
#include "platform/Text.h"
#include "widgets/BaselineRow.h"
#include "widgets/FigureLabel.h"
#include "widgets/CapsuleBadge.h"
#include "widgets/ElidedLabel.h"
#include "widgets/PlainLabel.h"
#include "widgets/Theme.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

// The leftover is held by value, so the row does not depend on the model's list staying alive.
LeftoverRow::LeftoverRow(AuditModel &model, const Leftover &leftover, QWidget *parent)
    : QWidget(parent), m_model(model), m_leftover(leftover), m_box(new QCheckBox)
{
    auto *row = new BaselineRow(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(m_box);

    auto *label = new QVBoxLayout;
    label->setSpacing(1);
    auto *nameLine = new QHBoxLayout;
    nameLine->setSpacing(6);
    // An empty recorded name falls back to a name guessed from the bundle ID.
    const QString name = leftover.appName.name.isEmpty() ? AppNames::guess(leftover.bundleID) : leftover.appName.name;
    // Drawn from its top, where the row reads its baseline, not centred, which can round a pixel off.
    QLabel *nameLabel = PlainLabel::make(name, Theme::TextStyle::Body, QFont::Medium);
    nameLabel->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    nameLine->addWidget(nameLabel, 0, Qt::AlignVCenter);
    // The badge depends only on the name's recorded source being guessed.
    if (leftover.appName.source == AppNames::Source::guessed) {
        auto *badge = new CapsuleBadge(Text::tr("name from its ID"), Theme::Color::Secondary);
        badge->setFont(Theme::font(Theme::TextStyle::Caption));
        badge->setPadding(6, 0);
        badge->setFill(Theme::Color::QuaternaryFill, 1.0);
        badge->setToolTip(Text::tr("Vellumark doesn't know this app, so the name is made from its bundle ID."));
        nameLine->addWidget(badge, 0, Qt::AlignVCenter);
    }
    nameLine->addStretch(1);
    label->addLayout(nameLine);
    auto *locations = new ElidedLabel(locationsLine(leftover));
    // Elided in the middle, so both the leading bundle ID and the last folders stay readable.
    locations->setElideMode(Qt::ElideMiddle);
    Theme::setTextStyle(locations, Theme::TextStyle::Caption);
    Theme::setTextColor(locations, Theme::Color::Secondary);
    label->addWidget(locations);
    row->addLayout(label, 1);

    auto *size = FigureLabel::secondary(ByteCount::format(leftover.bytes));
    row->addWidget(size);

    QStringList paths;
    // Each location is a file URL and is turned into a local path for the reveal button.
    for (const QUrl &location : leftover.locations)
        paths.append(location.toLocalFile());
    row->addWidget(RevealButton::make(paths));

    // The box is set from the model before toggled is connected, so building the row does not
    // write back to the selection.
    showTick();
    connect(m_box, &QCheckBox::toggled, this, [this](bool on) {
        // Writes the whole selection back with this ID added or removed. The model's change signal
        // then reaches showTick in every row.
        m_model.setLeftoverSelection(withTick(m_model.leftoverSelection(), m_leftover.bundleID, on));
    });
    connect(&model, &AuditModel::leftoverSelectionChanged, this, &LeftoverRow::showTick);
}

QString LeftoverRow::locationsLine(const Leftover &leftover)
{
    QStringList folders;
    for (const QUrl &location : leftover.locations) {
        // Takes the name of the folder that holds each location: a location at
        // /Library/Caches/com.example.app has the path /Library/Caches, which gives Caches.
        const QString folder = QFileInfo(QFileInfo(location.toLocalFile()).path()).fileName();
        if (!folders.contains(folder))
            folders.append(folder);
    }
    // Sorted after removing repeats. QString compares by UTF-16 code unit, so Preferences sorts
    // before caches.
    std::sort(folders.begin(), folders.end());
    return leftover.bundleID + QStringLiteral(": ") + folders.join(QStringLiteral(", "));
}

void LeftoverRow::mouseReleaseEvent(QMouseEvent *event)
{
    // The name and the folders are the tick's label: a click on them ticks too.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_box->toggle();
    // The release is passed on after toggling, so the base class still sees it.
    QWidget::mouseReleaseEvent(event);
}

void LeftoverRow::showTick()
{
    // Signals are blocked, so setting the box from the model does not fire toggled and write the
    // same selection back.
    const QSignalBlocker blocker(m_box);
    m_box->setChecked(m_model.leftoverSelection().contains(m_leftover.bundleID));
}
