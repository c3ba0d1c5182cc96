/*
 * Turns the money journal's operations into a caption with account balances, a turnover sheet with
 * its detail rows, and a printed journal with a text export. Throughout, an operation lowers the
 * KodI side and raises the KodP side by its sum. The sheet and the journal read operations through
 * viewOps and filter them here by date and account, while the balance line adds up moves that the
 * storage hands over in blocks. WorkVed leaves its period in the journal, and VideoItems relies on
 * that period when it lists the operations behind a sheet row.
 */
#include "docs/money/MoneyViews.h"
#include "docs/money/MoneyStorage.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "clients/KlCondOnce.h"
#include "clients/KlientDebt.h"
#include "clients/KlientDir.h"
#include "common/CodeSets.h"
#include "common/office/ReportFrame.h"
#include "common/Utilities.h"
#include "model/clients/KlientLookup.h"
#include "model/journals/OperList.h"
#include "platform/fs/Path.h"

namespace lmw::money {

namespace {

// The default account counts as money whatever IsMoneyKS answers. Codes outside 0..699 are refused
// first, which matches the size of the arrays in Video100.
bool isMoney(int32_t code) { return code >= 0 && code < 700 && (code == globals().DefShMoney || IsMoneyKS(code)); }
// Codes 101 to 499 are left out, so in Video100 they start from zero with no opening balance asked
// for.
bool inRanges(int32_t c) { return (c >= 0 && c <= 100) || (c >= 500 && c <= 699); }

// The operations a view reads: the loaded list's visible items, or the
// stored rows under the same visibility where the list holds one period.
std::vector<TAccElem> viewOps(const TMoneyJournal& j, TDateTime datB, TDateTime datE) {
  return moneyStorage().ViewOperations(j, datB, datE);
}

// The separators on both sides keep codes whole: with sel "12;2;" the text searched is ";12;2;",
// where ";2;" is found but ";1;" is not. The separator put in front lets the first code of the
// list match.
bool selected(int32_t code, int32_t sh, const QString& sel) {
  return code == sh || (QLatin1Char(';') + sel).contains(QStringLiteral(";%1;").arg(code));
}

QString moneyViewsRj(const QString& s, int w) { return s.rightJustified(w, QLatin1Char(' ')); }
QString moneyViewsNum(int w, double x) { return FormatFixed(w, 2, x, DefaultFormatSettings()); }

}  // namespace

bool SqlRowVisible(const TMoneyJournal& j, const TAccountRec& r) {
  const bool checks = j.AccessChecks();
  // With access checks on, a user without full visibility sees today's rows only. With checks off
  // a row counts as level 2, which is still compared with RLimit.
  if (checks && !j.FullVisibility() && datePart(RecDate(r)) != MoneyToday()) return false;
  return (checks ? j.TestR(r) : 2) > j.RLimit;
}

BalanceLine Video100(const TMoneyJournal& j) {
  std::array<double, 700> bal{};
  const Globals& g = globals();
  for (int32_t c = 0; c < 700; ++c)
    if (inRanges(c) && isMoney(c)) bal[size_t(c)] = GetInitDolgKS(c, 1000, true);
  // Which codes are money accounts, asked once rather than for every move.
  std::array<bool, 700> money{};
  for (int32_t c = 0; c < 700; ++c) money[size_t(c)] = isMoney(c);
  // A negative code turns into a huge unsigned number, so one comparison guards both ends of the
  // array.
  auto isMoneyCode = [&](int32_t c) { return uint32_t(c) < money.size() && money[size_t(c)]; };
  // The default money account, a side of most moves, is summed in a
  // register: the same additions in the same order, without each waiting on
  // the last one's store.
  const int32_t hot = g.DefShMoney;
  moneyStorage().MoneyMoves(j, [&](const MoneyMove* m, size_t n) {
    const MoneyMove* const end = m + n;
    // Without a valid default account there is no array cell to hold in acc, so the plain loop
    // does the whole block.
    if (!isMoneyCode(hot)) {
      for (; m != end; ++m) {
        if (isMoneyCode(m->kodI)) bal[size_t(m->kodI)] -= m->sum;
        if (isMoneyCode(m->kodP)) bal[size_t(m->kodP)] += m->sum;
      }
      return;
    }
    double acc = bal[size_t(hot)];
    for (; m != end; ++m) {
      if (m->kodI == hot)
        acc -= m->sum;
      else if (isMoneyCode(m->kodI))
        bal[size_t(m->kodI)] -= m->sum;
      // Not an else of the test above: a move has two sides, and 50 paid from money account 1 to
      // money account 2 must give -50 on the first and +50 on the second.
      if (m->kodP == hot)
        acc += m->sum;
      else if (isMoneyCode(m->kodP))
        bal[size_t(m->kodP)] += m->sum;
    }
    // The total goes back into the array at the end of the block, because the next block starts
    // from it and the caption reads it.
    bal[size_t(hot)] = acc;
  });
  const bool checks = g.FlagVideoS || g.FlagCloud;
  auto maySee = [&](int32_t c) { return !checks || TestAccessKl(c); };
  BalanceLine out;
  if (g.Video100) {
    const int32_t c = g.DefShMoney;
    if (c >= 0 && c <= 100 && maySee(c)) {
      out.caption = QStringLiteral("Остаток денег :  ") + KlientDir().FullNameKS(c) + QStringLiteral("  ") +
                    FmtNumN(4, 2, bal[size_t(c)]);
      // The margin keeps a rounding residue such as -0.004 out of the list of overdrawn accounts.
      if (bal[size_t(c)] < -0.01) out.negative.push_back(c);
    }
    return out;
  }
  QString s = QStringLiteral("Остаток денег :");
  for (int32_t c = 0; c <= 100; ++c) {
    if (!isMoney(c) || !maySee(c)) continue;
    s += QLatin1Char(' ') + NameKl(c, false) + QLatin1Char(' ') + FmtNumN(4, 2, bal[size_t(c)]) + QStringLiteral(" /");
    if (bal[size_t(c)] < -0.01) out.negative.push_back(c);
  }
  // The cut shortens the caption alone; negative still holds the accounts whose text fell off.
  out.caption = s.left(255);
  return out;
}

std::vector<TRecVedSh> WorkVed(TMoneyJournal& j, TDateTime datB, TDateTime datE, const QString& selList) {
  // Kept for VideoItems, which must cover the same period as the sheet.
  j.VedDatB = datB;
  j.VedDatE = datE;
  double open = 0, inc = 0, exp = 0;
  if (!selList.isEmpty()) {
    // The code -999 cannot equal any c of this loop, so the selection list alone decides.
    for (int32_t c = 0; c <= 100; ++c)
      if (selected(c, -999, selList)) open += GetInitDolgKS(c, 1000, true);
  } else {
    open = GetInitDolgKS(j.VedSh, 1000, true);
  }
  std::vector<TRecVedSh> rows;
  auto insertByName = [&](TRecVedSh r) {
    auto it = std::lower_bound(rows.begin(), rows.end(), r,
                               [](const TRecVedSh& a, const TRecVedSh& b) { return a.Name < b.Name; });
    rows.insert(it, std::move(r));
  };
  for (const TAccElem& e : viewOps(j, 0, 0)) {
    const TAccountRec& b = e.bl;
    const int32_t i = b.KodI(), p = b.KodP();
    if (i == p) continue;
    const bool si = selected(i, j.VedSh, selList), sp = selected(p, j.VedSh, selList);
    if (!si && !sp) continue;
    const TDateTime d = RecDate(b);
    const double s = b.Sum();
    // Earlier moves only shift the opening balance: an opening of 100 with 30 paid out before datB
    // becomes 70, and no row is made.
    if (d < datB) {
      if (si) open -= s;
      if (sp) open += s;
      continue;
    }
    // The period runs up to datE without including it. A zero sum is dropped here so that it makes
    // no empty row.
    if (d >= datE || std::fabs(s) < 1e-12) continue;
    // The row of the other side takes the sum: what the money side paid to
    // it as expense, what it paid in as income. Between two accounts of the
    // money side both rows move, so a later payment of a client never lands
    // on an account's row.
    auto credit = [&](int32_t code, bool income) {
      (income ? inc : exp) += s;
      // Rows are ordered by name, so a code has to be looked for from the start.
      for (TRecVedSh& r : rows)
        if (r.Code == code) {
          (income ? r.SumP : r.SumR) += s;
          return;
        }
      insertByName(TRecVedSh::Create01(code, income ? s : 0, income ? 0 : s));
    };
    if (si) credit(p, false);
    if (sp) credit(i, true);
  }
  // The opening and closing rows are added after the loop, since they would break the name order
  // that insertByName relies on. Their negative codes mark them as rows without a client. An
  // opening of 100 with income 50 and expense 30 closes at 120.
  rows.insert(rows.begin(), TRecVedSh::Create01(-1, open, 0));
  rows.push_back(TRecVedSh::Create01(-2, open + inc - exp, 0));
  return rows;
}

std::vector<TRecVedShItem> VideoItems(const TMoneyJournal& j, int32_t code, const QString& selList) {
  std::vector<TRecVedShItem> out;
  // The opening and closing rows of the sheet have negative codes and no details.
  if (code < 0) return out;
  auto add = [&](TRecVedShItem it) {
    // An item goes in front of those with the same date, so equal dates stand in the reverse of
    // the order they were read in.
    auto pos = std::lower_bound(out.begin(), out.end(), it,
                                [](const TRecVedShItem& a, const TRecVedShItem& b) { return a.Dat < b.Dat; });
    out.insert(pos, it);
  };
  for (const TAccElem& e : viewOps(j, j.VedDatB, j.VedDatE)) {
    const TAccountRec& b = e.bl;
    const int32_t i = b.KodI(), p = b.KodP();
    const TDateTime d = RecDate(b);
    if (i == p || d < j.VedDatB || d >= j.VedDatE) continue;
    const bool si = selected(i, j.VedSh, selList), sp = selected(p, j.VedSh, selList);
    // The operation must join the money side with the asked code, in either direction.
    if (!((si && p == code) || (i == code && sp))) continue;
    if (si) add(TRecVedShItem::Create01(d, 0, b.Sum()));
    if (sp) add(TRecVedShItem::Create01(d, b.Sum(), 0));
  }
  return out;
}

PrnResult WorkPrn(const TMoneyJournal& j, const PrnParams& p) {
  const Globals& g = globals();
  PrnResult res;
  res.accMag = fs::joinPath(g.DirTemp, QStringLiteral("\\acc_mag.txt"));
  res.expInT = fs::joinPath(g.DirTemp, QStringLiteral("\\exp_in_t.txt"));
  const bool full = !(g.FlagVideoS || g.FlagCloud) || operList().IsDopRight(76, false);
  // One plain account gives separate expense and income columns. All accounts, an exclusion or a
  // selection list give the names of both sides and a single sum.
  const bool layoutA = p.sh != -1 && !p.notSh && p.selList.isEmpty();
  res.layoutA = layoutA;
  // A running balance makes no sense over one client's operations, so a client filter drops the
  // column, as does a missing right.
  const bool withBal = p.kl == -1 && full;
  // Organisation codes start at 101 while the rows count from zero, so 103 is compared as 2; 1000
  // stays the sign for all.
  const int32_t org = p.org == 1000 ? 1000 : p.org - 101;
  // Any other text typed as a title falls back to the default one.
  const QString title = (p.title == QLatin1String("Журнал операций с деньгами") ||
                         p.title == QLatin1String("Реестр полученных денежных средств"))
                            ? p.title
                            : QStringLiteral("Журнал операций с деньгами");
  auto amountOf = [&](const TAccountRec& b) { return p.rgSum == 1 ? b.SumB() : b.Sum(); };
  auto inSel = [&](int32_t c) { return !p.selList.isEmpty() && selected(c, -999999, p.selList); };
  auto accountOk = [&](const TAccountRec& b) {
    const int32_t i = b.KodI(), r = b.KodP();
    // Income looks at the receiver KodP, expense at the giver KodI. The default case takes either
    // side or, with notSh, demands that neither side is chosen; with account -1 that leaves no
    // rows.
    switch (p.comboSh) {
      case 1: return r == p.sh || p.sh == -1 || inSel(r);
      case 2: return i == p.sh || p.sh == -1 || inSel(i);
      default:
        if (!p.notSh) return i == p.sh || r == p.sh || p.sh == -1 || inSel(i) || inSel(r);
        return i != p.sh && r != p.sh && p.sh != -1 && !inSel(i) && !inSel(r);
    }
  };
  const KlCondOnce klGroup = KlCondOnce::group(p.kl);  // a client's operations come many times
  auto clientOk = [&](const TAccountRec& b) {
    switch (p.comboKl) {
      case 1: return klGroup(b.KodP());
      case 2: return klGroup(b.KodI());
      default: return klGroup(b.KodI()) || klGroup(b.KodP());
    }
  };
  // Shared by the opening and main passes, so both apply these filters alike. Operations with the
  // same code on both sides are dropped, which lets layout A treat a row whose giver is not the
  // account as income.
  auto passes = [&](const TAccountRec& b) {
    return b.KodI() != b.KodP() && (org == 1000 || b.org_code() == org) && accountOk(b) && clientOk(b) &&
           (!p.acType || b.CodeB() == p.acTypeCode);
  };

  TextReportFile& f = RepTextFile();
  f.assign(res.accMag);
  f.rewrite();
  QByteArray exp;
  f.writeLine(LogStampOperator(0));
  f.writeLine(QLatin1Char(' ') + title + QLatin1Char(' ') + QStringLiteral(" с ") + DateToShortStr(p.datB) +
              QStringLiteral(" по ") + DateToShortStr(p.datE) + QLatin1Char('.'));
  if (p.notSh) f.write(QStringLiteral(" кроме"));
  PrnKSList(p.sh, p.selList);
  f.writeLine(QStringLiteral(" клиент ") + NameKl(p.kl, false) + QStringLiteral(" /%1/").arg(p.kl));
  if (p.rgSum == 1) f.writeLine(QStringLiteral(" дополнительные суммы"));
  if (p.acType) f.writeLine(QStringLiteral(" только тип оплаты ") + PayTypeName(p.acTypeCode));
  f.writeLine();
  if (layoutA) {
    QString h = moneyViewsRj(QStringLiteral("NN"), 5) + moneyViewsRj(QStringLiteral("Дата"), 11) + moneyViewsRj(QStringLiteral("Операция"), 35) +
                moneyViewsRj(QStringLiteral("Расход"), 12) + moneyViewsRj(QStringLiteral("Приход"), 12);
    if (withBal) h += moneyViewsRj(QStringLiteral("Остаток"), 12);
    f.writeLine(h);
    res.table.push_back({QStringLiteral("NN"), QStringLiteral("Документ"), QStringLiteral("Док.сумма"),
                         QStringLiteral("Чек"), QStringLiteral("Дата"), QStringLiteral("Операция"),
                         QStringLiteral("Расход"), QStringLiteral("Приход")});
    if (withBal) res.table.front() << QStringLiteral("Остаток");
  } else {
    f.writeLine(moneyViewsRj(QStringLiteral("NN"), 5) + moneyViewsRj(QStringLiteral("Дата"), 11) + moneyViewsRj(QStringLiteral("Получил"), 21) +
                moneyViewsRj(QStringLiteral("Сдал"), 21) + moneyViewsRj(QString(), 14) + moneyViewsRj(QStringLiteral("Сумма"), 12));
    res.table.push_back({QStringLiteral("NN"), QStringLiteral("Документ"), QStringLiteral("Док.сумма"),
                         QStringLiteral("Чек"), QStringLiteral("Дата"), QStringLiteral("Получил"),
                         QStringLiteral("Сдал"), QStringLiteral("Сумма")});
  }
  f.writeLine();

  // Opening pass.
  double bal = (org == 1000 && p.rgSum == 0 && p.sh >= 0) ? GetInitDolgKS(p.sh, 1000, true) : 0;
  const std::vector<TAccElem> before = viewOps(j, 0, p.datB);
  for (const TAccElem& e : before) {
    const TAccountRec& b = e.bl;
    if (RecDate(b) >= p.datB || !passes(b)) continue;
    if (b.KodI() == p.sh) bal -= amountOf(b);
    if (b.KodP() == p.sh) bal += amountOf(b);
  }
  // The label is as wide as the row parts before the amounts: 5 + 11 + 21 + 16 = 53. The blank 24
  // covers the expense and income columns, so the balance lands under its own.
  if (layoutA && withBal)
    f.writeLine(moneyViewsRj(QStringLiteral("остаток на начало периода"), 53) + moneyViewsRj(QString(), 24) + moneyViewsNum(12, bal));

  // Main pass.
  double total = 0, inc = 0, expense = 0;
  int nn = 0;
  const std::vector<TAccElem> ops = viewOps(j, p.datB, p.datE);
  for (const TAccElem& e : ops) {
    const TAccountRec& b = e.bl;
    const TDateTime d = RecDate(b);
    if (d < p.datB || d >= p.datE || !passes(b)) continue;
    MoneyStorage& ms = moneyStorage();
    if (!ms.PassesDocType(j, b, p.docType)) continue;
    const bool varnet = g.ConfigCode == QLatin1String("Varnet");
    // Only the database logs the printed receipts.
    const bool check = varnet && b.DNom() >= 1 && ms.HasReceiptLog() && ms.ReceiptPrinted(b.DNom());
    const double a = amountOf(b);
    if (a == 0) continue;
    if (p.notCheck && check) continue;
    // Counted after the skips above, so the printed rows are numbered without gaps.
    ++nn;
    QString line = moneyViewsRj(QString::number(nn), 5) + moneyViewsRj(DMYToStr(b.d(), b.m(), b.g()), 11);
    QStringList row{QString::number(nn), QString::number(b.DNom()), QString(), QString(),
                    DMYToStr(b.d(), b.m(), b.g())};
    if (varnet)
      if (const std::optional<double> docSum = ms.StoredDocSum(j, b.DNom())) {
        row[2] = FmtNumPoint(1, 2, *docSum);
        if (check) row[3] = QStringLiteral("да");
      }
    const QString docNom = QStringLiteral(" док.ном.") + moneyViewsRj(QString::number(b.DNom()), 7);
    if (layoutA) {
      if (b.KodI() == p.sh) {
        line += moneyViewsRj(b.NameP().left(20), 21) + docNom + moneyViewsNum(12, a) + moneyViewsRj(QStringLiteral("- "), 12);
        bal -= a, expense += a;
        row << b.NameP() << FmtNumPoint(1, 2, a) << QString();
      } else {
        line += moneyViewsRj(b.NameI().left(20), 21) + docNom + moneyViewsRj(QStringLiteral("- "), 12) + moneyViewsNum(12, a);
        bal += a, inc += a;
        row << b.NameI() << QString() << FmtNumPoint(1, 2, a);
      }
      if (withBal) {
        line += moneyViewsNum(12, bal);
        row << FmtNumPoint(1, 2, bal);
      }
    } else {
      line += moneyViewsRj(b.NameP().left(20), 21) + moneyViewsRj(b.NameI().left(20), 21) + docNom + moneyViewsNum(12, a);
      total += a;
      row << b.NameP() << b.NameI() << FmtNumPoint(1, 2, a);
    }
    if (p.prim) line += QLatin1Char(' ') + b.Coment() + QLatin1Char('/') + b.Coment2();
    f.writeLine(line);
    res.table.push_back(row);
    // The table has a head row and this list has none: tableElems[0] belongs to table[1].
    res.tableElems.push_back(e);  // both modes: the accounting export marks rows
    // One export line holds date, sum, receiver code, giver code and comment, parted by
    // semicolons. It takes the main sum even when the table shows the additional one.
    exp += cp::toCp1251(DMYToStr(b.d(), b.m(), b.g()) + QLatin1Char(';') + FmtNumPoint(2, g.DigCen, b.Sum()) +
                        QLatin1Char(';') + QString::number(b.KodP()) + QLatin1Char(';') +
                        QString::number(b.KodI()) + QLatin1Char(';') + b.Coment() + QStringLiteral(";\r\n"));
  }
  f.writeLine();
  if (layoutA) {
    QString t = moneyViewsRj(QStringLiteral("обороты и остаток на конец периода"), 53) + moneyViewsNum(12, expense) + moneyViewsNum(12, inc);
    if (withBal) t += moneyViewsNum(12, bal);
    f.writeLine(t);
  } else {
    // The label fills 5 + 11 + 21 + 21 + 16 = 74 characters, which puts the total under the sums.
    f.writeLine(moneyViewsRj(QStringLiteral("оборот за период"), 74) + moneyViewsNum(12, total));
  }
  f.write(QStringLiteral("\r\n\r\n\r\n"));
  f.close();
  QFile e(res.expInT);
  // A short write counts as a failure too, so the caller gets no result with a truncated export.
  if (!e.open(QIODevice::WriteOnly | QIODevice::Truncate) || e.write(exp) != exp.size())
    throw std::runtime_error("exp_in_t.txt cannot be written");
  e.close();
  return res;
}

}  // namespace lmw::money
