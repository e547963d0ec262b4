#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;

// A tick box with a title and an optional detail line under it, both wrapping: a click anywhere on
// the row ticks or unticks it. The texts are plain. With `detailLines`, the detail is cut at that
// many lines with an ellipsis, and the row shows its whole text as the tooltip.
class CheckRow : public QWidget
{
    Q_OBJECT
public:
    explicit CheckRow(const QString &title, const QString &detail = {}, int detailLines = 0,
                      QWidget *parent = nullptr);

    bool isChecked() const;
    void setChecked(bool checked);
    QString title() const;
    void setTitle(const QString &title);
    QString detail() const;
    void setDetail(const QString &detail);
    // The tick box itself, for focus and accessibility.
    QCheckBox *box() const { return m_box; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *detailLabel() const { return m_detail; }
    // Puts a view at the trailing end of the title's line (a badge, a size); clicks on it tick the row.
    void addAccessory(QWidget *accessory);
    // A badge `spacing` after the title; accessories stay at the trailing end. Title, badge and
    // accessories stand on the title's first baseline.
    void addTitleBadge(QWidget *badge, int spacing = 8);
    // The space between the title and the detail under it.
    void setDetailSpacing(int spacing);

Q_SIGNALS:
    void toggled(bool checked);

protected:
    bool event(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void fitTitle();

    QCheckBox *m_box;
    QLabel *m_title;
    QLabel *m_detail;
    class ClampedLabel *m_clamped;
    class QVBoxLayout *m_texts;
    class BaselineRow *m_titleRow;
    class BaselineRow *m_titleLine;
    bool m_hasBadge = false;
};
