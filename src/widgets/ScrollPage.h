#pragma once

#include "widgets/Theme.h"

#include <QScrollArea>

class PageHeader;
class QVBoxLayout;

// A page of the detail pane as one scrolling column under the pages' width rule (PageColumn):
// the page header, then the page's own content.
//
//     auto *page = new ScrollPage(Text::tr("Privacy Settings"), u"hand.raised"_s, PageTint::privacy,
//                                 Text::tr("Some traces build up …"), content);
//
// `title` and `intro` are already in the interface language; the intro is shown as plain text.
// The page takes over `content`.
class ScrollPage : public QScrollArea
{
    Q_OBJECT
public:
    ScrollPage(const QString &title, const QString &systemImage, Theme::Color tint, const QString &intro,
               QWidget *content, QWidget *parent = nullptr);

    PageHeader *header() const { return m_header; }
    QWidget *content() const { return m_content; }

protected:
    // Lays out the column from `changed` outwards at once. A size changed in an animation frame
    // otherwise reaches the column a posted request per level later, and the page squeezes what
    // stands beside it in the frames between.
    void layOutNow(QWidget *changed);

    // The column's stack: the header, the content and a stretch that keeps them at the top.
    QVBoxLayout *column() const { return m_layout; }

private:
    QVBoxLayout *m_layout;
    PageHeader *m_header;
    QWidget *m_content;
};
