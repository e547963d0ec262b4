/*
 * Builds the card for one app chosen for removal. A header shows the app's icon, name and details
 * beside a button that clears the choice in the model. Three stat tiles give the app's size, the
 * summed size of its data and their total; then come one row per data item and one per startup
 * item, and a footer with the default Review button. Review asks the model to review the removal
 * and stays disabled while the model is cleaning or running.
 */
#include "pages/RemovalCard.h"

#include "cleanup_ui/RevealButton.h"
#include "model/AuditModel.h"
#include "platform/ByteCount.h"
#include "platform/Text.h"
#include "widgets/FigureLabel.h"
#include "widgets/ElidedLabel.h"
#include "widgets/PlainLabel.h"
#include "widgets/StatTile.h"
#include "widgets/Theme.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kIconSize = 56;
constexpr int kFolderColumn = 150;

// A plain label in the secondary text colour, in the Callout style unless another is given.
QLabel *secondary(const QString &text, Theme::TextStyle style = Theme::TextStyle::Callout)
{
    QLabel *label = PlainLabel::make(text, style);
    Theme::setTextColor(label, Theme::Color::Secondary);
    return label;
}

// One line of the lists: the folder column, the item's name, and what follows at the trailing side.
QHBoxLayout *listRow(const QString &column, ElidedLabel *name)
{
    auto *row = new QHBoxLayout;
    QLabel *folder = secondary(column);
    // The fixed width starts every item name at the same place, however long the folder name is.
    folder->setFixedWidth(kFolderColumn);
    row->addWidget(folder);
    Theme::setTextStyle(name, Theme::TextStyle::Callout);
    row->addWidget(name, 1);
    return row;
}

} // namespace

RemovalCard::RemovalCard(AuditModel &model, const AppRemoval &removal, QWidget *parent)
    : Card(parent), m_model(model), m_review(new QPushButton(Text::tr("Review…")))
{
    setRadius(12);
    setPadding(QMargins(16, 16, 16, 16));
    content()->setSpacing(14);

    auto *header = new QHBoxLayout;
    header->setSpacing(14);
    auto *icon = new QLabel;
    // The icon is the one the platform's file icon provider gives for the app bundle, drawn at
    // kIconSize in both directions.
    icon->setPixmap(QFileIconProvider().icon(QFileInfo(removal.app.toLocalFile())).pixmap(kIconSize, kIconSize));
    icon->setFixedSize(kIconSize, kIconSize);
    header->addWidget(icon);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(PlainLabel::make(removal.name, Theme::TextStyle::Title2, QFont::DemiBold));
    titles->addWidget(secondary(details(removal)));
    header->addLayout(titles, 1);
    auto *another = new QPushButton(Text::tr("Choose Another"));
    header->addWidget(another);
    content()->addLayout(header);
    // Only clears the removal in the model; this card does not remove itself here.
    connect(another, &QPushButton::clicked, this, [this] { m_model.setRemoval(std::nullopt); });

    // Sum of every data item's size; with no data it stays 0, so the middle tile shows zero bytes
    // and the total equals the app's size.
    qint64 dataBytes = 0;
    for (const AppRemoval::Data &item : removal.data)
        dataBytes += item.bytes;
    auto *tiles = new QHBoxLayout;
    tiles->setSpacing(12);
    tiles->addWidget(new StatTile(ByteCount::format(removal.appBytes),
                                  Text::tr("the app", "Below the size of the app itself"), QStringLiteral("app")));
    const qint64 places = removal.data.size();
    tiles->addWidget(new StatTile(ByteCount::format(dataBytes),
                                  Text::fill(Text::tr("%lld places it keeps data", nullptr, int(places)), {places}),
                                  QStringLiteral("folder")));
    tiles->addWidget(new StatTile(ByteCount::format(removal.appBytes + dataBytes),
                                  Text::tr("in all", "Below the total size of the app and its data"),
                                  QStringLiteral("arrow.down.right.circle")));
    content()->addLayout(tiles);

    // Shown only when there are neither data items nor startup items; startup items alone still
    // get their own rows.
    if (removal.data.isEmpty() && removal.launchItems.isEmpty())
        content()->addWidget(secondary(Text::tr("It keeps no data in the usual places, so only the app goes."),
                                       Theme::TextStyle::Body));

    auto *lists = new QVBoxLayout;
    lists->setSpacing(4);
    for (const AppRemoval::Data &item : removal.data) {
        const QString path = item.url.toLocalFile();
        auto *name = new ElidedLabel(QFileInfo(path).fileName());
        name->setElideMode(Qt::ElideMiddle);
        // The folder column shows the parent folder's name: for
        // "/Users/me/Library/Caches/org.sample.notebook" the name is "org.sample.notebook" and the
        // column is "Caches".
        QHBoxLayout *row = listRow(QFileInfo(QFileInfo(path).path()).fileName(), name);
        row->addWidget(FigureLabel::secondary(ByteCount::format(item.bytes), Theme::TextStyle::Callout));
        row->addWidget(RevealButton::make({path}));
        lists->addLayout(row);
    }
    for (const LaunchItem &item : removal.launchItems) {
        auto *label = new ElidedLabel(item.label);
        QHBoxLayout *row = listRow(Text::tr("Startup item"), label);
        // Any scope other than User gets the orange administrator note.
        if (item.scope != LaunchItem::Scope::User) {
            QLabel *admin = PlainLabel::make(Text::tr("needs an administrator"), Theme::TextStyle::Caption);
            Theme::setTextColor(admin, Theme::Color::Orange);
            row->addWidget(admin);
        }
        lists->addLayout(row);
    }
    content()->addLayout(lists);

    auto *footer = new QHBoxLayout;
    footer->addWidget(secondary(Text::tr("Everything goes to the Trash, so you can put it back until you empty it.")), 1);
    m_review->setDefault(true);
    footer->addWidget(m_review);
    content()->addLayout(footer);
    connect(m_review, &QPushButton::clicked, &model, &AuditModel::reviewRemoval);
    // Both busy flags feed the same check, and the call below sets the button's first state.
    connect(&model, &AuditModel::isCleaningChanged, this, &RemovalCard::updateReview);
    connect(&model, &AuditModel::isRunningChanged, this, &RemovalCard::updateReview);
    updateReview();
}

QString RemovalCard::details(const AppRemoval &removal)
{
    QStringList parts;
    // The version part is added only when the removal has one; the bundle identifier is always
    // there, joined with " · ".
    if (removal.version)
        parts.append(Text::fill(Text::tr("Version %@"), {*removal.version}));
    parts.append(removal.bundleID);
    return parts.join(QStringLiteral(" · "));
}

void RemovalCard::updateReview()
{
    m_review->setEnabled(!m_model.isCleaning() && !m_model.isRunning());
}
