/*
 * Builds one semicolon-separated file for a run and can then mail it. writeSet first settles
 * run.datb and run.date, since the file name and the rows depend on them, then picks form1 or
 * form2 by run.RepCode. form1 streams a row per sale line as it is met, while form2 gathers
 * balances, movements and card data into a keyed map and writes at the end. The path goes into
 * run.written, which SendOmProdMail reads, so mailing has to follow writing on the same run.
 */
#include "exchange/makers/csv/OmProdSet.h"

#include <QDate>
#include <QFileInfo>
#include <cmath>
#include <map>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "clients/KlientDir.h"
#include "common/logs/MenuLog.h"
#include "exchange/makers/csv/DelimitedFile.h"
#include "exchange/makers/engine/MakerDocLines.h"
#include "exchange/makers/engine/MakerRepStorage.h"
#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/engine/StockDays.h"
#include "model/clients/KlientLookup.h"
#include "platform/fs/Path.h"
#include "platform/sys/Clock.h"
#include "shell/ParamRec.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"

namespace lmw::maker {

// Named apart: the unity build joins this file with the other sets.
namespace omprod_set {
namespace {

QString dayText(TDateTime t) { return toQDate(t).toString(QStringLiteral("dd.MM.yyyy")); }
// The window's number format: a comma for the decimal point.
QString num(double x, int dec) { return FmtNumPoint(1, dec, x).replace(QLatin1Char('.'), QLatin1Char(',')); }
QString quoted(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }
QString clean(const QString& s) { return CleanStrExport(s).trimmed(); }

DelimitedLayout layout(int form, const char* name) {
  DelimitedLayout s;
  s.stem = name;
  s.fixedName = true;
  s.separator = QLatin1Char(';');
  s.writerQuotes = true;
  const char* header =
      form == 1 ? "Distr_ID;Month_ID;TT_ID;TT;TT_Adr;TT_City;TT_INN;Sales_Channel;Signboard;SKU_ID;SKU;Quantity;"
                  "Amount;DDMMYY;TP_ID;TP_FIO;Rash_Num;Loc_ID;Loc_Name;Department;SV"
                : "Distr_ID;Date_Begin;Date_End;SKU_ID;SKU;Rest_Begin;In_QTY;Out_QTY;Rest_End;Loc_ID;Loc_Name;"
                  "Loc_City;CurPrice";
  s.header = QString::fromLatin1(header).split(QLatin1Char(';'));
  return s;
}

// A data line: every field followed by ";" (the header has none after its last).
void put(DelimitedFile& f, QStringList fields) {
  fields << QString();
  f.row(fields);
}

void form1(MakerRun& run, const QString& nom, DelimitedFile& f) {
  // Steps back to the first of the month: a start on the 17th adds 1 - 17 = -16 days.
  const QString month = dayText(fromQDate(toQDate(run.datb).addDays(1 - toQDate(run.datb).day())));
  TKlientDir& dir = KlientDir();
  makerRepStorage().ForEachSaleLine(run, QString(), [&](TDateTime T, int32_t n, int32_t kod, const Prihod_2& t) {
    if (!GroupPasses(run.GrSet, t.s())) return;
    const int32_t gr = GrupOfKl(kod);
    QString grName = dir.FullNameKS(gr).trimmed();
    if (grName.isEmpty()) grName = dir.NameKS(gr).trimmed();
    const Pk p = dir.AttrKSBuf(kod);
    // The field order has to follow the 21 columns of the form 1 header in layout(), with {}
    // holding the place of a blank column. Quantity and amount keep the line's sign, so -2 at 50
    // gives -100.
    put(f, {nom, month, QString::number(kod), quoted(clean(p.name())), quoted(clean(p.adress())), {},
            quoted(clean(p.inn())), {}, {}, quoted(TrimStrMode(t.name5(), 5)),
            quoted(TrimStrMode(CleanStrExport(t.name()), 5)), num(t.kol(), 0), num(t.kol() * t.czg(), 2), dayText(T),
            QString::number(gr), quoted(CleanStrExport(grName)), QString::number(n), QStringLiteral("0"),
            QStringLiteral("склад"), {}, {}});
  });
}

// Quantities of one goods code: ok is the opening stock, pk what came in, rk what went out. The
// closing stock is worked out on output, not kept.
struct Movement {
  QString name, name5;
  double ok = 0, pk = 0, rk = 0, price = 0;
};

void form2(MakerRun& run, const QString& nom, DelimitedFile& f) {
  TextKeyMap<Movement> rows;
  // Finds or makes the row of a code. The names come from whichever source meets the code first
  // and later calls leave them alone; a code seen only in movements still gets a row.
  auto rowOf = [&](double code, const QString& name, const QString& name5) -> Movement& {
    auto [it, created] = rows.add(QString::number(static_cast<int64_t>(std::trunc(code))), Movement{});
    if (created) {
      it->second.name = name;
      it->second.name5 = name5;
    }
    return it->second;
  };
  ForEachOpeningBalance(run.GrSet, -1, [&](const Baz& b, double q, double) {
    rowOf(b.model(), b.name(), b.name5()).ok += q;
  });
  makerRepStorage().ForEachStockLine(run, [&](TDateTime T, const Prihod_2& t, int sign) {
    if (!GroupPasses(run.GrSet, t.s())) return;
    Movement& m = rowOf(t.nn(), t.name(), t.name5());
    // Lines dated before the period are rolled into the opening stock with their sign: a balance
    // of 10, then 5 in and 3 out before run.datb, opens at 12. From run.datb on, the sign only
    // chooses the column.
    if (T < run.datb)
      m.ok += sign * t.kol();
    else if (sign > 0)
      m.pk += t.kol();
    else
      m.rk += t.kol();
  });
  // Runs after both gatherings because it only updates rows that exist. A code that gets no card
  // here keeps its gathered names and a price of 0.
  makerRepStorage().NewestCards([&](const QString& code, const Baz& b) {
    auto it = rows.find(code);
    if (it == rows.end()) return;
    it->second.name = b.name().left(120);
    it->second.name5 = b.name5().left(30);
    it->second.price = b.p_c();
  });
  // run.date is the day after the period, hence the - 1.
  const QString first = dayText(run.datb), last = dayText(run.date - 1);
  for (const auto& [code, m] : rows) {
    // Incoming and outgoing are tested apart, so 5 in and 5 out still make a row. Without movement
    // an opening of -5 is dropped, but -5 with 5 in is written and closes at 0.
    const bool still = std::fabs(m.pk) <= 0.001 && std::fabs(m.rk) <= 0.001;
    if (still && (m.ok < 0 || std::fabs(m.ok) <= 0.001)) continue;  // a shortage alone is not stock
    put(f, {nom, first, last, quoted(TrimStrMode(m.name5, 5)), quoted(TrimStrMode(CleanStrExport(m.name), 5)),
            num(m.ok, 0), num(m.pk, 0), num(m.rk, 0), num(m.ok + m.pk - m.rk, 0), QStringLiteral("0"),
            QStringLiteral("\"склад\""), {}, num(m.price, 2)});
  }
}

}  // namespace

void writeSet(MakerRun& run);

}  // namespace omprod_set

// Form 1 for number 12 in March gives S12M03N1.csv; form 2 in week 9 gives R12W09N1.csv. The week
// is the ISO one, so the first days of January can carry W52 or W53.
QString OmProdFileName(int form, const QString& nom, TDateTime datb) {
  const QDate d = toQDate(datb);
  if (form == 1) return QStringLiteral("S") + nom + QStringLiteral("M%1N1.csv").arg(d.month(), 2, 10, QLatin1Char('0'));
  return QStringLiteral("R") + nom + QStringLiteral("W%1N1.csv").arg(d.weekNumber(), 2, 10, QLatin1Char('0'));
}

MailContent OmProdMailContent(const QString& file, const QString& nom, const QDateTime& now, TDateTime datb,
                              TDateTime date) {
  const QString sd = globals().ShortDateFormat;
  const QString stem = QFileInfo(file).fileName();
  // Dropping four characters removes ".csv", so S12M03N1.csv gives the subject AUTOS12M03N1; the
  // name is expected to end that way.
  return {QStringLiteral("AUTO") + stem.left(stem.size() - 4),
          {QStringLiteral("Автоматическая отправка отчета"),
           QStringLiteral("Дата и время : ") + now.date().toString(sd) + QLatin1Char(' ') +
               now.time().toString(QStringLiteral("H:mm:ss")),
           nom, toQDate(datb).toString(sd) + QStringLiteral(" - ") + toQDate(date).toString(sd)}};
}

void SendOmProdMail(const MakerRun& run) {
  const QString to = run.settings.value("SendMail").trimmed();
  if (to.isEmpty() || run.written.isEmpty() || !QFileInfo::exists(run.written.first())) return;
  const QString file = run.written.first(), name = QFileInfo(file).fileName();
  const QString nom = run.settings.value("Nom").trimmed();
  try {
    const MailContent c = OmProdMailContent(file, nom, sys::clock().now(), run.datb, run.date);
    // Any outcome other than Sent is reported as a connection failure; automatic runs log it
    // without the message box.
    if (SendMailContent(to, c, {file}) == MailOutcome::Sent) {
      LogInfoLine(QStringLiteral("Отчет ") + name + QStringLiteral(" отправлен на ") + to);
      return;
    }
    const QString text = QStringLiteral("Ошибка соединения с почтовым сервером.");
    LogInfoLine(QStringLiteral("Отчет ") + name + QStringLiteral(" не отправлен: ") + text);
    if (!run.FlagAutoRep) ShowMessage({QStringLiteral("Сообщение."), text, MsgIcon::Warning});
  } catch (const std::exception& e) {
    // The run has written its file; a failed sending ends it normally.
    LogInfoLine(QStringLiteral("Отчет ") + name + QStringLiteral(" не отправлен: ") + QString::fromUtf8(e.what()));
  }
}

void WriteOmProdSet(MakerRun& run) { omprod_set::writeSet(run); }

void omprod_set::writeSet(MakerRun& run) {
  const TParamRec& p = CurParamRec();
  run.datb = EncodeDateSafe(p.db, p.mb, p.gb);
  run.date = ConditionsEndDate();
  // Any report code but 2 falls to form 1.
  const int form = run.RepCode == 2 ? 2 : 1;
  const QString nom = run.settings.value("Nom").trimmed();
  const QByteArray name = OmProdFileName(form, nom, run.datb).toLatin1();
  DelimitedFile f(run.ExpDir(), layout(form, name.constData()), QString(), run.datb, run.date);
  run.written << fs::resolveNoCase(f.path());
  if (run.progress) run.progress(0, 1, 1, 2);
  if (form == 1)
    form1(run, nom, f);
  else
    form2(run, nom, f);
  f.close();
}

}  // namespace lmw::maker
