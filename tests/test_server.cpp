// What only the server has: the setting, the password, quotes with the server's
// default for backslashes off, several sessions at once, the server going away,
// the export's snapshot, a stalled or restarted server, another desk's lock and
// pelmar-newdb --server.
#include <libpq-fe.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <atomic>
#include <thread>

#include "app/pelmar.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/schema.h"
#include "db/schemacheck.h"
#include "db/store.h"
#include "db/tablereader.h"
#include "entry/listinginsert.h"
#include "entrysession.h"
#include "export/tableexport.h"
#include "lookupsession.h"
#include "shell/desk.h"
#include "shell/passwordprompt.h"
#include "shell/serversetting.h"
#include "support/scriptedmessages.h"
#include "support/testproxy.h"
#include "support/testserver.h"

using shell::Answer;
using shell::Icon;

namespace {

enum { Clear, Update };

using Answers = QList<std::optional<QString>>;

// Answers the password prompt from the test, the last answer for every ask beyond
// the list, and records whether each ask was told of a refused password.
class ScriptedPassword : public shell::PasswordSource {
public:
    explicit ScriptedPassword(Answers answers) : answers_(std::move(answers)) {
        shell::setPasswordSource(this);
    }
    ~ScriptedPassword() override { shell::setPasswordSource(nullptr); }
    std::optional<QString> ask(const QString&, bool refused) override {
        refusals.append(refused);
        return answers_.value(refusals.size() - 1, answers_.last());
    }
    QList<bool> refusals;

private:
    Answers answers_;
};

QString databaseOf(const TestFolder& folder) {
    return folder.server().section(QStringLiteral("dbname="), 1).section(QLatin1Char(' '), 0, 0);
}

// A listing whose every value is the text given, stored through the program's
// insert path on a connection of its own.
void storeListing(db::Store& store, const QString& value, const QString& token) {
    db::Listing listing = db::Listing::fromValues(QStringList(db::kColumnCount, value));
    listing.token = token;
    store.storeListing(listing);
}

// The fenced blocks of the README between "<!-- NAME:begin -->" and "<!-- NAME:end -->".
QStringList readmeBlocks(const QString& name) {
    QFile file(QStringLiteral(PELMAR_TESTS_DIR "/../README.md"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the README");
    const QString text = QString::fromUtf8(file.readAll());
    const qsizetype begin = text.indexOf("<!-- " + name + ":begin -->");
    const qsizetype end = text.indexOf("<!-- " + name + ":end -->");
    if (begin < 0 || end < begin)
        qFatal("the README has no %s markers", qPrintable(name));
    static const QRegularExpression fence(QStringLiteral("```\\w*\\n(.*?)```"),
                                          QRegularExpression::DotMatchesEverythingOption);
    QStringList blocks;
    for (const QRegularExpressionMatch& match : fence.globalMatch(text.mid(begin, end - begin)))
        blocks.append(match.captured(1));
    return blocks;
}

using Replacements = QList<std::pair<QString, QString>>;

// Each text replaced; one that is not there fails, so that a README changed under
// this test changes the test with it.
QString replaced(QString text, const Replacements& replacements) {
    for (const auto& [from, to] : replacements) {
        if (!text.contains(from))
            qFatal("the README no longer holds \"%s\"", qPrintable(from));
        text.replace(from, to);
    }
    return text;
}

QString runShell(const QString& script, const QStringList& environment = {}) {
    QProcess shell;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& pair : environment)
        env.insert(pair.section('=', 0, 0), pair.section('=', 1));
    shell.setProcessEnvironment(env);
    shell.setProcessChannelMode(QProcess::MergedChannels);
    shell.start(QStringLiteral("sh"), {QStringLiteral("-e"), QStringLiteral("-c"), script});
    if (!shell.waitForFinished(300000) || shell.exitCode() != 0)
        qFatal("the README's commands failed:\n%s\n%s", qPrintable(script),
               shell.readAll().constData());
    return QString::fromUtf8(shell.readAll());
}

// The README's office set-up, run once on the test server with the fewest changes a
// private cluster on loopback needs: the office's addresses become loopback ones,
// Debian's cluster "15 main" becomes the test server's folder, and its restart the
// test server's own. The database "pelmar" and the roles are the README's. A desk
// folder then holds the README's Pelmar.ini, its certificate copied as the README
// copies it, into a home of its own that PGSSLROOTCERT points at (the desk user's
// ~/.postgresql/root.crt).
struct Office {
    QTemporaryDir desk;
    QString folder() const { return desk.filePath("program"); }
    QString rootCert() const { return desk.filePath("home/.postgresql/root.crt"); }
    // The desk's Pelmar.ini as the README gives it, the server named as `host`.
    void writeDeskSetting(const QString& host) const {
        ::writeSetting(folder(), replaced(readmeBlocks("office-desk").at(1),
                                          {{"host=192.168.1.10", "host=" + host}})
                                     .toUtf8());
    }
};

const Office& office() {
    static std::unique_ptr<Office> made;
    if (made)
        return *made;
    made = std::make_unique<Office>();
    TestServer& server = TestServer::instance();
    // Debian's cluster has this superuser; the README's first commands run as it.
    server.exec("postgres", "CREATE ROLE postgres SUPERUSER LOGIN");
    const QString data = server.dataDir();
    const QStringList environment = {
        "PGHOST=127.0.0.1", "PGPORT=" + QString::number(server.port()),
        "PATH=" + server.binDir() + ":" + qEnvironmentVariable("PATH")};
    runShell(replaced(readmeBlocks("office-server").at(0),
                      {{"apt-get install -y postgresql", ": installed already"},
                       {"pg_conftool 15 main ", "pg_conftool " + data + "/postgresql.conf "},
                       {"/etc/postgresql/15/main/", data + "/"},
                       {"pg_ctlcluster 15 main restart", server.restartCommand()},
                       {"192.168.1.0/24", "127.0.0.1/32"},
                       {"192.168.1.10", "127.0.0.1"},
                       {"/usr/bin/pelmar-newdb", PELMAR_BIN_DIR "/pelmar-newdb"}}),
             environment);
    QDir().mkpath(made->folder());
    const QString home = made->desk.filePath("home");
    runShell(
        replaced(readmeBlocks("office-desk").at(0), {{"scp admin@192.168.1.10:", "cp "},
                                                     {"/etc/postgresql/15/main/", data + "/"},
                                                     {"~/.postgresql", home + "/.postgresql"}}));
    made->writeDeskSetting("127.0.0.1 port=" + QString::number(server.port()));
    return *made;
}

QStringList workbookColumn(const QString& path, int column) {
    QProcess python;
    python.start(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import sys, xlrd\n"
                        "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                        "print('\\n'.join(str(s.cell_value(r, %1)) for r in range(s.nrows)))")
             .arg(column),
         path});
    python.waitForFinished(60000);
    if (python.exitCode() != 0)
        qWarning("%s", python.readAllStandardError().constData());
    return QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// An operator's action on the server, and its desk made ready for it: the details
// window of a listing, the street editor with a new entry typed, or the bare frame.
enum Action { Submit, StreetUpdate, Export, OpenEntry };

class Desk {
public:
    Desk(const TestFolder& folder, Action action) : folder_(folder), action_(action) {
        if (action == StreetUpdate) {
            lookup_ = std::make_unique<LookupSession>(folder, "mStreet", "Street");
            lookup_->type("lane");
            return;
        }
        entry_ = std::make_unique<EntrySession>(folder);
        if (action == Submit) {
            entry_->openEntry();
            messages().answer({Answer::Yes, Answer::Yes});
            entry_->passPart1({}, {}, {});
            entry_->passPart2(QStringList(9, QString()));
            entry_->typeInto("Part3", "Text1(0)", "kept");
        }
    }
    ScriptedMessages& messages() { return lookup_ ? lookup_->messages() : entry_->messages(); }

    void run() {
        messages().clear();
        switch (action_) {
            case Submit:
                messages().answer({Answer::Yes, Answer::Yes});
                entry_->click("Part3", "Command1");
                break;
            case StreetUpdate:
                lookup_->click(Update);
                break;
            case Export:
                entry_->app().choose("nExport");
                break;
            case OpenEntry:
                entry_->openEntry();
                break;
        }
    }
    // Whether the action went through and the operator was told nothing else.
    bool done() {
        const QString told = messages().shown().isEmpty() ? QString() : messages().last().text;
        switch (action_) {
            case Submit:
                return told == "Rcord Successfully Inserted" &&
                       folder_.column("SELECT count(*) FROM Data") == QStringList{"1"};
            case StreetUpdate:
                return told == "Rcord Successfully Inserted" &&
                       folder_.column("Select * From Street") == QStringList{"LANE"};
            case Export:
                return told.isEmpty() && QFile::exists(folder_.file("Data.xls"));
            case OpenEntry:
                return told.isEmpty() && entry_->isOpen("Part1");
        }
        return false;
    }
    // What the operator typed, still in its window.
    QString typed() const {
        if (lookup_)
            return lookup_->text1()->text();
        return action_ == Submit ? entry_->text("Part3", "Text1(0)") : QString();
    }
    bool toldOfFailure() {
        for (const shell::Message& message : messages().shown()) {
            if (message.icon == Icon::Critical)
                return true;
        }
        return false;
    }

private:
    const TestFolder& folder_;
    Action action_;
    std::unique_ptr<EntrySession> entry_;
    std::unique_ptr<LookupSession> lookup_;
};

}  // namespace

class TestServerMode : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void setting_data();
    void setting();
    void password_data();
    void password();
    void quotesWithBackslashesOff();
    void concurrentSubmits();
    void lookupRace();
    void serverGoesAway();
    void disturbedServer_data();
    void disturbedServer();
    void lockHeldByAnotherDesk();
    void exportSnapshot();
    void exportMatchesFile();
    void abandonedRead();
    void columnsInAnotherOrder();
    void newdbServer_data();
    void newdbServer();
    void officeSetUp();
    void untrustedServer_data();
    void untrustedServer();
};

void TestServerMode::setting_data() {
    // %1: the test folder's server text, %2 the same as a URI, %3 with two hosts,
    // %4 an empty database; "dir": a folder in the file's place.
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("engine");  // "file", "server" or the start of the failure's text
    QTest::newRow("no key") << "[Database]\nOther=1\n"
                            << "file";
    QTest::newRow("empty value") << "[Database]\nServer=\n"
                                 << "file";
    QTest::newRow("key=value") << "[Database]\nServer=%1\n"
                               << "server";
    QTest::newRow("URI") << "[Database]\nServer=\"%2\"\n"
                         << "server";
    QTest::newRow("two hosts, unquoted") << "[Database]\nServer=%3\n"
                                         << "server";
    // Read as written on its line, not as a settings reader would change it.
    QTest::newRow("; # \\ quotes and commas")
        << "[Database]\n; a comment line\nServer=%1 application_name='a;b #c\\\\d,e \"q\"'\n"
        << "server";
    QTest::newRow("unparsable") << "[Database]\nServer=host 127.0.0.1\n"
                                << "The server setting cannot be read";
    QTest::newRow("unparsable, with a password")
        << "[Database]\nServer=\"postgresql://u:pa%zzsecret@127.0.0.1/x\"\n"
        << "The server setting cannot be read";
    QTest::newRow("database without the tables") << "[Database]\nServer=%4\n"
                                                 << "The server 127.0.0.1, database";
    QTest::newRow("unreadable") << "dir"
                                << "The settings file";
    QTest::newRow("unreachable") << "[Database]\nServer=host=127.0.0.1 port=1 dbname=x\n"
                                 << "The database server 127.0.0.1, database x failed";
}

void TestServerMode::setting() {
    QFETCH(QString, content);
    QFETCH(QString, engine);
    TestFolder folder;
    const QString uri =
        QStringLiteral("postgresql://pelmar@127.0.0.1:%1/%2")
            .arg(folder.server().section("port=", 1).section(' ', 0, 0), databaseOf(folder));
    if (content == "dir") {
        QFile::remove(folder.file("Pelmar.ini"));
        QDir(folder.path()).mkdir("Pelmar.ini");
    } else {
        writeSetting(
            folder.path(),
            QString(content)
                .replace("%1", folder.server())
                .replace("%2", uri)
                .replace("%4", TestServer::instance().newDatabase())
                .replace(
                    "%3",
                    QString(folder.server()).replace("host=127.0.0.1", "host=127.0.0.1,127.0.0.1"))
                .toUtf8());
    }
    if (engine == "file")
        db::schema::createDatabase(folder.dbPath(), false);
    ScriptedMessages messages;
    const int status =
        engine.startsWith(QLatin1Char('T')) ? pelmar::run(folder.path(), scriptedMessages()) : -1;
    if (status >= 0) {
        // A start-up failure: its message, a non-zero status, nothing created.
        QCOMPARE(status, 1);
        QVERIFY2(messages.last().text.startsWith(engine), qPrintable(messages.last().text));
        QVERIFY(!messages.last().text.contains("secret"));
        QCOMPARE(messages.last().icon, Icon::Critical);
        QVERIFY(!QFile::exists(folder.dbPath()));
        return;
    }
    QCOMPARE(shell::Desk::startUp(folder.path(), scriptedMessages())->store().isServer(),
             engine == "server");
}

void TestServerMode::password_data() {
    QTest::addColumn<Answers>("answers");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QList<bool>>("refusals");  // one for each time the box was shown
    const std::optional<QString> none;
    QTest::newRow("right") << Answers{"secret"} << true << QList<bool>{false};
    QTest::newRow("wrong, then right")
        << Answers{"wr0ng-Pa55", "secret"} << true << QList<bool>{false, true};
    QTest::newRow("wrong three times")
        << Answers{"wr0ng-Pa55"} << false << QList<bool>{false, true, true};
    QTest::newRow("cancelled") << Answers{none} << false << QList<bool>{false};
    QTest::newRow("wrong, then cancelled")
        << Answers{"wr0ng-Pa55", none} << false << QList<bool>{false, true};
}

void TestServerMode::password() {
    QFETCH(Answers, answers);
    QFETCH(bool, opens);
    QFETCH(QList<bool>, refusals);
    TestFolder folder;
    const QString conninfo =
        TestServer::instance().conninfo(databaseOf(folder), TestServer::kPasswordRole);
    writeServerSetting(folder.path(), conninfo);
    ScriptedPassword prompt(answers);
    ScriptedMessages messages;
    if (opens) {
        QVERIFY(shell::Desk::startUp(folder.path(), scriptedMessages())->store().isServer());
    } else {
        QCOMPARE(pelmar::run(folder.path(), scriptedMessages()), 1);
        QVERIFY2(messages.last().text.contains("password"), qPrintable(messages.last().text));
        QVERIFY(!messages.last().text.contains("wr0ng"));
    }
    QCOMPARE(prompt.refusals, refusals);
    // Nothing of it is written to the program's folder.
    for (const QString& name : QDir(folder.path()).entryList(QDir::Files)) {
        QFile file(folder.file(name));
        file.open(QIODevice::ReadOnly);
        const QByteArray content = file.readAll();
        QVERIFY(!content.contains("secret") && !content.contains("wr0ng"));
    }
}

void TestServerMode::quotesWithBackslashesOff() {
    TestFolder folder;
    TestServer::instance().exec("postgres", "ALTER DATABASE " + databaseOf(folder) +
                                                " SET standard_conforming_strings = off");
    const QStringList values = {"C:\\NEW\\", "O'BRIEN \\' x", "'); DROP TABLE Data; --"};
    const std::unique_ptr<shell::Desk> desk =
        shell::Desk::startUp(folder.path(), scriptedMessages());
    for (const QString& value : values) {
        db::Listing record;
        record[db::Column::UnitNo] = value;
        entry::insertListing(record, desk->store(), folder.path());
    }
    const QStringList stored = folder.column("SELECT UnitNo FROM Data ORDER BY pelmar_seq");
    QCOMPARE(stored, values);
}

void TestServerMode::concurrentSubmits() {
    // Four desks at once, each submitting its listings, one of them twice (its
    // answer lost): every listing stored exactly once.
    TestFolder folder;
    constexpr int kDesks = 4, kEach = 40;
    std::vector<std::thread> desks;
    std::atomic<int> failures = 0;
    for (int desk = 0; desk < kDesks; ++desk) {
        desks.emplace_back([&, desk] {
            try {
                const std::unique_ptr<db::Store> connection =
                    db::Store::openServer(folder.server(), {});
                for (int n = 0; n < kEach; ++n) {
                    const QString token = QUuid::createUuid().toString();
                    const QString value = QStringLiteral("%1-%2").arg(desk).arg(n);
                    storeListing(*connection, value, token);
                    if (n % 10 == 0)
                        storeListing(*connection, value, token);
                }
            } catch (const db::DbError&) {
                ++failures;
            }
        });
    }
    for (std::thread& desk : desks)
        desk.join();
    QCOMPARE(failures.load(), 0);
    const QString all = QString::number(kDesks * kEach);
    QCOMPARE(folder.rows("SELECT count(*), count(DISTINCT UnitNo) FROM Data"),
             QList<QStringList>{QStringList({all, all})});
}

void TestServerMode::lookupRace() {
    // Another desk stores LANE and commits only while this editor is already adding
    // it: the editor's test and insert wait for it and find the entry.
    TestFolder folder;
    LookupSession session(folder, "mStreet", "Street");
    db::Connection other;
    other.openServer(folder.server());
    other.execute("BEGIN");
    other.execute("insert into Street values ('LANE')");
    std::thread commit([&] {
        QThread::msleep(300);
        other.execute("COMMIT");
    });
    session.type("lane");
    session.click(Update);
    commit.join();
    QCOMPARE(folder.column("Select * From Street;"), QStringList{"LANE"});
    QCOMPARE(session.messages().last().text, "Rcord Successfully Updated");
}

void TestServerMode::serverGoesAway() {
    TestFolder folder;
    LookupSession session(folder, "nState", "State");
    session.type("vic");
    TestServer::instance().stop();
    session.click(Update);
    const shell::Message failed = session.messages().last();
    TestServer::instance().start();
    QCOMPARE(failed.icon, Icon::Critical);
    QVERIFY2(failed.text.contains("server 127.0.0.1, database " + databaseOf(folder)),
             qPrintable(failed.text));
    QVERIFY(session.isOpen());
    QCOMPARE(session.text1()->text(), "VIC");
    // The server back, the same action goes through without a restart.
    session.click(Update);
    QCOMPARE(session.messages().last().text, "Rcord Successfully Inserted");
    QCOMPARE(folder.column("Select * from State;"), QStringList{"VIC"});

    // A submit whose row was committed but whose answer was lost: made again, the
    // listing is stored once, with the values of the last submit.
    db::Listing record;
    record.token = QUuid::createUuid().toString();
    storeListing(*db::Store::openServer(folder.server(), {}), "first", record.token);
    record[db::Column::ListingState] = "again";
    entry::insertListing(record, session.app().store(), folder.path());
    QCOMPARE(folder.column("SELECT * FROM Data"), QStringList{"again"});
    QVERIFY(record.token.isEmpty());
}

void TestServerMode::disturbedServer_data() {
    QTest::addColumn<int>("action");
    QTest::addColumn<bool>("stall");  // else: the server restarted under the open windows
    QTest::addColumn<QString>("typed");
    QTest::newRow("stall, Subnmit") << int(Submit) << true << "kept";
    QTest::newRow("stall, street Update") << int(StreetUpdate) << true << "LANE";
    QTest::newRow("stall in the export's read") << int(Export) << true << "";
    QTest::newRow("restart, Subnmit") << int(Submit) << false << "kept";
    QTest::newRow("restart, street Update") << int(StreetUpdate) << false << "LANE";
    QTest::newRow("restart, Data Entry") << int(OpenEntry) << false << "";
}

void TestServerMode::disturbedServer() {
    // A stall shows the wait box, whose Cancel gives up the action quietly with the
    // typing kept, and the same action goes through once the server answers again.
    // After a restart the first try goes through.
    QFETCH(int, action);
    QFETCH(bool, stall);
    QFETCH(QString, typed);
    TestFolder folder;
    TestProxy proxy(folder.server());
    writeServerSetting(folder.path(), proxy.conninfo());
    if (action == Export)
        folder.exec("insert into Data (UnitNo) select g::text from generate_series(1, 20000) g");
    Desk desk(folder, Action(action));
    if (stall) {
        // The export stalls once its rows have begun to come.
        if (action == Export)
            proxy.holdAfter(64 * 1024);
        else
            proxy.setMode(TestProxy::Hold);
        const CancelWhenWaiting operatorCancels;
        desk.run();
        QVERIFY(operatorCancels.cancelled());
        QVERIFY(!desk.toldOfFailure());
        QCOMPARE(desk.typed(), typed);
        QVERIFY(!QFile::exists(folder.file("Data.xls")));
        proxy.setMode(TestProxy::Pass);
    } else {
        TestServer::instance().stop();
        TestServer::instance().start();
    }
    desk.run();
    QVERIFY2(desk.done(), qPrintable(desk.messages().texts().join(" | ")));
}

void TestServerMode::lockHeldByAnotherDesk() {
    // Another program holds the street table's lock in a transaction it keeps open:
    // the editor's Update ends within the lock bound with the program's own words,
    // the typing kept, and goes through once the lock is gone.
    TestFolder folder;
    LookupSession session(folder, "mStreet", "Street");
    PGconn* other = PQconnectdb(folder.server().toUtf8().constData());
    PQclear(PQexec(other, "BEGIN"));
    PQclear(PQexec(other, "LOCK TABLE Street IN SHARE ROW EXCLUSIVE MODE"));
    session.type("lane");
    session.click(Update);
    const shell::Message refused = session.messages().last();
    PQclear(PQexec(other, "ROLLBACK"));
    QVERIFY2(refused.text.startsWith("Another desk or program is using this table"),
             qPrintable(refused.text));
    QCOMPARE(session.text1()->text(), "LANE");
    session.click(Update);
    PQfinish(other);
    QCOMPARE(session.messages().last().text, "Rcord Successfully Inserted");
}

void TestServerMode::exportSnapshot() {
    // Another desk keeps storing numbered listings while the export runs: the
    // workbook holds a gapless prefix, in stored order, each row whole.
    TestFolder folder;
    std::atomic<bool> done = false;
    std::atomic<int> stored = 0;
    std::thread desk([&] {
        const std::unique_ptr<db::Store> other = db::Store::openServer(folder.server(), {});
        for (int n = 0; !done || n < 500; ++n) {
            storeListing(*other, QString::number(n), QUuid::createUuid().toString());
            stored = n + 1;
        }
    });
    while (stored < 300)
        QThread::msleep(5);
    const std::unique_ptr<shell::Desk> program =
        shell::Desk::startUp(folder.path(), scriptedMessages());
    const QString workbook = folder.file("Data.xls");
    const int before = stored;
    exporter::exportTable(program->store().exportReader(), workbook);
    done = true;
    desk.join();
    const QStringList units = workbookColumn(workbook, 3);
    const QStringList last = workbookColumn(workbook, 75);
    QVERIFY(!units.isEmpty());
    QCOMPARE(units.first(), "UnitNo");
    QVERIFY(units.size() - 1 >= before);
    for (int row = 1; row < units.size(); ++row) {
        QCOMPARE(units.at(row).toDouble(), double(row - 1));
        QCOMPARE(last.at(row), units.at(row));
    }
}

void TestServerMode::exportMatchesFile() {
    // The same rows from the server and from a file give the same workbook.
    TestFolder folder;
    const QStringList statements = {
        "insert into Data (ListingState, UnitNo, AdditionalDetails) values ('NSW', '7', "
        "'A\tB\\C\nD')",
        "insert into Data (ListingState, PriceFrom) values ('VIC', '€ 120000')",
        "insert into Data (ListingState) values ('')",
        "insert into Data (UnitNo, AdditionalDetails, PriceFrom) values ('ends\\', '\\x41\r', "
        "'\\N')"};
    for (const QString& statement : statements)
        folder.exec(statement);
    const QString file = folder.file("file.mdb");
    db::schema::createDatabase(file, false);
    db::Connection embedded;
    embedded.openFile(file);
    for (const QString& statement : statements)
        embedded.execute(statement);
    embedded.close();
    db::Connection server;
    server.openServer(folder.server());
    exporter::exportTable(server.tableReader(), folder.file("server.xls"));
    exporter::exportTable(file, folder.file("file.xls"));
    QFile a(folder.file("server.xls")), b(folder.file("file.xls"));
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    QVERIFY(a.readAll() == b.readAll());
}

void TestServerMode::abandonedRead() {
    // A read given up after its first row, as by a cancelled export, is stopped on
    // the server and leaves the session free for the next statement.
    TestFolder folder;
    folder.exec("insert into Data (UnitNo) select g::text from generate_series(1, 100000) g");
    db::Connection server;
    server.openServer(folder.server());
    {
        const std::unique_ptr<db::TableReader> reader = server.tableReader();
        reader->openTable("Data");
        QVERIFY(reader->next());
    }
    QCOMPARE(server.select("Select count(*) From Data").value(0), QStringList{"100000"});
}

void TestServerMode::columnsInAnotherOrder() {
    // Rows are inserted by position: a table with its columns in another order is
    // refused, though the program's own "Select *", which names them, would read it.
    TestFolder folder;
    folder.exec("DROP TABLE State");
    folder.exec("CREATE TABLE State (pelmar_seq BIGINT GENERATED ALWAYS AS IDENTITY, State TEXT)");
    db::Connection server;
    server.openServer(folder.server());
    QString refusal;
    try {
        db::schema::checkTables(server);
    } catch (const db::DbError& error) {
        refusal = error.text();
    }
    QVERIFY2(refusal.contains("the columns of the table State are not in the program's order"),
             qPrintable(refusal));
}

void TestServerMode::newdbServer_data() {
    QTest::addColumn<QString>("existing");  // a table already there, or none
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("owner");  // made by the database's owner, who may add pg_trgm
    QTest::newRow("empty database") << "" << 0 << true;
    QTest::newRow("State there") << "State" << 1 << true;
    QTest::newRow("data there, any case") << "DATA" << 1 << true;
    // Another role may make tables but no extension: all is made but the search's index.
    QTest::newRow("no right to add pg_trgm") << "" << 0 << false;
}

void TestServerMode::newdbServer() {
    QFETCH(QString, existing);
    QFETCH(int, status);
    QFETCH(bool, owner);
    TestServer& server = TestServer::instance();
    QString conninfo = server.newDatabase();
    const QString database = conninfo.section("dbname=", 1).section(' ', 0, 0);
    if (!existing.isEmpty())
        server.exec(database, "CREATE TABLE " + existing + " (mine TEXT)");
    if (!owner) {
        const QString role = database + QStringLiteral("_maker");
        server.exec(database, QStringLiteral("CREATE ROLE %1 LOGIN; GRANT CREATE, USAGE ON "
                                             "SCHEMA public TO %1")
                                  .arg(role));
        conninfo = server.conninfo(database, role);
    }
    QProcess tool;
    tool.start(QStringLiteral(PELMAR_BIN_DIR "/pelmar-newdb"), {"--samples", "--server", conninfo});
    QVERIFY(tool.waitForFinished(60000));
    QCOMPARE(tool.exitCode(), status);
    db::Connection connection;
    connection.openServer(conninfo);
    QStringList tables;
    for (const QStringList& row :
         connection.select("SELECT table_name FROM information_schema.tables "
                           "WHERE table_schema = 'public' ORDER BY 1"))
        tables.append(row.value(0));
    if (status == 0) {
        QCOMPARE(tables,
                 QStringList({"corrections", "data", "proptype", "pubname", "state", "street"}));
        QCOMPARE(
            connection
                .select("SELECT count(*) FROM pg_indexes WHERE indexname = 'listingssearchfolded'")
                .value(0),
            QStringList{owner ? "1" : "0"});
        QCOMPARE(tool.readAllStandardError().contains("pg_trgm"), !owner);
    } else {
        QCOMPARE(tables, QStringList{existing.toLower()});
        QVERIFY(tool.readAllStandardError().contains("already has the table"));
    }
}

void TestServerMode::officeSetUp() {
    // The README's set-up as written, then a desk with the operator's role and TLS
    // that checks the server's certificate: it stores a listing through the program's
    // insert path, once however often its submit is made, and may do nothing more.
    const Office& set = office();
    qputenv("PGSSLROOTCERT", set.rootCert().toUtf8());
    const std::unique_ptr<shell::Desk> desk =
        shell::Desk::startUp(set.folder(), scriptedMessages());
    db::Store& store = desk->store();
    db::Listing record = db::Listing::fromValues(QStringList(db::kColumnCount, "office"));
    const QString token = QUuid::createUuid().toString();
    for (const char* unit : {"first", "again"}) {
        db::Listing submit = record;
        submit[db::Column::UnitNo] = unit;
        submit.token = token;
        entry::insertListing(submit, store, set.folder());
    }
    QVERIFY(store.isListingStored(token));
    QVERIFY(!store.isListingStored(QUuid::createUuid().toString()));
    QCOMPARE(store.identities({}).size(), 1);
    QCOMPARE(store.newest(1).value(0).values.value(3), "again");
    // What the desk's role may do beyond the program's operations: nothing.
    db::Connection desk_role;
    desk_role.openServer(*shell::serverSetting(set.folder()));
    const QStringList refused = {
        "UPDATE data SET UnitNo = 'x'",
        "DELETE FROM data",
        "INSERT INTO data (UnitNo) VALUES ('x')",
        "SELECT pelmar_token FROM data",
        "LOCK TABLE data IN ACCESS EXCLUSIVE MODE",
        "LOCK TABLE data IN ROW EXCLUSIVE MODE",
    };
    for (const QString& statement : refused) {
        QString refusal;
        desk_role.execute("BEGIN");
        try {
            desk_role.execute(statement);
        } catch (const db::DbError& error) {
            refusal = error.text();
        }
        desk_role.execute("ROLLBACK");
        QVERIFY2(refusal.contains("permission denied"), qPrintable(statement + ": " + refusal));
    }
    // The lookup editors' lock stays allowed.
    desk_role.withTableLock("Street", [] {});
    qunsetenv("PGSSLROOTCERT");
}

void TestServerMode::untrustedServer_data() {
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("rootCert");  // "other": a certificate of another server
    QTest::newRow("another server's certificate") << "127.0.0.1"
                                                  << "other";
    QTest::newRow("a name it was not made for") << "localhost"
                                                << "";
    QTest::newRow("no certificate on the desk") << "127.0.0.1"
                                                << "missing";
}

void TestServerMode::untrustedServer() {
    QFETCH(QString, host);
    QFETCH(QString, rootCert);
    const Office& set = office();
    QTemporaryDir dir;
    QString cert = set.rootCert();
    if (rootCert == "other") {
        cert = dir.filePath("other.crt");
        runShell(
            "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
            "-addext subjectAltName=IP:127.0.0.1 -keyout " +
            dir.filePath("other.key") + " -out " + cert + " 2>&1");
    } else if (rootCert == "missing") {
        cert = dir.filePath("root.crt");
    }
    qputenv("PGSSLROOTCERT", cert.toUtf8());
    set.writeDeskSetting(host + " port=" + QString::number(TestServer::instance().port()));
    ScriptedPassword prompt({QStringLiteral("never")});
    ScriptedMessages messages;
    const int status = pelmar::run(set.folder(), scriptedMessages());
    set.writeDeskSetting("127.0.0.1 port=" + QString::number(TestServer::instance().port()));
    qunsetenv("PGSSLROOTCERT");
    QCOMPARE(status, 1);
    QVERIFY2(messages.last().text.startsWith("The server " + host +
                                             ", database pelmar did not "
                                             "prove that it is the office's server, so nothing "
                                             "was sent"),
             qPrintable(messages.last().text));
    QVERIFY(messages.last().text.contains("The database library said: "));
    QVERIFY(prompt.refusals.isEmpty());
}

QTEST_MAIN(TestServerMode)
#include "test_server.moc"
