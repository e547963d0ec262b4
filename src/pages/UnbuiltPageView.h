#pragma once

#include <QWidget>

// Stands in for a page that is not part of the program yet: its symbol and name, centred.
class UnbuiltPageView : public QWidget
{
    Q_OBJECT

public:
    explicit UnbuiltPageView(const QString &pageId, QWidget *parent = nullptr);
};
