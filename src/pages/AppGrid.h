#pragma once

#include <QHash>
#include <QList>
#include <QUrl>
#include <QWidget>

// The installed apps as a grid of cells, each the app's icon and name; as many columns of at
// least 220 points as fit. A click on a cell chooses its app. A cell, and the icon it reads, is
// made only when it comes into view of the scrolling page; a new list keeps the cells of the apps
// it still shows.
class AppGrid : public QWidget
{
    Q_OBJECT
public:
    explicit AppGrid(QWidget *parent = nullptr);

    void setApps(const QList<QUrl> &apps);
    const QList<QUrl> &apps() const { return m_apps; }
    int columns() const { return m_columns; }
    // The cell of `app` if it has been made, else null.
    QWidget *cell(const QUrl &app) const { return m_cells.value(app); }
    int madeCells() const { return int(m_cells.size()); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void chosen(const QUrl &app);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Puts every made cell in its place and makes those that have come into view.
    void place();
    QWidget *makeCell(const QUrl &app);
    // The part of the grid the scrolling page shows.
    QRect seenArea() const;
    int cellHeight() const;
    static int columnsFor(int width);

    QList<QUrl> m_apps;
    QHash<QUrl, QWidget *> m_cells;
    int m_columns = 1;
};
