// Rights by deed, not by menu item: an operator who lacks the right that
// guards a deed tries every path to it the windows offer (a main menu item
// as a favourite or a key reaches it, a popup item, a button, a cell typed
// into), and each is refused with "У Вас отсутствуют права доступа." (a
// typed price with the entry's own reason), no dialog of the deed coming up and nothing
// written. The rights come from the program's own table of deeds; a new
// path to a deed is one more row here. Both storage modes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTableWidget>
#include <QTabWidget>
#include <QTimer>
#include <set>

#include "acceptance/Walk.h"
#include "acceptance/WalkSteps.h"
#include "base/Globals.h"
#include "common/ui/grids/StGGrid.h"
#include "model/journals/OperList.h"
#include "shell/Config.h"
#include "shell/WindowRegistry.h"
#include "shell/operators/OperRights.h"
#include "shell/ui/main/MainF.h"

using namespace lmw;
using namespace lmw::test;
using shell::Deed;

namespace {

const QString kRefused = QStringLiteral("У Вас отсутствуют права доступа.");

// The logged-in operator's extra rights: all but those that guard the deed
// (none: all).
void GrantAllBut(const Deed* lacking) {
  TOperList& ol = operList();
  for (int i = 0; i < ol.Count(); ++i) {
    TProt r = ol.Items(i).Oper;
    if (r.Kod() != globals().CurOperCode) continue;
    QString ur(255, QLatin1Char('1'));
    if (lacking)
      for (int code : shell::DeedRights(*lacking)) ur[code - 1] = QLatin1Char('0');
    r.setDopUR(ur);
    ASSERT_TRUE(ol.ChOper(r));
    return;
  }
  FAIL() << "no entry of the current operator";
}

// The dialogs that come up while a path is tried: each is filled as a person
// would (a total sum of 1000) and confirmed, and its title kept.
struct DialogWatch {
  QStringList seen;
  QTimer timer;
  DialogWatch() {
    QObject::connect(&timer, &QTimer::timeout, [this] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!d) return;
      seen << d->windowTitle() + QLatin1Char('/') + d->objectName();
      if (d->windowTitle() == QStringLiteral("Ввод общей суммы"))
        if (auto* sum = d->findChild<QLineEdit*>()) sum->setText(QStringLiteral("1000"));
      if (QAbstractButton* run = Button(d, QStringLiteral("Выполнить")))
        run->click();
      else
        d->accept();
    });
    timer.start(0);
  }
};

// The sales invoice being written: its window and the goods list row of the
// tea, two of which are picked at 150.00.
struct InvoiceAtHand {
  QWidget* w = nullptr;
  TStGGrid* baza = nullptr;
  int row = -1;
  QString price() const { return baza->Cells(8, baza->FixedRows() + row).trimmed(); }
  // Other windows kept open for their paths: a new revaluation act, and the
  // supplier's settlements with the unpaid receipt.
  QWidget* repr = nullptr;
  QWidget* settle = nullptr;
};

// A popup item of the invoice's goods list, found by its caption.
QAction* PopupItem(QWidget* w, const QString& caption) {
  for (QAction* a : w->findChildren<QAction*>())
    if (a->text() == caption && !a->menu()) return a;
  return nullptr;
}

struct Path {
  Deed deed;
  QString what;  // the path, as a person names it
  // Tries the deed; gives what was written (empty: nothing), and whether the
  // refusal is the typed entry's own (its reason, not the rights' message).
  std::function<QString(Walk&, shell::TMainF&, InvoiceAtHand&)> attempt;
  bool silent = false;
};

QString PricePopup(InvoiceAtHand& inv, const QString& caption) {
  QAction* a = PopupItem(inv.w, caption);
  if (!a) return QStringLiteral("(no item) ") + caption;
  a->trigger();  // shown or hidden: a key or a favourite reaches it alike
  QCoreApplication::processEvents();
  const QString p = inv.price();
  return p == QStringLiteral("150.00") ? QString() : QStringLiteral("price ") + p;
}

// The posted receipt's button, in the receipt window opened on it.
QString ReceiptButton(Walk& walk, shell::TMainF& m, const char* button) {
  Trigger(m, "MenuPrh");
  QWidget* prh = nullptr;
  Walk::until([&] { return (prh = TopWindow(QStringLiteral("Приходные накладные"))) != nullptr; }, 500);
  if (!prh) return QStringLiteral("no receipt window");
  // The posted receipt, the folder's first.
  auto* num = Child<QLineEdit>(prh, QStringLiteral("EditNum"));
  for (int i = 0; i < 5 && num->text().trimmed() != QStringLiteral("1"); ++i)
    if (QAbstractButton* prev = Button(prh, QStringLiteral("BitBtnPrev")); prev && prev->isEnabled()) prev->click();
  if (num->text().trimmed() != QStringLiteral("1")) return QStringLiteral("no receipt 1: ") + num->text();
  const int before = walk.boxes().shown.size();
  Click(prh, QString::fromLatin1(button));
  QCoreApplication::processEvents();
  QString out;
  for (int i = before; i < walk.boxes().shown.size(); ++i)
    if (walk.boxes().shown[i].text.contains(QStringLiteral("Оплата накладной"))) out = walk.boxes().shown[i].text;
  Click(prh, QStringLiteral("BitBtnExit"));
  return out;
}

// A popup item of an export menu: what an export said, or the accounting
// export's window if it came up.
QString ExportPopup(Walk& walk, QWidget* w, const QString& caption) {
  QAction* a = w ? PopupItem(w, caption) : nullptr;
  if (!a) return QStringLiteral("(no item) ") + caption;
  const int before = walk.boxes().shown.size();
  a->trigger();
  QCoreApplication::processEvents();
  QString out;
  for (int i = before; i < walk.boxes().shown.size(); ++i)
    if (walk.boxes().shown[i].text.contains(QStringLiteral("кспорт")) ||
        walk.boxes().shown[i].text.contains(QStringLiteral("не поддерживается")))
      out = walk.boxes().shown[i].text;
  if (QObject* e = shell::windowRegistry().current(QStringLiteral("TFormExpBuhSel7"))) {
    delete e;
    out += QStringLiteral("export window");
  }
  return out;
}

// The settlements' "Оплатить документ" on the unpaid receipt: the payment
// dialog that would take the money is one of the dialogs watched.
QString SettlePay(InvoiceAtHand& i) {
  auto* grid = i.settle ? i.settle->findChild<QTableWidget*>() : nullptr;
  if (!grid) return QStringLiteral("no settlements");
  int row = -1;
  for (int r = 0; r < grid->rowCount() && row < 0; ++r)
    if (grid->item(r, 2) && grid->item(r, 2)->text().startsWith(QStringLiteral("пр.нк"))) row = r;
  if (row < 0) return QStringLiteral("no receipt row");
  grid->setCurrentCell(row, 2);
  QAction* a = PopupItem(i.settle, QStringLiteral("Оплатить документ"));
  if (!a) return QStringLiteral("(no item) Оплатить документ");
  a->trigger();
  QCoreApplication::processEvents();
  return {};
}

// A main menu item as a favourite or a key reaches it: hidden or not.
QString MenuPath(shell::TMainF& m, const char* item) {
  QAction* a = MenuItem(m, item);
  if (!a) return QStringLiteral("(no item) ") + QString::fromLatin1(item);
  std::set<QWidget*> before;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) before.insert(w);
  a->trigger();
  QCoreApplication::processEvents();
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && !before.count(w)) {
      const QString name = QString::fromLatin1(w->metaObject()->className());
      w->close();
      return QStringLiteral("opened ") + name;
    }
  return {};
}

const std::vector<Path>& Paths() {
  static const std::vector<Path> rows = {
      {Deed::ChangePrice, QStringLiteral("goods list popup: discount of the selected goods"),
       [](Walk&, shell::TMainF&, InvoiceAtHand& i) { return PricePopup(i, QStringLiteral("Скидка/наценка выбранных товаров")); }},
      {Deed::ChangePrice, QStringLiteral("goods list popup: discount of the current row"),
       [](Walk&, shell::TMainF&, InvoiceAtHand& i) { return PricePopup(i, QStringLiteral("Скидка/наценка в текущей строке")); }},
      {Deed::ChangePrice, QStringLiteral("goods list popup: discount by goods groups"),
       [](Walk&, shell::TMainF&, InvoiceAtHand& i) { return PricePopup(i, QStringLiteral("Скидка/наценка по товарным группам")); }},
      {Deed::ChangePrice, QStringLiteral("goods list popup: prices from a total sum"),
       [](Walk&, shell::TMainF&, InvoiceAtHand& i) { return PricePopup(i, QStringLiteral("Скидка/наценка по общей сумме")); }},
      {Deed::ChangePrice, QStringLiteral("goods list popup: whole-rouble prices from a total sum"),
       [](Walk&, shell::TMainF&, InvoiceAtHand& i) {
         return PricePopup(i, QStringLiteral("Скидка/наценка по общей сумме (без копеек)"));
       }},
      {Deed::ChangePrice, QStringLiteral("goods list popup: last purchase prices"),
       [](Walk&, shell::TMainF&, InvoiceAtHand& i) { return PricePopup(i, QStringLiteral("Проставить цены последней покупки")); }},
      {Deed::ChangePrice, QStringLiteral("goods list: the price typed"),
       [](Walk&, shell::TMainF&, InvoiceAtHand& i) {
         i.baza->GoToInd(i.row);
         TypeCell(i.baza, 8, QStringLiteral("99"));
         const QString p = i.price();
         return p == QStringLiteral("150.00") ? QString() : QStringLiteral("price ") + p;
       },
       true},
      {Deed::WriteMoney, QStringLiteral("receipt: \"$\""),
       [](Walk& w, shell::TMainF& m, InvoiceAtHand&) { return ReceiptButton(w, m, "SButPlata"); }},
      {Deed::WriteMoney, QStringLiteral("receipt: \"П\""),
       [](Walk& w, shell::TMainF& m, InvoiceAtHand&) { return ReceiptButton(w, m, "SButPlan"); }},
      {Deed::PlanMoney, QStringLiteral("receipt: \"П\""),
       [](Walk& w, shell::TMainF& m, InvoiceAtHand&) { return ReceiptButton(w, m, "SButPlan"); }},
      {Deed::ServiceMenu, QStringLiteral("main menu: Сервис › Печать ценников"),
       [](Walk&, shell::TMainF& m, InvoiceAtHand&) { return MenuPath(m, "MenuPrintCen"); }},
      {Deed::Configure, QStringLiteral("main menu: Настройка › Конфигурация программы"),
       [](Walk&, shell::TMainF& m, InvoiceAtHand&) { return MenuPath(m, "MenuOptions"); }},
      {Deed::DeleteDocs, QStringLiteral("main menu: Сервис › Удаление документов"),
       [](Walk&, shell::TMainF& m, InvoiceAtHand&) { return MenuPath(m, "MenuDelDoc"); }},
      {Deed::WriteMoney, QStringLiteral("settlements popup: Оплатить документ"),
       [](Walk&, shell::TMainF&, InvoiceAtHand& i) { return SettlePay(i); }},
      {Deed::Export, QStringLiteral("main menu: Сервис › Экспорт/импорт › Экспорт первичных документов"),
       [](Walk&, shell::TMainF& m, InvoiceAtHand&) { return MenuPath(m, "MenuExportDoc"); }},
      {Deed::Export, QStringLiteral("main menu: Сервис › Экспорт/импорт › Номер базы данных"),
       [](Walk&, shell::TMainF& m, InvoiceAtHand&) { return MenuPath(m, "MenuSetNumWP"); }},
      {Deed::Export, QStringLiteral("main menu: Сервис › Экспорт в 1С › Экспорт первичных документов в 1С"),
       [](Walk&, shell::TMainF& m, InvoiceAtHand&) { return MenuPath(m, "MenuExpC1"); }},
      {Deed::Export, QStringLiteral("sales invoice export menu: Подготовка экспорта"),
       [](Walk& w, shell::TMainF&, InvoiceAtHand& i) { return ExportPopup(w, i.w, QStringLiteral("Подготовка экспорта")); }},
      {Deed::Export, QStringLiteral("sales invoice export menu: Экспорт документа"),
       [](Walk& w, shell::TMainF&, InvoiceAtHand& i) { return ExportPopup(w, i.w, QStringLiteral("Экспорт документа")); }},
      {Deed::Export, QStringLiteral("sales invoice export menu: Подготовка экспорта в 1С"),
       [](Walk& w, shell::TMainF&, InvoiceAtHand& i) {
         return ExportPopup(w, i.w, QStringLiteral("Подготовка экспорта в 1С"));
       }},
      {Deed::Export, QStringLiteral("sales invoice export menu: Экспорт документа в 1С"),
       [](Walk& w, shell::TMainF&, InvoiceAtHand& i) { return ExportPopup(w, i.w, QStringLiteral("Экспорт документа в 1С")); }},
      {Deed::Export, QStringLiteral("revaluation act lines popup: Экспорт документа"),
       [](Walk& w, shell::TMainF&, InvoiceAtHand& i) { return ExportPopup(w, i.repr, QStringLiteral("Экспорт документа")); }},
  };
  return rows;
}

// A new sales invoice with two teas picked from the goods list.
InvoiceAtHand OpenInvoice(shell::TMainF& m) {
  InvoiceAtHand i;
  Trigger(m, "MenuNaklad");
  Walk::until([&] { return (i.w = TopWindow(QStringLiteral("Расходные накладные"))) != nullptr; }, 500);
  if (!i.w) return i;
  Click(i.w, QStringLiteral("BitBtnNew"));
  Child<QTabWidget>(i.w, QStringLiteral("PCDoc"))->setCurrentIndex(1);
  i.baza = Grid(i.w, "StGBaza");
  i.row = LineRow(i.baza, QStringLiteral("Чай"));
  if (i.row < 0) return i;
  i.baza->GoToInd(i.row);
  TypeCell(i.baza, 7, QStringLiteral("2"));
  return i;
}

void TryEveryPath(Walk::Mode mode) {
  Walk walk(mode);
  // The program's own folder: a supplier, ten teas bought at 100.00 to sell
  // at 150.00, and an operator without the administrator's right.
  int rc = walk.run([&](shell::TMainF& m) {
    ASSERT_EQ(AddGroup(walk, m, QStringLiteral("Поставщики")), 102);
    ASSERT_EQ(AddClient(walk, m, QStringLiteral("Поставщики"), QStringLiteral("ООО Поставщик")), 1002);
    ASSERT_GT(Receipt(walk, m, QStringLiteral("Поставщики"), QStringLiteral("ООО Поставщик"),
                      {{QStringLiteral("Чай"), 10, 100, 150}}),
              0);
    ASSERT_TRUE(operList().InsOper(QStringLiteral("Кассир"), QStringLiteral("k1")));
    // The exchange of documents and the accounting export are in use: their
    // menus and items are there to be tried.
    globals().UseWeb = globals().UseWeb1C = true;
    WriteGlobalIni();
  });
  ASSERT_EQ(rc, 0);

  walk.login = QStringLiteral("Кассир");
  walk.password = QStringLiteral("k1");
  rc = walk.run([&](shell::TMainF& m) {
    ASSERT_TRUE(globals().FlagVideoS);
    ASSERT_FALSE(shell::CurrentOperIsAdmin());
    ASSERT_TRUE(globals().UseWeb && globals().UseWeb1C);
    GrantAllBut(nullptr);
    // The supplier's settlements, picked while no path is tried yet.
    Trigger(m, "MenuMagKl");
    QWidget* settle = nullptr;
    Walk::until([&] { return (settle = TopWindow(QStringLiteral("TFormMagKl"))) != nullptr; }, 500);
    ASSERT_NE(settle, nullptr);
    walk.onModal({QStringLiteral("the client picker"),
                  [](QWidget* w) { return w->objectName() == QLatin1String("FormKlient") && w->isVisible(); },
                  [](QWidget* dir) { PickClient(dir, QStringLiteral("Поставщики"), QStringLiteral("ООО Поставщик")); }});
    Click(settle, QStringLiteral("Клиент"));
    walk.boxes().answer(QString(), MsgResult::Yes);  // every question agreed: only the right may stop a path
    InvoiceAtHand inv = OpenInvoice(m);
    ASSERT_GE(inv.row, 0);
    ASSERT_EQ(inv.price(), QStringLiteral("150.00"));
    inv.settle = settle;
    Trigger(m, "MenuRePr");
    Walk::until([&] { return (inv.repr = TopWindow(QStringLiteral("TFormRePr"))) != nullptr; }, 500);
    ASSERT_NE(inv.repr, nullptr);
    Click(inv.repr, QStringLiteral("BitBtnNew"));
    for (const Path& p : Paths()) {
      SCOPED_TRACE(p.what.toStdString());
      GrantAllBut(&p.deed);
      DialogWatch dialogs;
      const int before = walk.boxes().shown.size();
      const QString written = p.attempt(walk, m, inv);
      dialogs.timer.stop();
      QStringList said;
      for (int i = before; i < walk.boxes().shown.size(); ++i) said << walk.boxes().shown[i].text;
      EXPECT_EQ(written, QString()) << written.toStdString();
      EXPECT_EQ(dialogs.seen, QStringList()) << dialogs.seen.join('|').toStdString();
      if (p.silent) {
        EXPECT_FALSE(said.contains(kRefused));
        EXPECT_TRUE(said.join('|').contains(QStringLiteral("оператору не разрешено изменять цены")))
            << said.join('|').toStdString();
      }
      else
        EXPECT_TRUE(said.contains(kRefused)) << said.join('|').toStdString();
    }
    // With the right the same paths do their deed: the refusals above were
    // the right's.
    GrantAllBut(nullptr);
    {
      DialogWatch dialogs;
      EXPECT_EQ(PricePopup(inv, QStringLiteral("Скидка/наценка по общей сумме")), QStringLiteral("price 500.00"));
      EXPECT_EQ(dialogs.seen.size(), 1);
    }
    {
      DialogWatch dialogs;
      EXPECT_EQ(ReceiptButton(walk, m, "SButPlata"), QStringLiteral("Оплата накладной записана в кассу."));
    }
    EXPECT_EQ(ExportPopup(walk, inv.w, QStringLiteral("Подготовка экспорта")),
              walk.mode() == Walk::Mode::File ? QStringLiteral("Подготовка экспорта завершена.")
                                              : QStringLiteral("В данной версии программы операция не поддерживается !"));
    EXPECT_EQ(ExportPopup(walk, inv.w, QStringLiteral("Подготовка экспорта в 1С")),
              QStringLiteral("Подготовка экспорта в 1С завершена.export window"));
    {
      // The database number is the file mode's; SQL mode says so instead.
      const int b = walk.boxes().shown.size();
      const QString opened = MenuPath(m, "MenuSetNumWP");
      const QString said = walk.boxes().shown.size() > b ? walk.boxes().shown.last().text : QString();
      if (walk.mode() == Walk::Mode::File)
        EXPECT_EQ(opened.toStdString(), "opened lmw::exchange::TFormNumWP");
      else
        EXPECT_EQ(said, QStringLiteral("В данной версии программы операция не поддерживается !"));
    }
    inv.settle->close();
    walk.boxes().answer(QStringLiteral("без сохранения"), MsgResult::Yes, 1);
    inv.repr->close();
    walk.boxes().answer(QStringLiteral("Выйти без сохранения документа"), MsgResult::Yes, 1);
    inv.w->close();
  });
  EXPECT_EQ(rc, 0);
}

}  // namespace

TEST(RightsByDeed, FileMode) { TryEveryPath(Walk::Mode::File); }

TEST(RightsByDeed, SqlMode) { TryEveryPath(Walk::Mode::Sql); }
