/*
 * Drives the login window and the start password window as a user would, by filling fields and
 * then pressing a button or the close box. LoginBoard supplies the operators and replaces the end
 * of the program with a counter, so a test can see that a window would have ended the run. Most
 * outcomes are read from three places together: the window's result and visibility, that counter,
 * and the current operator in the globals.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/text/StrUtils.h"
#include "common/ui/windows/SmallDialogs.h"
#include "model/journals/OperList.h"
#include "shell/start/Login.h"
#include "shell/start/StartPassword.h"
#include "shell/WindowRegistry.h"
#include "shell/ui/start/LoginWindows.h"

using namespace lmw;
using namespace lmw::shell;

namespace {

// The terminate hook points into this object, so the destructor must take it out before the
// counter goes. Tests declare the board before the window, so the window is destroyed while the
// operators and the hook are still there.
struct LoginBoard {
  ScopedGlobals keep;
  int terminated = 0;
  LoginBoard() {
    setAppTerminateHook([this] { ++terminated; });
    operList().Clear();
    auto add = [](int kod, int gr, const char* name, const char* pass) {
      TProt r;
      r.setKod(kod);
      r.setGr(gr);
      r.setName(QString::fromUtf8(name));
      // The list holds a digest of the password, so a login has to hash what was typed before
      // comparing.
      r.setPassW(HashMD5Hex(QString::fromUtf8(pass), 20));
      operList().Add(TOperElem::CreateNew(r));
    };
    add(0, 0, "Master", "tm42");
    add(1, 0, "Яков", "1");
    add(2, 0, "Анна", "2");
    // The last three must not be offered: one has a negative code, one has its own code as its
    // group, and one has a blank name. The operator with code 0 is left out as well while others
    // can be offered.
    add(-3, 0, "Удалённый", "3");
    add(4, 4, "Шаблон", "4");
    add(5, 0, "   ", "5");
    globals().CurOperCode = 0;
  }
  ~LoginBoard() {
    setAppTerminateHook(nullptr);
    operList().Clear();
  }
};

std::unique_ptr<TFormTopProt> loginWindow() {
  // The window is made by name through the registry, so its registration is tested too. The caller
  // owns the result.
  QObject* w = windowRegistry().create({QStringLiteral("TFormTopProt"), 6, {}, nullptr, {}});
  auto* f = qobject_cast<TFormTopProt*>(w);
  EXPECT_NE(f, nullptr);
  f->show();
  return std::unique_ptr<TFormTopProt>(f);
}

}  // namespace

TEST(LoginWindow, OffersOperatorsOnlyAndLogsIn) {
  LoginBoard b;
  auto w = loginWindow();
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Ввод имени оператора и пароля"));
  QStringList offered;
  for (int i = 0; i < w->ComBoxName->count(); ++i) offered << w->ComBoxName->itemText(i);
  // The names come sorted: the operator with code 2 stands before the one with code 1.
  EXPECT_EQ(offered, (QStringList{QStringLiteral("Анна"), QStringLiteral("Яков")}));
  w->ComBoxName->setEditText(QStringLiteral("Яков"));
  w->EdPass->setText(QStringLiteral("1"));
  w->ButOk->click();
  EXPECT_EQ(w->result(), mrOk);
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(b.terminated, 0);
  EXPECT_EQ(globals().CurOperCode, 1);
  EXPECT_EQ(globals().CurOperName, QStringLiteral("Яков"));
}

TEST(LoginWindow, CancelAndCloseEndTheProgramUnlessTheLoginHolds) {
  struct Case {
    const char* name;
    const char* pass;
    int how;  // 0 "Продолжить", 1 "Отменить", 2 close box
    bool loggedIn;
  };
  // The close box logs in if the fields already hold a valid login, while the cancel button ends
  // the program even with the right password typed.
  for (const Case& c : {Case{"Яков", "1", 0, true}, Case{"Яков", "1", 1, false}, Case{"Анна", "2", 2, true},
                        Case{"Анна", "", 2, false}}) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.how));
    LoginBoard b;
    // No operator on the board has code 99, so any change of it means that a login took place.
    globals().CurOperCode = 99;
    auto w = loginWindow();
    w->ComBoxName->setEditText(QString::fromUtf8(c.name));
    w->EdPass->setText(QString::fromUtf8(c.pass));
    if (c.how == 0) w->ButOk->click();
    if (c.how == 1) w->ButExit->click();
    if (c.how == 2) w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(b.terminated, c.loggedIn ? 0 : 1);
    EXPECT_EQ(w->result(), c.loggedIn ? mrOk : mrAbort);
    EXPECT_EQ(globals().CurOperCode != 99, c.loggedIn);
  }
}

TEST(LoginWindow, ARefusedLoginIsSaidAndMayBeTypedAgainUntilTheLastAttempt) {
  for (const char* refused : {"Яков", "Удалённый", "Шаблон", ""}) {
    SCOPED_TRACE(refused);
    LoginBoard b;
    ScopedRecordingPresenter boxes;
    globals().CurOperCode = 99;
    auto w = loginWindow();
    w->ComBoxName->setEditText(QString::fromUtf8(refused));
    // This password belongs to another operator, so the first name fails on the password alone.
    // The empty name gets a message of its own.
    w->EdPass->setText(QStringLiteral("2"));
    w->ButOk->click();
    ASSERT_EQ(boxes.rec.journal.size(), 1u);
    const QString said = boxes.rec.journal[0].text;
    EXPECT_TRUE(said.startsWith(*refused ? QStringLiteral("Неверное имя пользователя или пароль.")
                                         : QStringLiteral("Не указано имя пользователя.")))
        << said.toStdString();
    // There are three attempts in all, so the first refusal leaves two.
    EXPECT_TRUE(said.contains(QStringLiteral("осталось попыток: 2")));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->EdPass->text().isEmpty());
    EXPECT_EQ(b.terminated, 0);
    EXPECT_EQ(globals().CurOperCode, 99);
    // The refusal emptied the password but kept the name, so typing the password is enough here.
    // The earlier failure must not count against a correct second attempt.
    if (QString::fromUtf8(refused) == QStringLiteral("Яков")) {
      // The second attempt with the right password logs in.
      w->EdPass->setText(QStringLiteral("1"));
      w->ButOk->click();
      EXPECT_FALSE(w->isVisible());
      EXPECT_EQ(globals().CurOperCode, 1);
      EXPECT_EQ(b.terminated, 0);
      continue;
    }
    // The password field is empty by now, so these two clicks fail as attempts two and three, and
    // the third ends the program.
    w->ButOk->click();
    w->ButOk->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(b.terminated, 1);
    EXPECT_EQ(w->result(), mrAbort);
    EXPECT_TRUE(boxes.rec.journal.back().text.contains(QStringLiteral("Работа программы будет завершена.")));
  }
}

TEST(LoginWindow, ANewFoldersOnlyOperatorIsOfferedInTheNameField) {
  LoginBoard b;
  operList().Clear();
  TProt r;
  r.setKod(0);
  r.setName(QStringLiteral("Master"));
  r.setPassW(HashMD5Hex(QStringLiteral("tm42"), 20));
  operList().Add(TOperElem::CreateNew(r));
  auto w = loginWindow();
  // An operator with code 0 who is alone is still no list item. The name is placed in the edit
  // field, so a first login is possible without knowing it.
  EXPECT_EQ(w->ComBoxName->count(), 0);
  EXPECT_EQ(w->ComBoxName->currentText(), QStringLiteral("Master"));
}

TEST(StartPasswordWindow, OneAttempt) {
  struct Case {
    QString stored, typed;
    int how;  // 0 "Продолжить", 1 "Отменить", 2 close box
    bool goesOn;
  };
  const QString digest = StartPasswordDigest(QStringLiteral("Секрет"));
  // An empty stored value accepts an empty entry and nothing else tried here. A stored digest is
  // case-sensitive, and a stored plain text is matched as it stands. Unlike the login window, a
  // single wrong entry ends the program, and so does cancelling with the right password typed.
  for (const Case& c : {Case{QString(), QString(), 0, true}, Case{QString(), QStringLiteral("x"), 0, false},
                        Case{digest, QStringLiteral("Секрет"), 0, true}, Case{digest, QStringLiteral("секрет"), 0, false},
                        Case{QStringLiteral("Текст"), QStringLiteral("Текст"), 0, true},
                        Case{digest, QStringLiteral("Секрет"), 1, false}, Case{digest, QString(), 2, false}}) {
    SCOPED_TRACE(c.typed.toStdString() + " " + std::to_string(c.how));
    LoginBoard b;
    globals().SysName = c.stored;
    QObject* o = windowRegistry().create({QStringLiteral("TFormPW"), 6, {}, nullptr, {}});
    std::unique_ptr<TFormPW> w(qobject_cast<TFormPW*>(o));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Ввод пароля"));
    w->show();
    w->EdPass->setText(c.typed);
    if (c.how == 0) w->ButOk->click();
    if (c.how == 1) w->ButExit->click();
    if (c.how == 2) w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(b.terminated, c.goesOn ? 0 : 1);
  }
}

// The caption the title bar shows (the program's name added) fits in the
// window's width beside the title bar's buttons.
TEST(LoginWindow, TheCaptionFitsTheWindow) {
  LoginBoard board;
  TFormTopProt login;
  TFormPW pw;
  for (QDialog* d : std::initializer_list<QDialog*>{&login, &pw}) {
    d->show();
    // Pending layout and resize events must run first, or the width read below might not be the
    // final one.
    QApplication::processEvents();
    // The caption is measured in bold, the wider case, and 100 pixels are left over for the
    // buttons.
    QFont bold = d->font();
    bold.setBold(true);
    const QString shown = d->windowTitle() + QStringLiteral(" — ") + QGuiApplication::applicationDisplayName();
    EXPECT_GE(d->width(), QFontMetrics(bold).horizontalAdvance(shown) + 100) << d->windowTitle().toStdString();
    d->hide();
  }
}
