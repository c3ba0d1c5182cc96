/*
 * Loads incoming documents and their items from the shop server for a date range and reports the
 * local processing state back to it. All requests go to one script and differ in their action
 * field. The load methods append to the caller's vectors, so RefreshDocIn clears them before each
 * of its two passes. Items refer to their document by ID_DOC, which DocInItems uses to pick them
 * out. The shop code from the globals goes with every request and also decides which side of a
 * type 4 document counts as ours.
 */
#include "exchange/web/post/HubDocIn.h"

#include <QDate>
#include <algorithm>
#include <map>
#include <cmath>

#include "base/Globals.h"
#include "exchange/web/WebStorage.h"
#include "exchange/web/post/ServicePost.h"
#include "platform/sys/Clock.h"

namespace lmw::web {

namespace {
const QString kDocInScript = QStringLiteral("save-vdoc.php");

ServiceForm rangeForm(const char* action, TDateTime first, TDateTime last) {
  ServiceForm f;
  f.action(action)
      .plain("begin_dat", FieldDate(first))
      .plain("end_dat", FieldDate(last))
      .text("sel_pcode", globals().DiscountShopCode);  // as stored
  return f;
}

QString stamp() { return sys::clock().now().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")); }
}  // namespace

// Returns false only when the request fails. A blank reply counts as success with no documents and
// returns before the closing messages. New rows are added to those already in docs, and the sort
// then covers the whole vector.
bool THubDocIn::LoadDocIn(TDateTime first, TDateTime last, std::vector<TRecDocHub>& docs) {
  note(stamp());
  RowReply rows;
  if (!post_.postRows(kDocInScript, rangeForm("select_doc_in", first, last), rows)) return false;
  if (rows.blank()) return true;
  const TDateTime today = fromQDate(sys::clock().now().date());
  for (size_t i = 0; i < rows.size(); ++i) {
    auto in = [&](const char* n) { return int32_t(rows.integer(i, QString::fromLatin1(n))); };
    auto re = [&](const char* n) { return rows.real(i, QString::fromLatin1(n)); };
    auto tx = [&](const char* n) { return rows.text(i, QString::fromLatin1(n)); };
    TRecDocHub d;
    d.ID = in("ID");
    d.DocN = in("doc_n");
    // Drops the time of day, so documents of one day compare equal by date and fall back to their
    // number: a value of 45000.75 becomes 45000.
    d.DocDat = std::trunc(rows.date(i, QStringLiteral("doc_dat"), today));
    d.DocType = in("doc_type");
    d.IName = tx("iname");
    d.ICode = tx("icode");
    d.hi = in("hi");
    d.PName = tx("pname");
    d.PCode = tx("pcode");
    d.hp = in("hp");
    d.Prim = tx("prim");
    d.DocN_tt = in("doc_n_tt");
    d.DocStatus_tt = in("doc_status_tt");
    d.DocSum_tt = re("doc_sum_tt");
    d.DocN_tt_i = in("doc_n_tt_i");
    d.DocStatus_tt_i = in("doc_status_tt_i");
    d.DocSum_tt_i = re("doc_sum_tt_i");
    d.DocN_tt_p = in("doc_n_tt_p");
    d.DocStatus_tt_p = in("doc_status_tt_p");
    d.DocSum_tt_p = re("doc_sum_tt_p");
    // These two columns are optional in the reply; when one is absent, the field keeps the value a
    // new TRecDocHub starts with.
    if (rows.has(i, QStringLiteral("doc_sum"))) d.Sum = re("doc_sum");
    if (rows.has(i, QStringLiteral("it_kol"))) d.ItKol = re("it_kol");
    docs.push_back(d);
  }
  std::stable_sort(docs.begin(), docs.end(), [](const TRecDocHub& a, const TRecDocHub& b) {
    return a.DocDat != b.DocDat ? a.DocDat < b.DocDat : a.DocN < b.DocN;
  });
  note(QStringLiteral("Данные успешно получены (1)."));
  note(stamp());
  return true;
}

bool THubDocIn::LoadDocInItems(TDateTime first, TDateTime last, std::vector<TRecDocItemsHub>& items) {
  note(stamp());
  RowReply rows;
  if (!post_.postRows(kDocInScript, rangeForm("select_doc_in_items", first, last), rows)) return false;
  if (rows.blank()) return true;
  for (size_t i = 0; i < rows.size(); ++i) {
    TRecDocItemsHub t;
    t.ID = int32_t(rows.integer(i, QStringLiteral("ID")));
    t.ID_DOC = int32_t(rows.integer(i, QStringLiteral("ID_DOC")));
    t.nn = int32_t(rows.integer(i, QStringLiteral("nn")));
    t.name = rows.name(i, QStringLiteral("name"));
    t.kol = rows.real(i, QStringLiteral("kol"));
    t.czg = rows.real(i, QStringLiteral("czg"));
    t.name3 = rows.text(i, QStringLiteral("name3"));
    t.proc = rows.real(i, QStringLiteral("proc"));
    t.sale_cen = rows.real(i, QStringLiteral("sale_cen"));
    items.push_back(t);
  }
  note(QStringLiteral("Данные успешно получены (2)."));
  note(stamp());
  return true;
}

std::vector<TRecDocItemsHub> THubDocIn::DocInItems(const TRecDocHub& doc, const std::vector<TRecDocItemsHub>& items) {
  std::vector<TRecDocItemsHub> out;
  // For a type 4 document with our shop as ICode the quantities change sign in the returned
  // copies, so 3 becomes -3. The caller's items keep their values, and calling this again does not
  // flip them back.
  const bool sent = doc.DocType == 4 && doc.ICode == globals().DiscountShopCode;
  for (const TRecDocItemsHub& t : items)
    if (t.ID_DOC == doc.ID) {
      out.push_back(t);
      if (sent) out.back().kol = -t.kol;
    }
  return out;
}

bool THubDocIn::SendDocInStatus(std::vector<TRecDocHub>& docs) {
  WebStorage& st = webStorage();
  bool database = false;
  st.RunTwin([] {}, [&] { database = true; });
  // When RunTwin takes the second callback, nothing is posted, docs stays unchanged and the result
  // is false.
  if (database) return false;
  // Keyed by the number as text, as the server gets them.
  std::map<QString, std::pair<int32_t, TRecDocInfo>> entries;
  // Text keys sort character by character, so numbers 9, 10 and 100 are sent as 10, 100, 9, and
  // document 10 gets _rec[0].
  for (const auto& [n, info] : st.DocInStates()) entries.emplace(QString::number(n), std::pair{n, info});
  for (TRecDocHub& d : docs) {
    auto it = entries.find(QString::number(d.DocN));
    if (it == entries.end()) continue;
    // The local state is copied into docs before the post, so these fields change even if the
    // request then fails.
    d.DocN_tt = it->second.second.DocN_tt;
    d.DocStatus_tt = it->second.second.DocStatus_tt;
    d.DocSum_tt = it->second.second.DocSum_tt;
  }
  ServiceForm f;
  f.text("sel_code", globals().DiscountShopCode).action("insert_status");
  int k = 0;
  for (const auto& [key, e] : entries) {
    const QByteArray p = "_rec[" + QByteArray::number(k++) + "][";
    f.plain(p + "doc_n]", key.toLatin1())
        .plain(p + "doc_n_tt]", FieldInt(e.second.DocN_tt))
        .plain(p + "doc_status_tt]", FieldInt(e.second.DocStatus_tt > 0 ? 1 : 0))
        .plain(p + "doc_sum_tt]", FieldReal15(e.second.DocSum_tt));
  }
  note(stamp());
  const PostResult r = post_.post(kDocInScript, f);
  if (r.ok) note(r.text + QStringLiteral(" Ok."));
  note(stamp());
  return r.ok;
}

void THubDocIn::RefreshDocIn(TDateTime first, TDateTime last, std::vector<TRecDocHub>& docs,
                             std::vector<TRecDocItemsHub>& items) {
  docs.clear();
  items.clear();
  LoadDocIn(first, last, docs);
  LoadDocInItems(first, last, items);
  SendDocInStatus(docs);
  // The second pass runs after the states are posted, so the final rows come from the server as it
  // stands after the update. Clearing first keeps the documents from appearing twice.
  docs.clear();
  items.clear();
  LoadDocIn(first, last, docs);
  LoadDocInItems(first, last, items);
}

// A type 4 document has separate numbers and states for its two sides, and the side that carries
// our shop code is the one checked. With our code in ICode, DocN_tt_i 15 and DocStatus_tt_i 1 it
// is processed; with status 0 it is not, unless our code is also in PCode and that side passes.
// Other types use the plain pair.
bool THubDocIn::DocInProcessed(const TRecDocHub& d) {
  const QString shop = globals().DiscountShopCode;
  if (d.DocType == 4)
    return (d.ICode == shop && d.DocN_tt_i > 0 && d.DocStatus_tt_i > 0) ||
           (d.PCode == shop && d.DocN_tt_p > 0 && d.DocStatus_tt_p > 0);
  return d.DocN_tt > 0 && d.DocStatus_tt > 0;
}

}  // namespace lmw::web
