/*
 * Compares two neighbouring 14-day windows of sales documents, picks the buyers who bought less in
 * the later one and gives them a goods item at a reduced price. CalcDiscounts fills SelList and
 * the grid, AddSelectionToJournal stores the complete offers in the showcase, LoadJournal reads
 * stored offers back into Journal, and SendSms sends one such record and stores it again with its
 * flag. The price is worked out once, in CalcDiscounts, and then travels with the record. The
 * request is built from the settings in S, so S has to be filled, by LoadSettings or by the
 * caller, before anything is sent.
 */
#include "reports/dashboards/DashBoard5.h"

#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <cmath>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "base/text/StrUtils.h"
#include "clients/KlientLookups.h"
#include "db/showcase/DataModVitr.h"
#include "model/clients/KlientLookup.h"
#include "platform/fb/Query.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "platform/net/HttpClient.h"
#include "platform/sys/Clock.h"
#include "platform/sys/SecretBox.h"
#include "reports/sales/SalesText.h"
#include "shell/Config.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

using namespace salestext;

namespace {

const QString kSmsSection = QStringLiteral("SMS");

QString offerDate(TDateTime t) {
  const TFormatSettings fs = DefaultFormatSettings();
  return FormatDateTimeSettings(fs.ShortDateFormat, t, fs);
}

// Packs two codes into one number, a in the high half. The cast of b to uint32_t keeps a negative
// b from spreading its sign bits over a: (5, 7) gives 5 * 2^32 + 7.
int64_t offerKey(int32_t a, int32_t b) { return (int64_t(a) << 32) | uint32_t(b); }

// Finds the row of a pair or creates it, calling make only for a pair not met before. The list
// owns the rows and the map holds pointers into it, which spares building a text key for each
// document line. So a row must keep its address while the list grows, and a row erased from the
// list must leave the map too.
TRecDashB& offerRow(TextKeyMap<TRecDashB>& list, std::unordered_map<int64_t, TRecDashB*>& at, int32_t a, int32_t b,
                    const std::function<TRecDashB()>& make) {
  const int64_t k = offerKey(a, b);
  if (auto it = at.find(k); it != at.end()) return *it->second;
  TRecDashB* r = &list.add(QStringLiteral("%1=%2").arg(a).arg(b), make()).first->second;
  at.emplace(k, r);
  return *r;
}

}  // namespace

TDashBoard5::TDashBoard5() { InitGrid(); }

void TDashBoard5::InitGrid() {
  // Row 1 is the empty row that CalcDiscounts writes its first buyer into. The headings of columns
  // 1 and 2 stay empty here because they are the dates of the two periods, known only at
  // calculation.
  Grid.resize(2, 9);
  Grid.fixedRows = 1;
  Grid.widthsPx = {300, 120, 120, 100, 80, 80, 300, 100, 100};
  const QStringList heads = {QStringLiteral("Наименование"), QString(), QString(), QStringLiteral("Изменение руб."),
                             QStringLiteral("Изменение %"), QStringLiteral("Код товара"),
                             QStringLiteral("Наименование товара"), QStringLiteral("Цена со скидкой"),
                             QStringLiteral("Телефон")};
  for (int c = 0; c < 9; ++c) Grid.cell(c, 0) = heads[c];
}

void TDashBoard5::CalcDiscounts() {
  // Period 1 is a < d <= b and period 2 is b < d <= c, 14 days each. For D = 29 March, a is 1
  // March and b is 15 March, so the periods are 2 to 15 March and 16 to 29 March.
  const TDateTime s = fromQDate(D), a = s - 28, b = s - 14, c = s;
  const TDateTime m = fromQDate(QDate(D.year(), D.month(), 1));
  ListRepT = TextKeyMap<TRecDashB>();
  ListRepKl = TextKeyMap<TRecDashB>();
  // These maps point into the lists just replaced, so they have to be emptied together with them.
  atT_.clear(), atKl_.clear();
  SelList.clear();
  const QString az = fs::resolveNoCase(fs::joinPath(globals().DirBase, QStringLiteral("ArhNkl/nz_a.dat")));
  const QString at = fs::resolveNoCase(fs::joinPath(globals().DirBase, QStringLiteral("ArhNkl/nt_a.dat")));
  // The archive is read only when both of its files exist and the window starts before the first
  // day of D's month. For D = 29 March a equals m and the archive is left alone; for D = 10 March
  // it is needed.
  const bool archive = QFileInfo::exists(az) && QFileInfo::exists(at) && a < m;
  // Walks one pair of header and line files and hands each line of a counted document inside the
  // window to fn, with its period number. The goods and buyers passes share it, so both see the
  // same documents.
  auto pass = [&](const QString& z, const QString& t, bool arch, int stage, auto fn) {
    HeaderGauge gauge(progress, z, Naklad_1::kSize, stage, 10);
    forEachDocumentView<Naklad_1>(z, t, [&](const Naklad_1& h, auto lines) {
      gauge.next();
      if (!counts(h)) return;
      const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
      // From the archive only days before m are taken; the days from m on come from the current
      // files alone.
      if (!(d > a && d <= c) || (arch && d >= m)) return;
      const int p = d <= b ? 1 : 2;
      for (const Prihod_2& l : lines()) fn(h, l, p);
    });
  };
  auto goods = [&](const Naklad_1& h, const Prihod_2& l, int p) {
    const int32_t code = static_cast<int32_t>(std::trunc(l.nn()));
    TRecDashB& r = offerRow(ListRepT, atT_, code, h.kod(),
                            [&] { return TRecDashB::Create01(h.kod(), code, TrimStrMode(l.name(), 5)); });
    // The markup is the quantity times the gap between czg and cz. Kol2 is gathered for period 2
    // only, because the offered price is an average over that period.
    const double kol = l.kol(), czg = l.czg(), cz = l.cz();
    if (p == 1) r.SumSale1 += kol * czg, r.SumNac1 += (czg - cz) * kol;
    else r.SumSale2 += kol * czg, r.SumNac2 += (czg - cz) * kol, r.Kol2 += kol;
  };
  auto buyers = [&](const Naklad_1& h, const Prihod_2& l, int p) {
    const int32_t kod = h.kod();
    // In this list CodeT holds the buyer code and Kod is 0, while the goods list keeps the buyer
    // in Kod. Later code that reads CodeT from SelList therefore gets a buyer. The name and phone
    // are looked up once, when the buyer's row is made.
    TRecDashB& r = offerRow(ListRepKl, atKl_, kod, 0, [&] {
      TRecDashB x = TRecDashB::Create01(0, kod, TrimStrMode(NameKl(kod, false), 5));
      x.TelKl = Prim3KS(kod).trimmed();
      return x;
    });
    (p == 1 ? r.SumSale1 : r.SumSale2) += l.kol() * l.czg();
  };
  {
    ProgressHide hide{progress};
    // The lock lives to the end of this block, which covers the file passes; the selection and the
    // grid below work on memory alone.
    FlatStoreLocker lock(FlatLockRead);
    const FileTable& ft = fileTable();
    pass(ft.nz_a.path, ft.nt_a.path, false, 1, goods);
    if (archive) pass(az, at, true, 3, goods);
    // The goods whose sales did not grow while their markup grew by 10 % or more.
    for (auto it = ListRepT.end(); it != ListRepT.begin();) {
      // The walk goes backwards. Erasing returns the row after the removed one, already judged, so
      // the next step back lands on a row not yet looked at.
      --it;
      const TRecDashB& r = it->second;
      // A row stays only if DeltaSale is not above 0 and DeltaProcNac is at least 10. Written as a
      // negation, the second test also drops a value that is not a number.
      if (r.DeltaSale() > 0 || !(r.DeltaProcNac() >= 10)) {
        // The pointer goes first: r refers to the row itself and cannot be read once the row is
        // erased.
        atT_.erase(offerKey(r.CodeT, r.Kod));
        it = ListRepT.erase(it);
      }
    }
    pass(ft.nz_a.path, ft.nt_a.path, false, 4, buyers);
    if (archive) pass(az, at, true, 5, buyers);
  }
  InitGrid();
  // Each period excludes its opening day, hence the + 1 in the dates shown.
  Grid.cell(1, 0) = offerDate(a + 1) + QStringLiteral(" - ") + offerDate(b);
  Grid.cell(2, 0) = offerDate(b + 1) + QStringLiteral(" - ") + offerDate(c);
  for (const auto& [key, r] : ListRepKl)
    if (r.SumSale2 < r.SumSale1 && r.SumSale1 > 5000 && r.SumSale2 > 0) SelList.push_back(r);
  // Exchange sort by rising DeltaSale, so the deepest fall comes first. Buyers with equal values
  // may change places, and the work grows with the square of the selection.
  for (size_t i = 0; i + 1 < SelList.size(); ++i)
    for (size_t j = i + 1; j < SelList.size(); ++j)
      if (SelList[j].DeltaSale() < SelList[i].DeltaSale()) std::swap(SelList[i], SelList[j]);
  // Each buyer's goods of the highest markup share, the first of them in key
  // order: one walk for every buyer (a walk a buyer took buyers * rows).
  std::unordered_map<int32_t, const TRecDashB*> bestOf;
  rowsLooked_ = 0;
  if (!SelList.empty())
    for (const auto& [key, g] : ListRepT) {
      ++rowsLooked_;
      // A buyer met for the first time gets a null pointer here, which the next test treats as no
      // goods yet. The strict comparison keeps the earlier row when two shares are equal.
      const TRecDashB*& best = bestOf[g.Kod];
      if (!best || g.Proc2() > best->Proc2()) best = &g;
    }
  for (TRecDashB& k : SelList) {
    const auto at = bestOf.find(k.CodeT);
    // A buyer with no goods left after the filter stays in the grid with the goods and price
    // columns empty.
    const TRecDashB* best = at == bestOf.end() ? nullptr : at->second;
    if (best) {
      k.CodeDis = best->CodeT;
      k.NameDis = best->Name;
      // The price is 95 % of the average paid in period 2: 1000 for 4 pieces gives 237.50. With a
      // quantity of 0 no price is set, which avoids the division.
      if (best->Kol2 != 0) k.CenDis = RoundDig(2, best->SumSale2 * 0.95 / best->Kol2);
    }
    const int row = Grid.rows - 1;
    const QStringList cells = {k.Name + QStringLiteral(" [") + QString::number(k.CodeT) + QLatin1Char(']'),
                               FmtNumN(1, 0, k.SumSale1),
                               FmtNumN(1, 0, k.SumSale2),
                               FmtNumN(1, 0, k.DeltaSale()),
                               FmtNumN(1, 1, k.DeltaProcSale()),
                               k.CodeDis >= 1 ? QString::number(k.CodeDis) : QString(),
                               k.NameDis,
                               k.CenDis > 0 ? FmtNumN(1, 2, k.CenDis) : QString(),
                               k.TelKl};
    for (int col = 0; col < 9; ++col) Grid.cell(col, row) = cells[col];
    // The cells lie in one list, so it must grow by a full row of 9 whenever rows grows by one.
    // The grid thus ends with an empty row after the last buyer.
    for (int col = 0; col < 9; ++col) Grid.texts.append(QString());
    ++Grid.rows;
  }
}

bool TDashBoard5::IsValidPhone(const QString& phone) {
  // The length is tested first, so the first character is never read from an empty text.
  if (phone.size() != 11 || phone[0] != QLatin1Char('8')) return false;
  return std::all_of(phone.begin(), phone.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

TDashBoard5::Added TDashBoard5::AddSelectionToJournal() {
  Added out;
  TDataModVitr& v = DataModVitr();
  const TDateTime now = fromQDateTime(sys::clock().now());
  for (const TRecDashB& k : SelList) {
    // A buyer without goods, price or a valid phone is passed over and counts neither as stored
    // nor as failed.
    if (!(k.CodeDis > 0 && k.CenDis > 0 && IsValidPhone(k.TelKl))) continue;
    TRecLogDiscount r = TRecLogDiscount::Create01();
    // datePart drops the time of day: an offer made on 10 May runs from 11 May to 25 May.
    r.DatBegin = datePart(now + 1);
    r.DatEnd = datePart(now + 15);
    r.CodeKl = k.CodeT;
    r.TelKl = k.TelKl;
    r.CodeT = k.CodeDis;
    r.NameT = k.NameDis;
    r.Cen = k.CenDis;
    r.FlagSend = false;
    // The writer reports a refusal through the module's error counter, so the count before and
    // after the call tells whether this one offer was stored.
    const int before = v.errorCount();
    v.UpdateLogDiscount(r);
    if (v.errorCount() != before) out.failed << k.Name + QStringLiteral(" [") + QString::number(k.CodeT) + QLatin1Char(']');
    else ++out.stored;
  }
  return out;
}

bool TDashBoard5::LoadJournal(QString& why) {
  Journal.clear();
  if (!TDataModVitr::inUse()) {
    why = QStringLiteral("база данных витрины не используется (sql_vitr.ini)");
    return false;
  }
  TDataModVitr& v = DataModVitr();
  fb::Query* q = v.SelectLogDiscount(-1, datePart(fromQDateTime(sys::clock().now())));
  if (!q) {
    why = v.lastError();
    return false;
  }
  try {
    for (q->open(); !q->eof(); q->next()) {
      TRecLogDiscount r = TRecLogDiscount::Create01();
      r.DatBegin = q->asDateTime(QStringLiteral("DAT_BEGIN"));
      r.DatEnd = q->asDateTime(QStringLiteral("DAT_END"));
      r.CodeKl = q->asInt(QStringLiteral("CODE_KL"));
      r.TelKl = q->asText(QStringLiteral("TEL_KL")).left(255);
      r.CodeT = q->asInt(QStringLiteral("CODE_T"));
      r.NameT = q->asText(QStringLiteral("NAME_T")).left(255);
      r.Cen = q->asDouble(QStringLiteral("CEN"));
      r.FlagSend = q->asInt(QStringLiteral("FLAG_SEND")) == 1;
      // The name is not part of the query's row; it is looked up by code, and the sort below
      // depends on it.
      r.NameKl = NameKl(r.CodeKl, false);
      Journal.push_back(r);
    }
    q->close(true);
  } catch (const std::exception& e) {
    why = QString::fromUtf8(e.what());
    // A failure halfway drops the rows already read, so the journal is either complete or empty.
    Journal.clear();
    return false;
  }
  // By buyer name as its bytes compare; offers of one name all stay.
  std::stable_sort(Journal.begin(), Journal.end(), [](const TRecLogDiscount& x, const TRecLogDiscount& y) {
    return cp::toCp1251(x.NameKl) < cp::toCp1251(y.NameKl);
  });
  return true;
}

// Grid row i + 1 shows Journal[i], below the headings, so the row number shown in column 0 is one
// more than the index.
RepGrid TDashBoard5::JournalGrid() const {
  RepGrid g;
  g.resize(int(Journal.size()) + 1, 8);
  g.fixedRows = 1;
  g.widthsPx = {40, 80, 80, 300, 100, 300, 80, 50};
  const QStringList heads = {QString(), QStringLiteral("Нач.дата"), QStringLiteral("Кон.дата"),
                             QStringLiteral("Наименование покупателя"), QStringLiteral("Телефон"),
                             QStringLiteral("Наименование товара"), QStringLiteral("Цена"),
                             QStringLiteral("Флаг отправки")};
  for (int c = 0; c < 8; ++c) g.cell(c, 0) = heads[c];
  for (size_t i = 0; i < Journal.size(); ++i) {
    const TRecLogDiscount& r = Journal[i];
    const int row = int(i) + 1;
    g.cell(0, row) = QString::number(row);
    g.cell(1, row) = offerDate(r.DatBegin);
    g.cell(2, row) = offerDate(r.DatEnd);
    g.cell(3, row) = r.NameKl + QStringLiteral(" [") + QString::number(r.CodeKl) + QLatin1Char(']');
    g.cell(4, row) = r.TelKl;
    g.cell(5, row) = r.NameT + QStringLiteral(" [") + QString::number(r.CodeT) + QLatin1Char(']');
    g.cell(6, row) = FmtNumN(10, 2, r.Cen);
    g.cell(7, row) = r.FlagSend ? QStringLiteral("отправлено") : QString();
  }
  return g;
}

ini::IniFile& TDashBoard5::ini() const { return Settings ? *Settings : GlobalIni(); }

QString TDashBoard5::DefaultServer() { return QStringLiteral("https://sms.example.ru/sys/send.php"); }

void TDashBoard5::LoadSettings() {
  const ini::IniFile& f = ini();
  S.Mes = f.readString(kSmsSection, QStringLiteral("Mes"), QString());
  S.Server = f.readString(kSmsSection, QStringLiteral("Server"), DefaultServer());
  S.User = f.readString(kSmsSection, QStringLiteral("User"), QString());
  // A plain value of an older file is taken as it stands; a sealed one is
  // opened with the installation's key (a value that does not open stays
  // empty rather than going out as the password).
  const QString stored = f.readString(kSmsSection, QStringLiteral("Pass"), QString());
  try {
    S.Pass = sys::SecretBox::forInstallation(fs::resolveNoCase(globals().DirCommon)).open(stored);
  } catch (const sys::SecretError&) {
    S.Pass.clear();
  }
}

void TDashBoard5::SaveSettings() const {
  const QString sealed = sys::SecretBox::forInstallation(fs::resolveNoCase(globals().DirCommon)).seal(S.Pass.trimmed());
  // The four values go in one call, after the sealing has succeeded, so the password never reaches
  // the file as typed.
  ini().writeStrings({{kSmsSection, QStringLiteral("Mes"), S.Mes.trimmed()},
                      {kSmsSection, QStringLiteral("Server"), S.Server.trimmed()},
                      {kSmsSection, QStringLiteral("User"), S.User.trimmed()},
                      {kSmsSection, QStringLiteral("Pass"), sealed}});
}

QString TDashBoard5::SmsText(const QString& tmpl, const TRecLogDiscount& r) {
  // The gateway's message keeps only what the Windows-1251 code page holds.
  QString t = cp::fromCp1251(cp::toCp1251(tmpl));
  // Each mark is replaced wherever it occurs, and a template without marks goes out unchanged. The
  // dates read as the first and last day joined by a hyphen.
  t.replace(QStringLiteral("[Дата]"), offerDate(r.DatBegin) + QLatin1Char('-') + offerDate(r.DatEnd));
  t.replace(QStringLiteral("[Товар]"), r.NameT);
  t.replace(QStringLiteral("[Цена]"), FmtNumN(1, 2, r.Cen));
  return t;
}

QString TDashBoard5::SmsUrl(const TRecLogDiscount& r) const {
  // Percent-encoding works on the UTF-8 bytes of the text, which agrees with the charset parameter
  // sent below. Its result is plain ASCII, so the Latin-1 conversion loses nothing.
  auto v = [](const QString& s) { return QString::fromLatin1(QUrl::toPercentEncoding(s)); };
  return S.Server.trimmed() + QStringLiteral("?login=") + v(S.User) + QStringLiteral("&psw=") + v(S.Pass) +
         QStringLiteral("&phones=") + v(r.TelKl) + QStringLiteral("&charset=utf-8&mes=") + v(SmsText(S.Mes, r));
}

TDashBoard5::SmsOutcome TDashBoard5::SendSms(TRecLogDiscount& r) const {
  SmsOutcome out;
  QByteArray body;
  try {
    net::HttpClient http;
    body = http.get(SmsUrl(r)).body;
  } catch (const net::HttpError&) {
    body.clear();  // a request that failed is an empty reply
  }
  out.reply = QString::fromUtf8(body);
  // The password is masked before the reply is cut, since a cut through the middle of it would
  // leave a part the search no longer finds. The guard is needed because an empty search text
  // matches at every position.
  if (!S.Pass.isEmpty()) out.reply.replace(S.Pass, QStringLiteral("***"));
  out.reply = out.reply.left(255);
  // On this return stored still has its default of true, so a caller has to look at sent first.
  if (!body.contains("OK")) return out;
  out.sent = true;
  // The caller's record is marked even if storing fails next, because the message has already gone
  // out; stored then reports the failed write.
  r.FlagSend = true;
  TDataModVitr& v = DataModVitr();
  const int before = v.errorCount();
  v.UpdateLogDiscount(r);
  out.stored = v.errorCount() == before;
  return out;
}

}  // namespace lmw::reports
