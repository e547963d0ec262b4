/*
 * Builds one row of the photo list: a checkbox, the file name above its folder, a date when the
 * photo has one, a coordinates link that opens a map, and a link that reveals the file. A toggle
 * of the box is passed on as toggled with the photo's id. setTicked changes the box with its
 * signals blocked, so the list can copy ticks from the model without sending them back. A click
 * anywhere up to the right edge of the text labels also toggles the box.
 */
#include "pages/PhotoRow.h"

#include "platform/DateStyle.h"
#include "model/AuditModel.h"
#include "platform/Text.h"
#include "widgets/BaselineRow.h"
#include "widgets/FigureLabel.h"
#include "widgets/ElidedLabel.h"
#include "widgets/LinkButton.h"
#include "widgets/Theme.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

#include <cmath>

namespace {

using namespace Qt::StringLiterals;

constexpr int kMinimumGap = 12;

QString degrees(double value)
{
    // The sign is dropped because the hemisphere letter carries it. Example: -12.3456 gives
    // "12.346".
    return QString::number(std::abs(value), 'f', 3);
}

} // namespace

PhotoRow::PhotoRow(const LocatedPhoto &photo, const QString &homePrefix, QWidget *parent)
    : QWidget(parent), m_photo(photo), m_box(new QCheckBox),
      m_name(new ElidedLabel(QFileInfo(photo.id()).fileName())), m_folder(new ElidedLabel(folder(photo, homePrefix))),
      m_map(new LinkButton(coordinates(photo), u"mappin.and.ellipse"_s)), m_finder(new LinkButton({}, u"magnifyingglass.circle"_s))
{
    m_name->setElideMode(Qt::ElideMiddle);
    m_folder->setElideMode(Qt::ElideMiddle);
    Theme::setTextStyle(m_folder, Theme::TextStyle::Caption);
    Theme::setTextColor(m_folder, Theme::Color::Secondary);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(m_name);
    texts->addWidget(m_folder);

    auto *row = new BaselineRow(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_box);
    row->addLayout(texts, 1);
    row->addSpacing(kMinimumGap);
    // A photo with no taken time gets no date label in the row.
    if (photo.taken) {
        m_date = FigureLabel::secondary(DateStyle::abbreviatedDate(photo.taken->date()), Theme::TextStyle::Callout);
        row->addWidget(m_date);
    }
    Theme::setTextStyle(m_map, Theme::TextStyle::Caption);
    m_map->setFigures(true);
    m_map->setToolTip(Text::tr("Show where it was taken in Maps"));
    m_finder->setToolTip(Text::tr("Show in Finder"));
    row->addWidget(m_map);
    row->addWidget(m_finder);

    // The row sends the photo's id rather than itself, so the receiver can update a selection
    // keyed by id.
    connect(m_box, &QCheckBox::toggled, this, [this](bool ticked) { Q_EMIT toggled(m_photo.id(), ticked); });
    connect(m_map, &LinkButton::clicked, this, [this] {
        // When mapURL gives nothing, the click does nothing.
        if (const std::optional<QUrl> link = m_photo.mapURL())
            QDesktopServices::openUrl(*link);
    });
    connect(m_finder, &LinkButton::clicked, this, [this] { AuditModel::showInFinder(m_photo.id()); });
}

void PhotoRow::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // labelEnd is the right edge of whichever of the name and folder labels reaches further. A
    // left click at or left of it clicks the box, which toggles it and emits toggled, while clicks
    // on the date to its right do not.
    const int labelEnd = std::max(m_name->geometry().right(), m_folder->geometry().right());
    if (event->button() == Qt::LeftButton && event->position().x() <= labelEnd)
        m_box->click();
}

void PhotoRow::setTicked(bool ticked)
{
    // Blocking the box's signals stops a change that comes from the model from emitting toggled
    // and writing the selection back.
    const QSignalBlocker quiet(m_box);
    m_box->setChecked(ticked);
}

bool PhotoRow::isTicked() const
{
    return m_box->isChecked();
}

QString PhotoRow::coordinates(const LocatedPhoto &photo)
{
    // The numbers are put in place of the format's "%.3f" in order, the letters of its "%@".
    QString format = Text::tr("%.3f° %@, %.3f° %@");
    // Every placeholder becomes %@, so all four are filled in order with the prepared strings.
    // Example: latitude -12.3456 and longitude 45.5 give "12.346° S, 45.500° E".
    format.replace(u"%.3f"_s, u"%@"_s);
    return Text::fill(format, {
        degrees(photo.latitude),
        photo.latitude >= 0 ? Text::tr("N", "North, after a latitude") : Text::tr("S", "South, after a latitude"),
        degrees(photo.longitude),
        photo.longitude >= 0 ? Text::tr("E", "East, after a longitude") : Text::tr("W", "West, after a longitude"),
    });
}

QString PhotoRow::folder(const LocatedPhoto &photo, const QString &homePrefix)
{
    // The home prefix is cut out of the folder path. Example: with home /Users/me, a photo at
    // /Users/me/Pictures/a.jpg shows "Pictures". A photo directly in home keeps "/Users/me",
    // because that path has no trailing slash.
    return QFileInfo(photo.id()).path().replace(homePrefix, QString());
}
