// Reports sent to the report address as the component wires it: to a real envelope receiver
// (the collector protocol's development sidecar), to our loopback server for the exact bytes,
// for rate limits and for failures.

#include "delivery/collectorevent.h"
#include "delivery/outboxworker.h"

#include "platform/gzip.h"
#include "platform/tests/support/loopbackhttp.h"
#include "trapwell/tests/support/component.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest/QTest>

using trapwell::delivery::CollectorEvent;
using trapwell::delivery::Outbox;

namespace {

QJsonObject parsed(const QByteArray& json) {
    return QJsonDocument::fromJson(json).object();
}

// The envelope's three lines: header, item header, event.
struct Envelope {
    QJsonObject header, item, event;
    qsizetype eventBytes = -1;
};
Envelope unpack(const QByteArray& gzipBody) {
    const QList<QByteArray> lines = platform::gzipDecompress(gzipBody).split('\n');
    Envelope e;
    if (lines.size() < 3)
        return e;
    e.header = parsed(lines[0]);
    e.item = parsed(lines[1]);
    e.event = parsed(lines[2]);
    e.eventBytes = lines[2].size();
    return e;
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

trapwell::core::CollectorReport reportWith(int crumbs, qsizetype crumbSize) {
    trapwell::core::CollectorReport r;
    r.address = QStringLiteral("https://k@example.org/7");
    r.time = QDateTime::currentDateTimeUtc();
    r.errNum = 5;
    r.errDesc = QStringLiteral("Invalid procedure call");
    for (int i = 0; i < 200; ++i)
        r.stack << QStringLiteral("Module.Procedure%1").arg(i);
    for (int i = 0; i < crumbs; ++i)
        r.breadcrumbs.push_back({QString(crumbSize, QChar(u'a' + i % 26)), 1000 + i, 1});
    return r;
}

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
    const auto big = reportWith(100, 4000);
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
    QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 1, 30000);

    const auto& request = server.requests.first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/api/42/envelope/");
    EXPECT_EQ(request.headers.value("content-encoding"), "gzip");
    EXPECT_EQ(request.headers.value("content-type"), "application/x-sentry-envelope");
    EXPECT_TRUE(request.headers.value("x-sentry-auth").contains("sentry_key=public"));

    const Envelope e = unpack(request.body);
    EXPECT_EQ(e.header["dsn"].toString().toLatin1(), dsnFor(server.port()));
    EXPECT_EQ(e.header["event_id"], e.event["event_id"]);
    EXPECT_EQ(e.event["event_id"].toString().size(), 32);
    EXPECT_EQ(e.item["type"], "event");
    EXPECT_EQ(e.item["length"].toInteger(), e.eventBytes);

    const QJsonObject exception = e.event["exception"]["values"][0].toObject();
    EXPECT_EQ(exception["type"], "Error 53");
    EXPECT_EQ(exception["value"], "File not found");
    const QJsonArray frames = framesOf(e.event);
    ASSERT_EQ(frames.size(), 2);
    EXPECT_EQ(frames[0]["function"], "Main");
    EXPECT_EQ(frames[1]["function"], "Module.Load");
    EXPECT_EQ(frames[1]["lineno"], 40);
    EXPECT_EQ(frames[1]["vars"]["Index"], "25");
    EXPECT_TRUE(frames[0]["vars"].isUndefined());

    QStringList trail;
    for (const QJsonValue crumb : e.event["breadcrumbs"]["values"].toArray())
        trail << crumb["message"].toString() + u'x' +
                     QString::number(crumb["data"]["repeats"].toInt(1));
    EXPECT_EQ(trail, (QStringList{"Mainx1", "Timer1_Timerx2", "Module.Loadx1"}));
    EXPECT_EQ(e.event["contexts"]["system"]["PLatform"], "Linux");
    EXPECT_EQ(e.event["contexts"]["app"]["type"], "app");
}

TEST_F(CollectorTest, PlainUrlGetsTheFourSectionsAsJson) {
    ASSERT_TRUE(server.listen());
    handler.setReportUrl(QString::fromLatin1(server.url("/reports?app=veltrano")));
    fail();
    QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 1, 30000);
    const auto& request = server.requests.first();
    EXPECT_EQ(request.target, "/reports?app=veltrano");
    EXPECT_EQ(request.headers.value("content-type"), "application/json");
    const QJsonObject body = parsed(request.body);
    EXPECT_EQ(body["ErrDetail"].toString(), handler.ErrorLogDisplay());
    EXPECT_EQ(body["AppInfo"].toString(), handler.AppLogDisplay());
    EXPECT_EQ(body["SysInfo"].toString(), handler.SysLogDisplay());
    EXPECT_EQ(body["DBInfo"].toString(), handler.DbLogDisplay());
}

TEST_F(CollectorTest, RateLimitedReportsWaitInTheOutboxWhenItIsOn) {
    ASSERT_TRUE(server.listen());
    server.script({429, {"Retry-After: 3600"}, "slow down"});
    handler.setOutbox(true);
    handler.setReportUrl(QString::fromLatin1(dsnFor(server.port())));
    fail();
    QTRY_COMPARE_WITH_TIMEOUT(outbox.pending().size(), 1, 30000);
    const auto kept = Outbox::read(outbox.pending().first());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->target, server.url("/api/42/envelope/"));
    const QJsonObject event = unpack(kept->body).event;
    EXPECT_EQ(event["exception"]["values"][0]["value"], "File not found");
    // That the next report then waits unasked is the worker's (outbox_test.cpp).
    for (const QString& path : outbox.pending())
        QFile::remove(path);
}

// That a report the collector cannot take waits with the outbox on is the test above (and
// for a server that is down, outbox_test.cpp).
TEST_F(CollectorTest, WithoutTheOutboxAFailedReportIsDroppedAndTheNextStillGoes) {
    ASSERT_TRUE(server.listen());
    handler.setReportUrl(QString::fromLatin1(dsnFor(server.port())));
    // A server error is no rate limit.
    server.script({503, {}, "down"});
    fail();
    QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 1, 30000);
    fail();
    QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 2, 30000);
    EXPECT_TRUE(outbox.pending().isEmpty());
}

// --- Against the collector protocol's own development receiver -----------------------------

namespace {

// The sidecar on a port of its choosing, printing each error event it parsed as one JSON line.
class Sidecar {
public:
    // Empty when it runs, else why not.
    QString start() {
        const QString program = QStringLiteral(SPOTLIGHT_DIR "/node_modules/.bin/spotlight");
        if (!QFileInfo::exists(program))
            return QStringLiteral("the collector sidecar is not installed in " SPOTLIGHT_DIR
                                  " (./test installs it with scripts/install-spotlight.sh, "
                                  "which needs npm)");
        process.setProgram(program);
        process.setArguments({"tail", "errors", "--format", "json", "--port", "0"});
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start();
        if (!process.waitForStarted())
            return QStringLiteral("the sidecar did not start: ") + process.errorString();
        static const QRegularExpression listening(QStringLiteral("listening on (\\d+)"));
        (void)QTest::qWaitFor(
            [&] {
                output += process.readAll();
                port = listening.match(QString::fromUtf8(output)).captured(1).toUShort();
                return port != 0 || process.state() == QProcess::NotRunning;
            },
            60000);
        if (port == 0)
            return QStringLiteral("the sidecar did not report its port: ") +
                   QString::fromUtf8(output);
        return {};
    }
    ~Sidecar() {
        if (process.state() != QProcess::NotRunning) {
            process.terminate(); // its own PID, nothing else
            if (!process.waitForFinished(10000))
                process.kill();
            process.waitForFinished(5000);
        }
    }
    // The events printed so far.
    QList<QJsonObject> events() {
        output += process.readAll();
        QList<QJsonObject> found;
        for (const QByteArray& line : output.split('\n'))
            if (line.startsWith('{'))
                found << parsed(line);
        return found;
    }

    QProcess process;
    QByteArray output;
    quint16 port = 0;
};

} // namespace

TEST_F(CollectorTest, CollectorsOwnReceiverParsesTheEvent) {
    Sidecar sidecar;
    if (const QString why = sidecar.start(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();

    QObject app;
    app.setProperty("ProductName", QStringLiteral("Veltrano"));
    app.setProperty("Major", 1);
    app.setProperty("Minor", 4);
    app.setProperty("Revision", 2);
    handler.setAppObject(&app);
    handler.setReportUrl(QStringLiteral("http://public@127.0.0.1:%1/42").arg(sidecar.port));
    fail();
    QTRY_VERIFY_WITH_TIMEOUT(!sidecar.events().isEmpty(), 30000);

    const QJsonObject event = sidecar.events().first();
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
