// The client extra details: the window as the client directory opens it
// (through the registry, with the card's code and name), its defaults,
// quotes, the whole-row replace, and the reader the reports use.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTableWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "base/messages/MessageBox.h"
#include "clients/ClientsFixture.h"
#include "clients/ui/FormKlient.h"
#include "exchange/statesys/alco/DopInfKl.h"
#include "exchange/statesys/ui/FormDopInfKl.h"
#include "exchange/statesys/ui/FormSBISOptions.h"
#include "platform/lite/Lite.h"
#include "reports/sales/selections/SelectSale.h"
#include "shell/WindowRegistry.h"
#include "support/StoreFixture.h"

namespace lmw::test {
namespace {

class DopInfKl : public ::testing::Test {
 protected:
  StoreFolder folder{10};
  ScopedRecordingPresenter boxes;
  void SetUp() override { registerStateSysWindows(shell::windowRegistry()); }
  // Opens the window as the directory does and runs act while it is shown.
  int run(int id, const QString& name, const std::function<void(TFormDopInfKl&)>& act) {
    shell::WindowRequest r;
    r.className = QStringLiteral("TFormDopInfKl");
    r.subsystem = 28;
    QObject* w = shell::windowRegistry().create(r);
    EXPECT_NE(qobject_cast<TFormDopInfKl*>(w), nullptr);
    if (!w) return -1;
    shell::SetWindowProperty(w, "RecID", id);
    shell::SetWindowProperty(w, "RecName", name);
    auto* f = qobject_cast<TFormDopInfKl*>(w);
    QTimer::singleShot(0, f, [f, act] { act(*f); });
    return shell::ShowWindowModal(w);
  }
};

TEST_F(DopInfKl, ANewCardShowsTheDefaultsAndExitStoresNothing) {
  EXPECT_TRUE(reports::TSelectSale::RunXML());  // the sales selection reaches the declaration
  QStringList shown;
  const int rc = run(1005, QStringLiteral("Покупатель"), [&](TFormDopInfKl& f) {
    shown << f.LabInfo->text();
    if (const QByteArray dir = qgetenv("LMW_SHOTS"); !dir.isEmpty())
      f.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/dopinfkl.png"));
    for (int i = 0; i < 5; ++i) shown << f.LEdit[i]->text();
    f.ButtonExit->click();
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(shown, QStringList({QStringLiteral("1005 Покупатель"), QStringLiteral("Покупатель"),
                                QStringLiteral("643"), QStringLiteral("394000"), QStringLiteral("36"), QString()}));
  // The file and its table are made, but hold no row.
  lite::Db db;
  db.open(alco::DopInfKlPath());
  EXPECT_EQ(lite::Table::query(db, QStringLiteral("SELECT COUNT(*) AS n FROM tab_info"))->asInt64(QStringLiteral("n")),
            0);
  EXPECT_EQ(alco::LoadDopInfKl(1005), alco::TDopInf{});
}

TEST_F(DopInfKl, SavingReplacesTheWholeRowAndQuotesBecomeBlanks) {
  EXPECT_EQ(run(101, QStringLiteral("Ромашка"),
                [](TFormDopInfKl& f) {
                  f.LEdit[0]->setText(QStringLiteral("ООО \"Ромашка\""));
                  f.LEdit[19]->setText(QStringLiteral("a@b.ru"));
                  f.ButtonSave->click();
                }),
            1);
  QString firstShown;
  run(101, QStringLiteral("Ромашка"), [&](TFormDopInfKl& f) {
    firstShown = f.LEdit[0]->text();
    f.LEdit[19]->clear();
    f.LEdit[12]->setText(QStringLiteral("Иванов'); DROP TABLE tab_info; --"));
    f.ButtonSave->click();
  });
  EXPECT_EQ(firstShown, QStringLiteral("ООО  Ромашка "));
  const alco::TDopInf v = alco::LoadDopInfKl(101);
  EXPECT_EQ(v[0], QStringLiteral("ООО  Ромашка "));
  EXPECT_EQ(v[1], QStringLiteral("643"));
  EXPECT_EQ(v[12], QStringLiteral("Иванов'); DROP TABLE tab_info; --"));
  EXPECT_TRUE(v[19].isEmpty());
  EXPECT_EQ(alco::LoadDopInfKl(102), alco::TDopInf{});
}

TEST_F(DopInfKl, TheReaderCutsLongTextsAndToleratesABrokenFile) {
  {
    lite::Db db;
    alco::OpenDopInfKl(db);
    alco::TDopInf v;
    v[5] = QString(300, QLatin1Char('x'));
    alco::SaveDopInfKl(db, 7, v);
  }
  EXPECT_EQ(alco::LoadDopInfKl(7)[5].size(), 255);
  writeFile(alco::DopInfKlPath(), QByteArray("not a database at all, just text"));
  EXPECT_EQ(alco::LoadDopInfKl(7), alco::TDopInf{});
}

}  // namespace
}  // namespace lmw::test

namespace lmw::test {
namespace {

// The directory's "Доп.информация" opens the window on the selected client
// in the clients' and organisations' views only.
class DopInfKlButton : public KlientDirFile {
 protected:
  void SetUp() override {
    KlientDirFile::SetUp();
    registerStateSysWindows(shell::windowRegistry());
  }
  // Presses the button; act runs on the window it opens modally (none: false).
  bool press(TFormKlient& w, const std::function<void(TFormDopInfKl&)>& act) {
    bool opened = false;
    // Looks for the window until its modal run has begun: a loaded machine
    // may deliver the first tick before the window is up.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, &w, [&] {
      if (auto* f = qobject_cast<TFormDopInfKl*>(QApplication::activeModalWidget())) {
        poll.stop();
        opened = true;
        act(*f);
      }
    });
    poll.start();
    w.ButDopInfoClick();
    poll.stop();
    return opened;
  }
};

TEST_F(DopInfKlButton, TheSelectedClientsDetailsAreOpenedAndSaved) {
  TFormKlient w;
  w.setGrKod(101);
  w.SetVideoType(2);
  w.show();
  ASSERT_GE(w.StGVideo->rowCount(), 1);
  w.StGVideo->setCurrentCell(0, 1);
  const int32_t code = w.View().Rows[0].kl.kod();
  const QString name = w.View().Rows[0].kl.name();
  QString label;
  ASSERT_TRUE(press(w, [&](TFormDopInfKl& f) {
    label = f.LabInfo->text();
    f.LEdit[5]->setText(QStringLiteral("Менеджер Петров"));
    f.ButtonSave->click();
  }));
  EXPECT_EQ(label, QString::number(code) + ' ' + name);
  EXPECT_EQ(alco::LoadDopInfKl(code)[5], QStringLiteral("Менеджер Петров"));

  // The accounts' view has no extra details.
  w.SetVideoType(1);
  w.show();
  w.StGVideo->setCurrentCell(0, 1);
  EXPECT_FALSE(press(w, [](TFormDopInfKl& f) { f.ButtonExit->click(); }));
}

}  // namespace
}  // namespace lmw::test
