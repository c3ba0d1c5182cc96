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

#include "base/StrUtils.h"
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
    ASSERT_NE(EnterFirmAndBuyerDetails(), 0);
    edoc::TSbisOptions o;
    o.signer = {QStringLiteral("Директор"), QStringLiteral("Петров"), QStringLiteral("Пётр"), QString()};
    edoc::SaveSbisOptions(QString(), o);
    edoc::InstallEdocWriters();
  }
  void TearDown() override {
    nalXmlHooks() = {};
    GlobalIni().eraseSection(QStringLiteral("UPD"));
    GlobalIni().writeString(QStringLiteral("EDI"), QStringLiteral("DirEDI"), QString());
    ProgramFolderExchange::TearDown();
  }
  void check(bool sql);
};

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
  QStringList written;
  for (QDirIterator it(edi, {QStringLiteral("*.xml")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
    written << it.next();
  ASSERT_EQ(written.size(), 1) << written.join(' ').toStdString();
  const QString path = written[0];
  EXPECT_TRUE(path.contains(QStringLiteral("/Out/2024-03-15/"))) << path.toStdString();
  ExpectReceiverTakes(path, QStringLiteral("ON_NSCHFDOPPR_1_997_01_05_01_03.xsd"), QStringLiteral("УПД с кодами"));
  const QByteArray text = runFixture({fixturePath(QStringLiteral("exchange/statesys/read_goods.py")), path});
  const QJsonObject o = QJsonDocument::fromJson(text).object();
  // By hand: 3 teas at 100 and 2 coffees at 200, 700 in all; the packs and
  // the block cut to 25 characters, the box whole.
  QStringList goods, marks;
  for (const QJsonValue& v : o["goods"].toArray()) goods << v.toString();
  for (const QJsonValue& v : o["marks"].toArray()) marks << v.toString();
  EXPECT_EQ(goods, (QStringList{QStringLiteral("Кофе 2.000 200.00 400.00"), QStringLiteral("Чай 3.000 100.00 300.00")}))
      << text.toStdString();
  EXPECT_EQ(o["total"].toArray().first().toString(), QStringLiteral("700.00"));
  EXPECT_EQ(o["seller"].toString(), QStringLiteral("3664000001"));
  EXPECT_EQ(o["buyer"].toString(), QStringLiteral("7705000005"));
  EXPECT_EQ(marks, (QStringList{QStringLiteral("Кофе ИдентТрансУпак 0104600000000023210000012") + QStringLiteral("93ABCD"),
                                QStringLiteral("Кофе НомУпак 0104600000000023210000011"),
                                QStringLiteral("Чай КИЗ 0104600000000016210000001"),
                                QStringLiteral("Чай КИЗ 0104600000000016210000002"),
                                QStringLiteral("Чай КИЗ 0104600000000016210000003")}))
      << text.toStdString();
}

TEST_F(ProgramFolderMarking, TodaysInvoiceWithItsScannedCodes) { check(false); }
TEST_F(ProgramFolderMarking, TodaysInvoiceWithItsScannedCodesFromTheDatabase) { check(true); }

}  // namespace
}  // namespace lmw::test
