#include "docs/TrustPrint.h"

#include <QDate>

#include "base/Ean13.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "common/ReportFrame.h"
#include "common/Utilities.h"
#include "platform/sys/Clock.h"

namespace lmw {

namespace {

QString r(const QString& s, int w) { return s.rightJustified(w); }
QString d(TDateTime t) { return toQDate(t).toString(QStringLiteral("dd.MM.yyyy")); }
QString frame(int n) { return QLatin1Char('+') + QString(n - 2, QLatin1Char('-')) + QLatin1Char('+'); }
bool personMatches(const TTrustRec& t, int32_t code) { return code == -10 || t.KodDL() == code; }

QString row(const TTrustRec& t) {
  return r(QString::number(t.n()), 9) + r(d(t.dat()), 11) + r(QString::number(t.DocSum(), 'f', 2), 12) +
         r(QString::number(t.DocNom()), 8) + r(d(t.DocDat()), 11) + QLatin1Char(' ');
}

QString head(int lastWidth, bool withPerson) {
  QString h = r(QStringLiteral("№ довер."), 9) + r(QStringLiteral("Дата"), 11) + r(QStringLiteral("Сумма"), 12) +
              r(QStringLiteral("№ накл."), 8) + r(QStringLiteral("Дата накл."), 11) +
              r(QStringLiteral("Покупатель"), lastWidth);
  if (withPerson) h += r(QStringLiteral("Доверенное лицо"), 20);
  return h;
}

}  // namespace

QString TrustBarCode(int32_t n, int kind) {
  if (n < 0 || n > 99999999) return {};
  return GenBarCode13Int(n, kind);
}

QString BuildTrustRegister(const TTrustJournal& journal, const TrustListFilter& f) {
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
    if (t.dat() < f.DatB || !(t.dat() < f.DatE) || !personMatches(t, f.CodeDL)) continue;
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
  out.writeLine(head(30, true));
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
    if (overdueOnly && !(t.datE() < now)) continue;
    out.writeLine(row(t) + t.NamePlat().leftJustified(29, QLatin1Char(' '), true) + QLatin1Char(' ') + t.NameDL().left(19));
    if (table)
      table->push_back({QString::number(t.n()), d(t.dat()), FmtNumDash(12, 2, t.DocSum()), QString::number(t.DocNom()),
                        d(t.DocDat()), t.NamePlat(), t.NameDL()});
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
