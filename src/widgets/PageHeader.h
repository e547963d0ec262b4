#pragma once

#include "widgets/Theme.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QVBoxLayout;
class QVariantAnimation;
class PageHeaderBadge;

// The header at the top of a page: the page's symbol on a badge in the page colour, the title in
// large type, and an introduction under it. On its first appearance the badge springs in and its
// symbol bounces once. The header's identity is its title: a new title plays the entrance again,
// a new tint or introduction does not.
class PageHeader : public QWidget
{
    Q_OBJECT
public:
    // The intro is any view (the header takes it over and draws its text in the secondary colour);
    // null leaves the title alone beside the badge.
    PageHeader(const QString &title, const QString &systemImage, Theme::Color tint, QWidget *intro = nullptr,
               QWidget *parent = nullptr);
    // An intro of plain, wrapping text.
    PageHeader(const QString &title, const QString &systemImage, Theme::Color tint, const QString &introText,
               QWidget *parent = nullptr);

    QString title() const;
    void setTitle(const QString &title);
    void setSystemImage(const QString &name);
    void setTint(Theme::Color tint);
    void setIntro(QWidget *intro);
    void setIntroText(const QString &text);
    QWidget *intro() const { return m_intro; }

    // Whether the entrance has been started for this title in this place.
    bool hasAppeared() const { return m_appeared; }
    // The badge as drawn now: scale from 0.85 to 1 and opacity from 0 to 1 during the entrance.
    qreal badgeScale() const;
    qreal badgeOpacity() const;
    QWidget *badge() const;
    QVariantAnimation *entrance() const { return m_entrance; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void reset();
    void appear();

    PageHeaderBadge *m_badge;
    QLabel *m_title;
    QVBoxLayout *m_texts;
    QPointer<QWidget> m_intro;
    QVariantAnimation *m_entrance;
    QVariantAnimation *m_bounce;
    bool m_appeared = false;
};
