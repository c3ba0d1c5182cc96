// The universal sales report: its text equals the reference with each
// switch of the page; the full and short tables; the ЗЛМ DBF table read
// back by dbfread; the window from its menu item with the file dialog
// answered from the recorder; the regular reports' sales kind built by it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

#include "base/messages/FileDialog.h"
#include "base/Dates.h"
#include "base/messages/MessageBox.h"
#include "common/office/DbfReadBack.h"
#include "exchange/makers/engine/MakerReport.h"
#include "exchange/makers/engine/ui/FormMakerReport.h"
#include "exchange/makers/familyc/K2Set.h"
#include "exchange/makers/familyc/ui/FamilyCWindowsUi.h"
#include "exchange/makers/familyc/ui/SalesWindowsUi.h"
#include "exchange/orders/regular/RegularReports.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepGrid.h"
#include "shell/Config.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "K2SalesEnv.h"

namespace lmw::maker {
namespace k2_test {

struct Case {
  const char* name;
  QMap<QString, QString> settings;
  QJsonObject args;
};

TEST(K2Sales, TheTextEqualsTheReferenceWithEachSwitch) {
  test::K2SalesEnv t;
  const QString one = QStringLiteral("1");
  const std::vector<Case> cases = {
      {"plain", {}, {}},
      {"price 12", {{QStringLiteral("CBoxCen12"), one}}, {{QStringLiteral("cen12"), true}}},
      {"price-list price", {{QStringLiteral("CBoxUC"), one}}, {{QStringLiteral("uc"), true}}},
      {"turnover 1 000,5",
       {{QStringLiteral("CBoxOborot"), one}, {QStringLiteral("EdOborot"), QStringLiteral("1 000,5")}},
       {{QStringLiteral("oborot"), QStringLiteral("1 000,5")}}},
      {"turnover abc", {{QStringLiteral("CBoxOborot"), one}, {QStringLiteral("EdOborot"), QStringLiteral("abc")}},
       {{QStringLiteral("oborot"), QStringLiteral("abc")}}},
      {"manager of the card", {{QStringLiteral("CBoxUseMg"), one}}, {{QStringLiteral("usemg"), true}}},
      {"first of the month", {{QStringLiteral("CBoxOneDat"), one}}, {{QStringLiteral("onedat"), true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakerRun r = t.run("TFormRepSaleK2");
    for (auto it = c.settings.begin(); it != c.settings.end(); ++it) r.settings.values[it.key()] = it.value();
    RunMakerReport(r);
    EXPECT_TRUE(r.PrintPath().endsWith(QStringLiteral("/saleK2-FormRepSaleK2.txt")));
    QJsonObject a = test::k2Args("k2");
    for (auto it = c.args.begin(); it != c.args.end(); ++it) a[it.key()] = it.value();
    const QString text = cp::fromCp1251(test::readFile(r.PrintPath()));
    EXPECT_TRUE(text.startsWith(LogStampOperator(0).left(20)));
    test::k2SameLines(test::k2AfterStamp(text), test::k2Reference(a).text);
  }
}

TEST(K2Sales, TheFiguresThatCatchAToyReport) {
  test::K2SalesEnv t;
  auto rowsWith = [&](QMap<QString, QString> s) {
    MakerRun r = t.run("TFormRepSaleK2");
    for (auto it = s.begin(); it != s.end(); ++it) r.settings.values[it.key()] = it.value();
    RunMakerReport(r);
    return K2RowsOf(QStringLiteral("FormRepSaleK2"));
  };
  // 01.03 in, 15.03 out, group 3 and the unposted invoice out.
  std::vector<TRecKvirtSale> rows = rowsWith({});
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows.front().Dat, EncodeDateSafe(1, 3, 24));
  EXPECT_EQ(rows.front().NameT, QStringLiteral("Чай новый__ "));  // the newest card's name
  // cen 90 / czg 100 gives 90; cen 110 / czg 100 stays 100.
  rows = rowsWith({{QStringLiteral("CBoxUC"), QStringLiteral("1")}});
  EXPECT_DOUBLE_EQ(rows[0].RCen, 90);
  EXPECT_DOUBLE_EQ(rows[2].RCen, 100);
  // Price 12 where there is one; the producer code is the goods code.
  rows = rowsWith({{QStringLiteral("CBoxCen12"), QStringLiteral("1")}});
  EXPECT_DOUBLE_EQ(rows[0].RCen, 80);
  EXPECT_DOUBLE_EQ(rows[1].RCen, 500.5);
  EXPECT_EQ(rows[1].CodePr, QStringLiteral("2002"));
  // 1 000,5: the buyer with 1000.5 keeps its rows, the one with 1000 and
  // the one whose return lowers its turnover lose theirs.
  rows = rowsWith({{QStringLiteral("CBoxOborot"), QStringLiteral("1")}, {QStringLiteral("EdOborot"), QStringLiteral("1 000,5")}});
  ASSERT_EQ(rows.size(), 2u);
  for (const TRecKvirtSale& r : rows) EXPECT_EQ(r.CodeTT, 1001);
  rows = rowsWith({{QStringLiteral("CBoxOborot"), QStringLiteral("1")}, {QStringLiteral("EdOborot"), QStringLiteral("abc")}});
  EXPECT_EQ(rows.size(), 7u);
  // A client under a parent client takes the parent's group as manager.
  EXPECT_EQ(rows.back().CodeTT, 1006);
  EXPECT_EQ(rows.back().NameTA, QStringLiteral("Опт"));
}

TEST(K2Sales, TheFullAndTheShortTable) {
  test::K2SalesEnv t;
  MakerRun r = t.run("TFormRepSaleK2");
  RunMakerReport(r);
  const reports::RepGrid& g = r.grid;
  ASSERT_EQ(g.cols, 36);
  EXPECT_EQ(g.fixedRows, 1);
  EXPECT_EQ(g.cell(34, 0), QStringLiteral("МП"));
  EXPECT_EQ(g.cell(3, 3), QStringLiteral("Киоск   у дороги"));
  // Goods 2002 of invoice 17 on 07.03: 12 a pack, 20 sold.
  EXPECT_EQ(g.cell(34, 4).trimmed(), QStringLiteral("12"));
  EXPECT_EQ(g.cell(35, 4).trimmed(), QStringLiteral("1.7"));
  EXPECT_EQ(g.cell(13, 5).trimmed(), QStringLiteral("0"));  // a zero price
  EXPECT_EQ(g.cell(10, 1), QStringLiteral("Чай новый"));
  EXPECT_EQ(g.cell(31, 1), QStringLiteral("7701"));
  // Under Varnet the buyer's name is cut before its three blanks.
  globals().ConfigCode = QStringLiteral("Varnet");
  r.settings.values[QStringLiteral("CBoxShort")] = QStringLiteral("1");
  RunMakerReport(r);
  globals().ConfigCode.clear();
  ASSERT_EQ(r.grid.cols, 21);
  EXPECT_EQ(r.grid.cell(3, 3), QStringLiteral("Киоск"));
  EXPECT_EQ(r.grid.cell(5, 0), QStringLiteral("Менеджер"));
  EXPECT_EQ(r.grid.cell(19, 1), QStringLiteral(" 7701 "));  // as stored
}

TEST(K2Sales, TheZlmTableReadBackByDbfread) {
  test::K2SalesEnv t;
  MakerRun r = t.run("TFormRepSaleK2");
  RunMakerReport(r);
  const QString dir = globals().DirBase + QStringLiteral("/zlm");
  QDir().mkpath(dir);
  const QString path = ExportZqxDbf(K2RowsOf(QStringLiteral("FormRepSaleK2")), dir);
  EXPECT_EQ(path, dir + QStringLiteral("/ZQX.dbf"));
  const QByteArray b = test::readFile(path);
  ASSERT_GT(b.size(), 32);
  EXPECT_EQ(uint8_t(b[29]), 0x65);  // the page of its text, read by dbfread from the mark
  const QJsonObject got = test::ReadWithDbfread(path, QString());
  const QJsonArray fields = got.value(QStringLiteral("fields")).toArray();
  ASSERT_EQ(fields.size(), 15);
  EXPECT_EQ(fields[3].toArray()[0].toString(), QStringLiteral("STRNUM"));
  EXPECT_EQ(fields[7].toArray()[3].toInt(), 3);
  const QJsonArray want = test::k2Reference(test::k2Args("k2")).dbf;
  const QJsonArray recs = got.value(QStringLiteral("records")).toArray();
  ASSERT_EQ(recs.size(), want.size());
  for (qsizetype i = 0; i < want.size(); ++i)
    EXPECT_EQ(QJsonDocument(recs[i].toArray()).toJson(QJsonDocument::Compact).toStdString(),
              QJsonDocument(want[i].toArray()).toJson(QJsonDocument::Compact).toStdString())
        << "record " << i + 1;
  // 17, 17, 18, 17: the line numbers restart with each invoice met.
  QStringList nums;
  for (int i = 0; i < 4; ++i) nums << recs[i].toArray()[3].toString();
  EXPECT_EQ(nums.join(','), QStringLiteral("1,2,1,1"));
  EXPECT_EQ(recs[2].toArray()[1].toString(), QStringLiteral("Возврат"));
  EXPECT_EQ(recs[2].toArray()[7].toString(), QStringLiteral("-3.0"));
  EXPECT_THROW(ExportZqxDbf({}, QStringLiteral("  ")), std::runtime_error);
}

TFormMakerReport* openFromMenu(const char* item, const char* cls) {
  registerMakerWindowsC(shell::windowRegistry());
  static shell::TMainMenu* menu = new shell::TMainMenu(nullptr, shell::windowRegistry());
  EXPECT_EQ(shell::windowRegistry().subsystem(QString::fromLatin1(cls)), 36);
  menu->Click(QString::fromLatin1(item));
  return qobject_cast<TFormMakerReport*>(shell::windowRegistry().current(QString::fromLatin1(cls)));
}

TEST(K2SalesWindow, TheMenuItemRunsAndExportsThroughTheFileDialog) {
  test::K2SalesEnv t;
  globals().FlagSQL = false;
  ScopedFileDialogRecorder files;
  ScopedRecordingPresenter msgs;
  TFormMakerReport* w = openFromMenu("MenuRepKvirt2", "TFormRepSaleK2");
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->windowTitle().right(32), QStringLiteral("Отчет о продажах (универсальный)"));
  EXPECT_FALSE(w->checks.value(QStringLiteral("CBoxLargon"))->isVisible());
  for (QListWidgetItem* it : w->CLBoxGr->findItems(QStringLiteral("*"), Qt::MatchWildcard))
    it->setCheckState(it->data(Qt::UserRole).toInt() == 3 ? Qt::Unchecked : Qt::Checked);
  test::k2SalesPeriod();
  test::makerShot(w, QStringLiteral("K2-conditions"));
  w->ButtonWork->click();
  test::makerShot(w, QStringLiteral("K2-print"));
  w->PCReport->setCurrentWidget(w->SheetGrid);
  test::makerShot(w, QStringLiteral("K2-grid"));
  EXPECT_TRUE(cp::fromCp1251(test::readFile(globals().DirTemp + QStringLiteral("/saleK2-FormRepSaleK2.txt")))
                  .contains(QStringLiteral("Киоск   у дороги")));
  QAction* exp = w->findChild<QAction*>(QStringLiteral("MunuExpDBF"));
  ASSERT_NE(exp, nullptr);
  EXPECT_EQ(exp->text(), QStringLiteral("Экспорт в DBF (для ЗЛМ)"));
  // Cancelled: nothing written, the folder setting untouched.
  files.rec.queueCancel();
  exp->trigger();
  ASSERT_EQ(files.rec.journal.size(), 1);
  EXPECT_EQ(files.rec.journal[0].kind, FileDialogKind::OpenFile);
  EXPECT_TRUE(msgs.rec.journal.isEmpty());
  EXPECT_TRUE(WorkstationIni().readString(QStringLiteral("Dirs"), QStringLiteral("DirDBF_ZQX"), QString()).isEmpty());
  // A file picked in a folder: the table goes there, the folder is kept.
  const QString dir = globals().DirBase + QStringLiteral("/zlm");
  QDir().mkpath(dir);
  files.rec.queueFile(dir + QStringLiteral("/any.txt"));
  exp->trigger();
  EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/ZQX.dbf")));
  ASSERT_EQ(msgs.rec.journal.size(), 1);
  EXPECT_EQ(msgs.rec.journal[0].text, QStringLiteral("Экспорт документа завершен."));
  EXPECT_EQ(WorkstationIni().readString(QStringLiteral("Dirs"), QStringLiteral("DirDBF_ZQX"), QString()), dir);
  // The next dialog starts in the kept folder; only one dialog each time.
  files.rec.queueCancel();
  exp->trigger();
  ASSERT_EQ(files.rec.journal.size(), 3);
  EXPECT_EQ(files.rec.journal[2].start, dir);
  // A folder that is not there: told, nothing kept half-written.
  files.rec.queueFile(globals().DirBase + QStringLiteral("/none/x.txt"));
  exp->trigger();
  ASSERT_EQ(msgs.rec.journal.size(), 2);
  EXPECT_EQ(msgs.rec.journal[1].icon, MsgIcon::Error);
  // The settings keep the control list and the groups only.
  w->edits.value(QStringLiteral("ControlCen"))->setText(QStringLiteral("105;107"));
  w->checks.value(QStringLiteral("CBoxUC"))->setChecked(true);
  w->ButSave->click();
  const QString ini = cp::fromCp1251(test::readFile(globals().DirCommon + QStringLiteral("/Kvirt.ini")));
  EXPECT_TRUE(ini.contains(QStringLiteral("ControlCen=105;107")));
  EXPECT_FALSE(ini.contains(QStringLiteral("CBoxUC")));
  EXPECT_FALSE(K2RowsOf(QStringLiteral("FormRepSaleK2")).empty());
  delete w;
  EXPECT_TRUE(K2RowsOf(QStringLiteral("FormRepSaleK2")).empty());  // the closed window's rows went
}

TEST(K2SalesWindow, TheRegularReportsSalesKindIsTheShortUniversalTable) {
  test::K2SalesEnv t;
  globals().FlagSQL = false;
  registerMakerWindowsC(shell::windowRegistry());
  orders::RegRepDef d;
  d.Name = QStringLiteral("Продажи");
  d.CodeRep = 0;
  d.Group = QStringLiteral("1;2;");
  d.IntRep = 2;  // this month
  sys::ScopedManualTime at(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
  const orders::RegRepPeriod p = orders::PeriodOf(d.IntRep, QDate(2024, 3, 15));
  const orders::RegRepFiles f = orders::FilesOf(d, p, QDate(2024, 3, 15));
  ASSERT_FALSE(f.csv.isEmpty());
  // An open window's last run, every group: its rows are what its DBF
  // export takes, whatever the regular report builds meanwhile.
  MakerRun own = t.run("TFormRepSaleK2");
  RunMakerReport(own);
  auto names = [](const std::vector<TRecKvirtSale>& rows) {
    QStringList out;
    for (const TRecKvirtSale& r : rows) out << r.NameT.trimmed();
    return out.join(QStringLiteral(" | ")).toStdString();
  };
  ASSERT_EQ(K2RowsOf(QStringLiteral("FormRepSaleK2")).size(), 7u);
  const std::string windowRows = names(K2RowsOf(QStringLiteral("FormRepSaleK2")));
  // The builder of kind 0 is the universal report's (no recipient: no mail).
  orders::RunRegRep(d, 0, 0);
  EXPECT_EQ(names(K2RowsOf(QStringLiteral("FormRepSaleK2"))), windowRows);
  ASSERT_TRUE(QFileInfo::exists(f.csv)) << f.csv.toStdString();
  const QString csv = cp::fromCp1251(test::readFile(f.csv));
  EXPECT_TRUE(csv.contains(QStringLiteral("Сумма без НДС,закуп"))) << csv.left(300).toStdString();
  EXPECT_FALSE(csv.contains(QStringLiteral("Доп.группа 1")));  // the short form
  EXPECT_TRUE(csv.contains(QStringLiteral("Магазин у дома")));
  EXPECT_FALSE(csv.contains(QStringLiteral("Чужое")));  // group 3 not chosen
  EXPECT_TRUE(QFileInfo::exists(f.xlsx));
  // With no window open, the run keeps no rows after it.
  ForgetK2Rows(QStringLiteral("FormRepSaleK2"));
  orders::RunRegRep(d, 0, 0);
  EXPECT_TRUE(K2RowsOf(QStringLiteral("FormRepSaleK2")).empty());
  QFile::remove(f.csv);
  QFile::remove(f.xlsx);
}

}  // namespace k2_test
}  // namespace lmw::maker
