#include "widgets/ClampedLabel.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

#include <algorithm>

using namespace Qt::StringLiterals;

ClampedLabel::ClampedLabel(int lines, QWidget *parent) : QLabel(parent), m_lines(lines)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(lines > 1);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void ClampedLabel::setFullText(const QString &text)
{
    if (text == m_full && m_clampedWidth >= 0)
        return;
    m_full = text;
    m_clampedWidth = -1;
    updateGeometry();
    clamp();
}

void ClampedLabel::setElideMode(Qt::TextElideMode mode)
{
    m_mode = mode;
    m_clampedWidth = -1;
    clamp();
}

void ClampedLabel::setHelpText(const QString &text)
{
    m_help = text;
    m_clampedWidth = -1;
    clamp();
}

// One line asks for the whole text and makes do with an ellipsis, so it never widens what holds it.
QSize ClampedLabel::sizeHint() const
{
    if (m_lines > 1)
        return QLabel::sizeHint();
    const QMargins margins = contentsMargins();
    return {fontMetrics().horizontalAdvance(m_full) + margins.left() + margins.right(), QLabel::sizeHint().height()};
}

QSize ClampedLabel::minimumSizeHint() const
{
    if (m_lines > 1)
        return QLabel::minimumSizeHint();
    const QMargins margins = contentsMargins();
    return {fontMetrics().horizontalAdvance(u"…"_s) + margins.left() + margins.right(), QLabel::sizeHint().height()};
}

void ClampedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    clamp();
}

void ClampedLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        m_clampedWidth = -1;
        clamp();
    }
}

// Measured once per width, text and font: a row that only moves or is set again costs nothing.
void ClampedLabel::clamp()
{
    if (width() == m_clampedWidth)
        return;
    m_clampedWidth = width();
    const QString shown = clamped(width());
    if (shown != text())
        setText(shown);
    // Where the cut lies: what the shown text keeps of the whole one at either end.
    const qsizetype most = shown == m_full ? shown.size()
                                           : std::min(std::max<qsizetype>(shown.size() - 1, 0), m_full.size());
    m_head = 0;
    while (m_head < most && shown.at(m_head) == m_full.at(m_head))
        ++m_head;
    m_tail = 0;
    while (m_head + m_tail < most && shown.at(shown.size() - 1 - m_tail) == m_full.at(m_full.size() - 1 - m_tail))
        ++m_tail;
    if (!m_help.isEmpty())
        setToolTip(m_help);
    else
        setToolTip(shown == m_full ? QString() : m_full);
}

QString ClampedLabel::clamped(int width) const
{
    if (width <= 0)
        return m_full;
    const QFontMetrics metrics(font());
    if (m_lines == 1)
        return metrics.elidedText(m_full, m_mode, width - contentsMargins().left() - contentsMargins().right());
    const auto height = [&](const QString &candidate) {
        return metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, candidate).height();
    };
    // Measured rather than worked out from the line spacing: wrapped lines stand a full line height
    // apart even in a font whose line spacing is less than that.
    const int limit = height(QStringList(m_lines, u"X"_s).join(u'\n'));
    const auto fits = [&](const QString &candidate) { return height(candidate) <= limit; };
    if (fits(m_full))
        return m_full;
    // The longest cut that still fits, found by halving.
    qsizetype low = 0;
    qsizetype high = m_full.size();
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (fits(m_full.first(middle) + u"…"_s))
            low = middle;
        else
            high = middle - 1;
    }
    return m_full.first(low) + u"…"_s;
}

QString ClampedLabel::selectedFullText() const
{
    if (!hasSelectedText())
        return {};
    const QString shown = text();
    const qsizetype start = selectionStart();
    const qsizetype end = start + selectedText().size();
    if (shown == m_full)
        return m_full.mid(start, end - start);
    // A position in the shown text as one in the whole: past the ellipsis it counts from the end; a
    // selection that takes in any of the ellipsis takes in all that was cut.
    const qsizetype mark = shown.size() - m_head - m_tail;
    const auto whole = [&](qsizetype at, bool isEnd) {
        if (at <= m_head)
            return at;
        if (at >= m_head + mark)
            return at - m_head - mark + m_full.size() - m_tail;
        return isEnd ? m_full.size() - m_tail : m_head;
    };
    const qsizetype from = whole(start, false);
    return m_full.mid(from, whole(end, true) - from);
}

void ClampedLabel::copy() const
{
    if (hasSelectedText())
        QGuiApplication::clipboard()->setText(selectedFullText());
}

void ClampedLabel::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy) && hasSelectedText()) {
        copy();
        event->accept();
        return;
    }
    QLabel::keyPressEvent(event);
}

// The label's own menu, whose Copy would take the shown text.
void ClampedLabel::contextMenuEvent(QContextMenuEvent *event)
{
    if (!(textInteractionFlags() & Qt::TextSelectableByMouse)) {
        QLabel::contextMenuEvent(event);
        return;
    }
    QMenu menu(this);
    QAction *copyAction = menu.addAction(QCoreApplication::translate("QWidgetTextControl", "&Copy"), this,
                                         &ClampedLabel::copy);
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setEnabled(hasSelectedText());
    menu.addSeparator();
    QAction *all = menu.addAction(QCoreApplication::translate("QWidgetTextControl", "Select All"), this,
                                  [this] { setSelection(0, int(text().size())); });
    all->setShortcut(QKeySequence::SelectAll);
    all->setEnabled(!text().isEmpty());
    menu.exec(event->globalPos());
    event->accept();
}
