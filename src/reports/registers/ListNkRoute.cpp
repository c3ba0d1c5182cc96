// The register's route sheets, the collection register and the
// distribution by cells.
#include <QFile>
#include <cmath>

#include "base/text/CodePage.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/money/MoneyWords.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "clients/KlientDir.h"
#include "common/office/ReportFrame.h"
#include "common/Utilities.h"
#include "platform/fs/FileOps.h"
#include "platform/sys/Clock.h"
#include "reports/registers/ListNk.h"
#include "reports/registers/RegisterFiles.h"

namespace lmw::reports {

using namespace regfiles;

namespace {

// Lays out the rows already held in StGRep as fixed-width text tables. Each Print method gives
// writePrint a name prefix and a body, and that body sends the heading, the frame lines, the
// column titles and one line per row through RepTextLine. The loops only read StGRep, so it has to
// be filled and put in order before a print starts. Small helpers turn values into cells of a set
// width; the title text, the row cells and the width W given to PrnFrameLine have to agree, so a
// column change touches all three.
QString whole(int w, double x) { return right(QString::number(RoundDig(0, x) + 0.0, 'f', 0), w); }
const QString listNkRouteBar = QStringLiteral("|");
const QString under20 = QString(20, QLatin1Char('_'));

// Ten characters is the date column's width in the tables that print a date.
QString date10(const TRecReport& r) { return right(DMYToStr(r.d, r.m, r.g), 10); }
// Both outcomes take three characters, the count through num(3, ...) and the word by its own
// length, so the box column keeps its width whether or not FlagControlBox is set.
QString listNkRouteBoxes(const TRecReport& r) { return r.FlagControlBox ? num(3, r.box_count) : QStringLiteral("нет"); }

// These two lines stand on the left and leave room on the right for the odometer readings, in the
// morning and at the warehouse. The pair below moves the signatures to the right and has no
// odometer fields.
const QString kDriver = QStringLiteral("     Водитель __________                   Показания спидометра (утро) ____________");
const QString kForwarder = QStringLiteral("     Экспедитор __________                                     (склад) ____________");
const QString kDriverR = QStringLiteral("                                                                 Водитель __________    ");
const QString kForwarderR = QStringLiteral("                                                                 Экспедитор __________  ");

}  // namespace

// Layouts headed by the period: stamp, title with the period, car heading,
// an empty line, the two signature lines and an empty line.
static void periodHead(const TListNk& nk, const QString& title, const QString& l1, const QString& l2) {
  // The stamp is made from the run's StartTime, not from the clock at the moment of printing.
  RepTextLine(LogStampOperator(nk.StartTime));
  RepTextLine(title + QStringLiteral(" с ") + shortDate(nk.datb) + QStringLiteral(" по ") + shortDate(nk.date) + QLatin1Char('.'));
  RepTextLine(QStringLiteral(" машина(экспедитор) ") + nk.C.CarText);
  RepTextLine();
  RepTextLine(l1);
  RepTextLine(l2);
  RepTextLine();
}

// The date picked on the form wins; without a valid one the sheet is for tomorrow by the system
// clock. Printed on 31 March with no date picked, it is headed 1 April.
static QString routeDate(const TListNk& nk) {
  const QDate d = nk.C.DTPic.isValid() ? nk.C.DTPic : sys::clock().now().date().addDays(1);
  return shortDate(fromQDate(d));
}

void TListNk::Print01() {
  writePrint(QStringLiteral("rpl-"), [&] {
    // 82 is everything but the client column: 25 characters up to and including the bar before it,
    // and 57 from the bar after it to the end (8, 8, 10, 15 and 10 wide cells with six bars).
    const int L = LNameWidth(), W = L + 82;
    periodHead(*this, QStringLiteral(" Маршрутный лист"), kDriver, kForwarder);
    PrnFrameLine(W);
    RepTextLine(QStringLiteral("|  N  | Номер|   Дата   |") + right(QStringLiteral("Клиент      "), L) +
         QStringLiteral("|Дн.номер|Кол.крб.|  Cумма   |     Чеки      |Примечание|"));
    PrnFrameLine(W);
    int N = 0;
    for (const TRecReport& r : StGRep) {
      // The day of the month and the row's day_n share one cell: day 7 with day_n 12 gives "7/12",
      // set to the right in 8 characters.
      const QString dn = QString::number(r.d) + QLatin1Char('/') + QString::number(r.day_n);
      RepTextLine(listNkRouteBar + num(5, ++N) + listNkRouteBar + num(6, r.n) + listNkRouteBar + date10(r) + listNkRouteBar + padCut(r.pst, L) + listNkRouteBar + right(dn, 8) + listNkRouteBar +
           num(8, r.box_count) + listNkRouteBar + money(10, r.sump) + listNkRouteBar + padCut(ParseCheques(r.Prim3).text, 15) + listNkRouteBar +
           QString(10, QLatin1Char('_')) + listNkRouteBar);
    }
    PrnFrameLine(W);
    RepTextLine();
    RepTextLine();
  });
}

// "маршрутный лист" and "маршрутный лист (3)": the buyer's address (or note)
// with the telephone, and two columns to fill in by hand.
void TListNk::Print02(bool notes) {
  writePrint(notes ? QStringLiteral("rpl05-") : QStringLiteral("rpl02-"), [&] {
    // The two layouts differ by one character because the invoice number takes 6 places with notes
    // and 7 without; the title and num() below make the same choice.
    const int L = LNameWidth(), W = L + (notes ? 99 : 100);
    periodHead(*this, QStringLiteral(" Маршрутный лист"), kDriver, kForwarder);
    PrnFrameLine(W);
    RepTextLine((notes ? QStringLiteral("|  N  |Номер |   Дата   |") : QStringLiteral("|  N  | Номер |   Дата   |")) +
         right(QStringLiteral("Клиент      "), L) +
         QStringLiteral("|           Адрес              | Отметка о прибытии |     Примечание     |"));
    PrnFrameLine(W);
    int N = 0;
    // The client's text is looked up by r.pk for each row and fitted to 30 characters, so a long
    // address or note loses its end. The two underscore cells are 20 wide, like their titles.
    for (const TRecReport& r : StGRep)
      RepTextLine(listNkRouteBar + num(5, ++N) + listNkRouteBar + num(notes ? 6 : 7, r.n) + listNkRouteBar + date10(r) + listNkRouteBar + padCut(r.pst, L) + listNkRouteBar +
           padCut(notes ? KlientDir().PrimAndTelKS(r.pk) : KlientDir().AdresAndTelKS(r.pk), 30) + listNkRouteBar + under20 +
           listNkRouteBar + under20 + listNkRouteBar);
    PrnFrameLine(W);
    RepTextLine();
    RepTextLine();
  });
}

// A blank form for cash: the rows carry only a running number and the client, while the date, each
// amount and the total are left as underscores to fill in by hand. No sum from StGRep is printed
// here.
void TListNk::Print03() {
  writePrint(QStringLiteral("rpl03-"), [&] {
    const int L = LNameWidth(), W = L + 29;
    RepTextLine(LogStampOperator(StartTime));
    RepTextLine(QStringLiteral(" Реестр прихода денег от экспедитора") + QStringLiteral(" с ") + shortDate(datb) +
         QStringLiteral(" по ") + shortDate(date) + QLatin1Char('.'));
    RepTextLine(QStringLiteral(" машина(экспедитор) ") + C.CarText);
    RepTextLine();
    RepTextLine(QStringLiteral("     Дата ________________"));
    RepTextLine();
    RepTextLine(QStringLiteral("     Экспедитор __________"));
    RepTextLine();
    PrnFrameLine(W);
    RepTextLine(QStringLiteral("|  N  |") + right(QStringLiteral("Клиент      "), L) + QStringLiteral("|       Сумма        |"));
    PrnFrameLine(W);
    int N = 0;
    for (const TRecReport& r : StGRep) RepTextLine(listNkRouteBar + num(5, ++N) + listNkRouteBar + padCut(r.pst, L) + listNkRouteBar + under20 + listNkRouteBar);
    PrnFrameLine(W);
    RepTextLine();
    RepTextLine();
    RepTextLine(QStringLiteral("     Итого ________________"));
    RepTextLine();
    RepTextLine();
  });
}

void TListNk::Print04(bool secondBox) {
  writePrint(QStringLiteral("rpl04-"), [&] {
    // The second box column adds 4 characters, three digits and a bar, which is the step from 108
    // to 112.
    const int L = LNameWidth(), W = L + (secondBox ? 112 : 108);
    RepTextLine(QStringLiteral(" Маршрутный лист на ") + routeDate(*this));
    RepTextLine(QStringLiteral(" машина(экспедитор) ") + C.CarText);
    RepTextLine();
    RepTextLine(kDriverR);
    RepTextLine(kForwarderR);
    RepTextLine();
    PrnFrameLine(W);
    RepTextLine(QStringLiteral("|  N  | Номер |   Дата   |") + right(QStringLiteral("Клиент      "), L) +
         QStringLiteral("|Старая машина |Крб|") + (secondBox ? QStringLiteral("Крб|") : QString()) +
         QStringLiteral("  Cумма   |          Чеки         |  Телефон ТП   |  Команда |"));
    PrnFrameLine(W);
    int N = 0, chCount = 0, boxTotal = 0;
    double chTotal = 0, sumTotal = 0;
    for (const TRecReport& r : StGRep) {
      // The cheques are parsed from the row's Prim3 text once, and the one result serves both the
      // cell in the row and the count and total under the table. The cell cuts the text at 23
      // characters, but the totals still include cheques that fall beyond the cut.
      const ChequeList ch = ParseCheques(r.Prim3);
      chCount += ch.count;
      chTotal += ch.total;
      // The total takes box_count from every row, also from those whose cell shows the word
      // instead of a number.
      boxTotal += r.box_count;
      sumTotal += r.sump;
      RepTextLine(listNkRouteBar + num(5, ++N) + listNkRouteBar + num(7, r.n) + listNkRouteBar + date10(r) + listNkRouteBar + padCut(r.pst, L) + listNkRouteBar +
           padCut(CarListName(r.ICar1), 14) + listNkRouteBar + listNkRouteBoxes(r) + listNkRouteBar +
           (secondBox ? num(3, static_cast<int>(std::lround(r.sum_box))) + listNkRouteBar : QString()) + money(10, r.sump) + listNkRouteBar +
           padCut(ch.text, 23) + listNkRouteBar + padCut(r.Tel, 15) + listNkRouteBar + padCut(r.Team, 10) + listNkRouteBar);
    }
    PrnFrameLine(W);
    // L + 42 is where the box column starts: 26 characters before the client, L for the client,
    // then a bar, the 14 wide car cell and another bar.
    RepTextLine(blanks(L + 42) + num(3, boxTotal) + QLatin1Char(' ') + blanks(3) + QLatin1Char(' ') + money(10, sumTotal));
    PrnFrameLine(W);
    RepTextLine();
    RepTextLine();
    // Adding 0.0 turns a negative zero into a plain one: a total of -0.001 rounds to minus zero
    // and would otherwise print as "-0.00".
    RepTextLine(QStringLiteral(" Всего чеков ") + QString::number(chCount) + QStringLiteral(" на сумму ") +
         QString::number(RoundDig(2, chTotal) + 0.0, 'f', 2) + QStringLiteral(" ."));
    RepTextLine(QStringLiteral(" ==") + SumToWordsRub(chTotal) + QStringLiteral(" =="));
    for (const char16_t* s :
         {u" Получил __________________ /___________________ /",
          u" Сдано чеков ______________________   Сдана сумма ______________________",
          u" Получено денег без чеков ______________________________________________ ",
          u" Сдано накладных ___________________________ ", u" Накладных на подписи ______________________ ",
          u" Принято накладных _________________________ /_____________________/ "}) {
      RepTextLine(QString::fromUtf16(s));
      RepTextLine();
    }
    // An optional text added to the end of the sheet. If the file is absent or can't be opened,
    // the sheet simply ends without it and no error is raised.
    const QString add = globals().DirCommon + QStringLiteral("/ml_add.txt");
    QFile f(add);
    if (fs::exists(add) && f.open(QIODevice::ReadOnly)) {
      // The file is read as Windows-1251. Line ends are brought to a bare \n first, or each line
      // but the last could keep a stray \r after the split.
      QString text = cp::fromCp1251(f.readAll());
      text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
      // One closing line end is dropped because split would make an extra empty line of it:
      // "a\nb\n" would give "a", "b" and "". Further blank lines at the end are kept.
      if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
      for (const QString& l : text.split(QLatin1Char('\n'))) RepTextLine(l);
    }
    RepTextLine();
    RepTextLine();
  });
}

// Rows are grouped only by comparing neighbours, so StGRep has to arrive with equal cell codes
// together; a code that comes back later gets a second heading. The running number does not
// restart: cells 5, 5, 7 give headings before rows 1 and 3, and the rows are numbered 1, 2, 3.
void TListNk::Print06() {
  writePrint(QStringLiteral("rpl06-"), [&] {
    const int L = LNameWidth(), W = L + 41;
    RepTextLine(QStringLiteral(" Раскладка по сотам на ") + routeDate(*this));
    RepTextLine(QStringLiteral(" машина(экспедитор) ") + C.CarText);
    RepTextLine();
    PrnFrameLine(W);
    RepTextLine(QStringLiteral("|  N  | Номер|   Дата   |") + right(QStringLiteral("Клиент      "), L) +
         QStringLiteral("|Крб|   Сота   |"));
    int N = 0;
    // Needed because prev starts at 0, which a row may also hold as its CellCode; without the flag
    // such a first row would get no heading.
    bool first = true;
    int32_t prev = 0;
    for (const TRecReport& r : StGRep) {
      if (first || r.CellCode != prev) {
        // This frame also closes the column titles above the first group, which is why none is
        // printed before the loop. With no rows, only the final frame follows the titles.
        PrnFrameLine(W);
        RepTextLine(QStringLiteral("|*****  Сота ") + QString::number(r.CellCode));
      }
      first = false;
      prev = r.CellCode;
      RepTextLine(listNkRouteBar + num(5, ++N) + listNkRouteBar + num(6, r.n) + listNkRouteBar + date10(r) + listNkRouteBar + padCut(r.pst, L) + listNkRouteBar + listNkRouteBoxes(r) + listNkRouteBar +
           num(10, r.CellCode) + listNkRouteBar);
    }
    PrnFrameLine(W);
    RepTextLine();
    RepTextLine();
  });
}

void TListNk::Print07() {
  // Nothing below names this object: it works by being alive, so it must be declared before
  // writePrint and last until the body is done.
  KlientCardsKept cards;  // each client's card read once for the run
  writePrint(QStringLiteral("rpl07-"), [&] {
    const int L = LNameWidth(), W = L + 99;
    periodHead(*this, QStringLiteral(" Маршрутный лист"), kDriver, kForwarder);
    PrnFrameLine(W);
    RepTextLine(QStringLiteral("|  N  |Номер |   Дата   |  Сумма   |") + right(QStringLiteral("Клиент      "), L) + listNkRouteBar +
         padCut(QStringLiteral("                         Адрес"), 61) + listNkRouteBar);
    PrnFrameLine(W);
    int N = 0;
    for (const TRecReport& r : StGRep)
      RepTextLine(listNkRouteBar + num(5, ++N) + listNkRouteBar + num(6, r.n) + listNkRouteBar + date10(r) + listNkRouteBar + money(10, r.sump) + listNkRouteBar + padCut(r.pst, L) +
           listNkRouteBar + padCut(KlientDir().AdresKS(r.pk), 61) + listNkRouteBar);
    PrnFrameLine(W);
    RepTextLine();
    RepTextLine();
  });
}

void TListNk::Print08() {
  writePrint(QStringLiteral("rpl08-"), [&] {
    // 84 is Print04's 108 without the cheque column, which takes 23 characters and a bar.
    const int L = LNameWidth(), W = L + 84;
    RepTextLine(QStringLiteral(" Маршрутный лист на ") + routeDate(*this));
    RepTextLine(QStringLiteral(" машина(экспедитор) ") + C.CarText);
    // The organization is named only when the list is limited to one.
    if (C.CBoxOrgOnly) RepTextLine(QStringLiteral(" организация ") + C.OrgOnlyText);
    RepTextLine();
    RepTextLine(kDriverR);
    RepTextLine(kForwarderR);
    RepTextLine();
    PrnFrameLine(W);
    RepTextLine(QStringLiteral("|  N  | Номер |   Дата   |") + right(QStringLiteral("Клиент      "), L) +
         QStringLiteral("|Направление   |Крб|  Cумма   |  Телефон ТП   |  Команда |"));
    PrnFrameLine(W);
    int N = 0;
    for (const TRecReport& r : StGRep)
      RepTextLine(listNkRouteBar + num(5, ++N) + listNkRouteBar + num(7, r.n) + listNkRouteBar + date10(r) + listNkRouteBar + padCut(r.pst, L) + listNkRouteBar +
           padCut(CarListName(r.ICar1), 14) + listNkRouteBar + listNkRouteBoxes(r) + listNkRouteBar + money(10, r.sump) + listNkRouteBar + padCut(r.Tel, 15) + listNkRouteBar +
           padCut(r.Team, 10) + listNkRouteBar);
    PrnFrameLine(W);
    RepTextLine();
    RepTextLine();
  });
}

// One layout for two prints: with bonus set, the name prefix, the heading and the signature lines
// change and two columns are added. The client column has a fixed width of 55 here, so LNameWidth
// is not used.
void TListNk::Print09(bool bonus) {
  writePrint(bonus ? QStringLiteral("rpl10-") : QStringLiteral("rpl09-"), [&] {
    // 92 covers the columns up to the client's closing bar; the bonus sum (12 and a bar) and the
    // extra information (30 and a bar) add 44, giving 136.
    const int W = bonus ? 136 : 92;
    if (bonus)
      periodHead(*this, QStringLiteral(" Маршрутный лист (бонусы)"),
                 QStringLiteral("     Водитель __________                   "),
                 QStringLiteral("     Экспедитор __________                 "));
    else
      periodHead(*this, QStringLiteral(" Маршрутный лист"), kDriver, kForwarder);
    PrnFrameLine(W);
    RepTextLine(QStringLiteral("|  N  |Номер |   Дата   |  Сумма   |") + right(QStringLiteral("Клиент          "), 55) + listNkRouteBar +
         (bonus ? QStringLiteral("Сумма бонуса| Доп.информация               |") : QString()));
    PrnFrameLine(W);
    int N = 0;
    double total = 0, bonusTotal = 0;
    for (const TRecReport& r : StGRep) {
      // Each sum is rounded before it is added, so the total matches the whole figures printed
      // above it: 10.4 and 10.4 show as 10 and 10 and total 20, where adding first would give 21.
      total += RoundDig(0, r.sump);
      bonusTotal += RoundDig(0, r.SumEvent);
      // The number cell is left blank on purpose of the layout: six spaces under its title. The
      // name is cut to 50 and followed by 5 spaces to fill the 55 wide column.
      RepTextLine(listNkRouteBar + num(5, ++N) + listNkRouteBar + blanks(6) + listNkRouteBar + date10(r) + listNkRouteBar + whole(10, r.sump) + listNkRouteBar +
           padCut(r.pst.left(50), 50) + blanks(5) + listNkRouteBar +
           (bonus ? whole(10, r.SumEvent) + blanks(2) + listNkRouteBar + padCut(r.InfoEvent.left(30), 30) + listNkRouteBar : QString()));
    }
    PrnFrameLine(W);
    // 23 spans the first three cells and the two bars between them (5 + 1 + 6 + 1 + 10), which
    // puts the total right under the sum column.
    RepTextLine(listNkRouteBar + right(QStringLiteral("Итого "), 23) + listNkRouteBar + whole(10, total) + listNkRouteBar + blanks(55) + listNkRouteBar +
         (bonus ? whole(10, bonusTotal) + blanks(2) + listNkRouteBar : QString()));
    PrnFrameLine(W);
  });
}

}  // namespace lmw::reports
