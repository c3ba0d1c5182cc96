#include "acceptance/Walk.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/Program.h"
#include "base/text/CodePage.h"
#include "common/ui/windows/SmallDialogs.h"
#include "shell/Config.h"
#include "shell/ui/main/MainF.h"
#include "store/FileTable.h"
#include "db/DataModCore.h"
#include "support/FbTempDb.h"

namespace lmw::test {

MsgResult WalkPresenter::present(const MsgRequest& r) {
  shown.append(r);
  for (auto it = rules_.begin(); it != rules_.end(); ++it) {
    if (!r.text.contains(it->part)) continue;
    const MsgResult a = it->answer;
    if (it->times > 0 && --it->times == 0) rules_.erase(it);
    return a;
  }
  return r.defaultButton;
}

void WalkPresenter::answer(const QString& part, MsgResult a, int times) { rules_.push_back({part, a, times}); }

QStringList WalkPresenter::errorsSince(int from) const {
  QStringList out;
  for (int i = from; i < shown.size(); ++i)
    if (shown[i].icon == MsgIcon::Error) out << shown[i].caption + QStringLiteral(": ") + shown[i].text;
  return out;
}

Walk::Walk(Mode mode) : mode_(mode) {
  prog_ = tmp_.filePath(QStringLiteral("PROG"));
  data_ = tmp_.filePath(QStringLiteral("DATA"));
  work_ = tmp_.filePath(QStringLiteral("WORK"));
  for (const QString& f : {prog_, data_ + QStringLiteral("/TEMP"), data_ + QStringLiteral("/BLANK"), work_})
    QDir().mkpath(f);
  // The path file a new installation has: the data folder, its temporary and
  // print-form folders, and nothing else.
  QFile cnf(prog_ + QStringLiteral("/lmw.cnf"));
  cnf.open(QIODevice::WriteOnly);
  cnf.write(cp::toCp1251(QStringLiteral("RDIR=%1#\r\nTDIR=%1/TEMP#\r\nFDIR=%1/BLANK#\r\n").arg(data_)));
  cnf.close();
  SetProgramLocation(prog_, QStringLiteral("lmw"));
  static bool installed = false;
  if (!installed) {
    app::InstallProgram();
    installed = true;
  }
  before_ = &messagePresenter();
  setMessagePresenter(&boxes_);
  boxes_.answer(QStringLiteral("нет базы данных.\nСоздать в ней новую базу данных ?"), MsgResult::Yes, 1);
  if (mode_ == Mode::Sql) {
    // SQL mode as a user sets it: the data folder's COMMON\sql.ini names the
    // embedded engine's database file, which the program builds on its question.
    prepareTestEngine();
    QDir().mkpath(data_ + QStringLiteral("/COMMON"));
    QFile ini(data_ + QStringLiteral("/COMMON/sql.ini"));
    ini.open(QIODevice::WriteOnly);
    ini.write(QStringLiteral("[Main]\r\nUseSQL=1\r\nSQLServerName=\r\nSQLDBName=%1/lmw.fdb\r\n").arg(data_).toUtf8());
    ini.close();
    boxes_.answer(QStringLiteral("не найдена.\nСоздать новую базу данных ?"), MsgResult::Yes, 1);
  }
}

Walk::~Walk() {
  if (mode_ == Mode::Sql) DataModCore().DisConnectDB();
  setMessagePresenter(before_ == &boxes_ ? nullptr : before_);
  SetProgramLocation(QString(), QString());
  AssignFileNames();
}

void Walk::onModal(ModalStep step) { modals_.push_back(std::move(step)); }

void Walk::pumpModals() {
  if (!qEnvironmentVariableIsEmpty("LMW_WALK_TRACE")) {
    static int n = 0;
    if (++n % 5000 == 0) {
      std::fprintf(stderr, "pump: %s waiting for %s; windows:", pumping_ ? "busy" : "idle",
                   modals_.empty() ? "-" : qPrintable(modals_.front().what));
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) std::fprintf(stderr, " [%s %s]", w->metaObject()->className(), qPrintable(w->objectName()));
      std::fprintf(stderr, "\n");
    }
  }
  // A step's own modal windows (a picker opened from an editor) come up in
  // the nested loop of its act: they are handled there, in order.
  if (modals_.empty()) return;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible() || !modals_.front().match(w)) continue;
    ModalStep step = std::move(modals_.front());
    modals_.erase(modals_.begin());
    pumping_ = true;
    QPointer<QWidget> alive(w);
    // A timer is not fired again while its own handler runs: the modal
    // windows this step opens are watched by a timer of their own.
    QTimer nested;
    nested.setInterval(0);
    QObject::connect(&nested, &QTimer::timeout, [this] { pumpModals(); });
    nested.start();
    step.act(w);
    nested.stop();
    // A step that failed halfway leaves its modal window open: closed here,
    // so the walk goes on to report instead of waiting forever.
    if (alive && alive->isVisible() && alive->isModal() && ::testing::Test::HasFatalFailure()) {
      if (auto* d = qobject_cast<QDialog*>(alive.data())) d->reject();
      else alive->close();
    }
    pumping_ = false;
    return;
  }
}

bool Walk::until(const std::function<bool()>& done, int rounds) {
  for (int i = 0; i < rounds; ++i) {
    if (done()) return true;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
  return done();
}

int Walk::run(const std::function<void(shell::TMainF&)>& steps) {
  // The login a new folder has: its only operator. It comes before the
  // windows a command-line key opens, whose steps are already waiting.
  modals_.insert(modals_.begin(), ModalStep{QStringLiteral("the login window"),
           [](QWidget* w) { return w->inherits("lmw::shell::TFormTopProt"); },
           [this](QWidget* w) {
             auto* name = w->findChild<QComboBox*>();
             auto* pass = w->findChild<QLineEdit*>();
             for (QLineEdit* e : w->findChildren<QLineEdit*>())
               if (e->echoMode() == QLineEdit::Password) pass = e;
             ASSERT_NE(name, nullptr);
             ASSERT_NE(pass, nullptr);
             if (login == QStringLiteral("Master")) {
               EXPECT_EQ(name->currentText(), QStringLiteral("Master"));  // offered to a new user
             }
             name->setEditText(login);
             pass->setText(password);
             if (password.isEmpty() || password == QLatin1String("tm42")) {
               // The initial password is replaced before the program goes on:
               // the new one, then once more.
               for (const char* prompt : {"Повторно введите новый пароль", "Введите новый пароль"})
                 modals_.insert(modals_.begin(),
                                ModalStep{QString::fromUtf8(prompt),
                                          [prompt](QWidget* d) {
                                            auto* p = dynamic_cast<TPDlg*>(d);
                                            return p && p->Lab->text().startsWith(QString::fromUtf8(prompt));
                                          },
                                          [](QWidget* d) {
                                            auto* p = dynamic_cast<TPDlg*>(d);
                                            p->Password->setText(walkPassword());
                                            p->OKBtn->click();
                                          }});
               password = walkPassword();
             }
             Click(w, QStringLiteral("Продолжить"));
           }});
  QTimer pump;
  pump.setInterval(0);
  QObject::connect(&pump, &QTimer::timeout, [this] { pumpModals(); });
  pump.start();
  const int rc = app::RunLmw(QStringList{QStringLiteral("not_tit")} + keys, [&](shell::TMainF* mainF) {
    if (!mainF) return 1;
    // The program's own event loop runs the walk, as it runs a user's day:
    // its end (the main window closed) ends the loop, and the next start in
    // this process begins afresh.
    int code = 0;
    QTimer::singleShot(0, [&] {
      mainF->show();
      EXPECT_TRUE(until([&] { return mainF->startFinished() || !mainF->isVisible(); }));
      if (mainF->isVisible()) {
        steps(*mainF);
        mainF->close();
        until([&] { return !mainF->isVisible(); });
      }
      code = mainF->exitCode();
      QCoreApplication::exit(code);
    });
    QCoreApplication::exec();
    return code;
  });
  pump.stop();
  // The next start is a new process, which begins with no transaction of
  // this one's open.
  if (mode_ == Mode::Sql) DataModCore().DisConnectDB();
  EXPECT_TRUE(modals_.empty()) << "never came: " << (modals_.empty() ? "" : modals_.front().what.toStdString());
  return rc;
}

QAction* MenuItem(shell::TMainF& mainF, const char* itemName) {
  for (QAction* a : mainF.findChildren<QAction*>())
    if (a->objectName() == QLatin1String(itemName)) return a;
  return nullptr;
}

void Trigger(shell::TMainF& mainF, const char* itemName) {
  QAction* a = MenuItem(mainF, itemName);
  ASSERT_NE(a, nullptr) << itemName;
  ASSERT_TRUE(a->isEnabled()) << itemName;
  ASSERT_TRUE(a->isVisible()) << itemName;
  a->trigger();
  QCoreApplication::processEvents();
}

QWidget* TopWindow(const QString& classOrTitle) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible()) continue;
    const QString cls = QString::fromLatin1(w->metaObject()->className());
    if (cls == classOrTitle || cls.endsWith(QStringLiteral("::") + classOrTitle) || w->windowTitle() == classOrTitle)
      return w;
  }
  return nullptr;
}

QWidget* OpenFromMenu(shell::TMainF& mainF, const char* itemName, const QString& windowClass, const char* what) {
  Trigger(mainF, itemName);
  QWidget* w = nullptr;
  Walk::until([&] { return (w = TopWindow(windowClass)) != nullptr; }, 500);
  if (!w) ADD_FAILURE() << what << " did not open";
  return w;
}

QAbstractButton* Button(QWidget* in, const QString& textOrName) {
  if (!in) return nullptr;
  for (QAbstractButton* b : in->findChildren<QAbstractButton*>())
    if (b->objectName() == textOrName || b->text().remove(QLatin1Char('&')) == textOrName) return b;
  return nullptr;
}

void Click(QWidget* in, const QString& buttonTextOrName) {
  QAbstractButton* b = Button(in, buttonTextOrName);
  ASSERT_NE(b, nullptr) << buttonTextOrName.toStdString();
  ASSERT_TRUE(b->isEnabled()) << buttonTextOrName.toStdString();
  b->click();
}

void Shot(QWidget* w, const QString& name) {
  const QByteArray folder = qgetenv("LMW_WALK_SHOTS");
  if (folder.isEmpty() || !w) return;
  QDir().mkpath(QString::fromLocal8Bit(folder));
  w->grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + name + QStringLiteral(".png"));
}

}  // namespace lmw::test

namespace lmw::test {

QString Describe(QWidget* w) {
  QString out = QString::fromLatin1(w->metaObject()->className()) + QStringLiteral(" '") + w->windowTitle() +
                QStringLiteral("' ") + w->objectName() + QLatin1Char('\n');
  for (QWidget* c : w->findChildren<QWidget*>()) {
    if (!c->isVisibleTo(w)) continue;
    QString text;
    if (auto* b = qobject_cast<QAbstractButton*>(c)) text = b->text();
    if (auto* e = qobject_cast<QLineEdit*>(c)) text = e->text();
    if (auto* cb = qobject_cast<QComboBox*>(c)) text = cb->currentText();
    if (c->objectName().isEmpty() && text.isEmpty()) continue;
    out += QStringLiteral("  %1 %2 '%3'%4\n")
               .arg(QString::fromLatin1(c->metaObject()->className()), c->objectName(), text,
                    c->isEnabled() ? QString() : QStringLiteral(" (disabled)"));
  }
  return out;
}

}  // namespace lmw::test

namespace lmw::test {

QLineEdit* FieldBy(QWidget* in, const QString& label) {
  QLabel* l = nullptr;
  for (QLabel* c : in->findChildren<QLabel*>())
    if (c->isVisibleTo(in) && c->text().remove(QLatin1Char('&')).trimmed() == label) l = c;
  if (!l) return nullptr;
  const QRect lr(l->mapTo(in, QPoint(0, 0)), l->size());
  QLineEdit* best = nullptr;
  int bestX = 0;
  for (QLineEdit* e : in->findChildren<QLineEdit*>()) {
    if (!e->isVisibleTo(in) || qobject_cast<QComboBox*>(e->parentWidget())) continue;
    const QRect er(e->mapTo(in, QPoint(0, 0)), e->size());
    if (er.left() < lr.left() || std::abs(er.center().y() - lr.center().y()) > er.height() / 2 + 2) continue;
    if (!best || er.left() < bestX) {
      best = e;
      bestX = er.left();
    }
  }
  return best;
}

void Type(QWidget* in, const QString& label, const QString& text) {
  QLineEdit* e = FieldBy(in, label);
  ASSERT_NE(e, nullptr) << "no field " << label.toStdString();
  ASSERT_TRUE(e->isEnabled()) << "field " << label.toStdString() << " is disabled";
  // On a real display a window is activated some time after it is shown, and
  // a report window then puts the shared period back into its date fields:
  // a person types into the active window, so the walk waits for it too.
  QWidget* top = e->window();
  if (!top->isActiveWindow()) {
    top->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(top)) << "the window of field " << label.toStdString() << " is not active";
  }
  e->setFocus();
  e->selectAll();
  e->setText(text);
  emit e->editingFinished();
}

void TypeTodaysPeriod(QWidget* w) {
  const QDate today = QDate::currentDate();
  Type(w, QStringLiteral("Начальная дата"), today.toString(QStringLiteral("dd.MM.yy")));
  Type(w, QStringLiteral("Конечная дата"), today.addDays(1).toString(QStringLiteral("dd.MM.yy")));
}

void RunReport(Walk& walk, QWidget* w) {
  const int before = walk.boxes().shown.size();
  Click(w, QStringLiteral("ButtonWork"));
  EXPECT_TRUE(walk.boxes().errorsSince(before).isEmpty()) << walk.boxes().errorsSince(before).join('|').toStdString();
}

}  // namespace lmw::test

namespace lmw::test {

void Keys(QWidget* w, const QString& text) {
  for (QChar ch : text) {
    const int key = ch.isDigit() ? Qt::Key_0 + ch.digitValue() : (ch.toLatin1() ? ch.toUpper().toLatin1() : 0);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
  }
}

}  // namespace lmw::test
