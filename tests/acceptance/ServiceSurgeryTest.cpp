// The optimisation of the store opened from its service menu item in both
// storage modes, on a program started whole on a data folder (and a
// database) it made itself, and run once from there.
#include <gtest/gtest.h>

#include <QDialog>
#include <QListWidget>
#include <QPlainTextEdit>

#include "acceptance/Walk.h"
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
  });
  EXPECT_EQ(rc, 0);
}

TEST(AcceptanceServiceSurgery, SqlMode) {
  Walk walk(Walk::Mode::Sql);
  walk.keys << QStringLiteral("MASTER");
  const int rc = walk.run([&](shell::TMainF& m) {
    RunOptimisation(walk, m, QStringLiteral("TFormDadezBDSQL"), QStringLiteral("optimise-sql"),
                    QStringLiteral("*** Удаление завершено"));
  });
  EXPECT_EQ(rc, 0);
}
