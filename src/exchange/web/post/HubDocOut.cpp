/*
 * Picks out the transfers that concern the shops, sends them to the exchange server and brings
 * back what the shops did with them. LoadDocOutStatus puts the server's state rows into
 * webStorage(); DocsOut reads the transfers from there, each with its kept state, and sets the
 * kind from the shop codes on the two accounts' cards. SendSelDocOut works from one entry of that
 * list: it decides by the state the entry carried when the list was made, so the list is refreshed
 * before a resend. SendDocToServer does the posting and checks no state itself.
 */
#include "exchange/web/post/HubDocOut.h"

#include <algorithm>
#include <cmath>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "clients/KlientDir.h"
#include "exchange/web/WebStorage.h"
#include "exchange/web/post/ServicePost.h"
#include "model/clients/KlientCard.h"

namespace lmw::web {

namespace {
const QString kScript = QStringLiteral("save-vdoc.php");

// Names and notes go without the blanks and underscores that pad them.
QString trimTail(const QString& s) {
  // Only the right end is cut, blanks and underscores in any mix: "Cup _ _" gives "Cup". A text of
  // nothing else comes out empty, and leading ones stay.
  qsizetype n = s.size();
  while (n > 0 && (s[n - 1] == QLatin1Char(' ') || s[n - 1] == QLatin1Char('_'))) --n;
  return s.left(n);
}
}  // namespace

bool ShopMode() {
  const Globals& g = globals();
  return !g.DiscountShopCode.isEmpty() && !g.DiscountServer.isEmpty() && !g.DiscountRoot;
}

QString AccountShopCode(int32_t h) { return AttrKS(h).okkod01().trimmed(); }

int32_t DocOutKind(int32_t hi, int32_t hp, const QString& icode, const QString& pcode, const QString& shop) {
  int32_t kind = 0;
  // At most one of the four tests can hold, so their order does not matter. With local code C,
  // accounts coded C and A give 1, A and C give 2, one account coded A on both sides gives 3, and
  // A and B on two accounts give 4. Two different accounts of the same shop A give 0, as does a
  // pair with an empty code on either side.
  if (icode == shop && pcode != shop && !pcode.isEmpty()) kind = 1;
  if (pcode == shop && icode != shop && !icode.isEmpty()) kind = 2;
  if (icode == pcode && hi == hp && icode != shop && !icode.isEmpty()) kind = 3;
  if (icode != pcode && hi != hp && !icode.isEmpty() && !pcode.isEmpty() && icode != shop && pcode != shop) kind = 4;
  return kind;
}

QString DocOutKindText(int32_t kind) {
  switch (kind) {
    case 1: return QStringLiteral("Передача");
    case 2: return QStringLiteral("Возврат");
    case 3: return QStringLiteral("Переоценка");
    case 4: return QStringLiteral("Перемещение");
    default: return {};
  }
}

bool THubDocOut::LoadDocOutStatus(TDateTime first, TDateTime last) {
  ServiceForm f;
  f.action("select_doc_out").plain("begin_dat", FieldDate(first)).plain("end_dat", FieldDate(last));
  RowReply rows;
  if (!post_.postRows(kScript, f, rows)) return false;
  // An empty reply counts as success: nothing is stored and no line is written to the protocol.
  if (rows.blank()) return true;
  for (size_t i = 0; i < rows.size(); ++i) {
    TRecDocHub d;
    d.ID = int32_t(rows.integer(i, QStringLiteral("ID")));
    d.DocN = int32_t(rows.integer(i, QStringLiteral("doc_n")));
    d.DocType = int32_t(rows.integer(i, QStringLiteral("doc_type")));
    d.DocN_tt = int32_t(rows.integer(i, QStringLiteral("doc_n_tt")));
    d.DocStatus_tt = int32_t(rows.integer(i, QStringLiteral("doc_status_tt")));
    d.DocSum_tt = rows.real(i, QStringLiteral("doc_sum_tt"));
    d.DocN_tt_i = int32_t(rows.integer(i, QStringLiteral("doc_n_tt_i")));
    d.DocStatus_tt_i = int32_t(rows.integer(i, QStringLiteral("doc_status_tt_i")));
    d.DocSum_tt_i = rows.real(i, QStringLiteral("doc_sum_tt_i"));
    d.DocN_tt_p = int32_t(rows.integer(i, QStringLiteral("doc_n_tt_p")));
    d.DocStatus_tt_p = int32_t(rows.integer(i, QStringLiteral("doc_status_tt_p")));
    d.DocSum_tt_p = rows.real(i, QStringLiteral("doc_sum_tt_p"));
    webStorage().SaveDocOutStatus(d);
  }
  note(QStringLiteral("Данные успешно получены (3)."));
  return true;
}

std::vector<TRecDocVnk> THubDocOut::DocsOut(TDateTime first, TDateTime last, int32_t account) {
  KlientCardsKept cards;  // each client's card read once for the run
  const QString shop = globals().DiscountShopCode;
  std::vector<TRecDocVnk> out;
  for (const TDocOutRow& row : webStorage().DocsOut(std::trunc(first), std::trunc(last))) {
    const int32_t hi = row.rec.hi(), hp = row.rec.hp();
    // The account may stand on either side of the transfer. This test comes before the cards are
    // looked up, so skipped rows cost nothing more.
    if (account != -1 && account != hi && account != hp) continue;
    const QString icode = AccountShopCode(hi), pcode = AccountShopCode(hp);
    const int32_t kind = DocOutKind(hi, hp, icode, pcode, shop);
    if (kind == 0) continue;
    // A revaluation's sum is the difference its new prices make.
    const double sum = kind == 3 ? row.sumCzg - row.sumCen : row.sumCzg;
    // With sumCzg 500 and sumCen 450 a revaluation carries 50, and lower new prices make it
    // negative; the other kinds carry sumCzg whole.
    TRecDocVnk d = TRecDocVnk::CreateNew(row.rec, row.itKol, sum, AttrKS(hi).name(), AttrKS(hp).name(), icode,
                                         pcode, kind);
    // Assigned through the base, so only the THubSide part is replaced and the other fields filled
    // by CreateNew stay.
    static_cast<THubSide&>(d) = row.state;
    out.push_back(d);
  }
  std::stable_sort(out.begin(), out.end(), [](const TRecDocVnk& a, const TRecDocVnk& b) {
    // The date is rebuilt from the record's day, month and year fields. Entries equal in both date
    // and number keep the order the store gave them.
    const TDateTime da = EncodeDateSafe(a.Rec.d(), a.Rec.m(), a.Rec.g()),
                    db = EncodeDateSafe(b.Rec.d(), b.Rec.m(), b.Rec.g());
    return da != db ? da < db : a.Rec.n() < b.Rec.n();
  });
  return out;
}

std::vector<TRecDocVnk> THubDocOut::RefreshDocOut(TDateTime first, TDateTime last, int32_t account) {
  LoadDocOutStatus(first, last);  // a failed load leaves the local copy as it was
  return DocsOut(first, last, account);
}

bool THubDocOut::SendDocToServer(const Vdok_1& h, const std::vector<Prihod_2>& lines, int32_t docType) {
  const QString icode = AccountShopCode(h.hi()), pcode = AccountShopCode(h.hp());
  ServiceForm f;
  f.plain("doc_n", int64_t(h.n()))
      .plain("doc_dat", FieldDate(EncodeDateSafe(h.d(), h.m(), h.g())))
      .plain("doc_type", int64_t(docType))
      .text("icode", icode)
      .text("iname", AttrKS(h.hi()).name())
      .plain("hi", int64_t(h.hi()))
      .text("pcode", pcode)
      .text("pname", AttrKS(h.hp()).name())
      .text("prim", h.prim().trimmed())
      .plain("hp", int64_t(h.hp()))
      .action("insert_doc");
  int k = 0;
  // Adds one line as _rec[k][...] fields; p ends in an open bracket that each field name closes. k
  // runs on across both loops below, since starting again at 0 would repeat the field names of the
  // first pass.
  auto entry = [&](const Prihod_2& t, bool newPrice) {
    const QByteArray p = "_rec[" + QByteArray::number(k++) + "][";
    f.plain(p + "nn]", FieldInt(int64_t(std::trunc(t.nn()))))
        .text(p + "name]", trimTail(t.name()))
        .plain(p + "kol]", FieldReal15(newPrice ? t.kol() : -t.kol()))
        .plain(p + "czg]", FieldReal15(newPrice ? t.czg() : t.cen()))
        .text(p + "name3]", trimTail(t.name3()))
        .plain(p + "proc]", FieldReal15(t.snac2(7)))
        .plain(p + "sale_cen]", FieldReal15(newPrice ? t.opt2_n() : t.opt2()));
  };
  // Kinds 1 and 4 send each line once, with its quantity as it is and the new price; kind 2 once,
  // negated and at the old price; kind 3 both ways. So 5 pieces repriced from 10 to 12 go as 5 at
  // 12 and -5 at 10, which sum to 60 - 50 = 10.
  if (docType != 2)
    for (const Prihod_2& t : lines) entry(t, true);
  if (docType == 2 || docType == 3)
    for (const Prihod_2& t : lines) entry(t, false);
  const PostResult r = post_.post(kScript, f);
  if (r.ok) note(r.text + QStringLiteral(" Ok."));
  return r.ok;
}

bool THubDocOut::SendSelDocOut(const TRecDocVnk& doc) {
  if (doc.DocN_tt > 0 && doc.DocStatus_tt > 0) {
    ShowMessage({QStringLiteral("Сообщение !"),
                 QStringLiteral("Документ уже получен и обработан. Повторная отправка запрещена."),
                 MsgIcon::Information, MsgButtons::Ok, MsgResult::Ok});
    return false;
  }
  // Only a number of exactly 0 brings up the question, and No is its default answer. Other entries
  // that passed the test above are sent without asking.
  if (doc.DocN_tt == 0 &&
      ShowMessage({QStringLiteral("Сообщение"), QStringLiteral("Загрузить повторно документ на сервер ?"),
                   MsgIcon::Warning, MsgButtons::YesNo, MsgResult::No}) != MsgResult::Yes)
    return false;
  // The header and lines are read anew from the store by number; the list entry gives only that
  // number and the kind. If the store does not yield the transfer, nothing is posted.
  Vdok_1 h;
  std::vector<Prihod_2> lines;
  if (!webStorage().Transfer(doc.Rec.n(), h, lines)) return false;
  return SendDocToServer(h, lines, doc.DocType);
}

}  // namespace lmw::web
