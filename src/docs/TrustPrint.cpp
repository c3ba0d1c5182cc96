/*
 * Lays out letters of attorney as fixed-width text. TrustFormLines returns the full form of one
 * record as a list of text lines and bar codes in page order, for the caller to draw. The two
 * Build functions walk the journal, write the matching records to a text file in the temporary
 * directory with a count and a sum, and return its path. They share the helpers for rows, headings
 * and frames, so a column width changed in one helper must be changed in the others too.
 */
#include "docs/TrustPrint.h"

#include <QDate>

#include "base/Ean13.h"
#include "base/MoneyWords.h"
#include "docs/TrustedPersons.h"
#include "model/KlientLookup.h"
#include "store/RecordsClient.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "common/ReportFrame.h"
#include "common/Utilities.h"
#include "platform/sys/Clock.h"

namespace lmw {

namespace {

// Pads on the left but does not cut: a value longer than w pushes the rest of its row to the
// right.
QString r(const QString& s, int w) { return s.rightJustified(w); }
QString d(TDateTime t) { return toQDate(t).toString(QStringLiteral("dd.MM.yyyy")); }
// The width n includes both corners, so it must be at least 2: frame(81) has 79 dashes.
QString frame(int n) { return QLatin1Char('+') + QString(n - 2, QLatin1Char('-')) + QLatin1Char('+'); }
// The code -10 selects every person.
bool personMatches(const TTrustRec& t, int32_t code) { return code == -10 || t.KodDL() == code; }

// The columns take 9 + 11 + 12 + 8 + 11 characters and a space, 52 in all; callers fit the names
// into what their frame leaves.
QString row(const TTrustRec& t) {
  return r(QString::number(t.n()), 9) + r(d(t.dat()), 11) + r(QString::number(t.DocSum(), 'f', 2), 12) +
         r(QString::number(t.DocNom()), 8) + r(d(t.DocDat()), 11) + QLatin1Char(' ');
}

// The first five widths must stay equal to those in row, or the headings drift away from their
// columns.
QString head(int lastWidth, bool withPerson) {
  QString h = r(QStringLiteral("№ довер."), 9) + r(QStringLiteral("Дата"), 11) + r(QStringLiteral("Сумма"), 12) +
              r(QStringLiteral("№ накл."), 8) + r(QStringLiteral("Дата накл."), 11) +
              r(QStringLiteral("Покупатель"), lastWidth);
  if (withPerson) h += r(QStringLiteral("Доверенное лицо"), 20);
  return h;
}

}  // namespace

std::vector<TrustFormLine> TrustFormLines(const TTrustRec& t, const TTrustedPersons& persons) {
  // If no person in the list has the record's code, dl keeps its default values and the form is
  // still built with them.
  TRecDL dl;
  for (const TRecDL& p : persons.List)
    if (p.Code == t.KodDL()) {
      dl = p;
      break;
    }
  Pk org;
  // Both lookups raise the organisation code by 1, and the attributes by a further 100: code 0
  // asks for name 1 and attributes 101.
  AttrKS(t.OrgCode() + 1 + 100, org);
  const QString orgName = NameOrg(t.OrgCode() + 1);
  const QString frameLine(93, QLatin1Char('-'));
  // Zero-padded to twelve digits, so 123 prints as 000000000123, on the stub and in the form's
  // title alike.
  const QString num12 = QString::number(t.n()).rightJustified(12, QLatin1Char('0'));
  // Cut as well as padded to the 33 characters of its cell; the full name appears further down the
  // form.
  const QString person = (dl.DName + QLatin1Char(' ') + dl.Name).leftJustified(33, QLatin1Char(' '), true);
  std::vector<TrustFormLine> out;
  // Each element carries either text or a bar code, with the other part left empty. An empty text
  // makes a blank line.
  auto L = [&](const QString& s) { out.push_back({s, {}}); };
  auto B = [&](int kind) { out.push_back({{}, TrustBarCode(t.n(), kind)}); };
  // The stub above the cutting line and the form below it carry the same number, as bar codes of
  // kinds 1 and 2.
  B(1);
  L(frameLine);
  L(QStringLiteral("|Номер       | Дата     | Срок     | Должность и фамилия лица,       | Расписка в получении  |"));
  L(QStringLiteral("|доверенности| выдачи   | действия | которому выдана доверенность    | доверенности          |"));
  L(frameLine);
  L(QStringLiteral("|     1      |    2     |    3     |               4                 |         5             |"));
  L(frameLine);
  L(QStringLiteral("|") + num12 + QStringLiteral("| ") + d(t.dat()) + QStringLiteral(" | ") + d(t.datE()) +
    QStringLiteral(" |") + person + QStringLiteral("|                       |"));
  L(frameLine);
  L(QStringLiteral("|            Поставщик          | Номер и дата наряда(заменяющего | Номер,дата документа,подт|"));
  L(QStringLiteral("|                               | наряд документа) или извещения  | верждающего выполнение   |"));
  L(QStringLiteral("|                               |                                 | поручения                |"));
  L(frameLine);
  L(QStringLiteral("|               6               |              7                  |           8              |"));
  L(frameLine);
  L(QStringLiteral("|") + t.NamePlat().leftJustified(31, QLatin1Char(' '), true) + QStringLiteral("|") +
    QString::number(t.DocNom()).rightJustified(19, QLatin1Char('0')) + QStringLiteral(" от ") + d(t.DocDat()) +
    QStringLiteral("  |                          |"));
  // The label takes 8 characters, so 23 for the amount fill the 31 of the supplier's cell.
  L(QStringLiteral("|Сумма : ") + FmtNumDash(3, 2, t.DocSum()).leftJustified(23, QLatin1Char(' '), true) +
    QStringLiteral("|                                 |                          |"));
  L(frameLine);
  L(QStringLiteral("                                    линия отреза"));
  L(frameLine);
  L(QString());
  B(2);
  L(QStringLiteral("                                                            Типовая межотраслевая форма № М-2"));
  L(QStringLiteral("                               Утверждена постановлением Госкомстата России от 30.10.97 № 71а"));
  L(QStringLiteral("                                                                                  |   Коды  |"));
  L(QStringLiteral("                                                                                  -----------"));
  L(QStringLiteral("                                                                    Форма по ОКУД | 0315001 |"));
  // Cut and then padded to 8 characters, so the closing bar keeps its place for a short or empty
  // code.
  L(QString(74, QLatin1Char(' ')) + QStringLiteral("по ОКПО |") + org.OKPO().left(8).leftJustified(8) + QStringLiteral(" |"));
  // The 12 spaces match the length of the label on the next line, so this text starts under the
  // organisation's name. The limit of 32 leaves 20 characters for the number itself.
  const QString inn = (QString(12, QLatin1Char(' ')) + org.inn()).left(32);
  L(QStringLiteral("Организация ") + orgName);
  // 32 characters and the 3 of the separator make 35, so the separator is not cut; the second
  // number then has at least 20 characters.
  L(((inn + QStringLiteral(" / ")).left(35) + org.kpp()).left(55));
  L((QString(12, QLatin1Char(' ')) + org.adress()).left(112));
  L(frameLine);
  L(QStringLiteral("                                 Доверенность № ") + num12);
  L(QStringLiteral("Дата выдачи ") + d(t.dat()));
  L(QStringLiteral("Доверенность действительна по ") + d(t.datE()));
  L(QString());
  // The same organisation is printed twice, as consumer and as payer; just the caption beneath
  // differs. The captions are plain char literals, hence the UTF-8 decoding.
  for (const char* caption : {"                                 (наименование потребителя и его адрес)",
                              "                                 (наименование плательщика и его адрес)"}) {
    L(orgName);
    L(((org.inn() + QStringLiteral(" / ")).left(23) + org.kpp()).left(43));
    L(org.adress());
    L(frameLine);
    L(QString::fromUtf8(caption));
  }
  L(QStringLiteral("Доверенность выдана : ") + dl.DName + QLatin1Char(' ') + dl.Name);
  L(QStringLiteral("Паспорт : ") + dl.Pas1);
  L(QStringLiteral("выдан  ") + dl.Pas2);
  L(QStringLiteral("дата выдачи ") + dl.Pas3);
  // The opening words take 16 of the 46 characters, which leaves 30 for the name.
  L((QStringLiteral("на получение от ") + t.NamePlat()).left(46));
  L(QStringLiteral("материальных ценностей по ") + QString::number(t.DocNom()).rightJustified(10, QLatin1Char('0')) +
    QStringLiteral(" от ") + d(t.DocDat()));
  L(QStringLiteral("                  ПЕРЕЧЕНЬ ТОВАРНО-МАТЕРИАЛЬНЫХ ЦЕННОСТЕЙ, ПОДЛЕЖАЩИХ ПОЛУЧЕНИЮ"));
  L(frameLine);
  L(QStringLiteral("| № |   Наименование  |Ед.изм.|                   Количество (прописью)                     |"));
  L(QStringLiteral("|п/п|                 |       |                                                             |"));
  L(frameLine);
  // The list of valuables has one fixed item, money: its sum stands here in figures and on the
  // next line in words, cut to 61 characters.
  L(QStringLiteral("| 1 |Денежные средства|   1   |") + QString::number(t.DocSum(), 'f', 2).rightJustified(7));
  L(QStringLiteral("|   |                 |       |") + SumToWords(t.DocSum()).leftJustified(61, QLatin1Char(' '), true) +
    QStringLiteral("|"));
  L(frameLine);
  L(QString());
  L(QStringLiteral("Подпись лица, получившего доверенность ____________________________ удостоверяем"));
  L(QString());
  L(QStringLiteral("Руководитель предприятия ______________ /"));
  L(QString());
  L(QStringLiteral("         М.П."));
  L(QString());
  L(QStringLiteral("Главный бухгалтер _____________________ /"));
  L(QString());
  return out;
}

// Covers numbers of up to eight digits; a negative or longer one gives an empty string, and the
// form then has an empty element in that place.
QString TrustBarCode(int32_t n, int kind) {
  if (n < 0 || n > 99999999) return {};
  return GenBarCode13Int(n, kind);
}

QString BuildTrustRegister(const TTrustJournal& journal, const TrustListFilter& f) {
  // The name is fixed, so every call writes to the same path; use the file before building the
  // next register.
  const QString path = globals().DirTemp + QStringLiteral("/ltrust.txt");
  TextReportFile out;
  out.assign(path);
  out.rewrite();
  out.writeLine(LogStampOperator(0));
  out.writeLine(QStringLiteral(" Реестр доверенностей выданных ") + f.PersonText);
  out.writeLine(QStringLiteral(" с ") + d(f.DatB) + QStringLiteral(" по ") + d(f.DatE) + QStringLiteral("."));
  out.writeLine();
  out.writeLine(frame(81));
  out.writeLine(head(20, false));
  out.writeLine(frame(81));
  int count = 0;
  double sum = 0;
  for (const TTrustElem& e : journal.Items) {
    const TTrustRec& t = e.bl;
    // The start of the period is included and its end is not: a record dated exactly DatE is left
    // out.
    if (t.dat() < f.DatB || !(t.dat() < f.DatE) || !personMatches(t, f.CodeDL)) continue;
    // The 52 characters of row and 29 of the name make the 81 of the frame.
    out.writeLine(row(t) + t.NamePlat().left(29));
    ++count;
    sum += t.DocSum();
  }
  out.writeLine(frame(81));
  out.writeLine();
  out.writeLine(QStringLiteral("   Всего доверенностей ") + QString::number(count) + QStringLiteral(" на сумму ") +
                r(QString::number(sum, 'f', 2), 4) + QStringLiteral(" получил ________________________"));
  out.writeLine();
  out.close();
  return path;
}

// Lists the records with status 0, optionally just the overdue ones. The table may be null;
// otherwise it receives the same records as the file.
QString BuildTrustControl(const TTrustJournal& journal, int32_t codeDL, const QString& personText, bool overdueOnly,
                          std::vector<QStringList>* table) {
  const QString path = globals().DirTemp + QStringLiteral("/ctrust.txt");
  // Read once before the loop, so all records are compared with the same moment.
  const TDateTime now = fromQDateTime(sys::clock().now());
  TextReportFile out;
  out.assign(path);
  out.rewrite();
  out.writeLine(LogStampOperator(0));
  out.writeLine((overdueOnly ? QStringLiteral(" Список выданных и просроченных доверенностей ")
                             : QStringLiteral(" Список выданных доверенностей  ")) +
                personText);
  out.writeLine();
  out.writeLine(frame(101));
  out.writeLine(head(30, true));
  out.writeLine(frame(101));
  if (table) {
    // Old contents are dropped and the headings become row 0, so records start at row 1 and an
    // empty list still leaves one row.
    table->clear();
    table->push_back({QStringLiteral("№ довер."), QStringLiteral("Дата"), QStringLiteral("Сумма"), QStringLiteral("№ накл."),
                      QStringLiteral("Дата накл."), QStringLiteral("Покупатель"), QStringLiteral("Доверенное лицо")});
  }
  int count = 0;
  double sum = 0;
  for (const TTrustElem& e : journal.Items) {
    const TTrustRec& t = e.bl;
    if (t.Status() != 0 || !personMatches(t, codeDL)) continue;
    if (overdueOnly && !(t.datE() < now)) continue;
    // 52 characters, 29 for the buyer, a space and 19 for the person make the 101 of the frame.
    out.writeLine(row(t) + t.NamePlat().leftJustified(29, QLatin1Char(' '), true) + QLatin1Char(' ') + t.NameDL().left(19));
    // The table takes the names in full, since its cells do not depend on the text file's widths.
    if (table)
      table->push_back({QString::number(t.n()), d(t.dat()), FmtNumDash(12, 2, t.DocSum()), QString::number(t.DocNom()),
                        d(t.DocDat()), t.NamePlat(), t.NameDL()});
    // Counted after the filters, so the totals below cover exactly the rows printed.
    ++count;
    sum += t.DocSum();
  }
  out.writeLine(frame(101));
  out.writeLine();
  out.writeLine(QStringLiteral("   Всего доверенностей ") + QString::number(count) + QStringLiteral(" на сумму ") +
                r(QString::number(sum, 'f', 2), 4));
  out.writeLine();
  out.close();
  return path;
}

}  // namespace lmw
