// The Beltan report's seven files from the store's record files, against
// the fixture's reference; the billing price; its refusal in SQL mode. Its
// lock as another workstation sees it: MakerStationsTest.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "base/text/CodePage.h"
#include "base/messages/MessageBox.h"
#include "exchange/makers/csv/BeltanSet.h"
#include "exchange/makers/engine/MakerRepStorage.h"
#include "exchange/makers/engine/MakerReport.h"
#include "exchange/makers/engine/ui/FormMakerReport.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "exchange/makers/engine/MakerTestEnv.h"

namespace lmw::maker {
namespace {

// Runs the Beltan, Fromvel and Tormed reports on a fixture store and checks the csv files they
// leave in the export folder. BeltanEnv loads the fixture and sets the start date in the global
// CurParamRec, run() adds the settings, and RunMakerReport writes the files. expectReference then
// compares them with files built from the same JSON and the same values. The last tests go through
// the menu, the registry and the window instead, and also change globals().FlagSQL, so state must
// be put back between turns.
QString beltanJson() { return test::fixturePath(QStringLiteral("exchange/makers/csv/beltan.json")); }

// The member e is constructed before the constructor body runs, so the start date is written on
// top of whatever the environment set up. The end date is not set here; the tests expect
// 15.03.2024.
struct BeltanEnv {
  test::MakerEnv e{beltanJson()};
  BeltanEnv() {
    TParamRec& p = CurParamRec();
    p.db = 30;
    p.mb = 1;
    p.gb = 24;
  }
  MakerRun run(const char* cls = "TFormRepSaleBeltan") const {
    MakerRun r = e.run(cls);
    // The spaces around D77 are part of the case: the expected rows begin with "D77;", so the code
    // has to be trimmed on its way into the files.
    r.settings.values[QStringLiteral("Code")] = QStringLiteral(" D77 ");
    r.settings.values[QStringLiteral("Kl11")] = QStringLiteral("101;102;10010");
    r.settings.values[QStringLiteral("Kl13")] = QStringLiteral("1003");
    return r;
  }
  QString file(const char* name) const {
    // The files are in code page 1251. Decoding them here lets the tests compare with ordinary
    // Unicode literals.
    return cp::fromCp1251(test::readFile(e.exp + QLatin1Char('/') + QString::fromLatin1(name)));
  }
};

// Every file of the set equals the reference's; every line ends with ";".
void expectReference(const BeltanEnv& b, const MakerRun& r, const char* set, int files) {
  // These values repeat by hand the start date of the constructor and the settings of run(). A
  // change there has to be made here too, or the reference describes another run.
  const QJsonObject args{{QStringLiteral("set"), QString::fromLatin1(set)},
                         {QStringLiteral("start"), QJsonArray{30, 1, 2024}},
                         {QStringLiteral("date"), QJsonArray{15, 3, 2024}},
                         {QStringLiteral("groups"), QJsonArray{1, 2}},
                         {QStringLiteral("code"), QStringLiteral(" D77 ")},
                         {QStringLiteral("kl11"), QStringLiteral("101;102;10010")},
                         {QStringLiteral("kl13"), QStringLiteral("1003")}};
  const QMap<QString, QByteArray> ref = test::MakerEnv::reference(args, beltanJson());
  // ASSERT_EQ leaves only this helper, and the calling test goes on with its own checks. It also
  // stops an empty reference from passing, since the loop below would then compare nothing.
  ASSERT_EQ(ref.size(), files);
  // The loop goes by the reference's names, so a surplus file would show only in this count.
  EXPECT_EQ(r.written.size(), files);
  for (auto it = ref.begin(); it != ref.end(); ++it) {
    SCOPED_TRACE(it.key().toStdString());
    const QString text = b.file(it.key().toLatin1().constData());
    EXPECT_EQ(text.toStdString(), cp::fromCp1251(it.value()).toStdString());
    // The text ends with a line break, so the split leaves an empty last piece. SkipEmptyParts
    // drops it; otherwise it would fail the check for the closing ";".
    for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) EXPECT_TRUE(line.endsWith(';'));
  }
  EXPECT_EQ(test::csvMisfits(r.written, QStringLiteral(";")), 0);
}

TEST(BeltanSet, TheSevenFilesEqualTheReference) {
  BeltanEnv b;
  MakerRun r = b.run();
  RunMakerReport(r);
  // 30 and 31 January are 2 days, February 2024 has 29, and 1 to 14 March are 14: 45 in all, with
  // the end day left out.
  EXPECT_EQ(r.DayCount, 45);
  expectReference(b, r, "beltan", 7);
  // A receipt of 0 is received, one of -3 goes back; neither end day counts.
  EXPECT_TRUE(b.file("receive.csv").contains(QStringLiteral("D77;01.03.2024;5020;0.000;\r\n")));
  // The receipt of the start day is in the file, while the next check keeps the end day out: the
  // period runs from the start up to, but without, the end.
  EXPECT_TRUE(b.file("receive.csv").contains(QStringLiteral("D77;30.01.2024;5010;1.000;\r\n")));
  EXPECT_FALSE(b.file("receive.csv").contains(QStringLiteral("15.03.2024")));
  EXPECT_TRUE(b.file("ordersreturns.csv").endsWith(QStringLiteral("D77;01.03.2024;5020;-3.000;\r\n")));
  // Clients in the text order of their codes: 10010 before 1002.
  const QString clients = b.file("clients.csv");
  // 10010 and 1002 part at the fourth character, where 1 comes before 2, so the larger number
  // stands first. Sorting the codes as numbers would turn the two round.
  EXPECT_LT(clients.indexOf(QStringLiteral("D77;10010;")), clients.indexOf(QStringLiteral("D77;1002;")));
  EXPECT_TRUE(clients.contains(QStringLiteral("D77;1002;частное лицо;самовывоз;")));
  EXPECT_TRUE(clients.contains(QStringLiteral("D77;1003;Магазин;склад у реки;")));
  EXPECT_FALSE(clients.contains(QStringLiteral("1005")));  // only outside the period or not complete
  EXPECT_FALSE(clients.contains(QStringLiteral("1006")));  // only goods of another group
  EXPECT_EQ(b.file("ta.csv"), QStringLiteral("ID дистрибьютора;Код ТА;Имя ТА;\r\nD77;0;(нет);\r\nD77;3;Петров;\r\n"));
  // The store's lock must be released by the time RunMakerReport returns.
  EXPECT_FALSE(flatStoreLockHeld());
}

// Python's csv reader on the set's files: file name to rows.
QJsonObject csvRows(const QStringList& paths) {
  QProcess py;
  // The paths follow the script and reach it as sys.argv[1:]. newline="" hands line breaks to the
  // csv reader untouched, so one inside a quoted field survives. json.dumps escapes non-ASCII
  // letters, so the output does not depend on the console's encoding. Rows are keyed by base name,
  // so two paths with the same file name would overwrite each other.
  py.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), QStringLiteral(R"(
import csv, json, os, sys
print(json.dumps({os.path.basename(p): list(csv.reader(open(p, encoding="cp1251", newline=""), delimiter=";"))
                  for p in sys.argv[1:]}))
)")} + paths);
  // A failure is recorded, but the function goes on. Without output the JSON gives an empty
  // object, rowOf then returns an empty list, and the caller's comparisons fail as well.
  EXPECT_TRUE(py.waitForFinished(30000) && py.exitCode() == 0) << py.readAllStandardError().toStdString();
  return QJsonDocument::fromJson(py.readAllStandardOutput()).object();
}

// Returns the first row whose second column equals the code; the first column holds the
// distributor's code. Rows with fewer than two fields are passed over, and an unknown file or code
// gives an empty list.
QStringList rowOf(const QJsonObject& files, const char* file, const QString& code) {
  for (const QJsonValue& r : files.value(QString::fromLatin1(file)).toArray())
    if (r.toArray().size() > 1 && r.toArray()[1].toString() == code) return r.toVariant().toStringList();
  return {};
}

// Names are free texts: a separator in one must not shift the columns, and
// one that begins with a quote must keep it.
TEST(BeltanSet, NamesWithTheSeparatorOrALeadingQuoteReadBackWhole) {
  QFile in(beltanJson());
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  QJsonObject fx = QJsonDocument::fromJson(in.readAll()).object();
  // Qt's JSON arrays and objects are values, so each level read here is a copy. The changed object
  // has to go back into the array, and the array back into fx, or the edit is lost. An entry with
  // another code stays as it was.
  auto rename = [&fx](const char* list, const char* key, int code, const QString& name, const char* field = "name") {
    QJsonArray a = fx.value(QString::fromLatin1(list)).toArray();
    for (qsizetype i = 0; i < a.size(); ++i) {
      QJsonObject o = a[i].toObject();
      if (o.value(QString::fromLatin1(key)).toInt() != code) continue;
      o[QString::fromLatin1(field)] = name;
      a[i] = o;
    }
    fx[QString::fromLatin1(list)] = a;
  };
  rename("stock", "model", 5010, QStringLiteral("Сок яблочный; 1 л, т/п"));
  // A csv reader takes a field that begins with a quote as a quoted one. Unless the writer
  // encloses the field and doubles its quotes, the name would come back without them.
  rename("stock", "model", 5020, QStringLiteral("\"Ромашка\" чай; 25 пак."));
  rename("client_cards", "kod", 1003, QStringLiteral("Магазин \"Уют\"; ИП Иванов"));
  // The carriage return and the line feed each come back as a space, hence the two blanks before
  // "склад" in the expected address.
  rename("client_cards", "kod", 1003, QStringLiteral("\"Двор\"\r\nсклад"), "dopadres");
  QJsonObject lists = fx.value(QStringLiteral("named_lists")).toObject();
  // Replaces the whole mgname.dat list with a single entry; the other named lists stay. The name
  // of code 3 in ta.csv is read from it.
  lists[QStringLiteral("mgname.dat")] = QJsonArray{QJsonObject{{"kod", 3}, {"name", "Петров; старший"}}};
  fx[QStringLiteral("named_lists")] = lists;
  // Declared before the environment, so the folder with the changed fixture is removed only after
  // the environment is gone.
  QTemporaryDir dir;
  const QString json = dir.filePath(QStringLiteral("beltan.json"));
  QFile out(json);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(QJsonDocument(fx).toJson());
  // QFile buffers what is written, so the file must be closed before MakerEnv reads it.
  out.close();

  // BeltanEnv would load the unchanged fixture, so this test makes its own environment and sets
  // the same start date itself.
  test::MakerEnv e(json);
  TParamRec& p = CurParamRec();
  p.db = 30;
  p.mb = 1;
  p.gb = 24;
  MakerRun r = e.run("TFormRepSaleBeltan");
  r.settings.values[QStringLiteral("Code")] = QStringLiteral("D77");
  RunMakerReport(r);
  EXPECT_EQ(test::csvMisfits(r.written, QStringLiteral(";")), 0);
  const QJsonObject files = csvRows(r.written);
  // Six fields and the empty one after the trailing separator.
  EXPECT_EQ(rowOf(files, "sku.csv", "5010"), (QStringList{"D77", "5010", "Сок яблочный  1 л, т/п", "", "", "1", ""}));
  EXPECT_EQ(rowOf(files, "sku.csv", "5020"), (QStringList{"D77", "5020", "\"Ромашка\" чай  25 пак.", "", "", "1", ""}));
  // Four fields and the empty one after the closing separator. The semicolon in the name became a
  // space, next to the one already there.
  EXPECT_EQ(rowOf(files, "clients.csv", "1003"), (QStringList{"D77", "1003", "Магазин \"Уют\"  ИП Иванов",
                                                             "\"Двор\"  склад", ""}));
  EXPECT_EQ(rowOf(files, "ta.csv", "3"), (QStringList{"D77", "3", "Петров  старший", ""}));
}

TEST(FromvelSet, TheEightFilesEqualTheReference) {
  BeltanEnv b;
  MakerRun r = b.run("TFormRepSaleFromvel");
  RunMakerReport(r);
  expectReference(b, r, "fromvel", 8);
  // These two names belong to the Beltan set only. In this set a return is a negative row of
  // receive.csv, not a file of its own.
  EXPECT_FALSE(QFileInfo::exists(b.e.exp + QStringLiteral("/clients.csv")));
  EXPECT_FALSE(QFileInfo::exists(b.e.exp + QStringLiteral("/ordersreturns.csv")));
  // 2 at 118.00 with 18 %: 200.00 without VAT, 236.00 with it.
  EXPECT_TRUE(b.file("delivery.csv").contains(
      QStringLiteral("D77;10010#10010;05.03.2024;5010;2.000;200.00;236.00;3;71;84.75;100.00;;;;\r\n")));
  // A receipt of 3 at 11.80 with 18 %: 30.000 and 35.400; a return stays here, negative.
  const QString receive = b.file("receive.csv");
  EXPECT_TRUE(receive.contains(QStringLiteral("D77;01.03.2024;5010;3.000;30.000;35.400;60;;;;\r\n")));
  // 3 units back at 3.00 give -9.000. Both sums are equal, so no VAT is taken out of this receipt.
  EXPECT_TRUE(receive.contains(QStringLiteral("D77;01.03.2024;5020;-3.000;-9.000;-9.000;60;;;;\r\n")));
  // The opening balance of 5000 is valued without the VAT of its card (10 %).
  EXPECT_TRUE(b.file("stocks.csv").contains(QStringLiteral("D77;30.01.2024;5000;27.000;;98.18;108.00;;;0;\r\n")));
  // One line break means that the file holds its heading and no rows.
  EXPECT_EQ(b.file("cansellations.csv").count(QStringLiteral("\r\n")), 1);
  EXPECT_EQ(b.file("warehouses.csv"),
            QStringLiteral("id дистрибьютора;Код склада;Название склада;Адрес склада;Тип склада;\r\nD77;0;склад;-;0;\r\n"));
  const QString tt = b.file("ttoptions.csv");
  EXPECT_LT(tt.indexOf(QStringLiteral("D77;10010#10010;")), tt.indexOf(QStringLiteral("D77;1002#1002;")));
}

// The cases fix an order of precedence. The sale price 6 gives way to 105, that to 104 if kl11
// lists the client or the group, and that to 106 if kl13 lists the client. A price of 0 replaces
// nothing: with 104 and 106 at 0 and 105 at 5, the result stays 5 although both lists match.
TEST(BeltanSet, TheBillingPrice) {
  struct Case {
    const char* what;
    double p104, p105, p106;
    int kod, gr;
    // Codes are compared whole, with the spaces around them ignored: " 1001 " matches client 1001,
    // but 101 does not match group 10, nor 10010 client 1001.
    const char *kl11, *kl13;
    double price;
  } cases[] = {
      {"the sale price", 0, 0, 0, 1001, 101, "", "", 6},
      {"105 alone", 4, 5, 3, 1001, 101, "", "", 5},
      {"104 for a listed group", 4, 5, 3, 1001, 101, "101;102", "", 4},
      {"104 for a listed client", 4, 5, 3, 1001, 200, " 1001 ", "", 4},
      {"106 wins when both list the client", 4, 5, 3, 1001, 101, "101", "1001", 3},
      {"a price of 0 keeps the earlier one", 0, 5, 0, 1001, 101, "101", "101", 5},
      {"group 10 is not listed by 101", 4, 0, 0, 1001, 10, "101", "", 6},
      {"client 1001 is not listed by 10010", 4, 0, 0, 1001, 200, "10010", "", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The first argument is the sale price in each case, so a result of 6 means that none of the
    // three other prices applied.
    EXPECT_DOUBLE_EQ(BeltanPrice(6, c.p104, c.p105, c.p106, c.kod, c.gr, QString::fromUtf8(c.kl11),
                                 QString::fromUtf8(c.kl13)),
                     c.price);
  }
}

TEST(BeltanSet, AStartAfterTheEndGivesTheStockOfAsManyDaysAndNoDocuments) {
  BeltanEnv b;
  TParamRec& p = CurParamRec();
  p.db = 25;
  p.mb = 3;
  p.gb = 24;  // ten days after the end
  MakerRun r = b.run();
  RunMakerReport(r);
  // From 25.03 back to 15.03 is 10 days; the count comes out positive although the start lies
  // after the end.
  EXPECT_EQ(r.DayCount, 10);
  EXPECT_EQ(b.file("delivery.csv").count(QStringLiteral("\r\n")), 1);
  EXPECT_EQ(b.file("receive.csv").count(QStringLiteral("\r\n")), 1);
  // No row may begin with the goods code, because the distributor's code comes first. The next
  // check then finds goods 5000 once for each of the 10 days.
  EXPECT_EQ(b.file("stocks.csv").count(QStringLiteral("\r\n5000;")), 0);
  EXPECT_EQ(b.file("stocks.csv").count(QStringLiteral(";5000;")), 10);
}

// From the menu item through the registry: the run button writes the set.
TEST(BeltanSet, EachMenuItemRunsItsSet) {
  struct Item {
    const char *menu, *cls, *file;
    int files;
  } items[] = {{"MenuRepBeltan", "TFormRepSaleBeltan", "ordersreturns.csv", 7},
               {"MenuRepFromvel", "TFormRepSaleFromvel", "cansellations.csv", 8},
               {"MenuRepTormed", "TFormRepSaleTormed", "4.csv", 4}};
  for (const Item& it : items) {
    SCOPED_TRACE(it.cls);
    BeltanEnv b;
    // The windows must be registered before the click, because the menu opens them through this
    // registry and current() looks them up there.
    registerMakerWindows(shell::windowRegistry());
    shell::TMainMenu menu(nullptr, shell::windowRegistry());
    menu.Click(QString::fromLatin1(it.menu));
    auto* w = qobject_cast<TFormMakerReport*>(shell::windowRegistry().current(QString::fromLatin1(it.cls)));
    ASSERT_NE(w, nullptr);
    w->EdExpDir->setText(b.e.exp);
    // mid(5) cuts "TForm" off the class name, so the first picture is called
    // RepSaleBeltan-conditions.
    test::makerShot(w, QString::fromLatin1(it.cls).mid(5) + QStringLiteral("-conditions"));
    w->ButtonWork->click();
    test::makerShot(w, QString::fromLatin1(it.cls).mid(5) + QStringLiteral("-print"));
    EXPECT_EQ(w->PCReport->currentWidget(), w->SheetPrint);
    EXPECT_TRUE(w->MemoPrint->toPlainText().contains(QStringLiteral("Отчеты записаны в папку ") + b.e.exp));
    EXPECT_EQ(test::csvFiles(b.e.exp).size(), it.files);
    EXPECT_TRUE(QFileInfo::exists(b.e.exp + QLatin1Char('/') + QString::fromLatin1(it.file)));
    // A box names its cause: the caption and text of each one shown.
    QStringList shown;
    for (const MsgRequest& m : b.e.env.boxes.rec.journal) shown << m.caption + QStringLiteral(": ") + m.text;
    EXPECT_TRUE(shown.isEmpty()) << shown.join(QStringLiteral(" | ")).toStdString();
    // Deleted before b is destroyed at the end of the turn, so that no window outlives its
    // environment or is left over for the next item.
    delete w;
  }
}

// SQL mode keeps none of the files the report reads: the menu hides it, and
// a run shows message 300 and writes nothing.
TEST(BeltanSet, ARunInSqlModeIsRefused) {
  for (const char* cls : {"TFormRepSaleBeltan", "TFormRepSaleFromvel", "TFormRepSaleTormed"}) {
    SCOPED_TRACE(cls);
    BeltanEnv b;
    registerMakerWindows(shell::windowRegistry());
    shell::TMainMenu menu(nullptr, shell::windowRegistry());
    // The first 12 characters, "TFormRepSale", are cut off, so TFormRepSaleBeltan gives the item
    // MenuRepBeltan.
    menu.Click(QStringLiteral("MenuRep") + QString::fromLatin1(cls).mid(12));
    auto* w = qobject_cast<TFormMakerReport*>(shell::windowRegistry().current(QString::fromLatin1(cls)));
    ASSERT_NE(w, nullptr);
    w->EdExpDir->setText(b.e.exp);
    // Switched on only after the click, because in SQL mode the menu does not offer the item and
    // no window would open.
    globals().FlagSQL = true;
    w->Work();
    ASSERT_FALSE(b.e.env.boxes.rec.journal.isEmpty());
    EXPECT_EQ(b.e.env.boxes.rec.journal.last().text,
              QStringLiteral("В данной версии программы операция не поддерживается !"));
    EXPECT_TRUE(QDir(b.e.exp).isEmpty());
    // The window turns the refusal into a message box; a direct call of RunMakerReport throws
    // instead.
    MakerRun r = b.run(cls);
    EXPECT_ANY_THROW(RunMakerReport(r));
    delete w;
    // FlagSQL is global. Left on, it would hide the next turn's menu item and carry SQL mode into
    // later tests.
    globals().FlagSQL = false;
  }
}

}  // namespace
}  // namespace lmw::maker
