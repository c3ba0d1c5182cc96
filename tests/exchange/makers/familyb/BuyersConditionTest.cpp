// The buyers' condition of a manufacturer report's run: asked of every code
// once when the run starts, so that a family's walk (in parts or not) only
// reads it.
#include <gtest/gtest.h>

#include <functional>

#include "exchange/makers/engine/MakerReport.h"
#include "platform/sys/Clock.h"
#include "SaleLinesEnv.h"
#include "shell/ParamRec.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/TypedFile.h"
#include "support/CountedGroups.h"
#include "support/InvoiceOfNoLines.h"

namespace lmw::maker {
namespace {

// The print after its stamp line.
QString printOf(const MakerRun& r) {
  const QString text = cp::fromCp1251(test::readFile(r.PrintPath()));
  return text.mid(text.indexOf(QStringLiteral("\r\n")) + 2);
}

// A hundred invoices more of no lines, in the period, of a buyer of the
// group and of one outside it, take no group look-up and change no figure
// of the families that read the sales headers.
TEST(MakerBuyersCondition, IsAskedOnceARunWhateverTheInvoices) {
  test::SaleLinesEnv t;
  globals().RepSQLMode = false;
  globals().ShortDateFormat = QStringLiteral("dd.MM.yy");
  sys::ScopedManualTime at(test::saleLinesNow());
  QDir().mkpath(t.exp());
  CurParamRec().k = 205;  // buyers 1001 and 1003
  struct Case {
    const char* report;
    std::function<QString()> run;
  };
  const auto runOf = [&t](const char* cls, std::function<void(MakerRun&)> set = {}) {
    return [&t, cls, set] {
      MakerRun r = t.run(cls);
      if (set) set(r);
      RunMakerReport(r);
      return printOf(r);
    };
  };
  const Case cases[] = {
      {"Xvm", runOf("TFormRepSaleXvm")},
      {"Pelmax", runOf("TFormRepSalePelmax")},
      {"TXW", runOf("TFormRepSaleTXW",
                    [](MakerRun& r) { r.settings.values[QStringLiteral("SenderName")] = QStringLiteral("Дистр"); })},
      {"Scvk", runOf("TFormRepSaleScvk",
                     [](MakerRun& r) {
                       r.settings.values[QStringLiteral("CodeF")] = QStringLiteral("F-1");
                       r.settings.values[QStringLiteral("PartnerINN")] = QStringLiteral("3664000000");
                     })},
      {"Mercury", runOf("TFormRepSaleMercury",
                        [](MakerRun& r) { r.settings.values[QStringLiteral("INN")] = QStringLiteral("3664-01"); })},
  };
  test::expectAskedOnceARun(cases, [] {
    const FlatStoreLocker lock(FlatLockWrite);
    TypedFile<Naklad_1> invoices(fileTable().nz_a);
    invoices.open();
    for (int i = 0; i < 100; ++i) {
      Naklad_1 z = test::invoiceOfNoLines(900 + i, 5 + i % 10, 12, i % 2 == 0 ? 1001 : 1002);
      z.setG(26);
      invoices.append(z);
    }
  });
  CurParamRec().k = -1;
}

}  // namespace
}  // namespace lmw::maker
