/*
 * Brings deals and expenses over HTTP into the money journal. GetDeals and GetCosts each post a
 * request, keep a copy of the reply in the temp folder, turn the body into records sorted by id
 * text, and hand them to DealsToMoney or CostsToMoney. Those resolve both parties through the
 * mapping lines and client groups, build the operations and pass them to AppendMoneyOnce with a
 * key that recognises an operation already written. The settings and mapping are loaded in the
 * constructor and shared by these steps, and progress goes out through the protocol callback.
 */
#include "exchange/web/portal/Bitrix.h"

#include <nlohmann/json.hpp>

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <cmath>
#include <map>
#include <stdexcept>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/SmallProcs.h"
#include "clients/KlientDir.h"
#include "common/DocProcs.h"
#include "common/StGCollect.h"
#include "common/Utilities.h"
#include "exchange/web/WebStorage.h"
#include "exchange/web/post/ServicePost.h"
#include "model/clients/KlElem.h"
#include "model/clients/KlientLookup.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Clock.h"
#include "shell/Config.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::web {

namespace {
const QString kSection = QStringLiteral("Bitrix");

QString dateText(TDateTime d) { return toQDate(std::floor(d)).toString(QStringLiteral("dd.MM.yyyy")); }

// The money record's year is one byte above 2000.
bool yearFits(TDateTime d) {
  // The floor drops the time of day. The upper bound follows from the one-byte year: 2255 is
  // stored as 255, and 2256 would wrap to 0.
  const int y = toQDate(std::floor(d)).year();
  return y >= 2000 && y <= 2255;
}

// The operation both imports write; the caller sets the parties.
TAccountRec moneyRecord(TDateTime dat, const QString& coment, double sum) {
  // Callers check yearFits first, because the year is narrowed to a byte here without a test. The
  // record still lacks its parties and its import key, DocNom or Coment2.
  const Globals& g = globals();
  TAccountRec r;
  r.clearSplit();
  ClearAccDivA(r);
  const QDate d = toQDate(std::floor(dat));
  r.setD(uint8_t(d.day()));
  r.setM(uint8_t(d.month()));
  r.setG(uint8_t(d.year() - 2000));
  r.setComent(coment.left(100));
  r.setSum(sum);
  r.setDocKod(255);
  r.setDNom(0);
  r.setSumB(0);
  r.setCodeB(1);
  // The setting counts organisations from 1 and the record from 0: DefOrgCode 3 is stored as 2,
  // while 0 and 1 both give 0.
  r.setOrg_code(uint8_t(g.DefOrgCode < 1 ? 0 : g.DefOrgCode - 1));
  return r;
}

// The names are stored beside the codes, cut to 30 characters, so both are set together to keep
// them in agreement.
void setParties(TAccountRec& r, int32_t kodI, int32_t kodP) {
  r.setKodI(kodI);
  r.setKodP(kodP);
  r.setNameI(NameKl(kodI, false).left(30));
  r.setNameP(NameKl(kodP, false).left(30));
}

// Spaces around the number are accepted; empty text, other characters or a value beyond 32 bits
// give the default.
int32_t intOr(const QString& s, int32_t def) {
  bool ok = false;
  const int32_t v = s.trimmed().toInt(&ok);
  return ok ? v : def;
}

// The number before the first "|", "," as the point; 0 when none.
double dealSum(const QString& s) {
  // For example "1500,50|X" is cut to "1500,50", becomes "1500.50" and gives 1500.5. Text that is
  // not a number gives 0, which ParseDeals then drops as a payment without a sum.
  QString t = s.section(QLatin1Char('|'), 0, 0).trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double v = t.toDouble(&ok);
  return ok ? v : 0;
}
}  // namespace

// The initial values of the fields serve as the defaults, so a missing key leaves what the struct
// declares. The two addresses have no such value and are derived from GetDiscountServer.
TBitrixSettings TBitrixSettings::Read() {
  const ini::IniFile& ini = GlobalIni();
  TBitrixSettings s;
  s.CodeKl = ini.readString(kSection, QStringLiteral("CodeKl"), s.CodeKl);
  s.CodeCosts = ini.readInteger(kSection, QStringLiteral("CodeCosts"), s.CodeCosts);
  s.CodePst = ini.readInteger(kSection, QStringLiteral("CodePst"), s.CodePst);
  s.CodeGroup = ini.readString(kSection, QStringLiteral("CodeGroup"), s.CodeGroup);
  // The services' addresses default to the program's own web server.
  s.Server = ini.readString(kSection, QStringLiteral("Server"), GetDiscountServer() + QStringLiteral("/BitrixToLM"))
                 .left(255);
  s.ServerCosts = ini.readString(kSection, QStringLiteral("ServerCosts"), GetDiscountServer()).left(255);
  s.FlagDatBegin = ini.readBool(kSection, QStringLiteral("FlagDatBegin"), false);
  return s;
}

QString BitrixMapPath() { return globals().DirCommon + QStringLiteral("/bitrix.txt"); }

// The name is compared without trimming, so a space before "=" belongs to it. Only the first "="
// splits the line: "a=b=c" gives "b=c" for "a". Lines without "=" are passed over.
QString MapValue(const QStringList& lines, const QString& name) {
  for (const QString& l : lines) {
    const qsizetype eq = l.indexOf(QLatin1Char('='));
    if (eq < 0) continue;
    if (l.left(eq).compare(name, Qt::CaseInsensitive) == 0) return l.mid(eq + 1);
  }
  return {};
}

// Every row yields two candidate payments that share title, direction and date; each is then kept
// or dropped on its own.
std::vector<TRecDeal> ParseDeals(const QString& replyXml, bool datBegin, const QString& directions, TDateTime today) {
  const RowReply rows = RowReply::parse(replyXml);
  std::map<QString, TRecDeal> kept;  // by the id's text
  // The semicolons at both ends let a direction be searched as a whole item: ";1;" is found in
  // ";0;1;3;5;;", but direction 11 does not match it.
  const QString dirs = QLatin1Char(';') + directions + QLatin1Char(';');
  for (size_t i = 0; i < rows.size(); ++i) {
    TRecDeal base;
    base.Info = rows.text(i, QStringLiteral("TITLE")).left(255);
    base.GroupID = intOr(rows.text(i, QStringLiteral("CATEGORY_ID")), 0);
    const QString dat =
        rows.text(i, datBegin ? QStringLiteral("BEGINDATE") : QStringLiteral("UF_CRM_1501067692")).left(10);
    const QDate d = QDate::fromString(dat, QStringLiteral("yyyy-MM-dd"));
    // A row whose date is missing or unreadable is kept under today's date.
    base.Dat = d.isValid() ? fromQDate(d) : today;
    const int64_t id = rows.integer(i, QStringLiteral("ID"));
    const struct {
      int64_t add;
      const char *sum, *type, *flag;
    } payments[] = {{1000000, "UF_CRM_1572950206", "UF_CRM_1572950571_VALUE", "UF_CRM_1572950385"},
                    {2000000, "UF_CRM_1572950695", "UF_CRM_1501600586_VALUE", "UF_CRM_1501227447"}};
    for (const auto& p : payments) {
      TRecDeal r = base;
      // The offset gives the two payments of one deal different ids: deal 57 becomes 1000057 and
      // 2000057. This number later goes into DocNom and is the import key, so changing the offsets
      // would make payments already imported look new.
      r.ID = int32_t(id + p.add);
      r.Sum = dealSum(rows.text(i, QLatin1String(p.sum)));
      r.StType = rows.text(i, QLatin1String(p.type)).left(255);
      r.FlagMoney = rows.text(i, QLatin1String(p.flag)) == QLatin1String("1");
      if (!r.FlagMoney || r.Sum <= 0) continue;
      if (!dirs.contains(QLatin1Char(';') + QString::number(r.GroupID) + QLatin1Char(';'))) continue;
      // emplace leaves an existing entry alone, so of two payments with the same id the first in
      // the reply wins.
      kept.emplace(QString::number(r.ID), r);
    }
  }
  std::vector<TRecDeal> out;
  for (auto& [k, r] : kept) out.push_back(r);
  return out;
}

// A mapping file that cannot be opened leaves ValEdCode empty, and parties then fall back to the
// defaults.
TBitrix::TBitrix(Protocol p) : S(TBitrixSettings::Read()), protocol_(std::move(p)) {
  QFile f(BitrixMapPath());
  if (f.open(QIODevice::ReadOnly)) {
    const QString text = cp::fromCp1251(f.readAll());
    for (QString l : text.split(QLatin1Char('\n'))) {
      // The file is saved with CR LF endings; without this cut the CR would stay at the end of
      // each value.
      if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
      if (!l.isEmpty()) ValEdCode << l;
    }
  }
  DTPBegin = fromQDate(sys::clock().now().date().addDays(-10));
}

// Writes back three of the settings and the mapping. CodeCosts, CodePst and the addresses are read
// from the ini file but not written here.
void TBitrix::SaveSettings() {
  ini::IniFile& ini = GlobalIni();
  ini.writeString(kSection, QStringLiteral("CodeKl"), S.CodeKl.trimmed());
  ini.writeString(kSection, QStringLiteral("CodeGroup"), S.CodeGroup.trimmed());
  ini.writeBool(kSection, QStringLiteral("FlagDatBegin"), S.FlagDatBegin);
  QByteArray bytes;
  for (const QString& l : ValEdCode) bytes += cp::toCp1251(l) + "\r\n";
  // The shared folder's file is replaced whole under the store's lock.
  FlatStoreLockerIfFree lock(FlatLockWrite);
  // QSaveFile writes to a temporary file and puts it in place at commit, so a failed write leaves
  // the previous mapping intact.
  QSaveFile f(BitrixMapPath());
  if (f.open(QIODevice::WriteOnly)) {
    f.write(bytes);
    f.commit();
  }
}

// An absent name and an empty value both give def. A value that is present but not a number gives
// DefShMoney instead, even when the caller passed another default.
int32_t TBitrix::mapped(const QString& name, int32_t def) const {
  const QString v = MapValue(ValEdCode, name);
  return v.isEmpty() ? def : intOr(v, globals().DefShMoney);
}

// True means that the service replied, also when the reply held no deals or the append to the
// journal failed; the result of DealsToMoney is not passed on.
bool TBitrix::GetDeals() {
  note(QStringLiteral("Начало получения данных."));
  const QString path = globals().DirTemp + QStringLiteral("/bitrix_") + NewGuidStr() + QStringLiteral(".xml");
  net::Form f;
  f.add("start", FieldDate(DTPBegin)).add("flag_begin", S.FlagDatBegin ? "1" : "0");
  const PortalReply r = post_.post(S.Server, QStringLiteral("/list-deal.php"), f);
  if (!r.error.isEmpty()) note(r.error);
  if (!r.ok) {
    note(QStringLiteral("Ошибка при получении данных."));
    return false;
  }
  // This copy is not read again: parsing uses the body in memory, so a failure to open the file
  // does not stop the import.
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) {
    file.write(r.body);
    file.close();
  }
  note(QStringLiteral("Данные успешно получены."));
  const std::vector<TRecDeal> deals = ParseDeals(QString::fromUtf8(r.body), S.FlagDatBegin, S.CodeGroup,
                                                 fromQDate(sys::clock().now().date()));
  note(QStringLiteral("Данные успешно обработаны (1)."));
  note(QStringLiteral("Количество записей ") + QString::number(deals.size()));
  if (!deals.empty()) DealsToMoney(deals);
  return true;
}

// Returns the number of operations added, or the negative result of AppendMoneyOnce unchanged; in
// that case the closing notes are left out.
int TBitrix::DealsToMoney(const std::vector<TRecDeal>& deals) {
  const Globals& g = globals();
  const int32_t payer = intOr(S.CodeKl, g.DefKodPl);
  std::vector<TMoneyImport> recs;
  for (const TRecDeal& d : deals) {
    TMoneyImport m;
    m.key = QString::number(d.ID);
    m.line = d.Info;
    int32_t receiver = mapped(d.StType, g.DefShMoney);
    // The second lookup is narrower and takes the first one's result as its default. With
    // "Card=1005" and "3.Card=1007", a "Card" payment of direction 3 goes to 1007 and one of
    // direction 5 to 1005.
    receiver = mapped(QString::number(d.GroupID) + QLatin1Char('.') + d.StType, receiver);
    // A date outside the range leaves the record unfilled with DocNom 0, the sign by which admit
    // below refuses it and notes the reason.
    if (yearFits(d.Dat)) {
      m.rec = moneyRecord(d.Dat, d.Info, d.Sum);
      setParties(m.rec, payer, receiver);
      m.rec.setDocNom(d.ID);
    }
    recs.push_back(m);
  }
  // Must give the same text as m.key above, the decimal id. Operations without a document number
  // give an empty key.
  auto keyOf = [](const TAccountRec& r) { return r.DocNom() > 0 ? QString::number(r.DocNom()) : QString(); };
  auto admit = [&](const TMoneyImport& m) {
    if (m.rec.DocNom() == 0) {
      note(m.key + QStringLiteral(" // дата вне 2000..2255, запись пропущена"));
      return false;
    }
    note(m.line);
    return true;
  };
  const int added = webStorage().AppendMoneyOnce(recs, keyOf, admit);
  if (added < 0) return added;
  note(QStringLiteral("Данные успешно обработаны (2)."));
  note(QStringLiteral("Количество добавленных записей ") + QString::number(added));
  note(QStringLiteral("---------------------------------------- "));
  return added;
}

// As with GetDeals, true tells only that a reply came; a reply that could not be parsed is
// reported through the protocol.
bool TBitrix::GetCosts() {
  note(QStringLiteral("Начало получения данных (расходы)."));
  const QString path =
      globals().DirTemp + QStringLiteral("/florellacosts_") + NewGuidStr() + QStringLiteral(".json");
  net::Form f;
  // The period is twelve months from DTPBegin, so with the default start it runs well past today.
  f.add("dat_begin", FieldDate(DTPBegin))
      .add("dat_end", FieldDate(fromQDate(toQDate(DTPBegin).addMonths(12))))
      .add("find", QByteArray());
  const PortalReply r = post_.post(S.ServerCosts, QStringLiteral("/list-money-json.php"), f);
  if (!r.error.isEmpty()) note(r.error);
  if (!r.ok) {
    note(QStringLiteral("Ошибка при получении данных (расходы)."));
    return false;
  }
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) {
    file.write(r.body);
    file.close();
  }
  note(QStringLiteral("Данные успешно получены (расходы)."));
  std::map<QString, TRecCosts> list;
  using json = nlohmann::json;
  try {
    const json root = json::parse(r.body.constData(), r.body.constData() + r.body.size());
    if (!root.is_array()) throw std::runtime_error("корень не массив");
    note(QString::number(root.size()));
    for (const json& o : root) {
      TRecCosts c;
      // at() raises when the member is missing, so id, docdate and sum_m are required. value()
      // below fills in a missing member but still raises on one of another kind, null included.
      c.ID = o.at("id").get<int32_t>();
      const json& dd = o.at("docdate");
      // A number is taken as a TDateTime as it stands; anything else must be a string.
      if (dd.is_number()) {
        c.DocDate = dd.get<double>();
      } else {
        const QString s = QString::fromStdString(dd.get<std::string>()).trimmed();
        QDateTime t = QDateTime::fromString(s, Qt::ISODate);
        // When the whole text is not an ISO date and time, its first ten characters are tried as a
        // date at midnight; if that fails too, the reading ends.
        if (!t.isValid()) t = QDateTime(QDate::fromString(s.left(10), Qt::ISODate), QTime(0, 0));
        if (!t.isValid()) throw std::runtime_error("неверная дата " + s.toStdString());
        c.DocDate = fromQDateTime(t);
      }
      c.IDKlientI = o.value("id_klient_i", 0);
      c.IDKlientP = o.value("id_klient_p", 0);
      c.Prim = QString::fromStdString(o.value("prim", std::string())).left(255);
      c.SumM = o.at("sum_m").get<double>();
      c.NameKlientI = QString::fromStdString(o.value("name_klient_i", std::string())).left(255);
      c.NameKlientP = QString::fromStdString(o.value("name_klient_p", std::string())).left(255);
      list.emplace(QString::number(c.ID), c);
      note(QString::number(c.ID) + QLatin1Char(' ') + c.NameKlientI + QLatin1Char(' ') + c.NameKlientP);
    }
  } catch (const std::exception& e) {
    // One bad record ends the loop, but the expenses read before it stay in the list and are still
    // imported below.
    note(QStringLiteral("Ошибка."));
    note(QString::fromUtf8(e.what()));
  }
  std::vector<TRecCosts> costs;
  for (auto& [k, c] : list) costs.push_back(c);
  note(QStringLiteral("Данные успешно обработаны (расходы и выплаты)."));
  note(QStringLiteral("Количество записей ") + QString::number(costs.size()));
  if (!costs.empty()) CostsToMoney(costs);
  return true;
}

int TBitrix::CostsToMoney(const std::vector<TRecCosts>& costs) {
  const Globals& g = globals();
  std::vector<TMoneyImport> recs;
  for (const TRecCosts& c : costs) {
    TMoneyImport m;
    // Ten characters hold any positive 32-bit id whole, since the largest, 2147483647, has ten
    // digits.
    m.key = QString::number(c.ID).left(10);
    const QString nameI = c.NameKlientI.trimmed(), nameP = c.NameKlientP.trimmed();
    m.line = QString::number(c.ID) + QLatin1Char(' ') + dateText(c.DocDate);
    if (nameI.isEmpty() || nameP.isEmpty()) {
      m.line += QStringLiteral(" // отсутствует код синхронизации");
    } else if (!yearFits(c.DocDate)) {
      m.line += QStringLiteral(" // дата вне 2000..2255, запись пропущена");
    } else {
      // Each step takes the previous code as its fallback, so the last match wins: a client in the
      // CodePst group overrides one in CodeCosts, which overrides the mapping file, which
      // overrides DefShMoney.
      auto party = [&](const QString& name) {
        int32_t code = mapped(name, g.DefShMoney);
        code = FindCostsKl(name, code);
        return FindPstKl(name, code);
      };
      m.rec = moneyRecord(c.DocDate, c.Prim, c.SumM);
      setParties(m.rec, party(nameI), party(nameP));
      // Set only on this branch, so an empty Coment2 marks the skipped expenses. admit notes the
      // line of each one it is asked about and refuses those.
      m.rec.setComent2(m.key);
    }
    recs.push_back(m);
  }
  auto keyOf = [](const TAccountRec& r) { return r.Coment2().trimmed(); };
  auto admit = [&](const TMoneyImport& m) {
    note(m.line);
    return !m.rec.Coment2().isEmpty();
  };
  const int added = webStorage().AppendMoneyOnce(recs, keyOf, admit);
  if (added < 0) return added;
  note(QStringLiteral("Данные успешно обработаны (расходы и выплаты) (2)."));
  note(QStringLiteral("Количество добавленных записей ") + QString::number(added));
  note(QStringLiteral("---------------------------------------- "));
  return added;
}

// The user sees a message for either outcome, so callers need not show their own.
bool TBitrix::SetDealStatus(int32_t dealId) {
  net::Form f;
  f.add("ID", QByteArray::number(dealId));
  const PortalReply r = post_.post(S.Server, QStringLiteral("/add-info.php"), f);
  // Told done only when the service took it.
  MesInfo(r.ok ? QStringLiteral("Информация отправлена.") : ConnectionMessage());
  return r.ok;
}

// Refreshes the client buffer, then scans it in order and returns the first client of the group
// whose name matches, ignoring case and outer spaces. Without a match the given code comes back,
// which lets the callers chain lookups.
int32_t TBitrix::findInGroup(const QString& name, int32_t code, int32_t group) const {
  TKlientDir& d = KlientDir();
  d.StGBufKlSetData();
  const QString want = name.trimmed();
  for (int i = 0; i < d.StGBufKl.Count(); ++i) {
    const TKlElemOpt& e = *d.StGBufKl.As<TKlElemOpt>(i);
    if (e.Gr == group && e.Name.trimmed().compare(want, Qt::CaseInsensitive) == 0) return e.Kod;
  }
  return code;
}

int32_t TBitrix::FindCostsKl(const QString& name, int32_t code) const { return findInGroup(name, code, S.CodeCosts); }
int32_t TBitrix::FindPstKl(const QString& name, int32_t code) const { return findInGroup(name, code, S.CodePst); }

}  // namespace lmw::web
