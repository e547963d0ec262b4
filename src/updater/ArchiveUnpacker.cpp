/*
 * Reads a zip archive entry by entry with libarchive and checks each entry's name, type and link
 * target before it is written. Each accepted entry's path is rewritten under the canonical folder
 * and passed to a disk writer. The first refused or failing entry ends the walk with false, and
 * entries written before it stay on disk. The writer's secure-symlink and no-dot-dot options add
 * libarchive's own checks on top of the textual ones here. Closing the writer at the end applies
 * the folder metadata it held back.
 */
#include "updater/ArchiveUnpacker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <archive.h>
#include <archive_entry.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

using Reader = std::unique_ptr<archive, decltype(&archive_read_free)>;
using Writer = std::unique_ptr<archive, decltype(&archive_write_free)>;

// A name inside the folder: relative, not empty, without "..".
bool isInside(QStringView name)
{
    // A leading slash makes the name absolute. Splitting keeps empty parts and refuses only whole
    // ".." components, so "a/..b" passes while "a/../b" is refused.
    if (name.isEmpty() || name.startsWith(u'/'))
        return false;
    const auto parts = name.split(u'/');
    return std::none_of(parts.begin(), parts.end(), [](QStringView part) { return part == u".."; });
}

// A link's target, read from the folder that holds the link, stays inside. ".." may only lead the
// target: after a name, which may itself be a link, going up no longer follows the path's text.
bool linkIsInside(QStringView name, QStringView target)
{
    // An empty or absolute target can't be resolved from the link's own folder, so it is refused.
    if (target.isEmpty() || target.startsWith(u'/'))
        return false;
    // Depth counts the folders above the link inside the unpack folder. For the name "a/./b/link",
    // the parts a, "." and b give depth 2, so the target may climb at most two levels.
    qsizetype depth = 0;
    const auto folders = name.split(u'/', Qt::SkipEmptyParts);
    for (qsizetype at = 0; at + 1 < folders.size(); ++at)
        depth += folders.at(at) == u"." ? 0 : 1;
    bool named = false;
    // Each ".." uses up one level: with depth 1, "../x" passes but "../../x" drives depth to -1
    // and is refused. Once a real name has appeared, any later ".." is refused, so "x/../y" fails
    // even at depth 0.
    for (QStringView part : target.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u"..") {
            if (named || --depth < 0)
                return false;
        } else if (part != u".") {
            named = true;
        }
    }
    return true;
}

// Prefers the UTF-8 form and falls back to the raw bytes, decoded with the local file-name
// encoding. When both are null the result is empty, which isInside and linkIsInside both refuse.
QString entryText(const char *utf8, const char *local)
{
    if (utf8)
        return QString::fromUtf8(utf8);
    return local ? QFile::decodeName(local) : QString();
}

// Streams the entry block by block to the writer at the offsets the reader reports. Warnings pass,
// anything below ARCHIVE_WARN on either side gives false, and ARCHIVE_EOF is the only way to
// succeed.
bool copyData(archive *in, archive *out)
{
    const void *block = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    for (;;) {
        const int read = archive_read_data_block(in, &block, &size, &offset);
        if (read == ARCHIVE_EOF)
            return true;
        if (read < ARCHIVE_WARN || archive_write_data_block(out, block, size, offset) < ARCHIVE_WARN)
            return false;
    }
}

} // namespace

namespace ArchiveUnpacker {

bool unpack(const QString &archivePath, const QString &folder)
{
    // canonicalFilePath gives an empty string for a path that doesn't exist, so the folder is
    // created first.
    if (!QDir().mkpath(folder))
        return false;
    // Links in the folder's own path would trip the check for links along each entry's path.
    const QString root = QFileInfo(folder).canonicalFilePath();
    // The deleters free both handles on every return path, including each early false.
    Reader in(archive_read_new(), &archive_read_free);
    Writer out(archive_write_disk_new(), &archive_write_free);
    if (!in || !out)
        return false;
    archive_read_support_format_zip(in.get());
    // Restores stored times and permissions. It also makes the writer refuse to follow symlinks
    // along a path and refuse ".." names, on top of the checks below.
    archive_write_disk_set_options(out.get(), ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_PERM
                                                  | ARCHIVE_EXTRACT_SECURE_SYMLINKS | ARCHIVE_EXTRACT_SECURE_NODOTDOT);
    // Reads the archive in 64 KiB blocks.
    if (archive_read_open_filename(in.get(), QFile::encodeName(archivePath).constData(), 64 * 1024) != ARCHIVE_OK)
        return false;

    for (;;) {
        archive_entry *entry = nullptr;
        const int header = archive_read_next_header(in.get(), &entry);
        if (header == ARCHIVE_EOF)
            break;
        // Warnings are tolerated; ARCHIVE_FAILED and ARCHIVE_FATAL refuse the archive.
        if (header < ARCHIVE_WARN)
            return false;
        const QString name = entryText(archive_entry_pathname_utf8(entry), archive_entry_pathname(entry));
        if (!isInside(name))
            return false;
        // Devices, FIFOs, sockets and every other type refuse the whole archive.
        switch (archive_entry_filetype(entry)) {
        case AE_IFREG:
        case AE_IFDIR:
            break;
        case AE_IFLNK:
            if (!linkIsInside(name, entryText(archive_entry_symlink_utf8(entry), archive_entry_symlink(entry))))
                return false;
            break;
        default:
            return false;
        }
        // The writer resolves a hard link's target as a path, so the target gets the same inside
        // check and the same root prefix as the name.
        if (const char *hardlink = archive_entry_hardlink(entry)) {
            const QString target = entryText(archive_entry_hardlink_utf8(entry), hardlink);
            if (!isInside(target))
                return false;
            archive_entry_set_hardlink_utf8(entry, (root + u'/' + target).toUtf8().constData());
        }
        // An absolute name under root keeps the writer independent of the working directory. For
        // example, "App/x" becomes root + "/App/x".
        archive_entry_set_pathname_utf8(entry, (root + u'/' + name).toUtf8().constData());
        if (archive_write_header(out.get(), entry) < ARCHIVE_WARN)
            return false;
        // Folders, links and empty files have no data to copy.
        if (archive_entry_size(entry) > 0 && !copyData(in.get(), out.get()))
            return false;
        if (archive_write_finish_entry(out.get()) < ARCHIVE_WARN)
            return false;
    }
    // Folders get their permissions and times only now.
    return archive_write_close(out.get()) == ARCHIVE_OK;
}

} // namespace ArchiveUnpacker
