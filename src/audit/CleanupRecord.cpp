/*
 * Compares two reports finding by finding to list what a clean-up changed. Findings are matched by
 * section title and label, and values by status and text, with every text put into Unicode NFC
 * first so that precomposed and decomposed accents compare equal. changesBetween indexes the
 * before report, walks the after report for changed values, and then adds findings that were found
 * before but are absent afterwards. shown turns a status into the wording the record displays.
 */
#include "audit/CleanupRecord.h"

#include "platform/Text.h"

#include <QHash>
#include <QSet>

namespace {

QString canonical(const QString &text)
{
    return text.normalized(QString::NormalizationForm_C);
}

QString canonicalKey(const QString &section, const Finding &finding)
{
    return canonical(findingKey(section, finding.label));
}

// The value as the record shows it on either side of a change.
QString shown(const Finding &finding)
{
    // A missing finding whose value is "0" shows as "none", and a blocked one always shows the
    // fixed phrase whatever its value; every other finding shows its raw value.
    switch (finding.status) {
    case FindingStatus::found:
        break;
    case FindingStatus::missing:
        if (finding.value == u"0")
            return Text::tr("none", "A finding's value before or after a clean-up");
        break;
    case FindingStatus::blocked:
        return Text::tr("blocked by macOS", "A finding's value before or after a clean-up");
    }
    return finding.value;
}

bool same(const Finding &a, const Finding &b)
{
    return a.status == b.status && canonical(a.value) == canonical(b.value);
}

} // namespace

QList<CleanupRecord::Change> CleanupRecord::changesBetween(const QList<ReportSection> &before,
                                                           const QList<ReportSection> &after)
{
    // The hash holds pointers into before, valid only during this call. When two findings share a
    // key, the later one replaces the earlier.
    QHash<QString, const Finding *> earlier;
    for (const ReportSection &section : before) {
        for (const Finding &finding : section.findings)
            earlier.insert(canonicalKey(section.title, finding), &finding);
    }

    QList<Change> result;
    QSet<QString> seenAfter;
    QSet<QString> titlesAfter;
    for (const ReportSection &section : after) {
        titlesAfter.insert(canonical(section.title));
        for (const Finding &finding : section.findings) {
            const QString key = canonicalKey(section.title, finding);
            seenAfter.insert(key);
            const Finding *was = earlier.value(key);
            // A finding with no earlier match is new, not changed, and is not listed.
            if (was && !same(*was, finding))
                result.append({section.title, finding.label, shown(*was), shown(finding)});
        }
    }

    for (const ReportSection &section : before) {
        // A section the after report lacks is skipped entirely, so its findings are never marked
        // gone.
        if (!titlesAfter.contains(canonical(section.title)))
            continue;
        for (const Finding &finding : section.findings) {
            // Only found findings become "gone"; missing or blocked ones that vanish are not
            // listed.
            if (finding.status == FindingStatus::found && !seenAfter.contains(canonicalKey(section.title, finding)))
                result.append({section.title, finding.label, shown(finding),
                               Text::tr("gone", "A finding's value after a clean-up removed it")});
        }
    }
    return result;
}
