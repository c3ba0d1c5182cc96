// The ATOL version-10 register emulators: the JSON task runner, the driver
// 10 port and the web server on a loopback port, reached by our HTTP client.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/devices/Atol10Emulator.h"
#include "platform/devices/AtolTasks.h"
#include "platform/devices/AtolWebServer.h"
#include "platform/net/HttpClient.h"
#include "platform/sys/Clock.h"

namespace lmw::kkm {
namespace {

const QByteArray kSell =
    R"({"type":"sell","items":[{"type":"position","name":"A","price":10.00,"quantity":2.000,"amount":20.00}],)"
    R"("payments":[{"type":"cash","sum":25.00}]})";

class AtolTasks : public ::testing::Test {
 protected:
  sys::ScopedManualTime time;
  RegisterCore core;
  DeviceJournal journal;
  EmulatorSetup setup;
  AtolTaskRunner runner{core, journal, setup};
  int code(const QByteArray& t) { return runner.run(t).code; }
};

TEST_F(AtolTasks, ShiftsReceiptsAndTheirFailures) {
  EXPECT_EQ(code(R"({"type":"getDeviceStatus"})"), RegOk);
  EXPECT_EQ(runner.run(R"({"type":"getDeviceStatus"})").answer["deviceStatus"]["shift"].toString(), "closed");
  // A receipt on a closed shift opens it, as the register does.
  const AtolTaskResult r = runner.run(kSell);
  ASSERT_EQ(r.code, RegOk);
  EXPECT_EQ(core.shift(), ShiftState::Open);
  EXPECT_EQ(r.answer["fiscalParams"]["total"].toDouble(), 20);
  EXPECT_EQ(r.answer["fiscalParams"]["fiscalDocumentNumber"].toInt(), core.documentNumber());
  ASSERT_EQ(journal.documents().size(), 1);
  EXPECT_EQ(journal.documents()[0]["task"].toString().toUtf8(), kSell);
  EXPECT_EQ(core.cash(), 20);
  struct Case {
    const char* task;
    int code;
  } cases[] = {
      {R"({"type":"openShift"})", RegShiftOpen},
      {R"({"type":"sell","items":[{"type":"position","name":"A","price":10,"quantity":2,"amount":20}],"payments":[{"type":"cash","sum":19.99}]})", RegPaymentShort},
      {R"({"type":"sell","items":"none"})", RegBadValue},
      {R"({"type":"sell","items":[{"type":"position","price":"x","quantity":1}]})", RegBadValue},
      {"not json", RegBadValue},
      {R"({"type":"cashOut","cashSum":20.01})", RegCashShort},
      {R"({"type":"cashOut","cashSum":5})", RegOk},
      {R"({"type":"cashIn","cashSum":1})", RegOk},
      {R"({"type":"printFnDocument","fiscalDocumentNumber":999})", RegNoDocument},
      {R"({"type":"printFnDocument","fiscalDocumentNumber":1})", RegOk},
      {R"({"type":"reportX"})", RegOk},
      {R"({"type":"unknownTask"})", RegBadValue},
      {R"({"type":"closeShift"})", RegOk},
      {R"({"type":"closeShift"})", RegShiftClosed},
  };
  for (const Case& c : cases) EXPECT_EQ(code(c.task), c.code) << c.task;
  EXPECT_FALSE(core.receiptOpen());  // a refused receipt leaves none open
  EXPECT_EQ(journal.documents().size(), 1);
  // An expired shift refuses a receipt until it is closed.
  EXPECT_EQ(code(R"({"type":"openShift"})"), RegOk);
  time.clock.advanceMs(25LL * 3600 * 1000);
  EXPECT_EQ(runner.run(R"({"type":"getDeviceStatus"})").answer["deviceStatus"]["shift"].toString(), "expired");
  EXPECT_EQ(code(kSell), RegShiftExpired);
}

TEST_F(AtolTasks, CopiesMarksAndToldFaults) {
  EXPECT_EQ(code(R"({"type":"printLastReceiptCopy"})"), RegNoDocument);
  setup.markResults = {"correct", "unrecognized"};
  const QByteArray marks = R"({"type":"validateMarks","params":[{"imc":"QQ=="},{"imc":"Qg=="}]})";
  const AtolTaskResult a = runner.run(marks);
  ASSERT_TRUE(a.answer.isArray());
  EXPECT_EQ(a.answer.toArray()[1].toObject()["onlineValidation"].toObject()["markOperatorResponseResult"].toString(), "unrecognized");
  setup.marksAsObject = true;
  EXPECT_EQ(runner.run(marks).answer["validateMarks"].toArray().size(), 2);
  setup.faults.push_back({"reportX", 2, 77, "Нет бумаги"});
  EXPECT_EQ(code(R"({"type":"reportX"})"), RegOk);
  const AtolTaskResult f = runner.run(R"({"type":"reportX"})");
  EXPECT_EQ(f.code, 77);
  EXPECT_EQ(f.description, "Нет бумаги");
}

class Driver10 : public ::testing::Test {
 protected:
  void SetUp() override { emulatorSetup(EmulatedDriver::Atol10).clear(); }
  void TearDown() override { emulatorSetup(EmulatedDriver::Atol10).clear(); }
};

TEST_F(Driver10, NotInstalledUnlessTheEmulatorIsAskedFor) {
  DeviceOptions o;
  EXPECT_THROW(CreateAtol10Port(o), DriverNotInstalled);
  o.emulator = true;
  auto p = CreateAtol10Port(o);
  EXPECT_TRUE(p->emulated());
  p->initWithID("");
  EXPECT_EQ(p->open(), 0);
  p->setParam(p->LIBFPTR_PARAM_JSON_DATA(), R"({"type":"closeShift"})");
  EXPECT_EQ(p->processJson(), -1);
  EXPECT_EQ(p->errorCode(), RegShiftClosed);
  EXPECT_EQ(p->errorDescription(), RegisterErrorText(RegShiftClosed));
  p->setParam(p->LIBFPTR_PARAM_JSON_DATA(), R"({"type":"getDeviceStatus"})");
  EXPECT_EQ(p->processJson(), 0);
  EXPECT_TRUE(p->getParamString(p->LIBFPTR_PARAM_JSON_DATA()).contains("\"shift\":\"closed\""));
  EXPECT_EQ(p->setSettings("{\"a\":1}"), 0);
  EXPECT_EQ(p->getSettings(), "{\"a\":1}");
}

TEST_F(Driver10, ToldNoConnectionAndRefusedSettings) {
  emulatorSetup(EmulatedDriver::Atol10).noConnection = true;
  emulatorSetup(EmulatedDriver::Atol10).settingsRefused = true;
  DeviceOptions o;
  o.emulator = true;
  auto p = CreateAtol10Port(o);
  EXPECT_EQ(p->open(), -1);
  EXPECT_EQ(p->errorCode(), RegNoConnection);
  p->setParam(p->LIBFPTR_PARAM_JSON_DATA(), R"({"type":"reportX"})");
  EXPECT_EQ(p->processJson(), -1);
  const QString before = p->getSettings();
  EXPECT_EQ(p->setSettings("x"), -1);
  EXPECT_EQ(p->getSettings(), before);
  emulatorSetup(EmulatedDriver::Atol10).notInstalled = true;
  EXPECT_THROW(CreateAtol10Port(o), DriverNotInstalled);
}

class AtolWeb : public ::testing::Test {
 protected:
  sys::ScopedManualTime time;
  AtolWebServer srv;
  net::HttpClient http;
  QString base;
  void SetUp() override {
    const int port = srv.start();
    ASSERT_GT(port, 0);
    base = QStringLiteral("http://127.0.0.1:%1").arg(port);
    http.setHeader("Accept", "*/*");
  }
  QJsonObject state(const QString& path) { return QJsonDocument::fromJson(http.get(base + path).body).object(); }
};

TEST_F(AtolWeb, RequestsMoveThroughWaitInProgressToReadyOrError) {
  srv.setup().readsBeforeDone = 2;
  const QByteArray body = "{\r\n\"uuid\": \"U1\",\r\n\"request\": [\r\n" + kSell + ",\r\n{\"type\":\"closeShift\"},{\"type\":\"closeShift\"}\r\n]\r\n}\r\n";
  const net::Response p = http.postBody(base + "/api/v2/requests?deviceID=K1", body, "application/json");
  EXPECT_EQ(p.status, 201);
  ASSERT_EQ(srv.bodiesPosted().size(), 1u);
  EXPECT_EQ(srv.bodiesPosted()[0], body);  // kept raw
  EXPECT_EQ(srv.seen()[0].accept, "*/*");
  EXPECT_EQ(srv.seen()[0].contentType, "application/json");
  EXPECT_EQ(srv.seen()[0].target, "/api/v2/requests?deviceID=K1");
  EXPECT_EQ(state("/api/v2/requests/U1")["results"][0]["status"].toString(), "wait");
  EXPECT_EQ(state("/requests/U1")["results"][0]["status"].toString(), "inProgress");
  const QJsonArray r = state("/requests/U1")["results"].toArray();
  ASSERT_EQ(r.size(), 3);
  EXPECT_EQ(r[0]["status"].toString(), "ready");
  EXPECT_EQ(r[0]["errorCode"].toInt(), 0);
  EXPECT_EQ(r[0]["result"]["fiscalParams"]["total"].toDouble(), 20);
  EXPECT_EQ(r[1]["status"].toString(), "ready");
  EXPECT_EQ(r[2]["status"].toString(), "error");
  EXPECT_EQ(r[2]["errorCode"].toInt(), RegShiftClosed);
  EXPECT_EQ(r[2]["errorDescription"].toString(), RegisterErrorText(RegShiftClosed));
  EXPECT_EQ(http.get(base + "/requests/NONE").status, 404);
  EXPECT_EQ(http.postBody(base + "/requests", "{\"uuid\":\"U1\",\"request\":[]}", "application/json").status, 409);
}

TEST_F(AtolWeb, DevicesServerErrorsAndAStoppedServer) {
  srv.setup().devices = {"A", "B"};
  EXPECT_EQ(http.get(base + "/api/v2/devices").body, R"([{"id":"A"},{"id":"B"}])");
  srv.setup().fail500 = true;
  const net::Response e = http.get(base + "/api/v2/devices");
  EXPECT_EQ(e.status, 500);
  EXPECT_EQ(e.reason, "Internal Server Error");
  srv.stop();
  EXPECT_THROW(http.get(base + "/api/v2/devices"), net::HttpError);
}

}  // namespace
}  // namespace lmw::kkm
