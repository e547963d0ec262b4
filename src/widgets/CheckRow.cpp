#include "widgets/CheckRow.h"

#include "widgets/PlainLabel.h"
#include "widgets/Theme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

CheckRow::CheckRow(const QString &title, const QString &detail, QWidget *parent)
    : QWidget(parent),
      m_box(new QCheckBox),
      m_title(PlainLabel::wrapping(title)),
      m_detail(PlainLabel::wrapping(detail, Theme::TextStyle::Callout)),
      m_titleRow(new QHBoxLayout)
{
    Theme::setTextColor(m_detail, Theme::Color::Secondary);
    m_detail->setVisible(!detail.isEmpty());
    m_box->setAccessibleName(title);
    m_box->setAccessibleDescription(detail);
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
    return m_detail->text();
}

void CheckRow::setDetail(const QString &detail)
{
    m_detail->setText(detail);
    m_detail->setVisible(!detail.isEmpty());
    m_box->setAccessibleDescription(detail);
}

void CheckRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && isEnabled() && rect().contains(event->position().toPoint())) {
        m_box->toggle();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
