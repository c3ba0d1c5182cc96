#pragma once
// What the order report tests share: a data folder of five accounts written
// from a description, the period March 2024, all clients and accounts; and
// a report's text by lines.
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

#include "base/text/CodePage.h"
#include "common/office/PrintForms.h"
#include "reports/ReportsFixture.h"
#include "reports/framework/RepConditions.h"
#include "reports/stock/StockTestSupport.h"

namespace lmw::test {

struct OrderStore {
  ReportEnv env;
  QTemporaryDir dir;
  explicit OrderStore(const char* json) {
    globals().KSMax = 5;
    AssignFileNames();
    writeStockStore(dir, "orders.json", json);
    TParamRec& p = reports::ParamRec();
    p.db = 1, p.mb = 3, p.gb = 24;
    p.de = 1, p.me = 4, p.ge = 24;
    p.k = -1;
    p.h = -1;
    p.k_set.clear();
  }
};

inline QStringList orderReportLines(const QString& name) {
  return cp::fromCp1251(readFile(globals().DirTemp + QLatin1Char('/') + name)).split(QStringLiteral("\r\n"));
}

// The print layer as the windows reach it: the files printed and the
// printer set-ups asked for; installed for its lifetime.
class PrinterSpy : public PrintFormsBackend {
 public:
  QStringList files;
  std::vector<int> modes;
  int setups = 0;
  PrinterSpy() { setPrintFormsBackend(this); }
  ~PrinterSpy() override { setPrintFormsBackend(nullptr); }
  void BlankBeginAc(const TAccountRec&) override {}
  void BlankEndAc() override {}
  bool RunBlank(const QString&, const QString&) override { return true; }
  void PrintFile(const QString& fileName, int mode) override { files << fileName, modes.push_back(mode); }
  bool ShowPrinterSettings() override { return ++setups, true; }
};
// The print layer's mode that asks the operator first.
inline constexpr int kPrintAsking = 1;

// A text file of the temporary folder byte for byte against its golden copy
// in tests/reports/stock/golden (LMW_UPDATE_GOLDEN rewrites the copy; read
// the diff against the layout before committing it).
inline void expectGolden(const QString& tempName, const QString& golden) {
  const QByteArray text = readFile(globals().DirTemp + QLatin1Char('/') + tempName);
  const QString path = fixturePath(QStringLiteral("reports/stock/golden/") + golden);
  if (qEnvironmentVariableIsSet("LMW_UPDATE_GOLDEN")) writeFile(path, text);
  EXPECT_EQ(cp::fromCp1251(text).toStdString(), cp::fromCp1251(readFile(path)).toStdString()) << golden.toStdString();
  EXPECT_EQ(text, readFile(path)) << golden.toStdString();
}

}  // namespace lmw::test
