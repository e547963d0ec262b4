/*
 * Builds the quick actions block: a clickable wizard card, with a painted badge, a title, a
 * description and a chevron, over a row of four equal-width tiles. Clicking the wizard card asks
 * the model to show the wizard; three tiles select a page by its identifier and the fourth asks
 * the model to review emptying the Trash. Each tile comes from the static action helper, which
 * connects the tile's click to the callback it is given.
 */
#include "pages/QuickActions.h"

#include "widgets/PageTint.h"
#include "model/AuditModel.h"
#include "platform/Text.h"
#include "widgets/Card.h"
#include "widgets/PlainLabel.h"
#include "widgets/Shapes.h"
#include "widgets/SymbolView.h"
#include "widgets/Symbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The wizard's badge: white wand on a blue-to-purple rounded square.
class WizardBadge : public QWidget
{
public:
    // The fixed 46 by 46 size matches the painted square, and the 24 pixel symbol inset by 11 on
    // each side (11 + 24 + 11 = 46) sits centred in it.
    WizardBadge() { setFixedSize(46, 46); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The gradient runs diagonally, blue at the top-left corner to purple at the bottom-right.
        QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
        gradient.setColorAt(0, Theme::color(Theme::Color::Blue));
        gradient.setColorAt(1, Theme::color(Theme::Color::Purple));
        Shapes::fill(painter, Shapes::rounded(rect(), 11), gradient);
        const QRectF symbol(11, 11, 24, 24);
        Symbols::render(painter, u"wand.and.stars", symbol, Theme::color(Theme::Color::White));
    }
};

} // namespace

QuickActions::QuickActions(AuditModel &model, QWidget *parent) : QWidget(parent), m_wizard(new Card)
{
    m_wizard->setGradient(Theme::Color::Blue, 0.14, Theme::Color::Purple, 0.10);
    m_wizard->setRadius(12);
    m_wizard->setClickable(true);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(PlainLabel::make(Text::tr("Clean Up Wizard"), Theme::TextStyle::Headline));
    QLabel *detail = PlainLabel::wrapping(
        Text::tr("Choose what to clear, check the list, and see the space freed, in three steps."),
        Theme::TextStyle::Callout);
    Theme::setTextColor(detail, Theme::Color::Secondary);
    texts->addWidget(detail);
    auto *chevron = new SymbolView(u"chevron.right"_s);
    chevron->setSymbolSize(12);
    chevron->setColor(Theme::Color::Tertiary);
    auto *card = new QHBoxLayout;
    card->setSpacing(14);
    card->addWidget(new WizardBadge, 0, Qt::AlignVCenter);
    card->addLayout(texts, 1);
    card->addWidget(chevron, 0, Qt::AlignVCenter);
    m_wizard->content()->addLayout(card);
    connect(m_wizard, &Card::clicked, &model, [&model] { model.setShowWizard(true); });

    // Returns a fresh callback for each page; the page identifier is copied into it, while the
    // model is held by reference and must outlive the tiles.
    const auto select = [&model](const QString &page) { return [&model, page] { model.setSelection(page); }; };
    // The order of this list is the order of the tiles on screen and in tiles().
    m_tiles = {
        action(Text::tr("Forget a Site"), u"bolt"_s, PageTint::quickClean, select(u"quick-clean"_s)),
        action(Text::tr("Find Leftovers"), u"shippingbox"_s, PageTint::leftovers, select(u"leftovers"_s)),
        action(Text::tr("Wi-Fi Networks"), u"wifi"_s, PageTint::wifi, select(u"wifi"_s)),
        action(Text::tr("Empty Trash"), u"trash"_s, Theme::Color::Red, [&model] { model.reviewEmptyTrash(); }),
    };

    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    // Every tile gets stretch 1, so the four share the row's width equally.
    for (Card *tile : std::as_const(m_tiles))
        row->addWidget(tile, 1);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(m_wizard);
    column->addLayout(row);
}

Card *QuickActions::action(const QString &title, const QString &systemImage, Theme::Color tint,
                           const std::function<void()> &action)
{
    auto *tile = new Card;
    tile->setFill(Theme::Color::QuaternaryFill, 0.5);
    tile->setRadius(10);
    tile->setPadding({8, 12, 8, 12});
    tile->setClickable(true);
    // Expanding across and fixed in height, so tiles widen with the row but keep their natural
    // height.
    tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    tile->content()->setSpacing(6);
    auto *symbol = new SymbolView(systemImage);
    symbol->setTextStyle(Theme::TextStyle::Title2);
    symbol->setColor(tint);
    QLabel *label = PlainLabel::make(title, Theme::TextStyle::Callout, QFont::Medium);
    label->setAlignment(Qt::AlignHCenter);
    tile->content()->addWidget(symbol, 0, Qt::AlignHCenter);
    tile->content()->addWidget(label, 0, Qt::AlignHCenter);
    // The tile is the connection's context, so the connection ends with the tile; the function is
    // copied into the connection, so the caller's copy may go out of scope.
    QObject::connect(tile, &Card::clicked, tile, action);
    return tile;
}
