#pragma once

#include "fixtures/HttpsTestServer.h"
#include "fixtures/Printable.h"
#include "fixtures/WaitFor.h"
#include "fakes/FakeTools.h"
#include "platform/Defaults.h"
#include "updater/Updater.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <archive.h>
#include <archive_entry.h>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

// The product site is "localhost" and the mirror "127.0.0.1", both served by one local HTTPS
// server whose certificate only this fixture trusts. The application sits in a folder of a
// temporary directory, "Applications/Vellumark.app".
class UpdaterFixture : public testing::Test
{
protected:
    static inline const QString product = u"localhost"_s;
    static inline const QString mirror = u"127.0.0.1"_s;

    UpdaterFixture()
    {
        QDir(dir.path()).mkpath(u"Applications/Vellumark.app"_s);
        QDir(dir.path()).mkpath(u"tmp"_s);
        QDir(dir.path()).mkpath(u"home/.Trash"_s);
    }

    Updater::Setup setup()
    {
        return {
            .feed = server.url(product, u"/release.json"_s),
            .mirrorHost = mirror,
            .website = QUrl(u"https://localhost/"_s),
            .currentVersion = u"2.4"_s,
            .application = path(u"Applications/Vellumark.app"_s),
            .defaults = &defaults,
            .temporaryFolder = path(u"tmp"_s),
            .home = path(u"home"_s),
            .pid = 4242,
            .downloadLimit = 10'000'000,
            .launchDelay = std::chrono::milliseconds(0),
            .terminate = [this] { ++terminations; },
        };
    }

    QString path(const QString &relative) const { return dir.filePath(relative); }

    // The feed document for a release of the given version whose archive is at `url`.
    static QByteArray feed(const QString &version, const QUrl &url, const QString &sha256 = QString(64, u'a'))
    {
        return uR"({"version":"%1","url":"%2","sha256":"%3","size":10,"notes":"New.","date":"2025-01-02"})"_s
            .arg(version, url.toString(), sha256)
            .toUtf8();
    }

    // The work folders made in the temporary folder so far.
    QStringList workFolders() const
    {
        return QDir(path(u"tmp"_s)).entryList({u"vellumark-update-*"_s}, QDir::Dirs);
    }

    HttpsTestServer server;
    TrustedCertificate trust{server.identity().certificate};
    QTemporaryDir dir;
    Defaults defaults{std::make_unique<QSettings>(dir.filePath(u"defaults.ini"_s), QSettings::IniFormat)};
    int terminations = 0;
};

// Zip archives written with libarchive, so a test can put in what no honest tool would.
struct ZipEntry
{
    enum class Kind { File, Folder, Link };
    QString name{};
    Kind kind = Kind::File;
    QByteArray data{};  // a file's content, or a link's target
    mode_t mode = 0644;
};

inline QByteArray makeZip(const QList<ZipEntry> &entries)
{
    QTemporaryDir dir;
    const QByteArray file = QFile::encodeName(dir.filePath(u"a.zip"_s));
    archive *out = archive_write_new();
    archive_write_set_format_zip(out);
    archive_write_open_filename(out, file.constData());
    for (const ZipEntry &e : entries) {
        archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname_utf8(entry, e.name.toUtf8().constData());
        switch (e.kind) {
        case ZipEntry::Kind::File:
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_size(entry, e.data.size());
            break;
        case ZipEntry::Kind::Folder:
            archive_entry_set_filetype(entry, AE_IFDIR);
            break;
        case ZipEntry::Kind::Link:
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_symlink(entry, e.data.constData());
            break;
        }
        archive_entry_set_perm(entry, e.kind == ZipEntry::Kind::Folder ? mode_t(0755) : e.mode);
        archive_write_header(out, entry);
        if (e.kind == ZipEntry::Kind::File)
            archive_write_data(out, e.data.constData(), size_t(e.data.size()));
        archive_entry_free(entry);
    }
    archive_write_close(out);
    archive_write_free(out);
    QFile zip(dir.filePath(u"a.zip"_s));
    zip.open(QIODevice::ReadOnly);
    return zip.readAll();
}

// A small application as an update archive carries it.
inline QList<ZipEntry> sampleApp()
{
    return {
        {u"Vellumark.app/"_s, ZipEntry::Kind::Folder},
        {u"Vellumark.app/Contents/"_s, ZipEntry::Kind::Folder},
        {u"Vellumark.app/Contents/MacOS/"_s, ZipEntry::Kind::Folder},
        {u"Vellumark.app/Contents/MacOS/vellumark"_s, ZipEntry::Kind::File, "#!/bin/sh\n", 0755},
        {u"Vellumark.app/Contents/Info.plist"_s, ZipEntry::Kind::File, "<plist/>"},
        {u"Vellumark.app/Contents/Current"_s, ZipEntry::Kind::Link, "MacOS"},
    };
}
