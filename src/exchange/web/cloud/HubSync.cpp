/*
 * Turns invoices into web form requests and sends them one after another. Run asks the cloud
 * storage to walk one day's invoices; for each one it is handed the header and its lines,
 * HubInvoiceForm flattens both into named fields, and the shared ServicePost sends the form before
 * the walk goes on. What came of each request goes to the protocol as one text line, while the
 * return value counts the requests. The field names and the way each value is encoded are what the
 * receiving script gets, so changing either changes the exchange format.
 */
#include "exchange/web/cloud/HubSync.h"

#include <cmath>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/text/StrUtils.h"
#include "exchange/web/cloud/CloudStorage.h"
#include "exchange/web/post/ServicePost.h"
#include "store/records/RecordsDocs.h"

namespace lmw::web {

namespace {
// Some line dates are held as packed integers; unpacking them first lets them go out through the
// same FieldDate form as the TDateTime fields.
QByteArray packedDate(int32_t key) { return FieldDate(PackDateToDate(key)); }
}  // namespace

// The setting is read afresh on each call and trimmed, so blanks around the configured name do not
// end up inside the address.
QString HubUploadUrl() {
  return QStringLiteral("http://") + globals().HubServer.trimmed() + QStringLiteral("/hub-upload-nkl.php");
}

ServiceForm HubInvoiceForm(const QString& hubCode, const Naklad_1& z, const std::vector<Prihod_2>& lines) {
  ServiceForm f;
  // The date is assembled from the separate day, month and year once, and used both in "doc_uid"
  // and in "_DAT", so the two agree.
  const TDateTime dat = EncodeDateSafe(z.d(), z.m(), z.g());
  f.plain("db_uid", hubCode.toUtf8());
  // The identifier joins the invoice's date and number: number 15 gives the date text followed by
  // "-15". The same invoice therefore gets the same "doc_uid" on every run as long as its date and
  // number stay the same.
  f.plain("doc_uid", FieldDate(dat) + '-' + FieldInt(z.n()));
  f.plain("doc_ver", "1");
  // These short helpers fix the encoding by value type: integers, flags, reals and dates are
  // turned to bytes here and added as plain fields, while strings go through text. Picking another
  // helper for a field changes what is sent, even where C++ would convert the value silently.
  const auto i = [&](const char* n, int64_t v) { f.plain(n, FieldInt(v)); };
  const auto b = [&](const char* n, bool v) { f.plain(n, FieldFlag(v)); };
  const auto r = [&](const char* n, double v) { f.plain(n, FieldReal15(v)); };
  const auto d = [&](const char* n, TDateTime v) { f.plain(n, FieldDate(v)); };
  const auto t = [&](const char* n, const QString& v) { f.text(n, v); };
  i("_N_DAY", z.n_day());
  i("_KOD", z.kod());
  i("_DOP_N", z.dop_n());
  d("_DAT", dat);
  t("_PL", z.pl());
  t("_PRIM", z.prim());
  i("_DOP_NA", z.dop_na());
  b("_FW", z.fw());
  b("_FNAL", z.fnal());
  b("_F1", z.f1());
  b("_F2", z.f2());
  b("_F3", z.f3());
  b("_F4", z.f4());
  i("_FLAG5", z.flag5());
  i("_CAR_CODE", z.car_code());
  i("_H", z.h());
  r("_PROC", z.proc());
  r("_KURS", z.kurs());
  i("_PROV", z.prov());
  i("_OPER", z.oper());
  d("_S_TIME", z.s_time());
  d("_PTIME", z.ptime());
  t("_PRIM2", z.prim2());
  i("_N", z.n());
  i("_ORG_CODE", z.org_code());
  i("_ST_1", z.st_1());
  i("_ST_2", z.st_2());
  i("_ST_3", z.st_3());
  d("_TST_1", z.tst_1());
  d("_TST_2", z.tst_2());
  d("_TST_3", z.tst_3());
  b("_FPRINT", z.fprint());
  i("_DOP_DAY_N", z.dop_day_n());
  i("_DOP_SF_N", z.dop_sf_n());
  d("_SF_TIME", z.sf_time());
  i("_BOX_COUNT", z.box_count());
  i("_CAR_NOM", z.car_nom());
  d("_PPC_TIME", z.ppc_time());
  t("_PRIM3", z.prim3());
  d("_PPC_TIME2", z.ppc_time2());
  i("_LASTOPER", z.LastOper());
  i("_LASTWORK", z.LastWork());
  d("_LASTTIME", z.LastTime());
  i("_STATUSR", z.StatusR());
  d("_DATR", z.DatR());
  i("_STATUSD", z.StatusD());
  i("_ICAR1", z.ICar1());
  i("_ICAR2", z.ICar2());
  i("_CELLCODE", z.CellCode());
  d("_LASTPRINTTIME", z.LastPrintTime());

  for (size_t k = 0; k < lines.size(); ++k) {
    const Prihod_2& l = lines[k];
    // Line fields are named like elements of a nested array, counted from zero: the second line's
    // volume is "_REC[1][VOL]". The prefix ends with an open bracket that the next helper closes.
    const QByteArray p = "_REC[" + QByteArray::number(qulonglong(k)) + "][";
    const auto n = [&](const char* name) { return p + name + ']'; };
    const auto li = [&](const char* nm, int64_t v) { f.plain(n(nm), FieldInt(v)); };
    const auto lb = [&](const char* nm, bool v) { f.plain(n(nm), FieldFlag(v)); };
    const auto lr = [&](const char* nm, double v) { f.plain(n(nm), FieldReal15(v)); };
    const auto ld = [&](const char* nm, TDateTime v) { f.plain(n(nm), FieldDate(v)); };
    const auto lp = [&](const char* nm, int32_t v) { f.plain(n(nm), packedDate(v)); };
    const auto lt = [&](const char* nm, const QString& v) { f.text(n(nm), v); };
    lt("NAME8", l.name8());
    lr("VOL", l.vol());
    ld("DSERT", l.dsert());
    // Gives SNAC2_1 to SNAC2_7. The temporary byte array lives until the end of the whole call, so
    // the pointer from constData stays valid while lr uses it.
    for (int e = 1; e <= 7; ++e) lr(("SNAC2_" + QByteArray::number(e)).constData(), l.snac2(e));
    lt("NAME2", l.name2());
    // This date is a packed integer and needs lp; "DSERT" and "DAT_REAL" hold a TDateTime and go
    // through ld.
    lp("DT_R", l.dt_r());
    // The fraction is dropped toward zero before sending: 12.7 goes as 12 and -12.7 as -12.
    li("NN", static_cast<int64_t>(std::trunc(l.nn())));
    li("S", l.s());
    li("PST", l.pst());
    lr("KOL", l.kol());
    lr("KMP", l.kmp());
    lr("CEN", l.cen());
    lr("SUMM", l.sum());
    lr("CZ", l.cz());
    lr("CZG", l.czg());
    li("BOX1", l.box1());
    li("BOX2", l.box2());
    li("BOX3", l.box3());
    lr("CBUT", l.cbut());
    // The keys do not follow the accessors' names strictly: snac goes out as SNAC1_1 to SNAC1_7,
    // just as sum goes out as SUMM.
    for (int e = 1; e <= 7; ++e) lr(("SNAC1_" + QByteArray::number(e)).constData(), l.snac(e));
    lp("DT_PR", l.dt_pr());
    lr("PNDS", l.pnds());
    lr("PAKC", l.pakc());
    lb("FBOX", l.fbox());
    li("SEK", l.sek());
    lt("NAME3", l.name3());
    lt("NAME4", l.name4());
    lr("PNSP", l.pnsp());
    lr("KMP2", l.kmp2());
    lr("OPT", l.opt());
    lr("OPT2", l.opt2());
    lr("OPT_N", l.opt_n());
    lr("OPT2_N", l.opt2_n());
    lr("PPNDS", l.ppnds());
    lr("PPAKC", l.ppakc());
    lr("PPNSP", l.ppnsp());
    li("SN", l.sn());
    li("SEK_N", l.sek_n());
    li("PRV", l.prv());
    lb("ART1", l.art1());
    li("ART2", l.art2());
    li("ART3", l.art3());
    li("SUB_GR", l.sub_gr());
    li("TVUID", l.tvUID());
    lt("NAME5", l.name5());
    lt("NAME6", l.name6());
    lt("NAME7", l.name7());
    li("ORG_CODE", l.org_code());
    li("SIZE_CODE", l.size_code());
    li("COLOR_CODE", l.color_code());
    lr("OPT3", l.opt3());
    lr("OPT4", l.opt4());
    lr("OPT3_N", l.opt3_n());
    lr("OPT4_N", l.opt4_n());
    lr("MIN_KL", l.min_kl());
    lr("LX", l.Lx());
    lr("LY", l.Ly());
    lr("LZ", l.Lz());
    ld("DAT_REAL", l.dat_real());
    lt("NAME", TrimStrMode(l.name(), 5));
    lt("PRIM", l.prim());
    lt("NAME_FS", l.name_fs());
    lt("NAME61", l.name61());
    lt("NAME62", l.name62());
    lr("MIP61", l.mip61());
    lr("MIP62", l.mip62());
    lr("VB", l.vb());
    lt("NAME51", l.name51());
  }
  return f;
}

int THubSync::Run(TDateTime now, const std::function<void(qint64, qint64)>& progress) {
  // The whole part of a TDateTime is the day, so 45000.75 becomes 45000 and the storage is asked
  // for the range from 45000 to 45001.
  const TDateTime today = std::floor(now);
  // The code and the address are taken once before the walk, so all requests of one run carry the
  // same values.
  const QString hubCode = globals().HubCode;
  const QString url = HubUploadUrl();
  int sent = 0;
  cloudStorage().ForEachInvoice(
      today, today + 1,
      [&](const Naklad_1& z, const std::vector<Prihod_2>& lines) {
        // Counted before the outcome is known: five invoices of which two fail still give 5.
        ++sent;
        const PostResult r = post_.postUrl(url, HubInvoiceForm(hubCode, z, lines));
        // An error text takes precedence over the ok flag; the general connection message is used
        // only when the request failed without a text of its own.
        if (!r.error.isEmpty())
          note(r.error);
        else if (r.ok)
          note(r.text + QStringLiteral(" Ok."));
        else
          note(ConnectionMessage());
      },
      progress);
  return sent;
}

}  // namespace lmw::web
