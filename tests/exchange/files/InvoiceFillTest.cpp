// The goods list of a sales invoice filled from import lines: batches taken
// in list order, the shortage answers, give-back, force, the report lines
// and the sort mark.
#include "InvoiceFixture.h"
#include "exchange/files/invoice/InvoiceFill.h"

namespace lmw::test {

// Each test puts batches into the goods list of the fixture's invoice with batch(), collects
// import lines with want(), runs SetOfLines for one variant and then reads KolSel and CenSel back
// from the batches. A shortage question goes to the hook set in SetUp, which replays the answers
// list.
class InvoiceFill : public InvoiceEnv {
 protected:
  std::vector<TNkElem> lines;
  // The reference points into the vector, so the next want() may move the storage and leave it
  // dangling: set the remaining fields of a line before adding another one.
  TNkElem& want(double nn, double kol, double czg = 0) {
    TNkElem e;
    e.tl.setNn(nn);
    e.tl.setKol(kol);
    e.tl.setCzg(czg);
    e.tl.setName(QStringLiteral("Чай"));
    lines.push_back(e);
    return lines.back();
  }
  // Replies to the shortage question, used in the order of asking. Past the end of the list the
  // reply is -1, which keeps what the stock could give.
  std::vector<double> answers;
  int asked = 0;
  void SetUp() override {
    InvoiceEnv::SetUp();
    // The lambda holds this, so it must not outlive the test; InvoiceEnv::TearDown puts back the
    // hooks saved when the fixture was constructed.
    docFillHooks().askShortage = [this](const QString&, double, double, double) {
      ++asked;
      return asked <= int(answers.size()) ? answers[size_t(asked - 1)] : -1.0;
    };
  }
};
INSTANTIATE_TEST_SUITE_P(Modes, InvoiceFill, ::testing::Values(false), modeName);

TEST_P(InvoiceFill, BatchesInListOrderAndShortageAnswers) {
  // a and b are the quantities expected on two batches holding 5 and 10. A need of 12 takes 5,
  // then the remaining 7; a need of 20 is 5 short and raises the question. The 50 without stock
  // control lands whole on the first batch and asks nothing.
  struct Case {
    TFillVariant v;
    double need;
    std::vector<double> answers;
    double a, b;
    int asked;
  } cases[] = {
      {TFillVariant::ExcelCode, 12, {}, 5, 7, 0},
      {TFillVariant::ExcelCode, 20, {-1}, 5, 10, 1},
      {TFillVariant::ExcelCode, 20, {0}, 0, 0, 1},
      // A typed 4 gives everything back, then takes 4 from the first batch.
      {TFillVariant::ExcelCode, 20, {4}, 4, 0, 1},
      // A typed 18 is still short: asked again, kept by stock.
      {TFillVariant::ExcelCode, 20, {18, -1}, 5, 10, 2},
      // Give back only: the typed quantity is not applied.
      {TFillVariant::Handheld, 20, {4}, 5, 10, 1},
      {TFillVariant::Handheld, 20, {0}, 0, 0, 1},
      {TFillVariant::MiniOrder, 20, {0}, 0, 0, 1},
      {TFillVariant::HandheldNotControl, 50, {}, 50, 0, 0},
      {TFillVariant::ExcelCode, 0, {}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Starts each case from an empty list, so no selection is carried over. The batch references
    // of the previous round must not be used after this.
    nk->StGBaza().FreeAll();
    lines.clear();
    TBzElem& a = batch(1002, 5, 10);
    TBzElem& b = batch(1002, 10, 10);
    // Another goods code that must stay out of the count: with its 8 added to the 15, a need of 20
    // would be covered and no question asked.
    batch(1003, 8, 10);
    want(1002, c.need, 7);
    answers = c.answers;
    // The counter is also the index into answers, so without the reset a later case would start
    // past its own replies.
    asked = 0;
    SetOfLines(*nk, lines, c.v);
    EXPECT_EQ(a.KolSel, c.a) << int(c.v) << " " << c.need;
    EXPECT_EQ(b.KolSel, c.b) << int(c.v) << " " << c.need;
    EXPECT_EQ(a.KeySel, c.a != 0);
    EXPECT_EQ(asked, c.asked) << int(c.v) << " " << c.need;
  }
}

TEST_P(InvoiceFill, PricesOfTheVariants) {
  TBzElem& a = batch(1002, 5, 10);
  a.b.setOpt2(8);
  a.b.setName6(QStringLiteral("4600001"));
  a.b.setName62(QStringLiteral("4600002"));
  a.b.setName5(QStringLiteral("ART-1"));
  // The possible prices all differ, so the result tells which one was used: 10 is the batch's P_c,
  // 5 its Z_c (half of that, set by batch()), 8 its Opt2 and 7 the line's own price. CodeCen 12
  // turns ExcelCode from 10 to 8 but leaves MiniOrder at 10.
  struct Case {
    TFillVariant v;
    int codeCen;
    double price;
  } cases[] = {{TFillVariant::ExcelCode, 0, 10},       {TFillVariant::ExcelCode, 12, 8},
               {TFillVariant::ExcelCodeCen, 12, 7},    {TFillVariant::ExcelBarCode, 12, 8},
               {TFillVariant::ExcelSaleCodeCen, 0, 7}, {TFillVariant::Ventris, 0, 5},
               {TFillVariant::MiniOrder, 12, 10},      {TFillVariant::BarCodeFile, 0, 7}};
  for (const Case& c : cases) {
    lines.clear();
    // The line carries the code and all three text keys of the batch, so it matches whichever key
    // the variant looks at.
    TNkElem& l = want(1002, 1, 7);
    l.tl.setName6(QStringLiteral("4600001"));
    l.tl.setName62(QStringLiteral("4600002"));
    l.tl.setName5(QStringLiteral("ART-1"));
    // The batch is reused between cases and a fill adds to what is already selected: without the
    // reset the second case would end at 2. Clearing the price keeps an old one from passing the
    // check.
    a.KolSel = 0;
    a.CenSel = 0;
    nk->CodeCen = c.codeCen;
    SetOfLines(*nk, lines, c.v);
    EXPECT_EQ(a.KolSel, 1) << int(c.v);
    EXPECT_EQ(a.CenSel, c.price) << int(c.v);
  }
}

TEST_P(InvoiceFill, OverSelectedBatchIsSetBackToItsStock) {
  TBzElem& a = batch(1002, 5, 10);
  TBzElem& b = batch(1002, 10, 10);
  // More selected than the stock of 5. The need of 4 grows by the 3 in excess to 7, which the
  // second batch covers; the total goes from 8 to 12, up by exactly the 4 asked for.
  a.KolSel = 8;
  want(1002, 4);
  SetOfLines(*nk, lines, TFillVariant::ExcelCode);
  // The first batch gives 5 - 8 = -3 "free": the line counts it as taken.
  EXPECT_EQ(a.KolSel, 5);
  EXPECT_EQ(b.KolSel, 7);
}

TEST_P(InvoiceFill, ReportAndForceVariants) {
  TBzElem& a = batch(1002, 2, 10);
  a.b.setName5(QStringLiteral("A-1"));
  // Code 0 leaves the article in name5 as the key of the line. It is set before the next want()
  // because that call may move the vector.
  TNkElem& l1 = want(0, 5);
  l1.tl.setName5(QStringLiteral("A-1"));
  TNkElem& l2 = want(0, 3);
  l2.tl.setName5(QStringLiteral("B-9"));
  SetOfLines(*nk, lines, TFillVariant::VentrisNotControl);
  EXPECT_EQ(a.KolSel, 5);
  EXPECT_EQ(a.CenSel, 5);
  // Only the article no batch carries is reported.
  EXPECT_EQ(nk->InfoText, (QStringList{QStringLiteral("B-9 Чай"),
                                       QStringLiteral("Требуется/в наличии/недостаток    3 /   0 /   3"), QString()}));
  // Both the report and the selection are cleared, so the six lines counted below come from the
  // second fill: three for the article that is 3 short and three for the one without a batch.
  nk->InfoText.clear();
  a.KolSel = 0;
  SetOfLines(*nk, lines, TFillVariant::Ventris);
  EXPECT_EQ(a.KolSel, 2);
  ASSERT_EQ(nk->InfoText.size(), 6);
  EXPECT_EQ(nk->InfoText[1], QStringLiteral("Требуется/в наличии/недостаток    5 /   2 /   3"));
}

TEST_P(InvoiceFill, BarcodeFileKeyIsTheCodeOfAnItemWithoutBarcode) {
  TBzElem& withBar = batch(1002, 5, 10);
  withBar.b.setName6(QStringLiteral("4600001"));
  TBzElem& without = batch(1002, 5, 10);
  TNkElem& l = want(0, 3);
  // The key text equals the code of both batches. The first one has a barcode, so the code does
  // not match it, although it stands earlier in the list and has enough stock.
  l.tl.setName6(QStringLiteral("1002"));
  SetOfLines(*nk, lines, TFillVariant::BarCodeFile);
  EXPECT_EQ(withBar.KolSel, 0);
  EXPECT_EQ(without.KolSel, 3);
}

TEST_P(InvoiceFill, SortMarkUnlessTheSettingSaysOtherwise) {
  TBzElem& a = batch(1002, 5, 10);
  TBzElem& b = batch(1003, 5, 10);
  want(1002, 5);
  want(1003, 2);
  // The first batch is used up (5 of 5) and gets the mark 100; the second gives 2 of its 5 and
  // stays at 0.
  SetOfLines(*nk, lines, TFillVariant::ExcelCode);
  EXPECT_EQ(a.b.sn(), 100);
  EXPECT_EQ(b.b.sn(), 0);
  // 7 is neither 0 nor 100, so a mark written by the second fill would show.
  a.b.setSn(7);
  globals().UseSortN = true;
  SetOfLines(*nk, lines, TFillVariant::ExcelCode);
  EXPECT_EQ(a.b.sn(), 7);
}

TEST_P(InvoiceFill, BarcodeVariantAsksWithTheKey) {
  TBzElem& a = batch(1002, 2, 10);
  a.b.setName6(QStringLiteral("4600001"));
  TNkElem& l = want(0, 3);
  l.tl.setName6(QStringLiteral("4600001"));
  QString askedKey;
  // This hook is separate from docFillHooks() and InvoiceEnv does not restore it, so the test puts
  // it back itself. The replacement refers to a local variable and must be gone before the test
  // returns.
  auto saved = fillAskKeyShortage();
  fillAskKeyShortage() = [&](const QString&, const QString& key, double need, double shortage) {
    askedKey = key;
    EXPECT_EQ(need, 3);
    EXPECT_EQ(shortage, 1);
    return -1.0;
  };
  SetOfLines(*nk, lines, TFillVariant::ExcelBarCode);
  fillAskKeyShortage() = saved;
  EXPECT_EQ(askedKey, QStringLiteral("4600001"));
  EXPECT_EQ(a.KolSel, 2);
}

TEST_P(InvoiceFill, EachLineTakesItsOwnBatchesFromOneWalkOfTheList) {
  // Three goods' batches interleaved in the list; each key kind's lines
  // take their goods' batches in list order, and the fill reads each
  // batch's key once, not once a line.
  enum Field { Code, Bar, SaleBar, Article };
  const std::pair<TFillVariant, Field> cases[] = {{TFillVariant::ExcelCode, Code},
                                                  {TFillVariant::ExcelBarCodeCen, Bar},
                                                  {TFillVariant::ExcelSaleCodeCen, SaleBar},
                                                  {TFillVariant::Ventris, Article}};
  // Generic, because the same key has to be written both to a batch's record and to a line's
  // record. Just the field under test is filled, so a match by any other text key would fail.
  const auto setKey = [](auto& rec, Field f, int g) {
    switch (f) {
      case Code: break;  // the batch's code is its goods' already
      case Bar: rec.setName6(QStringLiteral("46000%1").arg(g)); break;
      case SaleBar: rec.setName62(QStringLiteral("47000%1").arg(g)); break;
      case Article: rec.setName5(QStringLiteral("ART-%1").arg(g)); break;
    }
  };
  const int goodsOf[] = {0, 1, 0, 2, 1, 0};  // the list's batches, 4 of stock each
  for (const auto& [v, field] : cases) {
    nk->StGBaza().FreeAll();
    lines.clear();
    // Pointers stay good while the list grows, since each element is allocated on its own and
    // owned by the list.
    std::vector<TBzElem*> list;
    for (const int g : goodsOf) {
      TBzElem& e = batch(1002 + g, 4, 10);
      setKey(e.b, field, g);
      list.push_back(&e);
    }
    // Goods 0 comes first and last, so its second line must go on where the first stopped: 9 takes
    // 4, 4 and 1, then 1 more brings the third batch to 2.
    for (const auto& [g, need] : {std::pair{0, 9.0}, {2, 3.0}, {1, 5.0}, {0, 1.0}}) {
      TNkElem& l = want(field == Code ? 1002 + g : 0, need, 7);
      setKey(l.tl, field, g);
    }
    // The counter runs on across calls, hence the difference. Four lines over six batches must
    // cost 6 looks; a walk for each line would cost 24.
    const int64_t before = SetOfLinesBatchesLookedAt();
    SetOfLines(*nk, lines, v);
    EXPECT_EQ(SetOfLinesBatchesLookedAt() - before, int64_t(list.size())) << int(v);
    // Goods 0: 9 then 1 over 4, 4, 4; goods 1: 5 over 4, 4; goods 2: 3.
    const double taken[] = {4, 4, 4, 3, 1, 2};
    for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i]->KolSel, taken[i]) << int(v) << " batch " << i;
  }
}

}  // namespace lmw::test
