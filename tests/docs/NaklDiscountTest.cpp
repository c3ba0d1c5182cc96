// The showcase's individual price offer taken into a sales invoice, over a
// showcase database of the embedded engine.
#include <QDir>
#include <QFile>

#include "NaklTestData.h"
#include "base/Dates.h"
#include "base/messages/MessageBox.h"
#include "common/StGCollect.h"
#include "db/VitrFixture.h"
#include "docs/invoices/Nakl.h"
#include "model/docs/NkElem.h"
#include "model/reports/sales/RecDashB.h"
#include "platform/sys/Clock.h"

namespace lmw::test {

// Puts one price offer (client 2001, goods 4711, 99.5 from 1 to 31 March 2024) into the database
// and checks which line prices RunDiscount changes. The clock stands at 15 March 2024, inside that
// range, and fill builds an invoice with one line of the offered goods at 120 and one without an
// offer at 50. Answers to the question are queued in boxes, whose journal then shows what was
// asked.
class NaklDiscount : public VitrFixture {
 protected:
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
  ScopedRecordingPresenter boxes;
  QTemporaryDir common;

  void SetUp() override {
    VitrFixture::SetUp();
    globals().DirCommon = common.path();
    DataModVitr().DisConnectDB();  // the program's module follows the settings above
    TRecLogDiscount o = TRecLogDiscount::Create01();
    o.DatBegin = EncodeDateSafe(1, 3, 24);
    o.DatEnd = EncodeDateSafe(31, 3, 24);
    o.CodeKl = 2001;
    o.CodeT = 4711;
    o.NameT = QStringLiteral("Сыр");
    o.Cen = 99.5;
    dm->UpdateLogDiscount(o);
  }
  void TearDown() override { DataModVitr().DisConnectDB(); }

  void fill(TNakl& nk, int32_t kod) {
    nk.zn = newInvoiceHeader(1);
    nk.zn.setKod(kod);
    for (const auto& [nn, price] : std::vector<std::pair<double, double>>{{4711, 120}, {4712, 50}}) {
      Prihod_2 l;
      l.setNn(nn);
      l.setKol(1);
      l.setCzg(price);
      nk.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(l)));
    }
  }
  // Looks the line up by goods code and not by position; -1 means no such line, so a lost line
  // fails the comparison.
  double price(TNakl& nk, double nn) {
    for (int i = 0; i < nk.StGBody().Count(); ++i)
      if (nk.BodyItem(i)->tl.nn() == nn) return nk.BodyItem(i)->tl.czg();
    return -1;
  }
};

TEST_F(NaklDiscount, TheOfferedPriceIsTakenOnYesOnly) {
  for (MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
    TNakl nk(QStringLiteral("FormNakl"));
    fill(nk, 2001);
    // Queued before the call, because RunDiscount asks while it runs.
    boxes.rec.queueAnswer(answer);
    nk.RunDiscount();
    EXPECT_EQ(price(nk, 4711), answer == MsgResult::Yes ? 99.5 : 120);
    EXPECT_EQ(price(nk, 4712), 50);  // goods without an offer
  }
  // One question for each run: goods 4712 raise none.
  ASSERT_EQ(boxes.rec.journal.size(), 2);
  EXPECT_TRUE(boxes.rec.journal[0].text.startsWith(QStringLiteral("Клиенту установлена индивидуальная цена 99")));
  EXPECT_TRUE(boxes.rec.journal[0].text.contains(QStringLiteral("на Сыр")));
}

TEST_F(NaklDiscount, NoOfferForAnotherClientOrDateOrWithTheServiceOff) {
  TNakl other(QStringLiteral("FormNakl"));
  fill(other, 2002);
  other.RunDiscount();
  TNakl late(QStringLiteral("FormNakl"));
  fill(late, 2001);
  // Only the header's month moves while the clock stays in March, so the document's own date
  // decides.
  late.zn.setM(4);  // the offer ended in March
  late.RunDiscount();
  QFile ini(QDir(common.path()).filePath(QStringLiteral("Global.ini")));
  // Written after the first two runs, so their silence cannot come from this switch.
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  ini.write("[SMS]\r\nIsWork=0\r\n");
  ini.close();
  TNakl off(QStringLiteral("FormNakl"));
  fill(off, 2001);
  off.RunDiscount();
  EXPECT_TRUE(boxes.rec.journal.isEmpty());
  for (TNakl* nk : {&other, &late, &off}) EXPECT_EQ(price(*nk, 4711), 120);
}

}  // namespace lmw::test
