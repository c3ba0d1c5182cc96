// The optimisation of the store opened from its service menu item in both
// storage modes, on a program started whole on a data folder (and a
// database) it made itself, and run once from there.
#include <gtest/gtest.h>

#include <QDialog>
#include <QListWidget>
#include <QPlainTextEdit>

#include <QAction>
#include <QTabWidget>

#include "acceptance/Walk.h"
#include "base/Globals.h"
#include "shell/ui/main/MainF.h"

using namespace lmw;
using namespace lmw::test;

namespace {

// The window opened from "Оптимизация базы данных", its first item run.
void RunOptimisation(Walk& walk, shell::TMainF& m, const QString& cls, const QString& shot, const QString& expect) {
  bool seen = false;
  walk.onModal({QStringLiteral("Оптимизация базы данных"),
                [cls](QWidget* w) { return QString::fromLatin1(w->metaObject()->className()).endsWith(cls); },
                [&](QWidget* w) {
                  seen = true;
                  auto* box = Child<QListWidget>(w, QStringLiteral("CLBox"));
                  ASSERT_NE(box, nullptr);
                  box->item(1)->setCheckState(Qt::Checked);
                  Click(w, QStringLiteral("Выполнить оптимизацию"));
                  auto* memo = Child<QPlainTextEdit>(w, QStringLiteral("MInfo"));
                  ASSERT_NE(memo, nullptr);
                  EXPECT_TRUE(memo->toPlainText().contains(expect)) << memo->toPlainText().toStdString();
                  Shot(w, shot);
                  Click(w, QStringLiteral("Выход"));
                }});
  Trigger(m, "MenuDadezBD");
  EXPECT_TRUE(Walk::until([&] { return seen; }));
}

// The deletion window of a menu item opened, looked at and closed.
void OpenAndClose(Walk& walk, shell::TMainF& m, const char* item, const QString& title, const QString& shot) {
  bool seen = false;
  walk.onModal({title, [title](QWidget* w) { return w->windowTitle() == title; },
                [&](QWidget* w) {
                  seen = true;
                  Shot(w, shot);
                  static_cast<QDialog*>(w)->reject();
                }});
  Trigger(m, item);
  EXPECT_TRUE(Walk::until([&] { return seen; })) << item;
}

// The archive exchange from its menu item (shown where the firm keeps an
// archive warehouse): the export page of a working database, looked at.
void OpenArchiveExchange(Walk& walk, shell::TMainF& m, const QString& shot) {
  globals().UseArhiv = true;
  QAction* a = MenuItem(m, "MenuPortalArhiv");
  ASSERT_NE(a, nullptr);
  bool seen = false;
  walk.onModal({QStringLiteral("Обмен данными с архивным складом"),
                [](QWidget* w) { return w->windowTitle().contains(QStringLiteral("Обмен данными с архивным складом.")); },
                [&](QWidget* w) {
                  seen = true;
                  auto* pages = Child<QTabWidget>(w, QStringLiteral("Pages"));
                  ASSERT_NE(pages, nullptr);
                  EXPECT_TRUE(pages->isTabVisible(0));  // a working database sends
                  Shot(w, shot);
                  static_cast<QDialog*>(w)->reject();
                }});
  a->trigger();
  EXPECT_TRUE(Walk::until([&] { return seen; }));
}

// A correction of "Дополнительно" answered Yes: done, or refused by SQL mode.
void RunCorrection(Walk& walk, shell::TMainF& m, const QString& expect) {
  walk.boxes().answer(QStringLiteral("Установка приоритетов на 0 ?"), MsgResult::Yes, 1);
  const int from = walk.boxes().shown.size();
  Trigger(m, "MenuSetPrvToNil");
  ASSERT_GT(walk.boxes().shown.size(), from);
  EXPECT_EQ(walk.boxes().shown.last().text, expect);
}

}  // namespace

TEST(AcceptanceServiceSurgery, FileMode) {
  Walk walk(Walk::Mode::File);
  walk.keys << QStringLiteral("MASTER");
  const int rc = walk.run([&](shell::TMainF& m) {
    RunOptimisation(walk, m, QStringLiteral("TFormDadezBD"), QStringLiteral("optimise-file"),
                    QStringLiteral("Полное удаление пустых позиций завершено "));
    OpenAndClose(walk, m, "MenuDelDocSel", QStringLiteral("Частичное удаление документов"),
                 QStringLiteral("partial-deletion"));
    OpenAndClose(walk, m, "MenuDelDokSelStep", QStringLiteral("Частичное удаление документов по дням"),
                 QStringLiteral("partial-deletion-days"));
    OpenAndClose(walk, m, "MenuDelDoc", QStringLiteral("Удаление документов и операций с деньгами"),
                 QStringLiteral("deletion"));
    OpenArchiveExchange(walk, m, QStringLiteral("archive-exchange"));
    RunCorrection(walk, m, QStringLiteral("Операция успешно завершена."));
  });
  EXPECT_EQ(rc, 0);
}

TEST(AcceptanceServiceSurgery, SqlMode) {
  Walk walk(Walk::Mode::Sql);
  walk.keys << QStringLiteral("MASTER");
  const int rc = walk.run([&](shell::TMainF& m) {
    RunOptimisation(walk, m, QStringLiteral("TFormDadezBDSQL"), QStringLiteral("optimise-sql"),
                    QStringLiteral("*** Удаление завершено"));
    OpenAndClose(walk, m, "MenuDelDoc", QStringLiteral("Удаление документов и операций с деньгами"),
                 QStringLiteral("deletion-sql"));
    OpenArchiveExchange(walk, m, QStringLiteral("archive-exchange-sql"));
    RunCorrection(walk, m, QStringLiteral("В данной версии программы операция не поддерживается !"));
  });
  EXPECT_EQ(rc, 0);
}
