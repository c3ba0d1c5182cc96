// The till screens offscreen: keys and fields drive the sale to a stored
// and paid invoice; the variants show their own controls; the kiosk keys
// find the screens in the window registry.
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "TillFixture.h"
#include "common/ui/windows/FormDuma.h"
#include "docs/retail/ui/FormSNkl.h"
#include "shell/WindowRegistry.h"

namespace lmw::test {
namespace {

void sNklWindowKey(QWidget* w, int k, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
  QApplication::sendEvent(w, &press);
}

void type(QLineEdit* e, const QString& text) {
  e->setFocus();
  e->setText(text);
  sNklWindowKey(e, Qt::Key_Return);
}

using SNklWindow = TillFile;

TEST_F(SNklWindow, KeysAndFieldsMakeASale) {
  TFormSNkl w;
  w.show();
  EXPECT_EQ(w.LabMode->text(), QStringLiteral("Ввод кода товара"));
  // The goods list was loaded under the progress window, hidden after it.
  auto* duma = w.findChild<TFormDuma*>();
  ASSERT_NE(duma, nullptr);
  EXPECT_FALSE(duma->isVisible());
  EXPECT_EQ(duma->Progress(), 50);  // the first of two stages done
  for (int i = 0; i < 3; ++i) type(w.EdCode, QStringLiteral("4600001"));
  ASSERT_EQ(w.StGBody->rowCount(), 1);
  EXPECT_EQ(w.StGBody->item(0, 1)->text().trimmed(), QStringLiteral("Хлеб"));
  EXPECT_EQ(w.StGBody->item(0, 2)->text().trimmed(), QStringLiteral("3"));
  EXPECT_TRUE(w.EdCode->text().isEmpty());
  // A letter typed on the grid goes to the field of the mode.
  sNklWindowKey(w.StGBody, Qt::Key_4, QStringLiteral("4"));
  EXPECT_EQ(w.EdCode->text(), QStringLiteral("4"));
  sNklWindowKey(&w, Qt::Key_F3);
  EXPECT_EQ(w.LabMode->text(), QStringLiteral("Ввод количества"));
  type(w.EdCount, QStringLiteral("5000"));
  EXPECT_EQ(w.EdCount->text(), QStringLiteral("5000"));  // refused, left to correct
  type(w.EdCount, QStringLiteral("2"));
  EXPECT_EQ(w.StGBody->item(0, 2)->text().trimmed(), QStringLiteral("2"));
  sNklWindowKey(&w, Qt::Key_F5);
  EXPECT_EQ(w.LabMode->text(), QStringLiteral("Ввод суммы денег"));
  w.EdMoney->setText(QStringLiteral("100"));
  EXPECT_EQ(w.LabRet->text().trimmed(), QStringLiteral("40.00"));
  sNklWindowKey(w.EdMoney, Qt::Key_Return);
  ASSERT_EQ(headers().size(), 1u);
  EXPECT_DOUBLE_EQ(stock(1), 8);
  EXPECT_EQ(payments().size(), 1u);
  EXPECT_EQ(w.StGBody->rowCount(), 0);
  EXPECT_FALSE(w.LabItogInfo->text().isEmpty());
  w.close();
}

// Alt+F4 (the window's close) with a sale on screen asks, as the invoice
// does: declined, the till stays open with its lines; confirmed, it closes.
TEST_F(SNklWindow, ClosingWithASaleOnScreenAsksAndKeepsTheLines) {
  TFormSNkl w;
  w.show();
  type(w.EdCode, QStringLiteral("4600001"));
  ASSERT_EQ(w.StGBody->rowCount(), 1);
  boxes.rec.clear();
  boxes.rec.queueAnswer(MsgResult::No);
  EXPECT_FALSE(w.close());
  EXPECT_TRUE(w.isVisible());
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_TRUE(boxes.rec.journal[0].text.contains(QStringLiteral("Выйти без сохранения продажи ?")));
  EXPECT_EQ(w.StGBody->rowCount(), 1);
  boxes.rec.queueAnswer(MsgResult::Yes);
  EXPECT_TRUE(w.close());
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(headers().empty());  // nothing was stored on the way out
}

TEST_F(SNklWindow, VariantsShowTheirControlsAndTheKioskKeysFindThem) {
  shell::WindowRegistry& reg = shell::windowRegistry();
  registerShopWindows(reg);
  for (const char* cls : {"TFormSNkl", "TFormSNkl2", "TFormSNkl3", "TFormShopRep", "TFormExpItogSale"})
    EXPECT_TRUE(reg.has(QString::fromLatin1(cls))) << cls;
  {
    TFormSNkl2 w;
    w.show();
    EXPECT_FALSE(w.ButPresent->isVisible());
    EXPECT_EQ(w.ComBoxSale->count(), 1);
    type(w.EdCode, QStringLiteral("4600003"));
    EXPECT_EQ(w.StGBody->rowCount(), 1);
  }
  TFormSNkl3 w;
  w.show();
  EXPECT_FALSE(w.EdMoney->isVisible());
  EXPECT_EQ(w.Label2->text(), QStringLiteral("Вес (кг)"));
  EXPECT_EQ(w.ComBoxSale->count(), 29);
  type(w.EdCode, QStringLiteral("нет такого"));
  EXPECT_TRUE(w.EdCode->font().bold());
  type(w.EdCode, QStringLiteral("4600002"));
  EXPECT_FALSE(w.EdCode->font().bold());
  sNklWindowKey(&w, Qt::Key_F9);
  ASSERT_EQ(headers().size(), 1u);
  EXPECT_TRUE(w.LabOldInfo->text().startsWith(QStringLiteral("Документ сохранен под N ")));
  EXPECT_TRUE(payments().empty());
}

}  // namespace
}  // namespace lmw::test
