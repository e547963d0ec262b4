#include "pages/SearchResultCard.h"

#include "platform/SetTick.h"
#include "audit/AuditText.h"
#include "model/AuditModel.h"
#include "platform/Text.h"
#include "widgets/PlainLabel.h"
#include "widgets/SymbolView.h"
#include "widgets/Symbols.h"
#include "widgets/Theme.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QToolButton *finderButton(const QString &path, const QString &title)
{
    auto *button = new QToolButton;
    button->setAutoRaise(true);
    button->setIcon(Symbols::icon(u"folder"_s));
    button->setCursor(Qt::PointingHandCursor);
    if (title.isEmpty()) {
        button->setToolTip(Text::tr("Show in Finder"));
        button->setAccessibleName(Text::tr("Show"));
    } else {
        button->setText(title);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        Theme::setTextStyle(button, Theme::TextStyle::Caption);
    }
    QObject::connect(button, &QToolButton::clicked, button, [path] { AuditModel::showInFinder(path); });
    return button;
}

} // namespace

SearchResultCard::SearchResultCard(AuditModel &model, const SearchResults::Card &card, bool filtered, QWidget *parent)
    : Card(parent), m_model(model)
{
    const Finding &finding = card.finding;
    setFill(Theme::Color::QuaternaryFill, 0.5);
    setRadius(8);
    setPadding(QMargins(12, 12, 12, 12));
    content()->setSpacing(8);

    auto *header = new QHBoxLayout;
    const bool blocked = finding.status == FindingStatus::blocked;
    auto *status = new SymbolView(blocked ? u"lock.fill"_s : u"circle.fill"_s);
    status->setColor(blocked ? Theme::Color::Yellow : Theme::Color::Blue);
    status->setSymbolSize(blocked ? 12 : 8);
    header->addWidget(status, 0, Qt::AlignVCenter);
    header->addWidget(PlainLabel::make(AuditText::label(finding.label), std::nullopt, QFont::Medium));
    header->addSpacing(16);
    header->addStretch(1);
    const QString value = AuditText::value(finding.value);
    QLabel *count = PlainLabel::make(filtered ? Text::fill(Text::tr("%lld shown of %@"), {qint64(card.items.size()), value})
                                              : value);
    Theme::setTextColor(count, Theme::Color::Secondary);
    header->addWidget(count);
    content()->addLayout(header);

    if (finding.path)
        content()->addWidget(finderButton(*finding.path, Text::tr("Show in Finder")), 0, Qt::AlignLeft);

    auto *items = new QVBoxLayout;
    items->setSpacing(3);
    items->setContentsMargins(22, 0, 0, 0);
    for (const ReportItem &item : card.items)
        items->addWidget(row(item));
    content()->addLayout(items);

    connect(&model, &AuditModel::searchSiteSelectionChanged, this, &SearchResultCard::showTicks);
}

QWidget *SearchResultCard::row(const ReportItem &item)
{
    auto *widget = new QWidget;
    auto *layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    if (const std::optional<QString> site = SearchFilter::site(item)) {
        auto *box = new QCheckBox;
        box->setToolTip(Text::fill(Text::tr("Forget %@"), {*site}));
        box->setAccessibleName(box->toolTip());
        box->setChecked(m_model.searchSiteSelection().contains(*site));
        connect(box, &QCheckBox::toggled, this, [this, host = *site](bool on) {
            m_model.setSearchSiteSelection(withTick(m_model.searchSiteSelection(), host, on));
        });
        m_siteBoxes.append({box, *site});
        layout->addWidget(box, 0, Qt::AlignTop);
    }
    if (const QString shown = item.count(); !shown.isEmpty()) {
        QLabel *count = PlainLabel::make(shown, Theme::TextStyle::Callout);
        QFont digits = count->font();
        digits.setFamily(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
        count->setFont(digits);
        Theme::setTextColor(count, Theme::Color::Secondary);
        layout->addWidget(count, 0, Qt::AlignTop);
    }
    QLabel *text = PlainLabel::wrapping(item.text(), Theme::TextStyle::Callout);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setMaximumHeight(text->fontMetrics().lineSpacing() * 3 + 2);
    layout->addWidget(text, 1);
    if (const std::optional<QString> path = item.path())
        layout->addWidget(finderButton(*path, {}), 0, Qt::AlignTop);
    return widget;
}

void SearchResultCard::showTicks()
{
    const QSet<QString> &ticked = m_model.searchSiteSelection();
    for (const auto &[box, host] : std::as_const(m_siteBoxes)) {
        const QSignalBlocker quiet(box);
        box->setChecked(ticked.contains(host));
    }
}
