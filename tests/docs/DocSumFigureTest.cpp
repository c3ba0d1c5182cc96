// Quantities typed into the goods list of the sales invoice and the
// receipt, opened from their menu items: "Сумма накладной" in the status bar
// follows each at once (a receipt's at its purchase prices), and a quantity
// that is no number is refused with a message.
#include <QApplication>
#include <QLabel>
#include <QTabWidget>

#include "EditorWindows.h"
#include "common/ui/grids/StGGrid.h"
#include "docs/invoices/ui/FormNakl.h"
#include "docs/receipts/ui/FormPrh.h"
#include "model/goods/BzElem.h"

namespace lmw::test {

class DocSumFigure : public EditorWindows {
 protected:
  void SetUp() override {
    EditorWindows::SetUp();
    // Sale prices 55.50 and 20.00, purchase prices half of them.
    writeGoods({{1012, QStringLiteral("Пиво светлое"), 100, 55.5}, {1013, QStringLiteral("Вода"), 50, 20}});
  }
  TFormDocStandart* open(const char* item, const char* caption) {
    TFormDocStandart* w = openNew(item, caption);
    if (w) w->PCDoc->setCurrentWidget(w->BazaSheet);
    return w;
  }
  // Types the text into the goods item's cell of the column and ends the
  // edit, as Enter does.
  static void enter(TStGGrid* g, double code, int col, const QString& text) {
    for (int i = 0; i < g->Count(); ++i) {
      if (g->As<TBzElem>(i)->b.model() != code) continue;
      g->SetRow(i + g->FixedRows());
      g->SetCol(col);
      g->BeginEdit(text);
      g->EndEdit();
      return;
    }
    ADD_FAILURE() << "no goods " << code;
  }
};

TEST_F(DocSumFigure, TheInvoicesSumFollowsTheGoodsListAtOnce) {
  TFormDocStandart* w = open("MenuNaklad", "Расходные накладные");
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->StGBaza->Count(), 2);
  const struct {
    double code;
    const char* kol;
    const char* sum;
  } steps[] = {
      {1012, "4", " Сумма накладной 222.00"},
      {1013, "2", " Сумма накладной 262.00"},
      {1012, "5", " Сумма накладной 317.50"},
      {1013, "0", " Сумма накладной 277.50"},
  };
  for (const auto& s : steps) {
    enter(w->StGBaza, s.code, 7, QString::fromLatin1(s.kol));
    EXPECT_EQ(w->StatusPanel1->text(), QString::fromUtf8(s.sum)) << s.code << " " << s.kol;
  }
  // The lines page and the sum agree.
  w->PCDoc->setCurrentWidget(w->BodySheet);
  EXPECT_EQ(w->StGBody->Count(), 1);
  EXPECT_EQ(w->StatusPanel1->text(), QStringLiteral(" Сумма накладной 277.50"));
  w->PCDoc->setCurrentWidget(w->BazaSheet);
  enter(w->StGBaza, 1013, 7, QStringLiteral("3"));
  EXPECT_EQ(w->StatusPanel1->text(), QStringLiteral(" Сумма накладной 337.50"));
  boxes.rec.queueAnswer(MsgResult::Yes);
  w->close();
}

TEST_F(DocSumFigure, TheReceiptsSumIsAtItsPurchasePrices) {
  TFormDocStandart* w = open("MenuPrh", "Приходные накладные");
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->StGBaza->Count(), 2);
  enter(w->StGBaza, 1012, 6, QStringLiteral("4"));
  EXPECT_EQ(w->StatusPanel1->text(), QStringLiteral(" Сумма накладной 111.00"));
  enter(w->StGBaza, 1013, 6, QStringLiteral("10"));
  EXPECT_EQ(w->StatusPanel1->text(), QStringLiteral(" Сумма накладной 211.00"));
  w->PCDoc->setCurrentWidget(w->BodySheet);
  EXPECT_EQ(w->StGBody->Count(), 2);
  EXPECT_EQ(w->StatusPanel1->text(), QStringLiteral(" Сумма накладной 211.00"));
  boxes.rec.queueAnswer(MsgResult::Yes);
  w->close();
}

TEST_F(DocSumFigure, AQuantityThatIsNoNumberIsToldAndTheOldOneKept) {
  const struct {
    const char* item;
    const char* caption;
    int col;
  } editors[] = {{"MenuNaklad", "Расходные накладные", 7}, {"MenuPrh", "Приходные накладные", 6}};
  for (const auto& e : editors) {
    SCOPED_TRACE(e.item);
    TFormDocStandart* w = open(e.item, e.caption);
    ASSERT_NE(w, nullptr);
    enter(w->StGBaza, 1013, e.col, QStringLiteral("3"));
    const QString sum = w->StatusPanel1->text();
    boxes.rec.clear();
    enter(w->StGBaza, 1013, e.col, QStringLiteral("2a"));
    ASSERT_EQ(boxes.rec.journal.size(), 1);
    EXPECT_EQ(boxes.rec.journal[0].text, QStringLiteral("Ошибка ввода данных в поле «Количество»: ожидается число."));
    EXPECT_EQ(w->StatusPanel1->text(), sum);
    boxes.rec.clear();
    enter(w->StGBaza, 1013, e.col, QStringLiteral("2*2"));  // an expression is worked out
    EXPECT_TRUE(boxes.rec.journal.isEmpty());
    boxes.rec.queueAnswer(MsgResult::Yes);
    w->close();
  }
}

}  // namespace lmw::test
