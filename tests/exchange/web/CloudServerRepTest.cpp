// The reports the exchange server keeps, against a loopback server: the
// list reply read, a report shown, printed from a file that stays in the
// temporary folder whatever the server calls it, and deleted.
#include <gtest/gtest.h>

#include "exchange/web/CloudShots.h"

#include <QDir>
#include <QFile>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "common/office/PrintForms.h"
#include "exchange/web/cloud/ServerRep.h"
#include "exchange/web/cloud/ui/CloudWindows.h"
#include "exchange/web/cloud/ui/FormServerRep.h"
#include "platform/HttpLoopback.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenuTable.h"
#include "support/StoreFixture.h"
#include "support/TestUtil.h"

#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>

namespace lmw::test {
namespace {

// Runs the report window against a loopback server that answers from a prepared list of replies,
// then checks the recorded requests, the table and the printed file. The first two tests call the
// list parser and the file name builder directly. The third clicks through load, show, print and
// delete in a fixed order, because the replies are queued and the checks read requests by index.
// RecordedPrint replaces the print backend and keeps the file name and mode in place of printing.
struct RecordedPrint : PrintFormsBackend {
  QStringList files;
  QList<int> modes;
  void BlankBeginAc(const TAccountRec&) override {}
  void BlankEndAc() override {}
  bool RunBlank(const QString&, const QString&) override { return false; }
  void PrintFile(const QString& fileName, int mode) override {
    files << fileName;
    modes << mode;
  }
  bool ShowPrinterSettings() override { return true; }
};

TEST(CloudServerRepList, TheReplyLinesGiveTheItemsByID) {
  // Rows come back ordered by ID, whatever the order of the reply. The ID "x" is not a number and
  // reads as 0, so it sorts first; the two rows with ID 1 both stay, in reply order; a row without
  // a third field gets an empty file name.
  const auto items = web::ParseRepList(QStringLiteral("3;Третий;r3.txt\r\n1;Первый\nx;Без номера;f.txt\n1;Первый-2;b.txt\n"));
  ASSERT_EQ(items.size(), 4u);
  QStringList got;
  for (const TRecListRep& r : items) got << QStringLiteral("%1|%2|%3").arg(r.ID).arg(r.Name, r.FName);
  EXPECT_EQ(got, (QStringList{"0|Без номера|f.txt", "1|Первый|", "1|Первый-2|b.txt", "3|Третий|r3.txt"}));
  EXPECT_TRUE(web::ParseRepList(QStringLiteral("-")).empty());
}

TEST(CloudServerRepFile, AServersNameNeverLeavesTheTemporaryFolder) {
  StoreFolder folder{10};
  const QString temp = globals().DirTemp;
  for (const char* name : {"../../etc/passwd", "/abs/path.txt", "..\\..\\win.txt", "..", ""}) {
    // Both slash styles are tried, since a backslash is no separator to Qt on Unix. A bare ".."
    // joined to the folder would name its parent; the leading underscore makes it an ordinary file
    // name.
    const QString p = web::ServerRepPrintFile(QString::fromUtf8(name));
    EXPECT_EQ(QFileInfo(p).absolutePath(), QDir(temp).absolutePath()) << name;
    EXPECT_TRUE(QFileInfo(p).fileName().startsWith('_')) << name;
  }
  EXPECT_EQ(QFileInfo(web::ServerRepPrintFile(QStringLiteral("../../etc/passwd"))).fileName(), "_passwd");
}

TEST(CloudServerRepWindow, ListShowPrintAndDeleteFromTheMenuRow) {
  StoreFolder folder{10};
  RecordedPrint printer;
  setPrintFormsBackend(&printer);
  const QByteArray list = cp::toCp1251(QStringLiteral("2;Остатки;../ost.txt\n1;Продажи;sale.txt\n"));
  // One reply per request, in order: the list, the text of report 1, the answer to the deletion,
  // the list loaded after it. Printing takes no reply, as it sends no request.
  LoopbackHttp srv({{200, list},
                    {200, cp::toCp1251(QStringLiteral("Продажи за день   \r\nИтого 10   "))},
                    {200, "1"},
                    {200, cp::toCp1251(QStringLiteral("2;Остатки;../ost.txt\n"))}});
  globals().DiscountServer = srv.host();
  globals().UseServerR = false;
  shell::WindowRegistry r;
  web::registerCloudWindows(r);
  const shell::MenuRow* row = shell::FindMenuRow(QStringLiteral("MenuServerRep"));
  ASSERT_NE(row, nullptr);
  std::unique_ptr<QObject> o(r.create({QString::fromLatin1(row->cls), row->subsystem, QString(), nullptr, {}}));
  auto* w = qobject_cast<web::TFormServerRep*>(o.get());
  ASSERT_NE(w, nullptr);
  w->ButVideo->click();  // nothing to show yet: no request
  EXPECT_TRUE(srv.seen().empty());
  w->ButLoad->click();
  ASSERT_EQ(w->StGList->rowCount(), 2);
  EXPECT_EQ(w->StGList->item(0, 1)->text(), QStringLiteral("Продажи"));
  EXPECT_EQ(w->StGList->item(1, 0)->text(), QStringLiteral("2"));
  w->StGList->setCurrentCell(0, 1);
  w->ButVideo->click();
  EXPECT_EQ(w->REdit->toPlainText(), QStringLiteral("Продажи за день   \nИтого 10   "));
  cloudShot(w, "server-rep");
  // Another report chosen and not shown: the view's text under its name.
  w->StGList->setCurrentCell(1, 1);
  w->ButPrint->click();
  ASSERT_EQ(printer.files.size(), 1);
  EXPECT_EQ(printer.files[0], w->PrintedFile);
  EXPECT_EQ(printer.modes[0], 1);
  EXPECT_EQ(QFileInfo(w->PrintedFile).fileName(), "_ost.txt");
  // The file is built from the view's text: trailing spaces are cut, each line ends in CRLF again,
  // and the encoding is cp1251.
  EXPECT_EQ(readFile(w->PrintedFile), cp::toCp1251(QStringLiteral("Продажи за день\r\nИтого 10\r\n")));
  w->ButDel->click();
  const auto seen = srv.seen();
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].part("action")->data, "load_list_rep");
  EXPECT_EQ(seen[1].names(), (QList<QByteArray>{"action", "fname"}));
  EXPECT_EQ(seen[1].part("fname")->data, "sale.txt");
  EXPECT_EQ(seen[2].names(), (QList<QByteArray>{"action", "fname", "ID"}));
  EXPECT_EQ(seen[2].part("action")->data, "del_rep");
  // The server gets back the name exactly as it sent it; the folder part is dropped just for the
  // local print file.
  EXPECT_EQ(seen[2].part("fname")->data, "../ost.txt");
  EXPECT_EQ(seen[2].part("ID")->data, "2");
  EXPECT_EQ(seen[3].part("action")->data, "load_list_rep");
  EXPECT_EQ(w->StGList->rowCount(), 1);
  // The backend is held by pointer and printer is a local object, so it has to be unset before the
  // test returns.
  setPrintFormsBackend(nullptr);
}

}  // namespace
}  // namespace lmw::test
