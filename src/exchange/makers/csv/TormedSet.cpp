/*
 * Writes the four files of one run, three with rows and one with a header alone, and mails them
 * together. writeSet holds the store lock for its whole scope, sets the period, opens the files
 * and runs the steps of Set. Stock comes from two passes over temporary stock files, one for each
 * end of the period, merged by goods code; movements come from the sale and receipt walks through
 * one row builder. Paths enter run.written after the files are closed, and SendTormedMail sends
 * nothing unless four are there.
 */
#include "exchange/makers/csv/TormedSet.h"

#include <QDate>
#include <QFileInfo>
#include <cmath>
#include <map>

#include "base/Dates.h"
#include "base/dates/FormatSettings.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "clients/KlientDir.h"
#include "common/logs/MenuLog.h"
#include "exchange/makers/csv/DelimitedFile.h"
#include "exchange/makers/engine/MakerRepStorage.h"
#include "exchange/makers/engine/MakerRun.h"
#include "platform/sys/Clock.h"
#include "platform/fs/Path.h"
#include "service/CBazaTemp.h"
#include "shell/ParamRec.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::maker {

// Named apart: the unity build joins this file with the other sets.
namespace tormed_set {
namespace {

DelimitedLayout layout(const char* name, const char* header) {
  DelimitedLayout s;
  s.stem = name;
  s.fixedName = true;
  s.header = QString::fromUtf8(header).split(QLatin1Char('\t'));
  return s;
}

QString num(double x, int dec) {
  TFormatSettings fs;
  fs.DecimalSeparator = QLatin1Char(',');
  return FmtNumSettings(1, dec, x, fs);
}
// Three decimals, halves away from zero.
QString qty(double x) { return num(std::round(std::fabs(x) * 1000.0) / 1000.0 * (x < 0 ? -1 : 1), 3); }
QString boxed(const QString& s) { return QLatin1Char('[') + s + QLatin1Char(']'); }
QString day(TDateTime t) { return toQDate(t).toString(globals().ShortDateFormat); }
QString code(double nn) { return QString::number(static_cast<int64_t>(std::trunc(nn))); }

// 1 marks the period's start and 2 its end; the sums add quantity times z_c() of the card the
// quantity came from.
struct StockRow {
  double Kol1 = 0, Kol2 = 0, Sum1 = 0, Sum2 = 0;
  QString Name, BarCode;
};

// The stock of every goods card over all its accounts as of a date text,
// through the temporary stock files.
void stockPass(const MakerRun& run, TDateTime at, bool end, std::map<QString, StockRow>& rows) {
  ForEachTempStockCard(run, at, [&](const Baz& b, double q) {
    // An empty card makes no row. Goods with stock at one end alone still get one, with 0 at the
    // other end.
    if (std::fabs(q) <= 1e-12) return;
    // Cards sharing a code add up in one row, which takes its name and barcode from the first
    // non-empty card met.
    auto [it, fresh] = rows.try_emplace(code(b.model()));
    if (fresh) {
      it->second.Name = TrimStrMode(b.name(), 5).left(120);
      it->second.BarCode = TrimStrMode(b.name6(), 5).left(20).trimmed();
    }
    (end ? it->second.Kol2 : it->second.Kol1) += q;
    (end ? it->second.Sum2 : it->second.Sum1) += q * b.z_c();
  });
}

// Filled by position, so the order f1, f3, f2 matters: the files have one type and a swap would
// still compile. nom reads run and must stay declared after it. The files are held by reference
// and have to outlive the Set.
struct Set {
  MakerRun& run;
  DelimitedFile& f1;
  DelimitedFile& f3;
  DelimitedFile& f2;
  QString nom = boxed(run.settings.value("Nom").trimmed());

  void distributor() {
    auto s = [&](const char* key) { return run.settings.value(key).trimmed(); };
    f1.row({s("INN"), s("Name"), day(run.datb), day(run.date - 1), nom, s("Adres"), s("Mail")});
  }

  // Both passes fill one map. ForEachTempStockCard gives the stock as a day began, so asking for
  // run.date, the day after the period, takes in the whole last day.
  void stock() {
    std::map<QString, StockRow> rows;
    stockPass(run, run.datb, false, rows);
    stockPass(run, run.date, true, rows);
    // Keys in text order without case: 10010 before 9000.
    std::vector<std::pair<QString, StockRow>> sorted(rows.begin(), rows.end());
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
      return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
    });
    for (const auto& [c, r] : sorted)
      f3.row({boxed(c), boxed(r.BarCode), r.Name, qty(r.Kol1), qty(r.Kol2), num(r.Sum1, 2), num(r.Sum2, 2), nom,
              QStringLiteral("01.01.2000"), QString()});
  }

  // Sales come first and receipts go on with the same running number: three sales and two receipts
  // are rows 1 to 5. Lines outside the chosen groups are dropped before no++ and leave no gap.
  void movements() {
    MakerRepStorage& st = makerRepStorage();
    TKlientDir& dir = KlientDir();
    const QString notKl = run.settings.value("NotKl");
    int no = 1;
    auto row = [&](bool sale, TDateTime T, int32_t n, int32_t kod, const Prihod_2& t) {
      if (!GroupPasses(run.GrSet, t.s())) return;
      const Pk p = dir.AttrKSBuf(kod);
      QString rep = QStringLiteral("[0]"), repName = QStringLiteral("-");
      // The client's group stands as the sales representative; receipts keep the defaults above.
      if (sale) {
        const int g = dir.GrupKl(kod);
        rep = boxed(QString::number(g));
        repName = dir.FullNameKS(g);
        if (repName.trimmed().isEmpty()) repName = dir.NameKS(g);
      }
      const QString name = sale ? dir.NameKS(kod).trimmed() : dir.NameKS(kod), d = day(T), nn = QString::number(n);
      // The quantity goes out without its sign, which the movement type carries: a sale line of -3
      // is written as 3 with type 2, or type 7 for a listed client. The selling price is czg() for
      // sales and cen() for receipts. The 26 fields have to follow the "2.csv" titles.
      f2.row({QString::number(no++), nn, d, d, QString::number(TormedMoveType(sale, t.kol(), kod, notKl)), rep,
              repName, name, boxed(QString::number(kod)), boxed(p.inn().trimmed()), nom, nn, QString(),
              boxed(p.kpp().trimmed()), boxed(code(t.nn())), boxed(t.name6().trimmed()), TrimStrMode(t.name(), 5),
              qty(std::fabs(t.kol())), num(sale ? t.czg() : t.cen(), 2), num(t.cz(), 2), QStringLiteral("RUR"),
              QStringLiteral("[0]"), QStringLiteral("-"), QStringLiteral("01.01.2000"), boxed(p.adress().trimmed()),
              QString()});
    };
    st.ForEachSaleLine(run, QString(), [&](TDateTime T, int32_t n, int32_t kod, const Prihod_2& t) {
      row(true, T, n, kod, t);
    });
    st.ForEachReceiptLine(run, [&](TDateTime T, int32_t n, int32_t kod, const Prihod_2& t) {
      row(false, T, n, kod, t);
    });
  }
};

}  // namespace

void writeSet(MakerRun& run);

}  // namespace tormed_set

// Has the temporary files built for the date, then walks them card by card and account by account.
// Work() has to come after DTxt and FInsert are set and before the walk.
void ForEachTempStockCard(const MakerRun& run, TDateTime at, const std::function<void(const Baz&, double)>& fn,
                          const std::function<void(qint64)>& onCard) {
  TFormCBazaTemp temp;
  temp.DTxt = DateToShortStr(at);
  temp.FInsert = false;
  temp.Work();
  const FileTable& ft = fileTable();
  const int ks = globals().KSMax;
  qint64 index = -1;
  double q = 0;
  // Account 0 opens a card: the sum restarts and the card is judged, false passing over its other
  // accounts. fn fires at the last account, so with KSMax 2 and quantities 3, 0, 4 it gets 7 once.
  forEachStock(ft.tempbaza.path, ft.tempb_kc.path, [&](const Baz& b, int j, const Kcc& c) {
    if (j == 0) {
      ++index;
      q = 0;
      if (onCard) onCard(index);
      if (b.model() < 1000 || !GroupPasses(run.GrSet, b.s())) return false;
    }
    q += c.kol();
    if (j == ks) fn(b, q);
    return true;
  });
}

// The titles set how many fields a row needs: 7, 26 and 10 for files 1 to 3. Any other number
// gives "4.csv".
DelimitedLayout TormedFileLayout(int number) {
  using tormed_set::layout;
  switch (number) {
    case 1:
      return layout("1.csv", "ИНН\tДистрибьютор\tДата начала\tДата окончания\tНомер склада\tНазвание склада\tПочта");
    case 2:
      return layout("2.csv", "№ п/п\tИД операции\tДата операции\tДата документа\tТип перемещения\t"
                             "Код торгового представителя\tТорговый представитель\tНаименование клиента\t"
                             "Код клиента\tИНН Клиента\tНомер склада\t№ документа 1\t№ документа 2\t"
                             "№ документа 3\tКод ТП\tШтрихкод ТП\tНаименование ТП\tКол-во, в ед. товара\t"
                             "Цена реализации\tЦена поставки\tВалюта операции\tКод супервайзера\tСупервайзер\t"
                             "Дата выпуска\tАдрес клиента\tИдентификатор раздела Б");
    case 3:
      return layout("3.csv", "Код ТП\tШтрихкод ТП\tНаименование ТП\tОстаток на начало, в ед. товара\t"
                             "Остаток на конец, в ед. товара\tОстаток на начало, в ценах поставки\t"
                             "Остаток на конец, в ценах поставки\tНомер склада\tДата выпуска\t"
                             "Идентификатор раздела Б");
    default:
      return layout("4.csv", "Дата установки\tИсправность\tНаименование клиента\tКод клиента\tИНН клиента\t"
                             "Номер склада\tАдрес клиента\tКод оборудования\tЗаводской №\tИнвентарный №\t"
                             "Модель и наименование\tСтоимость размещения, руб\tСтоимость размещения, %");
  }
}

int TormedMoveType(bool sale, double kol, int kod, const QString& notKl) {
  // Separators at both ends make the search match whole codes: 12 is not found in ";112;15;".
  // Entries need a bare ";" between them, as a space beside a code would stop the match. An empty
  // list becomes ";;" and matches no code.
  const QString list = QLatin1Char(';') + notKl.trimmed() + QLatin1Char(';');
  const bool listed = list.contains(QLatin1Char(';') + QString::number(kod) + QLatin1Char(';'));
  // A zero quantity counts as out for a sale and as in for a receipt, giving 0 and 1 when
  // unlisted. A receipt of -2 is goods going back, type 4.
  const bool out = sale ? kol >= 0 : kol < 0;
  if (listed) return out ? 8 : 7;
  if (sale) return out ? 0 : 2;
  return out ? 4 : 1;
}

void WriteTormedSet(MakerRun& run) { tormed_set::writeSet(run); }

// The lock is taken before the files are opened and released after they are destroyed, also on an
// exception. The period is set first because the files and the steps take it from run.
void tormed_set::writeSet(MakerRun& run) {
  auto stage = [&](int k) {
    if (run.progress) run.progress(0, 1, k, 5);
  };
  // Other workstations do not write the store during the whole run.
  FlatStoreLocker lock(1);
  const TParamRec& p = CurParamRec();
  run.datb = EncodeDateSafe(p.db, p.mb, p.gb);
  run.date = ConditionsEndDate();
  const QString dir = run.ExpDir();
  DelimitedFile f1(dir, TormedFileLayout(1), QString(), run.datb, run.date);
  DelimitedFile f3(dir, TormedFileLayout(3), QString(), run.datb, run.date);
  DelimitedFile f2(dir, TormedFileLayout(2), QString(), run.datb, run.date);
  DelimitedFile f4(dir, TormedFileLayout(4), QString(), run.datb, run.date);
  Set s{run, f1, f3, f2};
  stage(1);
  s.distributor();
  stage(2);
  s.stock();
  stage(3);
  s.movements();
  stage(5);
  for (DelimitedFile* f : {&f1, &f3, &f2, &f4}) f->close();
  // Listed by number, unlike the order they were filled in. A run that throws earlier adds no path
  // here, so no partial set is mailed.
  for (DelimitedFile* f : {&f1, &f2, &f3, &f4}) run.written << fs::resolveNoCase(f->path());
}

MailContent TormedMailContent(const QString& name, const QString& nom, const QDateTime& now, TDateTime datb,
                              TDateTime date) {
  const QString sd = globals().ShortDateFormat;
  const QString stamp = now.date().toString(sd) + QLatin1Char(' ') + now.time().toString(QStringLiteral("H:mm:ss"));
  const QString period = toQDate(datb).toString(sd) + QStringLiteral(" - ") + toQDate(date).toString(sd);
  const QString head = QStringLiteral("Автоматическая отправка отчета");
  return {head + QLatin1Char(' ') + stamp + QLatin1Char(' ') + name + QLatin1Char(' ') + nom + QLatin1Char(' ') + period,
          {head, QStringLiteral("Дата и время : ") + stamp, name, nom, period}};
}

void SendTormedMail(const MakerRun& run) {
  const QString to = run.settings.value("SendMail").trimmed();
  if (to.isEmpty() || run.written.size() != 4) return;
  // One missing file stops the mail for all four, without a log line.
  for (const QString& f : run.written)
    if (!QFileInfo::exists(f)) return;
  try {
    const MailContent c = TormedMailContent(run.settings.value("Name").trimmed(), run.settings.value("Nom").trimmed(),
                                            sys::clock().now(), run.datb, run.date);
    if (SendMailContent(to, c, run.written) == MailOutcome::Sent) {
      LogInfoLine(QStringLiteral("Отчет Тормед отправлен на ") + to);
      return;
    }
    const QString text = QStringLiteral("Ошибка соединения с почтовым сервером.");
    LogInfoLine(QStringLiteral("Отчет Тормед не отправлен: ") + text);
    if (!run.FlagAutoRep) ShowMessage({QStringLiteral("Сообщение."), text, MsgIcon::Warning});
  } catch (const std::exception& e) {
    // The run has written its files; a failed sending ends it normally.
    LogInfoLine(QStringLiteral("Отчет Тормед не отправлен: ") + QString::fromUtf8(e.what()));
  }
}

}  // namespace lmw::maker
