/*
 * Assembles the Photo Locations page: a drop zone, a result banner, a searching row, a none-found
 * row and the photo list, all wired to the model. Copies are requested from the model from three
 * places: dropped photos, photos chosen in a file panel, and the list's ticked photos. The model's
 * signals drive the rest: the copy message fades the banner in or out, the photos and busy signals
 * decide which of searching, none found or the list shows, and selection changes re-tick the list.
 * The page also gives the model the folder panel it uses to ask where copies go, and it starts a
 * search whenever it is shown while no photos are loaded.
 */
#include "pages/PhotoLocationsPage.h"

#include "model/AuditModel.h"
#include "pages/PhotoDropZone.h"
#include "pages/PhotoList.h"
#include "platform/Text.h"
#include "widgets/Card.h"
#include "widgets/Motion.h"
#include "widgets/PageTint.h"
#include "widgets/Spinner.h"
#include "widgets/SymbolLabel.h"
#include "widgets/Theme.h"

#include <QFileDialog>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeDatabase>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using namespace Qt::StringLiterals;

constexpr int kSpacing = 16;
constexpr int kBannerPadding = 10;
constexpr qreal kBannerRadius = 8;

// Every image type the system knows, as one name filter.
QString imageFilter()
{
    QStringList patterns;
    // Glob patterns are gathered from each MIME type whose name starts with image/. Types that
    // share a pattern would list it twice without the removeDuplicates step below.
    for (const QMimeType &type : QMimeDatabase().allMimeTypes()) {
        if (type.name().startsWith(u"image/"))
            patterns.append(type.globPatterns());
    }
    patterns.removeDuplicates();
    return Text::tr("Images") + u" ("_s + patterns.join(u' ') + u')';
}

} // namespace

PhotoLocationsPage::PhotoLocationsPage(AuditModel &model, QWidget *parent)
    : ScrollPage(Text::tr("Photo Locations"), u"location.slash"_s, PageTint::photoLocations,
                 Text::tr("A photo taken on a phone records where it was taken, often to within a few metres, and "
                          "the location goes with it when it's emailed, sent or uploaded. See which of your photos "
                          "say where they were taken, and make copies without the location to share. Your "
                          "originals stay as they are."),
                 new QWidget, parent),
      m_model(model),
      m_dropZone(new PhotoDropZone), m_bannerSlot(new QWidget), m_banner(new Card),
      m_bannerLabel(new SymbolLabel(u"checkmark.circle.fill"_s, {})),
      m_bannerOpacity(new QGraphicsOpacityEffect(m_banner)), m_searching(new QWidget),
      m_noneFound(new QWidget), m_noneLookAgain(new QPushButton(Text::tr("Look Again"))),
      m_list(new PhotoList(model))
{
    auto *column = new QVBoxLayout(content());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSpacing);

    // The banner starts hidden and fully transparent, and m_bannerShown starts false, so the first
    // message fades it in from nothing.
    m_banner->setFill(Theme::Color::Green, 0.12);
    m_banner->setRadius(kBannerRadius);
    m_banner->setPadding({kBannerPadding, kBannerPadding, kBannerPadding, kBannerPadding});
    m_banner->content()->addWidget(m_bannerLabel);
    // The effect is parented to the banner. The animation drives its opacity together with the
    // slot's maximum height.
    m_banner->setGraphicsEffect(m_bannerOpacity);
    m_bannerOpacity->setOpacity(0);
    m_banner->setVisible(false);
    // The banner's slot carries the space above it, so the list below slides with it as it comes
    // and goes instead of jumping by that space.
    auto *slot = new QVBoxLayout(m_bannerSlot);
    slot->setContentsMargins(0, kSpacing, 0, 0);
    slot->addWidget(m_banner);
    m_bannerSlot->setVisible(false);

    auto *searchingRow = new QHBoxLayout(m_searching);
    searchingRow->setContentsMargins(0, 0, 0, 0);
    searchingRow->setSpacing(8);
    searchingRow->addWidget(new Spinner);
    auto *searchingText = new QLabel(Text::tr("Looking through Downloads, Desktop, Documents and Pictures…"));
    searchingText->setWordWrap(true);
    Theme::setTextColor(searchingText, Theme::Color::Secondary);
    searchingRow->addWidget(searchingText, 1);

    auto *noneRow = new QHBoxLayout(m_noneFound);
    noneRow->setContentsMargins(0, 0, 0, 0);
    auto *none = new SymbolLabel(
        u"checkmark.seal"_s,
        Text::tr("No photos in Downloads, Desktop, Documents or Pictures record where they were taken."));
    none->setColor(Theme::Color::Secondary);
    noneRow->addWidget(none, 1);
    noneRow->addWidget(m_noneLookAgain, 0, Qt::AlignTop);
    m_noneLookAgain->setAutoDefault(false);

    // The drop zone and the banner slot share a layout with no spacing, so the only gap above the
    // banner is the slot's top margin, which collapses along with it.
    auto *top = new QVBoxLayout;
    top->setSpacing(0);
    top->addWidget(m_dropZone);
    top->addWidget(m_bannerSlot);
    column->addLayout(top);
    column->addWidget(m_searching);
    column->addWidget(m_noneFound);
    column->addWidget(m_list);

    // The panel that asks where the copies go; the page's window holds it while it shows. Qt gives
    // the native panel no message line, so the message goes where it offers text: the caption.
    model.setFolderPanel([page = QPointer<QWidget>(this)](const AuditModel::FolderRequest &request) {
        // The lambda holds a QPointer, so after the page is gone the panel opens without a parent
        // rather than through a dangling pointer.
        QFileDialog panel(page ? page->window() : nullptr, request.message, request.startIn);
        panel.setFileMode(QFileDialog::Directory);
        panel.setOption(QFileDialog::ShowDirsOnly);
        panel.setLabelText(QFileDialog::Accept, request.prompt);
        // Cancelling, or accepting with nothing selected, returns an empty optional. Otherwise the
        // first selected folder is returned.
        if (panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty())
            return std::optional<QString>();
        return std::optional<QString>(panel.selectedFiles().constFirst());
    });

    connect(m_dropZone, &PhotoDropZone::dropped, this, [this](const QList<QUrl> &photos) {
        // Dropped photos go straight to the model. The zone has already filtered them, and an
        // empty list is passed on as it is.
        this->model().copyWithoutLocation(photos);
    });
    connect(m_dropZone, &PhotoDropZone::choose, this, &PhotoLocationsPage::choosePhotos);
    connect(m_noneLookAgain, &QPushButton::clicked, this, [this] { this->model().loadLocatedPhotos(); });
    connect(&model, &AuditModel::photoCopyMessageChanged, this, &PhotoLocationsPage::refreshBanner);
    connect(&model, &AuditModel::locatedPhotosChanged, this, &PhotoLocationsPage::refreshPhotos);
    connect(&model, &AuditModel::isFindingPhotosChanged, this, &PhotoLocationsPage::refreshPhotos);
    // A selection change only re-ticks the built rows and does not rebuild the list.
    connect(&model, &AuditModel::photoSelectionChanged, m_list, &PhotoList::refreshTicks);
    // Both refreshes run once here, so the page matches the model's state as it stands at
    // construction.
    refreshBanner();
    refreshPhotos();
}

void PhotoLocationsPage::showEvent(QShowEvent *event)
{
    ScrollPage::showEvent(event);
    // A search starts on a show only while no list is loaded. An empty result counts as loaded, so
    // showing the page again does not search again.
    if (!model().locatedPhotos())
        model().loadLocatedPhotos();
}

void PhotoLocationsPage::refreshBanner()
{
    const std::optional<QString> &message = model().photoCopyMessage();
    // The text is set before the shown check, so a new message that arrives while the banner is up
    // replaces the text without a fade.
    if (message)
        m_bannerLabel->setText(*message);
    const bool shown = message.has_value();
    // A new text replaces the old one in place; only coming and going fade.
    if (shown == m_bannerShown)
        return;
    // A banner still coming or going settles first, so it leaves from where it rests.
    Motion::finish(this, u"banner"_s);
    m_bannerShown = shown;
    // Both widgets are made visible for either direction, so that a fade-out has something to
    // draw. The end callback hides them if the banner is leaving.
    m_banner->setVisible(true);
    m_bannerSlot->setVisible(true);
    const qreal from = m_bannerOpacity->opacity();
    const qreal to = shown ? 1.0 : 0.0;
    // Before the slot has been laid out its width is 0, so the content's width is used to measure
    // it instead.
    const int width = m_bannerSlot->width() > 0 ? m_bannerSlot->width() : content()->width();
    // Height-for-width gives the wrapped height of a long message. Without it, the size hint is
    // used.
    const int full = m_bannerSlot->hasHeightForWidth() && width > 0 ? m_bannerSlot->heightForWidth(width)
                                                                    : m_bannerSlot->sizeHint().height();
    // The starting height follows the current opacity, so an interrupted fade continues from where
    // it rested. Example: opacity 0.4 and a full height of 50 start at 20.
    m_bannerSlot->setMaximumHeight(qRound(full * from));
    Motion::play(
        this, u"banner"_s,
        [this, from, to, full](qreal progress) {
            // Progress runs from 0 to 1 and is mapped from the from value to the to value, then
            // clamped. Example: from 0 to 1 at progress 0.25 gives opacity 0.25 and a quarter of
            // the full height.
            const qreal shownPart = std::clamp(from + (to - from) * progress, 0.0, 1.0);
            m_bannerOpacity->setOpacity(shownPart);
            m_bannerSlot->setMaximumHeight(qRound(full * shownPart));
            // The slot is laid out on each frame, so the list below moves together with the
            // banner.
            layOutNow(m_bannerSlot);
        },
        [this] {
            m_banner->setVisible(m_bannerShown);
            m_bannerSlot->setVisible(m_bannerShown);
            // At rest the banner takes whatever height a new message needs.
            m_bannerSlot->setMaximumHeight(QWIDGETSIZE_MAX);
        });
}

void PhotoLocationsPage::refreshPhotos()
{
    const std::optional<QList<LocatedPhoto>> &photos = model().locatedPhotos();
    // A search started from the list keeps the list on screen; the searching row stands only
    // where there is no list at all.
    m_searching->setVisible(!photos && model().isFindingPhotos());
    // A loaded but empty list shows the none-found row, and a loaded list with photos shows the
    // list. With nothing loaded and no search running, none of the three rows shows.
    m_noneFound->setVisible(photos && photos->isEmpty());
    m_list->setVisible(photos && !photos->isEmpty());
    if (photos && !photos->isEmpty())
        m_list->refresh();
}

void PhotoLocationsPage::choosePhotos()
{
    // The panel takes several existing files filtered to image types. Cancelling makes no copies.
    QFileDialog panel(window());
    panel.setFileMode(QFileDialog::ExistingFiles);
    panel.setNameFilter(imageFilter());
    panel.setLabelText(QFileDialog::Accept, Text::tr("Choose", "The button in the panel for choosing photos"));
    if (panel.exec() != QDialog::Accepted)
        return;
    // The chosen URLs go to the model unfiltered, unlike drops, which first pass through
    // PhotoDropZone::photos.
    model().copyWithoutLocation(panel.selectedUrls());
}
