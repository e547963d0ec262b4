/*
 * Builds the report text on the first call to text() and keeps it in a function-local static, so
 * every caller in one process shares the same buffer. kLines bounds the generated lines: each loop
 * that adds lines stops once the count reaches kLines - 1, leaving the closing done record as the
 * final line.
 */
#pragma once

#include <QByteArray>

// A long audit report with the mix the audit script prints: sections with their explanation,
// notes and flags, findings with an explanation, a place and a handful of items, some texts
// escaped. Built once per process.
namespace LongReport {

constexpr int kLines = 200000;

inline const QByteArray &text()
{
    static const QByteArray text = [] {
        QByteArray out;
        // About 130 bytes per line is reserved up front, so the 200,000 appends rarely make the
        // buffer grow.
        out.reserve(kLines * 130);
        int lines = 0;
        const auto add = [&](const QByteArray &line) {
            out += line;
            out += '\n';
            ++lines;
        };
        add(R"({"t":"meta","date":"2024-05-01T10:00:00Z","macos":"14.4.1","user":"ann"})");
        // A new section always adds its four header lines before the line budget is checked again
        // inside the findings loop.
        for (int section = 0; lines < kLines - 1; ++section) {
            const QByteArray s = QByteArray::number(section);
            add(R"({"t":"section","title":"Browser history )" + s + R"("})");
            add(R"({"t":"about","text":"Every page you opened, with the time you opened it.","url":"https:\/\/example.com\/help\/)" + s + R"("})");
            add(R"({"t":"note","text":"Safari keeps history for one year by default."})");
            add(R"({"t":"flag","text":"Some places were blocked \u2014 grant Full Disk Access."})");
            // Each section holds up to 40 findings, and finding f has f * 7 % 90 items: finding 0
            // has none, finding 12 has 84, and finding 13 has 91 % 90 = 1.
            for (int finding = 0; finding < 40 && lines < kLines - 1; ++finding) {
                const QByteArray f = QByteArray::number(finding);
                // Multiples of 7 are blocked, then multiples of 3 are missing, and the rest are
                // found: finding 21 is blocked, finding 9 is missing and finding 10 is found.
                add(R"({"t":"row","label":"Caf\u00e9 profile )" + f + R"(","value":"1,234 entries, 12.5 MB","status":")" +
                    (finding % 7 == 0 ? "blocked" : finding % 3 == 0 ? "missing" : "found") + R"("})");
                add(R"({"t":"about","text":"Visited sites are listed with \"last visit\" dates."})");
                add(R"({"t":"loc","path":"\/Users\/ann\/Library\/Safari\/History )" + f + R"(.db","dir":"\/Users\/ann\/Library\/Safari"})");
                for (int item = 0; item < finding * 7 % 90 && lines < kLines - 1; ++item)
                    add(R"({"t":"item","count":")" + QByteArray::number(item * 17) + R"(","text":"news.example.org","path":"\/Users\/ann\/Downloads\/report )" +
                        QByteArray::number(item) + R"(.pdf"})");
            }
        }
        // The done record comes after every loop, so a reader sees it only at the end of the text.
        add(R"({"t":"done","needFullDiskAccess":true})");
        return out;
    }();
    return text;
}

} // namespace LongReport
