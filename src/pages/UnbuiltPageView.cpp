/*
 * Builds a centred placeholder page: the page's symbol, its title and a short notice, between two
 * equal stretches. An id the registry doesn't know shows no symbol and uses the raw id as its
 * title.
 */
#include "pages/UnbuiltPageView.h"

#include "pages/PageRegistry.h"
#include "platform/Text.h"
#include "widgets/PlainLabel.h"
#include "widgets/SymbolView.h"
#include "widgets/Theme.h"

#include <QLabel>
#include <QVBoxLayout>

UnbuiltPageView::UnbuiltPageView(const QString &pageId, QWidget *parent) : QWidget(parent)
{
    const PageRegistry::Page *page = PageRegistry::find(pageId);
    auto *symbol = new SymbolView(page ? page->symbol.toString() : QString());
    symbol->setSymbolSize(40);
    symbol->setColor(Theme::Color::Tertiary);
    QLabel *title = PlainLabel::make(page ? PageRegistry::title(*page) : pageId, Theme::TextStyle::Title2, QFont::Bold);
    QLabel *detail = PlainLabel::make(Text::tr("This page is not available yet."), Theme::TextStyle::Body);
    Theme::setTextColor(detail, Theme::Color::Secondary);

    auto *column = new QVBoxLayout(this);
    column->setSpacing(10);
    column->addStretch(1);
    column->addWidget(symbol, 0, Qt::AlignHCenter);
    column->addWidget(title, 0, Qt::AlignHCenter);
    column->addWidget(detail, 0, Qt::AlignHCenter);
    column->addStretch(1);
}
