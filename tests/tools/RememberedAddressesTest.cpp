/*
 * Tests RememberedAddresses end to end. read copies the recents store under a home into a private
 * temporary copy, queries it and merges rows into addresses newest first. parse, lastUsed and
 * appName turn the query's output lines into values. forgetting and plan build the SQL and
 * CleanupPlan that Cleaner then carries out against a real SQLite file. The fixture points TMPDIR
 * at a folder of its own, so any copy read leaves behind can be counted, and restores the old
 * value afterwards.
 */
#include "tools/RememberedAddresses.h"
#include "fakes/FakeTools.h"
#include "fixtures/CleanupFixtures.h"
#include "fixtures/MacHome.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// A path relative to the home; store() places it under the fixture's home.
const QString kStore = QString::fromLatin1(RememberedAddresses::kStore);

// Builds an exact UTC instant, so expected dates do not depend on the machine's time zone.
QDateTime utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return {QDate(year, month, day), QTime(hour, minute, second), QTimeZone::utc()};
}

// Recents as the service keeps them: one row per conversation, a contact row per participant.
// Recent 3 is a mail to Ann and Bob; the two Élodie addresses differ only in a non-ASCII capital,
// the Ann addresses only in ASCII ones.
const QString kRecents = uR"(
INSERT INTO recents(ROWID,bundle_identifier,last_date,send_count) VALUES
  (1,'com.apple.mail',700000000,1), (2,'com.apple.MobileSMS',710000000,1), (3,'com.apple.mail',720000000,2),
  (4,'com.example.Notes',NULL,1), (5,'com.apple.mail',705000000,1), (6,'com.apple.mail',690000000,1),
  (7,'com.apple.MobileSMS',730000000,1);
INSERT INTO contacts(ROWID,recent_id,address,display_name,kind) VALUES
  (1,1,'Ann@Example.com','Ann','email'), (2,3,'ann@example.com','Ann Lee','email'), (3,3,'bob@example.com','Bob','email'),
  (4,2,'+1 555 0100','','phone'), (5,4,'o''brien@example.com',NULL,NULL), (6,5,'ÉLODIE@example.fr','Élodie','email'),
  (7,6,'élodie@example.fr','élodie','email'), (8,1,NULL,'Nobody','email'), (9,7,'ANN@example.com','Ann','email');
INSERT INTO metadata(recent_id,key,value) VALUES (1,'source',X'00'), (2,'source',X'00'), (3,'source',X'00'),
  (3,'thread',X'01'), (5,'source',X'00'), (6,'source',X'00'), (7,'source',X'00');
)"_s;

class RememberedAddressesTest : public testing::Test
{
protected:
    // TMPDIR is set in the body, after tmp exists, and reset in the destructor, so the next test
    // reads with its own folder.
    RememberedAddressesTest()
    {
        // The private copies go to a temporary folder of the test's own, so none can hide among others.
        m_previousTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", tmp.path().toUtf8());
    }
    ~RememberedAddressesTest() override { qputenv("TMPDIR", m_previousTmp); }

    QString store() const { return fixture.path(kStore); }
    // Builds the store from the shared schema plus the given rows; an empty string gives a valid
    // store with no rows.
    void makeStore(const QString &rows = kRecents) { Fixture::sqlite(store(), MacHome::recentsSchema() + rows); }
    // Hidden entries are listed too, so a copy hidden with a leading dot would still be found.
    QStringList copiesLeft() const { return QDir(tmp.path()).entryList({u"vellumark-recents-*"_s}, QDir::AllEntries | QDir::Hidden); }

    QTemporaryDir tmp;
    CleanupHome fixture;

private:
    QByteArray m_previousTmp;
};

QStringList ids(const QList<RememberedAddress> &addresses)
{
    QStringList result;
    for (const RememberedAddress &address : addresses)
        result.append(address.id());
    return result;
}

} // namespace

TEST_F(RememberedAddressesTest, ReadsEveryAddressNewestFirstFromAPrivateCopy)
{
    makeStore();
    const QByteArray before = CleanupFixtures::bytes(store());

    // Expected order follows last_date across merged rows: Ann 730000000, Bob 720000000, the phone
    // 710000000, ÉLODIE 705000000, élodie 690000000, then o'brien with no date last. Contact 8 has
    // a NULL address and gives no row.
    const std::optional<QList<RememberedAddress>> read = RememberedAddresses::read(fixture.home.root());

    ASSERT_TRUE(read);
    // ASCII case joins the Ann rows; the Élodie rows stay apart, each with its own id.
    EXPECT_EQ(ids(*read), (QStringList{u"ann@example.com"_s, u"bob@example.com"_s, u"+1 555 0100"_s,
                                       u"Élodie@example.fr"_s, u"élodie@example.fr"_s, u"o'brien@example.com"_s}));
    const RememberedAddress &ann = read->at(0);
    // Recent 7 is the newest Ann row but names her "Ann"; the merged name is still "Ann Lee".
    EXPECT_EQ(ann.name, u"Ann Lee"_s);
    EXPECT_EQ(ann.kind, u"email"_s);
    EXPECT_EQ(ann.apps, (QStringList{u"Mail"_s, u"Messages"_s}));
    // 730000000 s after 2001-01-01 is 8449 days and 6400 s, which is 2024-02-19 at 01:46:40; the
    // newest of the three Ann rows supplies it.
    EXPECT_EQ(ann.lastUsed, utc(2024, 2, 19, 1, 46, 40));
    // The empty display_name reads as no name.
    EXPECT_EQ(read->at(2), (RememberedAddress{u"+1 555 0100"_s, {}, u"phone"_s, utc(2023, 7, 2, 14, 13, 20), {u"Messages"_s}}));
    // The id folds only ASCII capitals, but the address keeps the stored spelling.
    EXPECT_EQ(read->at(3).address, u"ÉLODIE@example.fr"_s);
    // A NULL name and kind read as empty, and a NULL date as nullopt; the unknown bundle id names
    // its app by its last part.
    EXPECT_EQ(read->at(5), (RememberedAddress{u"o'brien@example.com"_s, {}, {}, std::nullopt, {u"Notes"_s}}));

    // read works on its copy alone: the store's bytes stay unchanged and the copy is gone
    // afterwards.
    EXPECT_EQ(CleanupFixtures::bytes(store()), before);
    EXPECT_EQ(copiesLeft(), QStringList());
}

TEST_F(RememberedAddressesTest, AStoreThatCannotBeReadGivesNothingAndLeavesNoCopy)
{
    // A store with its tables but no rows gives an empty list, which differs from nullopt.
    makeStore(QString());
    EXPECT_EQ(RememberedAddresses::read(fixture.home.root()), QList<RememberedAddress>());

    struct Case
    {
        const char *what;
        std::function<void()> make;
    };
    // The cases run in order on the same path, each starting from what the previous one left, so
    // the last one first removes the folder that the one before made.
    const Case cases[] = {
        {"missing", [&] { QFile::remove(store()); }},
        {"not a database", [&] { Fixture::writeFile(store(), "just text\n"); }},
        {"a folder", [&] { QFile::remove(store()); QDir().mkpath(store()); }},
        {"a table missing", [&] { QDir(store()).removeRecursively(); Fixture::sqlite(store(), u"CREATE TABLE recents(x);"_s); }},
    };
    for (const Case &c : cases) {
        c.make();
        EXPECT_EQ(RememberedAddresses::read(fixture.home.root()), std::nullopt) << c.what;
        EXPECT_EQ(copiesLeft(), QStringList()) << c.what;
    }
}

TEST_F(RememberedAddressesTest, AStoreWithoutReadPermissionGivesNothing)
{
    // The superuser ignores file modes, so the unreadable store could not be set up.
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser opens any file";
    makeStore();
    // Only write permission is left, so opening the store for reading fails.
    QFile::setPermissions(store(), QFile::WriteOwner);
    EXPECT_EQ(RememberedAddresses::read(fixture.home.root()), std::nullopt);
    EXPECT_EQ(copiesLeft(), QStringList());
}

TEST_F(RememberedAddressesTest, TheCopyLivesInAFolderOnlyTheUserCanOpen)
{
    makeStore();
    FakeTools tools;
    // The copy is the sixth argument; the fake notes its folder's mode, then fails.
    tools.fakeScript(Tool::Sqlite3, u"stat -c %a \"$(dirname \"$6\")\" > \"$LOG.mode\"; test -s \"$6\" && echo copied >> \"$LOG.mode\"; exit 1"_s);

    EXPECT_EQ(RememberedAddresses::read(fixture.home.root()), std::nullopt);

    // The fake writes its log under the tool's number in FakeTools' folder.
    QFile mode(tools.folder() + u"/%1.log.mode"_s.arg(static_cast<int>(Tool::Sqlite3)));
    ASSERT_TRUE(mode.open(QIODevice::ReadOnly));
    // 700 means only the owner can enter the copy's folder, and "copied" means the copy had
    // content when sqlite3 ran.
    EXPECT_EQ(mode.readAll(), "700\ncopied\n");
    EXPECT_EQ(copiesLeft(), QStringList());
}

TEST(RememberedAddressLines, LastUsedFollowsTheSizeOfTheNumber)
{
    struct Case
    {
        QString field;
        std::optional<QDateTime> date;
    };
    const QDateTime instant = utc(2023, 11, 14, 22, 13, 20);  // 1 700 000 000 s after 1970, 721 692 800 after 2001
    // A value above 10^11 counts as milliseconds since 1970. Above 1.3 × 10^9 it counts as seconds
    // since 1970, and otherwise as seconds since 2001, negative values included. For example,
    // 1300000000 lands in 2042 from 2001, but 1300000001 lands in 2011 from 1970. Fractions are
    // kept; empty text, words, a leading space and "nan" give nothing.
    const Case cases[] = {
        {u"1700000000000"_s, instant},   // milliseconds since 1970
        {u"1700000000"_s, instant},      // seconds since 1970
        {u"721692800"_s, instant},       // seconds since 2001
        {u"721692800.5"_s, instant.addMSecs(500)},
        {u"100000000000"_s, utc(1970, 1, 1).addSecs(100'000'000'000)},  // 10^11: still seconds since 1970
        {u"100000000001"_s, utc(1970, 1, 1).addMSecs(100'000'000'001)},
        {u"1300000000"_s, utc(2001, 1, 1).addSecs(1'300'000'000)},    // 1.3 × 10^9: seconds since 2001
        {u"1300000001"_s, utc(1970, 1, 1).addSecs(1'300'000'001)},
        {u"-86400"_s, utc(2000, 12, 31)},
        {u"0"_s, utc(2001, 1, 1)},
        {QString(), std::nullopt},
        {u"soon"_s, std::nullopt},
        {u" 5"_s, std::nullopt},
        {u"nan"_s, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RememberedAddresses::lastUsed(c.field), c.date) << c.field.toStdString();
}

TEST(RememberedAddressLines, ParsesFiveFieldsAndNamesTheApps)
{
    // Fields are joined with the unit separator, the character the parser splits on.
    const QChar us(0x1F);
    const auto line = [us](const QStringList &fields) { return fields.join(us); };
    // The app list maps both bundle ids and sorts them, so Mail comes before Messages.
    EXPECT_EQ(RememberedAddresses::parse(line({u"a@b.c"_s, u"A"_s, u"email"_s, u"0"_s, u"com.apple.MobileSMS,com.apple.mail"_s})),
              (RememberedAddress{u"a@b.c"_s, u"A"_s, u"email"_s, utc(2001, 1, 1), {u"Mail"_s, u"Messages"_s}}));
    // Two ids that name the same app give one entry, and empty list entries are dropped.
    EXPECT_EQ(RememberedAddresses::parse(line({u"a@b.c"_s, {}, {}, {}, u"com.apple.MobileSMS,com.apple.messages,,"_s}))->apps,
              QStringList{u"Messages"_s});
    // The address is not trimmed, and empty fields stay empty or nullopt.
    EXPECT_EQ(RememberedAddresses::parse(line({u" a@b.c "_s, {}, {}, {}, {}})),
              (RememberedAddress{u" a@b.c "_s, {}, {}, std::nullopt, {}}));
    // Capitals sort before small letters.
    EXPECT_EQ(RememberedAddresses::parse(line({u"a"_s, {}, {}, {}, u"org.x.notes,org.y.Zed,com.apple.FaceTime"_s}))->apps,
              (QStringList{u"FaceTime"_s, u"Zed"_s, u"notes"_s}));
    // Exactly five fields are needed: four or six give nothing.
    EXPECT_FALSE(RememberedAddresses::parse(line({u"a"_s, {}, {}, {}})));
    EXPECT_FALSE(RememberedAddresses::parse(line({u"a"_s, {}, {}, {}, {}, {}})));

    // Known Apple ids map regardless of case. Any other id uses its last non-empty dot part, so a
    // trailing dot is skipped; "..." has no such part and stays whole, and an id without dots is
    // its own name.
    const std::pair<QString, QString> names[] = {
        {u"com.apple.mail"_s, u"Mail"_s},          {u"COM.APPLE.MAIL"_s, u"Mail"_s},
        {u"com.apple.MobileSMS"_s, u"Messages"_s}, {u"com.apple.messages"_s, u"Messages"_s},
        {u"com.apple.FaceTime"_s, u"FaceTime"_s},  {u"com.apple.mobilephone"_s, u"Phone"_s},
        {u"com.example.Notes"_s, u"Notes"_s},      {u"com.example.Notes."_s, u"Notes"_s},
        {u"..."_s, u"..."_s},                      {u"Solo"_s, u"Solo"_s},
    };
    for (const auto &[bundleID, name] : names)
        EXPECT_EQ(RememberedAddresses::appName(bundleID), name) << bundleID.toStdString();
}

TEST(RememberedAddressPlan, FoldsAsTheStoreDoesAndQuotesEachAddress)
{
    // Only ASCII capitals fold, the same way SQLite's lower() folds them, so "ÉLODIE" becomes
    // "Élodie". A single quote is doubled inside the quoted literal.
    const RememberedAddresses::Forgetting edit = RememberedAddresses::forgetting({u"O'Brien@Example.COM"_s, u"ÉLODIE@x.fr"_s});
    const QString list = u"'o''brien@example.com', 'Élodie@x.fr'"_s;
    const QStringList both{u"recents"_s, u"contacts"_s};
    // The conversation ids are gathered into a temp table before anything is deleted, because they
    // come from contacts, whose rows the later deletes remove. The table is dropped first so that
    // a leftover from an earlier run cannot mix in. The second field of each change lists table
    // names; the first statement lists none.
    EXPECT_EQ(edit.changes, (QList<SQLChange>{
        {u"DROP TABLE IF EXISTS temp.gone_r;"_s, {}},
        {u"CREATE TEMP TABLE gone_r AS SELECT DISTINCT recent_id AS id FROM contacts WHERE lower(address) IN ("_s + list + u");"_s, both},
        {u"DELETE FROM metadata WHERE recent_id IN (SELECT id FROM gone_r);"_s, both + QStringList{u"metadata"_s}},
        {u"DELETE FROM contacts WHERE recent_id IN (SELECT id FROM gone_r);"_s, both},
        {u"DELETE FROM recents WHERE ROWID IN (SELECT id FROM gone_r);"_s, both},
    }));
    // The count matches distinct folded addresses, so two spellings of one address count once.
    EXPECT_EQ(edit.count, (QList<SQLChange>{
        {u"SELECT count(DISTINCT lower(address)) FROM contacts WHERE lower(address) IN ("_s + list + u");"_s, both}}));
}

TEST(RememberedAddressPlan, TitlesDetailsStepsAndApps)
{
    // One address titles the plan with the address as typed; more than one titles it with their
    // count.
    const CleanupPlan one = RememberedAddresses::plan({u"Ann@Example.com"_s}, u"/Users/ann"_s);
    const CleanupPlan two = RememberedAddresses::plan({u"a@b.c"_s, u"+1 555"_s}, u"/Users/ann"_s);
    EXPECT_EQ(one.title, u"Forget Ann@Example.com"_s);
    EXPECT_EQ(two.title, u"Forget 2 remembered addresses"_s);
    EXPECT_TRUE(one.detail.startsWith(u"Remove this address from the ones Mail"_s));
    EXPECT_TRUE(two.detail.startsWith(u"Remove these addresses from the ones Mail"_s));
    EXPECT_TRUE(two.detail.endsWith(u"The list is backed up for a week first."_s));

    const RememberedAddresses::Forgetting edit = RememberedAddresses::forgetting({u"Ann@Example.com"_s});
    EXPECT_EQ(one.steps, (QList<CleanupStep>{Step::EditDatabase{u"/Users/ann/"_s + kStore, edit.changes, edit.count},
                                             Step::RestartProcess{u"recentsd"_s}}));
    // Mail and Messages must be quit for either plan, whatever the addresses.
    const QList<QuitRequirement> quit{{u"Mail"_s, {u"com.apple.mail"_s}}, {u"Messages"_s, {u"com.apple.MobileSMS"_s}}};
    EXPECT_EQ(one.quit, quit);
    EXPECT_EQ(two.quit, quit);
    EXPECT_FALSE(one.bytes || one.rows || one.isPermanent);
}

// Bob is in recent 3 and ÉLODIE in recent 5, so both whole conversations go, including Ann Lee's
// contact 2. The lower-case élodie of recent 6 stays, because lower() leaves É alone.
TEST_F(RememberedAddressesTest, ForgettingRemovesEveryConversationWithAChosenAddressAndNothingElse)
{
    makeStore();
    FakeTools tools;
    tools.fake(Tool::Killall);
    const Cleaner cleaner = fixture.cleaner();
    const CleanupPlan plan = RememberedAddresses::plan({u"bob@example.com"_s, u"ÉLODIE@example.fr"_s}, fixture.home.root());

    // 2 is the number of distinct folded addresses found, bob and Élodie, not the number of
    // deleted rows.
    EXPECT_EQ(cleaner.measured(plan).rows, 2);
    const Cleaner::Outcome outcome = cleaner.perform({plan});

    EXPECT_EQ(outcome.done, QStringList{plan.title});
    const auto column = [this](const QString &sql) { return Fixture::sqliteValue(store(), sql); };
    // Recent 3 goes with Ann's row in it; the other Élodie stays.
    EXPECT_EQ(column(u"SELECT group_concat(ROWID) FROM (SELECT ROWID FROM recents ORDER BY ROWID);"_s), u"1,2,4,6,7"_s);
    EXPECT_EQ(column(u"SELECT group_concat(ROWID) FROM (SELECT ROWID FROM contacts ORDER BY ROWID);"_s), u"1,4,5,7,8,9"_s);
    // Metadata loses both rows of recent 3 and the one of recent 5; recent 4 had none.
    EXPECT_EQ(column(u"SELECT group_concat(recent_id) FROM (SELECT recent_id FROM metadata ORDER BY ROWID);"_s), u"1,2,6,7"_s);
    EXPECT_EQ(column(u"PRAGMA integrity_check;"_s), u"ok"_s);
    const QStringList backups = QDir(fixture.cleaner().backups).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(backups.size(), 1);
    // The backup holds the store as it was.
    const QDir backup(fixture.cleaner().backups + u'/' + backups.first());
    const QStringList copies = backup.entryList(QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    // All seven recents are still in the copy, so the backup was taken before the edit.
    EXPECT_EQ(Fixture::sqliteValue(backup.filePath(copies.first()), u"SELECT count(*) FROM recents;"_s), u"7"_s);
    EXPECT_EQ(tools.calls(Tool::Killall), QList<QStringList>{{u"recentsd"_s}});
}
