#pragma once
// The register windows' tests: the workstation's settings files in a
// temporary folder with the emulator allowed, the databases behind a fake
// (marking codes preset, print records kept), the boxes recorded, and a few
// counterparty cards.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <set>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "kkm/Driver.h"
#include "kkm/KkmFamily.h"
#include "model/ModelTestUtil.h"
#include "platform/devices/Emulator.h"
#include "platform/ini/IniFile.h"
#include "db/DataMod.h"
#include "platform/fb/Query.h"
#include "support/FbTempDb.h"
#include "support/SchemaTemplate.h"
#include <QFile>

namespace lmw::kkm::test {

class FakeData : public KkmData {
 public:
  std::vector<MarkRow> rows;
  QList<int32_t> printLog;
  std::set<QString> checkLog;
  QStringList akc;  // the excise goods numbers
  QStringList SelectAkc() override { return akc; }
  std::vector<MarkRow> SelectTobacco(int32_t, TDateTime, int32_t) override { return rows; }
  void InsertLogPrintCheck(int32_t DocNom) override { printLog.append(DocNom); }
  QString SelectTabCheckLog(const QString& n, const QString& d) override {
    return checkLog.count(n + '|' + d) ? QStringLiteral("1") : QString();
  }
  bool InsertTabCheckLog(const QString& n, const QString& d) override {
    checkLog.insert(n + '|' + d);
    return true;
  }
};

class KkmFixture : public ::testing::Test {
 protected:
  ScopedGlobals keepGlobals;
  QTemporaryDir dir;
  std::unique_ptr<ini::IniFile> ws, global;
  ScopedRecordingPresenter boxes;
  FakeData data;
  lmw::test::ScopedKlients klients;

  void SetUp() override {
    ws = std::make_unique<ini::IniFile>(dir.filePath("lmw.ini"));
    global = std::make_unique<ini::IniFile>(dir.filePath("Global.ini"));
    ws->writeString("KKM", "Emulator", "1");
    setKkmIniFiles(ws.get(), global.get());
    setKkmData(&data);
    emulatorSetup(EmulatedDriver::Shtrih).clear();
    emulatorSetup(EmulatedDriver::Atol8).clear();
    ResetDriver();
    globals().DirCommon = dir.path();
  }
  void TearDown() override {
    ResetDriver();
    emulatorSetup(EmulatedDriver::Shtrih).clear();
    emulatorSetup(EmulatedDriver::Atol8).clear();
    setKkmData(nullptr);
    setKkmIniFiles(nullptr, nullptr);
  }

  static TNkElem line(const QString& name, double kol, double czg, double pnds = 20, const QString& gtin = QString(),
                      int rowNum = 0) {
    TNkElem e;
    e.tl.setName(name);
    e.tl.setKol(kol);
    e.tl.setCzg(czg);
    e.tl.setPnds(pnds);
    e.tl.setName6(gtin);
    e.tl.setRowNum(static_cast<int16_t>(rowNum));
    e.tl.setNn(100 + rowNum);
    return e;
  }
  // The boxes' texts, in order.
  QStringList texts() const {
    QStringList t;
    for (const MsgRequest& r : boxes.rec.journal) t << r.text;
    return t;
  }
  // Opens the shift of the next emulator at its creation.
  static void openShiftAtStart(EmulatedDriver d) {
    emulatorSetup(d).prepare = [](RegisterCore& c) { c.openShift(); };
  }
};

// A window fixture in SQL mode: the embedded engine on a database made from
// the schema template, the receipts recorded through the real data module.
template <class Base>
class SqlMode : public Base {
 protected:
  lmw::test::FbTempDb db{false};
  std::unique_ptr<TDataMod> dm;
  KkmData real;
  void SetUp() override {
    Base::SetUp();
    const QString from = lmw::test::schemaTemplate(db.params);
    ASSERT_FALSE(from.isEmpty());
    ASSERT_TRUE(QFile::copy(from, db.params.path));
    globals().FlagSQL = true;
    globals().SQLServerName.clear();
    globals().SQLDBName = db.params.path;
    dm = std::make_unique<TDataMod>();
    dm->TestFormatSQL();
    real.dm = dm.get();
    setKkmData(&real);
  }
  void TearDown() override {
    Base::TearDown();
    if (dm) dm->DisConnectDB();
  }
  // The document numbers of the print log, as one list.
  QString printLog() {
    fb::Connection c;
    c.open(db.params);
    fb::Transaction t(c, fb::TransOptions::read());
    fb::Query q(c, &t);
    q.setSql("SELECT COALESCE(LIST(DOCNOM), '') FROM LOG_PRINT_CHECK");
    q.open();
    const QString v = q.asText(q.fieldName(0));
    q.close();
    return v;
  }
};

}  // namespace lmw::kkm::test
