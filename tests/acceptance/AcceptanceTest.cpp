// The first day of a new user, walked through the program's own windows on a
// data folder the program makes itself.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QTabWidget>

#include "acceptance/Walk.h"
#include "acceptance/WalkSteps.h"
#include "shell/ui/MainF.h"

using namespace lmw;
using namespace lmw::test;

namespace {

// Opens a window from the main menu and takes its picture (a modal one is
// closed as it came up).
void Look(Walk& walk, shell::TMainF& m, const char* item, bool modal) {
  if (modal) {
    walk.onModal({QString::fromLatin1(item), [](QWidget* w) { return qobject_cast<QDialog*>(w) && w->isModal(); },
                  [item](QWidget* w) {
                    Shot(w, QString::fromLatin1(item));
                    qobject_cast<QDialog*>(w)->reject();
                  }});
    Trigger(m, item);
    return;
  }
  Trigger(m, item);
  QWidget* w = QApplication::activeWindow();
  Walk::until([&] { return QApplication::activeWindow() && QApplication::activeWindow() != &m; }, 200);
  w = QApplication::activeWindow();
  Shot(w, QString::fromLatin1(item));
  if (w && w != &m) w->close();
}

}  // namespace

TEST(Acceptance, FileModeLooks) {
  Walk walk(Walk::Mode::File);
  const int rc = walk.run([&](shell::TMainF& m) {
    Shot(&m, "main");
    NameAccount(walk, m, 1, QStringLiteral("Магазин"));
    EXPECT_EQ(AddGroup(walk, m, QStringLiteral("Поставщики")), 102);
    EXPECT_EQ(AddGroup(walk, m, QStringLiteral("Покупатели")), 103);
    EXPECT_EQ(AddClient(walk, m, QStringLiteral("Поставщики"), QStringLiteral("ООО Поставщик")), 1002);
    EXPECT_EQ(AddClient(walk, m, QStringLiteral("Покупатели"), QStringLiteral("ИП Покупатель")), 1003);
    EXPECT_EQ(Receipt(walk, m, "Поставщики", "ООО Поставщик", {{"Чай", 50, 100, 150}, {"Кофе", 40, 200, 300}}), 1);
    {
      std::printf("boxes before stock: %d\n", int(walk.boxes().shown.size()));
      const QString stock = StockList(walk, m, "Основной склад");
      std::printf("boxes after stock: %d\n", int(walk.boxes().shown.size()));
      std::printf("%s\n", qPrintable(stock));
      Trigger(m, "MenuNaklad");
      QWidget* w = nullptr;
      Walk::until([&] { return (w = TopWindow("Расходные накладные")) != nullptr; }, 500);
      std::printf("%s", qPrintable(Describe(w)));
      Click(w, "BitBtnNew");
      walk.onModal({"buyer", [](QWidget* w) { return w->isModal(); }, [](QWidget* w) {
                      std::printf("%s", qPrintable(Describe(w)));
                      PickClient(w, "Покупатели", "ИП Покупатель");
                    }});
      std::printf("boxes before buyer: %d\n", int(walk.boxes().shown.size()));
      Button(w, "Разовый клиент")->click();
      Click(w, "BitBtnPl");
      Shot(w, "nakl-head");
      Child<QTabWidget>(w, "PCDoc")->setCurrentIndex(1);
      Shot(w, "nakl-fill");
      std::printf("%s", qPrintable(Describe(w)));
      w->close();
    }
    Look(walk, m, "MenuSh", true);
    Look(walk, m, "MenuKl", true);
    Look(walk, m, "MenuPrh", false);
    Look(walk, m, "MenuNaklad", false);
    Look(walk, m, "MenuPrice", false);
    Look(walk, m, "MenuAccount", false);
  });
  EXPECT_EQ(rc, 0);
  for (const MsgRequest& r : walk.boxes().shown) std::printf("BOX %s: %s\n", qPrintable(r.caption), qPrintable(r.text));
}
