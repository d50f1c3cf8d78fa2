// Reports sent to the report address as the component wires it: to a real envelope receiver
// (the collector protocol's development receiver), to our loopback server for the exact bytes,
// for rate limits and for failures.

#include "delivery/collectorevent.h"
#include "delivery/outboxworker.h"

#include "platform/gzip.h"
#include "platform/tests/support/golden.h"
#include "platform/tests/support/loopbackhttp.h"
#include "platform/tests/support/testpeer.h"
#include "trapwell/tests/support/component.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest/QTest>

using trapwell::delivery::CollectorEvent;
using trapwell::delivery::Outbox;

namespace {

QJsonObject parsed(const QByteArray& json) {
    return QJsonDocument::fromJson(json).object();
}

// The envelope's lines as indented JSON, with what differs per run or machine masked: the
// event's id, the times, the event's length and the system's figures.
QByteArray comparable(const QByteArray& envelope) {
    static const QRegularExpression varying(
        R"x(("(event_id|sent_at|timestamp|length|Version|Build|Service Pack|CPU|[\w ]+ Memory)":))x"
        R"x(("[^"]*"|[\d.]+))x");
    QByteArray out;
    for (const QByteArray& line : envelope.trimmed().split('\n'))
        out +=
            QJsonDocument::fromJson(QString::fromUtf8(line).replace(varying, R"x(\1"@")x").toUtf8())
                .toJson();
    return out;
}

// A handler as hosts get it, with the component's real ports, on a failing procedure.
class CollectorTest : public testing::Test {
protected:
    void SetUp() override { handler.setDestination(temp.path()); }
    void fail() {
        handler.Push(QStringLiteral("Main"));
        handler.Push(QStringLiteral("Timer1_Timer"));
        handler.Pop();
        handler.Push(QStringLiteral("Timer1_Timer"));
        handler.Pop();
        handler.Push(QStringLiteral("Module.Load"));
        handler.AddParam(QStringLiteral("Index"), QStringLiteral("Integer"), 25);
        handler.HandleError(QStringLiteral("File not found"), 53, 40);
    }
    QByteArray dsnFor(quint16 port) const {
        return "http://public@127.0.0.1:" + QByteArray::number(port) + "/42";
    }
    Outbox outbox;
    QTemporaryDir temp;
    platform::LoopbackHttp server;
    trapwell::ErrHandler handler = componentHandler();
};

QJsonArray framesOf(const QJsonObject& event) {
    return event["exception"]["values"][0]["stacktrace"]["frames"].toArray();
}

} // namespace

TEST(CollectorAddress, DsnGivesTheEnvelopeEndpointAndKeyAndPlainUrlsAreNoDsn) {
    const auto dsn = CollectorEvent::parseDsn(QStringLiteral("https://abc123@o1.example.org/42"));
    ASSERT_TRUE(dsn);
    EXPECT_EQ(dsn->publicKey, "abc123");
    EXPECT_EQ(dsn->envelopeUrl, "https://o1.example.org/api/42/envelope/");
    const auto pathed =
        CollectorEvent::parseDsn(QStringLiteral("http://k:old@127.0.0.1:9000/sub/path/7"));
    ASSERT_TRUE(pathed);
    EXPECT_EQ(pathed->envelopeUrl, "http://127.0.0.1:9000/sub/path/api/7/envelope/");
    EXPECT_FALSE(CollectorEvent::parseDsn(QStringLiteral("https://example.org/reports")));
    EXPECT_FALSE(CollectorEvent::parseDsn(QStringLiteral("https://k@example.org")));
}

TEST(CollectorEventSize, BreadcrumbsGoFirstThenTextsYetTheErrorFrameStays) {
    // A 200-procedure report with a trail far beyond the bound.
    trapwell::core::CollectorReport big;
    big.time = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < 200; ++i)
        big.stack << QStringLiteral("Module.Procedure%1").arg(i);
    for (int i = 0; i < 100; ++i)
        big.breadcrumbs.push_back({QString(4000, QChar(u'a' + i % 26)), 1000 + i, 1});
    const QByteArray json = CollectorEvent::boundedEvent(big, "e1", 100 * 1024);
    ASSERT_LE(json.size(), 100 * 1024);
    const QJsonObject event = parsed(json);
    EXPECT_EQ(framesOf(event).size(), 200); // the stack fitted once the trail was cut
    const QJsonArray crumbs = event["breadcrumbs"]["values"].toArray();
    EXPECT_LT(crumbs.size(), 100);
    EXPECT_GT(crumbs.size(), 0);
    EXPECT_EQ(crumbs.last()["timestamp"].toDouble(), 1.099); // the newest stay

    // A bound too small for every frame keeps the innermost one, where the error was.
    const QJsonObject tiny = parsed(CollectorEvent::boundedEvent(big, "e1", 2000));
    const QJsonArray kept = framesOf(tiny);
    ASSERT_FALSE(kept.isEmpty());
    EXPECT_LT(kept.size(), 200);
    EXPECT_EQ(kept.last()["function"].toString(), "Module.Procedure199");
    EXPECT_TRUE(tiny["breadcrumbs"].isUndefined());
}

TEST_F(CollectorTest, DsnSendsOneCompressedEnvelopeWithTheWholeEvent) {
    ASSERT_TRUE(server.listen());
    handler.setReportUrl(QString::fromLatin1(dsnFor(server.port())));
    fail();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests.size() == 1; }, 30000))
        << server.requests.size();

    const auto& request = server.requests.first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/api/42/envelope/");
    EXPECT_EQ(request.headers.value("content-encoding"), "gzip");
    EXPECT_EQ(request.headers.value("content-type"), "application/x-sentry-envelope");
    EXPECT_TRUE(request.headers.value("x-sentry-auth").contains("sentry_key=public"));

    const QByteArray envelope = platform::gzipDecompress(request.body);
    EXPECT_GOLDEN(comparable(envelope), "envelope.json",
                  {{"@PORT@", QByteArray::number(server.port())}});
    const QList<QByteArray> lines = envelope.split('\n'); // header, item header, event
    ASSERT_GE(lines.size(), 3);
    const QJsonValue id = parsed(lines[2])["event_id"];
    EXPECT_EQ(id.toString().size(), 32);
    EXPECT_EQ(parsed(lines[0])["event_id"], id);
    EXPECT_EQ(parsed(lines[1])["length"].toInteger(), lines[2].size());
}

TEST_F(CollectorTest, PlainUrlGetsTheFourSectionsAsJson) {
    ASSERT_TRUE(server.listen());
    handler.setReportUrl(QString::fromLatin1(server.url("/reports?app=veltrano")));
    fail();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests.size() == 1; }, 30000))
        << server.requests.size();
    const auto& request = server.requests.first();
    EXPECT_EQ(request.target, "/reports?app=veltrano");
    EXPECT_EQ(request.headers.value("content-type"), "application/json");
    EXPECT_EQ(parsed(request.body), QJsonObject({{"ErrDetail", handler.ErrorLogDisplay()},
                                                 {"AppInfo", handler.AppLogDisplay()},
                                                 {"SysInfo", handler.SysLogDisplay()},
                                                 {"DBInfo", handler.DbLogDisplay()}}));
}

// That the next report then waits unasked is the worker's (outbox_test.cpp), as is a
// report kept while the server is down.
TEST_F(CollectorTest, AFailedReportWaitsInTheOutboxOnlyWhenItIsOn) {
    ASSERT_TRUE(server.listen());
    handler.setReportUrl(QString::fromLatin1(dsnFor(server.port())));
    // Dropped, and the next still goes: a server error is no rate limit.
    server.script({503, {}, "down"});
    fail();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests.size() == 1; }, 30000))
        << server.requests.size();
    fail();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests.size() == 2; }, 30000))
        << server.requests.size();
    EXPECT_TRUE(outbox.pending().isEmpty());

    server.script({429, {"Retry-After: 3600"}, "slow down"});
    handler.setOutbox(true);
    fail();
    ASSERT_TRUE(QTest::qWaitFor([&] { return outbox.pending().size() == 1; }, 30000))
        << outbox.pending().size();
    const auto kept = Outbox::read(outbox.pending().first());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->target, server.url("/api/42/envelope/"));
    EXPECT_TRUE(platform::gzipDecompress(kept->body).contains("\"value\":\"File not found\""));
    for (const QString& path : outbox.pending())
        QFile::remove(path);
}

TEST_F(CollectorTest, CollectorsOwnReceiverParsesTheEvent) {
    const QString program = QStringLiteral(SPOTLIGHT_DIR "/node_modules/.bin/spotlight");
    if (!QFileInfo::exists(program))
        GTEST_SKIP() << "the collector's receiver is not in " SPOTLIGHT_DIR " (./test installs it "
                        "with scripts/install-spotlight.sh, which needs npm)";
    // It prints each error event it parsed as one JSON line.
    TestPeer receiver(program, {"tail", "errors", "--format", "json", "--port", "0"},
                      QStringLiteral("listening on (\\d+)"), QProcess::StandardError);
    ASSERT_NE(receiver.port(), 0) << receiver.errors().data();
    const auto firstEvent = [&] {
        const QByteArray printed = receiver.printed();
        return parsed(printed.mid(printed.indexOf('{')).split('\n').first());
    };

    QObject app;
    app.setProperty("ProductName", QStringLiteral("Veltrano"));
    app.setProperty("Major", 1);
    app.setProperty("Minor", 4);
    app.setProperty("Revision", 2);
    handler.setAppObject(&app);
    handler.setReportUrl(QString::fromLatin1(dsnFor(receiver.port())));
    fail();
    // The receiver starts slowly on a loaded machine.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !firstEvent().isEmpty(); }, 90000));

    const QJsonObject event = firstEvent();
    SCOPED_TRACE(QJsonDocument(event).toJson().toStdString());
    EXPECT_EQ(event["type"], "error");
    EXPECT_EQ(event["exception_type"], "Error 53");
    EXPECT_EQ(event["exception_value"], "File not found");
    // The receiver names the first frame of the application; the protocol lists frames
    // outermost first.
    EXPECT_EQ(event["function"], "Main");
    EXPECT_EQ(event["release"], "Veltrano@1.4.2");
    EXPECT_EQ(event["platform"], "native");
}
