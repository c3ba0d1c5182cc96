// The service password on a folder the program made itself: each deed it
// guards asks it in the real window "Ввод пароля" and goes ahead only on
// today's password, a wrong one or a cancel refusing it with message 201;
// the folder's key is its own, random and kept sealed.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QMessageAuthenticationCode>
#include <QPushButton>
#include <memory>

#include "acceptance/Walk.h"
#include "base/Globals.h"
#include "docs/invoices/Nakl.h"
#include "docs/money/MoneyJournal.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Clock.h"
#include "platform/sys/SecretBox.h"
#include "service/ui/FormDelDoc.h"
#include "service/ui/FormInputPW.h"
#include "shell/ui/journals/FormMagLog.h"
#include "shell/ui/main/MainF.h"

using namespace lmw;
using namespace lmw::test;
using namespace lmw::money;
using lmw::shell::TFormMagLog;

namespace {

QString storedKey(const Walk& walk) {
  return ini::IniFile(walk.dataFolder() + QStringLiteral("/COMMON/Global.ini"))
      .readString(QStringLiteral("Service"), QStringLiteral("ServicePWKey"), QString());
}

// The password of a day as the service desk computes it: HMAC-SHA256 of the
// date under the key, its first eight bytes as a number, the last eight
// digits.
QString ReferencePassword(const QDate& day, const QString& key) {
  const QByteArray mac = QMessageAuthenticationCode::hash(day.toString(QStringLiteral("yyyy-MM-dd")).toUtf8(),
                                                          key.toUtf8(), QCryptographicHash::Sha256);
  quint64 v = 0;
  for (int i = 0; i < 8; ++i) v = (v << 8) | quint8(mac[i]);
  return QString::number(v % 100000000ULL).rightJustified(8, QLatin1Char('0'));
}

enum class Answer { Right, Wrong, Cancel };

}  // namespace

TEST(AcceptanceServicePassword, EveryGuardedDeedAsksItInTheWindowAndGoesAheadOnlyOnTodays) {
  Walk walk(Walk::Mode::File);
  const auto steps = [&](shell::TMainF&) {
    const QString stored = storedKey(walk);
    ASSERT_TRUE(sys::SecretBox::isSealed(stored)) << stored.toStdString();
    const QString key = sys::SecretBox::forInstallation(walk.dataFolder() + QStringLiteral("/COMMON")).open(stored);
    const QString today = ReferencePassword(sys::clock().now().date(), key);
    Globals& g = globals();
    g.BlockOldDate = g.BlockOldDateM = true;
    const QDate yesterday = sys::clock().now().date().addDays(-1);

    struct Deed {
      const char* what;
      std::function<void()> run;
    };
    const std::vector<Deed> deeds = {
        {"a sales invoice dated yesterday, saved",
         [&] {
           TNakl nk{QStringLiteral("FormNakl")};
           nk.TestOperBlock(false, yesterday.day(), yesterday.month(), yesterday.year() % 100, 1, false);
         }},
        {"a money operation dated yesterday, added",
         [&] {
           TMoneyJournal k;
           k.StGListSetData();
           moneyState().TopSelRec = TTopRec();
           k.Insert([&](EditorKind) {
             DateToRecDMY(MoneyToday() - 1, moneyState().AccEditRec);
             moneyState().AccEditRec.setSum(10);
             return true;
           });
         }},
        {"the form log cleared up to a date",
         [&] {
           walk.boxes().answer(QStringLiteral("Удалить записи до"), MsgResult::Yes, 1);
           TFormMagLog w;
           w.show();
           w.ButDelClick();
         }},
        {"documents deleted",
         [&] {
           TFormDelBD w;
           w.show();
           w.ButRun->click();
         }},
    };
    for (const Deed& d : deeds) {
      for (Answer a : {Answer::Wrong, Answer::Cancel, Answer::Right}) {
        SCOPED_TRACE(std::string(d.what) + " " + std::to_string(int(a)));
        bool asked = false;
        walk.onModal({QStringLiteral("Ввод пароля"), [](QWidget* w) { return dynamic_cast<TFormInputPW*>(w); },
                      [&](QWidget* w) {
                        asked = true;
                        auto* pw = dynamic_cast<TFormInputPW*>(w);
                        if (a == Answer::Cancel) {
                          pw->EdPW->setText(today);  // typed, then cancelled
                          pw->ButExit->click();
                          return;
                        }
                        pw->EdPW->setText(a == Answer::Right ? today : QStringLiteral("12345678"));
                        pw->ButOk->click();
                      }});
        const int before = walk.boxes().shown.size();
        d.run();
        EXPECT_TRUE(asked);
        bool refused = false;
        for (int i = before; i < walk.boxes().shown.size(); ++i)
          refused |= walk.boxes().shown[i].text == QStringLiteral("У Вас отсутствуют права доступа.");
        EXPECT_EQ(refused, a != Answer::Right);
      }
    }
    g.BlockOldDate = g.BlockOldDateM = false;
  };
  ASSERT_EQ(walk.run(steps), 0);
}

// Each new folder has a key of its own, sealed: the file never holds it in
// clear, and a password of one folder opens nothing in another.
TEST(AcceptanceServicePassword, ANewFolderMakesARandomSealedKey) {
  QStringList keys;
  for (int i = 0; i < 2; ++i) {
    auto w = std::make_unique<Walk>(Walk::Mode::File);  // one program folder at a time
    ASSERT_EQ(w->run([](shell::TMainF&) {}), 0);
    const QString stored = storedKey(*w);
    ASSERT_TRUE(sys::SecretBox::isSealed(stored)) << stored.toStdString();
    const QString key = sys::SecretBox::forInstallation(w->dataFolder() + QStringLiteral("/COMMON")).open(stored);
    EXPECT_GE(key.size(), 32);
    QFile f(w->dataFolder() + QStringLiteral("/COMMON/Global.ini"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains(key.toLatin1()));
    keys << key;
  }
  EXPECT_NE(keys[0], keys[1]);
  const QDate day = sys::clock().now().date();
  EXPECT_NE(ReferencePassword(day, keys[0]), ReferencePassword(day, keys[1]));
}
