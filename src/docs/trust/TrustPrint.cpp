/*
 * Prints powers of attorney in three shapes: a fixed-width text form, an XML report template
 * filled by field name, and two text lists. TrustFormLines and TrustReportValue both take the
 * holder from the persons list by KodDL and the organisation from its card, while TrustReportXml
 * only lays out the page and names the fields that TrustReportValue answers. TrustBarCode makes
 * the codes for counterfoil and form that the journal's QuickSearch reads back. The two Build
 * functions filter the journal's loaded items, write a file in DirTemp and return its path,
 * replacing what an earlier call wrote there.
 */
#include "docs/trust/TrustPrint.h"

#include <QDate>

#include "base/Ean13.h"
#include "base/money/MoneyWords.h"
#include "docs/trust/TrustedPersons.h"
#include "model/clients/KlientLookup.h"
#include "store/records/RecordsClient.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "common/office/ReportFrame.h"
#include "common/Utilities.h"
#include "platform/sys/Clock.h"

namespace lmw {

namespace {

// Pads on the left but never cuts, so a value wider than its column pushes the rest of the line to
// the right.
QString trustPrintR(const QString& s, int w) { return s.rightJustified(w); }
QString trustPrintD(TDateTime t) { return toQDate(t).toString(QStringLiteral("dd.MM.yyyy")); }
// n is the full width with both corners: 81 gives 79 dashes between two plus signs.
QString frame(int n) { return QLatin1Char('+') + QString(n - 2, QLatin1Char('-')) + QLatin1Char('+'); }
// Code -10 stands for all persons; another code has to equal KodDL.
bool personMatches(const TTrustRec& t, int32_t code) { return code == -10 || t.KodDL() == code; }

// The columns take 9 + 11 + 12 + 8 + 11 characters and one space, 52 in all. Both lists count on
// this: 52 + 29 for the buyer fills the 81 of the register's frame, and 52 + 29 + 1 + 19 the 101
// of the control list's.
QString row(const TTrustRec& t) {
  return trustPrintR(QString::number(t.n()), 9) + trustPrintR(trustPrintD(t.dat()), 11) + trustPrintR(QString::number(t.DocSum(), 'f', 2), 12) +
         trustPrintR(QString::number(t.DocNom()), 8) + trustPrintR(trustPrintD(t.DocDat()), 11) + QLatin1Char(' ');
}

QString trustPrintHead(int lastWidth, bool withPerson) {
  QString h = trustPrintR(QStringLiteral("№ довер."), 9) + trustPrintR(QStringLiteral("Дата"), 11) + trustPrintR(QStringLiteral("Сумма"), 12) +
              trustPrintR(QStringLiteral("№ накл."), 8) + trustPrintR(QStringLiteral("Дата накл."), 11) +
              trustPrintR(QStringLiteral("Покупатель"), lastWidth);
  // The person column brings the control list's heading to the width of its frame: 51 for the
  // first five columns, 30 for the buyer and 20 here make 101.
  if (withPerson) h += trustPrintR(QStringLiteral("Доверенное лицо"), 20);
  return h;
}

}  // namespace

// Lays out the counterfoil first, then the tear line, then the form itself. Each entry is made
// either for text or for a barcode, and the sequence of calls is the sequence of lines.
std::vector<TrustFormLine> TrustFormLines(const TTrustRec& t, const TTrustedPersons& persons) {
  // A KodDL missing from the list leaves dl as constructed, so the form is still laid out, without
  // that person's details.
  TRecDL dl;
  for (const TRecDL& p : persons.List)
    if (p.Code == t.KodDL()) {
      dl = p;
      break;
    }
  const Pk org = DocOrgCard(t.OrgCode());
  const QString orgName = DocOrgName(t.OrgCode());
  const QString frameLine(93, QLatin1Char('-'));
  const QString num12 = QString::number(t.n()).rightJustified(12, QLatin1Char('0'));
  // The third argument makes leftJustified cut as well as pad, so a long post and name cannot push
  // past the 33 characters of column 4.
  const QString person = (dl.DName + QLatin1Char(' ') + dl.Name).leftJustified(33, QLatin1Char(' '), true);
  std::vector<TrustFormLine> out;
  auto L = [&](const QString& s) { out.push_back({s, {}}); };
  // The kind tells which half a scanned code belongs to: QuickSearch answers 1 with status 2 and 2
  // with status 1, so swapping the two calls would set the wrong status on a scan. A number that
  // TrustBarCode refuses gives an entry with neither text nor code.
  auto B = [&](int kind) { out.push_back({{}, TrustBarCode(t.n(), kind)}); };
  B(1);
  L(frameLine);
  L(QStringLiteral("|Номер       | Дата     | Срок     | Должность и фамилия лица,       | Расписка в получении  |"));
  L(QStringLiteral("|доверенности| выдачи   | действия | которому выдана доверенность    | доверенности          |"));
  L(frameLine);
  L(QStringLiteral("|     1      |    2     |    3     |               4                 |         5             |"));
  L(frameLine);
  L(QStringLiteral("|") + num12 + QStringLiteral("| ") + trustPrintD(t.dat()) + QStringLiteral(" | ") + trustPrintD(t.datE()) +
    QStringLiteral(" |") + person + QStringLiteral("|                       |"));
  L(frameLine);
  L(QStringLiteral("|            Поставщик          | Номер и дата наряда(заменяющего | Номер,дата документа,подт|"));
  L(QStringLiteral("|                               | наряд документа) или извещения  | верждающего выполнение   |"));
  L(QStringLiteral("|                               |                                 | поручения                |"));
  L(frameLine);
  L(QStringLiteral("|               6               |              7                  |           8              |"));
  L(frameLine);
  L(QStringLiteral("|") + t.NamePlat().leftJustified(31, QLatin1Char(' '), true) + QStringLiteral("|") +
    QString::number(t.DocNom()).rightJustified(19, QLatin1Char('0')) + QStringLiteral(" от ") + trustPrintD(t.DocDat()) +
    QStringLiteral("  |                          |"));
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
  L(QString(74, QLatin1Char(' ')) + QStringLiteral("по ОКПО |") + org.OKPO().left(8).leftJustified(8) + QStringLiteral(" |"));
  const QString inn = (QString(12, QLatin1Char(' ')) + org.inn()).left(32);
  L(QStringLiteral("Организация ") + orgName);
  // The INN is indented by 12 spaces to stand under the name, which follows a caption of 12
  // characters. With its separator it is held to 35 characters, and the whole line to 55. A
  // 10-digit INN and a 9-digit KPP come to 12 + 10 + 3 + 9 = 34, so codes of that length are not
  // cut.
  L(((inn + QStringLiteral(" / ")).left(35) + org.kpp()).left(55));
  L((QString(12, QLatin1Char(' ')) + org.adress()).left(112));
  L(frameLine);
  L(QStringLiteral("                                 Доверенность № ") + num12);
  L(QStringLiteral("Дата выдачи ") + trustPrintD(t.dat()));
  L(QStringLiteral("Доверенность действительна по ") + trustPrintD(t.datE()));
  L(QString());
  // The same organisation is printed twice, first as consumer and then as payer; only the caption
  // under the block differs. The captions are narrow literals, so they have to pass through
  // fromUtf8.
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
  L((QStringLiteral("на получение от ") + t.NamePlat()).left(46));
  L(QStringLiteral("материальных ценностей по ") + QString::number(t.DocNom()).rightJustified(10, QLatin1Char('0')) +
    QStringLiteral(" от ") + trustPrintD(t.DocDat()));
  L(QStringLiteral("                  ПЕРЕЧЕНЬ ТОВАРНО-МАТЕРИАЛЬНЫХ ЦЕННОСТЕЙ, ПОДЛЕЖАЩИХ ПОЛУЧЕНИЮ"));
  L(frameLine);
  L(QStringLiteral("| № |   Наименование  |Ед.изм.|                   Количество (прописью)                     |"));
  L(QStringLiteral("|п/п|                 |       |                                                             |"));
  L(frameLine);
  L(QStringLiteral("| 1 |Денежные средства|   1   |") + QString::number(t.DocSum(), 'f', 2).rightJustified(7));
  // The sum in words gets 61 characters, the width of the quantity column; longer wording is cut
  // so that the closing bar stays in line.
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

// Returns the template alone, with no record data, so the result is the same on each call. The
// measures fit an A4 sheet in millimetres: 210 less margins of 14 on both sides leaves the 182
// that full-width memos use, and 297 less 15 and 15 leaves 267 for a band of 260.
QByteArray TrustReportXml() {
  struct M {
    double left, top, width, height;
    const char* text;
    int size;
    bool bold, frame;
  };
  // The upper table's widths, 22 + 20 + 20 + 40 + 22 + 22 + 18 + 18, make 182, so widening one
  // cell means moving those after it, in the heading and in the row beneath. Text goes into the
  // XML unescaped: an ampersand or a less-than sign would have to be written as an entity. A field
  // named in brackets needs a branch in TrustReportValue.
  const M memos[] = {
      {0, 12, 22, 14, "Номер\nдове-\nрен.", 7, false, true},
      {22, 12, 20, 14, "Дата\nвыдачи", 7, false, true},
      {42, 12, 20, 14, "Срок\nдей-\nствия", 7, false, true},
      {62, 12, 40, 14, "Должность и фамилия\nлица, которому выдана\nдоверенность", 7, false, true},
      {102, 12, 22, 14, "Расписка в\nполучении\nдоверенности", 7, false, true},
      {124, 12, 22, 14, "Поставщик", 7, false, true},
      {146, 12, 18, 14, "Номер и дата наряда\n(заменяющего наряда\nдок.) или извещения", 6, false, true},
      {164, 12, 18, 14, "Номер, дата документа,\nподтверждающего вы-\nполнение поручения", 6, false, true},
      {0, 26, 22, 12, "[DSet.\"n\"]", 8, false, true},
      {22, 26, 20, 12, "[DSet.\"dat\"]", 8, false, true},
      {42, 26, 20, 12, "[DSet.\"datE\"]", 8, false, true},
      {62, 26, 40, 12, "[DSet.\"DNameDL\"] [DSet.\"NameDL\"]", 8, false, true},
      {102, 26, 22, 12, "", 8, false, true},
      {124, 26, 22, 12, "[DSet.\"NamePlat\"]\nСумма [DSet.\"DocSum\"]", 7, false, true},
      {146, 26, 18, 12, "[DSet.\"DocNom\"] от [DSet.\"DocDat\"]", 7, false, true},
      {164, 26, 18, 12, "", 8, false, true},
      {0, 42, 182, 5, "ЛИНИЯ ОТРЕЗА", 8, false, false},
      {100, 50, 82, 5, "Типовая межотраслевая форма № М-2", 8, false, false},
      {100, 55, 82, 8, "Утверждена постановлением\nГоскомстата России от 30.10.97 г. № 71а", 7, false, false},
      {140, 64, 20, 5, "Форма по ОКУД", 7, false, false},
      {160, 64, 22, 5, "0315001", 8, false, true},
      {140, 69, 20, 5, "по ОКПО", 7, false, false},
      {160, 69, 22, 5, "[DSet.\"OKPO\"]", 8, false, true},
      {0, 76, 182, 5, "Организация [DSet.\"NameOrg\"]", 9, false, false},
      {0, 83, 182, 7, "ДОВЕРЕННОСТЬ № [DSet.\"n\"]", 12, true, false},
      {0, 91, 182, 5, "Дата выдачи [DSet.\"dat\"]", 9, true, false},
      {0, 97, 182, 5, "Доверенность действительна по [DSet.\"datE\"]", 9, false, false},
      {0, 104, 182, 5, "[DSet.\"NameOrg\"] ИНН/КПП [DSet.\"InnKppOrg\"] [DSet.\"AdresOrg\"]", 8, false, false},
      {0, 109, 182, 4, "наименование потребителя и его адрес", 6, false, false},
      {0, 114, 182, 5, "[DSet.\"NameOrg\"] ИНН/КПП [DSet.\"InnKppOrg\"] [DSet.\"AdresOrg\"]", 8, false, false},
      {0, 119, 182, 4, "наименование плательщика и его адрес", 6, false, false},
      {0, 125, 182, 5, "Доверенность выдана [DSet.\"DNameDL\"] [DSet.\"NameDL\"]", 9, false, false},
      {0, 130, 182, 4, "должность                    фамилия, имя, отчество", 6, false, false},
      {0, 135, 182, 5, "Паспорт: серия [DSet.\"Pas1DL\"]", 9, false, false},
      {0, 140, 182, 5, "Кем выдан [DSet.\"Pas2DL\"]", 9, false, false},
      {0, 145, 182, 5, "Дата выдачи [DSet.\"Pas3DL\"]", 9, false, false},
      {0, 151, 182, 5, "На получение от [DSet.\"NamePlat\"]", 9, false, false},
      {0, 156, 182, 4, "наименование поставщика", 6, false, false},
      {0, 161, 182, 5, "материальных ценностей по [DSet.\"DocNom\"] от [DSet.\"DocDat\"]", 9, false, false},
      {0, 166, 182, 4, "наименование, номер и дата документа", 6, false, false},
      {0, 173, 182, 5, "Перечень товарно-материальных ценностей, подлежащих получению", 9, true, false},
      {0, 179, 20, 10, "Номер по\nпорядку", 7, false, true},
      {20, 179, 40, 10, "Материальные\nценности", 7, false, true},
      {60, 179, 22, 10, "Единица измерения", 7, false, true},
      {82, 179, 100, 10, "Количество (прописью)", 7, false, true},
      {0, 189, 20, 5, "1", 7, false, true},
      {20, 189, 40, 5, "2", 7, false, true},
      {60, 189, 22, 5, "3", 7, false, true},
      {82, 189, 100, 5, "4", 7, false, true},
      {0, 194, 20, 8, "1", 8, false, true},
      {20, 194, 40, 8, "Денежные средства", 8, false, true},
      {60, 194, 22, 8, "1", 8, false, true},
      {82, 194, 100, 8, "[DSet.\"DocSum\"] ([DSet.\"DocSumSlovo\"])", 8, false, true},
      {0, 208, 182, 5, "Подпись лица получившего доверенность ______________________ удостоверяем", 9, false, false},
      {0, 218, 182, 5, "Руководитель ______________ ______________________", 9, false, false},
      {0, 222, 182, 4, "                  подпись         расшифровка подписи", 6, false, false},
      {0, 228, 182, 5, "М.П.", 9, false, false},
      {0, 234, 182, 5, "Главный бухгалтер ______________ ______________________", 9, false, false},
      {0, 238, 182, 4, "                       подпись         расшифровка подписи", 6, false, false},
  };
  // The barcodes stand in space the memos leave free: the first ends at 11, above the table that
  // starts at 12; the second runs from 48 to 59 and ends 40 from the left, while the memos beside
  // it start at 100.
  QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Report title=\"Доверенность\">\n"
                 "  <Page name=\"Page1\" width=\"210\" height=\"297\" left=\"14\" top=\"15\" right=\"14\" bottom=\"15\">\n"
                 "    <Band kind=\"MasterData\" name=\"Trust\" dataset=\"DSet\" height=\"260\" pagebreak=\"1\">\n"
                 "      <Barcode name=\"BarCode1\" left=\"0\" top=\"0\" width=\"40\" height=\"11\" type=\"EAN13\" "
                 "checksum=\"0\" text=\"1\">[DSet.\"BarCode1\"]</Barcode>\n"
                 "      <Barcode name=\"BarCode2\" left=\"0\" top=\"48\" width=\"40\" height=\"11\" type=\"EAN13\" "
                 "checksum=\"0\" text=\"1\">[DSet.\"BarCode2\"]</Barcode>\n";
  for (const M& m : memos) {
    // Each arg fills the lowest marker left, so the calls must follow the order %1 to %7. Bold and
    // frame bring their own leading space and vanish altogether when off. The memo's text is added
    // apart, so a percent sign in it cannot be taken for a marker.
    x += QStringLiteral("      <Memo left=\"%1\" top=\"%2\" width=\"%3\" height=\"%4\" font=\"Arial\" size=\"%5\"%6%7 wrap=\"1\">")
             .arg(m.left).arg(m.top).arg(m.width).arg(m.height).arg(m.size)
             .arg(m.bold ? QStringLiteral(" bold=\"1\"") : QString())
             .arg(m.frame ? QStringLiteral(" frame=\"15\"") : QString())
             .toUtf8();
    x += QString::fromUtf8(m.text).replace(QStringLiteral("\\n"), QStringLiteral("&#10;")).toUtf8();
    x += "</Memo>\n";
  }
  x += "    </Band>\n  </Page>\n</Report>\n";
  return x;
}

// Answers one field name per call, with dates, numbers and sums already formatted as text, and
// finds person and organisation anew each time. The comparison is case-sensitive, so names have to
// be spelt exactly as in the template.
QVariant TrustReportValue(const TTrustRec& t, const TTrustedPersons& persons, const QString& var) {
  TRecDL dl;
  for (const TRecDL& p : persons.List)
    if (p.Code == t.KodDL()) {
      dl = p;
      break;
    }
  const Pk org = DocOrgCard(t.OrgCode());
  if (var == QLatin1String("n")) return QString::number(t.n());
  if (var == QLatin1String("dat")) return trustPrintD(t.dat());
  if (var == QLatin1String("datB")) return trustPrintD(t.datB());
  if (var == QLatin1String("datE")) return trustPrintD(t.datE());
  if (var == QLatin1String("DocDat")) return trustPrintD(t.DocDat());
  if (var == QLatin1String("NamePlat")) return t.NamePlat();
  if (var == QLatin1String("DocSum")) return FmtNumDash(3, 2, t.DocSum());
  if (var == QLatin1String("DocSumSlovo")) return SumToWords(t.DocSum());
  if (var == QLatin1String("DocNom")) return QString::number(t.DocNom());
  if (var == QLatin1String("OrgName") || var == QLatin1String("NameOrg")) return DocOrgName(t.OrgCode());
  if (var == QLatin1String("InnKppOrg")) return ((org.inn() + QStringLiteral(" / ")).left(23) + org.kpp()).left(43);
  if (var == QLatin1String("AdresOrg")) return org.adress();
  if (var == QLatin1String("OKPO")) return org.OKPO().left(8);
  if (var == QLatin1String("NameDL")) return dl.Name;
  if (var == QLatin1String("DNameDL")) return dl.DName;
  if (var == QLatin1String("Pas1DL")) return dl.Pas1;
  if (var == QLatin1String("Pas2DL")) return dl.Pas2;
  if (var == QLatin1String("Pas3DL")) return dl.Pas3;
  if (var == QLatin1String("BarCode1")) return TrustBarCode(t.n(), 1);
  if (var == QLatin1String("BarCode2")) return TrustBarCode(t.n(), 2);
  // An invalid QVariant tells an unknown name from a known field that is merely empty.
  return QVariant();
}

// QuickSearch reads eight digits for the number, so 99999999 is the largest that can come back;
// 100000000 would need nine. Negative numbers, which mark deleted records in file mode, get an
// empty string too.
QString TrustBarCode(int32_t n, int kind) {
  if (n < 0 || n > 99999999) return {};
  return GenBarCode13Int(n, kind);
}

// Lists by date of issue and person, whatever the status, in the order of journal.Items. Nothing
// is loaded here, so the journal has to be loaded beforehand, and the count and sum cover the
// listed rows only.
QString BuildTrustRegister(const TTrustJournal& journal, const TrustListFilter& f) {
  const QString path = globals().DirTemp + QStringLiteral("/ltrust.txt");
  TextReportFile out;
  out.assign(path);
  out.rewrite();
  out.writeLine(LogStampOperator(0));
  out.writeLine(QStringLiteral(" Реестр доверенностей выданных ") + f.PersonText);
  out.writeLine(QStringLiteral(" с ") + trustPrintD(f.DatB) + QStringLiteral(" по ") + trustPrintD(f.DatE) + QStringLiteral("."));
  out.writeLine();
  out.writeLine(frame(81));
  out.writeLine(trustPrintHead(20, false));
  out.writeLine(frame(81));
  int count = 0;
  double sum = 0;
  for (const TTrustElem& e : journal.Items) {
    const TTrustRec& t = e.bl;
    if (t.dat() < f.DatB || !(t.dat() < f.DatE) || !personMatches(t, f.CodeDL)) continue;
    out.writeLine(row(t) + t.NamePlat().left(29));
    ++count;
    sum += t.DocSum();
  }
  out.writeLine(frame(81));
  out.writeLine();
  out.writeLine(QStringLiteral("   Всего доверенностей ") + QString::number(count) + QStringLiteral(" на сумму ") +
                trustPrintR(QString::number(sum, 'f', 2), 4) + QStringLiteral(" получил ________________________"));
  out.writeLine();
  out.close();
  return path;
}

// Lists the records still at status 0, unlike the register, which ignores status. The table, when
// given, gets the same records as the file under one heading row, so three listed records make
// four rows; what it held before is dropped.
QString BuildTrustControl(const TTrustJournal& journal, int32_t codeDL, const QString& personText, bool overdueOnly,
                          std::vector<QStringList>* table) {
  const QString path = globals().DirTemp + QStringLiteral("/ctrust.txt");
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
  out.writeLine(trustPrintHead(30, true));
  out.writeLine(frame(101));
  if (table) {
    table->clear();
    table->push_back({QStringLiteral("№ довер."), QStringLiteral("Дата"), QStringLiteral("Сумма"), QStringLiteral("№ накл."),
                      QStringLiteral("Дата накл."), QStringLiteral("Покупатель"), QStringLiteral("Доверенное лицо")});
  }
  int count = 0;
  double sum = 0;
  for (const TTrustElem& e : journal.Items) {
    const TTrustRec& t = e.bl;
    if (t.Status() != 0 || !personMatches(t, codeDL)) continue;
    // now carries the time of day, so a datE at midnight of 10 March is already overdue at 09:00
    // that day and the record is listed. TrustExportInPPC draws the line at the same day.
    if (overdueOnly && !(t.datE() < now)) continue;
    out.writeLine(row(t) + t.NamePlat().leftJustified(29, QLatin1Char(' '), true) + QLatin1Char(' ') + t.NameDL().left(19));
    if (table)
      table->push_back({QString::number(t.n()), trustPrintD(t.dat()), FmtNumDash(12, 2, t.DocSum()), QString::number(t.DocNom()),
                        trustPrintD(t.DocDat()), t.NamePlat(), t.NameDL()});
    ++count;
    sum += t.DocSum();
  }
  out.writeLine(frame(101));
  out.writeLine();
  out.writeLine(QStringLiteral("   Всего доверенностей ") + QString::number(count) + QStringLiteral(" на сумму ") +
                trustPrintR(QString::number(sum, 'f', 2), 4));
  out.writeLine();
  out.close();
  return path;
}

}  // namespace lmw
