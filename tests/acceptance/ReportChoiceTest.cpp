// The goods cards take the goods a person chooses in their goods list, in
// file mode and in SQL mode alike, on a folder (and a database) the program
// made itself: a receipt of the goods and two sales of it, then each card
// run on the goods chosen through its button "Товар".
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>

#include "acceptance/Walk.h"
#include "acceptance/WalkSteps.h"
#include "shell/ui/main/MainF.h"

using namespace lmw;
using namespace lmw::test;

namespace {

struct CardSeen {
  QString label, text;
  QStringList rows;  // the grid's rows, cells joined by '|'
};

CardSeen GoodsCard(Walk& walk, shell::TMainF& m, const char* item, const QString& cls, const QString& goods) {
  CardSeen seen;
  QWidget* w = OpenFromMenu(m, item, cls, ("the goods card " + cls.toStdString()).c_str());
  if (!w) return seen;
  walk.onModal({QStringLiteral("the goods list of ") + cls,
                [](QWidget* d) { return d->isModal() && d->objectName() == QStringLiteral("FormListBz"); },
                [&](QWidget* d) { ChooseGoods(d, goods); }});
  Click(w, QStringLiteral("BTov"));
  if (auto* l = Child<QLabel>(w, QStringLiteral("LabTov"))) seen.label = l->text();
  if (Child<QWidget>(w, QStringLiteral("MEDataB")) && Child<QWidget>(w, QStringLiteral("MEDataB"))->isEnabled())
    TypeTodaysPeriod(w);
  RunReport(walk, w);
  if (auto* memo = Child<QPlainTextEdit>(w, QStringLiteral("MemoPrint"))) seen.text = memo->toPlainText();
  if (auto* g = Child<QTableWidget>(w, QStringLiteral("StGrid")))
    for (int r = 1; r < g->rowCount(); ++r) {
      QStringList cells;
      for (int c = 0; c < g->columnCount(); ++c) cells << (g->item(r, c) ? g->item(r, c)->text().trimmed() : QString());
      seen.rows << cells.join(QLatin1Char('|'));
    }
  Shot(w, QStringLiteral("goods-card-") + cls);
  Click(w, QStringLiteral("Выход"));
  return seen;
}

void CardsTakeTheChosenGoods(Walk::Mode mode) {
  Walk walk(mode);
  const int rc = walk.run([&](shell::TMainF& m) {
    AddGroup(walk, m, QStringLiteral("Поставщики"));
    AddGroup(walk, m, QStringLiteral("Покупатели"));
    AddClient(walk, m, QStringLiteral("Поставщики"), QStringLiteral("ООО Поставщик"));
    AddClient(walk, m, QStringLiteral("Покупатели"), QStringLiteral("ИП Покупатель"));
    Receipt(walk, m, QStringLiteral("Поставщики"), QStringLiteral("ООО Поставщик"),
            {{QStringLiteral("Чай"), 50, 100, 150}});
    for (const char* qty : {"5", "3"})
      if (QWidget* inv = Invoice(walk, m, QStringLiteral("Покупатели"), QStringLiteral("ИП Покупатель"),
                                 {{QStringLiteral("1001"), QStringLiteral("Чай"), QString::fromLatin1(qty)}},
                                 {QStringLiteral("Чай"), QString::fromLatin1(qty), QStringLiteral("150")}))
        inv->close();
    QApplication::processEvents();
    if (::testing::Test::HasFailure()) return;

    // The movement card: the receipt of 50 and the sales of 5 and 3, from
    // nothing to 42.
    const CardSeen move = GoodsCard(walk, m, "MenuMove", QStringLiteral("TFormRepMove"), QStringLiteral("Чай"));
    EXPECT_TRUE(move.label.contains(QStringLiteral("Чай"))) << move.label.toStdString();
    EXPECT_TRUE(move.text.contains(QStringLiteral("1001"))) << move.text.toStdString();
    EXPECT_EQ(move.rows.size(), 3) << move.rows.join('\n').toStdString() << "\n" << move.text.toStdString();
    EXPECT_TRUE(move.text.contains(QStringLiteral("42"))) << move.text.toStdString();
    // The distribution card names the goods chosen; the stock it shows is
    // the store's files' (42 on the main account in file mode).
    const CardSeen distrib = GoodsCard(walk, m, "MenuDistrib", QStringLiteral("TFormRepDistrib"), QStringLiteral("Чай"));
    EXPECT_TRUE(distrib.label.contains(QStringLiteral("Чай"))) << distrib.label.toStdString();
    EXPECT_TRUE(distrib.text.contains(QStringLiteral("Карточка распределения товара Чай"))) << distrib.text.toStdString();
    if (mode == Walk::Mode::File) {
      EXPECT_TRUE(distrib.text.contains(QStringLiteral("42"))) << distrib.text.toStdString();
    }
  });
  EXPECT_EQ(rc, 0);
}

}  // namespace

TEST(AcceptanceGoodsCards, TakeTheChosenGoodsFileMode) { CardsTakeTheChosenGoods(Walk::Mode::File); }
TEST(AcceptanceGoodsCards, TakeTheChosenGoodsSqlMode) { CardsTakeTheChosenGoods(Walk::Mode::Sql); }
