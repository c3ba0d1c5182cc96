// The ОПТИМУМ answers into order packages: answer files written by Python,
// each document with lines packaged once (the registry and the status
// line), the packages read back by xmllint and the program's own data-set
// reader with every value unchanged; duplicates, unreadable dates, empty
// organisations, unknown goods and peer values that would leave the
// package folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "exchange/salesforce/shared/AnswerFiles.h"
#include "exchange/salesforce/shared/SfaTestEnv.h"
#include "base/text/CodePage.h"
#include "base/text/DataSetXml.h"
#include "exchange/salesforce/optimum/Optimum.h"
#include "exchange/salesforce/shared/OrderPackage.h"

namespace lmw {
namespace {

using namespace sfa;

// Runs the import over real files: the environment writes the answer tables, ProcessIncoming turns
// them into packages, and the checks read back the packages, the memo, the status lines and the
// registry. These documents and the item lines below are matched by their literal ids, so a change
// in one list needs the same change in the other and in the expected values. Documents 501 and 502
// become packages, while 503, 504 and 505 are each turned away for a different reason. The
// registry on disk outlives a run, and the second run depends on that.
QJsonArray cdcDocs() {
  return QJsonArray{
      QJsonObject{{"id", "501"},
                  {"agent", "101"},
                  {"date", "2024-03-20"},
                  {"client", "1001"},
                  {"org", "102"},
                  {"note", "Срочно & <быстро>"}},
      QJsonObject{{"id", "502"}, {"agent", "101"}, {"date", "2024-13-01"}, {"client", "1001"}, {"org", ""}},
      QJsonObject{{"id", "503"}, {"state", "1"}, {"agent", "101"}, {"client", "1001"}},
      QJsonObject{{"id", "504"}, {"agent", "102"}, {"client", "1002"}},
      QJsonObject{{"id", "505"}, {"agent", "101"}, {"client", "../evil"}},
  };
}

// The line of 504 names agent 101 while its document names 102, so that document finds no line of
// its own. The "sale" of 5 is given on one line only, to show both the value and its default.
QJsonArray cdcItems() {
  return QJsonArray{
      QJsonObject{{"code", "2001"}, {"kol", "2"}, {"price", "12.5"}, {"doc", "501"}, {"agent", "101"}},
      QJsonObject{{"code", "9999"}, {"kol", "1"}, {"price", "3"}, {"sale", "5"}, {"doc", "501"}, {"agent", "101"}},
      QJsonObject{{"code", "2002"}, {"kol", "4"}, {"price", "20.5"}, {"doc", "502"}, {"agent", "101"}},
      QJsonObject{{"code", "2002"}, {"kol", "1"}, {"price", "1"}, {"doc", "503"}, {"agent", "101"}},
      QJsonObject{{"code", "2002"}, {"kol", "1"}, {"price", "1"}, {"doc", "504"}, {"agent", "101"}},
      QJsonObject{{"code", "2002"}, {"kol", "1"}, {"price", "1"}, {"doc", "505"}, {"agent", "101"}},
  };
}

struct CdcImportEnv : test::SfaEnv {
  CdcState s;
  QStringList memo;
  CdcImportEnv() {
    s.OutBox = out;
    s.Branch[0].Sh = 1;
    // The lambda holds this object's address, so the environment must stay where it was made. A
    // copy of s still writes to this memo.
    s.log = [this](const QString& l) { memo << l; };
    QDir().mkpath(out);
    // EXPECT, since a fatal assertion returns from its function and cannot stand in a constructor.
    EXPECT_TRUE(test::writeCdcAnswers(out, cdcDocs(), cdcItems()));
  }
  QString pkg(const QString& name) const { return out + QStringLiteral("/CDC_zakaz/") + name; }
};

TEST(CdcImport, EachDocumentOnePackageReadBackUnchanged) {
  CdcImportEnv e;
  CdcImport run(e.s);
  run.ProcessIncoming();
  // The item lines are split once for the five documents, not once each.
  EXPECT_EQ(run.ItemsLookedAt(), cdcItems().size());
  EXPECT_EQ(e.memo.front(), QStringLiteral("Обработка запущена."));
  EXPECT_EQ(e.memo.back(), QStringLiteral("Обработка завершена."));
  EXPECT_TRUE(e.memo.contains(QStringLiteral("***  Обнаружены заказы/оплаты")));
  EXPECT_TRUE(QFileInfo(e.out + QStringLiteral("/CDC_money")).isDir());
  // The whole folder is compared, which also proves that 503, 504 and 505 left no package.
  EXPECT_EQ(QDir(e.out + QStringLiteral("/CDC_zakaz")).entryList(QDir::Files),
            QStringList({"1001_501_101.zz", "1001_502_101.zz"}));

  const QString p1 = e.pkg(QStringLiteral("1001_501_101.zz"));
  ASSERT_TRUE(test::xmllintOk(p1));
  // The raw bytes are read because an XML parser hides the line ends and the byte order mark.
  const QByteArray bytes = [&] {
    QFile f(p1);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();
  EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" standalone=\"yes\"?>\r\n<NewDataSet xmlns=\""));
  EXPECT_TRUE(bytes.contains("\r\n<Baza>\r\n    <Name>"));
  EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
  const QList<QStringList> rows = test::packageRows(p1, QStringLiteral("Baza"), OrderPackage::BazaFields());
  ASSERT_EQ(rows.size(), 2);
  // The first item line traced: price 12.5, quantity 2, code 2001, then "0" because the line has
  // no "sale".
  EXPECT_EQ(rows[0], QStringList({"Чай черный новый", "0", "12.5", "2", "2001", "0", "1", "_", "_", "Чай черный новый",
                                  "0", "0"}));
  EXPECT_EQ(rows[1][0], QStringLiteral("Товар с кодом 9999"));  // a code not in the catalogue
  EXPECT_EQ(rows[1][5], QStringLiteral("5"));
  const QList<QStringList> info = test::packageRows(p1, QStringLiteral("Info"), OrderPackage::InfoFields());
  ASSERT_EQ(info.size(), 1);
  // Organisation 102 comes out as "2", and "501-101" is the document and agent pair that the
  // registry also stores.
  EXPECT_EQ(info[0], QStringList({"20.03.24", "Срочно & <быстро>", "0", "1001", "15.03.24 10:20:30", "2", "0", "1",
                                  "price.zz", "501-101", "0", "1"}));

  // Month 13 gives tomorrow; an empty organisation gives 1.
  const QList<QStringList> info2 =
      test::packageRows(e.pkg(QStringLiteral("1001_502_101.zz")), QStringLiteral("Info"), OrderPackage::InfoFields());
  ASSERT_EQ(info2.size(), 1);
  EXPECT_EQ(info2[0][0], QStringLiteral("16.03.24"));
  EXPECT_EQ(info2[0][5], QStringLiteral("1"));

  // 503 is a duplicate by its state of 1; the registry holds only 501 and 502 after this run.
  EXPECT_TRUE(e.memo.contains(QStringLiteral("  *   Дубликат  документ = 503 ТП = 101")));
  EXPECT_TRUE(e.memo.contains(QStringLiteral(" Документ = 504 ТП = 102")));
  EXPECT_TRUE(e.memo.filter(QStringLiteral("Недопустимое имя пакета")).size() == 1);
  // From CDC_zakaz, "../evil_505_101.zz" would land one level up, in the answer folder itself.
  EXPECT_FALSE(QFileInfo::exists(e.out + QStringLiteral("/evil_505_101.zz")));
  EXPECT_EQ(e.lines(QStringLiteral("DMT_Set_DocumentStatusEx.txt")), QStringList({"501|101|||1|", "502|101|||1|"}));
  EXPECT_EQ(DocRegistry(globals().DirCommon + QStringLiteral("/FDocCDC.dat")).Load(),
            (std::set<QString>{"501-101", "502-101"}));

  // A second run writes only duplicate lines.
  QDir(e.out + QStringLiteral("/CDC_zakaz")).removeRecursively();
  e.memo.clear();
  CdcState again = e.s;
  // With the orders of the first run dropped, the registry file is what still tells the second run
  // about 501 and 502.
  again.ListOrder.clear();
  CdcImport(again).ProcessIncoming();
  // An absent folder also gives an empty list, so this holds whether or not the run makes the
  // folder again.
  EXPECT_TRUE(QDir(e.out + QStringLiteral("/CDC_zakaz")).entryList(QDir::Files).isEmpty());
  EXPECT_TRUE(e.memo.contains(QStringLiteral("  *   Дубликат  документ = 501 ТП = 101")));
  EXPECT_TRUE(e.memo.contains(QStringLiteral("  *   Дубликат  документ = 502 ТП = 101")));
  EXPECT_EQ(e.lines(QStringLiteral("DMT_Set_DocumentStatusEx.txt")).size(), 2);
}

TEST(CdcImport, WithoutAnswerFilesOnlyTheFrameLines) {
  test::SfaEnv e;
  CdcState s;
  s.OutBox = e.out;
  QStringList memo;
  s.log = [&](const QString& l) { memo << l; };
  CdcImport(s).ProcessIncoming();
  // The whole memo is compared, so a line announcing found orders would fail here.
  EXPECT_EQ(memo, QStringList({"Обработка запущена.", "Обработка завершена."}));
  EXPECT_TRUE(QFileInfo::exists(globals().DirCommon + QStringLiteral("/FDocCDC.dat")));  // created empty
}

TEST(CdcImport, RequestFiles) {
  test::SfaEnv e;
  EXPECT_EQ(WriteRequestFiles(e.out), QStringList({"DMT_Get_DocumentsEx.txt", "DMT_Get_DocItemsEx.txt"}));
  // Empty fields keep their bars, so the number of bars is part of the check.
  EXPECT_EQ(e.lines(QStringLiteral("DMT_Get_DocumentsEx.txt")), QStringList({"-1|0||||||"}));
  EXPECT_EQ(e.lines(QStringLiteral("DMT_Get_DocItemsEx.txt")), QStringList({"|||||"}));
}

}  // namespace
}  // namespace lmw
