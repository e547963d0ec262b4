#pragma once

#include "widgets/Card.h"

#include <QString>

class AuditingLabel;
class QLabel;

// Pieces shared by the clean-up pages.
namespace PageParts {

// A block of a page on the quaternary fill: 14 points of padding, `spacing` between its parts.
Card *card(int spacing);

// The "Permanent" mark of a plan that can't be undone: the caption in medium weight, in the primary
// text colour, on orange at 20 %, 6 points of padding left and right and `verticalPadding` above and below.
QWidget *permanentBadge(int verticalPadding);

// The line a page shows while there is no report: "Auditing" with its dots while an audit runs,
// otherwise the page's request for an audit.
class NoReportLine : public QWidget
{
public:
    explicit NoReportLine(const QString &request, QWidget *parent = nullptr);
    void setRunning(bool running);

private:
    AuditingLabel *m_auditing;
    QLabel *m_request;
};

} // namespace PageParts
