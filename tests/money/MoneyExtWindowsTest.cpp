// The windows of money from outside and of settlements, offscreen, in file
// mode on the clients' fixture folder.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>

#include "MoneyFixture.h"
#include "base/text/CodePage.h"
#include "base/messages/FileDialog.h"
#include "base/text/TextConv.h"
#include "clients/KlientChoiceMemo.h"
#include "clients/KlientDir.h"
#include "shell/menu/MainMenu.h"
#include "docs/money/MoneyImport.h"
#include "docs/money/ui/MoneyExtWindows.h"
#include "docs/money/ui/MoneyWindows.h"
#include "common/ui/fields/NamedListFill.h"
#include "kkm/Driver.h"
#include "kkm/KkmFamily.h"
#include "kkm/ui/FormKKM2017Atol.h"
#include "kkm/ui/KkmWindows.h"
#include "platform/devices/Emulator.h"
#include "platform/ini/IniFile.h"
#include "shell/WindowRegistry.h"
#include "store/records/RecordsDocs.h"
#include "store/TypedFile.h"

namespace lmw::test {
namespace {

using namespace lmw::money;

// Reads the journal's file directly, past the windows and TMoneyJournal, so the tests see what was
// really stored. Record 0 is skipped, operations start at 1. A file that cannot be opened gives an
// empty list, the same as no operations.
std::vector<TAccountRec> storedOps() {
  std::vector<TAccountRec> out;
  TypedFile<TAccountRec> f(fileTable().balans);
  if (!f.tryOpen()) return out;
  for (qint64 i = 1; i < f.count(); ++i) out.push_back(f.read(i));
  return out;
}

// Null when the window has no item of that text; the first match wins.
QAction* menuItem(TFormAccount& w, const QString& text) {
  for (QAction* a : w.menuItems)
    if (a->text() == text) return a;
  return nullptr;
}

// Drives the windows with recorded answers: file dialogs take theirs from the queue in files,
// message boxes from boxes, and the account question from moneyAsk. A test must queue its answers
// before it triggers the action.
class MoneyExtWindows : public MoneyFile {
 protected:
  // The account question's hooks are shared by the whole run; a test may replace them, and
  // TearDown puts these back.
  MoneyAsk keep;
  ScopedFileDialogRecorder files;
  void SetUp() override {
    MoneyFile::SetUp();
    keep = moneyAsk();
    registerMoneyWindows(shell::windowRegistry());
  }
  void TearDown() override {
    moneyAsk() = keep;
    MoneyFile::TearDown();
  }
  QString temp(const QString& n) const { return globals().DirTemp + QLatin1Char('/') + n; }
};

TEST_F(MoneyExtWindows, TextImportFromTheMenuReportsStoredLinesAndErrors) {
  const QString f = temp(QStringLiteral("ops.txt"));
  // The second line's sum is "x", which is no number, so two of three lines are stored: 10 + 2.5 =
  // 12.50, with one error.
  WriteFileWhole(f, cp::toCp1251(QStringLiteral("05.03.25;10;0;1001;а;\r\n05.03.25;x;0;1001;б;\r\n"
                                                "06.03.25;2.5;0;1002;в;\r\n")));
  files.rec.queueFile(f);
  // One answer for each of the two times the menu item is triggered.
  files.rec.queueFile(f);
  TFormAccount w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  boxes.rec.clear();
  QAction* a = menuItem(w, QStringLiteral("Ввод операций из текстового файла"));
  ASSERT_NE(a, nullptr);
  a->trigger();
  ASSERT_EQ(files.rec.journal.size(), 1);
  EXPECT_EQ(files.rec.journal[0].filter, QStringLiteral("Текстовые файлы (*.txt)"));
  // Asserted, not expected, because the next lines read the first three entries by index.
  ASSERT_GE(boxes.rec.journal.size(), 3);
  EXPECT_EQ(boxes.rec.journal[0].text, QStringLiteral("Продолжить ввод операций из текстового файла ?"));
  EXPECT_EQ(boxes.rec.journal[1].text, QStringLiteral("Добавлено 2 из 3 операций на сумму 12.50 ."));
  EXPECT_EQ(boxes.rec.journal[2].text, QStringLiteral("Обнаружено 1 ошибки !"));
  EXPECT_EQ(boxes.rec.journal[2].caption, QStringLiteral("Ошибка"));
  EXPECT_EQ(w.j.StGList.size(), 2u);  // the list was reloaded
  // Answering No stores nothing.
  boxes.rec.queueAnswer(MsgResult::No);
  // Storing the file a second time would leave four operations instead of two.
  a->trigger();
  EXPECT_EQ(storedOps().size(), 2u);
}

TEST_F(MoneyExtWindows, HandheldImportProposesTheAccountOfTheFileNameAndStores) {
  // The 7 in the brackets is the account the window should propose.
  const QString zz = temp(QStringLiteral("listchok(7).zz"));
  QProcess p;
  // The handheld's file is made by a Python script of the fixtures, so the test needs python3 on
  // the path; the assert below stops it if the script fails or takes over 30 seconds.
  p.start(QStringLiteral("python3"), {fixturePath(QStringLiteral("money/fixtures/moneylists.py")), QStringLiteral("zz"), zz,
                                      QStringLiteral("TabCh"),
                                      QStringLiteral("DocNom=1|ChNom=55|Sum=9|MoneySum=4|CodeKl=1002|CodeOrg=1")});
  ASSERT_TRUE(p.waitForFinished(30000) && p.exitCode() == 0);
  globals().UseOnOff = true;  // the temporary folder is the work folder
  int32_t proposed = -1;
  files.rec.queueFile(zz);
  // Notes the proposed account, then answers with another one. The stored operation must carry 1
  // and not 7, which shows that the operator's answer wins over the file name.
  moneyAsk().accountDate = [&](int32_t& c, TDateTime&) {
    proposed = c;
    c = 1;
    return true;
  };
  TFormAccount w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  menuItem(w, QStringLiteral("Ввод операций с КПК (экспедитор, автоматически)"))->trigger();
  EXPECT_EQ(proposed, 7);
  ASSERT_EQ(files.rec.journal.size(), 1);
  EXPECT_EQ(files.rec.journal[0].caption, QStringLiteral("Загрузка заказа с КПК"));
  EXPECT_EQ(files.rec.journal[0].selectedFilter, QStringLiteral("Оплаты (экспедитор, автоматически) (listchok*.zz)"));
  EXPECT_TRUE(QFile::exists(temp(QStringLiteral("listCh.t"))));
  const auto ops = storedOps();
  ASSERT_EQ(ops.size(), 1u);
  EXPECT_EQ(ops[0].KodP(), 1);
  EXPECT_EQ(ops[0].DNom(), 55);
  EXPECT_EQ(boxes.rec.journal.front().text, QStringLiteral("Информация с КПК получена."));
  // Cancelling the account dialog stores nothing.
  moneyAsk().accountDate = [](int32_t&, TDateTime&) { return false; };
  menuItem(w, QStringLiteral("Ввод операций с КПК (экспедитор, автоматически)"))->trigger();
  EXPECT_EQ(storedOps().size(), 1u);
}

TEST_F(MoneyExtWindows, BankStatementWindowLoadsMarksAndStoresMatchedRows) {
  const QString st = temp(QStringLiteral("kl_to_1c.txt"));
  // The first order's payer has INN 5001, which belongs to client 1003 of the fixture; INN 999
  // belongs to nobody. The payer's name in the file differs from the one shown later, so the match
  // goes by INN.
  WriteFileWhole(st, cp::toCp1251(QStringLiteral(
                         "1CClientBankExchange\r\nСекцияДокумент=Платежное поручение\r\nНомер=1\r\nДата=11.03.2025\r\n"
                         "Сумма=1500,50\r\nПлательщик=Иванов\r\nПлательщикИНН=5001\r\nНазначениеПлатежа=за товар\r\n"
                         "КонецДокумента\r\nСекцияДокумент=Платежное поручение\r\nНомер=2\r\nДата=11.03.2025\r\n"
                         "Сумма=3\r\nПлательщик=Кто-то\r\nПлательщикИНН=999\r\nКонецДокумента\r\n")));
  TFormAccount acc;
  acc.setAttribute(Qt::WA_DeleteOnClose, false);
  // Made on the heap so that it can be deleted before the same statement is loaded in a second
  // window.
  auto* w = new TFormLoadBank(&acc);
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  w->EdFile->setText(st);
  // The account has to be chosen before loading: whether a payment counts as already loaded
  // depends on it.
  SetComboKod(w->ComBoxSh, 1);
  w->ButLoadClick();
  ASSERT_EQ(w->StGList->rowCount(), 2);
  EXPECT_EQ(w->StGList->item(0, 5)->text(), QStringLiteral("1003 ВАСИЛЬЕВ"));
  // Sums are padded on the left to ten characters, and the statement's decimal comma is shown as a
  // point.
  EXPECT_EQ(w->StGList->item(0, 2)->text(), QStringLiteral("   1500.50"));
  // Yellow marks a row without a client in the directory. Such a row is shown but not stored,
  // hence one operation below.
  EXPECT_EQ(w->StGList->item(1, 0)->background().color(), QColor(255, 255, 0));
  EXPECT_NE(w->StGList->item(0, 0)->background().color(), QColor(255, 255, 0));
  w->ButSaveClick();
  EXPECT_EQ(boxes.rec.journal.last().text, QStringLiteral("Информация добавлена в журнал операций с деньгами."));
  const auto ops = storedOps();
  ASSERT_EQ(ops.size(), 1u);
  EXPECT_EQ(ops[0].KodI(), 1003);
  EXPECT_EQ(ops[0].KodP(), 1);
  EXPECT_DOUBLE_EQ(ops[0].Sum(), 1500.5);
  // The settings stay for the next time.
  const ini::IniFile ini(globals().DirCommon + QStringLiteral("/Bank.ini"));
  // Read while the window still exists, so the settings are written by loading or saving and not
  // by its destruction.
  EXPECT_EQ(ini.readString(QStringLiteral("Bank"), QStringLiteral("FileName"), QString()), st);
  EXPECT_EQ(ini.readInteger(QStringLiteral("Bank"), QStringLiteral("ShCode"), -1), 1);
  delete w;
  // The same statement again: its stored payment shows as loaded and is not stored twice.
  TFormLoadBank again(&acc);
  again.setAttribute(Qt::WA_DeleteOnClose, false);
  again.EdFile->setText(st);
  SetComboKod(again.ComBoxSh, 1);
  again.ButLoadClick();
  ASSERT_EQ(again.StGList->rowCount(), 2);
  EXPECT_EQ(again.StGList->item(0, 5)->text(), QStringLiteral("1003 ВАСИЛЬЕВ (уже загружено)"));
  // Grey marks a payment that is already in the journal, as against yellow for an unknown client.
  EXPECT_EQ(again.StGList->item(0, 0)->background().color(), QColor(192, 192, 192));
  again.ButSaveClick();
  // The 1 counts only the payment already loaded; the row without a client is not part of it.
  EXPECT_EQ(boxes.rec.journal.last().text,
            QStringLiteral("В журнал ничего не добавлено: платежи выписки уже загружены (1)."));
  EXPECT_EQ(storedOps().size(), 1u);
  // A missing file says so.
  TFormLoadBank w2(&acc);
  w2.setAttribute(Qt::WA_DeleteOnClose, false);
  w2.EdFile->setText(temp(QStringLiteral("нет.txt")));
  w2.ButLoadClick();
  EXPECT_EQ(boxes.rec.journal.last().text, QStringLiteral("Отсутствует файл выписки !"));
  // The message alone is not enough: the table must stay empty as well.
  EXPECT_EQ(w2.StGList->rowCount(), 0);
}

TEST_F(MoneyExtWindows, BankStatementWindowReadsADosStatementAndTellsWhatItCannotStore) {
  const QString st = temp(QStringLiteral("kl_to_1c.txt"));
  WriteFileWhole(st, publishedStatement(true));
  TFormAccount acc;
  acc.setAttribute(Qt::WA_DeleteOnClose, false);
  TFormLoadBank w(&acc);
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  w.EdFile->setText(st);
  SetComboKod(w.ComBoxSh, 1);
  w.ButLoadClick();
  // 101, 102, 103 (the fixture's organisation has another INN than 5555) and 105.
  ASSERT_EQ(w.StGList->rowCount(), 4);
  EXPECT_EQ(w.StGList->item(0, 2)->text(), QStringLiteral("  12000.00"));
  EXPECT_EQ(w.StGList->item(0, 5)->text(), QStringLiteral("1003 ВАСИЛЬЕВ"));
  // A comma before the decimal point is refused, though "1500,50" with a decimal comma is read in
  // the test above. The operator gets the line number and the sum as written, and the other orders
  // are still loaded.
  EXPECT_EQ(boxes.rec.journal.last().text,
            QStringLiteral("Строка 150: '12,000.00' - недопустимая сумма; платежное поручение пропущено."));
  w.ButSaveClick();
  EXPECT_EQ(boxes.rec.journal.last().text, QStringLiteral("Информация добавлена в журнал операций с деньгами."));
  ASSERT_EQ(storedOps().size(), 1u);
  EXPECT_DOUBLE_EQ(storedOps()[0].Sum(), 12000.00);

  // A file with no payment order says so, and saving then claims nothing.
  WriteFileWhole(
      st, cp::toCp1251(QStringLiteral("1CClientBankExchange\r\nКодировка=Windows\r\nСекцияДокумент=Банковский "
                                      "ордер\r\nСумма=5\r\nПлательщикИНН=5001\r\nКонецДокумента\r\nКонецФайла\r\n")));
  TFormLoadBank w2(&acc);
  w2.setAttribute(Qt::WA_DeleteOnClose, false);
  w2.EdFile->setText(st);
  w2.ButLoadClick();
  // INN 5001 is a known client, but the section is no payment order, so it gives no row.
  EXPECT_EQ(w2.StGList->rowCount(), 0);
  EXPECT_EQ(boxes.rec.journal.last().text, QStringLiteral("В файле выписки нет платежных поручений."));
  w2.ButSaveClick();
  EXPECT_EQ(boxes.rec.journal.last().text,
            QStringLiteral("В журнал ничего не добавлено: нет строк выписки с клиентом из справочника."));
  // Still the single payment stored from the first file.
  EXPECT_EQ(storedOps().size(), 1u);
}

TEST_F(MoneyExtWindows, SettlementsWindowFromTheRegistryShowsRowsAndTogglesTheMark) {
  writeInvoices({{8, 12, 1002, {50}}});
  shell::WindowRequest rq;
  rq.className = QStringLiteral("TFormMagKl");
  rq.subsystem = 11;
  // create gives a general window, and the cast is null if the class is another one. The test
  // deletes it itself at the end, because deletion on close is switched off.
  auto* w = qobject_cast<TFormMagKl*>(shell::windowRegistry().create(rq));
  ASSERT_NE(w, nullptr);
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_EQ(w->StGMag->rowCount(), 0);  // nothing before the first refresh
  EXPECT_EQ(w->StGMag->columnCount(), 10);
  w->SetClient(1002);
  w->DTPicDatB->setDate(QDate(2025, 3, 1));
  w->DTPicDatE->setDate(QDate(2025, 4, 1));
  w->ButRefClick();
  ASSERT_EQ(w->StGMag->rowCount(), 2);  // the zero opening row stays before a document
  EXPECT_EQ(w->StGMag->item(0, 2)->text(), QStringLiteral("начальный долг/аванс клиента  Док.N 0"));
  // The invoice row is known by the start of its text only, as the number that follows is not the
  // point here.
  EXPECT_TRUE(w->StGMag->item(1, 2)->text().startsWith(QStringLiteral("р.нк. ")));
  // The mark is put on the current row, so the document row has to be made current first.
  w->StGMag->setCurrentCell(1, 0);
  w->MenuInfoCheckClick();
  EXPECT_EQ(w->StGMag->item(1, 0)->background().color(), QColor(255, 255, 0));
  // The same call again takes the mark off.
  w->MenuInfoCheckClick();
  EXPECT_NE(w->StGMag->item(1, 0)->background().color(), QColor(255, 255, 0));
  delete w;
}

TEST_F(MoneyExtWindows, PrepaymentReceiptReachesTheEmulatorWithModel2AndNothingWith1) {
  QTemporaryDir kdir;
  // The cash register settings get their own files in a temporary folder, so the run neither reads
  // nor changes a workstation's settings.
  ini::IniFile ws(kdir.filePath(QStringLiteral("lmw.ini"))), gl(kdir.filePath(QStringLiteral("Global.ini")));
  const QString journal = kdir.filePath(QStringLiteral("kkm.jsonl"));
  ws.writeString(QStringLiteral("KKM"), QStringLiteral("Emulator"), QStringLiteral("1"));
  ws.writeString(QStringLiteral("KKM"), QStringLiteral("EmulatorJournal"), journal);
  // Only the addresses of these local objects are handed over, so they must be taken back before
  // the function ends.
  kkm::setKkmIniFiles(&ws, &gl);
  kkm::emulatorSetup(kkm::EmulatedDriver::Atol8).clear();
  // The emulated register is given an open shift before the receipt is printed.
  kkm::emulatorSetup(kkm::EmulatedDriver::Atol8).prepare = [](kkm::RegisterCore& c) { c.openShift(); };
  // Drops a driver left from earlier, so that the emulator settings above are the ones used.
  kkm::ResetDriver();
  kkm::registerKkmWindows(shell::windowRegistry());
  storeAdvance();
  TFormAccount w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  w.SetCurrent(0);
  globals().ModelFR = 1;
  PrintAvans(w);
  // The emulator writes its journal file when it is used, so no file means that nothing reached
  // the device.
  EXPECT_FALSE(QFile::exists(journal));
  globals().ModelFR = 2;
  QString cash;
  // The receipt window is answered once it runs modally.
  QTimer answer;
  answer.setInterval(0);
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* f = qobject_cast<kkm::TFormKKM2017Atol*>(shell::windowRegistry().current(QStringLiteral("TFormKKM2017Atol")));
    // The registry can know the window before it is on screen; clicking waits until it is visible.
    if (!f || !f->isVisible()) return;
    answer.stop();
    // Taken before the click, while the field still holds what the window proposed.
    cash = f->EdNal->text();
    f->ButCloseCheckSale->click();
    // Ends the modal loop; without it PrintAvans would not return.
    f->reject();
  });
  answer.start();
  PrintAvans(w);
  EXPECT_EQ(cash, QStringLiteral("250"));
  QFile jf(journal);
  ASSERT_TRUE(jf.open(QIODevice::ReadOnly));
  int docs = 0;
  // One JSON object per line. The empty piece after the last line end parses to an empty object,
  // whose "op" matches nothing.
  for (const QByteArray& l : jf.readAll().split('\n')) {
    const QJsonObject o = QJsonDocument::fromJson(l).object();
    if (o[QStringLiteral("op")].toString() == QStringLiteral("doc")) {
      ++docs;
      EXPECT_TRUE(QString::fromUtf8(l).contains(QStringLiteral("Аванс(предоплата) за товар")));
    }
  }
  EXPECT_EQ(docs, 1);
  delete shell::windowRegistry().current(QStringLiteral("TFormKKM2017Atol"));
  kkm::ResetDriver();
  kkm::emulatorSetup(kkm::EmulatedDriver::Atol8).clear();
  // The files are locals of this test, and later code must not reach them through the old
  // addresses.
  kkm::setKkmIniFiles(nullptr, nullptr);
}

TEST_F(MoneyExtWindows, PrintedTableMarksRowsAndExportsThemForAccounting) {
  TMoneyJournal k;
  TAccountRec a = op(3, 3, 1001, 0, 10), b = op(4, 3, 1003, 0, 20);
  // Only the first operation gets a document number; the export must find something else for the
  // second.
  a.setDocNom(17);
  k.Accept(a, -1);
  k.Accept(b, -1);
  TFormAccount w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  reportMarch();
  w.ButPrint2Click();
  ASSERT_EQ(w.tabElems.size(), 2u);
  const QString first = w.StGridTab->item(1, 0)->text();
  QTemporaryDir out;
  files.rec.queueFile(out.path());
  files.rec.queueFile(out.path());
  boxes.rec.clear();
  // Exp1C returns how many rows it exported.
  EXPECT_EQ(Exp1C(w), 0);  // nothing marked: no question, no file
  EXPECT_TRUE(boxes.rec.journal.isEmpty());
  EXPECT_FALSE(QFile::exists(out.filePath("1sb-money.txt")));
  SelTabRec(w, 1);
  // Row 1 of the grid is the first element of tabElems, as row 0 holds no operation.
  EXPECT_EQ(w.StGridTab->item(1, 0)->text(), ">> " + first);
  SelTabRec(w, 1);
  // Calling it again removes the mark and leaves the first 12 characters of the cell's text.
  EXPECT_EQ(w.StGridTab->item(1, 0)->text(), first.left(12));
  // The third call for row 1 marks it again, and with row 2 that makes the two documents exported.
  SelTabRec(w, 1);
  SelTabRec(w, 2);
  EXPECT_EQ(Exp1C(w), 2);
  EXPECT_EQ(boxes.rec.journal.last().text, "Продолжить экспорт 2 документов в папку " + out.path());
  QFile f(out.filePath("1sb-money.txt"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The second operation has no document number, so its line is expected to carry the operation's
  // own number instead of one like 17.
  const QString nB = QString::number(w.tabElems[1].bl.n());
  EXPECT_EQ(f.readAll(), cp::toCp1251("НЛ;15.03.25;17;1001;ИВАНОВ;ПРХ;0.00;7701;;\r\nНЛ;15.03.25;" + nB +
                                      ";1003;ВАСИЛЬЕВ;ПРХ;0.00;5001;;\r\n"));
}

TEST_F(MoneyExtWindows, TheJournalTextIsExportedToTheChosenFile) {
  TFormAccount w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  QAction* exportText = nullptr;
  for (QMenu* m : w.findChildren<QMenu*>())
    for (QAction* a : m->actions())
      if (a->text() == QStringLiteral("Экспорт в текстовый файл")) exportText = a;
  ASSERT_NE(exportText, nullptr);
  const QByteArray text = cp::toCp1251(QStringLiteral("Список операций\r\n"));
  // The export takes its text from this file in the temporary folder, so the test writes it and
  // can compare byte for byte.
  WriteFileWhole(temp(QStringLiteral("exp_in_t.txt")), text);
  const QString to = temp(QStringLiteral("операции.txt"));
  WriteFileWhole(to, "old");  // the chosen file is replaced
  // The first dialog is cancelled and the second gives the file, in the order they were queued.
  files.rec.queueCancel();
  files.rec.queueFile(to);
  exportText->trigger();
  // After the cancel the chosen file keeps its old content.
  EXPECT_EQ(readFile(to), QByteArray("old"));
  exportText->trigger();
  EXPECT_EQ(readFile(to), text);
  // The cancelled dialog is recorded too.
  ASSERT_EQ(files.rec.journal.size(), 2);
  EXPECT_EQ(files.rec.journal[0].kind, FileDialogKind::SaveFile);
  EXPECT_TRUE(files.rec.journal[0].start.startsWith(QStringLiteral("Список операций с деньгами ")));
  EXPECT_EQ(files.rec.journal[0].filter, QStringLiteral("Текстовые файлы (*.txt)"));
}

TEST_F(MoneyExtWindows, SettlementsStartOnTheClientTheDebtWindowHandedOn) {
  // The client to fall back on when the code handed over is not a client's.
  globals().DefKodPl = 1001;
  // Only 1002 is taken as it is. Nothing handed on (-1), 1000 and the group 105 all lead to the
  // default 1001.
  for (auto [handed, want] : std::initializer_list<std::pair<int32_t, int32_t>>{
           {1002, 1002}, {-1, 1001}, {1000, 1001}, {105, 1001}}) {
    // Set before the window is made, because the window takes its client while it is constructed.
    shell::menuState().CurKl = handed;
    TFormMagKl w;
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(w.SelKl, want) << handed;
    EXPECT_EQ(w.LabKl->text(), NameKl(want, false)) << handed;
  }
  // The last code, 105, would otherwise stay in the shared menu state for later tests.
  shell::ResetMenuState();
}

TEST_F(MoneyExtWindows, NetworkBuyerChoiceIsRememberedAsGroupAndClient) {
  // The remembered choice outlives windows and tests, so it is emptied here for a known start and
  // again at the end.
  MoveKlChoice() = TKlChoiceMemo();
  MarkedKlList().clear();
  QStringList asked;
  int32_t answer = 1002;
  // Both hooks note how they were asked and return answer, which they hold by reference; changing
  // it later changes what the next click gets.
  moneyHooks().chooseClient = [&](int32_t g) {
    asked << QStringLiteral("groups %1").arg(g);
    return answer;
  };
  moneyHooks().chooseClientAt = [&](int32_t g, int32_t k) {
    asked << QStringLiteral("group %1 at %2").arg(g).arg(k);
    return answer;
  };
  {
    TFormMultAc w;
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.ButKlClick();  // nothing chosen before: the list of groups
    EXPECT_EQ(w.SelKl, 1002);
    EXPECT_EQ(w.LabKl->text(), QStringLiteral("ИВАНОВА"));
  }
  TFormMultAc w2;  // a later window of the same run
  w2.setAttribute(Qt::WA_DeleteOnClose, false);
  answer = 101;  // a group this time
  w2.ButKlClick();
  EXPECT_EQ(w2.SelKl, 101);
  answer = 50;  // an account changes nothing
  w2.ButKlClick();
  EXPECT_EQ(w2.SelKl, 101);
  // The first click finds nothing remembered and asks for the groups. The second, in a new window,
  // opens group 105 at client 1002 chosen before. The third follows the choice of group 101, which
  // is no client to stand on, so it asks for the groups again.
  EXPECT_EQ(asked, (QStringList{"groups -1", "group 105 at 1002", "groups -1"}));
  MoveKlChoice() = TKlChoiceMemo();
}

TEST_F(MoneyExtWindows, SettlementsRowOpensItsOperationInTheJournalOnlyWithTheRights) {
  TMoneyJournal k;
  // The sums differ so that the one read from the opened journal tells which row it stands on.
  TAccountRec a = op(5, 3, 1002, 0, 7), b = op(6, 3, 1002, 0, 9);
  k.Accept(a, -1);
  k.Accept(b, -1);
  TFormMagKl w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  w.SetClient(1002);
  w.DTPicDatB->setDate(QDate(2025, 3, 1));
  w.DTPicDatE->setDate(QDate(2025, 4, 1));
  w.ButRefClick();
  ASSERT_EQ(w.StGMag->rowCount(), 3);  // the opening row, the two payments
  double shown = -1;
  QTimer answer;
  answer.setInterval(0);
  // The journal opens modally from the settlements window, so it is read and closed from the
  // timer.
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* j = qobject_cast<TFormAccount*>(QApplication::activeModalWidget());
    if (!j) return;
    answer.stop();
    // Without a current row shown stays -1 and the check for 9 fails.
    if (j->Current() >= 0) shown = j->j.StGList[size_t(j->Current())].bl.Sum();
    j->close();
  });
  globals().FlagVideoS = true;
  setOperator(dopRights({59, 72, 74, 76}));  // neither 6 nor 46
  w.StGMag->setCurrentCell(2, 0);
  boxes.rec.clear();
  w.MenuVideoClick();
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_EQ(boxes.rec.journal[0].text, QStringLiteral("У Вас отсутствуют права доступа."));
  setOperator(dopRights({46, 59, 72, 74, 76}));  // viewing only is enough
  // Started only now: the refused attempt above must open no window that would need closing.
  answer.start();
  w.MenuVideoClick();
  // Row 2 is the second payment, so the journal must stand on the sum 9 and not 7.
  EXPECT_DOUBLE_EQ(shown, 9);
  // The opening row opens nothing.
  w.StGMag->setCurrentCell(0, 0);
  boxes.rec.clear();
  // The timer has stopped itself, so a journal opened here would stay up with nothing to close it.
  w.MenuVideoClick();
  EXPECT_TRUE(boxes.rec.journal.isEmpty());
  globals().FlagVideoS = false;
}

}  // namespace
}  // namespace lmw::test
