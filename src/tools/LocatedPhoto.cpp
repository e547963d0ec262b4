#include "tools/LocatedPhoto.h"

#include <QFileInfo>
#include <QLocale>

#include <cmath>

namespace {

using namespace Qt::StringLiterals;

// The shortest text that reads back as the same number, with a digit after the point; below
// 0.0001 in exponent form ("1e-05").
QString coordinate(double degrees)
{
    constexpr double kSmallest = 0.0001;
    if (degrees != 0 && std::abs(degrees) < kSmallest)
        return QString::number(degrees, 'e', QLocale::FloatingPointShortest);
    QString text = QString::number(degrees, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(u'.'))
        text += u".0"_s;
    return text;
}

} // namespace

std::optional<QUrl> LocatedPhoto::mapURL() const
{
    // Everything but the unreserved characters is encoded, so no file name can add or change a
    // query item.
    const QByteArray name = QUrl::toPercentEncoding(QFileInfo(id()).fileName());
    const QString text = u"maps://?ll="_s + coordinate(latitude) + u',' + coordinate(longitude) + u"&q="_s
                         + QString::fromLatin1(name);
    const QUrl link(text, QUrl::StrictMode);
    if (!link.isValid())
        return std::nullopt;
    return link;
}
