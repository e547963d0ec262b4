#pragma once

#include <QPointer>
#include <QScrollArea>

#include <functional>
#include <optional>

// A scrolling column whose rows are made only as they come into view, wherever the user scrolls
// to. Rows are placed by hand rather than by a layout: a row is measured when it is made, when it
// changes and when it is on screen after the column's width changed; a row not made yet counts with
// an estimate, so the scroll range spans the whole list from the start. Rows made stay made, so
// their focus and selection survive scrolling. A fixed header and footer may sit around the rows.
class LazyColumn : public QScrollArea
{
    Q_OBJECT

public:
    using Factory = std::function<QWidget *(int index)>;
    using Update = std::function<void(QWidget *row, int index)>;
    // Brings a kept row up to date; true when it changed (so its height may have).
    using Refresh = std::function<bool(QWidget *row, int index)>;
    // A row's likely height at a width, before it is made.
    using Estimate = std::function<int(int index, int width)>;

    // With a maximum height the column is as tall as its rows up to that height; with 0 it takes
    // whatever height it is given.
    explicit LazyColumn(int maximumHeight = 0, QWidget *parent = nullptr);

    // Drops the rows made so far and starts from the top; rows are then made by `factory`.
    void setRows(int count, Factory factory);
    // Brings the list to `count` rows in place: rows made stay and get `update`, rows past the
    // count go, new rows come from the factory when seen. What is on screen stays where it is.
    void updateRows(int count, const Update &update);
    // Rearranges the rows in place: row i of the new list is the old row `sources[i]`, kept as it
    // was made and measured, or a new row (-1) made by the factory when seen. Old rows not named
    // go. `refresh` is called for every kept row that has been made. What is on screen stays where
    // it is.
    void moveRows(const QList<int> &sources, const Refresh &refresh);
    void setEstimate(Estimate estimate);
    // Widgets above and below the rows; the column takes them over. A hidden one takes no space.
    void setHeader(QWidget *header);
    void setFooter(QWidget *footer);
    void setSpacing(int spacing);
    void setInset(const QMargins &inset);
    // The rows and their inset are at most this wide, against the leading edge.
    void setMaximumContentWidth(int width);

    int count() const { return int(m_slots.size()); }
    // The row at `index` if it has been made, else null.
    QWidget *row(int index) const;
    // The rows made so far, in index order.
    QList<QWidget *> builtRows() const;
    // Makes every row at once (for a caller that needs them all, such as a screenshot).
    void buildAll();
    // Scrolls so that the row at `index` is made and its top is in view.
    void scrollToRow(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Slot
    {
        QWidget *row = nullptr;
        int height = -1;    // -1: never measured
        bool fresh = false; // measured at the current width since the row last changed
        // The row's first and last widgets that take focus, as it was made.
        QPointer<QWidget> firstTaker;
        QPointer<QWidget> lastTaker;
    };

    // Measures and makes what is near the screen and places everything; `target` is a row to bring
    // to the top of the view.
    void relayout(std::optional<int> target = std::nullopt);
    void makeRow(int index);
    void chain(int index);
    int measure(QWidget *widget) const;
    int rowWidth() const;
    void adopt(QWidget *&held, QWidget *widget);

    QWidget *m_content;
    QWidget *m_header = nullptr;
    QWidget *m_footer = nullptr;
    QList<Slot> m_slots;
    Factory m_factory;
    Estimate m_estimate;
    int m_maximumHeight;
    int m_spacing = 4;
    QMargins m_inset{0, 4, 0, 4};
    int m_maximumContentWidth = QWIDGETSIZE_MAX;
    int m_measuredWidth = -1;
    bool m_laying = false;
};
