// The main menu's items that ask other parts of the program (the printers,
// the own organisations, the operator's rights, the document types) and the
// directory's boxes restored after the login, tried on a program started
// whole on a data folder it made itself.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <functional>

#include "acceptance/Walk.h"
#include "base/Globals.h"
#include "clients/KlientDir.h"
#include "platform/ini/IniFile.h"
#include "print/tags/ui/FormPrintCen.h"
#include "shell/menu/MainMenu.h"
#include "shell/ui/main/MainF.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/NamedLists.h"
#include "store/upgrade/NewStore.h"
#include "store/records/RecordsClient.h"
#include "store/TypedFile.h"

using namespace lmw;
using namespace lmw::test;

namespace {

// An own organisation is a counterparty card past the account slots.
void AddOwnOrganisation(int code, const QString& name) {
  FlatStoreLocker lock(FlatLockWrite);
  TypedFile<Pk> f(fileTable().bz_pk);
  f.open();
  Pk org = NewStoreAccount(0);
  org.setKod(code);
  org.setHh(code);
  org.setName(name);
  f.write(code, org);
  f.close();
  // What the directory's save of an organisation marks.
  KlientDir().FlagWriteOrg = true;
  KlientDir().DTReadOrg = 0;
}

QStringList Captions(QMenu* menu) {
  QStringList out;
  for (QAction* a : menu->actions())
    if (!a->isSeparator()) out << a->text();
  return out;
}

// The client list opened from the menu (a modal window), `inside` run
// while it is shown, then left with "Выход".
void InClientList(Walk& walk, shell::TMainF& m, std::function<void(QWidget*)> inside) {
  walk.onModal({QStringLiteral("Список клиентов"),
                [](QWidget* w) { return QString::fromLatin1(w->metaObject()->className()).endsWith("TFormKlient"); },
                [inside](QWidget* w) {
                  inside(w);
                  Click(w, QStringLiteral("ButtonExit"));
                }});
  Trigger(m, "MenuKl");
}

bool Ticked(QWidget* dir, const char* name) {
  QCheckBox* box = Child<QCheckBox>(dir, QLatin1String(name));
  EXPECT_NE(box, nullptr) << name;
  return box && box->isChecked();
}

}  // namespace

TEST(AcceptanceMenuHooks, FileMode) {
  Walk walk(Walk::Mode::File);
  const int rc = walk.run([&](shell::TMainF& m) {
    // "Параметры печати (системные)" on a machine without printers says
    // where printing goes instead of "not supported".
    const int before = walk.boxes().shown.size();
    Trigger(m, "MenuPrintParamSystem");
    ASSERT_EQ(walk.boxes().shown.size(), before + 1);
    EXPECT_TRUE(walk.boxes().shown.last().text.contains(QStringLiteral("PDF")))
        << walk.boxes().shown.last().text.toStdString();

    // The opening debts get an item per own organisation with a name.
    AddOwnOrganisation(101, QStringLiteral("ООО Своя фирма"));
    AddOwnOrganisation(102, QStringLiteral("   "));
    QAction* debts = MenuItem(m, "MenuEditInitOst");
    ASSERT_TRUE(debts && debts->menu());
    emit debts->menu()->aboutToShow();
    EXPECT_EQ(Captions(debts->menu()),
              (QStringList{QStringLiteral("Общий долг по всем организациям"), QStringLiteral("ООО Своя фирма")}));

    // With rights by account in force the money card starts on the cash
    // desk the operator may see.
    ASSERT_TRUE(globals().FlagVideoS);
    Trigger(m, "MenuMovaSh100");
    EXPECT_EQ(shell::menuState().CurSh, globals().DefShMoney);

    // The delivery reports of the "Tarin" configuration name their types.
    const QString savedCode = globals().ConfigCode;
    globals().ConfigCode = QStringLiteral("Tarin");
    namedLists().ProvNames[1].setName(QStringLiteral("Оптовая"));
    QAction* special = MenuItem(m, "MenuSpec");
    ASSERT_TRUE(special && special->menu());
    emit special->menu()->aboutToShow();
    EXPECT_EQ(MenuItem(m, "MenuRepDelivery2")->text(), QStringLiteral("Отчет по доставке (1) (Оптовая)"));
    globals().ConfigCode = savedCode;

    // The user's own price-tag layouts are items of their submenu; one
    // opens the price-tag window with that layout.
    ASSERT_TRUE(QDir().mkpath(globals().DirBase + QStringLiteral("/FormCen")));
    QFile layout(globals().DirBase + QStringLiteral("/FormCen/Мелкий.fc"));
    ASSERT_TRUE(layout.open(QIODevice::WriteOnly));
    layout.close();
    QAction* tags = MenuItem(m, "MenuPrintCenUser");
    ASSERT_TRUE(tags && tags->menu());
    emit tags->menu()->aboutToShow();
    ASSERT_EQ(Captions(tags->menu()), QStringList{QStringLiteral("Мелкий")});
    tags->menu()->actions().front()->trigger();
    auto* priceTags = qobject_cast<print::TFormPrintCen*>(TopWindow(QStringLiteral("TFormPrintCen")));
    ASSERT_NE(priceTags, nullptr);
    EXPECT_EQ(priceTags->Drawer.FCenName, QStringLiteral("Мелкий"));
    Shot(priceTags, QStringLiteral("price-tags-user"));
    priceTags->close();

    // The directory's ordering boxes are the operator's: ticked and closed...
    InClientList(walk, m, [](QWidget* dir) {
      Shot(dir, QStringLiteral("client-list"));
      EXPECT_FALSE(Ticked(dir, "CBoxLiter"));
      Child<QCheckBox>(dir, QStringLiteral("CBoxLiter"))->click();
    });
  });
  ASSERT_EQ(rc, 0);
  // ... they come back the next time the program starts.
  // The workstation's option that shows the discount lists, set for the next start.
  ini::IniFile(walk.programFolder() + QStringLiteral("/lmw.ini")).writeBool(QStringLiteral("Service"), QStringLiteral("OptNkl"), true);
  const int again = walk.run([&](shell::TMainF& m) {
    // The goods without discounts open from their menu item.
    Trigger(m, "MenuEdNotSale");
    QWidget* noDiscounts = TopWindow(QStringLiteral("Редактирование списока товаров без скидок"));
    ASSERT_NE(noDiscounts, nullptr);
    Shot(noDiscounts, QStringLiteral("goods-without-discounts"));
    noDiscounts->close();
    InClientList(walk, m, [](QWidget* dir) {
      EXPECT_TRUE(Ticked(dir, "CBoxLiter"));
      EXPECT_FALSE(Ticked(dir, "CBoxLiterR"));
    });
  });
  EXPECT_EQ(again, 0);
}
