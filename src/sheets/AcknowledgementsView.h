#pragma once

#include <QWidget>

// Whose public research and help pages the explanations draw on.
class AcknowledgementsView : public QWidget
{
    Q_OBJECT
public:
    struct Credit
    {
        QString title;
        QString detail;
        QString url;
    };

    explicit AcknowledgementsView(QWidget *parent = nullptr);
    // Builds the view for any list; the default one is `credits()`.
    AcknowledgementsView(const QList<Credit> &credits, QWidget *parent);

    // The five credits, translated into the interface language as the list is built.
    static QList<Credit> credits();
};
