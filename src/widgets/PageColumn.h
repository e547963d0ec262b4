#pragma once

class QScrollArea;
class QWidget;

// The one width rule of the detail pane's pages: a page is a column at most `maximumWidth` wide,
// kept at the top leading corner of a frameless area that scrolls only vertically. A wide window
// keeps lines at a readable length, and every page starts at the same place beside the sidebar.
namespace PageColumn {

inline constexpr int maximumWidth = 760;

// Puts `column` into `scroll` under the rule; the scroll area takes it over.
void frame(QScrollArea *scroll, QWidget *column);

} // namespace PageColumn
