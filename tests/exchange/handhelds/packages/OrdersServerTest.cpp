// The mobile agents' orders server client against a loopback server: the
// requests in order with their fields, an order deleted there only when the
// sizes match, the purge on the manual clock at the day's start, the order
// shown as text, and the window as the invoice opens it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "base/text/CodePage.h"
#include "base/messages/MessageBox.h"
#include "exchange/handhelds/packages/RepsEnv.h"
#include "exchange/handhelds/channels/OrdersServer.h"
#include "exchange/handhelds/channels/ui/FormLMMini.h"
#include "exchange/handhelds/packages/ui/RepsWindows.h"
#include "platform/HttpLoopback.h"
#include "platform/net/HttpClient.h"
#include "platform/sys/Clock.h"
#include "shell/WindowRegistry.h"
#include "support/TestUtil.h"

namespace lmw::test {

using namespace lmw::reps;

namespace lmmini_test {

// Two goods that work the sum and the layout of the shown text: 2 at 12.5 give 25.00, and quantity
// 0 at 50 adds nothing. The second name has 40 characters, five more than its column of 35, so it
// has to be cut.
const QByteArray kOrder12 =
    "<Zakaz>\n<Baza>\n<Name>Чай черный</Name>\n<Code>7000</Code>\n<Cen>12.5</Cen>\n<Kol>2</Kol>\n</Baza>\n"
    "<Baza>\n<Name>Сахар рафинированный кусковой в коробках</Name>\n<Code>9001</Code>\n<Cen>50</Cen>\n<Kol>0</Kol>\n"
    "</Baza>\n</Zakaz>\n";

// A request as one word or two: the action alone for "list_cr", or the action and the file's name,
// as in "get 13_111_222.zz". The action part is read without a check, so each request given here
// must carry one.
QString action(const HttpSeen& s) {
  return QString::fromUtf8(s.part("action")->data + (s.part("file") ? " " + s.part("file")->data : QByteArray()));
}

// Points the client at the given host. The password goes through SetLMMiniPas and not into the ini
// text written here; the first test checks that Global.ini never shows it as plain text.
void setServer(const QString& host) {
  writeFile(globals().DirCommon + "/Global.ini",
            cp::toCp1251(QStringLiteral("[LMMini]\r\nServer=%1\r\n").arg(host)));
  SetLMMiniPas(QStringLiteral("12345678"));
}

// Opens the window as the invoice's menu handler does and presses a button
// once it shows; the chosen file.
QString runWindow(const char* button, int* result = nullptr, QStringList* memo = nullptr) {
  QObject* o = shell::windowRegistry().create({QStringLiteral("TFormLMMini"), 31, QStringLiteral("Заказы"), nullptr, {}});
  auto* d = qobject_cast<QDialog*>(o);
  EXPECT_NE(d, nullptr);
  if (!d) return {};
  // exec() does not return until the dialog closes, so the press is queued before it and runs
  // inside the dialog's own event loop. The memo is copied before the click, while the window is
  // still open.
  QTimer::singleShot(0, d, [d, button, memo] {
    auto* w = static_cast<TFormLMMini*>(d);
    if (memo) *memo = w->MemoDoc->toPlainText().split('\n');
    d->findChild<QPushButton*>(QLatin1String(button))->click();
  });
  const int rc = d->exec();
  if (result) *result = rc;
  // The chosen path is a property of the dialog, so it is read before the dialog is deleted. It
  // stays empty when nothing was chosen.
  const QString path = d->property("OrderFile").toString();
  delete o;
  return path;
}

}  // namespace lmmini_test

using namespace lmmini_test;

// The loopback's answers are used up in the order of the requests, so a request too many or too
// few would shift every answer after it. Of the five listed names only two are fetched: the one
// without an underscore, the .txt and the one with a path are never asked for.
TEST(OrdersServer, OrdersComeDownAndGoOnlyWhenWhole) {
  RepsEnv env;
  const QByteArray order13 = "<Zakaz>\n</Zakaz>\n";
  // The size of order 12 comes back with spaces around it and must still count as equal, so its
  // delete follows. Order 13 has 17 bytes and the server says 999, so no delete is sent for it.
  LoopbackHttp http({{200, "12_356938035643809_8970199.zz\r\nnounderscore.zz\n7_1_2.txt\n../x_y.zz\n13_111_222.zz\n"},
                     {200, kOrder12},
                     {200, " " + QByteArray::number(kOrder12.size()) + " "},
                     {200, ""},
                     {200, order13},
                     {200, "999"}});
  setServer(http.host());
  net::HttpClient client;
  TLMMini core(client);
  core.DownloadOrders();
  const std::vector<HttpSeen> seen = http.seen();
  QStringList calls;
  for (const HttpSeen& s : seen) calls << action(s);
  EXPECT_EQ(calls, QStringList({"list_cr", "get 12_356938035643809_8970199.zz", "getsize 12_356938035643809_8970199.zz",
                                "delete 12_356938035643809_8970199.zz", "get 13_111_222.zz", "getsize 13_111_222.zz"}));
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_EQ(seen[0].path, QByteArray("/index.php"));
  EXPECT_EQ(seen[0].names(), QList<QByteArray>({"action", "pas", "un", "dir"}));
  EXPECT_EQ(seen[1].names(), QList<QByteArray>({"action", "pas", "un", "file", "dir"}));
  EXPECT_EQ(seen[1].part("pas")->data, QByteArray("12345678"));
  EXPECT_EQ(seen[1].part("un")->data, QByteArray("user"));
  EXPECT_EQ(seen[1].part("dir")->data, QByteArray("zakaz"));
  EXPECT_FALSE(readFile(globals().DirCommon + "/Global.ini").contains("12345678"));
  EXPECT_EQ(readFile(core.ZDir + "/12_356938035643809_8970199.zz"), kOrder12);
  EXPECT_TRUE(QFileInfo::exists(core.ZDir + "/13_111_222.zz"));  // kept here, left on the server
  EXPECT_TRUE(QFileInfo::exists(globals().DirTemp + "/tlist.tmp"));

  const std::vector<TRecMiniZ> list = core.ListOrderFiles();
  ASSERT_EQ(list.size(), 2u);
  // The order of the listed files is not relied on: number 12 is looked for in both places.
  const TRecMiniZ& z = list[0].StNom == QLatin1String("12") ? list[0] : list[1];
  EXPECT_EQ(z.StID1, QStringLiteral("356938035643809"));
  EXPECT_EQ(z.StID2, QStringLiteral("8970199"));
  const QStringList memo = core.ShowOrder(z);
  // Seven lines: two goods, a rule, the sum, a rule and the two identifiers taken from the file's
  // name.
  ASSERT_EQ(memo.size(), 7);
  EXPECT_EQ(memo[0], QStringLiteral("0007000 ") + QStringLiteral("Чай черный").leftJustified(35) +
                         QStringLiteral("         2     12.50"));  // whole quantities without decimals
  EXPECT_TRUE(memo[1].startsWith(QStringLiteral("0009001 Сахар рафинированный кусковой в к")));
  // The columns are 7 digits of code and a space, 35 of name, 10 of quantity and 10 of price. The
  // quantity therefore starts at 8 + 35 = 43 and the price at 53; a quantity of 0 is shown as a
  // dash.
  EXPECT_EQ(memo[1].mid(8 + 35, 10).trimmed(), QStringLiteral("-"));
  EXPECT_EQ(memo[1].mid(8 + 45), QStringLiteral("     50.00"));
  EXPECT_EQ(memo.mid(2), QStringList({"---", "Сумма  : 25.00", "---", "IMEI   : 356938035643809", "SIM SN : 8970199"}));
}

TEST(OrdersServer, ANameWithAControlCharacterIsSkippedAndStaysOnTheServer) {
  RepsEnv env;
  // Two server files that differ only after a NUL: cut at it, both would
  // land on one local file and both go from the server.
  QByteArray list("17_a.zz");
  // The NUL is appended as a character of its own: a literal passed as a C string would end at it,
  // and "\01" would be read as one octal escape.
  list += '\0';
  list += "1\n17_a.zz";
  list += '\0';
  list += "2\n18_b.zz\n";
  LoopbackHttp http({{200, list}, {200, kOrder12}, {200, QByteArray::number(kOrder12.size())}, {200, ""}});
  setServer(http.host());
  net::HttpClient client;
  TLMMini core(client);
  const QStringList told = core.DownloadOrders();
  QStringList calls;
  for (const HttpSeen& s : http.seen()) calls << action(s);
  // Neither of the two bad names reaches the server again, not even with a get; the good name
  // after them still goes through all its steps.
  EXPECT_EQ(calls, QStringList({"list_cr", "get 18_b.zz", "getsize 18_b.zz", "delete 18_b.zz"}));
  // The message shows the NUL as \x00, and the 1 or 2 after it is the next character of the name,
  // so the two files can be told apart.
  EXPECT_EQ(told, QStringList({QStringLiteral("Недопустимое имя файла пропущено: 17_a.zz\\x001"),
                               QStringLiteral("Недопустимое имя файла пропущено: 17_a.zz\\x002")}));
  EXPECT_FALSE(QFileInfo::exists(core.ZDir + "/17_a.zz"));
  EXPECT_EQ(readFile(core.ZDir + "/18_b.zz"), kOrder12);
}

TEST(OrdersServer, OldOrdersGoFromTheStartOfTheDayFiveDaysBack) {
  RepsEnv env;
  net::HttpClient client;
  TLMMini core(client);
  const QDateTime now(QDate(2024, 3, 15), QTime(10, 0));
  // The time of day is dropped: 10:00 on 15 March less five days gives 00:00 on 10 March, not
  // 10:00.
  EXPECT_EQ(TLMMini::PurgeLimit(now), QDateTime(QDate(2024, 3, 10), QTime(0, 0)));
  struct Case {
    const char* name;
    QDateTime stamp;
    bool stays;
  };
  // The first stamp is one minute before the limit and goes, the second one minute after it and
  // stays. The last is months old but not a .zz, so the purge leaves it alone.
  const Case cases[] = {{"1_a_b.zz", QDateTime(QDate(2024, 3, 9), QTime(23, 59)), false},
                        {"2_a_b.zz", QDateTime(QDate(2024, 3, 10), QTime(0, 1)), true},  // 5 days 10 hours old
                        {"3_a_b.zz", QDateTime(QDate(2024, 3, 10), QTime(9, 0)), true},   // 5 days 1 hour old
                        {"4_a_b.txt", QDateTime(QDate(2024, 1, 1), QTime(0, 0)), true}};
  for (const Case& c : cases) {
    const QString p = core.ZDir + QLatin1Char('/') + QLatin1String(c.name);
    writeFile(p, "x");
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // The time can be set only on an open file, and it is set after the content, since a later
    // write would stamp the file anew.
    ASSERT_TRUE(f.setFileTime(c.stamp, QFileDevice::FileModificationTime));
  }
  core.DeleteOldOrders(now);
  for (const Case& c : cases) EXPECT_EQ(QFileInfo::exists(core.ZDir + "/" + c.name), c.stays) << c.name;
}

TEST(OrdersServer, TheWindowGivesTheChosenOrderToTheInvoice) {
  RepsEnv env;
  RecordingPresenter boxes;
  setMessagePresenter(&boxes);
  registerRepsWindows(shell::windowRegistry());
  sys::ManualClock clock(QDateTime::currentDateTime());
  // The clock and the presenter are locals set as globals, so both are taken back at the end of
  // the test, before they go out of scope.
  sys::setClock(&clock);
  // Nothing waits on the server and nothing is here: "Выбрать" closes.
  {
    LoopbackHttp http({{200, ""}});
    setServer(http.host());
    int rc = -1;
    EXPECT_EQ(runWindow("BSave", &rc), QString());
    EXPECT_EQ(rc, int(QDialog::Rejected));
    EXPECT_TRUE(boxes.journal.isEmpty());
  }
  {
    LoopbackHttp http({{200, "12_356938035643809_8970199.zz\n"},
                       {200, kOrder12},
                       {200, QByteArray::number(kOrder12.size())},
                       {200, ""}});
    setServer(http.host());
    int rc = -1;
    QStringList memo;
    const QString chosen = runWindow("BSave", &rc, &memo);
    EXPECT_EQ(rc, int(QDialog::Accepted));
    EXPECT_TRUE(chosen.endsWith(QStringLiteral("/LMMini/12_356938035643809_8970199.zz"))) << chosen.toStdString();
    EXPECT_EQ(SelMiniZFile(), chosen);
    EXPECT_EQ(memo.value(3), QStringLiteral("Сумма  : 25.00"));
    // The list, the get, the size and the delete: the window itself brought the order down as it
    // opened, before the press on the button.
    EXPECT_EQ(http.seen().size(), 4u);
  }
  // The server gone: the error is shown, the order already here still listed.
  {
    setServer(QStringLiteral("127.0.0.1:1"));
    QStringList memo;
    EXPECT_EQ(runWindow("BNotSave", nullptr, &memo), QString());
    // One message for the whole failed exchange, and the only one of the test: the two windows
    // before it showed none.
    EXPECT_EQ(boxes.journal.size(), 1);
  }
  // The picture is taken only when the variable names a folder; an ordinary run skips this part.
  if (const QString shots = qEnvironmentVariable("LMW_WALK_SHOTS"); !shots.isEmpty()) {
    LoopbackHttp http({{200, ""}});
    setServer(http.host());
    TFormLMMini w;
    w.show();
    QCoreApplication::processEvents();
    w.grab().save(shots + QStringLiteral("/lmmini.png"));
  }
  sys::setClock(nullptr);
  setMessagePresenter(nullptr);
}

}  // namespace lmw::test
