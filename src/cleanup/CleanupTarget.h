#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

struct CleanupTarget;

// A host name that CleanupTarget::site accepted: only a-z, 0-9, "." and "-", at most 253
// characters. Sites go into SQL text, so there is no other way to make one.
class Site
{
public:
    const QString &host() const { return m_host; }

    friend bool operator==(const Site &, const Site &) = default;

private:
    friend struct CleanupTarget;
    explicit Site(QString host) : m_host(std::move(host)) {}

    QString m_host;
};

// What a targeted clean-up removes: everything of some sites, or of a stretch of time.
struct CleanupTarget
{
    struct Sites
    {
        QList<Site> sites{};  // at least one
        friend bool operator==(const Sites &, const Sites &) = default;
    };
    struct Since
    {
        QDateTime date{};     // what happened at or after it
        friend bool operator==(const Since &, const Since &) = default;
    };
    struct Before
    {
        QDateTime date{};     // what happened before it
        friend bool operator==(const Before &, const Before &) = default;
    };

    CleanupTarget(Sites sites) : value(std::move(sites)) {}
    CleanupTarget(Since since) : value(std::move(since)) {}
    CleanupTarget(Before before) : value(std::move(before)) {}

    std::variant<Sites, Since, Before> value;

    friend bool operator==(const CleanupTarget &, const CleanupTarget &) = default;

    // The host name in a typed or pasted text (an address, "www." and a port allowed), or nothing.
    static std::optional<Site> site(const QString &text);
};

// The host names of `sites`, in order.
QStringList hosts(const QList<Site> &sites);
