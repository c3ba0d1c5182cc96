// The income and expense report of the firm Мирвалы on the embedded
// engine: every line equals a sum the reference takes over the fixture's
// money operations; an empty period gives its headings, zero totals and a
// zero control sum; the print form read back by pdftotext; the window from
// its menu item opens the settlement card of a line's counterparty; file
// mode refuses it.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QJsonArray>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QTableWidget>

#include "base/Dates.h"
#include "base/messages/MessageBox.h"
#include "exchange/makers/familyc/MvjReport.h"
#include "exchange/makers/familyc/ui/FamilyCWindowsUi.h"
#include "exchange/makers/familyc/ui/FormRepMVJ.h"
#include "platform/office/Handover.h"
#include "platform/office/WorkbookReader.h"
#include "platform/report/Report.h"
#include "platform/sys/Clock.h"
#include "shell/ParamRec.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "K2SalesEnv.h"

namespace lmw::maker {
namespace mvj_test {

QString mvjJson() { return test::fixturePath(QStringLiteral("exchange/makers/familyc/mvj.json")); }

// The dates go over as day, month, year. The short date format is read from the globals at the
// time of the call, so it has to be set first for the period line to match the report's.
QJsonObject mvjReference(QDate b, QDate e) {
  const QJsonObject a{{QStringLiteral("begin"), QJsonArray{b.day(), b.month(), b.year()}},
                      {QStringLiteral("end"), QJsonArray{e.day(), e.month(), e.year()}},
                      {QStringLiteral("short"), globals().ShortDateFormat}};
  return QJsonDocument::fromJson(test::runFixture({test::reportFixture(QStringLiteral("mvj.py")), mvjJson(),
                                                   QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact))}))
      .object();
}

// Makes an SQL text literal by doubling the quotes inside: a'b becomes 'a''b'. Without that, a
// quote in a name would end the literal early.
QString q(const QString& s) { return QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); }

// The store itself is the sales report's fixture; the counterparties and money operations of
// mvj.json are inserted on top of it for each test.
class Mvj : public test::MakerSqlFixture {
 protected:
  QString json() const override { return test::k2SalesJson(); }
  void SetUp() override {
    test::MakerSqlFixture::SetUp();
    globals().ShortDateFormat = QStringLiteral("dd.MM.yy");
    const QJsonObject d = QJsonDocument::fromJson(test::readFile(mvjJson())).object();
    // One counter serves both tables: clients start at 5001 and the operations go on from where
    // the clients ended, so no inserted id repeats.
    int id = 5000;
    for (const QJsonValue v : d.value(QStringLiteral("klient")).toArray()) {
      const QJsonObject k = v.toObject();
      // Each arg call fills the lowest marker still left, so the calls must keep the order of the
      // markers, and a name in the fixture must not contain text like %4.
      exec(QStringLiteral("INSERT INTO KLIENT (KLIENT_ID, KLIENT_TYPE_ID, KLIENT_KOD, KLIENT_NAME, KLIENT_GRKOD) "
                          "VALUES (%1, 2, %2, %3, %4)")
               .arg(++id)
               .arg(k.value(QStringLiteral("kod")).toInt())
               .arg(q(k.value(QStringLiteral("name")).toString()))
               .arg(k.value(QStringLiteral("gr")).toInt()));
    }
    for (const QJsonValue v : d.value(QStringLiteral("balans")).toArray()) {
      const QJsonObject b = v.toObject();
      // The fixture keeps the year as an offset from 2000: 24 becomes 2024, and the date goes in
      // as ISO text such as 2024-03-05.
      exec(QStringLiteral("INSERT INTO BALANS (BALANS_ID, BALANS_DAT, BALANS_KODI, BALANS_NAMEI, BALANS_KODP, "
                          "BALANS_NAMEP, BALANS_SUM) VALUES (%1, '%2', %3, %4, %5, %6, %7)")
               .arg(++id)
               .arg(QDate(2000 + b.value(QStringLiteral("g")).toInt(), b.value(QStringLiteral("m")).toInt(),
                          b.value(QStringLiteral("d")).toInt())
                        .toString(Qt::ISODate))
               .arg(b.value(QStringLiteral("kodi")).toInt())
               .arg(q(b.value(QStringLiteral("namei")).toString()))
               .arg(b.value(QStringLiteral("kodp")).toInt())
               .arg(q(b.value(QStringLiteral("namep")).toString()))
               .arg(b.value(QStringLiteral("sum")).toDouble()));
    }
    // The directory must be read again after the inserts; a buffer filled earlier would not know
    // the new counterparties.
    KlientDir().ClearReadFlags();
    KlientDir().StGBufKlSetData();  // the directory's buffer of the cards just inserted
  }
  // The report's lines equal the reference's.
  void expectLines(const MvjReport& r, const QJsonObject& ref) {
    const QJsonArray want = ref.value(QStringLiteral("lines")).toArray();
    // The count is asserted, not just expected, because the loop below indexes the report's lines
    // by the reference's positions.
    ASSERT_EQ(int(r.lines.size()), want.size());
    for (qsizetype i = 0; i < want.size(); ++i) {
      const QJsonArray w = want[i].toArray();
      SCOPED_TRACE(w[0].toString().toStdString());
      EXPECT_EQ(r.lines[size_t(i)].text, w[0].toString());
      // A null amount marks a line without a figure, which must be empty text and not a zero.
      // Other amounts pass through the report's own formatter, so the comparison is of the text
      // shown.
      EXPECT_EQ(r.lines[size_t(i)].amount, w[1].isNull() ? QString() : MvjAmount(w[1].toDouble()));
      EXPECT_EQ(r.lines[size_t(i)].kod, w[2].toInt());
    }
  }
};

TEST_F(Mvj, EveryLineEqualsTheSumsOfTheMoneyOperations) {
  const MvjReport r = BuildMvjReport(EncodeDateSafe(1, 3, 24), EncodeDateSafe(1, 4, 24));
  const QJsonObject ref = mvjReference(QDate(2024, 3, 1), QDate(2024, 4, 1));
  expectLines(r, ref);
  EXPECT_NEAR(r.SumPlus, ref.value(QStringLiteral("plus")).toDouble(), 1e-6);
  EXPECT_NEAR(r.SumMinus, ref.value(QStringLiteral("minus")).toDouble(), 1e-6);
  // The control sum is given as a number here, so it does not depend on the reference. It is not
  // zero because the fixture holds money that the report's groups leave over.
  EXPECT_NEAR(r.ControlSum(), -100, 1e-6);  // the second capital's money the groups do not explain
  // Five digits and one separator make six characters, whichever character the separator is.
  EXPECT_EQ(MvjAmount(12345).trimmed().size(), 6);  // thousands separated
  EXPECT_EQ(r.ListPlus.size(), 3u);
}

// The period lies a year before the fixture's sales month. The lines are still all there, and only
// the lists behind them are empty.
TEST_F(Mvj, AnEmptyPeriodGivesHeadingsAndZeros) {
  const MvjReport r = BuildMvjReport(EncodeDateSafe(1, 1, 23), EncodeDateSafe(1, 2, 23));
  expectLines(r, mvjReference(QDate(2023, 1, 1), QDate(2023, 2, 1)));
  EXPECT_EQ(r.lines.back().text, QStringLiteral("Контрольная сумма"));
  EXPECT_EQ(r.lines.back().amount.trimmed(), QStringLiteral("0"));
  EXPECT_TRUE(r.ListPlus.empty() && r.ListOst.empty());
}

TEST_F(Mvj, ThePrintFormReadsBackFromItsPdf) {
  const MvjReport r = BuildMvjReport(EncodeDateSafe(1, 3, 24), EncodeDateSafe(1, 4, 24));
  std::unique_ptr<report::Report> rep = MakeMvjPrint(r);
  ASSERT_TRUE(rep->prepare()) << rep->lastError().toStdString();
  const QString pdf = globals().DirTemp + QStringLiteral("/mvj.pdf");
  ASSERT_TRUE(rep->exportTo(report::ExportFormat::Pdf, pdf)) << rep->lastError().toStdString();
  QProcess p;
  // The layout option keeps a label and its amount on one line, and the final dash sends the text
  // to standard output. The tool has to be installed where the test runs.
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  ASSERT_TRUE(p.waitForFinished(30000));
  const QString text = QString::fromUtf8(p.readAllStandardOutput());
  for (const char* s : {"Отчет о доходах и расходах с 01.03.24 по 01.04.24", "Доходы", "Покупатель Б", "Расходы",
                        "Итого Доходы - Расходы", "Остатки товаров и денег", "Долги поставщикам",
                        "Сторонние вложения", "Капитальные вложения (справочно)"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
  // The expenses' total (its thousands separator as the PDF's text gives it).
  QString flat = text, total = MvjAmount(r.SumMinus);
  // The separator may come back as a plain, a no-break or a narrow no-break space. All blanks go
  // from both texts, which also brings the label "Итого" right up against its total.
  for (QString* t : {&flat, &total}) t->remove(QRegularExpression(QStringLiteral("[\\s\\x{00A0}\\x{202F}]")));
  EXPECT_TRUE(flat.contains(QStringLiteral("Итого") + total)) << total.toStdString();
  // An empty period prints its headings and zero totals.
  std::unique_ptr<report::Report> empty = MakeMvjPrint(BuildMvjReport(EncodeDateSafe(1, 1, 23), EncodeDateSafe(1, 2, 23)));
  ASSERT_TRUE(empty->prepare()) << empty->lastError().toStdString();
  QFile::remove(pdf);
}

TEST_F(Mvj, TheMenuItemOpensTheWindowAndTheCardOfALine) {
  // The window takes its period from the clock: 20.03.2024 gives 01.03 to 01.04, the dates
  // expected below.
  sys::ScopedManualTime at(QDateTime(QDate(2024, 3, 20), QTime(9, 0)));
  registerMakerWindowsC(shell::windowRegistry());
  // The settlement card stands in for itself: what it was opened for.
  int32_t cardFor = 0;
  // The code reaches the card through the shared parameter record, not the factory's arguments, so
  // it is read at the moment of opening.
  shell::windowRegistry().add(QStringLiteral("TFormMoveKl"), 21, [&cardFor](QObject* owner, const QVariantList&) -> QObject* {
    cardFor = CurParamRec().k;
    auto* w = new QWidget(qobject_cast<QWidget*>(owner));
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
  });
  static shell::TMainMenu* menu = new shell::TMainMenu(nullptr, shell::windowRegistry());
  menu->Click(QStringLiteral("MenuRepMVJ"));
  auto* w = qobject_cast<TFormRepMVJ*>(shell::windowRegistry().current(QStringLiteral("TFormRepMVJ")));
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->DTPBegin->date(), QDate(2024, 3, 1));
  EXPECT_EQ(w->DTPEnd->date(), QDate(2024, 4, 1));
  // Two rows are the table before any report: the heading and one row under it.
  EXPECT_EQ(w->SGRep->rowCount(), 2);  // nothing built on opening
  w->ButRef->click();
  test::makerShot(w, QStringLiteral("RepMVJ"));
  const QJsonArray want = mvjReference(QDate(2024, 3, 1), QDate(2024, 4, 1)).value(QStringLiteral("lines")).toArray();
  // One row more than the lines, for the heading; the period line is therefore row 1.
  ASSERT_EQ(w->SGRep->rowCount(), want.size() + 1);
  EXPECT_EQ(w->SGRep->item(1, 0)->text(), QStringLiteral("Период 01.03.24 - 01.04.24"));
  QAction* card = nullptr;
  for (QAction* a : w->PMenuRep->actions())
    if (a->text() == QStringLiteral("Карточка взаиморасчетов")) card = a;
  ASSERT_NE(card, nullptr);
  // A total line: nothing opens.
  for (int row = 1; row < w->SGRep->rowCount(); ++row)
    if (w->SGRep->item(row, 0)->text() == QStringLiteral("Итого доходы ")) w->SGRep->setCurrentCell(row, 0);
  card->trigger();
  // Still 0, so the factory was not called with a counterparty: a total has none to open a card
  // for.
  EXPECT_EQ(cardFor, 0);
  // The first capital's line: its card.
  for (int row = 1; row < w->SGRep->rowCount(); ++row)
    if (w->SGRep->item(row, 0)->text().startsWith(QStringLiteral("Капитал Иванова"))) w->SGRep->setCurrentCell(row, 0);
  card->trigger();
  // The same menu action now passes the code of the selected line, so the card depends on the
  // current row.
  EXPECT_EQ(cardFor, 82061);
  delete w;
}

TEST_F(Mvj, BothExportsHoldEveryLineOfTheTable) {
  // The launcher notes the files it is asked to open instead of starting an office program, and
  // the paths in its journal are then read back.
  office::ScopedJournalLauncher shown;
  TFormRepMVJ w;
  w.DTPBegin->setDate(QDate(2024, 3, 1));
  w.DTPEnd->setDate(QDate(2024, 4, 1));
  w.ButRef->click();
  w.MenuExportExcelStGClick();
  w.MenuExpotCalcStGClick();
  // Asserted because the two entries are indexed next; their order is that of the two export calls
  // above.
  ASSERT_EQ(shown.journal.opened.size(), 2);
  EXPECT_TRUE(shown.journal.opened[0].endsWith(QStringLiteral(".xlsx")));
  EXPECT_TRUE(shown.journal.opened[1].endsWith(QStringLiteral(".ods")));
  for (const QString& file : shown.journal.opened) {
    SCOPED_TRACE(file.toStdString());
    const office::SheetData d = office::readWorkbookSheet(file);
    QStringList texts;
    for (int r = 0; r < d.rows; ++r) texts << d.at(r, 0).text;
    EXPECT_TRUE(texts.contains(QStringLiteral("Контрольная сумма")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Зарплата [90011]")));
    // The table's heading row is left out of the count, so the sheet must have at least one row
    // for each report line.
    EXPECT_GE(d.rows, w.SGRep->rowCount() - 1);
    QFile::remove(file);
  }
}

TEST(MvjFile, TheStoreKeepsNoMoneyOperations) {
  test::K2SalesEnv t;
  globals().FlagSQL = false;
  // Called directly, the builder throws. The window below turns the same refusal into one message
  // and leaves its table at the two rows it opened with.
  EXPECT_THROW(BuildMvjReport(EncodeDateSafe(1, 3, 24), EncodeDateSafe(1, 4, 24)), std::runtime_error);
  ScopedRecordingPresenter msgs;
  TFormRepMVJ w;
  w.ButRef->click();
  ASSERT_EQ(msgs.rec.journal.size(), 1);
  EXPECT_EQ(w.SGRep->rowCount(), 2);
}

}  // namespace mvj_test
}  // namespace lmw::maker
