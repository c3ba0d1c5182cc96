// Production norms: written, rewritten, saved under the next and a free
// number, switched active; what the picker offers; the picker and the
// coefficient dialog themselves.
#include <QApplication>
#include <QJsonArray>
#include <QLineEdit>

#include "ProductionFixture.h"
#include "common/StGCollect.h"
#include "model/goods/BzElem.h"
#include "production/acts/NormWork.h"
#include "production/acts/WorkNorms.h"
#include "production/acts/ui/FormWork.h"

namespace lmw::test {

namespace {

// A saved norm dated 1.3.24 with a single line, half a unit of goods 1011. Product -1 writes a
// norm tied to no product; `active` becomes f3, the flag that decides what the picker offers.
QJsonObject norm(int n, double product, bool active, const QString& prim = QString()) {
  return QJsonObject{{"n", n}, {"d", 1}, {"m", 3}, {"g", 24}, {"f2", 1}, {"f3", active ? 1 : 0}, {"marker", true},
                     {"prim", prim}, {"product", QJsonObject{{"nn", product}, {"name", "Торт"}}},
                     {"lines", QJsonArray{QJsonObject{{"nn", 1011}, {"kol", 0.5}, {"name", "Мука"}}}}};
}

}  // namespace

class Norms : public ProductionFile {
 protected:
  void SetUp() override {
    ProductionFile::SetUp();
    QJsonArray stock{card(0, "", 0, 0, {}), card(1011, "Мука", 2, 3, {{"0", 10}}), card(150, "Группа", 0, 0, {{"0", 1}})};
    // The last number is 5, so a new norm gets 6, while 3 and 4 stay free. Norm 1 keeps the cake
    // with an active norm whatever happens to 6.
    writeStore(QJsonObject{{"stock", stock},
                           {"norms", QJsonArray{norm(1, 1500, true), norm(2, -1, true), norm(5, 1500, false)}}});
  }
  // A new norm of the cake: half a unit of flour.
  void typeNorm(TNormWork& w) {
    w.RedNew();
    Prihod_2 p = w.Product();
    p.setNn(1500);
    p.setName(QStringLiteral("Торт"));
    w.SetProduct(p);
    w.ZagSheetExit();
    // Of the three cards only the flour is offered: the card at record 0 and the group card 150
    // stay out. A failed ASSERT leaves this helper only, not the test that called it.
    ASSERT_EQ(w.StGBaza().Count(), 1);
    const int flour = 0;
    // A group row takes no quantity; an unreadable text keeps the old one.
    Baz group;
    group.setModel(150);
    group.setName(QStringLiteral("Группа"));
    // The group row is put in by hand behind the flour, so index 0 still means flour; it is freed
    // again before BazaSheetExit, so the body ends up with one line.
    w.StGBaza().AtInsert(1, std::make_unique<TBzElem>(TBzElem::Create05(group, false, 0)));
    w.InBzGrid(2, 1, QStringLiteral("3"));
    EXPECT_EQ(w.BazaItem(1)->KolSel, 0);
    w.StGBaza().AtFree(1);
    w.InBzGrid(2, flour, QStringLiteral("0,5"));
    w.InBzGrid(2, flour, QStringLiteral("abc"));
    EXPECT_DOUBLE_EQ(w.BazaItem(flour)->KolSel, 0.5);
    w.BazaSheetExit();
    ASSERT_EQ(w.StGBody().Count(), 1);
  }
};

TEST_F(Norms, ANormIsSavedActivatedRewrittenAndSavedUnderTheNextAndAFreeNumber) {
  TNormWork w(QStringLiteral("FormNormWork"));
  // The status of an unsaved norm stays as it is.
  w.RedNew();
  w.WorkClick();
  EXPECT_FALSE(w.zw.f3());
  EXPECT_FALSE(said(QStringLiteral("Статус документа успешно изменен.")));
  EXPECT_EQ(w.Texts.LabFlag1, QStringLiteral("Документ не активен"));

  typeNorm(w);
  EXPECT_EQ(w.zw.n(), 6);  // after the last header's 5
  w.SaveClick();
  ASSERT_TRUE(w.zw.f2());
  w.WorkClick();
  EXPECT_TRUE(w.zw.f3());
  EXPECT_TRUE(said(QStringLiteral("Статус документа успешно изменен.")));
  QJsonArray n = oracle()["norms"].toArray();
  ASSERT_EQ(n.size(), 4);
  EXPECT_EQ(n[3].toObject()["n"].toInt(), 6);
  EXPECT_EQ(n[3].toObject()["f3"].toInt(), 1);
  EXPECT_EQ(n[3].toObject()["lines"].toArray()[0].toObject()["kol"].toDouble(), 0.5);

  // Edited and rewritten: the old header negated, the new one inactive.
  w.Red();
  EXPECT_FALSE(w.zw.f3());
  w.chooseSave = [](bool rewrite) {
    EXPECT_TRUE(rewrite);
    return 1;
  };
  w.SaveClick();
  n = oracle()["norms"].toArray();
  ASSERT_EQ(n.size(), 5);
  EXPECT_EQ(n[3].toObject()["n"].toInt(), -6);
  EXPECT_EQ(n[4].toObject()["n"].toInt(), 6);
  EXPECT_EQ(n[4].toObject()["f3"].toInt(), 0);
  // bp and ep bound the records of a header's lines: the lines of the rewritten norm start right
  // after the old ones and do not overwrite them.
  EXPECT_EQ(n[4].toObject()["bp"].toInt(), n[3].toObject()["ep"].toInt() + 1);
  // The rewritten 6 is inactive, so the newest active norm must be another one; norm 1 is still
  // active, so there is one to dereference.
  EXPECT_FALSE(NewestActiveNorm(1500)->Head.n() == 6);

  // Number 2 taken: the next number is 7, a free one 3.
  for (const auto& [choice, want] : {std::pair{21, 7}, std::pair{22, 3}}) {
    // Answer 21 takes the number after the highest, 6 + 1 = 7; answer 22 takes the first free one,
    // and with 1, 2, 5, 6 and 7 in use that is 3.
    typeNorm(w);
    ASSERT_TRUE(w.EditNumExit(QStringLiteral("2")));
    const int c = choice;
    w.chooseSave = [c](bool) { return c; };
    // Clears the earlier messages, so that said() finds only what this save reports.
    boxes.rec.clear();
    w.SaveClick();
    EXPECT_EQ(w.zw.n(), want);
    EXPECT_TRUE(said(QStringLiteral("Документ записан под номером %1").arg(want)));
  }
}

TEST_F(Norms, ThePickerOffersActiveNormsOfTheProductOrOfNoneAndTheFirstOfEqualNumbers) {
  writeStore(QJsonObject{{"norms", QJsonArray{norm(4, 1500, true, "нулевая"), norm(1, 1500, true, "первая"),
                                              norm(-3, 1500, true), norm(5, 1500, false), norm(2, -1, true),
                                              norm(1, 1500, true, "вторая"), norm(6, 1600, true)}}});
  const std::vector<TZagNorm> v = NormsForProduct(1500);
  std::vector<int> nums;
  for (const TZagNorm& e : v) nums.push_back(e.Rec.n());
  // Left out are -3 (freed), 5 (inactive), 6 (another product) and the second 1; the rest comes
  // sorted by number, not by record.
  EXPECT_EQ(nums, (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(v[0].Rec.prim(), QStringLiteral("первая"));
  EXPECT_EQ(v[2].Pos, 0);  // record 0 is a norm like any other
  EXPECT_EQ(NormLinesAt(0, 4).size(), 1u);
  EXPECT_TRUE(NormLinesAt(0, 5).empty());  // another header there: nothing

  TFormMagNorm picker(1500, QStringLiteral("Торт"));
  picker.FormShow();
  ASSERT_EQ(picker.StGEdit->Count(), 3);
  EXPECT_EQ(picker.windowTitle(), QStringLiteral("Список производственных норм на Торт"));
  picker.ChooseCurrent();
  EXPECT_EQ(picker.Choice.nom, 1);
}

TEST_F(Norms, AnEmptyPickerChoosesNothingAndTheCoefficientDialogStaysOpenOnTextThatIsNoNumber) {
  writeStore(QJsonObject{{"norms", QJsonArray{norm(5, 1500, false)}}});
  TFormMagNorm none(1500, QStringLiteral("Торт"));
  none.FormShow();
  none.ChooseCurrent();
  // Since 0 is a valid record position, -1 marks that nothing was chosen.
  EXPECT_EQ(none.Choice.nom, -1);
  EXPECT_EQ(none.Choice.pos, -1);

  TFormDialKP d;
  d.show();
  d.EdKP->setText(QStringLiteral("abc"));
  // The text is checked on closing: with "abc" the dialog refuses to close and keeps the
  // coefficient 1, while a decimal comma is read, so "1,5" gives 1.5.
  d.done(QDialog::Accepted);
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(d.Coefficient, 1);
  d.EdKP->setText(QStringLiteral("1,5"));
  d.done(QDialog::Accepted);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.Coefficient, 1.5);
}

}  // namespace lmw::test
