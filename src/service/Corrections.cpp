/*
 * Runs bulk corrections over the store's data files, chosen by command name. RunCorrection finds
 * the command, gets the operator's consent where the command has a question, refuses storage that
 * does not repair store files, and hands the work to underLock. There a Pass reads the chosen
 * files record by record, lets a small function change each record, and gathers the changed files
 * into one set that is put in place at the end. Most commands are rows of a table; the two that
 * need typed input have functions of their own and mark records as deleted by making their number
 * negative.
 */
#include "service/Corrections.h"

#include <QFile>
#include <QRegularExpression>
#include <array>
#include <initializer_list>

#include "base/Dates.h"
#include "base/dates/DateTime.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/Rounding.h"
#include "platform/sys/Clock.h"
#include "service/ServiceStorage.h"
#include "service/StoreRepair.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/records/RecordsMoney.h"

namespace lmw {

namespace {

// One run of a correction: every changed file goes into the run's set.
struct Pass {
  RepairRun run;
  // The change function gets a copy of the record and answers whether to write it back: on false,
  // anything it did to the copy is dropped. Records before from are not even read.
  template <class R, class Fn>
  void on(const StoreFile& f, Fn&& change, qint64 from = 0) {
    if (!QFile::exists(f.path)) return;  // a store that never had the file
    Repairable<R> r(run.set, f.path);
    for (qint64 i = from; i < r.count(); ++i) {
      R rec = r.read(i);
      if (change(rec)) r.write(i, rec);
    }
    r.close();
    // Gathered over the files of the run, so one changed file is enough to set it.
    run.any = run.any || r.changed();
  }
};

using StoreFileOf = StoreFile FileTable::*;

// The function is handed on as it is, without forwarding, because it is used again for the next
// file.
template <class Fn>
void lines(Pass& p, Fn&& fn, std::initializer_list<StoreFileOf> files = {&FileTable::nt_a, &FileTable::pt_a,
                                                                         &FileTable::vt_a, &FileTable::at_a,
                                                                         &FileTable::wt_a}) {
  for (StoreFileOf f : files) p.on<Prihod_2>(fileTable().*f, fn);
}
// With opening false the cards of the opening stock keep their values and only the current ones
// change.
template <class Fn>
void goods(Pass& p, Fn&& fn, bool opening = true) {
  p.on<Baz>(fileTable().baza, fn);
  if (opening) p.on<Baz>(fileTable().initbaza, fn);
}
template <class Fn>
void invoices(Pass& p, Fn&& fn) {
  p.on<Naklad_1>(fileTable().nz_a, fn);
}

// The name fields of a goods card and of a document line: offset, length.
constexpr std::array<std::pair<int, int>, 8> kBazNames{
    {{612, 120}, {119, 156}, {350, 30}, {381, 30}, {482, 30}, {513, 30}, {544, 10}, {733, 100}}};
// Each offset is that of the length byte, with the characters after it: the field at 369 with
// length 30 ends at byte 399 and the next starts at 400. The numbers follow the record's layout by
// hand, so a change of the layout must be repeated here.
constexpr std::array<std::pair<int, int>, 8> kLineNames{
    {{640, 120}, {81, 156}, {369, 30}, {400, 30}, {499, 30}, {530, 30}, {561, 10}, {1012, 100}}};

template <class R, size_t N>
bool namesWithoutNul(R& r, const std::array<std::pair<int, int>, N>& names) {
  // Works on the record's raw bytes, and the answer is true even when no byte was replaced, so the
  // caller writes each record it reads.
  for (const auto& [off, len] : names) NulToSpace(r.data() + off, len);
  return true;
}

// The change of a line's certificate into its unit: the first ten
// characters of the second name, which is emptied.
template <class R>
bool moveCertificate(R& r) {
  // Must come before name2 is emptied. A name2 of 14 characters leaves its first ten in name7 and
  // the other four are dropped. On a second run name2 is already empty, so name7 is emptied too.
  r.setName7(r.name2().left(10));
  r.setName2(QString());
  return true;
}

using Work = void (*)(Pass&);

// Work is a plain function pointer, so the functions in the table can capture nothing; what they
// need from outside, such as the rate, they read when they run.
struct Row {
  CorrectionRow row;
  Work work;
};

// A row gives the command, the question (null: none is asked) and whether message 90 closes the
// work. Commands are compared letter for letter, and the order here is the order CorrectionRows
// lists them in.
const Row kRows[] = {
    {{"MenuSetBuhCenClick", nullptr, false},
     [](Pass& p) {
       lines(p, [](Prihod_2& t) {
         t.setCbut(t.cz());
         return true;
       });
       // The line inside a work record is taken out as a copy, so it must be put back with setTl
       // or the change is lost.
       p.on<Work_1>(fileTable().wz_a, [](Work_1& w) {
         Prihod_2 tl = w.tl();
         tl.setCbut(tl.cz());
         w.setTl(tl);
         return true;
       });
       goods(p, [](Baz& b) {
         b.setCbut(b.z_c());
         return true;
       });
     }},
    {{"MenuConvVKRClick", u"Начать перевод остатков из валютных цен в рублевые ?", true},
     [](Pass& p) {
       const double rate = globals().CurKurs;
       goods(p, [rate](Baz& b) {
         // Multiplies whatever price stands there, with no mark that it was done: at a rate of 80
         // a price of 2 becomes 160, and a second run would make it 12800. Document lines are not
         // converted.
         b.setP_c(Round2(b.p_c() * rate));
         b.setZ_c(Round2(b.z_c() * rate));
         return true;
       });
     }},
    {{"MenuControlNilOfNameClick", nullptr, false},
     [](Pass& p) {
       goods(p, [](Baz& b) { return namesWithoutNul(b, kBazNames); });
       // This list replaces the usual one: it adds pt_arh and leaves out wt_a.
       lines(p, [](Prihod_2& t) { return namesWithoutNul(t, kLineNames); },
             {&FileTable::pt_a, &FileTable::pt_arh, &FileTable::nt_a, &FileTable::vt_a, &FileTable::at_a});
     }},
    {{"MenuSetOrgCodeToNilClick", u"Установка кодов организации на 0 ?", true},
     [](Pass& p) {
       invoices(p, [](Naklad_1& z) {
         z.setOrg_code(0);
         return true;
       });
       p.on<Prihod_1>(fileTable().pz_a, [](Prihod_1& z) {
         z.setOrg_code(0);
         return true;
       });
       p.on<Work_1>(fileTable().wz_a, [](Work_1& w) {
         Prihod_2 tl = w.tl();
         tl.setOrg_code(0);
         w.setTl(tl);
         return true;
       });
       lines(p, [](Prihod_2& t) {
         t.setOrg_code(0);
         return true;
       });
       goods(p, [](Baz& b) {
         b.setOrg_code(0);
         return true;
       });
     }},
    {{"MenuSetCodeTTToNilClick", u"Установка CodeTT=0 ?", true},
     [](Pass& p) {
       invoices(p, [](Naklad_1& z) {
         z.setCode_tt(0);
         return true;
       });
     }},
    {{"MenuSetFirstOperToNilClick", u"Установить FirstOper=oper ?", true},
     [](Pass& p) {
       invoices(p, [](Naklad_1& z) {
         z.setFirstOper(static_cast<int16_t>(z.oper()));
         return true;
       });
     }},
    {{"MenuMoveSertClick", u"Перенос сертификатов в ед.изм. ?", false},
     [](Pass& p) {
       lines(p, moveCertificate<Prihod_2>);
       goods(p, moveCertificate<Baz>);
     }},
    {{"MenuSetBoxToNilClick", u"Выполнить полное обнуление тары ?", true},
     [](Pass& p) {
       lines(p, [](Prihod_2& t) {
         t.setBox1(0);
         t.setBox2(0);
         t.setBox3(0);
         t.setFbox(false);
         return true;
       });
       goods(p, [](Baz& b) {
         b.setFbox(false);
         return true;
       });
       // One function for both stock files, so the current and the opening stock are cleared
       // alike, reserved containers included.
       const auto cells = [](Kcc& k) {
         k.setBox1(0);
         k.setBox2(0);
         k.setBox3(0);
         k.setR_box1(0);
         k.setR_box2(0);
         k.setR_box3(0);
         return true;
       };
       p.on<Kcc>(fileTable().b_kcc, cells);
       p.on<Kcc>(fileTable().initb_kc, cells);
     }},
    {{"MenuSetPrvToNilClick", u"Установка приоритетов на 0 ?", true},
     [](Pass& p) {
       goods(p, [](Baz& b) {
         b.setPrv(0);
         return true;
       }, false);
     }},
    {{"MenuSetMaxSale100Click", u"Установка максимальной скидки на 100 ?", true},
     [](Pass& p) {
       goods(p, [](Baz& b) {
         // Only the index tells the snac values apart: 2 here, 3 in the next row, 4 to 6 for the
         // additional prices.
         b.setSnac(2, 100);
         return true;
       }, false);
     }},
    {{"MenuSetDutySale0Click", u"Установка обязательной скидки на 0 ?", true},
     [](Pass& p) {
       goods(p, [](Baz& b) {
         b.setSnac(3, 0);
         return true;
       }, false);
     }},
    {{"MenuSetFacetClick", u"Установка фасетов на 1 ?", true},
     [](Pass& p) {
       goods(p, [](Baz& b) {
         // Values from 1 to 200 stay: 57 is left alone, while 0 and 230 become 1.
         if (b.sub_gr() != 0 && b.sub_gr() <= 200) return false;
         b.setSub_gr(1);
         return true;
       }, false);
     }},
    {{"MenuSetDopCenToNilClick", u"Установка доп.цен 4,5,6 на 0 ?", true},
     [](Pass& p) {
       goods(p, [](Baz& b) {
         for (int i = 4; i <= 6; ++i) b.setSnac(i, 0);
         return true;
       }, false);
     }},
    {{"MenuSetNDayClick", u"Установка дневных номеров на 0 ?", true},
     [](Pass& p) {
       invoices(p, [](Naklad_1& z) {
         z.setN_day(0);
         return true;
       });
     }},
    {{"MenuDelRezervClick", u"Удаление счетов на оплату ?", true},
     [](Pass& p) {
       invoices(p, [](Naklad_1& z) {
         // Only the f3 mark is taken off; the invoice itself and its number stay.
         if (!z.f3()) return false;
         z.setF3(false);
         return true;
       });
     }},
    {{"MenuSet_dt_prClick", u"Установка дат прихода на 200101 ?", true},
     [](Pass& p) {
       goods(p, [](Baz& b) {
         // A card with both dates is not written. Otherwise only the zero date is filled, and one
         // already set is kept.
         if (b.dt_pr() != 0 && b.dat_r() != 0) return false;
         if (b.dt_pr() == 0) b.setDt_pr(EmptyPackDate);
         if (b.dat_r() == 0) b.setDat_r(EmptyPackDate);
         return true;
       }, false);
     }},
    {{"MenuSet_mip2_and_mip6Click", u"Копировать mip2 в mip61 и установить вес в 1/0 ?", true},
     [](Pass& p) {
       goods(p, [](Baz& b) {
         // mip2 is saved to mip61 before it is overwritten: mip2 0.75 with sek 2 ends as mip61
         // 0.75 and mip2 1. A second run would copy that 1 over the saved 0.75.
         b.setMip61(b.mip2());
         const double w = b.sek() == 2 ? 1 : 0;
         b.setMip2(w);
         b.setVb(w);
         return true;
       }, false);
     }},
    {{"MenuOpr2ToNilClick", u"Выполнить полное обнуление opt2 ?", true},
     [](Pass& p) {
       lines(p, [](Prihod_2& t) {
         t.setOpt2(0);
         t.setOpt2_n(0);
         return true;
       });
       goods(p, [](Baz& b) {
         b.setOpt2(0);
         return true;
       });
     }},
};

// The two corrections that ask input before they work.
const CorrectionRow kDelPaySelCode{"MenuDelPaySelCodeClick", u"Удалить все операции с деньгами по выбранному счету ?",
                                   true};
const CorrectionRow kDelDocBegin{"MenuDelDocBeginClick", u"Удалить все документы начиная с указанной даты ?", true};

// True tells the caller to stop, the message having been shown already.
bool refusedInSql() {
  if (serviceStorage().RepairsStoreFiles()) return false;
  ShowMessCode(300);
  return true;
}

// The pass under the store's write lock, its set put in place at the end.
template <class Fn>
void underLock(Fn&& fn) {
  // Declared before the pass, so it is released after the pass and its file set are gone. If the
  // work throws, finish() is not reached and the set is not put in place.
  FlatStoreLocker lock(FlatLockWrite);
  Pass p;
  fn(p);
  p.run.finish();
}

QString askInput(const QString& caption, const QString& prompt) {
  // With no input handler set the answer is empty, which both callers take as giving up.
  const auto& ask = correctionInput();
  return ask ? ask(caption, prompt) : QString();
}

bool delPaySelCode() {
  if (!MesQuestionWarn(QString::fromUtf16(kDelPaySelCode.question))) return false;
  if (refusedInSql()) return false;
  bool ok = false;
  const int32_t code = askInput(QStringLiteral("Ввод номера счета"), QStringLiteral("Введите номер счета")).trimmed().toInt(&ok);
  // Empty text, letters and negative numbers end the command without a message; 0 is accepted.
  if (!ok || code < 0) return false;
  if (!MesQuestionWarn(QStringLiteral("Продолжить ?"))) return false;
  underLock([code](Pass& p) {
    // The 1 at the end of this call makes the pass begin at the second record, so record 0 is
    // never touched.
    p.on<TAccountRec>(fileTable().balans, [code](TAccountRec& r) {
      // An operation qualifies when either side is the account. Those with n of 0 or below are
      // passed over; otherwise a second run would turn -125 back into 125.
      if (r.n() <= 0 || (r.KodI() != code && r.KodP() != code)) return false;
      r.setN(-r.n());
      return true;
    }, 1);
  });
  ShowMessCode(90);
  return true;
}

// A short date: day, month and a year of two or four digits.
QDate shortDate(const QString& text) {
  static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2}|\\d{4})\\s*$"));
  const QRegularExpressionMatch m = re.match(text);
  if (!m.hasMatch()) return {};
  const int y = m.captured(3).toInt();
  // "5.3.24" gives 5 March 2024. "31.02.2024" fits the pattern but makes an invalid QDate, so
  // callers must test isValid() and not rely on the match.
  return QDate(m.captured(3).size() == 2 ? 2000 + y : y, m.captured(2).toInt(), m.captured(1).toInt());
}

template <class Head>
bool deleteFrom(Head& h, TDateTime start) {
  // The start day itself is included, and headers already negative are left so, which makes a
  // repeated run harmless to them.
  if (h.n() <= 0 || EncodeDateSafe(h.d(), h.m(), h.g()) < start) return false;
  h.setN(-h.n());
  return true;
}

bool delDocBegin() {
  if (!MesQuestionWarn(QString::fromUtf16(kDelDocBegin.question))) return false;
  if (refusedInSql()) return false;
  const QDate fallback = sys::clock().now().date().addMonths(12);
  QDate start = shortDate(askInput(QStringLiteral("Ввод начальной даты"), QStringLiteral("Введите начальную дату")));
  // An unreadable or empty date turns into the day twelve months ahead, and that value then means
  // cancel; typing exactly that day cancels as well.
  if (!start.isValid()) start = fallback;
  if (start == fallback) return false;
  if (!MesQuestionWarn(QStringLiteral("Все документы начиная с ") + start.toString(QStringLiteral("dd.MM.yyyy")) +
                       QStringLiteral(" будут безвозвратно удалены. Продолжить ?")))
    return false;
  const TDateTime from = fromQDate(start);
  underLock([from](Pass& p) {
    p.on<Naklad_1>(fileTable().nz_a, [from](Naklad_1& z) { return deleteFrom(z, from); });
    p.on<Prihod_1>(fileTable().pz_a, [from](Prihod_1& z) { return deleteFrom(z, from); });
  });
  ShowMessCode(90);
  return true;
}

}  // namespace

void NulToSpace(unsigned char* s, int maxLen) {
  // The first byte is the text's length, held to maxLen so that a larger value cannot lead past
  // the field: 200 in a field of 30 checks 30 characters. Bytes after the text's end are not
  // changed.
  const int len = std::min<int>(s[0], maxLen);
  for (int i = 1; i <= len; ++i)
    if (s[i] == 0) s[i] = ' ';
}

std::function<QString(const QString&, const QString&)>& correctionInput() {
  static std::function<QString(const QString&, const QString&)> ask;
  // Returned by reference, so a caller installs its input handler by assigning to the result.
  return ask;
}

std::span<const CorrectionRow> CorrectionRows() {
  // Built on the first call and kept for the program's life, so the span returned stays valid.
  static const std::vector<CorrectionRow> all = [] {
    std::vector<CorrectionRow> v;
    for (const Row& r : kRows) v.push_back(r.row);
    v.push_back(kDelPaySelCode);
    v.push_back(kDelDocBegin);
    return v;
  }();
  return all;
}

bool RunCorrection(const QString& command) {
  // These two are not in kRows, so they are tested before the table is searched.
  if (command == QLatin1String(kDelPaySelCode.command)) return delPaySelCode();
  if (command == QLatin1String(kDelDocBegin.command)) return delDocBegin();
  for (const Row& r : kRows) {
    if (command != QLatin1String(r.row.command)) continue;
    if (r.row.question && !MesQuestionWarn(QString::fromUtf16(r.row.question))) return false;
    if (refusedInSql()) return false;
    underLock(r.work);
    // Shown after underLock has returned, so the store is not kept locked while the message is
    // open. The true that follows means the work ran, not that a record changed; false covers a
    // refusal as well as an unknown command.
    if (r.row.closes90) ShowMessCode(90);
    return true;
  }
  return false;
}

}  // namespace lmw
