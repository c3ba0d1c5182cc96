// The supplier mailing over a data folder written by the report fixture:
// the list file read back by Python's struct module, one mail per supplier
// with a report to a loopback mail server (its addresses and the control
// copy), rows marked for deletion left out unsaved, the pause on the
// sleeper, the page's lines cut to 255, the folder emptied, the start key.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QTemporaryDir>

#include "OrderTestSupport.h"
#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/SharedBuffers.h"
#include "docs/MenuOpen.h"
#include "exchange/orders/mailing/SupplierMail.h"
#include "exchange/orders/ui/FormAuto9x7.h"
#include "exchange/orders/ui/FormSendPst.h"
#include "model/docs/RecTL.h"
#include "platform/SmtpLoopback.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/SecretBox.h"
#include "reports/ReportsFixture.h"
#include "reports/stock/StockNowTestSupport.h"
#include "shell/Config.h"
#include "shell/WindowRegistry.h"
#include "shell/start/StartJobs.h"
#include "shell/start/StartKeys.h"
#include "store/records/RecordsClient.h"
#include "store/TypedFile.h"
#include "support/LoopbackPort.h"

namespace lmw::test {

using namespace lmw::orders;

namespace {

// Models 7001 and 7002 carry ps 1002 and 1003, so those two suppliers have stock to report, while
// 1009 from the client list appears nowhere here and must come out without a report.
const char* const kStock = R"({
  "whole": true, "ks": 5,
  "stock": [
    {"model": 0},
    {"model": 7001, "name": "Бумага", "sek": 1, "ps": 1002, "z_c": 3, "p_c": 4, "dt_pr": 440301, "kol": {"1": 5}},
    {"model": 7002, "name": "Клей & Ко", "sek": 2, "ps": 1003, "z_c": 2, "p_c": 3, "kol": {"1": 1}}
  ],
  "invoices": []
})";

struct Names : AccountNames {
  Names()
      : AccountNames({{1, QStringLiteral("Склад")}, {1002, QStringLiteral("Хлебозавод")},
                      {1003, QStringLiteral("Химпром")}, {1009, QStringLiteral("Арбуз")}},
                     5) {}
};

}  // namespace

// The server is a member, so it is built before SetUp runs and its port is known when the mail
// settings are filled in. Its login and password must match MailUser and the sealed MailPas.
class SendPst : public ::testing::Test {
 protected:
  ReportEnv env;
  Names names;
  QTemporaryDir dir;
  LoopbackSmtp server{QStringLiteral("shop"), QStringLiteral("s3cret")};
  // The order counts: AssignFileNames has to run before writeStockStore, which takes the client
  // file's path from fileTable().
  void SetUp() override {
    Globals& g = globals();
    g.KSMax = 5;
    g.DefShSkl = 1;
    g.DefKodPst = 1002;
    g.FlagSQL = false;
    AssignFileNames();
    writeStockStore();
    g.MailSMTP = QStringLiteral("127.0.0.1");
    g.MailPort = QString::number(server.port());
    g.MailUser = QStringLiteral("shop");
    // MailPas takes the sealed form, not the plain word, and the box is made for this run's
    // DirCommon.
    g.MailPas = sys::SecretBox::forInstallation(g.DirCommon).seal(QStringLiteral("s3cret"));
    g.MailAdres = QStringLiteral("shop@firm.ru");
    GlobalIni().writeInteger(QStringLiteral("Mail"), QStringLiteral("StopInt"), 0);
    GlobalIni().writeString(QStringLiteral("Mail"), QStringLiteral("ControlAdr"), QStringLiteral(" boss@firm.ru "));
  }
  // Lays down the stock through the Python fixture and the clients through TypedFile, then clears
  // the shared buffers last, so that nothing held from an earlier store can stand in for the files
  // just written.
  void writeStockStore() {
    const QString path = dir.filePath(QStringLiteral("s.json"));
    writeFile(path, QByteArray(kStock));
    runFixture({reportFixture(QStringLiteral("store.py")), globals().DirBase, path});
    TypedFile<Pk> kl(fileTable().klient.path);
    kl.rewrite();
    for (int32_t code : {1002, 1003, 1009}) {
      Pk p;
      p.setKod(code);
      p.setName(names.NameKS(code));
      p.setGrKod(5);
      kl.append(p);
    }
    kl.close();
    ClearOstSpecBuf();
    ClearOstSpecPstBuf();
  }
  static TRecPstMail row(int32_t code, const QString& name, const QString& mail) {
    TRecPstMail r;
    r.setCode(code);
    r.setName(name);
    r.setPstMail(mail);
    return r;
  }
  // Keeps the recipients in the order the server recorded them, so a comparison also checks that
  // the control copy comes last.
  static QStringList rcpt(const QJsonObject& m) {
    QStringList out;
    for (const auto& v : m[QStringLiteral("rcpt")].toArray()) out << v.toString();
    return out;
  }
};

TEST_F(SendPst, TheListFileIsMadeAndKeptAs237ByteRecords) {
  TFormSendPst w;
  // Constructing the window is enough to create the list file, still empty; neither show nor a
  // save has happened yet.
  EXPECT_TRUE(QFileInfo::exists(fileTable().pstmail.path));
  EXPECT_EQ(QFileInfo(fileTable().pstmail.path).size(), 0);
  w.show();
  EXPECT_EQ(w.StGEdit->Count(), 0);
  w.AddClient(1003);
  w.AddClient(1002);
  // Code 5 lies within KSMax, which SetUp sets to 5, so it counts as an account and the list stays
  // at two rows.
  w.AddClient(5);  // an account: nothing
  ASSERT_EQ(w.StGEdit->Count(), 2);
  // The second letter decides, и before л; ordering by code would have put 1002 first.
  EXPECT_EQ(w.Item(0)->Rec.Name(), QStringLiteral("Химпром"));  // sorted by name
  // Cells takes column, then row, and row 0 is the heading, so Item(0) is shown in row 1. The code
  // is right-aligned to seven places.
  EXPECT_EQ(w.StGEdit->Cells(1, 1), QStringLiteral("   1003"));
  w.StGEdit->SetCol(3);
  w.StGEdit->SetRow(1);
  // The typed text is 77 characters long (2 + 13 + 2 + 60), well over the 50 the address field
  // keeps even once blanks are trimmed.
  w.OpenGEdit(QStringLiteral("  a@x.ru;b@x.ru  ") + QString(60, QLatin1Char('z')), true);
  w.StGEdit->EndEdit();
  EXPECT_EQ(w.Item(0)->Rec.PstMail().size(), 50);
  w.Item(0)->Rec.setPstMail(QStringLiteral("a@x.ru;b@x.ru"));
  // Row 2 is Item(1), Хлебозавод. The mark alone only shows in column 0; it is the save that
  // leaves the row out of the file.
  w.StGEdit->SetRow(2);
  w.ToggleDelete();
  EXPECT_EQ(w.StGEdit->Cells(0, 2), QStringLiteral("Удал."));
  EXPECT_TRUE(w.BSaveClick());
  // Reading the bytes outside C++ pins the layout itself, which a round trip through the same
  // record class would not. Code and number are little-endian 32-bit integers at 0 and 187; the
  // strings at 4 and 85 start with a length byte, so for Химпром byte 4 holds 7 and the cp1251
  // letters fill bytes 5 to 11.
  const QString out = python(QStringLiteral(
                                 "import struct,sys\n"
                                 "d=open(sys.argv[1],'rb').read()\n"
                                 "assert len(d)%237==0\n"
                                 "for i in range(len(d)//237):\n"
                                 "  r=d[i*237:(i+1)*237]\n"
                                 "  code=struct.unpack_from('<i',r,0)[0]\n"
                                 "  s=lambda o:r[o+1:o+1+r[o]].decode('cp1251')\n"
                                 "  print('%d|%s|%s|%d'%(code,s(4),s(85),struct.unpack_from('<i',r,187)[0]))\n"),
                             {fileTable().pstmail.path})
                          .trimmed();
  EXPECT_EQ(out, QStringLiteral("1003|Химпром|a@x.ru;b@x.ru|0"));
}

TEST_F(SendPst, EachSupplierWithAReportGetsOneMailAndTheFolderIsEmptied) {
  SavePstMail({row(1003, QStringLiteral("Химпром"), QStringLiteral("chem@x.ru")),
               row(1002, QStringLiteral("Хлебозавод"), QStringLiteral("a@x.ru;b@x.ru")),
               row(1009, QStringLiteral("Арбуз"), QStringLiteral("melon@x.ru"))});
  TFormSendPst w;
  w.FlagAutoRep = true;
  w.show();
  ASSERT_EQ(w.StGEdit->Count(), 3);
  // Химпром marked for deletion, the list not saved: no mail for it.
  for (int i = 0; i < 3; ++i)
    if (w.Item(i)->Rec.Code() == 1003) {
      // Item counts from 0 and grid rows from 1 below the heading, hence i + 1. Searching by code
      // keeps the test independent of the sort order.
      w.StGEdit->SetRow(i + 1);
      w.ToggleDelete();
    }
  // The file still holds all three suppliers at this point, so the missing mail for 1003 shows
  // that sending follows the marks in the window.
  w.SendAll();
  EXPECT_EQ(w.jobExitCode(), 0);
  const auto msgs = server.messages();
  ASSERT_EQ(msgs.size(), 1);  // Арбуз has nothing in stock: no report, no mail
  // One mail goes to both addresses of the semicolon list, with the control copy added after them.
  EXPECT_EQ(rcpt(msgs[0]), (QStringList{QStringLiteral("a@x.ru"), QStringLiteral("b@x.ru"),
                                        QStringLiteral("boss@firm.ru")}));
  const QJsonArray atts = msgs[0][QStringLiteral("attachments")].toArray();
  ASSERT_EQ(atts.size(), 2);
  QStringList names;
  for (const auto& a : atts) names << a.toObject()[QStringLiteral("name")].toString();
  // Sorted so that the test does not depend on the order in which the files were attached.
  names.sort();
  EXPECT_EQ(names, (QStringList{QStringLiteral("1002.htm"), QStringLiteral("1002.txt")}));
  EXPECT_TRUE(QDir(globals().DirTemp + QStringLiteral("/Mail")).isEmpty());
  EXPECT_EQ(env.time.sleeper.calls(), 0);  // StopInt 0: no pause
}

TEST_F(SendPst, ThePausesFollowEachMailAndAFailedMailIsReported) {
  GlobalIni().writeInteger(QStringLiteral("Mail"), QStringLiteral("StopInt"), 3);
  SavePstMail({row(1002, QStringLiteral("Хлебозавод"), QStringLiteral("a@x.ru")),
               row(1003, QStringLiteral("Химпром"), QStringLiteral("chem@x.ru"))});
  TFormSendPst w;
  w.show();
  w.SendAll();
  EXPECT_EQ(server.messages().size(), 2);
  // Two mails at 3 seconds each give 6000 ms, so the pause follows the last mail as well.
  EXPECT_EQ(env.time.sleeper.totalMs(), 6000);
  // The server gone: both mails fail, each told in a box, the next tried.
  globals().MailPort = QString::number(freePort());
  // Cleared so that the journal counts only the boxes of the second run.
  env.boxes.rec.clear();
  w.SendAll();
  EXPECT_EQ(w.jobExitCode(), 1);
  // Two boxes, one per supplier, prove that the first failure does not end the loop.
  ASSERT_EQ(env.boxes.rec.journal.size(), 2);
  EXPECT_EQ(env.boxes.rec.journal[0].text, QStringLiteral("Ошибка соединения с почтовым сервером."));
}

TEST_F(SendPst, ThePageCutsLongLinesAndEscapesMarks) {
  QDir().mkpath(globals().DirTemp + QStringLiteral("/Mail"));
  const QString text = globals().DirTemp + QStringLiteral("/Mail/1002.txt");
  const QString longLine = QString(300, QLatin1Char('x'));
  writeFile(text, cp::toCp1251(QStringLiteral("Бумага <П> & Ко\r\n") + longLine + QStringLiteral("\r\n")));
  const QString page = WritePstMailPage(text);
  EXPECT_EQ(page, globals().DirTemp + QStringLiteral("/Mail/1002.htm"));
  // The page opens with seven fixed lines, 0 to 6, ending in the pre tag, so the report text
  // starts at index 7.
  const QStringList lines = cp::fromCp1251(readFile(page)).split(QStringLiteral("\r\n"));
  ASSERT_GE(lines.size(), 10);
  EXPECT_EQ(lines[0], QStringLiteral("<html>"));
  EXPECT_EQ(lines[6], QStringLiteral("<pre>"));
  EXPECT_EQ(lines[7], QStringLiteral("Бумага &lt;П&gt; &amp; Ко"));
  EXPECT_EQ(lines[8], QString(255, QLatin1Char('x')));
  EXPECT_EQ(lines[9], QStringLiteral("</pre>"));
  // In cp1251 each character is one byte: 15 plus CR LF make 17, and 300 plus CR LF make 302.
  EXPECT_EQ(readFile(text).size(), 17 + 302);  // the text attachment stays as written
}

TEST_F(SendPst, ThePageSplitsAtEachLineEndAndCutsBeforeEscaping) {
  QDir().mkpath(globals().DirTemp + QStringLiteral("/Mail"));
  const QString text = globals().DirTemp + QStringLiteral("/Mail/1003.txt");
  const QByteArray head =
      "<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">\r\n"
      "<meta http-equiv=\"Content-Language\" content=\"ru\">\r\n</head>\r\n<body>\r\n<pre>\r\n";
  const QByteArray foot = "</pre>\r\n</body>\r\n</html>\r\n";
  // At 256 bytes this is one over the limit: the first mark is byte 255 and stays, the second is
  // dropped. Escaping first would let the cut fall inside an entity; cutting first leaves 254
  // letters and a whole one, 258 bytes in all.
  const QByteArray cut = QByteArray(254, 'y') + "<<";  // the cut falls between the two marks
  // CR, LF and CR LF each end one line and all come out as CR LF, while an empty file gives no
  // line at all. Byte 0x98 has no character in windows-1251, so it shows that bytes pass through
  // unchanged.
  const struct {
    QByteArray in, lines;
  } cases[] = {
      {"", ""},
      {"a\rb\nc\r\nd", "a\r\nb\r\nc\r\nd\r\n"},
      {"a\r\n\r\n", "a\r\n\r\n"},    // an empty line kept, the last line end starts none
      {"\n\r", "\r\n\r\n"},          // LF then CR: two empty lines
      {"\"q\" \xC0\x98\xFF", "&quot;q&quot; \xC0\x98\xFF\r\n"},  // every byte of the page kept as read
      {cut, QByteArray(254, 'y') + "&lt;\r\n"},
  };
  for (const auto& c : cases) {
    writeFile(text, c.in);
    EXPECT_EQ(readFile(WritePstMailPage(text)), head + c.lines + foot) << c.in.toStdString();
  }
  // A missing text file must throw, not yield an empty page that could be mailed.
  EXPECT_THROW(WritePstMailPage(globals().DirTemp + QStringLiteral("/Mail/none.txt")), std::runtime_error);
}

TEST_F(SendPst, TheStartKeyMailsUnattendedAndTheMenuRowOpensTheWindow) {
  SavePstMail({row(1002, QStringLiteral("Хлебозавод"), QStringLiteral("a@x.ru"))});
  // The registry outlives the test, so a copy is kept and put back at the end.
  shell::WindowRegistry saved = shell::windowRegistry();
  registerOrderWindows(shell::windowRegistry());
  QWidget owner;
  const auto out = shell::RunStartJob(shell::ParseStartKeys({QStringLiteral("SENDPST")}), &owner);
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(out->exitCode, 0) << out->log.join('\n').toStdString();
  // Supplier 1003 has stock too but is not on the saved list, so one mail is right.
  EXPECT_EQ(server.messages().size(), 1);
  EXPECT_TRUE(env.boxes.rec.journal.isEmpty());
  for (QObject* c : owner.children())
    if (qobject_cast<TFormSendPst*>(c)) delete c;

  // A QPointer turns null when its window is destroyed, so the deletes below do nothing for one
  // already gone.
  std::vector<QPointer<QObject>> shown;
  auto* w = OpenFromMenu<TFormSendPst>(shell::windowRegistry(), owner, shown, QStringLiteral("MenuSendPst"),
                                       QStringLiteral("Рассылка отчетов для поставщиков"));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Автоматическая рассылка отчетов поставщикам"));
  // The row is still there after the unattended run: mailing does not use up the list.
  EXPECT_EQ(w->StGEdit->Count(), 1);
  for (auto& x : shown) delete x.data();
  shell::windowRegistry() = saved;
}

}  // namespace lmw::test
