/*
 * Builds the page as one column widget holding the header, the given content and a trailing
 * stretch, and hands that column to PageColumn::frame. layOutNow pushes pending layouts through at
 * once, from a changed widget outwards.
 */
#include "widgets/ScrollPage.h"

#include "widgets/PageColumn.h"
#include "widgets/PageHeader.h"

#include <QVBoxLayout>

ScrollPage::ScrollPage(const QString &title, const QString &systemImage, Theme::Color tint, const QString &intro,
                       QWidget *content, QWidget *parent)
    : QScrollArea(parent), m_header(new PageHeader(title, systemImage, tint, intro)), m_content(content)
{
    auto *column = new QWidget;
    m_layout = new QVBoxLayout(column);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_layout->setContentsMargins(20, 20, 20, 20);
    m_layout->setSpacing(16);
    m_layout->addWidget(m_header);
    m_layout->addWidget(m_content);
    m_layout->addStretch(1);
    PageColumn::frame(this, column);
}

void ScrollPage::layOutNow(QWidget *changed)
{
    // The walk starts at the parent and stops before the viewport, so only layouts inside the
    // page's column are activated.
    for (QWidget *level = changed->parentWidget(); level && level != viewport(); level = level->parentWidget()) {
        if (QLayout *layout = level->layout())
            layout->activate();
    }
}
