// Personal discount offers over tests/reports/fixture/panels.json against
// the fixture's own reading; their journal in a showcase database of the
// embedded engine; the SMS through an HTTPS server of cpp-httplib with a
// throwaway certificate, which decodes what it was sent; the gateway's
// password read plain and sealed by the next save; the window from its
// menu row.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QUrlQuery>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "platform/HttpLoopback.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Clock.h"
#include "platform/sys/SecretBox.h"
#include "reports/dashboards/DashBoard5.h"
#include "reports/dashboards/PanelsFixture.h"
#include "reports/dashboards/ui/DashboardWindows.h"
#include "reports/dashboards/ui/FormDashBoard5.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenuTable.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {
namespace offers_test {

using namespace reports;

TEST(Offers, TheGridAgreesWithTheFixture) {
  test::PanelsEnv e;
  for (const QDate& d : {QDate(2024, 5, 15), QDate(2024, 5, 29), QDate(2024, 5, 2), QDate(2023, 1, 1)}) {
    TDashBoard5 p;
    p.D = d;
    p.CalcDiscounts();
    EXPECT_EQ(flatStoreLockDepth(), 0);
    const QJsonObject want = test::panelsOracle("dash5", test::panelDay(d.day(), d.month(), d.year()));
    test::expectRows(test::gridRows(p.Grid), test::gridRows(want["grid"].toArray()));
  }
}

TEST(Offers, TheSelectionAndItsOffers) {
  test::PanelsEnv e;
  TDashBoard5 p;
  p.D = QDate(2024, 5, 15);
  p.CalcDiscounts();
  QStringList codes;
  for (const TRecDashB& k : p.SelList) codes << QString::number(k.CodeT);
  // Largest fall first (2004 before 2001 at the same fall: the sort's order);
  // 5000 exactly and no second period are out.
  EXPECT_EQ(codes, (QStringList{"2008", "2004", "2001", "2006", "2007"}));
  auto buyer = [&](int32_t code) {
    for (const TRecDashB& k : p.SelList)
      if (k.CodeT == code) return k;
    return TRecDashB();
  };
  // 285 = 3000 × 0.95 / 10; the offered goods' markup grew by half.
  EXPECT_EQ(buyer(2001).CodeDis, 701);
  EXPECT_DOUBLE_EQ(buyer(2001).CenDis, 285);
  EXPECT_EQ(buyer(2004).CodeDis, 0);  // no goods left after the filter
  // Equal best rates: the first in the list's text order (710 before 79).
  EXPECT_EQ(buyer(2006).CodeDis, 710);
  // The archive's invoice before the month counts, the one from the month not.
  EXPECT_DOUBLE_EQ(buyer(2008).SumSale1, 10000);
  EXPECT_EQ(buyer(2008).TelKl, QStringLiteral("89031112233"));
  // Five buyers offered from one walk over the goods rows.
  EXPECT_EQ(p.RowsLookedAt(), int64_t(p.ListRepT.size()));
}

TEST(Offers, ValidPhones) {
  struct Case {
    const char* phone;
    bool ok;
  } cases[] = {{"89161234567", true},  {"79161234567", false}, {"8916123456", false},
               {"8-916123456", false}, {"891612345678", false}, {"", false}};
  for (const Case& c : cases) EXPECT_EQ(TDashBoard5::IsValidPhone(QString::fromLatin1(c.phone)), c.ok) << c.phone;
}

TEST(Offers, TheMessageOfAnOffer) {
  TRecLogDiscount r;
  r.DatBegin = fromQDate(QDate(2024, 5, 16));
  r.DatEnd = fromQDate(QDate(2024, 5, 30));
  r.NameT = QStringLiteral("Чай");
  r.Cen = 1234.5;
  EXPECT_EQ(TDashBoard5::SmsText(QStringLiteral("Без меток"), r), QStringLiteral("Без меток"));
  EXPECT_EQ(TDashBoard5::SmsText(QStringLiteral("[Товар] [Цена]/[Цена] с [Дата] ☺"), r),
            QStringLiteral("Чай 1") + QChar(0xA0) + QStringLiteral("234.50/1") + QChar(0xA0) +
                QStringLiteral("234.50 с 16.05.24-30.05.24 ?"));
}

// ---- The journal in the showcase ----

struct JournalEnv {
  test::PanelsEnv e;
  sys::ScopedManualTime now{QDateTime(QDate(2024, 5, 15), QTime(9, 0))};
  test::DashShowcase vitr;
  TDashBoard5 p;
  JournalEnv() {
    p.D = QDate(2024, 5, 15);
    p.CalcDiscounts();
  }
  QStringList offers() const {
    return vitr.rows(QStringLiteral("SELECT DAT_BEGIN, DAT_END, CODE_KL, TEL_KL, CODE_T, NAME_T, CEN, FLAG_SEND "
                                    "FROM LOG_DISCOUNT ORDER BY CODE_KL, DAT_BEGIN"));
  }
};

TEST(OffersJournal, StoredForValidPhonesAndReaddedUnsent) {
  JournalEnv j;
  const TDashBoard5::Added a = j.p.AddSelectionToJournal();
  EXPECT_EQ(a.stored, 2);
  EXPECT_TRUE(a.failed.isEmpty());
  const QStringList want = {QStringLiteral("16.05.2024|30.05.2024|2001|89161234567|701|Чай & сахар = 1+1?|285|0"),
                            QStringLiteral("16.05.2024|30.05.2024|2008|89031112233|707|Мёд \"Лесной\" +|950|0")};
  EXPECT_EQ(j.offers(), want);
  j.vitr.exec(QStringLiteral("UPDATE LOG_DISCOUNT SET FLAG_SEND = 1"));
  j.p.AddSelectionToJournal();
  EXPECT_EQ(j.offers(), want);  // the same offers, their sent flag reset
  // The journal: offers ending today or later, by name; yesterday's is gone.
  j.vitr.exec(QStringLiteral("INSERT INTO LOG_DISCOUNT VALUES ('01.05.2024', '14.05.2024', 2004, '89160000000', 705, "
                             "'Вчера', 1, 0)"));
  j.vitr.exec(QStringLiteral("INSERT INTO LOG_DISCOUNT VALUES ('01.05.2024', '15.05.2024', 2006, '89160000001', 710, "
                             "'Сегодня', 2, 1)"));
  QString why;
  ASSERT_TRUE(j.p.LoadJournal(why)) << why.toStdString();
  const RepGrid g = j.p.JournalGrid();
  ASSERT_EQ(g.rows, 4);
  EXPECT_EQ(g.cell(3, 1), QStringLiteral("Архивный [2008]"));
  EXPECT_EQ(g.cell(3, 2), QStringLiteral("Равные [2006]"));
  EXPECT_EQ(g.cell(7, 2), QStringLiteral("отправлено"));
  EXPECT_EQ(g.cell(3, 3), QStringLiteral("Упавший [2001]"));
  EXPECT_EQ(g.cell(1, 3), QStringLiteral("16.05.24"));
  EXPECT_EQ(g.cell(5, 3), QStringLiteral("Чай & сахар = 1+1? [701]"));
  EXPECT_EQ(g.cell(6, 3), QStringLiteral("    285.00"));
}

// An offer the showcase refuses is reported by name, not as a success.
TEST(OffersJournal, AnOfferNotStoredIsReported) {
  JournalEnv j;
  j.vitr.exec(QStringLiteral("ALTER TABLE LOG_DISCOUNT ADD CONSTRAINT NO_2008 CHECK (CODE_KL <> 2008)"));
  TFormDashBoard5 w(nullptr, false);
  w.Rep.SelList = j.p.SelList;
  w.ButInsertAll->click();
  ASSERT_EQ(j.e.env.boxes.rec.journal.size(), 1);
  const QString text = j.e.env.boxes.rec.journal[0].text;
  EXPECT_FALSE(text.contains(QStringLiteral("Операция успешно завершена")));
  EXPECT_TRUE(text.contains(QStringLiteral("Архивный [2008]"))) << text.toStdString();
  EXPECT_EQ(j.offers().size(), 1);
}

// ---- The SMS ----

struct Gateway {
  QTemporaryDir dir;
  QString cert, key;
  QByteArray oldCa = qgetenv("SSL_CERT_FILE");
  Gateway() {
    cert = test::throwawayCert(dir.path(), key);
    qputenv("SSL_CERT_FILE", QFile::encodeName(cert));
  }
  ~Gateway() {
    if (oldCa.isEmpty()) qunsetenv("SSL_CERT_FILE");
    else qputenv("SSL_CERT_FILE", oldCa);
  }
};

QUrlQuery queryOf(const test::HttpSeen& s) {
  const QByteArray t = s.target;
  return QUrlQuery(QString::fromLatin1(t.mid(t.indexOf('?') + 1)));
}

QString value(const QUrlQuery& q, const char* key) {
  return q.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
}

TEST(OffersSms, EachValueArrivesWholeAndOkMarksTheOfferSent) {
  JournalEnv j;
  Gateway gw;
  test::LoopbackHttp srv({{200, "OK - 1 SMS, ID - 77"}}, gw.cert, gw.key);
  j.p.AddSelectionToJournal();
  TFormDashBoard5 w(nullptr, false);
  w.EdServer->setText(QStringLiteral("https://127.0.0.1:%1/sys/send.php").arg(srv.port()));
  w.EdUser->setText(QStringLiteral("shop&co=1"));
  w.EdPass->setText(QStringLiteral("p&s=w+rd?ё"));
  w.EdMes->setText(QStringLiteral("[Товар] за [Цена] с [Дата]&phones=80000000000"));
  w.ButRefMag->click();
  ASSERT_EQ(w.StGMag->rowCount(), 3);
  w.ButSendAll->click();
  const auto seen = srv.seen();
  ASSERT_EQ(seen.size(), 2);
  EXPECT_EQ(seen[0].method, QByteArray("GET"));
  EXPECT_EQ(seen[0].path, QByteArray("/sys/send.php"));
  // By name: "Архивный" first, then "Упавший".
  const QUrlQuery q0 = queryOf(seen[0]), q1 = queryOf(seen[1]);
  EXPECT_EQ(q1.queryItems().size(), 5) << seen[1].target.toStdString();
  EXPECT_EQ(value(q1, "login"), QStringLiteral("shop&co=1"));
  EXPECT_EQ(value(q1, "psw"), QStringLiteral("p&s=w+rd?ё"));
  EXPECT_EQ(value(q1, "phones"), QStringLiteral("89161234567"));
  EXPECT_EQ(value(q1, "charset"), QStringLiteral("utf-8"));
  EXPECT_EQ(value(q1, "mes"), QStringLiteral("Чай & сахар = 1+1? за 285.00 с 16.05.24-30.05.24&phones=80000000000"));
  EXPECT_EQ(value(q0, "phones"), QStringLiteral("89031112233"));
  EXPECT_EQ(j.offers().filter(QStringLiteral("|1")).size(), 2) << j.offers().join('\n').toStdString();
  EXPECT_EQ(w.StGMag->item(1, 7)->text(), QStringLiteral("отправлено"));
  // Neither the password nor the request's address in a box or the log.
  for (const auto& m : j.e.env.boxes.rec.journal) EXPECT_FALSE(m.text.contains(QStringLiteral("p&s"))) << m.text.toStdString();
  const QString log = globals().DirCommon + QStringLiteral("/infolog.txt");
  if (QFileInfo::exists(log)) {
    EXPECT_FALSE(cp::fromCp1251(test::readFile(log)).contains(QStringLiteral("psw")));
  }
}

TEST(OffersSms, ALowerCaseOkIsNoSuccess) {
  JournalEnv j;
  Gateway gw;
  test::LoopbackHttp srv({{200, "ok, but no: ERROR = 7 (password p4ss wrong)"}}, gw.cert, gw.key);
  j.p.AddSelectionToJournal();
  TFormDashBoard5 w(nullptr, false);
  w.EdServer->setText(QStringLiteral("https://127.0.0.1:%1/sys/send.php").arg(srv.port()));
  w.EdPass->setText(QStringLiteral("p4ss"));
  w.ButRefMag->click();
  w.ButSendAll->click();
  EXPECT_EQ(srv.seen().size(), 1);  // stops at the first failure
  ASSERT_EQ(j.e.env.boxes.rec.journal.size(), 2);
  EXPECT_EQ(j.e.env.boxes.rec.journal[0].text, QStringLiteral("ok, but no: ERROR = 7 (password *** wrong)"));
  EXPECT_EQ(j.e.env.boxes.rec.journal[1].text, QStringLiteral("Ошибка при отправке сообщений."));
  EXPECT_TRUE(j.offers().filter(QStringLiteral("|1")).isEmpty());
  // "игнорировать ошибки": every offer is tried.
  j.e.env.boxes.rec.clear();
  w.CBoxError->setChecked(true);
  w.ButSendAll->click();
  EXPECT_EQ(srv.seen().size(), 3);
  // One row sent by hand, whatever its phone.
  w.StGMag->setCurrentCell(2, 0);
  w.ButSendOne->click();
  EXPECT_EQ(srv.seen().size(), 4);
}

// A sent SMS whose mark the showcase refuses is reported, not passed over.
TEST(OffersSms, ASentMessageWhoseMarkIsNotStoredIsReported) {
  JournalEnv j;
  Gateway gw;
  test::LoopbackHttp srv({{200, "OK"}}, gw.cert, gw.key);
  j.p.AddSelectionToJournal();
  j.vitr.exec(QStringLiteral("ALTER TABLE LOG_DISCOUNT ADD CONSTRAINT UNSENT_2001 CHECK (CODE_KL <> 2001 OR FLAG_SEND = 0)"));
  TFormDashBoard5 w(nullptr, false);
  w.EdServer->setText(QStringLiteral("https://127.0.0.1:%1/sys/send.php").arg(srv.port()));
  w.ButRefMag->click();
  w.ButSendAll->click();
  EXPECT_EQ(srv.seen().size(), 2);
  ASSERT_EQ(j.e.env.boxes.rec.journal.size(), 1);
  EXPECT_EQ(j.e.env.boxes.rec.journal[0].text,
            QStringLiteral("SMS отправлено, но отметка об отправке не сохранена в журнале: Упавший [2001]"));
  EXPECT_EQ(j.offers().filter(QStringLiteral("|1")).size(), 1);  // 2008's mark stored
}

// A plain password of an older file reaches the gateway; the next save of
// the settings seals it.
TEST(OffersSms, APlainPasswordIsReadAndSealedByTheNextSave) {
  JournalEnv j;
  Gateway gw;
  test::LoopbackHttp srv({{200, "OK"}}, gw.cert, gw.key);
  const QString path = globals().DirCommon + QStringLiteral("/Global.ini");
  test::writeFile(path, cp::toCp1251(QStringLiteral("[SMS]\r\nMes=Скидка [Цена]\r\nServer=https://127.0.0.1:%1/sys/send.php\r\n"
                                                    "User=shop\r\nPass=plain-pw\r\n")
                                         .arg(srv.port())));
  ini::IniFile settings(path);
  TDashBoard5 p = j.p;
  p.Settings = &settings;
  p.LoadSettings();
  EXPECT_EQ(p.S.Pass, QStringLiteral("plain-pw"));
  p.AddSelectionToJournal();
  QString why;
  ASSERT_TRUE(p.LoadJournal(why));
  EXPECT_TRUE(p.SendSms(p.Journal[0]).sent);
  EXPECT_EQ(value(queryOf(srv.seen()[0]), "psw"), QStringLiteral("plain-pw"));
  p.SaveSettings();
  const QString text = cp::fromCp1251(test::readFile(path));
  EXPECT_FALSE(text.contains(QStringLiteral("plain-pw"))) << text.toStdString();
  settings.reload();
  EXPECT_TRUE(sys::SecretBox::isSealed(settings.readString(QStringLiteral("SMS"), QStringLiteral("Pass"), QString())));
  TDashBoard5 again;
  again.Settings = &settings;
  again.LoadSettings();
  EXPECT_EQ(again.S.Pass, QStringLiteral("plain-pw"));
  EXPECT_EQ(again.S.Mes, QStringLiteral("Скидка [Цена]"));
}

TEST(Offers, TheWindowFromItsMenuRow) {
  test::PanelsEnv e;
  registerDashboardWindows(shell::windowRegistry());
  const shell::MenuRow* row = shell::FindMenuRow(QStringLiteral("MenuDashBoard5"));
  ASSERT_TRUE(row);
  QWidget owner;
  QObject* o = shell::windowRegistry().create({QString::fromLatin1(row->cls), row->subsystem, QString(), &owner, {false}});
  auto* w = qobject_cast<TFormDashBoard5*>(o);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->EdPass->echoMode(), QLineEdit::Password);
  w->DTPSel->setDate(QDate(2024, 5, 15));
  w->ButRef->click();
  const QJsonObject want = test::panelsOracle("dash5", test::panelDay(15, 5, 2024));
  const auto rows = test::gridRows(want["grid"].toArray());
  ASSERT_EQ(w->SGRep->rowCount(), int(rows.size()));
  for (int r = 0; r < w->SGRep->rowCount(); ++r)
    for (int c = 0; c < 9; ++c) EXPECT_EQ(w->SGRep->item(r, c)->text(), rows[size_t(r)][c]) << r << " " << c;
  // The showcase off: the journal says so and stays empty.
  globals().VitrSQLMode = false;
  w->ButRefMag->click();
  EXPECT_EQ(w->StGMag->rowCount(), 1);
  ASSERT_EQ(e.env.boxes.rec.journal.size(), 1);
  EXPECT_TRUE(e.env.boxes.rec.journal[0].text.startsWith(QStringLiteral("Журнал рассылки не прочитан")));
  // SQL storage keeps no data folder to calculate from: message 300.
  globals().FlagSQL = true;
  w->ButRef->click();
  globals().FlagSQL = false;
  ASSERT_EQ(e.env.boxes.rec.journal.size(), 2);
  EXPECT_EQ(e.env.boxes.rec.journal[1].text, QStringLiteral("В данной версии программы операция не поддерживается !"));
  w->close();
}

}  // namespace offers_test
}  // namespace lmw
