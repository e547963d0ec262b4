#include "widgets/CheckRow.h"

#include "widgets/ClampedLabel.h"
#include "widgets/PlainLabel.h"
#include "widgets/Theme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QVBoxLayout>

CheckRow::CheckRow(const QString &title, const QString &detail, int detailLines, QWidget *parent)
    : QWidget(parent),
      m_box(new QCheckBox),
      m_title(PlainLabel::wrapping(title)),
      m_clamped(detailLines > 0 ? new ClampedLabel(detailLines) : nullptr),
      m_titleRow(new QHBoxLayout)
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

    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    m_titleRow->setSpacing(8);
    m_titleRow->addWidget(m_title, 1, Qt::AlignTop);
    texts->addLayout(m_titleRow);
    texts->addWidget(m_detail);
    texts->addStretch(1);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(8);
    row->addWidget(m_box, 0, Qt::AlignTop);
    row->addLayout(texts, 1);

    connect(m_box, &QCheckBox::toggled, this, &CheckRow::toggled);
}

void CheckRow::addTitleBadge(QWidget *badge)
{
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_titleRow->setStretchFactor(m_title, 0);
    m_titleRow->insertWidget(1, badge, 0, Qt::AlignVCenter);
    m_titleRow->insertStretch(2, 1);
}

void CheckRow::addAccessory(QWidget *accessory)
{
    accessory->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_titleRow->addWidget(accessory, 0, Qt::AlignTop);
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
