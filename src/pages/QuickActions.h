#pragma once

#include "widgets/Theme.h"

#include <QWidget>

#include <functional>

class AuditModel;
class Card;

// The clean-up wizard card and the row of four tiles that open a page or start a review.
class QuickActions : public QWidget
{
    Q_OBJECT

public:
    explicit QuickActions(AuditModel &model, QWidget *parent = nullptr);

    // One tile: the symbol in the tint over the title; the whole tile runs `action`.
    static Card *action(const QString &title, const QString &systemImage, Theme::Color tint,
                        const std::function<void()> &action);

    Card *wizardCard() const { return m_wizard; }
    QList<Card *> tiles() const { return m_tiles; }

private:
    Card *m_wizard;
    QList<Card *> m_tiles;
};
