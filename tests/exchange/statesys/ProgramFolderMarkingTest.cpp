// The transfer document with marking codes on a data folder the program
// made itself (goods from 1001, the first card in stock, documents of
// yesterday and today, a second account): the firm's organisation and the
// buyer's details entered through the directory's editor, the signer
// through the settings' save; today's invoice to the buyer opened in
// "Маркировка табака", its codes scanned into the selected lines (the new
// goods carry no barcodes), and sent by the blocks-and-boxes button. The
// file passes the tax service's published schema (xmllint) and the
// receiver's recount of its sums, and Python's XML reader finds each line's
// codes and the sums worked by hand, with the documents read from the record
// files (the codes live in the database in either mode) and from the
// database the folder was moved into.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>

#include "base/text/StrUtils.h"
#include "common/StGCollect.h"
#include "common/ui/grids/StGGrid.h"
#include "docs/cash/NalExport.h"
#include "exchange/ProgramFolderEnv.h"
#include "exchange/statesys/ProgramFolderParties.h"
#include "exchange/statesys/edoc/EdocInstall.h"
#include "exchange/statesys/edoc/EdocOptions.h"
#include "exchange/statesys/marking/MarkCodes.h"
#include "exchange/statesys/ui/FormMarking.h"
#include "model/docs/NkElem.h"
#include "platform/ini/IniFile.h"
#include "shell/Config.h"
#include "store/FileTable.h"
#include "store/records/RecordsGoods.h"
#include "store/TypedFile.h"
#include "support/TestUtil.h"

namespace lmw::test {

void ExpectReceiverTakes(const QString& file, const QString& schema, const QString& what);

namespace {

// Pack codes (the first 25 characters go into the file) and a block and a
// box code, the serial telling them apart.
QString markCode(const char* gtin, int serial) {
  return QStringLiteral("01%1%2").arg(QLatin1String(gtin)).arg(QStringLiteral("21%1").arg(serial, 7, 10, QLatin1Char('0'))) +
         QStringLiteral("93ABCD");
}

class ProgramFolderMarking : public ProgramFolderExchange {
 protected:
  QString edi;
  void SetUp() override {
    ProgramFolderExchange::SetUp();
    if (HasFatalFailure()) return;
    edi = tmp.path() + QStringLiteral("/edi");
    QDir().mkpath(edi);
    GlobalIni().writeString(QStringLiteral("EDI"), QStringLiteral("DirEDI"), edi);
    const int32_t orgKod = EnterFirmAndBuyerDetails();
    ASSERT_NE(orgKod, 0);
    edoc::TSbisOptions o;
    o.signer = {QStringLiteral("Директор"), QStringLiteral("Петров"), QStringLiteral("Пётр"), QString()};
    edoc::SaveSbisOptions(QString(), o);
    edoc::SaveSbisOptions(edoc::SuffixOfCode(orgKod), o);
    edoc::InstallEdocWriters();
  }
  void TearDown() override {
    nalXmlHooks() = {};
    GlobalIni().eraseSection(QStringLiteral("UPD"));
    GlobalIni().writeString(QStringLiteral("EDI"), QStringLiteral("DirEDI"), QString());
    ProgramFolderExchange::TearDown();
  }
  void check(bool sql);
  void checkMilk(bool sql);
  // The written document, checked by the receiver; its reading by Python.
  QJsonObject written(const QString& day);
};

// A card's marking group (1 tobacco, 2 milk, 3 water) set in the goods file,
// every card of the code, as the card editor's field stores it.
void SetMarkingGroup(double code, int group) {
  TypedFile<Baz> baza(fileTable().baza);
  baza.open();
  for (qint64 i = 0; i < baza.count(); ++i) {
    Baz b = baza.read(i);
    if (b.model() != code) continue;
    b.setArt3(uint8_t(group));
    baza.write(i, b);
  }
  baza.close();
}

// Scans the codes into the list's line of the goods name, as its marking
// type.
void scanInto(TFormMarking& w, const QString& goods, int type, const QStringList& codes) {
  int at = -1;
  for (int i = 0; i < w.StGDoc->Count(); ++i) {
    const TNkElem* e = w.StGDoc->As<TNkElem>(i);
    if (e->CodeDoc == 0 && TrimStrMode(e->tl.name(), 5) == goods) at = i;
  }
  ASSERT_GE(at, 0) << goods.toStdString();
  w.CBoxUseSelRow->setChecked(true);
  w.ComBoxMarkType->setCurrentIndex(w.ComBoxMarkType->findData(type));
  for (const QString& code : codes) {
    w.StGDoc->GoToInd(at);  // a scan moves the selection to the new code row
    w.EdMark->setText(code);
    w.ScanSaleCode();
  }
}

QJsonObject ProgramFolderMarking::written(const QString& day) {
  QStringList files;
  for (QDirIterator it(edi, {QStringLiteral("*.xml")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
    files << it.next();
  EXPECT_EQ(files.size(), 1) << files.join(' ').toStdString();
  if (files.size() != 1) return {};
  const QString path = files[0];
  EXPECT_TRUE(path.contains(QStringLiteral("/Out/") + day + QLatin1Char('/'))) << path.toStdString();
  ExpectReceiverTakes(path, QStringLiteral("ON_NSCHFDOPPR_1_997_01_05_01_03.xsd"), QStringLiteral("УПД с кодами"));
  const QByteArray text = runFixture({fixturePath(QStringLiteral("exchange/statesys/read_goods.py")), path});
  return QJsonDocument::fromJson(text).object();
}

void ProgramFolderMarking::check(bool sql) {
  const int32_t n = todaysInvoiceToBuyer(sql);
  ASSERT_FALSE(HasFailure());
  if (!sql) {
    // The documents stay in the record files; the codes go to the database.
    openNewDatabase();
    ASSERT_FALSE(HasFatalFailure());
    globals().FlagSQL = false;
  }
  const QStringList packs = {markCode("04600000000016", 1), markCode("04600000000016", 2),
                             markCode("04600000000016", 3)};
  const QString block = markCode("04600000000023", 11), box = markCode("04600000000023", 12);
  boxes.rec.clear();  // what making the folder said
  {
    TFormTobacco w;
    w.EdNom->setText(QString::number(n));
    w.ComBoxType->setCurrentIndex(0);
    w.ButFind->click();
    ASSERT_EQ(w.StGDoc->Count(), 2);
    ASSERT_NO_FATAL_FAILURE(scanInto(w, QStringLiteral("Чай"), marking::MarkPack, packs));
    ASSERT_NO_FATAL_FAILURE(scanInto(w, QStringLiteral("Кофе"), marking::MarkBlock, {block}));
    ASSERT_NO_FATAL_FAILURE(scanInto(w, QStringLiteral("Кофе"), marking::MarkBox, {box}));
    EXPECT_TRUE(boxes.rec.journal.isEmpty()) << boxes.rec.journal.value(0).text.toStdString();
    ASSERT_EQ(w.StGDoc->Count(), 7);
    boxes.rec.queueAnswer(MsgResult::Yes);
    w.ButEDIMix->click();
  }
  QStringList said;
  for (const MsgRequest& m : boxes.rec.journal) said << m.text;
  ASSERT_EQ(said.size(), 2) << said.join('\n').toStdString();
  EXPECT_EQ(said[1], QStringLiteral("Экспорт документа завершен."));
  const QJsonObject o = written(QStringLiteral("2024-03-15"));
  // By hand: 3 teas at 100 and 2 coffees at 200, 700 in all; the packs and
  // the block cut to 25 characters, the box whole.
  QStringList goods, marks;
  for (const QJsonValue& v : o["goods"].toArray()) goods << v.toString();
  for (const QJsonValue& v : o["marks"].toArray()) marks << v.toString();
  EXPECT_EQ(goods, (QStringList{QStringLiteral("Кофе 2.000 200.00 400.00"), QStringLiteral("Чай 3.000 100.00 300.00")}))
      << QJsonDocument(o).toJson().toStdString();
  EXPECT_EQ(o["total"].toArray().first().toString(), QStringLiteral("700.00"));
  EXPECT_EQ(o["seller"].toString(), QStringLiteral("3664000001"));
  EXPECT_EQ(o["buyer"].toString(), QStringLiteral("7705000005"));
  EXPECT_EQ(marks, (QStringList{QStringLiteral("Кофе ИдентТрансУпак 0104600000000023210000012") + QStringLiteral("93ABCD"),
                                QStringLiteral("Кофе НомУпак 0104600000000023210000011"),
                                QStringLiteral("Чай КИЗ 0104600000000016210000001"),
                                QStringLiteral("Чай КИЗ 0104600000000016210000002"),
                                QStringLiteral("Чай КИЗ 0104600000000016210000003")}))
      << QJsonDocument(o).toJson().toStdString();
}

// Milk: both cards given the milk group on their cards, a sale of the next
// day entered with them (its lines take the group from the cards), a
// consumer-package code scanned into each unit, sent by the window's button.
void ProgramFolderMarking::checkMilk(bool sql) {
  SetMarkingGroup(1001, 2);
  SetMarkingGroup(1002, 2);
  day(16);
  ASSERT_NO_FATAL_FAILURE(sell({{1001, QStringLiteral("2")}, {1002, QStringLiteral("1")}}, 1002));
  int32_t n = 4;
  if (sql) {
    const QJsonObject numbers = toDatabase();
    ASSERT_EQ(numbers.size(), 4);
    n = numbers[QStringLiteral("2024-03-16/1002")].toInt();
    KlientDir().Init();
  } else {
    openNewDatabase();
    ASSERT_FALSE(HasFatalFailure());
    globals().FlagSQL = false;
  }
  // Of the usual form: the first 26 characters go into the file.
  const auto milkCode = [](const char* gtin, const char* serial) {
    return QStringLiteral("01") + QLatin1String(gtin) + QStringLiteral("21") + QLatin1String(serial) +
           QStringLiteral("93dGVz");
  };
  const QString tea1 = milkCode("04600000000016", "AAAAAAA1"), tea2 = milkCode("04600000000016", "AAAAAAA2");
  const QString coffee = milkCode("04600000000023", "BBBBBBB1");
  boxes.rec.clear();
  {
    TFormMilk w;
    w.EdNom->setText(QString::number(n));
    w.ComBoxType->setCurrentIndex(0);
    w.ButFind->click();
    ASSERT_EQ(w.StGDoc->Count(), 2);
    ASSERT_NO_FATAL_FAILURE(scanInto(w, QStringLiteral("Чай"), marking::MarkPack, {tea1, tea2}));
    ASSERT_NO_FATAL_FAILURE(scanInto(w, QStringLiteral("Кофе"), marking::MarkPack, {coffee}));
    EXPECT_TRUE(boxes.rec.journal.isEmpty()) << boxes.rec.journal.value(0).text.toStdString();
    ASSERT_EQ(w.StGDoc->Count(), 5);
    boxes.rec.queueAnswer(MsgResult::Yes);
    w.ButEDIMix->click();
  }
  QStringList said;
  for (const MsgRequest& m : boxes.rec.journal) said << m.text;
  ASSERT_EQ(said.size(), 2) << said.join('\n').toStdString();
  EXPECT_EQ(said[1], QStringLiteral("Экспорт документа завершен."));
  const QJsonObject o = written(QStringLiteral("2024-03-16"));
  // By hand: 2 teas at 100 and a coffee at 200, 400 in all.
  QStringList goods, marks;
  for (const QJsonValue& v : o["goods"].toArray()) goods << v.toString();
  for (const QJsonValue& v : o["marks"].toArray()) marks << v.toString();
  EXPECT_EQ(goods, (QStringList{QStringLiteral("Кофе 1.000 200.00 200.00"), QStringLiteral("Чай 2.000 100.00 200.00")}))
      << QJsonDocument(o).toJson().toStdString();
  EXPECT_EQ(o["total"].toArray().first().toString(), QStringLiteral("400.00"));
  EXPECT_EQ(o["buyer"].toString(), QStringLiteral("7705000005"));
  EXPECT_EQ(marks, (QStringList{QStringLiteral("Кофе КИЗ ") + coffee.left(26), QStringLiteral("Чай КИЗ ") + tea1.left(26),
                                QStringLiteral("Чай КИЗ ") + tea2.left(26)}))
      << QJsonDocument(o).toJson().toStdString();
}

TEST_F(ProgramFolderMarking, TodaysInvoiceWithItsScannedCodes) { check(false); }
TEST_F(ProgramFolderMarking, TodaysInvoiceWithItsScannedCodesFromTheDatabase) { check(true); }
TEST_F(ProgramFolderMarking, AMilkInvoiceWithItsScannedCodes) { checkMilk(false); }
TEST_F(ProgramFolderMarking, AMilkInvoiceWithItsScannedCodesFromTheDatabase) { checkMilk(true); }

}  // namespace
}  // namespace lmw::test
