/*
 * Builds the card for one privacy setting: a top row with the state symbol, the title and the
 * state text, the explanation below it, and a trailing fix button when the setting carries a fix.
 * The fix is copied into the click handler, so the handler does not depend on the setting passed
 * in. A fix of the Open kind opens its URL directly; every other kind is handed to the model to
 * apply.
 */
#include "pages/PrivacySettingRow.h"

#include "model/AuditModel.h"
#include "widgets/BaselineRow.h"
#include "widgets/PlainLabel.h"
#include "widgets/SymbolView.h"
#include "widgets/Theme.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

using namespace Qt::StringLiterals;
using Kind = PrivacySetting::State::Kind;

constexpr int kPadding = 12;
constexpr qreal kRadius = 8;
constexpr int kWhyIndent = 26;
constexpr int kMinimumGap = 16;

struct Icon
{
    const char16_t *symbol;
    Theme::Color color;
};

// Maps a state kind to its symbol and colour; unknown, and any value the switch does not list,
// falls through to the grey question mark after the switch.
Icon iconFor(Kind kind)
{
    switch (kind) {
    case Kind::good:
        return {u"checkmark.circle.fill", Theme::Color::Green};
    case Kind::attention:
        return {u"exclamationmark.circle.fill", Theme::Color::Orange};
    case Kind::unknown:
        break;
    }
    return {u"questionmark.circle", Theme::Color::Secondary};
}

} // namespace

PrivacySettingRow::PrivacySettingRow(AuditModel &model, const PrivacySetting &setting, QWidget *parent)
    : Card(parent), m_setting(setting), m_icon(new SymbolView), m_state(PlainLabel::make(setting.state.text))
{
    setPadding({kPadding, kPadding, kPadding, kPadding});
    setRadius(kRadius);
    content()->setSpacing(6);

    const Icon icon = iconFor(setting.state.kind);
    m_icon->setName(QString::fromUtf16(icon.symbol));
    m_icon->setColor(icon.color);
    auto *top = new BaselineRow;
    top->addWidget(m_icon);
    // The title takes the stretch and wraps, so a long title grows to more lines instead of
    // squeezing the state text.
    top->addWidget(PlainLabel::wrapping(setting.title, std::nullopt, QFont::Medium), 1);
    // Keeps at least kMinimumGap pixels between the wrapping title and the state text, even when
    // the title fills the row.
    top->addSpacing(kMinimumGap);
    Theme::setTextColor(m_state, Theme::Color::Secondary);
    // Drawn from its top as the title is, not centred, which can round a pixel lower.
    m_state->setAlignment(Qt::AlignTrailing | Qt::AlignTop);
    top->addWidget(m_state);
    content()->addLayout(top);

    QLabel *why = PlainLabel::wrapping(setting.why, Theme::TextStyle::Callout);
    Theme::setTextColor(why, Theme::Color::Secondary);
    // Only the left margin is set, so the explanation starts kWhyIndent pixels in from the card's
    // content edge.
    why->setContentsMargins(kWhyIndent, 0, 0, 0);
    content()->addWidget(why);

    if (!setting.fix)
        return;
    const PrivacySetting::Fix fix = *setting.fix;
    // Whichever alternative the fix holds, its label is read the same way; every alternative must
    // have a label member for this to compile.
    const QString label = std::visit([](const auto &f) { return f.label; }, fix);
    // A button reads "&" as the mark of its shortcut letter; the label means the character.
    m_fix = new QPushButton(QString(label).replace(u'&', u"&&"_s));
    m_fix->setAutoDefault(false);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    actions->addWidget(m_fix);
    content()->addLayout(actions);
    // The model is captured by reference, so it must outlive the row; the fix is captured by
    // value.
    connect(m_fix, &QPushButton::clicked, this, [&model, fix] {
        if (const auto *open = std::get_if<PrivacySetting::Open>(&fix))
            QDesktopServices::openUrl(open->url);
        else
            model.applyPrivacyFix(fix);
    });
}
