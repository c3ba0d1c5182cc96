// Electronic document exchange of the sales invoice journals: the transfer
// documents of posted milk and water invoices written into the dated and
// the package folders (well-formed for xmllint), failed exports counted,
// and the connector's state files taken into SBIS_STATUS and shown on the
// rows they name.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "base/text/CodePage.h"
#include "common/StGCollect.h"
#include "db/QueryWalk.h"
#include "cash/CashFixture.h"
#include "docs/DocsFixture.h"
#include "docs/NaklTestData.h"
#include "docs/cash/journal/Edi.h"
#include "docs/cash/NalExport.h"
#include "clients/KlientDir.h"
#include "exchange/statesys/EdocCards.h"
#include "exchange/statesys/edoc/EdocInstall.h"
#include "docs/cash/journal/MagNklM.h"
#include "docs/cash/NaklNal.h"
#include "docs/cash/ui/CashWindows.h"
#include "docs/cash/ui/FormMagNklM.h"
#include "base/messages/MessageCatalog.h"
#include "shell/WindowRegistry.h"
#include <QDateEdit>
#include "model/docs/NkElem.h"
#include "shell/Config.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsMoney.h"

namespace lmw::test {
namespace {

// Follows electronic documents out of the sales journal and their states back into it. In file
// mode a TMagNkl journal is loaded, SendEdiMark or TMagNklMark writes its posted milk and water
// invoices as XML below a temporary DirEDI, and the files are listed and read. In database mode
// state files are dropped into EdiStateDir(), taken into SBIS_STATUS and shown on the matching
// rows. The writers, hooks and settings are global, so the fixtures set them up and take them
// back.
QStringList filesIn(const QString& dir) { return QDir(dir).entryList(QDir::Files, QDir::Name); }

// Has xmllint parse the file without printing it. This tests the XML syntax, not whether the
// document follows a schema.
bool wellFormed(const QString& path) {
  QProcess p;
  p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
  p.waitForFinished();
  return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

class EdiFile : public DocsFile {
 protected:
  QTemporaryDir edi;
  void SetUp() override {
    DocsFile::SetUp();
    globals().FlagSQL = false;
    globals().UseRub = true;
    globals().ConfigCode.clear();
    source.add(1002, QStringLiteral("Покупатель"));
    source.cards[1002].setInn(QStringLiteral("7701000002"));
    // The outgoing and the state folders are derived from this setting, so the tests write into
    // the temporary folder.
    GlobalIni().writeString(QStringLiteral("EDI"), QStringLiteral("DirEDI"), edi.path());
    // The seller's card (organisation 1, card 101) and the signer, which the
    // e-documents cannot go without.
    WriteOwnOrganisation(QStringLiteral("3664000001"), QString());
    GlobalIni().writeString(QStringLiteral("UPD"), QStringLiteral("Фамилия"), QStringLiteral("Петров"));
    GlobalIni().writeString(QStringLiteral("UPD"), QStringLiteral("Имя"), QStringLiteral("Пётр"));
    // A function set here replaces the export of a single invoice, which is how tests bring about
    // failures. While it is empty the installed writers produce real files.
    ediExport() = nullptr;
    edoc::InstallEdocWriters();  // the program's writers of the e-documents
    TypedFile<TAccountRec> f(fileTable().balans);
    f.rewrite();
    f.close();
  }
  // Undoes the global hooks and settings first and lets the base class take down its folder last,
  // so that later tests do not inherit them.
  void TearDown() override {
    ediExport() = nullptr;
    ediMilkWriter() = nullptr;
    nalXmlHooks() = {};
    GlobalIni().writeString(QStringLiteral("EDI"), QStringLiteral("DirEDI"), QString());
    GlobalIni().eraseSection(QStringLiteral("UPD"));
    KlientDir().StGBufOrg.FreeAll();
    DocsFile::TearDown();
  }
  // Writes an invoice of one line to buyer 1002. The value of art3 decides whether the journal may
  // send it: 2 and 3 are picked, 2 being shown as milk, and 0 is not.
  void invoice(int32_t n, uint8_t art3, bool posted) {
    Prihod_2 t = line(201, QStringLiteral("Молоко <3,2%>"), 4, 55.5);
    t.setArt3(art3);
    // The barcode stands here in two halves. The package code expected in the document is 02, the
    // barcode 4600000000017 padded to 14 digits, 37 and the quantity 4, together
    // 0204600000000017374.
    t.setName6(QStringLiteral("4600000\\000017"));
    writeInvoice(n, {t}, 1002, 12, posted);
  }
  // The journal is a snapshot read under the read lock. An invoice written later shows up only
  // after another load.
  TMagNkl loaded() {
    TMagNkl m;
    m.SetDefaultRange(fromQDate(QDate(2024, 3, 15)));
    FlatStoreLocker lock(FlatLockRead);
    m.SetData();
    return m;
  }
};

TEST_F(EdiFile, JournalSendsPostedMilkAndWaterInvoicesIntoTheDayFolder) {
  invoice(7, 2, true);
  invoice(8, 3, false);  // not posted
  invoice(9, 0, true);   // nothing marked
  invoice(10, 3, true);
  TMagNkl m = loaded();
  std::vector<int32_t> picked;
  // EdiMarkRows returns indexes into Rows, so they are turned into invoice numbers to compare.
  for (size_t i : EdiMarkRows(m)) picked.push_back(m.Rows[i].Rec.n());
  EXPECT_EQ(picked, (std::vector<int32_t>{7, 10}));

  const TEdiSendResult res = SendEdiMark(m, 0);
  EXPECT_EQ(res.Sent, 2);
  EXPECT_EQ(res.Message(), QStringLiteral("Операция успешно завершена."));
  const QString day = EdiOutDir(fromQDate(QDate(2024, 3, 15)));
  EXPECT_TRUE(day.endsWith(QStringLiteral("Out/2024-03-15")));
  const QStringList files = filesIn(day);
  ASSERT_EQ(files.size(), 2);
  for (const QString& f : files) {
    EXPECT_TRUE(f.startsWith(QStringLiteral("ON_NSCHFDOPPRMARK_"))) << f.toStdString();
    EXPECT_TRUE(wellFormed(day + QLatin1Char('/') + f));
    QFile x(day + QLatin1Char('/') + f);
    ASSERT_TRUE(x.open(QIODevice::ReadOnly));
    // The bytes are decoded from windows-1251, so the Cyrillic checks below also prove that the
    // content is in the code page its declaration names.
    const QString text = cp::fromCp1251(x.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("encoding=\"windows-1251\"")));
    // The volume-sort form names the goods by barcode and count.
    EXPECT_TRUE(text.contains(QStringLiteral("<НомУпак>0204600000000017374</НомУпак>")));
    // The goods name contains a less-than sign, which has to be escaped or the file would not
    // parse.
    EXPECT_TRUE(text.contains(QStringLiteral("НаимТов=\"Молоко &lt;3,2%")));
  }
  // Under Tarin the documents go one level deeper.
  globals().ConfigCode = QStringLiteral("Tarin");
  EXPECT_TRUE(EdiOutDir(fromQDate(QDate(2024, 3, 15))).endsWith(QStringLiteral("2024-03-15/Молоко и вода")));
}

// An INN typed with separators is no INN a receiver takes: the invoice is
// not sent and nothing reaches a file name.
TEST_F(EdiFile, AnIdentifierWithSeparatorsIsNotSent) {
  source.cards[1002].setInn(QStringLiteral("../../77/01"));
  // Apart from the buyer's INN this is the same invoice 7 that the first test sends, so the INN
  // alone makes the difference.
  invoice(7, 2, true);
  TMagNkl m = loaded();
  EXPECT_EQ(SendEdiMark(m, 0).Sent, 0);
  EXPECT_TRUE(filesIn(EdiOutDir(fromQDate(QDate(2024, 3, 15)))).isEmpty());
}

TEST_F(EdiFile, NothingToSendSaysNothingAndFailuresAreCounted) {
  invoice(9, 0, true);
  TMagNkl m = loaded();
  EXPECT_TRUE(EdiMarkRows(m).empty());
  invoice(7, 2, true);
  invoice(10, 3, true);
  m = loaded();
  // Invoice 10 fails and 7 succeeds. One failure does not stop the run, and the message names the
  // failures out of the total, 1 of 2.
  ediExport() = [](int32_t n, int, bool, bool) { return n != 10; };
  const TEdiSendResult res = SendEdiMark(m, 1);
  EXPECT_EQ(res.Sent, 1);
  EXPECT_EQ(res.Failed, 1);
  EXPECT_EQ(res.Message(), QStringLiteral("Не выгружено документов: 1 из 2."));
}

TEST_F(EdiFile, JournalMSendsTickedRowsAsPackagesAndKeepsTheTickOfAFailure) {
  invoice(7, 2, true);
  invoice(10, 3, true);
  TMagNkl m = loaded();
  // The marking view works on the rows of m, so a tick set through mm is read back from m.Rows,
  // and m has to outlive mm.
  TMagNklMark mm(m);
  ASSERT_EQ(m.Rows.size(), 2u);
  EXPECT_EQ(mm.ColCount(), 11);
  mm.ToggleSend(0);
  // Column 11 shows the tick as a word.
  EXPECT_EQ(mm.CellText(11, 0), QStringLiteral("да"));
  EXPECT_EQ(mm.SendCount(), 1);
  TEdiSendResult res = mm.SendMarked();
  EXPECT_EQ(res.Sent, 1);
  // A successful sending takes the tick away, so the next run does not send the row again.
  EXPECT_FALSE(m.Rows[0].FlagSend);
  const QString out = EdiAutoSendDir();
  const QStringList files = filesIn(out);
  ASSERT_EQ(files.size(), 2);  // the document and its package description
  QString doc;
  for (const QString& f : files) {
    EXPECT_TRUE(f.startsWith(QStringLiteral("ON_NSCHFDOPPRMARK_")));
    EXPECT_TRUE(wellFormed(out + QLatin1Char('/') + f));
    // The two files share the prefix and differ in the ending. The one without .native.xml is the
    // document.
    if (!f.endsWith(QStringLiteral(".native.xml"))) doc = f;
  }
  // completeBaseName() drops just the last suffix, so X.xml leads to X.native.xml. The description
  // has to name its document in full.
  QFile pack(out + QLatin1Char('/') + QFileInfo(doc).completeBaseName() + QStringLiteral(".native.xml"));
  ASSERT_TRUE(pack.open(QIODevice::ReadOnly));
  EXPECT_TRUE(cp::fromCp1251(pack.readAll()).contains(QStringLiteral("Имя=\"") + doc + QLatin1Char('"')));

  // With an export that always fails, the row keeps its tick and can be sent again later.
  ediExport() = [](int32_t, int, bool, bool) { return false; };
  mm.ToggleSend(1);
  res = mm.SendMarked();
  EXPECT_EQ(res.Failed, 1);
  EXPECT_TRUE(m.Rows[1].FlagSend);
}

TEST_F(EdiFile, FileModeLeavesTheStateFilesAlone) {
  QDir().mkpath(EdiStateDir());
  QFile f(EdiStateDir() + QStringLiteral("/s.xml"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("<Документ Направление=\"Исходящий\" Номер=\"7\" Дата=\"12.03.2024\"/>");
  f.close();
  TMagNkl m = loaded();
  TMagNklMark mm(m);
  // Without the database there is nowhere to store an event, so the call returns false and the
  // file must still be there.
  EXPECT_FALSE(mm.LoadSbisStatus());
  EXPECT_EQ(filesIn(EdiStateDir()).size(), 1);
}

// A state file that declares the Windows code page is read in it, not taken
// for no outgoing document and deleted.
TEST(EdiStateFile, AFileDeclaringTheWindowsCodePageIsReadInIt) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("s.xml"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The declaration is plain ASCII and is written as it stands, while the Cyrillic part is
  // converted to the code page it names.
  f.write("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n" +
          cp::toCp1251(QStringLiteral("<Документ Направление=\"Исходящий\" Номер=\"7\" Дата=\"12.03.2024\">"
                                      "<Событие ДатаВремя=\"12.03.2024 10:00:00\" Название=\"Доставлен\">"
                                      "<Состояние Код=\"7\"/></Событие></Документ>")));
  f.close();
  const TSbisStateFile s = ReadSbisStateFile(path);
  EXPECT_TRUE(s.Storable());
  EXPECT_EQ(s.Direction, QStringLiteral("Исходящий"));
  EXPECT_EQ(s.Rec.DocN, 7);
  EXPECT_EQ(s.Rec.NameEvent, QStringLiteral("Доставлен"));
  // The document has no state of its own here, so the code 7 comes from the state inside the
  // event.
  EXPECT_EQ(s.Rec.CodeStatus, 7);
}

TEST_F(EdiFile, TheJournalMWindowFromTheMenu) {
  invoice(7, 2, true);
  // Under this configuration the window has 14 columns, where the view of the test before had 11.
  globals().ConfigCode = QStringLiteral("Varnet");
  shell::WindowRegistry reg;
  registerCashWindows(reg);
  // The registry makes the window from its class name and hands back a plain pointer, which this
  // test deletes at the end.
  auto* w = dynamic_cast<TFormMagNklMark*>(reg.create({QStringLiteral("TFormMagNklMark"), 12, QString(), nullptr, {}}));
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->windowTitle().contains(QStringLiteral("Журнал расходных накладных (М)")));
  EXPECT_EQ(w->StGEdit->ColCount(), 14);
  EXPECT_TRUE(w->MenuSendAll->isVisible());
  // The period is set in the window itself, and the reload below reads the invoices of March into
  // it.
  w->DTPBegin->setDate(QDate(2024, 3, 1));
  w->DTPEnd->setDate(QDate(2024, 4, 1));
  w->ButRefClick();
  ASSERT_EQ(w->Mag.Rows.size(), 1u);
  EXPECT_EQ(w->MagM.CellText(9, 0), QStringLiteral("молоко "));
  EXPECT_EQ(w->MagM.CellText(6, 0), QString());
  // The journal's invoice-factura column stands at column 6 here.
  EXPECT_EQ(TMagNklMark::JournalCol(6), 11);
  // Emptying the record makes the indexes below count just the boxes of the next action.
  boxes.rec.clear();
  w->ButSbisClick();  // file mode keeps no states
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_EQ(boxes.rec.journal[0].text, QString::fromUtf16(FindMessage(300)->text));
  w->MoveTo(0);
  w->MagM.ToggleSend(0);
  boxes.rec.clear();
  // The answer has to be queued before the click, because sending asks first. That question is box
  // 0 and the result is box 1.
  boxes.rec.queueAnswer(MsgResult::Yes);
  w->MenuSendAllClick();
  EXPECT_FALSE(w->Mag.Rows[0].FlagSend);
  EXPECT_EQ(filesIn(EdiAutoSendDir()).size(), 2);
  ASSERT_GE(boxes.rec.journal.size(), 2);
  EXPECT_EQ(boxes.rec.journal[1].text, QStringLiteral("Операция успешно завершена."));
  delete w;
}

// ---- The state intake on the embedded engine ----

class EdiSql : public CashSql {
 protected:
  // Holds the state files that the tests drop in, away from any configured exchange folder.
  QTemporaryDir edi;
  void SetUp() override {
    CashSql::SetUp();
    GlobalIni().writeString(QStringLiteral("EDI"), QStringLiteral("DirEDI"), edi.path());
    // The folder is made here because drop() just opens files in it and does not create
    // directories.
    QDir().mkpath(EdiStateDir());
  }
  void TearDown() override {
    GlobalIni().writeString(QStringLiteral("EDI"), QStringLiteral("DirEDI"), QString());
    CashSql::TearDown();
  }
  // Saves an invoice with one item. The goods code is 500 plus the number, 505 and 506 in the
  // tests, so the cards do not collide. nsf is the invoice-factura number, by which a state file
  // may also name the invoice.
  void invoice(int32_t n, int32_t nsf) {
    const Baz b = goods(500 + n, 10, QStringLiteral("Вода"));
    TNaklNal nk(QStringLiteral("FormNaklNal"));
    nk.zn = newInvoiceHeader(n);
    nk.zn.setDop_sf_n(nsf);
    nk.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create01(b, 1, 10, 0, 0, 0, QString())));
    nk.SaveClick();
  }
  // Files without a declaration are in the Windows code page.
  void drop(const QString& name, const QString& text) { drop(name, cp::toCp1251(text)); }
  // Writes the bytes as given, which lets a test choose the encoding. The overload for text
  // converts to the Windows code page first.
  void drop(const QString& name, const QByteArray& bytes) {
    QFile f(EdiStateDir() + QLatin1Char('/') + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // Counts the stored events by walking the query. The range is wide enough to include the April
  // event, which the journal's own period leaves out.
  int storedEvents() {
    int n = 0;
    forEachRow(DataMod().SelectSbisStatus(0, 80000), nullptr, [&](fb::Query&) { ++n; });
    return n;
  }
};

// Four files cover the cases: a names invoice 5 by its number, b names invoice 6 by its
// invoice-factura number 77, c is an incoming document and d lies outside the period.
TEST_F(EdiSql, StateFilesBecomeEventsShownOnTheirRows) {
  invoice(5, 0);
  invoice(6, 77);
  // Two events: the second one is stored, with the last full state.
  drop(QStringLiteral("a.xml"),
       QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                      "<Документ Направление=\"Исходящий\" Номер=\"5\" Дата=\"15.03.2024\">"
                      "<Событие ДатаВремя=\"15.03.2024 10:00:00\" Название=\"Отправлен\"><Состояние Код=\"2\"/></Событие>"
                      "<Событие ДатаВремя=\"15.03.2024 11:30:00\" Название=\"Доставлен\"><Состояние Код=\"7\"/></Событие>"
                      "<Состояние Код=\"7\" Название=\"Выполнение завершено\"/></Документ>")
           .toUtf8());
  // No declaration: the Windows code page. Its number is invoice 6's
  // invoice-factura number.
  drop(QStringLiteral("b.xml"),
       cp::toCp1251(QStringLiteral("<Документ Направление=\"Исходящий\" Номер=\"77\" Дата=\"15.03.2024\">"
                                   "<Событие ДатаВремя=\"15.03.2024 12:00:00\" Название=\"Ошибка\"/>"
                                   "<Состояние Код=\"9\" Название=\"Отклонен\"/></Документ>")));
  // Not outgoing, and one of a day outside the journal's period.
  drop(QStringLiteral("c.xml"), QStringLiteral("<Документ Направление=\"Входящий\" Номер=\"5\" Дата=\"15.03.2024\"/>"));
  // The number is again 5 but the day is in April. The event is stored, yet it must not replace
  // the state of the March invoice of that number.
  drop(QStringLiteral("d.xml"),
       QStringLiteral("<Документ Направление=\"Исходящий\" Номер=\"5\" Дата=\"20.04.2024\">"
                      "<Событие ДатаВремя=\"20.04.2024 09:00:00\" Название=\"Позже\"/></Документ>"));

  TMagNkl m;
  m.SetDefaultRange(fromQDate(QDate(2024, 3, 15)));
  m.SetData();
  ASSERT_EQ(m.Rows.size(), 2u);
  TMagNklMark mm(m);
  ASSERT_TRUE(mm.LoadSbisStatus());
  // The incoming document is removed as well, although nothing is stored for it.
  EXPECT_TRUE(filesIn(EdiStateDir()).isEmpty());
  // One event each from a, b and d. Of the two events in a just the later one is kept.
  EXPECT_EQ(storedEvents(), 3);
  EXPECT_EQ(m.Rows[0].Rec.n(), 5);
  // The first text is the state of the whole document, the second the name of the event with its
  // time.
  EXPECT_EQ(m.Rows[0].SbisInfo1, QStringLiteral("Выполнение завершено"));
  EXPECT_EQ(m.Rows[0].SbisInfo2, QStringLiteral("Доставлен (15.03.2024 11:30:00)"));
  // The colour follows the state code: the finished state 7 is green, and the rejected 9 on the
  // other row is a light red.
  EXPECT_EQ(mm.BackColor(12, 0), QColor(0x00, 0xFF, 0x7F));
  EXPECT_EQ(m.Rows[1].SbisInfo1, QStringLiteral("Отклонен"));
  // The event in b has no state of its own, so the 9 comes from the state given for the document.
  EXPECT_EQ(m.Rows[1].SbisCode, 9);
  EXPECT_EQ(mm.BackColor(13, 1), QColor(0xFF, 0xA0, 0x7A));

  // The states come back from the database on the next load.
  m.SetData();
  // The folder is empty by now, so this call brings no new events and the code 7 has to come from
  // the stored ones.
  mm.LoadSbisStatus();
  EXPECT_EQ(m.Rows[0].SbisCode, 7);
}

TEST_F(EdiSql, AStateFileStaysWhenItsEventCannotBeStored) {
  drop(QStringLiteral("a.xml"),
       QStringLiteral("<Документ Направление=\"Исходящий\" Номер=\"5\" Дата=\"15.03.2024\">"
                      "<Событие ДатаВремя=\"15.03.2024 10:00:00\" Название=\"Отправлен\"/></Документ>"));
  // A name longer than the column takes fails the write.
  drop(QStringLiteral("b.xml"),
       (QStringLiteral("<Документ Направление=\"Исходящий\" Номер=\"6\" Дата=\"15.03.2024\">"
                       "<Событие ДатаВремя=\"15.03.2024 10:00:00\" Название=\"") +
        QString(400, QLatin1Char('x')) + QStringLiteral("\"/></Документ>")));
  // One file is taken. The failed write of the 400-character name neither undoes the event of a
  // nor ends in the deletion of b, which stays for another attempt.
  EXPECT_EQ(TakeSbisStateFiles(), 1);
  EXPECT_EQ(filesIn(EdiStateDir()), QStringList{QStringLiteral("b.xml")});
}

}  // namespace
}  // namespace lmw::test
