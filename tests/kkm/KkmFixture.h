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
#include "base/MessageBox.h"
#include "kkm/Driver.h"
#include "kkm/KkmFamily.h"
#include "model/ModelTestUtil.h"
#include "platform/devices/Emulator.h"
#include "platform/ini/IniFile.h"

namespace lmw::kkm::test {

class FakeData : public KkmData {
 public:
  std::vector<MarkRow> rows;
  QList<int32_t> printLog;
  std::set<QString> checkLog;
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

}  // namespace lmw::kkm::test
