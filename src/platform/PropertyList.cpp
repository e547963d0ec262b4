/*
 * Converts property lists into Qt variants through libplist. parse takes bytes, and readDictionary
 * reads a file through GuardedFile with a size cap and accepts only a dictionary root. toVariant
 * walks the node tree recursively. It copies each string, data block and key into Qt types and
 * frees the library's allocations. Node types without a case become an invalid QVariant.
 */
#include "platform/PropertyList.h"

#include "platform/GuardedFile.h"

#include <QDateTime>
#include <QTimeZone>

#include <plist/plist.h>

#include <cstdlib>
#include <limits>
#include <memory>

namespace {

// Property-list dates count from 2001-01-01 UTC.
const QDateTime &referenceDate()
{
    // Built once and shared by every date conversion.
    static const QDateTime date(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return date;
}

QVariant toVariant(plist_t node)
{
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return QVariant(value != 0);
    }
    case PLIST_UINT: {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        return QVariant(static_cast<qint64>(value));
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return QVariant(value);
    }
    case PLIST_STRING: {
        char *value = nullptr;
        plist_get_string_val(node, &value);
        const QString text = QString::fromUtf8(value);
        std::free(value);
        return QVariant(text);
    }
    case PLIST_DATA: {
        char *value = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &value, &length);
        const QByteArray bytes(value, static_cast<qsizetype>(length));
        std::free(value);
        return QVariant(bytes);
    }
    case PLIST_DATE: {
        int32_t seconds = 0;
        int32_t microseconds = 0;
        plist_get_date_val(node, &seconds, &microseconds);
        // Microseconds are truncated to milliseconds: 1 s and 2500 µs after the reference give
        // 1002 ms.
        return QVariant(referenceDate().addMSecs(qint64(seconds) * 1000 + microseconds / 1000));
    }
    case PLIST_ARRAY: {
        QVariantList list;
        const uint32_t size = plist_array_get_size(node);
        for (uint32_t i = 0; i < size; ++i)
            list.append(toVariant(plist_array_get_item(node, i)));
        return QVariant(list);
    }
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter iterator = nullptr;
        plist_dict_new_iter(node, &iterator);
        for (;;) {
            char *key = nullptr;
            plist_t value = nullptr;
            // The iterator signals the end with a null key. Each key is allocated by the library
            // and freed once copied.
            plist_dict_next_item(node, iterator, &key, &value);
            if (!key)
                break;
            // QVariantMap orders entries by key, so the file's key order is not kept.
            map.insert(QString::fromUtf8(key), toVariant(value));
            std::free(key);
        }
        // The iterator itself is freed the same way as the keys.
        std::free(iterator);
        return QVariant(map);
    }
    default:
        return {};
    }
}

} // namespace

namespace PropertyList {

std::optional<QVariant> parse(const QByteArray &bytes)
{
    // Refuses empty input, and sizes beyond int32_t's maximum, which keeps the length within the
    // uint32_t the library takes.
    if (bytes.isEmpty() || bytes.size() > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    plist_t root = nullptr;
    plist_from_memory(bytes.constData(), static_cast<uint32_t>(bytes.size()), &root);
    // A null root means the bytes were not a property list in any form the library reads.
    if (!root)
        return std::nullopt;
    // Frees the whole tree on return; toVariant has already copied everything out of it.
    const std::unique_ptr<void, decltype(&plist_free)> owner(root, &plist_free);
    return toVariant(root);
}

std::optional<QVariantMap> readDictionary(const QString &path)
{
    // Nothing when the file can't be read within kLargestDictionary.
    const std::optional<QByteArray> bytes = GuardedFile::read(path, kLargestDictionary);
    if (!bytes)
        return std::nullopt;
    const std::optional<QVariant> value = parse(*bytes);
    // A parsed root of another type, such as an array, is refused.
    if (!value || value->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return value->toMap();
}

} // namespace PropertyList
