// The keys of the document editors' goods list and lines: each popup item
// with a key shows it and runs on it while its grid has the focus, as the
// clerk presses it there; an item the popup does not offer does nothing on
// its key; the photo, the price-list flag and the organisations shown are
// in every editor.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "EditorWindows.h"
#include "common/ui/grids/StGGrid.h"
#include "docs/invoices/ui/FormNakl.h"
#include "model/goods/BzElem.h"
#include "platform/ini/IniFile.h"
#include "shell/Config.h"
#include "store/records/RecordsGoods.h"
#include "store/TypedFile.h"

namespace lmw::test {

namespace {

// Closes every modal window that opens while it lives, naming it: a command
// that asks in a dialog runs to its end.
class ModalCloser {
 public:
  ModalCloser() {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (QWidget* m = QApplication::activeModalWidget()) {
        seen << QString::fromLatin1(m->metaObject()->className()) + QLatin1Char(':') + m->windowTitle();
        m->close();
      }
    });
    timer_.start();
  }
  QStringList seen;

 private:
  QTimer timer_;
};

QAction* itemOf(QWidget* w, const QString& caption) {
  for (QAction* a : w->findChildren<QAction*>())
    if (a->text() == caption) return a;
  return nullptr;
}

}  // namespace

class GoodsListKeys : public EditorWindows {
 protected:
  void SetUp() override {
    EditorWindows::SetUp();
    globals().UseOptCen = false;
    globals().OptUsePLC = true;
    globals().OptUseInfoOrg = true;
    globals().ControlKol = false;
    writeGoods({{1012, QStringLiteral("Пиво светлое"), 100, 55.5}, {1013, QStringLiteral("Вода"), 5, 20}});
  }
  void TearDown() override {
    globals().OptUsePLC = false;
    globals().OptUseInfoOrg = false;
    globals().OptVideoInfoOrg = false;
    EditorWindows::TearDown();
  }
  // The grid of the page, focused with its first row current.
  static TStGGrid* focusGrid(TFormDocStandart* w, bool lines) {
    w->PCDoc->setCurrentWidget(lines ? w->BodySheet : w->BazaSheet);
    TStGGrid* g = lines ? w->StGBody : w->StGBaza;
    g->setFocus();
    if (g->Count() > 0) g->GoToInd(0);
    return g;
  }
  static Baz storedCard(double code) {
    TypedFile<Baz> f(fileTable().baza);
    f.open();
    for (qint64 i = 0; i < f.count(); ++i) {
      const Baz b = f.read(i);
      if (b.model() == code) return b;
    }
    return {};
  }
};

TEST_F(GoodsListKeys, EveryEditorRunsThePopupItemOnTheKeyItShows) {
  struct Bound {
    const char* item;
    const char* caption;  // the window's
    bool lines;
    QString command;
    QKeySequence key;
  };
  const QKeySequence ctrlN(Qt::CTRL | Qt::Key_N), ctrlA(Qt::CTRL | Qt::Key_A), ins(Qt::Key_Insert),
      ctrlIns(Qt::CTRL | Qt::Key_Insert), ctrlC(Qt::CTRL | Qt::Key_C), ctrlP(Qt::CTRL | Qt::Key_P), f12(Qt::Key_F12),
      ctrlS(Qt::CTRL | Qt::Key_S), altBs(Qt::ALT | Qt::Key_Backspace);
  const QString saleAll = QStringLiteral("Скидка/наценка выбранных товаров"),
                selRow = QStringLiteral("Выбрать все в текущей строке"), foto = QStringLiteral("Фотография товара"),
                priceList = QStringLiteral("Добавить/удалить товар в прайс-лист");
  const Bound bound[] = {
      {"MenuNaklad", "Расходные накладные", false, saleAll, ctrlN},
      {"MenuNaklad", "Расходные накладные", false, selRow, ctrlA},
      {"MenuNaklad", "Расходные накладные", false, QStringLiteral("Добавить новый товар"), ins},
      {"MenuNaklad", "Расходные накладные", false, QStringLiteral("Редактировать товар"), ctrlIns},
      {"MenuNaklad", "Расходные накладные", false, QStringLiteral("Копировать товар"), ctrlC},
      {"MenuNaklad", "Расходные накладные", false, QStringLiteral("Смена порядка сортировки"), ctrlS},
      {"MenuNaklad", "Расходные накладные", false, priceList, ctrlP},
      {"MenuNaklad", "Расходные накладные", false, foto, f12},
      {"MenuNaklad", "Расходные накладные", true, QStringLiteral("Очистить список для печати ценников"), altBs},
      {"MenuPrh", "Приходные накладные", false, QStringLiteral("Добавить новый товар"), ins},
      {"MenuPrh", "Приходные накладные", false, QStringLiteral("Редактировать товар"), ctrlIns},
      {"MenuPrh", "Приходные накладные", false, QStringLiteral("Копировать товар"), ctrlC},
      {"MenuPrh", "Приходные накладные", false, priceList, ctrlP},
      {"MenuVNklad", "Внутренние накладные и акты переоценки", false, saleAll, ctrlN},
      {"MenuVNklad", "Внутренние накладные и акты переоценки", false, selRow, ctrlA},
      {"MenuVNklad", "Внутренние накладные и акты переоценки", false, foto, f12},
      {"MenuVNklad", "Внутренние накладные и акты переоценки", false, QStringLiteral("Смена порядка сортировки"), ctrlS},
      {"MenuVNklad", "Внутренние накладные и акты переоценки", true, QStringLiteral("Добавить строку в печать ценников"), ins},
      {"MenuVNklad", "Внутренние накладные и акты переоценки", true, QStringLiteral("Добавить все строки в печать ценников"), ctrlIns},
      {"MenuRePr", "Акты переоценки по поставщику", false, QStringLiteral("Скидка/наценка выбранных товаров / уч.цена"), ctrlN},
      {"MenuRePr", "Акты переоценки по поставщику", false, selRow, ctrlA},
      {"MenuRePr", "Акты переоценки по поставщику", false, priceList, ctrlP},
      {"MenuRePr", "Акты переоценки по поставщику", true, QStringLiteral("Добавить строку в печать ценников"), ins},
      {"MenuRePr", "Акты переоценки по поставщику", true, QStringLiteral("Добавить все строки в печать ценников"), ctrlIns},
  };
  std::map<std::string, TFormDocStandart*> open;
  for (const Bound& b : bound) {
    SCOPED_TRACE(std::string(b.item) + " " + b.command.toStdString());
    TFormDocStandart*& w = open[b.item];
    if (!w) w = openNew(b.item, b.caption);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->Core()->FEdit);
    QAction* a = itemOf(w, b.command);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->shortcut(), b.key);  // shown beside the item
    int ran = 0;
    const auto c = QObject::connect(a, &QAction::triggered, [&] { ++ran; });
    TStGGrid* g = focusGrid(w, b.lines);
    ASSERT_TRUE(g->isEnabled());
    {
      ModalCloser closer;
      QTest::keyClick(g, static_cast<Qt::Key>(b.key[0].key()), b.key[0].keyboardModifiers());
    }
    QObject::disconnect(c);
    EXPECT_EQ(ran, 1);
    // The other grid does not take the key for this one.
    TStGGrid* other = focusGrid(w, !b.lines);
    const auto c2 = QObject::connect(a, &QAction::triggered, [&] { ++ran; });
    {
      ModalCloser closer;
      QTest::keyClick(other, static_cast<Qt::Key>(b.key[0].key()), b.key[0].keyboardModifiers());
    }
    QObject::disconnect(c2);
    EXPECT_EQ(ran, 1);
  }
}

// Ctrl+A on the invoice's goods list takes all of the row's stock, and
// Ctrl+N opens the markup of the chosen goods, as their items do.
TEST_F(GoodsListKeys, InvoiceKeysChooseTheRowAndOpenTheMarkup) {
  auto* w = static_cast<TFormNakl*>(openNew("MenuNaklad", "Расходные накладные"));
  ASSERT_NE(w, nullptr);
  TStGGrid* g = focusGrid(w, false);
  ASSERT_EQ(g->Count(), 2);
  const auto* first = g->As<TBzElem>(0);
  QTest::keyClick(g, Qt::Key_A, Qt::ControlModifier);
  EXPECT_TRUE(first->KeySel);
  EXPECT_DOUBLE_EQ(first->KolSel, first->b.kl());
  EXPECT_FALSE(g->As<TBzElem>(1)->KeySel);
  ModalCloser closer;
  QTest::keyClick(g, Qt::Key_N, Qt::ControlModifier);
  ASSERT_EQ(closer.seen.size(), 1);
  EXPECT_TRUE(closer.seen[0].endsWith(QStringLiteral(":Наценка / скидка"))) << closer.seen[0].toStdString();
}

// A key whose item the popup does not offer does nothing: the price-list
// item only with "UsePLC", the card commands not while the quantities are
// held to the stock.
TEST_F(GoodsListKeys, AKeyRunsOnlyWhatThePopupOffers) {
  globals().OptUsePLC = false;
  globals().ControlKol = true;
  auto* w = static_cast<TFormNakl*>(openNew("MenuNaklad", "Расходные накладные"));
  ASSERT_NE(w, nullptr);
  TStGGrid* g = focusGrid(w, false);
  ModalCloser closer;
  QTest::keyClick(g, Qt::Key_P, Qt::ControlModifier);
  QTest::keyClick(g, Qt::Key_Insert);
  QTest::keyClick(g, Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(closer.seen.isEmpty()) << closer.seen.join(QLatin1Char('|')).toStdString();
  EXPECT_FALSE(g->As<TBzElem>(0)->b.flag_price());
  EXPECT_FALSE(storedCard(g->As<TBzElem>(0)->b.model()).flag_price());
}

// Ctrl+P puts the selected goods into the price list and takes it out
// again: the card is stored so and its row shows the mark.
TEST_F(GoodsListKeys, PriceListFlagIsStoredAndShown) {
  auto* w = static_cast<TFormNakl*>(openNew("MenuNaklad", "Расходные накладные"));
  ASSERT_NE(w, nullptr);
  TStGGrid* g = focusGrid(w, false);
  const double code = g->As<TBzElem>(0)->b.model();
  QTest::keyClick(g, Qt::Key_P, Qt::ControlModifier);
  EXPECT_TRUE(storedCard(code).flag_price());
  EXPECT_TRUE(g->Cells(1, g->Row()).contains(QStringLiteral("+>"))) << g->Cells(1, g->Row()).toStdString();
  QTest::keyClick(g, Qt::Key_P, Qt::ControlModifier);
  EXPECT_FALSE(storedCard(code).flag_price());
  EXPECT_TRUE(g->Cells(1, g->Row()).contains(QStringLiteral("->"))) << g->Cells(1, g->Row()).toStdString();
}

// F12 on either grid opens the photo of the goods at hand; with accounting
// prices it stays the window's information box.
TEST_F(GoodsListKeys, F12ShowsThePhotoOfTheGoodsAtHand) {
  auto* w = static_cast<TFormNakl*>(openNew("MenuNaklad", "Расходные накладные"));
  ASSERT_NE(w, nullptr);
  TStGGrid* g = focusGrid(w, false);
  ModalCloser closer;
  QTest::keyClick(g, Qt::Key_F12);
  ASSERT_EQ(closer.seen.size(), 1);
  EXPECT_TRUE(closer.seen[0].endsWith(QStringLiteral(":Фотография товара"))) << closer.seen[0].toStdString();
  EXPECT_EQ(w->MenuFoto2->shortcut(), QKeySequence(Qt::Key_F12));

  globals().UseOptCen = true;
  auto* w2 = static_cast<TFormNakl*>(openNew("MenuNaklad", "Расходные накладные"));
  globals().UseOptCen = false;
  ASSERT_NE(w2, nullptr);
  EXPECT_TRUE(w2->MenuFoto1->shortcut().isEmpty());
}

// "Показывать организации" switches the organisation in the goods names
// (on at first where organisations are in use) and is kept for the
// workstation.
TEST_F(GoodsListKeys, OrganisationsShownFollowTheItemAndAreKept) {
  auto* w = static_cast<TFormNakl*>(openNew("MenuNaklad", "Расходные накладные"));
  ASSERT_NE(w, nullptr);
  TStGGrid* g = focusGrid(w, false);
  emit w->PMSale->aboutToShow();
  ASSERT_TRUE(w->MenuInfoOrg->isVisible());
  EXPECT_TRUE(w->MenuInfoOrg->isChecked());
  const QString withOrg = g->Cells(1, g->Row());
  EXPECT_TRUE(withOrg.contains(QStringLiteral("     ("))) << withOrg.toStdString();
  w->MenuInfoOrg->trigger();
  EXPECT_FALSE(w->MenuInfoOrg->isChecked());
  EXPECT_FALSE(globals().OptVideoInfoOrg);
  EXPECT_FALSE(WorkstationIni().readBool(QStringLiteral("Video"), QStringLiteral("VideoInfoOrg"), true));
  EXPECT_FALSE(g->Cells(1, g->Row()).contains(QStringLiteral("     ("))) << g->Cells(1, g->Row()).toStdString();
  w->MenuInfoOrg->trigger();
  EXPECT_TRUE(globals().OptVideoInfoOrg);
  EXPECT_TRUE(WorkstationIni().readBool(QStringLiteral("Video"), QStringLiteral("VideoInfoOrg"), false));
  EXPECT_EQ(g->Cells(1, g->Row()), withOrg);
  // An editor opened next takes the workstation's choice.
  w->MenuInfoOrg->trigger();
  globals().OptVideoInfoOrg = true;
  auto* w2 = static_cast<TFormNakl*>(openNew("MenuNaklad", "Расходные накладные"));
  ASSERT_NE(w2, nullptr);
  EXPECT_FALSE(globals().OptVideoInfoOrg);
  // Without the organisations in use the item is not offered.
  globals().OptUseInfoOrg = false;
  emit w->PMSale->aboutToShow();
  EXPECT_FALSE(w->MenuInfoOrg->isVisible());
}

}  // namespace lmw::test
