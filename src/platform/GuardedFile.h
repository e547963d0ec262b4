#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>
#include <variant>

// Reading files that the user or another account may have replaced with a pipe, a device or a
// socket, or a link to one. Such a file would keep a reader waiting for ever or never end, so each
// path is opened without waiting and read only when the opened file is a plain file (a link to one
// is followed): what is checked is what is read.
namespace GuardedFile {

// Larger than any property list, settings or JSON file a reader here expects.
inline constexpr qint64 kSmallFile = qint64(64) * 1024 * 1024;
// Larger than any database a copy made only to read it is worth, companions included.
inline constexpr qint64 kLargestCopy = qint64(1024) * 1024 * 1024;

// A plain file opened for reading; closed when it leaves scope.
class Opened
{
public:
    explicit Opened(int descriptor) : m_descriptor(descriptor) {}
    ~Opened();
    Opened(Opened &&other) noexcept : m_descriptor(std::exchange(other.m_descriptor, -1)) {}
    Opened &operator=(Opened &&) = delete;
    Opened(const Opened &) = delete;
    Opened &operator=(const Opened &) = delete;

    int descriptor() const { return m_descriptor; }
    // Closes the file now; false (with errno set) when the system says what was written may be lost.
    bool close();
    // A path naming this open file, for a library that opens files only by path.
    QString path() const;

private:
    int m_descriptor = -1;
};

// The plain file at `path`, open; or why it isn't (the system's text, or that it is no plain file).
std::variant<Opened, QString> open(const QString &path);

// The whole content of the plain file at `path` when it holds at most `limit` bytes; otherwise why
// not. A file already larger is refused without being read.
std::variant<QByteArray, QString> readAll(const QString &path, qint64 limit = kSmallFile);
// The same, nothing when it can't be read.
std::optional<QByteArray> read(const QString &path, qint64 limit = kSmallFile);

// Appends `bytes` to the plain file at `path` (a link to one followed), made readable and writable
// by the user alone when missing. A pipe or a device there is not written to. Nothing when done,
// else why not; appending nothing tells whether the file can be written.
std::optional<QString> append(const QString &path, const QByteArray &bytes);

// A copy kept only while it is read may stay in the system's cache; a copy that stands for the
// original, a backup, counts only once it is on the disk.
enum class Durability { Cached, OnDisk };

// Copies the plain file at `source` into a new file at `target`, readable and writable by the user
// alone; nothing is written over. Nothing when done, else why not; a failed copy leaves no file.
std::optional<QString> copy(const QString &source, const QString &target, Durability durability = Durability::Cached);

// Copies a database with its "-wal" and "-shm" companions, each that exists, to `target` and
// `target` with the same suffixes, to be read there while its app keeps the original open. True
// when the database itself was copied; a companion that can't be copied is left out. Nothing is
// copied when the files together hold more than kLargestCopy bytes.
bool copyDatabase(const QString &database, const QString &target);

} // namespace GuardedFile
