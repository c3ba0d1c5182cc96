// The sales-force systems' orders into handheld order packages on a data
// folder the program made itself (goods from 1001, the first card in stock,
// documents of yesterday and today, a second account), in file mode and on
// the folder moved into a new database: an ОПТИМУМ answer pair, a
// SalesWorks order table and an Агент+ order file written apart from the
// program (Python), the
// packages read back by Python's ElementTree, the goods named from the
// folder's cards, against figures worked by hand.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <functional>

#include "common/StGCollect.h"
#include "exchange/salesforce/shared/AnswerFiles.h"
#include "goods/editors/AttrEdit.h"
#include "goods/editors/CodesUnits.h"
#include "store/lock/FlatStoreLock.h"
#include "exchange/salesforce/shared/ProgramFolderSfa.h"

namespace lmw::test {
namespace {

class ProgramFolderSfaOrders : public ProgramFolderSfa {
 protected:
  // The run in each mode, with the order's number: the second is another
  // order (the first is known to the registry of processed documents).
  void modes(const std::function<void(const QString&)>& run) {
    for (const bool sql : {false, true}) {
      SCOPED_TRACE(sql ? "sql" : "file");
      if (sql) {
        ASSERT_EQ(toDatabase().size(), 3);
        KlientDir().Init();
      }
      QDir(out).removeRecursively();
      run(sql ? QStringLiteral("6") : QStringLiteral("5"));
    }
  }
  // A package's goods rows as Python reads them: "code name quantity price".
  static QStringList goods(const QString& package) {
    static const char* kReader = R"(
import sys
import xml.etree.ElementTree as ET
name = lambda e: e.tag.split("}")[-1]
for b in ET.parse(sys.argv[1]).getroot().iter():
    if name(b) != "Baza":
        continue
    f = {name(c): (c.text or "") for c in b}
    print(" ".join([f.get("Code", ""), f.get("Name", "").rstrip(" _"), "%g" % float(f.get("Kol", "0")),
                    "%g" % float(f.get("Cen", "0"))]))
)";
    QString text;
    EXPECT_TRUE(runPython(kReader, {package}, &text)) << text.toStdString();
    QStringList l = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    l.sort();
    return l;
  }
};

// The agent's order of 3 teas and 2 coffees for the buyer.
TEST_F(ProgramFolderSfaOrders, TheOptimumOrderBecomesAPackageOfTheFoldersGoods) {
  modes([&](const QString& no) {
    sfa::CdcState s = optimum(0, {0, 1, 0}, {"", "", ""});
    QDir().mkpath(out);
    ASSERT_TRUE(writeCdcAnswers(
        out, QJsonArray{QJsonObject{{"id", no}, {"agent", "101"}, {"client", "1002"}, {"date", "2024-03-16"}}},
        QJsonArray{QJsonObject{{"code", "1001"}, {"kol", "3"}, {"price", "100"}, {"doc", no}, {"agent", "101"}},
                   QJsonObject{{"code", "1002"}, {"kol", "2"}, {"price", "200"}, {"doc", no}, {"agent", "101"}}}));
    sfa::CdcImport(s).ProcessIncoming();
    const QString pkg = out + QStringLiteral("/CDC_zakaz/1002_%1_101.zz").arg(no);
    ASSERT_TRUE(xmllintOk(pkg)) << QDir(out + QStringLiteral("/CDC_zakaz")).entryList().join(' ').toStdString();
    EXPECT_EQ(goods(pkg), (QStringList{QStringLiteral("1001 Чай 3 100"), QStringLiteral("1002 Кофе 2 200")}));
  });
}

// The merchandiser's order of 3 teas and 2 coffees for the buyer.
TEST_F(ProgramFolderSfaOrders, TheSalesWorksOrderBecomesAPackageOfTheFoldersGoods) {
  modes([&](const QString& no) {
    sfa::SwState s;
    QStringList memo;
    salesWorks(s, memo);
    const QString in = s.InBox();
    QDir().mkpath(in);
    writeDbf(in + QStringLiteral("/OLORDERH.DBF"),
             QJsonArray{QJsonArray{"ORDER_NO", "C", 20, 0}, QJsonArray{"MERCH_ID", "C", 11, 0},
                        QJsonArray{"OL_CODE", "C", 25, 0}, QJsonArray{"EXEC_DATE", "D", 8, 0}},
             QJsonArray{QJsonArray{no, "501", "1002", "20240316"}});
    writeDbf(in + QStringLiteral("/OLORDERD.DBF"),
             QJsonArray{QJsonArray{"ORDER_NO", "C", 20, 0}, QJsonArray{"LOCALCODE", "C", 20, 0},
                        QJsonArray{"QTY", "N", 14, 3}, QJsonArray{"PRICE", "N", 15, 8}},
             QJsonArray{QJsonArray{no, "1001", "3.000", "100.00000000"},
                        QJsonArray{no, "1002", "2.000", "200.00000000"}});
    sfa::SwImport(s).ProcessIncoming();
    const QString pkg = s.SWDir() + QStringLiteral("/501/1002_%1_501.zz").arg(no);
    ASSERT_TRUE(xmllintOk(pkg)) << memo.join('\n').toStdString();
    EXPECT_EQ(goods(pkg), (QStringList{QStringLiteral("1001 Чай 3 100"), QStringLiteral("1002 Кофе 2 200")}));
  });
}

// The Агент+ order of 3 teas and 2 coffees for the buyer, the goods named by
// the articles the manufacturers' codes editor gave the cards ("Ч-1" and
// "К-2", saved into the goods file as its "Сохранить" saves them).
TEST_F(ProgramFolderSfaOrders, TheAgentPlusOrderBecomesAPackageOfTheFoldersGoods) {
  {
    TStGCollect g;
    goods::LoadAttrRowsFile(g);
    for (int i = 0; i < g.Count(); ++i) {
      TBzElem& e = *g.As<TBzElem>(i);
      e.KeySel = goods::SetArtText(e.b, 2, e.b.model() == 1001 ? QStringLiteral("Ч-1") : QStringLiteral("К-2"));
    }
    FlatStoreLocker lock(FlatLockWrite);
    goods::SaveAttrRowsFile(g, goods::AttrMatch::ByModel, goods::CopyArtToCard);
  }
  modes([&](const QString& no) {
    sfa::AgentState s;
    s.MobDir = out;
    s.Sh = 0;
    s.SetGrK = QStringLiteral("101;");
    QStringList memo;
    s.log = [&](const QString& l) { memo << l; };
    const QString in = out + QStringLiteral("/IN");
    QDir().mkpath(in);
    ASSERT_TRUE(writeAgentOrders(
        in + QStringLiteral("/orders_1.xml"),
        QJsonArray{QJsonObject{{"KontragKod", "VRN-1002-TT"},
                               {"NumDoc", no},
                               {"rows", QJsonArray{QJsonObject{{"NomKod", "Ч-1"}, {"Kolvo", "3"}, {"Price", "100"}},
                                                   QJsonObject{{"NomKod", "К-2"}, {"Kolvo", "2"}, {"Price", "200"}}}}}}));
    sfa::AgentImport(s).ProcessIncoming();
    const QString pkg = s.APDir() + QStringLiteral("/1002_") + no + QStringLiteral(".zz");
    ASSERT_TRUE(xmllintOk(pkg)) << memo.join('\n').toStdString();
    EXPECT_EQ(goods(pkg), (QStringList{QStringLiteral("1001 Чай 3 100"), QStringLiteral("1002 Кофе 2 200")}));
  });
}

}  // namespace
}  // namespace lmw::test
