#pragma once

#include "tools/AppRemoval.h"
#include "widgets/Card.h"

class AuditModel;
class QPushButton;

// The app chosen for removal with everything it keeps: its icon and details, the three sizes, a
// row per data item and per startup item, and the buttons that review the removal or choose again.
class RemovalCard : public Card
{
    Q_OBJECT
public:
    RemovalCard(AuditModel &model, const AppRemoval &removal, QWidget *parent = nullptr);

    QPushButton *reviewButton() const { return m_review; }

    // "Version 2.1 · org.sample.notebook", or the identifier alone.
    static QString details(const AppRemoval &removal);

private:
    void updateReview();

    AuditModel &m_model;
    QPushButton *m_review;
};
