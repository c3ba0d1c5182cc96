#pragma once
// A file-mode data folder of ten accounts written by the shared report
// fixture (tests/reports/fixture/store.py) from a description the test
// gives, read back by production.py apart from the program, and a
// counterparty source naming the accounts.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <map>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "model/clients/KlientLookup.h"
#include "platform/sys/Clock.h"
#include "service/RepBTest.h"
#include "store/FileTable.h"
#include "support/StoreFixture.h"
#include "support/TestUtil.h"

namespace lmw::test {

class AccountsSource : public KlientSource {
 public:
  QString NameKS(int32_t code) const override {
    auto it = names.find(code);
    return it == names.end() ? QString() : it->second;
  }
  int32_t GrupKl(int32_t) const override { return -1; }
  std::map<int32_t, QString> names{{0, QStringLiteral("Склад сырья")}, {1, QStringLiteral("Склад продукции")},
                                   {2, QStringLiteral("Цех")}, {3, QStringLiteral("Магазин")}};
};

inline QByteArray runFixture(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"), args);
  const bool done = p.waitForFinished(120000);
  EXPECT_TRUE(done && p.exitCode() == 0) << p.readAllStandardError().toStdString();
  return p.readAllStandardOutput();
}

inline QString fixtureScript(const char* name) {
  return fixturePath(QStringLiteral("reports/fixture/") + QLatin1String(name));
}

// A goods card of the description: code, name, purchase and accounting
// prices and the stock per account.
inline QJsonObject card(double model, const QString& name, double zc, double pc, const QJsonObject& kol) {
  return QJsonObject{{"model", model}, {"name", name}, {"z_c", zc}, {"p_c", pc}, {"ps", 1002}, {"s", 1},
                     {"sek", 1},       {"kol", kol}};
}

// The text file against its golden copy in tests/production/golden
// (LMW_UPDATE_GOLDEN rewrites it), byte for byte.
inline void expectGolden(const QString& file, const QString& golden) {
  const QByteArray text = readFile(file);
  const QString path = fixturePath(QStringLiteral("production/golden/") + golden);
  if (qEnvironmentVariableIsSet("LMW_UPDATE_GOLDEN")) writeFile(path, text);
  EXPECT_EQ(cp::fromCp1251(text).toStdString(), cp::fromCp1251(readFile(path)).toStdString()) << golden.toStdString();
  EXPECT_EQ(text, readFile(path)) << golden.toStdString();
}

// The lines of a text file from the first that equals want[0] on, each
// against the line worked out by hand from the layout's widths: the
// figures and columns a golden copy alone would take as first written.
inline void expectLinesFrom(const QString& file, const QStringList& want) {
  const QStringList got = cp::fromCp1251(readFile(file)).split(QStringLiteral("\r\n"));
  const qsizetype at = got.indexOf(want.value(0));
  ASSERT_GE(at, 0) << want.value(0).toStdString() << "\n" << got.join('\n').toStdString();
  for (qsizetype i = 1; i < want.size(); ++i)
    EXPECT_EQ(got.value(at + i).toStdString(), want[i].toStdString()) << "line " << i;
}

// A text right-aligned in w characters, as the layouts write figures.
inline QString rj(const QString& s, int w) { return s.rightJustified(w); }

// The batches whose stock the stock check finds apart from what the opening
// stock and the documents give.
inline int differing() {
  TRepBTestCore m;
  RunStockCheck(m);
  int n = 0;
  for (const TRecTest* r : m.ordered())
    if (positionDiffers(*r)) ++n;
  return n;
}

class ProductionFile : public ::testing::Test {
 protected:
  StoreFolder folder{10};
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
  ScopedRecordingPresenter boxes;
  AccountsSource source;

  void SetUp() override {
    Globals& g = globals();
    g.FlagVideoS = false;
    g.FlagSQL = false;
    g.ControlKol = true;
    g.FlagControl = true;
    g.ControlRez = false;
    g.VideoBox = false;
    g.FlagAuto = false;
    g.StopEdit = false;
    g.DefShSkl = 0;
    g.DefShSkl2 = 1;
    g.CurOperCode = 3;
    g.FirmName = QStringLiteral("ООО Пекарня");
    g.FlagTime = false;
    g.WorkDay = 15;
    g.WorkMonth = 3;
    g.WorkYear = 2024;
    AssignFileNames();
    setKlientSource(&source);
  }
  void TearDown() override { setKlientSource(nullptr); }

  // The data folder from the description (store.py).
  void writeStore(QJsonObject desc) {
    desc.insert("ks", globals().KSMax);
    const QString path = folder.tmp.path() + "/desc.json";
    writeFile(path, QJsonDocument(desc).toJson());
    runFixture({fixtureScript("store.py"), globals().DirBase, path});
    AssignFileNames();
  }
  // The folder as production.py reads it.
  QJsonObject oracle() {
    return QJsonDocument::fromJson(runFixture({fixtureScript("production.py"), globals().DirBase})).object();
  }
  // The stock of the card at record rec on an account, as read back.
  double stockOf(const QJsonObject& o, int rec, int account) {
    return o["stock"].toArray().at(rec).toObject()["kol"].toObject()[QString::number(account)].toDouble();
  }
  bool said(const QString& text) const {
    for (const MsgRequest& r : boxes.rec.journal)
      if (r.text.contains(text)) return true;
    return false;
  }
};

}  // namespace lmw::test
