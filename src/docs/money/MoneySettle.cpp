/*
 * Builds a client's settlement list, with an opening balance, documents and payments in date order
 * and a running balance, and books payments against its rows. Refresh sets the parameters and the
 * opening row, lets the storage feed in documents through add, then sorts and balances. ReadSQL
 * and ReadFile supply the same kinds of rows from the database and from the flat files. The
 * display, check mark and payment functions index into the rows left by the last Refresh.
 * Throughout, a negative balance is the client's debt and a positive one an advance.
 */
#include "docs/money/MoneySettle.h"

#include <algorithm>
#include <cmath>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "clients/KlientDebt.h"
#include "clients/KlientDir.h"
#include "db/dm/Docs.h"
#include "db/dm/Money.h"
#include "db/dm/Reports.h"
#include "platform/fb/Query.h"
#include "common/AccessChecks.h"
#include "docs/money/MoneyJournal.h"
#include "docs/money/MoneyStorage.h"
#include "model/clients/KlientLookup.h"
#include "platform/sys/Clock.h"
#include "store/Documents.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsDocs.h"
#include "store/TypedFile.h"
#include "shell/operators/OperRights.h"

namespace lmw::money {

// Returns a reference to one shared function, so the window code can install its dialog by
// assignment. Until then it is empty, which PayRow treats as a cancelled dialog.
std::function<bool(PayDialog&)>& payDialogHook() {
  static std::function<bool(PayDialog&)> h;
  return h;
}
// Starts empty as well; calling an empty std::function throws, so it has to be tested first.
std::function<bool(int32_t)>& blackListHook() {
  static std::function<bool(int32_t)> h;
  return h;
}

// A null query yields no rows. An exception from the query or from f ends the walk without
// reaching the caller, who keeps the rows handled so far.
void ForEachRow(fb::Query* q, const std::function<void(fb::Query&)>& f) {
  if (!q) return;
  try {
    q->open();
    for (; !q->eof(); q->next()) f(*q);
    q->close();
  } catch (const std::exception&) {
    // what was read stays
  }
}

QStringList TMagKl::Heads() {
  return {QStringLiteral("N"),          QStringLiteral("Дата"),         QStringLiteral("Операция"),
          QStringLiteral("Приход.накл."), QStringLiteral("Расход.накл."), QStringLiteral("Выплата"),
          QStringLiteral("Оплата"),     QStringLiteral("Переоценка"),   QStringLiteral("Долг"),
          QStringLiteral("Аванс")};
}

// Keeps a single row of type 6 and adds every further amount to it, so any number of earlier
// documents ends up in one opening figure.
void TMagKl::addOpening(double amount) {
  for (TPstRep& r : rows)
    if (r.DType == 6) {
      r.Sum += amount;
      return;
    }
  TPstRep r;
  r.CodeKl = p.SelKl;
  r.DType = 6;
  // Dated one day before the period, the row sorts ahead of every document in it.
  r.Dat = p.datb - 1;
  r.Comment = QStringLiteral("начальный долг/аванс клиента");
  r.Sum = amount;
  rows.insert(rows.begin(), r);
}

// A document of the period becomes a row; an earlier one moves the opening.
void TMagKl::add(TPstRep r, double sign) {
  // The period includes datb and excludes date.
  if (r.Dat >= p.date) return;
  if (r.Dat < p.datb) {
    // The sign has to agree with sortAndBalance: plus for types 1, 4 and 5, minus for 2 and 3.
    // Otherwise a document would change the balance differently before and inside the period.
    addOpening(sign * r.Sum);
    return;
  }
  r.CodeKl = p.SelKl;
  r.Comment = r.Comment.left(50);
  rows.push_back(std::move(r));
}

void TMagKl::sortAndBalance() {
  std::stable_sort(rows.begin(), rows.end(), [](const TPstRep& a, const TPstRep& b) {
    if (a.Dat != b.Dat) return a.Dat < b.Dat;
    if (a.DType != b.DType) return a.DType < b.DType;
    return a.DNom < b.DNom;
  });
  // A lone opening row that rounds to zero is dropped, so a client with nothing to show gets an
  // empty list.
  if (rows.size() == 1 && rows[0].DType == 6 && std::abs(rows[0].Sum) < 0.005) rows.clear();
  double t = 0;
  for (TPstRep& r : rows) {
    switch (r.DType) {
      case 1: case 4: case 5: t += r.Sum; break;
      case 2: case 3: t -= r.Sum; break;
      // The opening sets the total instead of adding to it, which works because it is sorted
      // first. From -100, an invoice of 50 gives -150 and a payment of 120 then gives -30, a debt
      // of 30.
      case 6: t = r.Sum; break;
    }
    r.SumIt = t;
  }
}

namespace {

QString moneyComment(int32_t dnom, const QString& com) {
  return dnom != 0 ? QStringLiteral("за нк. %1 ").arg(dnom) + com : com;
}

// A header counts only with a positive number and both flags set.
template <class H>
bool live(const H& h) {
  return h.n() > 0 && h.f1() && h.f2();
}

// fn(record) for every record of an open file where its read window holds
// it, a megabyte at a time: the refresh copies no record out of the window
// (nor zeroes memory of its own for copies).
template <class R, class Fn>
void forEachInWindow(TypedFile<R>& f, Fn fn) {
  // At least one record per run, so the loop advances even for a record larger than a megabyte.
  // With records of 100 bytes a run holds 10485 of them.
  constexpr qint64 kRun = std::max<qint64>(1, (qint64(1) << 20) / R::kSize);
  const qint64 n = f.count();
  for (qint64 at = 0; at < n; at += kRun) {
    const qint64 m = std::min(kRun, n - at);
    const unsigned char* run = f.file().view(at, m);
    // The records are read in place, so their layout has to match the bytes on disk, and fn has to
    // copy whatever it wants to keep.
    for (qint64 k = 0; k < m; ++k) fn(*reinterpret_cast<const R*>(run + k * R::kSize));
  }
}

// The sum of fn(line) over a document's lines, where the lines file's
// window holds them.
template <class H, class Fn>
double sumLines(TypedFile<Prihod_2>& lines, const H& h, Fn fn) {
  const int32_t bp = h.bp(), ep = h.ep();
  if (ep <= bp) return 0;
  // The block is checked before the window is asked for it, because the loop below reads through a
  // raw pointer with no bounds of its own.
  checkLineBlock(lines, h.n(), bp, ep);
  // The lines start one past bp: bp 10 and ep 13 give a view of three records from 11.
  const unsigned char* run = lines.file().view(int64_t(bp) + 1, int64_t(ep) - bp);
  double s = 0;
  for (int32_t k = 0; k < ep - bp; ++k) s += fn(*reinterpret_cast<const Prihod_2*>(run + size_t(k) * Prihod_2::kSize));
  return s;
}

}  // namespace

void TMagKl::Refresh(const SettleParams& params) {
  p = params;
  rows.clear();
  // Codes up to 1000 have no settlement; the list stays empty.
  if (p.SelKl <= 1000) return;
  const int32_t kl = p.SelKl;
  const bool allOrg = p.SelOrg == 1000;
  // Filters one operation by organisation and payment type, then turns it into rows. Both readers
  // pass their operations through here, so the rules are the same for either source.
  auto moneyRow = [&](const TAccountRec& b) {
    if (!allOrg && int32_t(b.org_code()) != p.SelOrg) return;
    if (p.SelAcType >= 1 && b.CodeB() != p.SelAcType) return;
    const TDateTime d = RecDate(b);
    TPstRep r;
    r.DNom = b.n();
    r.Dat = d;
    r.Sum = b.Sum();
    r.OrgCode = b.org_code();
    r.Comment = moneyComment(b.DNom(), b.Coment());
    // Money the client received is a payout (3) and lowers the balance; money the client gave is a
    // payment (5) and raises it. The tests are separate, so an operation with the client on both
    // sides makes two rows that cancel out.
    if (b.KodP() == kl) {
      r.DType = 3;
      add(r, -1);
    }
    if (b.KodI() == kl) {
      r.DType = 5;
      add(r, +1);
    }
  };
  // The initial debt is negated because debts are negative in this list: a debt of 100 opens at
  // -100.
  addOpening(-GetInitDolgKS(kl, p.SelOrg, false));
  moneyStorage().ReadSettlement(*this, moneyRow);
  sortAndBalance();
}

// Every query starts at date 0 rather than datb, since add needs the earlier documents for the
// opening balance.
void TMagKl::ReadSQL(const std::function<void(const TAccountRec&)>& moneyRow) {
  const int32_t kl = p.SelKl;
  {
    TDmReports& dm = DataModReports();
    const int docType = p.SelDocType <= 0 ? -1 : p.SelDocType;
    auto read = &ForEachRow;
    read(dm.SelectRepPrhSum(0, p.date, docType, p.SelOrg, kl, -1), [&](fb::Query& q) {
      const Prihod_1 h = TDmDocs::FieldsToZagPrh(q);
      TPstRep r;
      r.DType = 1;
      r.DNom = h.n();
      r.Dat = EncodeDateSafe(h.d(), h.m(), h.g());
      // Without the purchase right the document is still listed, but with a zero sum, so it does
      // not move the balance either.
      r.Sum = p.purchaseRight ? TDmDocs::FieldsToCz(q) : 0;
      r.OrgCode = h.org_code();
      r.Comment = QStringLiteral("пр.нк. ") + h.prim();
      add(r, +1);
    });
    read(dm.SelectRepBalansNoBuf(0, p.date, p.SelOrg, kl, -1), [&](fb::Query& q) {
      TAccountRec b;
      TDmMoney::FieldsToBalans(q, b);
      moneyRow(b);
    });
    read(dm.SelectRepNklSumNoBuf(0, p.date, docType, p.SelOrg, kl, -1), [&](fb::Query& q) {
      const Naklad_1 h = TDmDocs::FieldsToZagNkl(q);
      TPstRep r;
      r.DType = 2;
      r.DNom = h.n();
      r.Dat = EncodeDateSafe(h.d(), h.m(), h.g());
      r.Sum = TDmDocs::FieldsToCzg(q);
      r.OrgCode = h.org_code();
      r.FlagCheck = h.CellCode() == 1;
      r.Comment = QStringLiteral("р.нк. ") + h.prim();
      add(r, -1);
    });
    // Revaluations take no document type filter: -1 is passed here, and ReadFile skips its type
    // test for them.
    read(dm.SelectRepRePrSum(0, p.date, -1, p.SelOrg, kl, -1), [&](fb::Query& q) {
      const Prihod_1 h = TDmDocs::FieldsToZagPrh(q);
      TPstRep r;
      r.DType = 4;
      r.DNom = h.n();
      r.Dat = EncodeDateSafe(h.d(), h.m(), h.g());
      // A revaluation is worth the difference of the two totals: 500 against 450 gives 50.
      r.Sum = p.purchaseRight ? TDmDocs::FieldsToCzg(q) - TDmDocs::FieldsToCz(q) : 0;
      r.OrgCode = h.org_code();
      r.Comment = QStringLiteral("акт.переоц. ") + h.prim();
      add(r, +1);
    });
  }
}

void TMagKl::ReadFile(const std::function<void(const TAccountRec&)>& moneyRow) {
  const int32_t kl = p.SelKl;
  const bool allOrg = p.SelOrg == 1000;
  {
    // The lock is held across all four reads, so documents and payments belong to the same state
    // of the store.
    FlatStoreLocker lock(FlatLockRead);
    FileTable& t = fileTable();
    // Reads purchases and revaluations alike, as both have the same header and line records; reval
    // switches the type, the sum and the comment. If either file does not open, that kind is left
    // out.
    auto prihod = [&](const StoreFile& hf, const StoreFile& lf, bool reval) {
      TypedFile<Prihod_1> heads(hf);
      TypedFile<Prihod_2> lines(lf);
      if (!heads.tryOpen() || !lines.tryOpen()) return;
      forEachInWindow(heads, [&](const Prihod_1& h) {
        if (!live(h) || h.k_p() != kl) return;
        if (!allOrg && h.org_code() != p.SelOrg) return;
        if (!reval && p.SelDocType >= 1 && h.prov() != p.SelDocType) return;
        const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
        // Tested before the lines are summed, so documents past the end cost no line reads.
        if (d >= p.date) return;
        const double s = !p.purchaseRight ? 0
                                          : sumLines(lines, h, [&](const Prihod_2& l) {
                                              return l.kol() * (reval ? l.czg() - l.cz() : l.cz());
                                            });
        TPstRep r;
        r.DType = reval ? 4 : 1;
        r.DNom = h.n();
        r.Dat = d;
        r.Sum = s;
        r.OrgCode = h.org_code();
        r.Comment = (reval ? QStringLiteral("акт.переоц. ") : QStringLiteral("пр.нк. ")) + h.prim();
        add(r, +1);
      });
    };
    prihod(t.pz_a, t.pt_a, false);
    {
      TypedFile<TAccountRec> money(t.balans);
      if (money.tryOpen())
        forEachInWindow(money, [&](const TAccountRec& b) {
          // The client is tested here first, so moneyRow is not run for the operations of all
          // other clients.
          if (b.n() >= 0 && (b.KodI() == kl || b.KodP() == kl)) moneyRow(b);
        });
    }
    {
      TypedFile<Naklad_1> heads(t.nz_a);
      TypedFile<Prihod_2> lines(t.nt_a);
      if (heads.tryOpen() && lines.tryOpen()) {
        forEachInWindow(heads, [&](const Naklad_1& h) {
          if (!live(h) || h.kod() != kl) return;
          if (!allOrg && h.org_code() != p.SelOrg) return;
          if (p.SelDocType >= 1 && h.prov() != p.SelDocType) return;
          const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
          if (d >= p.date) return;
          const double s = sumLines(lines, h, [](const Prihod_2& l) { return l.kol() * l.czg(); });
          TPstRep r;
          r.DType = 2;
          r.DNom = h.n();
          r.Dat = d;
          r.Sum = s;
          r.OrgCode = h.org_code();
          r.FlagCheck = h.CellCode() == 1;
          r.Comment = QStringLiteral("р.нк. ") + h.prim();
          add(r, -1);
        });
      }
    }
    prihod(t.az_a, t.at_a, true);
  }
}

QString TMagKl::Cell(int row, int col) const {
  const TPstRep& r = rows[size_t(row)];
  const QString dash = FmtNumDash(8, 2, 0);
  auto amount = [&](int kind) { return r.DType == kind ? FmtNumDash(8, 2, r.Sum) : dash; };
  // With a document or payment type filter the running total covers only part of the operations,
  // so the debt and advance columns show dashes.
  const bool filtered = p.SelDocType > 0 || p.SelAcType > 0;
  switch (col) {
    case 0: return QString::number(row + 1);
    case 1: return DateToShortStr(r.Dat);
    // The text is cut before the number is appended, so a long comment cannot push the number out.
    case 2: return (r.Comment + QStringLiteral("  Док.N ")).left(58) + QString::number(r.DNom);
    case 3: return amount(1);
    case 4: return amount(2);
    case 5: return amount(3);
    // The columns do not follow the type numbers: payments (5) stand before revaluations (4).
    case 6: return amount(5);
    case 7: return amount(4);
    // The sign picks the column and is dropped: a balance of -30 shows as 30 under debt, with a
    // dash under advance.
    case 8: return !filtered && r.SumIt < 0 ? FmtNumDash(8, 2, -r.SumIt) : dash;
    case 9: return !filtered && r.SumIt > 0 ? FmtNumDash(8, 2, r.SumIt) : dash;
  }
  return {};
}

double TMagKl::Paid(const TPstRep& r) const { return moneyStorage().Paid(r.DType == 2, r.DNom, p.SelKl); }

bool TMagKl::StorePayment(TAccountRec pay, TAccountRec fine) const {
  // A zero payment is refused before it reaches the storage; negative sums go through.
  if (std::abs(pay.Sum()) <= 1e-12) return false;
  return moneyStorage().StorePayment(pay, fine);
}

bool TMagKl::ToggleCheck(int row) {
  if (row < 0 || row >= int(rows.size()) || rows[size_t(row)].DType != 2) return false;
  TPstRep& r = rows[size_t(row)];
  const int32_t val = r.FlagCheck ? 0 : 1;
  const bool written = moneyStorage().SetInvoiceCheck(r.DNom, val);
  // The row's flag follows only a successful write, so the list does not show a mark that was not
  // stored.
  if (written) r.FlagCheck = val == 1;
  return written;
}

std::vector<Prihod_2> TMagKl::InvoiceLines(int32_t nom, int32_t& kod, TDateTime& dat) {
  return moneyStorage().InvoiceLines(nom, kod, dat);
}

bool FindOperation(int32_t n, TAccountRec& out) {
  // A number that is not positive is answered without a search, and out is left unchanged.
  if (n <= 0) return false;
  return moneyStorage().FindOperation(n, out);
}

// Pays a purchase or sales invoice row. The order matters: the row type and the operator's right
// are checked first, then what is already paid, and only then is the dialog shown. Any refusal
// returns false with nothing stored.
bool PayRow(TMagKl& m, int row) {
  if (row < 0 || row >= int(m.rows.size())) return false;
  // A copy, so its values stay valid even if the list is rebuilt while the dialog is open.
  const TPstRep r = m.rows[size_t(row)];
  if (r.DType != 1 && r.DType != 2) return false;
  if (!shell::AskDeed(shell::Deed::WriteMoney)) return false;
  const bool inv = r.DType == 2;
  const double paid = m.Paid(r);
  const double rest = r.Sum - paid;
  // Only a rest of zero stops here; an overpaid invoice has a negative rest and still reaches the
  // dialog.
  if (std::abs(rest) <= 1e-16) {
    ShowMessage({QStringLiteral("Внимание !"), QStringLiteral("Оплата данной накладной была осуществлена раннее!"),
                 MsgIcon::Warning});
    return false;
  }
  const Globals& g = globals();
  PayDialog d;
  d.docSum = r.Sum;
  d.paid = paid;
  d.invoice = inv;
  {
    uint8_t dd = 0, mm = 0, yy = 0;
    WorkDateToDMY(dd, mm, yy);
    d.date = EncodeDateSafe(dd, mm, yy);
  }
  d.account = g.DefShMoney;
  // The proposed payment type is 1 for a document dated today and 2 for any other day; the
  // operation takes whatever d holds after the dialog.
  d.codeB = datePart(r.Dat) == MoneyToday() ? 1 : 2;
  d.fineKind = g.DefT2;
  if (!payDialogHook() || !payDialogHook()(d)) return false;
  const int32_t kl = m.p.SelKl;
  TAccountRec pay;
  pay.clearSplit();
  DateToRecDMY(d.date, pay);
  // For client 1001 the name on the row is used when there is one; otherwise the directory
  // supplies it.
  const QString klName = (inv && kl == 1001 && !r.NameKl.isEmpty()) ? r.NameKl : KlientDir().NameKS(kl);
  const QString shName = KlientDir().NameKS(d.account);
  // A sales invoice moves money from the client to the account, a purchase from the account to the
  // client. On the next Refresh these operations come back as types 5 and 3.
  if (inv) {
    pay.setKodI(kl);
    pay.setNameI(klName.left(30));
    pay.setKodP(d.account);
    pay.setNameP(shName.left(30));
    pay.setComent((QStringLiteral("оплата накладной ") + d.note).left(100));
  } else {
    pay.setKodI(d.account);
    pay.setNameI(shName.left(30));
    pay.setKodP(kl);
    pay.setNameP(klName.left(30));
    pay.setComent((QStringLiteral("оплата приходной накладной ") + d.note).left(100));
  }
  // The kind of document and its number link the operation to the invoice.
  pay.setDocKod(inv ? 2 : 1);
  pay.setDNom(r.DNom);
  pay.setSum(d.sum);
  pay.setSumB(d.sumB);
  pay.setCodeB(uint8_t(d.codeB));
  pay.setOrg_code(uint8_t(r.OrgCode));
  pay.setN(0);
  pay.setDocNom(0);
  pay.setOper(uint8_t(g.CurOperCode));
  pay.setS_time(fromQDateTime(sys::clock().now()));
  // For a purchase the fine stays a cleared record but is still passed along with the payment.
  TAccountRec fine;
  fine.clearSplit();
  if (inv) {
    DateToRecDMY(d.date, fine);
    // The fine is booked from the KodFine code instead of the client, so the client is named only
    // in its comment.
    fine.setKodI(g.KodFine);
    fine.setNameI(KlientDir().NameKS(g.KodFine).left(30));
    fine.setKodP(d.account);
    fine.setNameP(shName.left(30));
    fine.setComent((QStringLiteral("накл. %1  ").arg(r.DNom) + pay.NameI()).left(100));
    fine.setSum(d.fine);
    fine.setCodeB(uint8_t(d.fineKind));
    fine.setOrg_code(uint8_t(r.OrgCode));
    fine.setOper(uint8_t(g.CurOperCode));
    // Payment and fine carry the same time stamp.
    fine.setS_time(pay.s_time());
  }
  if (!m.StorePayment(pay, fine)) return false;
  ShowMessCode(28);
  return true;
}

}  // namespace lmw::money
