// The prepayment journal offscreen, opened from its menu row through the
// window registry, on a temporary data folder (the file the fixture's own
// struct reader reads) and on the embedded engine (the table AVANS): the
// default period, adding through the real editor, editing, deletion as a
// flag, the status filter, an order stored past the end of the file, the
// printed order in words with its kopecks, the prepayment receipt on the
// emulated register, and the send to the hub when the journal closes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "db/DataMod.h"
#include "exchange/web/WebStorage.h"
#include "exchange/web/cards/Avans.h"
#include "exchange/web/cards/ui/CardsGrid.h"
#include "exchange/web/cards/ui/CardsPreview.h"
#include "exchange/web/cards/ui/FormMagAvans.h"
#include "exchange/web/ui/WebWindows.h"
#include "kkm/Driver.h"
#include "kkm/KkmFamily.h"
#include "kkm/ui/FormKKM2017Atol.h"
#include "kkm/ui/KkmWindows.h"
#include "platform/HttpLoopback.h"
#include "platform/devices/Emulator.h"
#include "platform/ini/IniFile.h"
#include "platform/report/Report.h"
#include "platform/sys/Clock.h"
#include "reports/ReportsFixture.h"
#include "store/FileTable.h"
#include "store/TypedFile.h"
#include "support/SqlFixture.h"
#include "support/StoreFixture.h"
#include "WindowsTestUtil.h"

namespace lmw::test {
namespace {

// The tests feed orders into the journal either through StoreAvans() or through the window's
// editor, then check the grid and the stored records separately. An order's Ind is its position in
// the storage, which StoreAvans() settles and writes back into the caller's record, so the same
// object can be stored again in place. The window reads the storage when it opens and when it is
// refreshed; orders stored directly while it is open need a click on ButRefresh. Modal windows are
// answered by timers that must be set before the click that opens them. Globals, register settings
// and windows kept by the registry outlive a window, so the tests that change them also put them
// back.
TRecAvans order(const QString& name, QDate day, int32_t status, double sum, const char* shop = "М01") {
  TRecAvans r = TAvansElem::CreateNew().Rec;
  r.setNameT(name);
  r.setDocDat(fromQDate(day));
  r.setStatus(status);
  r.setSumAvans(sum);
  r.setSCode(QString::fromUtf8(shop));
  return r;
}

// An outside script reads the file and prints JSON, so the layout on disk is checked independently
// of the program's own reader. Records flagged as deleted are returned too. Output that is not
// valid JSON ends as an empty array, which the callers' size checks catch.
QJsonArray readOrders() {
  return QJsonDocument::fromJson(runFixture({reportFixture(QStringLiteral("cards.py")), QStringLiteral("read"),
                                             QStringLiteral("avans"), fileTable().mavans.path}))
      .object()
      .value(QStringLiteral("records"))
      .toArray();
}

// Answers the next modal editor once it runs.
void answerEditor(const std::function<void(web::TFormNewPosAvans*)>& fill) {
  // The timer fires inside the modal loop started by the caller's next click. By then this
  // function has returned, so fill is captured by value.
  QTimer::singleShot(0, [fill] {
    auto* d = dynamic_cast<web::TFormNewPosAvans*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    fill(d);
  });
}

class AvansFile : public CardsFile {
 protected:
  // A member outlives the local variables of a test body. A test whose window talks to a local
  // server must therefore reset it before the body ends.
  std::unique_ptr<web::TFormMagAvans> w;
  // A plain shop without a card service; the test that needs a hub sets its address itself. The
  // operator code 4 is looked for later in the stored record.
  void SetUp() override {
    Globals& g = globals();
    g.DiscountShopCode = QStringLiteral("М01");
    g.DiscountServer.clear();
    g.DiscountRoot = false;
    g.CurOperCode = 4;
  }
  // Orders stored before this call are listed at once, without a refresh.
  void open() {
    w.reset(OpenFromMenuRow<web::TFormMagAvans>(reg, "MenuMagAvans"));
    ASSERT_TRUE(w);
  }
  QStringList names() {
    QStringList out;
    for (int r = 0; r < w->StGList->rows(); ++r) out << w->StGList->cell(r, 3);
    return out;
  }
};

TEST_F(AvansFile, TheDefaultPeriodTurnsAfterTheNinth) {
  open();
  // The test clock is at the 10th, the first day on which the period begins with the current
  // month. It ends on the first of the next month.
  EXPECT_EQ(w->DTPicDatB->date(), QDate(2026, 12, 1));
  EXPECT_EQ(w->DTPicDatE->date(), QDate(2027, 1, 1));
  EXPECT_TRUE(QFile::exists(fileTable().mavans.path));  // made empty at the first opening
  EXPECT_TRUE(w->ButLoadServer->isHidden());
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Журнал предоплат и заказов"));
  QDate from, to;
  // On the 9th the previous month is still included, so the period covers two months, from 1
  // November to 1 January.
  web::AvansDefaultPeriod(QDate(2026, 12, 9), from, to);
  EXPECT_EQ(from, QDate(2026, 11, 1));
  EXPECT_EQ(to, QDate(2027, 1, 1));
  // Both ends are counted by months across the turn of the year: 5 January 2026 gives 1 December
  // 2025 to 1 February 2026.
  web::AvansDefaultPeriod(QDate(2026, 1, 5), from, to);
  EXPECT_EQ(from, QDate(2025, 12, 1));
  EXPECT_EQ(to, QDate(2026, 2, 1));
}

TEST_F(AvansFile, AddEditDeleteAndTheStatusFilter) {
  open();
  answerEditor([](web::TFormNewPosAvans* d) {
    d->EdNameT->setText(QStringLiteral("  Диван угловой  "));
    d->EdFio->setText(QStringLiteral("Петров"));
    d->EdSumAvans->setText(QStringLiteral("1500.75"));
    d->ButSave->click();  // the status untouched
  });
  w->ButAdd->click();
  ASSERT_EQ(names(), QStringList{QStringLiteral("Диван угловой")});
  EXPECT_EQ(w->StGList->cell(0, 8), QStringLiteral("принят, деньги получены"));
  // Only the status cell carries the colour; the name in the same row keeps 0, which means none.
  EXPECT_EQ(w->StGList->color(0, 8), 0xFFFF00u);
  EXPECT_EQ(w->StGList->color(0, 3), 0u);
  QJsonArray recs = readOrders();
  ASSERT_EQ(recs.size(), 1);
  // The first record of an empty file gets position 0, and the untouched status is saved as 1.
  EXPECT_EQ(recs[0].toObject()["Ind"].toInt(), 0);
  EXPECT_EQ(recs[0].toObject()["Status"].toInt(), 1);
  EXPECT_EQ(recs[0].toObject()["OperCode"].toInt(), 4);
  EXPECT_DOUBLE_EQ(recs[0].toObject()["SumAvans"].toDouble(), 1500.75);
  // Edit: the status only changes to "доставлен".
  w->StGList->selectRow(0);
  answerEditor([](web::TFormNewPosAvans* d) {
    EXPECT_EQ(d->EdSumAvans->text(), QStringLiteral("1500.75"));
    d->ComBoxStatus->setCurrentIndex(1);
    d->ButSave->click();
  });
  w->ButEdit->click();
  EXPECT_EQ(w->StGList->cell(0, 8), QStringLiteral("доставлен"));
  // A cancelled order of the month and one of last month.
  TRecAvans c = order(QStringLiteral("Шкаф"), QDate(2026, 12, 2), 8, 300);
  // Stored behind the window's back, so neither this order nor the next shows up until the
  // refresh. The one of 30.11 stays out even then, since the period begins on 01.12.
  ASSERT_TRUE(web::StoreAvans(c));
  TRecAvans old = order(QStringLiteral("Стол"), QDate(2026, 11, 30), 1, 100);
  ASSERT_TRUE(web::StoreAvans(old));
  w->ButRefresh->click();
  // The grid does not follow the file: "Шкаф" was stored second but is listed first.
  EXPECT_EQ(names(), (QStringList{QStringLiteral("Шкаф"), QStringLiteral("Диван угловой")}));
  // The position in the status list is the power of two stored in the record: item 3 is status 8,
  // the one given to "Шкаф".
  w->CLBoxStatus->item(3)->setCheckState(Qt::Unchecked);  // "отменен, деньги возвращены"
  w->ButRefresh->click();
  EXPECT_EQ(names(), QStringList{QStringLiteral("Диван угловой")});
  // Delete: a flag, the record stays in the file.
  w->StGList->selectRow(0);
  boxes.rec.queueAnswer(MsgResult::Yes);
  w->ButDel->click();
  EXPECT_TRUE(names().isEmpty());
  recs = readOrders();
  // All three records are still there. As Ind is a position, taking one out would shift the others
  // away from their numbers.
  ASSERT_EQ(recs.size(), 3);
  EXPECT_EQ(recs[0].toObject()["FlagDel"].toInt(), 1);
  EXPECT_EQ(recs[0].toObject()["NameT"].toString(), QStringLiteral("Диван угловой"));
  Shots(w.get(), nullptr, QStringLiteral("avans"));
}

TEST_F(AvansFile, WithoutTheMainRightOnlyTheStatusCanChange) {
  TRecAvans r = order(QStringLiteral("Диван"), QDate(2026, 12, 3), 1, 500);
  ASSERT_TRUE(web::StoreAvans(r));
  open();
  // Switched on only after the window is open: the rights are asked for at each click below, not
  // remembered from the opening.
  globals().FlagVideoS = true;  // the rights in force: the operator holds none
  w->StGList->selectRow(0);
  answerEditor([](web::TFormNewPosAvans* d) {
    EXPECT_FALSE(d->EdSumAvans->isEnabled());
    EXPECT_FALSE(d->EdNameT->isEnabled());
    EXPECT_TRUE(d->ComBoxStatus->isEnabled());
    // The editor does open without the right, with the other fields locked, and is left without
    // saving.
    d->ButCancel->click();
  });
  w->ButEdit->click();
  w->ButDel->click();  // refused with the rights message, nothing asked
  ASSERT_FALSE(boxes.rec.journal.isEmpty());
  // Some message must have appeared, but not the question: the refusal comes before it, and the
  // flag in the file stays 0.
  EXPECT_NE(boxes.rec.journal.last().text, QStringLiteral("Удалить запись ?"));
  EXPECT_EQ(readOrders()[0].toObject()["FlagDel"].toInt(), 0);
  globals().FlagVideoS = false;
}

TEST_F(AvansFile, AnOrderWhoseIndLiesPastTheEndIsAppendedAtItsNewPosition) {
  TRecAvans a = order(QStringLiteral("Диван"), QDate(2026, 12, 3), 1, 500);
  ASSERT_TRUE(web::StoreAvans(a));
  TRecAvans b = order(QStringLiteral("Шкаф"), QDate(2026, 12, 3), 1, 700);
  // The file holds one record, so position 57 does not exist. The order is appended at position 1
  // and its Ind corrected, instead of leaving a gap of empty records.
  b.setInd(57);
  ASSERT_TRUE(web::StoreAvans(b));
  EXPECT_EQ(b.Ind(), 1);
  a.setNameT(QStringLiteral("Диван-кровать"));
  // Its Ind is already that of an existing record, so this call overwrites record 0 and the count
  // stays at two.
  ASSERT_TRUE(web::StoreAvans(a));  // written back at its place
  const QJsonArray recs = readOrders();
  ASSERT_EQ(recs.size(), 2);
  EXPECT_EQ(recs[0].toObject()["NameT"].toString(), QStringLiteral("Диван-кровать"));
  EXPECT_EQ(recs[1].toObject()["Ind"].toInt(), 1);
  EXPECT_EQ(recs[1].toObject()["NameT"].toString(), QStringLiteral("Шкаф"));
}

TEST_F(AvansFile, TheOrderDocumentWritesTheKopecksInWords) {
  EXPECT_EQ(web::SumAvansSlovo(1500.75), QStringLiteral("одна тысяча пятьсот руб. 75 коп."));
  // The sum is rounded to kopecks before it is split: 0.999 becomes 1.00. Splitting first would
  // give no roubles and 100 kopecks.
  EXPECT_EQ(web::SumAvansSlovo(0.999), QStringLiteral("один руб. 00 коп."));
  globals().FirmName = QStringLiteral(" ООО Ромашка ");
  TRecAvans r = order(QStringLiteral("Диван угловой"), QDate(2026, 12, 3), 1, 1500.75);
  // Printed as the approximate cost, beside the prepayment of 1500.75.
  r.setSum1(2000);
  ASSERT_TRUE(web::StoreAvans(r));
  open();
  w->StGList->selectRow(0);
  w->ButPrintDoc->click();
  ASSERT_TRUE(w->Preview);
  QTemporaryDir out;
  const QString pdf = out.filePath(QStringLiteral("doc.pdf"));
  ASSERT_TRUE(w->Preview->report()->exportTo(report::ExportFormat::Pdf, pdf));
  const QString text = QString::fromUtf8(runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}))
                           .simplified();
  EXPECT_TRUE(text.contains(QStringLiteral("Предварительный заказ № 0 от 03.12.2026"))) << text.toStdString();
  // The figure is rounded to whole roubles, 1 501, while the words keep the exact 1500 roubles and
  // 75 kopecks; the two differ on purpose in this check. simplified() also turns a no-break space
  // into a plain one.
  EXPECT_TRUE(text.contains(QStringLiteral("Получена предоплата 1 501 руб. (одна тысяча пятьсот руб. 75 коп.)")))
      << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Ориентировочная стоимость - 2 000 руб.")));
  EXPECT_TRUE(text.contains(QStringLiteral("ООО Ромашка")));
  // The first preview goes before the list is printed, so the next check can only be met by a new
  // one.
  delete w->Preview;
  // The list of the period with its total.
  w->ButPrintRep->click();
  ASSERT_TRUE(w->Preview);
  const QString pdf2 = out.filePath(QStringLiteral("rep.pdf"));
  ASSERT_TRUE(w->Preview->report()->exportTo(report::ExportFormat::Pdf, pdf2));
  const QString rep = QString::fromUtf8(runTool(QStringLiteral("pdftotext"), {pdf2, QStringLiteral("-")})).simplified();
  EXPECT_TRUE(rep.contains(QStringLiteral("Список предварительных заказов с 01.12.2026 по 01.01.2027.")))
      << rep.toStdString();
  EXPECT_TRUE(rep.contains(QStringLiteral("Код магазина М01")));
  EXPECT_TRUE(rep.contains(QStringLiteral("Итого")));
  delete w->Preview;
}

TEST_F(AvansFile, TheReceiptGoesToTheRegisterOfModelTwoAndNowhereWithModelOne) {
  QTemporaryDir kdir;
  // The register gets settings files of its own in a temporary folder, with the emulator switched
  // on and told to write a journal there.
  ini::IniFile ws(kdir.filePath(QStringLiteral("lmw.ini"))), gl(kdir.filePath(QStringLiteral("Global.ini")));
  const QString journal = kdir.filePath(QStringLiteral("kkm.jsonl"));
  ws.writeString(QStringLiteral("KKM"), QStringLiteral("Emulator"), QStringLiteral("1"));
  ws.writeString(QStringLiteral("KKM"), QStringLiteral("EmulatorJournal"), journal);
  kkm::setKkmIniFiles(&ws, &gl);
  kkm::emulatorSetup(kkm::EmulatedDriver::Atol8).clear();
  // clear() comes first, then the hook that opens a shift on the emulated register, so that the
  // sale finds one open.
  kkm::emulatorSetup(kkm::EmulatedDriver::Atol8).prepare = [](kkm::RegisterCore& c) { c.openShift(); };
  kkm::ResetDriver();
  // The receipt window is looked up by name in the registry, both by the polling timer and by the
  // clean-up, so its module has to be registered.
  kkm::registerKkmWindows(shell::windowRegistry());
  TRecAvans r = order(QStringLiteral("Диван угловой"), QDate(2026, 12, 3), 1, 1500);
  ASSERT_TRUE(web::StoreAvans(r));
  open();
  w->StGList->selectRow(0);
  // Model 1 is passed over silently: no journal file and no message. Model 7 is unknown and gives
  // a message, and only model 2 reaches the receipt window.
  globals().ModelFR = 1;
  w->ButPrintCheck->click();
  EXPECT_FALSE(QFile::exists(journal));
  EXPECT_TRUE(boxes.rec.journal.isEmpty());
  globals().ModelFR = 7;
  w->ButPrintCheck->click();
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_EQ(boxes.rec.journal[0].text, QStringLiteral("В настройках программы не указана модель фискольного регистратора."));
  EXPECT_EQ(boxes.rec.journal[0].caption, QStringLiteral("Сообщение."));
  globals().ModelFR = 2;
  bool prepayment = false;
  // A repeating timer, unlike the single shot used for the editor: the receipt window may not be
  // visible at the first tick, so it is polled until it is.
  QTimer answer;
  answer.setInterval(0);
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* f = qobject_cast<kkm::TFormKKM2017Atol*>(shell::windowRegistry().current(QStringLiteral("TFormKKM2017Atol")));
    if (!f || !f->isVisible()) return;
    // Stopped before anything is clicked, because a click may run an event loop in which the timer
    // would fire again.
    answer.stop();
    prepayment = f->CBoxPrepayment->isChecked();
    f->EdNal->setText(QStringLiteral("1500"));
    f->ButCloseCheckSale->click();
    // Closing the window lets the click on ButPrintCheck return. The prepayment box was read
    // beforehand and is checked afterwards.
    f->reject();
  });
  answer.start();
  w->ButPrintCheck->click();
  EXPECT_TRUE(prepayment);
  QFile jf(journal);
  ASSERT_TRUE(jf.open(QIODevice::ReadOnly));
  int docs = 0, prepaid = 0;
  QString all;
  // The journal has one JSON object to a line. The empty piece after the last line break parses to
  // an empty object and matches neither test.
  for (const QByteArray& l : jf.readAll().split('\n')) {
    // Gathered only to show the whole journal when a count is wrong.
    all += QString::fromUtf8(l) + QLatin1Char('\n');
    const QJsonObject o = QJsonDocument::fromJson(l).object();
    // The line's payment mode: a full prepayment.
    if (o[QStringLiteral("op")].toString() == QStringLiteral("set") &&
        o[QStringLiteral("name")].toString() == QStringLiteral("PaymentMode") && o[QStringLiteral("value")].toInt() == 2)
      ++prepaid;
    if (o[QStringLiteral("op")].toString() == QStringLiteral("doc")) {
      ++docs;
      // The order's name has to be on the printed document itself, not just in the commands that
      // led to it.
      EXPECT_TRUE(QString::fromUtf8(l).contains(QStringLiteral("Диван угловой"))) << l.toStdString();
    }
  }
  EXPECT_EQ(docs, 1) << all.toStdString();
  EXPECT_EQ(prepaid, 1) << all.toStdString();
  // The receipt window is still in the registry after it was closed. It is deleted first, then the
  // driver and the emulator's setup are reset.
  delete shell::windowRegistry().current(QStringLiteral("TFormKKM2017Atol"));
  kkm::ResetDriver();
  kkm::emulatorSetup(kkm::EmulatedDriver::Atol8).clear();
  // The register code was given pointers to two local objects, so they are taken back before those
  // go out of scope.
  kkm::setKkmIniFiles(nullptr, nullptr);
}

TEST_F(AvansFile, AShopWithTheCardServiceSendsItsOrdersWhenTheJournalCloses) {
  LoopbackHttp hub({{200, "1"}});
  globals().DiscountServer = hub.host();
  // Sending to the hub uses a window from the registry, which must be registered before the
  // journal closes.
  web::registerWebWindows(shell::windowRegistry());
  TRecAvans r = order(QStringLiteral("Диван"), QDate(2026, 12, 9), 1, 500);
  ASSERT_TRUE(web::StoreAvans(r));
  open();
  w->close();
  ASSERT_FALSE(hub.seen().empty());
  // One order makes one request, and it comes from closing: nothing else was clicked.
  EXPECT_EQ(hub.seen().size(), 1u);
  // The window is a fixture member and the hub a local variable, so it has to go here, while the
  // hub still exists.
  w.reset();
  // The hidden hub window is reached through the registry, not through the journal, and has to be
  // deleted separately.
  delete shell::windowRegistry().hidden({QStringLiteral("TFormWorkHubServer"), 29, {}, nullptr, {}});
}

// ---- The same journal from the table of the embedded engine ----

class AvansSql : public CardsSql {
 protected:
  // The base prepares the engine first; the globals are set after it so that its preparation
  // cannot overwrite them.
  void SetUp() override {
    CardsSql::SetUp();
    Globals& g = globals();
    g.DiscountShopCode = QStringLiteral("М01");
    g.DiscountRoot = false;
    g.DiscountServer.clear();
  }
};

TEST_F(AvansSql, TheListComesFromTheTableAndEditsAreStoredThere) {
  // Makes sure the table is really in use; on the file side the checks of the list could pass as
  // well.
  ASSERT_EQ(web::webStorage().side(), StoreSide::Sql);
  TRecAvans a = order(QStringLiteral("Диван"), QDate(2026, 12, 3), 1, 500);
  // Status 16 reads "удален" yet is an ordinary status, so the order stays listed. The third order
  // has FlagDel set and is the one left out, which is why two rows are expected.
  TRecAvans b = order(QStringLiteral("Шкаф"), QDate(2026, 12, 4), 16, 700, "М02");
  TRecAvans c = order(QStringLiteral("Стол"), QDate(2026, 12, 5), 2, 100);
  c.setFlagDel(true);
  for (TRecAvans* r : {&a, &b, &c}) ASSERT_TRUE(web::StoreAvans(*r));
  EXPECT_EQ(a.Ind(), 0);
  EXPECT_EQ(b.Ind(), 1);
  // The table numbers its orders from 0 without gaps, as the file does, and a flagged order takes
  // a number too.
  EXPECT_EQ(c.Ind(), 2);
  std::unique_ptr<web::TFormMagAvans> w(OpenFromMenuRow<web::TFormMagAvans>(reg, "MenuMagAvans"));
  ASSERT_TRUE(w);
  EXPECT_FALSE(QFile::exists(fileTable().mavans.path));  // no file in SQL mode
  EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("(SQL) ")));
  ASSERT_EQ(w->StGList->rows(), 2);
  EXPECT_EQ(w->StGList->cell(0, 3), QStringLiteral("Диван"));
  EXPECT_EQ(w->StGList->cell(1, 8), QStringLiteral("удален"));
  EXPECT_EQ(w->StGList->color(1, 8), 0xFF6347u);
  w->StGList->selectRow(0);
  answerEditor([](web::TFormNewPosAvans* d) {
    // Position 2 in the status list is stored as 4.
    d->ComBoxStatus->setCurrentIndex(2);
    d->ButSave->click();
  });
  w->ButEdit->click();
  std::vector<TRecAvans> all;
  // Read past the window, from the storage itself. The flagged order is returned here too, hence
  // three records, so leaving it out is the journal's work.
  ASSERT_TRUE(web::webStorage().AvansList(0, fromQDate(QDate(2027, 1, 1)), all));
  ASSERT_EQ(all.size(), 3u);
  for (const TRecAvans& r : all) {
    if (r.NameT() == QStringLiteral("Диван")) {
      EXPECT_EQ(r.Status(), 4);
    }
  }
}

TEST_F(AvansSql, TheCentralWorkplaceLoadsTheShopsOrdersFromTheServerAndEditsNothing) {
  // The reply carries an order of another shop with a position of its own, 3, although the local
  // table is still empty.
  LoopbackHttp hub({{200, cp::toCp1251(QStringLiteral(
                              "<rows><row><Ind>3</Ind><ID>G-1</ID><SCode>М02</SCode><DocDat>2026-12-08</DocDat>"
                              "<NameT>Диван</NameT><Status>1</Status><SumAvans>900</SumAvans></row></rows>"))}});
  Globals& g = globals();
  // Reverses the fixture's shop role. Both settings must precede the opening, where the buttons
  // are shown or locked.
  g.DiscountRoot = true;
  g.DiscountServer = hub.host();
  TNklLog l;
  l.setCodeTT(QStringLiteral("М02"));
  l.setDat(fromQDate(QDate(2026, 12, 8)));
  l.setCount(1);
  // No order is stored yet, so the shop list can take М02 only from this line of the sales log.
  web::webStorage().SaveLog(1, fromQDate(QDate(2026, 12, 8)), l);
  web::registerWebWindows(shell::windowRegistry());
  std::unique_ptr<web::TFormMagAvans> w(OpenFromMenuRow<web::TFormMagAvans>(reg, "MenuMagAvans"));
  ASSERT_TRUE(w);
  EXPECT_FALSE(w->ButLoadServer->isHidden());
  EXPECT_FALSE(w->ButAdd->isEnabled());
  EXPECT_FALSE(w->ButEdit->isEnabled());
  EXPECT_FALSE(w->ButDel->isEnabled());
  QStringList shops;
  for (int i = 0; i < w->ComBoxTT->count(); ++i) shops << w->ComBoxTT->itemText(i);
  EXPECT_EQ(shops, (QStringList{"(все)", "М02"}));
  w->ButLoadServer->click();
  ASSERT_EQ(hub.seen().size(), 1u);
  EXPECT_EQ(hub.seen()[0].part("action")->data, "select_avans");
  EXPECT_EQ(boxes.rec.journal.last().text, QStringLiteral("Операция успешно завершена."));
  w->ComBoxTT->setCurrentText(QStringLiteral("М02"));
  // The loaded order went into the local table; the refresh then reads it from there with the shop
  // filter applied.
  w->ButRefresh->click();
  ASSERT_EQ(w->StGList->rows(), 1);
  EXPECT_EQ(w->StGList->cell(0, 3), QStringLiteral("Диван"));
  EXPECT_EQ(w->StGList->cell(0, 2), QStringLiteral("М02"));
  w.reset();
  // As in the shop's test, the hub window is deleted while the hub is still alive.
  delete shell::windowRegistry().hidden({QStringLiteral("TFormWorkHubServer"), 29, {}, nullptr, {}});
}

}  // namespace
}  // namespace lmw::test
