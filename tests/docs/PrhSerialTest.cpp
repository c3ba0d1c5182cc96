// Serial numbers of receipt lines on the embedded engine: the register of one
// goods item, batch serials of the lines and their labels, line ordinals.
#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include "base/Dates.h"
#include "base/messages/MessageBox.h"
#include "common/StGCollect.h"
#include "support/DocSqlFixture.h"
#include "docs/receipts/Prh.h"
#include "docs/receipts/PrhSerial.h"
#include "docs/receipts/ui/FormPrhExchange.h"
#include "model/docs/NkElem.h"
#include "platform/report/Report.h"
#include "platform/sys/Clock.h"

namespace lmw::test {

// Drives the serial number register, the batch serials with their printed labels and the line
// ordinals, and checks them in the database tables. The fixture owns one receipt editor that is
// never saved here: the tests put lines straight into its body and call the serial commands on it.
// The register tests use TSnEdit and its window instead, which take the receipt's data as
// parameters. Table checks go through q, which disconnects the data module before it queries.
class PrhSerial : public DocSqlFixture {
 protected:
  std::unique_ptr<TPrh> p;
  const TDateTime day = EncodeDateSafe(15, 3, 24);

  void SetUp() override {
    DocSqlFixture::SetUp();
    p = std::make_unique<TPrh>(QStringLiteral("FormPrh"));
    p->CreateCore();
  }
  void TearDown() override {
    // The editor is destroyed while the database fixture is still set up, since the base TearDown
    // runs after it.
    p.reset();
    DocSqlFixture::TearDown();
  }
  void line(double nn, int32_t dtR, int32_t dtPr, int32_t sizeCode = 0) {
    Prihod_2 t;
    t.setNn(nn);
    t.setName(QStringLiteral("Коньяк") + QString(20, QLatin1Char('_')));
    t.setName5(QStringLiteral("KN-5"));
    t.setKol(1);
    t.setDt_r(dtR);
    t.setDt_pr(dtPr);
    t.setSize_code(sizeCode);
    TStGCollect& b = p->StGBody();
    // Inserting at Count keeps the lines in call order. The ordinals test relies on this when it
    // reads items 0, 1 and 2 by position.
    b.AtInsert(b.Count(), std::make_unique<TNkElem>(TNkElem::Create02(t)));
  }
  QString q(const QString& sql) {
    DataMod().DisConnectDB();
    return scalar(sql);
  }
  // Returns an editor that has already run FormShow, so its ids and list can be read at once. The
  // posted flag decides whether later edits are accepted.
  TSnEdit edit(bool posted) {
    TSnEdit s;
    s.SetParam(57, day, 1012, QStringLiteral("Поставщик 1002"), QStringLiteral("срочно"), QStringLiteral("Коньяк"),
               QStringLiteral("10702030/1"), QStringLiteral("Франция"), 3, posted);
    s.FormShow();
    return s;
  }
};

TEST_F(PrhSerial, TheRegisterOfAGoodsItemIsFoundAgainAndEditedAtOnce) {
  TSnEdit s = edit(true);
  ASSERT_GT(s.SelDocID, 0);
  ASSERT_GT(s.SelItemsID, 0);
  EXPECT_TRUE(s.List.empty());
  s.AddNum();
  s.AddNum();
  ASSERT_EQ(s.List.size(), 2u);
  EXPECT_TRUE(s.SetSN(0, QStringLiteral("SN-0001")));
  EXPECT_EQ(s.LabInfo(), QStringLiteral("Номер 57 от 15.03.2024 Поставщик 1002"));
  EXPECT_EQ(s.LabName(), QStringLiteral("Коньяк   Код - 1012"));
  EXPECT_EQ(s.LabRegionGTD(), QStringLiteral("Страна - Франция   ГТД - 10702030/1   ДК   ДM"));
  // The same number, day and goods must lead to the rows stored by the first editor. A second DOC
  // or ITEMS row would show up in the counts further down.
  TSnEdit again = edit(true);
  EXPECT_EQ(again.SelDocID, s.SelDocID);
  EXPECT_EQ(again.SelItemsID, s.SelItemsID);
  ASSERT_EQ(again.List.size(), 2u);
  EXPECT_EQ(again.List[0].SN, QStringLiteral("SN-0001"));
  EXPECT_EQ(again.List[1].SN, QString());  // added and left empty
  // Removes the empty entry at index 1, so one SRNUM row is left and MIN(SN) has just SN-0001 to
  // return.
  again.DelNum(1);
  EXPECT_EQ(q("SELECT COUNT(*) FROM DOC"), "1");
  EXPECT_EQ(q("SELECT COUNT(*) FROM ITEMS"), "1");
  EXPECT_EQ(q("SELECT COUNT(*) || ' ' || MIN(SN) FROM SRNUM"), "1 SN-0001");
  // An unposted receipt shows the list and changes nothing.
  TSnEdit view = edit(false);
  EXPECT_FALSE(view.SetSN(0, QStringLiteral("другой")));
  EXPECT_EQ(q("SELECT MIN(SN) FROM SRNUM"), "SN-0001");
}

TEST_F(PrhSerial, TheWindowOfAnUnpostedReceiptCannotChangeTheList) {
  TSnEdit s = edit(true);
  s.AddNum();
  TFormSnEdit w;
  // Number, day and goods match the register filled above, so the window finds its one row
  // although the supplier, comment and country texts differ or are empty.
  w.SetParam(57, day, 1012, QStringLiteral("Поставщик 1002"), QString(), QStringLiteral("Коньяк"), QString(), QString(),
             0, false);
  w.show();
  EXPECT_FALSE(w.ButAddNum->isEnabled());
  EXPECT_FALSE(w.ButEdit->isEnabled());
  EXPECT_FALSE(w.ButDelNum->isEnabled());
  ASSERT_EQ(w.StGNum->rowCount(), 1);
  EXPECT_FALSE(w.StGNum->item(0, 1)->flags() & Qt::ItemIsEditable);
  EXPECT_EQ(w.LabName->text(), QStringLiteral("Коньяк   Код - 1012"));
  // Posted: "Добавить" and an edited cell are stored.
  TFormSnEdit e;
  e.SetParam(57, day, 1012, QString(), QString(), QStringLiteral("Коньяк"), QString(), QString(), 0, true);
  e.show();
  e.ButAddNum->click();
  // One row came from AddNum at the top of the test and one from the click, which makes two. The
  // new row is therefore row 1.
  ASSERT_EQ(e.StGNum->rowCount(), 2);
  e.StGNum->item(1, 1)->setText(QStringLiteral("777"));
  EXPECT_EQ(q("SELECT COUNT(*) FROM SRNUM WHERE SN = '777'"), "1");
  // "Удалить" asks first; No keeps the row.
  e.StGNum->setCurrentCell(1, 1);
  // No answer is queued for this question, so it ends as No. The later click succeeds because Yes
  // was queued before it.
  e.ButDelNum->click();
  EXPECT_EQ(boxes.rec.journal.back().text, QStringLiteral("Продолжить удаление ?"));
  EXPECT_EQ(e.StGNum->rowCount(), 2);
  boxes.rec.queueAnswer(MsgResult::Yes);
  e.ButDelNum->click();
  EXPECT_EQ(e.StGNum->rowCount(), 1);
  EXPECT_EQ(q("SELECT COUNT(*) FROM SRNUM WHERE SN = '777'"), "0");
}

TEST_F(PrhSerial, BatchSerialsOncePerGoodsAndDatesAndTheirLabels) {
  const int32_t r = DMYToPackDate(1, 9, 25), a = DMYToPackDate(1, 3, 24), b = DMYToPackDate(2, 3, 24);
  // Lines one and two agree in goods and both dates, line three has another dt_pr. Three lines
  // therefore need two serials, and a second SetSerial adds none.
  line(1012, r, a);
  line(1012, r, a);
  line(1012, r, b);
  p->SetSerial();
  EXPECT_EQ(q("SELECT COUNT(*) FROM SERIAL WHERE NN = 1012"), "2");
  EXPECT_EQ(boxes.rec.journal.back().text, QStringLiteral("Присвоение серийных номеров выполнено."));
  p->SetSerial();
  EXPECT_EQ(q("SELECT COUNT(*) FROM SERIAL"), "2");

  std::shared_ptr<report::Report> shown;
  // Catches the finished report in place of a preview, so the test can export it and read its text
  // back.
  p->showSerialReport = [&](const std::shared_ptr<report::Report>& rep) { shown = rep; };
  p->PrintSerial();
  ASSERT_TRUE(shown);
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("serial.pdf"));
  ASSERT_TRUE(shown->exportTo(report::ExportFormat::Pdf, pdf)) << shown->lastError().toStdString();
  QProcess x;
  x.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  ASSERT_TRUE(x.waitForFinished(60000));
  const QString text = QString::fromUtf8(x.readAllStandardOutput());
  const QString id = q("SELECT MIN(ID) FROM SERIAL");
  EXPECT_TRUE(text.contains(QStringLiteral("Коньяк"))) << text.toStdString();
  // The label prints the serial's ID padded with zeros to six digits: ID 1 would appear as 000001.
  EXPECT_TRUE(text.contains(QStringLiteral("%1").arg(id.toInt(), 6, 10, QLatin1Char('0')))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("до")));
  EXPECT_TRUE(text.contains(QStringLiteral("01.09.25")));
  EXPECT_TRUE(text.contains(QStringLiteral("KN-5")));
  // Three lines give three pages, although the first two share a serial.
  EXPECT_EQ(shown->pageCount(), 3);
}

TEST_F(PrhSerial, OrdinalsFillTheMissingOrAllOrOneLine) {
  // Size codes 0 and 1 both count as missing, while 57 is a real ordinal. SetLineNum must fill the
  // first two lines and leave the third; SetLineNumNew afterwards replaces the 57 as well.
  line(1, 0, 0, 0);
  line(2, 0, 0, 1);
  line(3, 0, 0, 57);
  DataMod().GetUniverID();  // the generator past 1, which counts as no ordinal
  p->SetLineNum();
  const int32_t a = p->BodyItem(0)->tl.size_code(), b = p->BodyItem(1)->tl.size_code();
  EXPECT_GT(a, 1);
  EXPECT_GT(b, 1);
  EXPECT_NE(a, b);
  EXPECT_EQ(p->BodyItem(2)->tl.size_code(), 57);
  EXPECT_EQ(boxes.rec.journal.back().text, QStringLiteral("Создание порядковых номеров завершено."));
  p->SetLineNumNew();
  EXPECT_NE(p->BodyItem(2)->tl.size_code(), 57);
  const int32_t before = p->BodyItem(0)->tl.size_code();
  p->SetOneLineNum(1);
  EXPECT_EQ(p->BodyItem(0)->tl.size_code(), before);
  EXPECT_GT(p->BodyItem(1)->tl.size_code(), before);
  EXPECT_EQ(boxes.rec.journal.back().text, QStringLiteral("Создание порядкового номера завершено."));
  p->StGBody().FreeAll();
  boxes.rec.clear();
  p->SetOneLineNum(0);
  EXPECT_TRUE(boxes.rec.journal.isEmpty());
}

}  // namespace lmw::test
