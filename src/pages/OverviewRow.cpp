/*
 * Lays out a symbol, a wrapping title over secondary detail text, and an optional chevron. A
 * left-button release inside the row, or Space, Return or Enter while it has focus, emits clicked.
 * set replaces the symbol, colour, title and detail in one call and keeps the colour so that
 * symbolColor can report it.
 */
#include "pages/OverviewRow.h"

#include "widgets/PlainLabel.h"
#include "widgets/SymbolView.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

OverviewRow::OverviewRow(bool chevron, QWidget *parent)
    : QWidget(parent), m_symbol(new SymbolView), m_title(PlainLabel::wrapping({}, Theme::TextStyle::Body, QFont::Medium)),
      m_detail(PlainLabel::wrapping({}, Theme::TextStyle::Callout))
{
    setCursor(Qt::PointingHandCursor);
    // Tab focus only: a click does not take focus, but the keyboard can still reach the row and
    // press it.
    setFocusPolicy(Qt::TabFocus);
    m_symbol->setSlotWidth(22);
    m_symbol->setSymbolSize(16);
    Theme::setTextColor(m_detail, Theme::Color::Secondary);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_title);
    texts->addWidget(m_detail);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 5, 8, 5);
    row->setSpacing(8);
    // Kept at the top so the symbol stays beside the first line when the title wraps.
    row->addWidget(m_symbol, 0, Qt::AlignTop);
    row->addLayout(texts, 1);
    if (chevron) {
        auto *arrow = new SymbolView(u"chevron.right"_s);
        arrow->setSymbolSize(12);
        arrow->setColor(Theme::Color::Tertiary);
        row->addWidget(arrow, 0, Qt::AlignVCenter);
    }
}

void OverviewRow::set(const QString &systemImage, std::optional<Theme::Color> color, const QString &title,
                      const QString &detail)
{
    m_symbol->setName(systemImage);
    m_symbol->setColor(color);
    m_color = color;
    m_title->setText(title);
    m_detail->setText(detail);
}

QString OverviewRow::title() const
{
    return m_title->text();
}

QString OverviewRow::detail() const
{
    return m_detail->text();
}

QString OverviewRow::systemImage() const
{
    return m_symbol->name();
}

void OverviewRow::mouseReleaseEvent(QMouseEvent *event)
{
    // The release must fall inside the row, so pressing and then dragging off before letting go
    // emits nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

void OverviewRow::keyPressEvent(QKeyEvent *event)
{
    // Other keys go to QWidget's handler so they can pass on to the parent.
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        Q_EMIT clicked();
    else
        QWidget::keyPressEvent(event);
}
