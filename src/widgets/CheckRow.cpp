#include "widgets/CheckRow.h"

#include "widgets/BaselineRow.h"
#include "widgets/ClampedLabel.h"
#include "widgets/PlainLabel.h"
#include "widgets/Theme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QVBoxLayout>

namespace {
// Against the space after a badge: the title's share of the room comes first.
constexpr int kTitleStretch = 1000;
} // namespace

CheckRow::CheckRow(const QString &title, const QString &detail, int detailLines, QWidget *parent)
    : QWidget(parent),
      m_box(new QCheckBox),
      m_title(PlainLabel::wrapping(title)),
      m_clamped(detailLines > 0 ? new ClampedLabel(detailLines) : nullptr),
      m_texts(new QVBoxLayout), m_titleRow(new BaselineRow), m_titleLine(new BaselineRow)
{
    m_detail = m_clamped ? m_clamped : PlainLabel::wrapping({});
    m_detail->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    Theme::setTextStyle(m_detail, Theme::TextStyle::Callout);
    Theme::setTextColor(m_detail, Theme::Color::Secondary);
    setDetail(detail);
    m_box->setAccessibleName(title);
    // The labels pass their clicks on to the row.
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_detail->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_texts->setContentsMargins(0, 0, 0, 0);
    m_texts->setSpacing(2);
    m_titleLine->setSpacing(8);
    m_titleLine->addWidget(m_title, 1);
    m_titleRow->setSpacing(8);
    m_titleRow->addLayout(m_titleLine, 1);
    m_texts->addLayout(m_titleRow);
    m_texts->addWidget(m_detail);
    m_texts->addStretch(1);

    // The tick box stands level with the title's first line, however many lines follow.
    auto *row = new BaselineRow(this);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(8);
    row->addWidget(m_box);
    row->addLayout(m_texts, 1);

    connect(m_box, &QCheckBox::toggled, this, &CheckRow::toggled);
}

void CheckRow::addTitleBadge(QWidget *badge, int spacing)
{
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_titleLine->setSpacing(spacing);
    // The title takes the room it needs on one line before the space after the badge takes any,
    // so the badge follows the text and the title wraps only where the row is too narrow.
    m_titleLine->setStretchFactor(m_title, kTitleStretch);
    m_titleLine->addWidget(badge);
    m_titleLine->addStretch(1);
    m_hasBadge = true;
    fitTitle();
}

void CheckRow::fitTitle()
{
    if (m_hasBadge)
        m_title->setMaximumWidth(m_title->fontMetrics().horizontalAdvance(m_title->text()) + 1);
}

void CheckRow::addAccessory(QWidget *accessory)
{
    accessory->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_titleRow->addWidget(accessory);
}

void CheckRow::setDetailSpacing(int spacing)
{
    m_texts->setSpacing(spacing);
}

bool CheckRow::isChecked() const
{
    return m_box->isChecked();
}

void CheckRow::setChecked(bool checked)
{
    m_box->setChecked(checked);
}

QString CheckRow::title() const
{
    return m_title->text();
}

void CheckRow::setTitle(const QString &title)
{
    m_title->setText(title);
    fitTitle();
    m_box->setAccessibleName(title);
}

QString CheckRow::detail() const
{
    return m_clamped ? m_clamped->fullText() : m_detail->text();
}

void CheckRow::setDetail(const QString &detail)
{
    if (m_clamped)
        m_clamped->setFullText(detail);
    else
        m_detail->setText(detail);
    m_detail->setVisible(!detail.isEmpty());
    m_box->setAccessibleDescription(detail);
}

bool CheckRow::event(QEvent *event)
{
    // The labels let the mouse through to the row, so the row shows a cut detail's whole text.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty() && !m_detail->toolTip().isEmpty()) {
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), m_detail->toolTip(), this);
        return true;
    }
    return QWidget::event(event);
}

void CheckRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && isEnabled() && rect().contains(event->position().toPoint())) {
        m_box->toggle();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
