// Sales control panel (1) over tests/reports/fixture/dash.json against the
// fixture's own reading (dash.py): the grid and the source-data file on
// several days (with and without the bonus reduction), the report files and
// the unattended mail of "DASHBOARD" received by a loopback server, the
// window from its menu row, the refusal in SQL storage.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QToolButton>
#include <QTimer>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "common/ui/windows/FormSendMail.h"
#include "platform/sys/SecretBox.h"
#include "reports/dashboards/DashBoard1.h"
#include "reports/dashboards/DashFixture.h"
#include "reports/dashboards/ui/DashboardWindows.h"
#include "reports/dashboards/ui/FormDashBoard.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenuTable.h"
#include "shell/start/StartJobs.h"
#include "shell/start/StartKeys.h"
#include "platform/SmtpLoopback.h"

namespace lmw {
namespace dash1_test {

using namespace reports;

// Members are built in order: env first, then the constructor body writes the store, and only then
// is the KlientDirectory made. d is a pointer for that reason; a plain member would be built
// before the store had been written.
struct Env {
  test::ReportEnv env;
  std::unique_ptr<test::KlientDirectory> d;
  Env() {
    test::writeDashStore();
    d = std::make_unique<test::KlientDirectory>();
  }
  // The body runs before d and env are torn down. namedLists() outlives a single test, so lists
  // filled here would otherwise carry over into the next one.
  ~Env() { namedLists() = NamedLists{}; }
};

// cond(29, 2, 2024, true) gives d = [29, 2, 2024], bonus = true and k = 8. The multiplier k goes
// to the oracle only: expectPanel doesn't pass it to the panel, so with the bonus on, the panel
// has to arrive at 8 by itself.
QJsonObject cond(int d, int m, int y, bool bonus) {
  return QJsonObject{{"d", QJsonArray{d, m, y}}, {"bonus", bonus}, {"k", 8}};
}

// Runs the panel and the oracle on the same conditions, then compares the grid and the source-data
// file. The file is read after RunRep because that call writes it. r may come from an earlier
// call, so rows left over from the previous day would show as a mismatch.
void expectPanel(TDashBoard1& r, const QJsonObject& c) {
  const QJsonArray d = c["d"].toArray();
  // The conditions hold the day first while QDate takes the year first, hence the reversed
  // indexes.
  r.D = QDate(d[2].toInt(), d[1].toInt(), d[0].toInt());
  r.O.FlagBonus = c["bonus"].toBool();
  r.RunRep();
  const QJsonObject want = test::dashOracle("panel", c);
  test::expectRows(test::gridRows(r.Grid), test::gridRows(want["grid"].toArray()));
  // The oracle passes the file's bytes as characters up to 0xFF, and toLatin1 turns each back into
  // its byte. The comparison is therefore byte for byte, line ends and code page included.
  EXPECT_EQ(test::readFile(TDashBoard1::SourcePath()).toStdString(), want["source"].toString().toLatin1().toStdString());
}

// One panel object goes through all four days, so RunRep must start afresh each time. The days
// include the leap day and 1 January, when the month and the year have only just begun.
TEST(DashBoard1, GridAndSourceFileAgainstTheFixtureOnSeveralDays) {
  Env e;
  TDashBoard1 r;
  for (const QJsonObject& c : {cond(29, 2, 2024, false), cond(10, 1, 2024, false), cond(15, 8, 2024, false),
                               cond(1, 1, 2024, false)}) {
    // Names the day in a failure message, since all four share the same checks.
    SCOPED_TRACE(QJsonDocument(c).toJson(QJsonDocument::Compact).toStdString());
    expectPanel(r, c);
  }
  // The total block is last, named "Итого"; the cluster without a code
  // ("(нет)") first; the last row is blank.
  ASSERT_GE(r.Grid.rows, 5);
  // cell takes the column first, then the row. The grid still holds the last day of the loop, 1
  // January 2024.
  EXPECT_EQ(r.Grid.cell(0, 1), QStringLiteral("(нет)"));
  // With the blank row at rows - 1, the total block fills rows - 4 to rows - 2 and its name stands
  // in the first of them. The check for at least 5 rows keeps this index above row 0.
  EXPECT_EQ(r.Grid.cell(0, r.Grid.rows - 4), QStringLiteral("Итого"));
}

// On 29.02.2024 the February of last year ends before 1 March 2023 (the
// archived invoice of 1 March is not counted); January 2024 is read from
// its quarter archive only, though its invoices are in the current files too.
TEST(DashBoard1, LeapDayAndAnArchivedQuarterCountOnce) {
  Env e;
  TDashBoard1 r;
  r.D = QDate(2024, 2, 29);
  r.RunRep();
  // value() gives a null pointer for a cluster that isn't in the list, so each record is asserted
  // before its sums are read.
  const TRecDashB* coffee = r.ListRepT.value(QStringLiteral("105"));
  ASSERT_TRUE(coffee);
  EXPECT_DOUBLE_EQ(coffee->SumSale3, 250);  // 28.02.2023 only, not 01.03.2023
  const TRecDashB* tea = r.ListRepT.value(QStringLiteral("101"));
  ASSERT_TRUE(tea);
  EXPECT_DOUBLE_EQ(tea->SumSale4, 300);  // 15.01.2024 once
  EXPECT_DOUBLE_EQ(tea->SumSale1, 800);
  // For 999 the year's sum must exceed the month's by exactly the January sales, 300 + 250 + 420 +
  // 30 = 1000. If January were read from the archive and from the current files as well, the gap
  // would be wider.
  EXPECT_DOUBLE_EQ(r.ListRep.value(QStringLiteral("999"))->SumSale4,
                   r.ListRep.value(QStringLiteral("999"))->SumSale2 + 300 + 250 + 420 + 30);
}

TEST(DashBoard1, TheBonusReductionTakesEightTimesTheShare) {
  Env e;
  // Has to stay alive while the panel runs, because the bonuses are read from the showcase during
  // RunRep.
  test::DashShowcase vitr;
  TDashBoard1 r;
  const QJsonObject c = cond(29, 2, 2024, true);
  expectPanel(r, c);
  // RunRep doesn't throw when bonuses can't be read but leaves the reason in BonusError. Checking
  // it tells a failed read from wrong arithmetic.
  EXPECT_TRUE(r.BonusError.isEmpty()) << r.BonusError.toStdString();
  // Invoice 2 of client 1002: bonus 100 of 1000, each line loses 0.1 x 8.
  const TRecDashB* juice = r.ListRepT.value(QStringLiteral("103"));
  ASSERT_TRUE(juice);
  // The share is 100 / 1000 = 0.1, and 0.1 x 8 = 0.8 of the line's amount: 1000 - 800 leaves 200.
  EXPECT_DOUBLE_EQ(juice->SumSale1, 200);
  // The same 800 comes off here, so 400 becomes -400. The result may fall below zero and is not
  // cut off there.
  EXPECT_DOUBLE_EQ(juice->SumNac1, 400 - 800);
  // Client 100's bonus row never reduces.
  EXPECT_DOUBLE_EQ(r.ListRepT.value(QStringLiteral("104"))->SumSale2, 300);
}

TEST(DashBoard1, ReportFilesAndTheCalcGrid) {
  Env e;
  TDashBoard1 r;
  // An unbuilt panel: the heading row and one row of empty cells.
  r.WriteReportFiles();
  // Each cell is followed by a semicolon, the last one too, so the nine columns of an empty row
  // give nine semicolons.
  EXPECT_EQ(cp::fromCp1251(test::readFile(TDashBoard1::CsvPath())),
            QStringLiteral("Наименование;;Сегодня;С начала месяца;Прошлый год;Динамика;С начала года;Прошлый "
                           "год;Динамика;\r\n;;;;;;;;;\r\n"));
  r.D = QDate(2024, 2, 29);
  r.RunRep();
  r.WriteReportFiles();
  const QJsonObject want = test::dashOracle("panel", cond(29, 2, 2024, false));
  EXPECT_EQ(test::readFile(TDashBoard1::CsvPath()).toStdString(), want["csv"].toString().toLatin1().toStdString());
  EXPECT_EQ(test::readFile(TDashBoard1::HtmlPath()).toStdString(), want["html"].toString().toLatin1().toStdString());
  const RepGrid calc = r.CalcGrid();
  // Starts at row 1 and column 1: the headings and the column of names are not held to the rule
  // about no-break spaces.
  for (int row = 1; row < calc.rows; ++row)
    for (int c = 1; c < calc.cols; ++c) EXPECT_FALSE(calc.cell(c, row).contains(QChar(0xA0)));
}

// The red cells of the page, as Python's html.parser finds them.
TEST(DashBoard1, TheHtmlPageColoursOnlyCellsBeginningWithAMinus) {
  RepGrid g;
  // resize takes rows first, unlike cell: this is two rows of three columns. The last two cells
  // stay empty on purpose and must come out uncoloured.
  g.resize(2, 3);
  g.cell(0, 0) = QStringLiteral(" -5.0 / 1.0");
  g.cell(1, 0) = QStringLiteral("5-");
  g.cell(2, 0) = QStringLiteral("a&b<c>");
  g.cell(0, 1) = QStringLiteral("-");
  test::ReportEnv env;
  const QString path = globals().DirTemp + QStringLiteral("/page.html");
  test::writeFile(path, TDashBoard1::HtmlOf(g));
  const QByteArray out = test::runTool(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), QStringLiteral(R"(
import sys
from html.parser import HTMLParser
class P(HTMLParser):
    inside = False; cells = []
    def handle_starttag(self, tag, attrs):
        if tag == "td": self.inside = True; self.cells.append([dict(attrs).get("bgcolor") == "#FF6347", ""])
    def handle_endtag(self, tag):
        if tag == "td": self.inside = False
    def handle_data(self, data):
        if self.inside: self.cells[-1][1] += data
p = P(); p.feed(open(sys.argv[1], encoding="cp1251").read())
print(";".join(("R" if r else "-") + t for r, t in p.cells))
)"), path});
  // Each cell prints as R (red) or - (plain), then its text. " -5.0 / 1.0" is red although a space
  // comes before the minus, and the space is kept. "5-" is plain, a lone "-" is red ("R-"), and
  // the two empty cells print as bare "-". The text a&b<c> returns whole only if it was escaped;
  // otherwise the parser would take <c> for a tag.
  EXPECT_EQ(QString::fromUtf8(out).trimmed(), QStringLiteral("R -5.0 / 1.0;-5-;-a&b<c>;R-;-;-"));
}

void mailAccount(int port) { test::useMailAccount(port); }

// A log that was never written reads as empty text, so a check that something is absent also
// passes when the job logged nothing.
QString infolog() {
  const QString path = globals().DirCommon + QStringLiteral("/infolog.txt");
  return QFileInfo::exists(path) ? cp::fromCp1251(test::readFile(path)) : QString();
}

void writeOptions(const QString& text) {
  test::writeFile(globals().DirCommon + QStringLiteral("/options.ini"), cp::toCp1251(text));
}

TEST(DashBoard1, TheStartKeyBuildsWritesAndMails) {
  Env e;
  test::LoopbackSmtp server(QStringLiteral("shop"), QStringLiteral("s3cret"));
  mailAccount(server.port());
  // The spaces around the address are deliberate: the recipient checked below must come out
  // trimmed. FlagDB=1 adds the source-data file as the third attachment.
  writeOptions(QStringLiteral("[DashBoard]\r\nMail= boss@firm.ru \r\nFlagBonus=0\r\nCenBonus=8\r\nFlagDB=1\r\n"));
  registerDashboardWindows(shell::windowRegistry());
  QWidget owner;
  const auto out = shell::RunStartJob(shell::ParseStartKeys({QStringLiteral("DASHBOARD")}), &owner);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->exitCode, 0) << out->log.join('\n').toStdString() << infolog().toStdString();
  ASSERT_EQ(server.messages().size(), 1);
  const QJsonObject m = server.messages()[0];
  // No date is given to the job. It takes the current one, which the test environment holds at
  // 15.03.2024 10:20:30, and the oracle is asked for the same day below.
  EXPECT_EQ(m["subject"].toString(), QStringLiteral("Панель управления продажами 15.03.2024 10:20:30"));
  EXPECT_EQ(m["body"].toString().trimmed().split(QRegularExpression(QStringLiteral("\r?\n"))),
            (QStringList{QStringLiteral("Панель управления продажами"), QStringLiteral("Дата и время : 15.03.2024 10:20:30")}));
  EXPECT_EQ(m["charset"].toString(), QStringLiteral("windows-1251"));
  EXPECT_EQ(m["rcpt"].toArray().first().toString(), QStringLiteral("boss@firm.ru"));
  QStringList names;
  for (const auto& a : m["attachments"].toArray()) names << a.toObject()["name"].toString();
  // Sorted because the order of the attachments in the letter is not part of the check.
  names.sort();
  EXPECT_EQ(names, (QStringList{QStringLiteral("Исходные данные.csv"), QStringLiteral("Отчет для отправки.csv"),
                                QStringLiteral("Отчет для отправки.html")}));
  // The files mailed are the day's panel.
  const QJsonObject want = test::dashOracle("panel", cond(15, 3, 2024, false));
  EXPECT_EQ(test::readFile(TDashBoard1::CsvPath()).toStdString(), want["csv"].toString().toLatin1().toStdString());
  // The CSV is compared as it lies on disk, the page as it was received, decoded from base64, so
  // damage on the way through the mail would show.
  for (const auto& a : m["attachments"].toArray()) {
    if (a.toObject()["name"].toString() == QStringLiteral("Отчет для отправки.html")) {
      EXPECT_EQ(QByteArray::fromBase64(a.toObject()["b64"].toString().toLatin1()).toStdString(),
                want["html"].toString().toLatin1().toStdString());
    }
  }
  EXPECT_FALSE(infolog().contains(QStringLiteral("s3cret")));
  // The job runs unattended, so it must not open a message box, which would wait for someone to
  // answer.
  EXPECT_TRUE(e.env.boxes.rec.journal.isEmpty());
}

TEST(DashBoard1, TheStartKeyWithoutTheSourceFileAndWithAFailedMail) {
  Env e;
  int port = 0;
  {
    test::LoopbackSmtp server(QStringLiteral("shop"), QStringLiteral("s3cret"));
    mailAccount(server.port());
    // Without the FlagDB key the source file stays out, so two attachments are expected instead of
    // three.
    writeOptions(QStringLiteral("[DashBoard]\r\nMail=boss@firm.ru\r\n"));
    registerDashboardWindows(shell::windowRegistry());
    QWidget owner;
    const auto out = shell::RunStartJob(shell::ParseStartKeys({QStringLiteral("DASHBOARD")}), &owner);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->exitCode, 0);
    ASSERT_EQ(server.messages().size(), 1);
    EXPECT_EQ(server.messages()[0]["attachments"].toArray().size(), 2);
    // Saved before the closing brace destroys the server; the second run then connects to a port
    // where nobody is listening.
    port = server.port();
  }
  // The server gone: the job logs it and fails, no box.
  mailAccount(port);
  QWidget owner;
  // The second run uses the options and the window registration left by the first; only the server
  // is different.
  const auto out = shell::RunStartJob(shell::ParseStartKeys({QStringLiteral("DASHBOARD")}), &owner);
  ASSERT_TRUE(out);
  EXPECT_NE(out->exitCode, 0);
  EXPECT_TRUE(infolog().contains(QStringLiteral("DASHBOARD: почта не отправлена"))) << infolog().toStdString();
  EXPECT_TRUE(e.env.boxes.rec.journal.isEmpty());
}

// The reduction asked for with the showcase off: the job says why and
// fails, nothing is mailed.
TEST(DashBoard1, TheStartKeyFailsWhenTheBonusesCannotBeRead) {
  Env e;
  test::LoopbackSmtp server(QStringLiteral("shop"), QStringLiteral("s3cret"));
  mailAccount(server.port());
  writeOptions(QStringLiteral("[DashBoard]\r\nMail=boss@firm.ru\r\nFlagBonus=1\r\n"));
  // Must follow Env and come before the job, which finds the showcase off when FlagBonus=1 makes
  // it ask for bonuses.
  globals().VitrSQLMode = false;
  registerDashboardWindows(shell::windowRegistry());
  QWidget owner;
  const auto out = shell::RunStartJob(shell::ParseStartKeys({QStringLiteral("DASHBOARD")}), &owner);
  ASSERT_TRUE(out);
  EXPECT_NE(out->exitCode, 0);
  // The bonus failure has to stop the job before the mail step, so that a panel without the
  // requested reduction is never sent.
  EXPECT_TRUE(server.messages().isEmpty());
  EXPECT_TRUE(infolog().contains(QStringLiteral("DASHBOARD: Бонусы не прочитаны"))) << infolog().toStdString();
  EXPECT_TRUE(e.env.boxes.rec.journal.isEmpty());
}

TEST(DashBoard1, TheWindowFromItsMenuRow) {
  Env e;
  registerDashboardWindows(shell::windowRegistry());
  const shell::MenuRow* row = shell::FindMenuRow(QStringLiteral("MenuDashBoard"));
  ASSERT_TRUE(row);
  QWidget owner;
  // The class name comes from the menu row, so the test also fails if the row and the registered
  // window drift apart. The cast below checks that the object made is really this window.
  QObject* o = shell::windowRegistry().create({QString::fromLatin1(row->cls), row->subsystem, QString(), &owner,
                                               {false}});
  auto* w = qobject_cast<TFormDashBoard*>(o);
  ASSERT_TRUE(w);
  w->DTPSel->setDate(QDate(2024, 2, 29));
  w->ButRef->click();
  const QJsonObject want = test::dashOracle("panel", cond(29, 2, 2024, false));
  const auto rows = test::gridRows(want["grid"].toArray());
  // An assertion, not an expectation: with a different row count the loop would index past the
  // oracle's rows.
  ASSERT_EQ(w->SGRep->rowCount(), int(rows.size()));
  for (int r = 0; r < w->SGRep->rowCount(); ++r)
    for (int c = 0; c < 9; ++c) EXPECT_EQ(w->SGRep->item(r, c)->text(), rows[size_t(r)][c]) << r << " " << c;
  // The settings go to options.ini when the window closes.
  w->EdMail->setText(QStringLiteral(" a@b.ru "));
  w->CBoxDB->setChecked(true);
  w->close();
  const QString ini = cp::fromCp1251(test::readFile(globals().DirCommon + QStringLiteral("/options.ini")));
  EXPECT_TRUE(ini.contains(QStringLiteral("Mail=a@b.ru"))) << ini.toStdString();
  EXPECT_TRUE(ini.contains(QStringLiteral("FlagDB=1")));
}

// The send button hands the mail window the two report files and, with
// "добавить исходные данные", the source file, the caption and the address;
// the grid's exports are read back by openpyxl and odfpy.
TEST(DashBoard1, TheSendButtonAndTheExports) {
  Env e;
  TFormDashBoard w(nullptr, false);
  w.DTPSel->setDate(QDate(2024, 2, 29));
  w.ButRef->click();
  w.EdMail->setText(QStringLiteral(" boss@firm.ru "));
  w.CBoxDB->setChecked(true);
  QStringList files;
  QString address;
  // Queued before the click because the send button opens a modal window and doesn't return until
  // it closes. The timer fires inside that window's event loop, copies what it was given and
  // rejects it, so nothing is mailed. If no such window opens, files stays empty and the
  // comparison below fails.
  QTimer::singleShot(0, [&] {
    if (auto* m = qobject_cast<TFormSendMail*>(QApplication::activeModalWidget())) {
      files = m->ListFiles;
      address = m->EdMail->text();
      m->reject();
    }
  });
  w.SButSend->click();
  files.sort();
  EXPECT_EQ(files, (QStringList{TDashBoard1::SourcePath(), TDashBoard1::CsvPath(), TDashBoard1::HtmlPath()}));
  EXPECT_EQ(address, QStringLiteral("boss@firm.ru"));
  EXPECT_TRUE(QFileInfo::exists(TDashBoard1::HtmlPath()));

  w.MenuExpotExcelClick();
  ASSERT_FALSE(w.LastExport.isEmpty());
  // openpyxl counts from 1, so cell(4, 6) is row 3, column 5 of the grid, the first "Динамика"
  // column.
  const QByteArray x = test::runTool(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), QStringLiteral(
      "import openpyxl,sys\nws=openpyxl.load_workbook(sys.argv[1]).active\n"
      "print(ws.cell(1,1).value, '|', ws.cell(2,1).value, '|', ws.cell(4,6).value)"), w.LastExport});
  EXPECT_EQ(QString::fromUtf8(x).trimmed(), QStringLiteral("Наименование | (нет) | -2.4 / 0.4 / -2.7"));
  w.MenuExpotCalcClick();
  ASSERT_FALSE(w.LastExport.isEmpty());
  // The Calc export takes the spaces out of the figures: "-2.4/0.4/-2.7" must be there and the
  // spaced form the Excel file keeps must not.
  const QByteArray o = test::runTool(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), QStringLiteral(
      "import sys\nfrom odf.opendocument import load\nfrom odf import table, teletype\n"
      "cells=[teletype.extractText(c) for c in load(sys.argv[1]).spreadsheet.getElementsByType(table.TableCell)]\n"
      "print('-2.4/0.4/-2.7' in cells, 'Наименование' in cells, '-2.4 / 0.4 / -2.7' in cells)"), w.LastExport});
  EXPECT_EQ(QString::fromUtf8(o).trimmed(), QStringLiteral("True True False"));
}

TEST(DashBoard1, InSqlStorageTheJobSaysWhyAndFails) {
  Env e;
  globals().FlagSQL = true;
  registerDashboardWindows(shell::windowRegistry());
  QWidget owner;
  const auto out = shell::RunStartJob(shell::ParseStartKeys({QStringLiteral("DASHBOARD")}), &owner);
  // Put back before the assertions, since a failed ASSERT leaves the test at once and the flag
  // would stay set for the tests after it.
  globals().FlagSQL = false;
  ASSERT_TRUE(out);
  EXPECT_NE(out->exitCode, 0);
  EXPECT_TRUE(infolog().contains(QStringLiteral("DASHBOARD: панель управления продажами (1) читает накладные")));
}

}  // namespace dash1_test
}  // namespace lmw
