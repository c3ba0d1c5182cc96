/*
 * Switches the acts on and makes one production act from header to posting, giving back its
 * printed text. The act is filled in the order the window needs: product and quantity first, then
 * the material in the goods list, then the document's content, then saving and posting.
 * Expectations along the way do not stop the walk, so a failed step is recorded and the later ones
 * still run.
 */
#include "acceptance/WalkProduction.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "acceptance/Walk.h"
#include "acceptance/WalkSteps.h"
#include "common/ui/grids/StGGrid.h"
#include "shell/ui/main/MainF.h"

namespace lmw::test {

void SwitchOnActs(Walk& walk, shell::TMainF& m) { SwitchOnSpecial(walk, m, QStringLiteral("UseWork")); }

QString ProductionAct(Walk& walk, shell::TMainF& m, const QString& product, const QString& qty,
                      const QString& material, const QString& materialQty) {
  Trigger(m, "MenuWork");
  QWidget* w = nullptr;
  Walk::until([&] { return (w = TopWindow(QStringLiteral("Приемо-сдаточные акты"))) != nullptr; }, 500);
  if (!w) {
    ADD_FAILURE() << "the act window did not open";
    return {};
  }
  Click(w, QStringLiteral("BitBtnNew"));
  // The picker's handler must be in place before BitBtnProd is clicked; it holds its own copy of
  // the product name.
  walk.onModal({QStringLiteral("the goods picker for the product"),
                [](QWidget* d) { return d->isModal() && d->objectName() == QStringLiteral("FormListBz"); },
                [product](QWidget* d) { ChooseGoods(d, product); }});
  Click(w, QStringLiteral("BitBtnProd"));
  EXPECT_TRUE(Child<QLabel>(w, QStringLiteral("LabProd"))->text().startsWith(product));
  auto* kol = Child<QLineEdit>(w, QStringLiteral("EdKolProd"));
  kol->setFocus();
  kol->setText(qty);
  // QLineEdit::setText does not emit editingFinished, so it is emitted by hand for whatever
  // listens for the end of typing.
  emit kol->editingFinished();
  Shot(w, QStringLiteral("act-header"));
  auto* tabs = Child<QTabWidget>(w, QStringLiteral("PCDoc"));
  tabs->setCurrentIndex(1);
  TStGGrid* baza = Grid(w, "StGBaza");
  const int row = LineRow(baza, material);
  EXPECT_GE(row, 0) << "the goods list has no " << material.toStdString();
  if (row >= 0) {
    // TypeCell is given a column but no row, so the grid has to stand on the material's row first.
    baza->GoToInd(row);
    TypeCell(baza, 7, materialQty);
  }
  Shot(w, QStringLiteral("act-fill"));
  Click(w, QStringLiteral("BitBtn1"));  // "Перейти к содержанию документа"
  // One material was given a quantity, so the document must hold exactly one line.
  EXPECT_EQ(Grid(w, "StGBody")->Count(), 1);
  const int before = walk.boxes().shown.size();
  Click(w, QStringLiteral("BitBtnSave"));
  Click(w, QStringLiteral("BitBtnWork"));
  EXPECT_TRUE(walk.boxes().errorsSince(before).isEmpty()) << walk.boxes().errorsSince(before).join('|').toStdString();
  EXPECT_EQ(Child<QLabel>(w, QStringLiteral("LabFlag1"))->text(), QStringLiteral("Перемещение сделано"));
  EXPECT_EQ(Child<QLabel>(w, QStringLiteral("LabFlag2"))->text(), QStringLiteral("Документ записан"));
  tabs->setCurrentWidget(Child<QWidget>(w, QStringLiteral("PrintSheet")));
  Shot(w, QStringLiteral("act-print"));
  // Copied out before the window is closed.
  const QString text = Child<QPlainTextEdit>(w, QStringLiteral("MemoDoc"))->toPlainText();
  w->close();
  return text;
}

}  // namespace lmw::test
