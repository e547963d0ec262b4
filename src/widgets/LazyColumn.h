#pragma once

#include <QScrollArea>

#include <functional>

class QVBoxLayout;

// A scrolling column whose rows are made only as they come into view: a few screens' worth at
// first, more as the user scrolls down. Its height follows its rows up to a bound.
class LazyColumn : public QScrollArea
{
    Q_OBJECT

public:
    using Factory = std::function<QWidget *(int index)>;

    explicit LazyColumn(int maximumHeight, QWidget *parent = nullptr);

    // Drops the rows made so far; rows are then made by `factory` in index order.
    void setRows(int count, Factory factory);
    int count() const { return m_count; }
    // The rows made so far, in order.
    const QList<QWidget *> &builtRows() const { return m_rows; }
    // Makes every row at once (for a caller that needs them all, such as a screenshot).
    void buildAll();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fill();
    void makeRow();
    void fitHeight();
    int contentHeight() const;

    QWidget *m_content;
    QVBoxLayout *m_column;
    QList<QWidget *> m_rows;
    Factory m_factory;
    int m_count = 0;
    int m_maximumHeight;
};
