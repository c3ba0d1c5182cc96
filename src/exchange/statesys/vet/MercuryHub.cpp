/*
 * Carries out the veterinary window's operations: it turns the chosen firm and site into requests
 * to the service and stores what comes back. OrgCode and Account select the identifiers in S that
 * the stock and consignment methods use, so both have to be set first. Stock, consignments and
 * transport conditions take two steps: a submit leaves a request id, and a later receive asks for
 * the result under that id. The searches and the units are answered within one call. Documents go
 * from BuildDocs through SendDoc and ReceiveDoc to PrintBlocks, and progress is reported through
 * say.
 */
#include "exchange/statesys/vet/MercuryHub.h"

#include <QHash>
#include <QUuid>
#include <algorithm>
#include <cmath>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "clients/KlientDir.h"
#include "clients/KlientLookups.h"
#include "common/PleaseWait.h"
#include "exchange/statesys/StateSysStorage.h"
#include "exchange/statesys/vet/DocBuild.h"
#include "exchange/statesys/vet/SoapReplies.h"
#include "exchange/statesys/vet/SoapRequests.h"
#include "exchange/statesys/vet/VetClient.h"
#include "platform/fs/Path.h"
#include "platform/net/HttpClient.h"
#include "platform/report/Barcode.h"
#include "platform/sys/Clock.h"

namespace lmw::vet {

namespace {

TDateTime today() { return fromQDate(sys::clock().today()); }

// A zero date means no date and prints as an empty text.
QString dateText(TDateTime t) { return t > 0 ? toQDate(t).toString(QStringLiteral("dd.MM.yyyy")) : QString(); }

// Text that is not a whole number, an empty field included, means offset 0, so a search then
// starts at the beginning of the list.
int offsetOf(const QString& text) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  return ok ? v : 0;
}

}  // namespace

std::unique_ptr<TRecMercuryKl> GetRecMercuryKl(int32_t code) {
  return std::make_unique<TRecMercuryKl>(stateSysStorage().mercuryKl(code));
}

bool OstBefore(const TRecMercuryOst& a, const TRecMercuryOst& b, bool origin) {
  // GetTovName(origin) picks the name to compare, so the order follows the name the grid shows;
  // the same flag has to be used for showing and for sorting.
  const QByteArray x = cp::toCp1251(a.GetTovName(origin).toUpper()), y = cp::toCp1251(b.GetTovName(origin).toUpper());
  // The bytes are compared as unsigned because Cyrillic letters lie above 127 in Windows-1251:
  // with a signed char they would come before Latin letters and digits.
  if (x != y)
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(),
                                        [](char p, char q) { return uint8_t(p) < uint8_t(q); });
  return a.TovExpDat < b.TovExpDat;  // equal rows keep their order: none is refused
}

// An id holding another character, such as a slash, could change the path it is joined to, so it
// is replaced by "vsd-" and a fresh UUID. Such a name differs at each call: a caller has to keep
// the name it got, as PrintBlocks does, and not ask for it again.
QString QrFileName(const QString& docGuid) {
  bool plain = !docGuid.isEmpty();
  for (QChar c : docGuid)
    if (!(c.isDigit() || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
          (c >= QLatin1Char('A') && c <= QLatin1Char('F')) || c == QLatin1Char('-')))
      plain = false;
  return (plain ? docGuid : QStringLiteral("vsd-") + QUuid::createUuid().toString(QUuid::WithoutBraces)) +
         QStringLiteral(".bmp");
}

QString VetDocumentUrl(const QString& docGuid) {
  return QString::fromLatin1(kViewerOrigin) +
         QStringLiteral("/pub/operatorui?_language=ru&_action=showVetDocumentFormByUuid&uuid=") + docGuid;
}

TMercuryHub::TMercuryHub() : S(LoadHubSettings(HubIniPath())) {}

TVetClient& TMercuryHub::client() {
  if (!client_) {
    client_ = std::make_unique<TVetClient>(S);
    // The client writes its own lines into the same memo. The captured pointer stays valid because
    // the hub owns the client and can be neither copied nor moved.
    client_->memo = [this](const QString& l) { say(l); };
  }
  return *client_;
}

// Defined here, where TVetClient is a complete type; the header only declares it, and the
// unique_ptr member could not delete it there.
TMercuryHub::~TMercuryHub() = default;

void TMercuryHub::say(const QString& line) {
  // The line is added before the callback runs, so a listener that reads Memo already finds it
  // there.
  Memo << line;
  if (onMemo) onMemo(line);
}

void TMercuryHub::ReloadSettings() { S = LoadHubSettings(HubIniPath()); }

// Failure comes in two ways, and each shows its own box: an exception out of the shared write, or
// a write that ran and reported false. S keeps the edited values in both cases.
bool TMercuryHub::SaveSettings() {
  bool ok = false;
  try {
    stateSysStorage().writeShared([&] { ok = SaveHubSettings(HubIniPath(), S); });
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
    return false;
  }
  if (!ok) MesError(QStringLiteral("Не удалось записать файл ") + HubIniPath());
  return ok;
}

std::vector<std::pair<QString, int32_t>> TMercuryHub::Organisations() const {
  std::vector<std::pair<QString, int32_t>> out;
  // The settings number organisations from the directory code less 100: code 103 is looked up as
  // number 3. One without a business entity could not be named as the owner in a request, so it is
  // left out.
  for (const auto& [name, code] : LoadOrgCombo())
    if (!S.OrgGuidOf(code - 100).isEmpty()) out.emplace_back(name, code);
  return out;
}

std::vector<std::pair<QString, int32_t>> TMercuryHub::Sites(int32_t orgCode) const {
  std::vector<std::pair<QString, int32_t>> out;
  // Account 0 is a valid site, so the walk covers 0 to 100 inclusive.
  for (int i = 0; i <= 100; ++i)
    if (!S.SiteGuidOf(orgCode - 100, i).isEmpty()) out.emplace_back(KlientDir().NameKS(i), i);
  return out;
}

// Only transport and reply errors are turned into a box; any other exception passes on to the
// caller. True means that the operation ran to its end, not that the service accepted the request.
// What was stored or written to the memo before the throw stays.
bool TMercuryHub::Guarded(const std::function<void()>& op) {
  try {
    op();
    return true;
  } catch (const net::HttpError& e) {
    MesError(e.text());
  } catch (const ReplyError& e) {
    MesError(e.text());
  }
  return false;
}

TMercuryHub::TSubmitted TMercuryHub::submitted(const TReply& r, const QString& announce, bool onlyWithApplication) {
  TSubmitted s{r.applicationId(), r.status()};
  // The id and status go back to the caller even when nothing is announced, so a caller that
  // stores them stores them in this case too.
  if (onlyWithApplication && !r.hasApplication()) return s;
  say(announce);
  say(QStringLiteral("Статус запроса - ") + s.status);
  say(QStringLiteral("ID запроса - ") + s.id);
  return s;
}

TAppHead TMercuryHub::head() const { return {S.APIKey, S.ServiceId(), Owner(), ApplicationDate(), Login()}; }

// Fills in what a fast transfer and an invoice document have in common. The waybill number and
// date, and the transport conditions where there are any, are left for the caller to set before
// submitConsignment.
TConsignment TMercuryHub::consignment(const QString& toEntity, const QString& toSite,
                                      const std::vector<TRecMercuryDocItem>& lines, const QString& vehicle) const {
  TConsignment c;
  c.consignorEntity = Owner();
  c.consignorSite = Site();
  c.consigneeEntity = toEntity;
  c.consigneeSite = toSite;
  c.lines = lines;
  c.vehicle = vehicle;
  c.purpose = S.Purpose;
  c.useInfoGuid = S.UseInfoGUID;
  c.useMercuryName = S.UseMercuryName;
  c.useInfoPack = S.UseInfoPack;
  c.deliveryDate = ApplicationDate();
  return c;
}

TMercuryHub::TSubmitted TMercuryHub::submitConsignment(const TConsignment& c) {
  auto reply = client().Submit(OutgoingConsignmentRequest(head(), c), QStringLiteral("SOAP-Resp-2.xml"));
  return submitted(*reply, QStringLiteral("Запрос оформления транспортной партии отправлен."), true);
}

// ---- stock entries ----

void TMercuryHub::SendReqOst(int offset, const StockOptions& o) {
  PleaseWait wait;
  TStockQuery q;
  q.enterpriseGuid = Site();
  q.offset = offset;
  q.v21 = S.UseServiceId21;
  q.notBlank = o.notNulServer;
  q.newOnly = o.newOnly;
  q.now = fromQDateTime(sys::clock().now());
  const TAppHead h = head();
  auto reply = client().Submit(StockEntryListRequest(h, q), QStringLiteral("SOAP-Resp-1.xml"));
  const TSubmitted s = submitted(*reply, QStringLiteral("Запрос остатков отправлен."), false);
  // Any status but ACCEPTED clears the id, so RefOstResult cannot fetch the result of an earlier
  // request in place of the one that failed.
  OstReqGUID = !s.id.isEmpty() && s.status == QLatin1String("ACCEPTED") ? s.id : QString();
}

int TMercuryHub::RefOstResult(int offset, const StockOptions& o) {
  PleaseWait wait;
  auto reply = client().Receive(Owner(), OstReqGUID, QStringLiteral("SOAP-Ost.xml"));
  if (!reply) return -1;
  say(QStringLiteral("Ответ на запрос остатков получен."));
  client().MemoResult(*reply);
  std::vector<TRecMercuryOst> entries = reply->stockEntries();
  // The count is taken before the expiry filter, so the returned number may be higher than the
  // number of entries stored.
  const int n = static_cast<int>(entries.size());
  if (n > 0) say(QStringLiteral("Количество товарных позиций ") + QString::number(n));
  // Exactly 1000 entries are taken as a full page with more to follow: after offset 2000 the memo
  // names 3000 for the next request. The offset serves only this hint here; the page itself was
  // fixed when SendReqOst asked for it.
  if (n == 1000) say(QStringLiteral("Необходимо сделать еще один запрос со смещением ") + QString::number(offset + 1000));
  const TDateTime t = today();
  const QString owner = Owner(), site = Site();
  for (TRecMercuryOst& e : entries) {
    // Goods expiring today still pass; an entry without an expiry date is treated as expired. A
    // skipped entry is just not written, so a row the cache already holds for it is not touched
    // here.
    if (o.notDat && (e.TovExpDat <= 0 || datePart(e.TovExpDat) < t)) continue;
    stateSysStorage().storeMercuryTov(e, owner, site);
  }
  return n;
}

std::vector<TRecMercuryOst> TMercuryHub::LoadOst(bool notNul, bool origin) const {
  std::vector<TRecMercuryOst> rows = stateSysStorage().mercuryTov(Owner(), Site());
  if (notNul) std::erase_if(rows, [](const TRecMercuryOst& e) { return e.Kol <= 0; });
  // The stable sort keeps rows with equal name and date in the order the store gave them, so the
  // grid does not shuffle them between loads.
  std::stable_sort(rows.begin(), rows.end(),
                   [origin](const TRecMercuryOst& a, const TRecMercuryOst& b) { return OstBefore(a, b, origin); });
  return rows;
}

void TMercuryHub::StoreLocal(TRecMercuryOst& e) const { stateSysStorage().storeMercuryTovLocal(e, Owner(), Site()); }

void TMercuryHub::LinkEntry(TRecMercuryOst& e, double goodsCode, const QString& goodsName) const {
  // The goods code arrives as a double and is cut to its whole part. TovKf is not touched, so the
  // conversion factor has to be set on its own, through EditCell or LinkByGuid.
  e.LocalCode = static_cast<int32_t>(std::trunc(goodsCode));
  e.LocalName = TrimStrMode(goodsName, 5);
  StoreLocal(e);
}

void TMercuryHub::DropLink(TRecMercuryOst& e) const {
  // Code 0 is the mark of an unlinked entry, which LinkByGuid may link again. The conversion
  // factor stays as it was.
  e.LocalCode = 0;
  e.LocalName.clear();
  StoreLocal(e);
}

int TMercuryHub::LinkByGuid(std::vector<TRecMercuryOst>& rows) const {
  // The first linked row of each identifier, found in one walk. A row linked
  // below copies that row's link, so it is the same link whichever of them a
  // later row would meet first.
  QHash<QString, size_t> firstLinked;
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].LocalCode > 0 && !firstLinked.contains(rows[i].InfoGUID)) firstLinked.insert(rows[i].InfoGUID, i);
  guidRowsLooked_ += int64_t(rows.size());
  int n = 0;
  for (TRecMercuryOst& r : rows) {
    // Entries without a service goods identifier match nothing: many carry
    // none, and an empty text would tie unrelated goods together.
    if (r.LocalCode != 0 || r.Kol <= 0 || r.InfoGUID.trimmed().isEmpty()) continue;
    const auto at = firstLinked.constFind(r.InfoGUID);
    if (at == firstLinked.constEnd()) continue;
    const TRecMercuryOst* src = &rows[*at];
    r.LocalCode = src->LocalCode;
    r.LocalName = src->LocalName;
    // The factor goes along with the code, since it converts between the service's unit and the
    // unit of those goods. With a linked row of code 1500 and factor 0.5, an unlinked row of the
    // same identifier gets both values, in the vector as well as in the store.
    r.TovKf = src->TovKf;
    StoreLocal(r);
    ++n;
  }
  return n;
}

void TMercuryHub::DeleteEntry(const TRecMercuryOst& e) const { stateSysStorage().deleteMercuryTov(e, Owner(), Site()); }

// An entry without an expiry date counts as expired, and one expiring today is kept. Rows are
// deleted from the store only: the vector still holds them, and the caller has to load the list
// again. DeleteEmpty works the same way on the volume.
int TMercuryHub::DeleteExpired(const std::vector<TRecMercuryOst>& rows) const {
  PleaseWait wait;
  int n = 0;
  const TDateTime t = today();
  for (const TRecMercuryOst& e : rows)
    if (e.TovExpDat <= 0 || datePart(e.TovExpDat) < t) DeleteEntry(e), ++n;
  return n;
}

int TMercuryHub::DeleteEmpty(const std::vector<TRecMercuryOst>& rows) const {
  PleaseWait wait;
  int n = 0;
  for (const TRecMercuryOst& e : rows)
    if (e.Kol <= 0) DeleteEntry(e), ++n;
  return n;
}

void TMercuryHub::ToggleStop(TRecMercuryOst& e) const {
  // Turns 0 into 1 and 1 into 0. Candidates leaves out entries with a non-zero flag, so a stopped
  // entry serves no new document.
  e.FlagStop = (e.FlagStop + 1) % 2;
  StoreLocal(e);
}

bool TMercuryHub::EditCell(TRecMercuryOst& e, int col, const QString& text) const {
  if (col == 7) {
    bool ok = false;
    // A decimal comma is accepted: "0,5" is stored as 0.5. Empty or unreadable text returns before
    // the entry is changed, so the old factor stays in memory and in the store.
    const double kf = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
    if (!ok) return false;
    e.TovKf = kf;
  } else if (col == 12) {
    e.InfoMark = text.trimmed();
  } else if (col == 13) {
    e.LocalPrim = text.trimmed();
  } else {
    return false;
  }
  StoreLocal(e);
  return true;
}

// The checks run from expiry to receiver and quantity, and the user is asked only when they have
// passed. Expired goods get a message; the other refusals return false in silence, so the caller
// can't tell them from a "no" to the question.
bool TMercuryHub::FastSend(const TRecMercuryOst& e, const QString& countText, int receiver, const QString& vehicle) {
  if (e.TovExpDat <= 0 || datePart(e.TovExpDat) < today()) {
    MesInfo(QStringLiteral("Срок годности товара истек ! Отправка запрещена !"));
    return false;
  }
  TRecMercuryDocItem l = TRecMercuryDocItem::Create01();
  l.DocNom = 1;
  l.TovGUID = e.TovGUID;
  l.TovName = e.TovName;
  l.TovMeraGUID = e.TovMeraGUID;
  l.TovProdDat = e.TovProdDat;
  l.TovExpDat = e.TovExpDat;
  l.TovKf = e.TovKf;
  // Spaces are removed and a comma becomes a dot, so "1 250,5" reads as 1250.5. Unreadable text
  // becomes 0, which the quantity check below refuses.
  l.Kol = StrToFloatDefDot(DelSpacesStr(countText).replace(QLatin1Char(','), QLatin1Char('.')), 0);
  if (e.LocalCode > 0) l.LocalCode = e.LocalCode;
  // Goods without a link have no local name, so the service's own name takes its place.
  l.LocalName = e.LocalName.trimmed().isEmpty() ? e.TovName : e.LocalName;
  l.LocalDatR = e.LocalDatR;
  l.InfoTST = e.InfoTST;
  l.InfoCE = e.InfoCE;
  l.InfoPack = e.InfoPack;
  l.InfoMark = e.InfoMark;
  l.InfoGUID = e.InfoGUID;
  // The receiver is read from the settings file at each transfer, not from S, so an edit counts
  // only once it is in the file.
  const TFastReceiver to = ReadFastReceiver(HubIniPath(), receiver);
  if (to.OrgGUID.isEmpty() || to.OrgShGUID.isEmpty() || l.Kol <= 0 || l.Kol > e.Kol) return false;
  if (!MesQuestion(QStringLiteral("Выполнить запрос на передачу ?"))) return false;
  PleaseWait wait;
  TConsignment c = consignment(to.OrgGUID, to.OrgShGUID, {l}, vehicle);
  // No invoice stands behind a fast transfer, so the waybill is number 1 with today's date.
  // SendDoc takes both from the document.
  c.waybillNumber = QStringLiteral("1");
  c.waybillDate = sys::clock().today().toString(QStringLiteral("yyyy-MM-dd"));
  const TSubmitted s = submitConsignment(c);
  say(to.Name);
  say(QStringLiteral("Запрос отправлен."));
  say(QStringLiteral("Статус запроса - ") + s.status);
  say(QStringLiteral("ID запроса - ") + s.id);
  // FastReceive asks under this id. Only the latest one is kept: a second transfer replaces it,
  // and the result of the first can then no longer be fetched here.
  FastReqID = s.id;
  return true;
}

// The result goes to the memo alone; nothing is stored. The id is not cleared, so the call can be
// repeated until the status is COMPLETED, and the certificates are listed from then on.
void TMercuryHub::FastReceive() {
  if (FastReqID.trimmed().isEmpty()) return;
  PleaseWait wait;
  auto reply = client().Receive(Owner(), FastReqID, QStringLiteral("SOAP-Doc.xml"));
  if (!reply) return;
  say(QStringLiteral("Ответ на запрос оформления транспортной партии получен."));
  client().MemoResult(*reply);
  if (reply->status() == QLatin1String("COMPLETED"))
    for (const QString& id : reply->vetDocuments()) say(QStringLiteral("Вет.документ - ") + id);
}

// ---- enterprises, business entities, units ----

std::vector<TRecMercuryKl> TMercuryHub::FindEnterprises(const QString& name, const QString& number,
                                                        const QString& offset, bool region) {
  PleaseWait wait;
  const int off = offsetOf(offset);
  auto reply = client().Post(S.ServerE, QStringLiteral("GetRussianEnterpriseList"),
                             EnterpriseListRequest(name.trimmed(), number.trimmed(), 100, off, region),
                             QStringLiteral("SOAP-Input-E.xml"), QStringLiteral("SOAP-Resp-E.xml"));
  // Post brings the list itself, unlike Submit, so there is no request id to keep and no second
  // call.
  say(QStringLiteral("Запрос поиска площадок отправлен."));
  const TReply::ListHead h = reply->listHead("dt:enterpriseList");
  if (h.present)
    say(QStringLiteral("Список площадок получен %1 из %2 смещение %3").arg(h.count).arg(h.total).arg(h.offset));
  std::vector<TRecMercuryKl> rows = reply->enterprises();
  say(QStringLiteral("Количество площадок ") + QString::number(rows.size()));
  return rows;
}

std::vector<TRecMercuryKl> TMercuryHub::FindEntities(const QString& name, const QString& inn, const QString& offset,
                                                     bool region, bool legalOnly) {
  PleaseWait wait;
  const int off = offsetOf(offset);
  auto reply = client().Post(S.ServerE, QStringLiteral("GetBusinessEntityList"),
                             BusinessEntityListRequest(name.trimmed(), inn.trimmed(), 100, off, region),
                             QStringLiteral("SOAP-Input-E.xml"), QStringLiteral("SOAP-Resp-E.xml"));
  say(QStringLiteral("Запрос поиска организаций отправлен."));
  const TReply::ListHead h = reply->listHead("dt:businessEntityList");
  if (h.present)
    say(QStringLiteral("Список организаций получен %1 из %2 смещение %3").arg(h.count).arg(h.total).arg(h.offset));
  const auto all = reply->businessEntities();
  say(QStringLiteral("Количество организаций ") + QString::number(all.size()));
  std::vector<TRecMercuryKl> rows;
  // The filter runs after the count was written to the memo, so with legalOnly the memo may name
  // more organisations than the caller gets.
  for (const auto& [r, type] : all)
    if (!legalOnly || type == 1 || type == 3) rows.push_back(r);
  return rows;
}

// A code up to 1000, the initial -1 included, or a row without an identifier is refused before
// anything is written. The row is taken by value, so the caller's copy does not receive the code.
bool TMercuryHub::SaveLink(TRecMercuryKl row, bool entity) const {
  if (SelLocalCode <= 1000 || row.ItemsGUID.trimmed().isEmpty()) return false;
  row.LocalCode = SelLocalCode;
  if (entity)
    stateSysStorage().saveMercuryOrg(row);
  else
    stateSysStorage().saveMercuryKl(row);
  return true;
}

void TMercuryHub::LoadUnits() {
  PleaseWait wait;
  auto reply = client().Post(S.ServerD, QStringLiteral("GetUnitList"), UnitListRequest(),
                             QStringLiteral("SOAP-Input-D.xml"), QStringLiteral("SOAP-Resp-D.xml"));
  say(QStringLiteral("Запрос списка единиц измерения отправлен."));
  const TReply::ListHead h = reply->listHead("dt:unitList");
  if (h.present)
    say(QStringLiteral("Список единиц измерения %1 из %2 смещение %3").arg(h.count).arg(h.total).arg(h.offset));
  const auto units = reply->units();
  say(QStringLiteral("Количество единиц измерения ") + QString::number(units.size()));
  // A unit lacking its identifier or its name is skipped, although the count in the memo includes
  // it.
  for (const auto& [guid, name] : units)
    if (!guid.trimmed().isEmpty() && !name.trimmed().isEmpty()) stateSysStorage().storeMercuryMera(guid, name);
}

void TMercuryHub::LoadProducerName(const TRecMercuryOst& e) {
  if (e.ProducerGUID.trimmed().isEmpty()) {
    say(QStringLiteral("Отсутствует GUID производителя."));
    return;
  }
  std::unique_ptr<TReply> reply;
  try {
    reply = client().Post(S.ServerE, QStringLiteral("GetEnterpriseByGUID"), EnterpriseByGuidRequest(e.ProducerGUID),
                          QStringLiteral("SOAP-Input-E.xml"), QStringLiteral("SOAP-Resp-E2.xml"));
  } catch (const net::HttpError&) {
    say(QStringLiteral("Ошибка запроса наименования предприятия (GetEnterpriseByGUID)."));
    return;
  }
  const QString name = reply->enterpriseName();
  say(QStringLiteral("GUID: ") + e.ProducerGUID + QStringLiteral("  Наименование: ") + name);
  stateSysStorage().storeMercuryEnt(e.ProducerGUID, name);
}

// ---- documents ----

TDocBuildQuery TMercuryHub::BuildQuery(TDateTime begin, TDateTime end, int32_t docType, bool byDelivery) const {
  TDocBuildQuery q;
  q.owner = Owner();
  q.site = Site();
  q.byDelivery = byDelivery;
  q.account = Account;
  // Documents number organisations one lower than the settings do: code 103 is 2 here but 3 in
  // OrgNumber. Mixing the two would select another firm's invoices.
  q.org = OrgCode - 101;
  // The times are cut off and the end day is excluded: to cover the 5th alone, begin is the 5th
  // and end the 6th.
  q.begin = datePart(begin);
  q.end = datePart(end);
  q.docType = docType;
  q.dayCount = S.DayCount;
  q.today = today();
  return q;
}

int TMercuryHub::BuildDocs(const TDocBuildQuery& q) {
  PleaseWait wait;
  return stateSysStorage().buildMercuryDocs(q);
}

std::vector<TRecMercuryDoc> TMercuryHub::ListDocs(TDateTime begin, TDateTime end, bool byDelivery) const {
  std::vector<TRecMercuryDoc> docs =
      stateSysStorage().mercuryDocs(datePart(begin), datePart(end), OrgCode - 101, Account, byDelivery);
  // The counterparty's name is looked up in the directory for each document after the load, so the
  // list shows its current name.
  for (TRecMercuryDoc& d : docs) d.NameKl = KlientDir().NameKS(d.LocalKlCode);
  return docs;
}

std::vector<TRecMercuryDocItem> TMercuryHub::DocLines(int32_t docNom) const {
  return stateSysStorage().mercuryDocItems(docNom);
}

bool TMercuryHub::SendDoc(TRecMercuryDoc& doc, const std::vector<TRecMercuryDocItem>& lines, const QString& vehicle) {
  // The answer is only noted here, and the expiry check still runs after a "no". A document that
  // is both sent already and out of date therefore shows the question first and then the refusal.
  bool go = true;
  if (!doc.ReqStatus.isEmpty())
    go = MesQuestionWarn(QStringLiteral("Запрос уже отправлялся. Повторная отправка запроса приведет к его дублированию "
                                        " в Меркурий.ХС. Продолжить ?"));
  const TDateTime t = today();
  // One expired or undated line stops the whole document. A line expiring today still passes.
  for (const TRecMercuryDocItem& l : lines)
    if (l.TovExpDat <= 0 || datePart(l.TovExpDat) < t) {
      MesInfo(QStringLiteral("В документе присутствуют товары с истекшим сроком годности ! Отправка запрещена !"));
      return false;
    }
  if (!go || lines.empty()) return false;
  PleaseWait wait;
  exchange::StateSysStorage& st = stateSysStorage();
  TConsignment c = consignment(doc.OwnerGUID, doc.KlGUID, lines, vehicle);
  c.waybillNumber = st.waybillNumber(doc.DocNom, S.UseSF);
  c.waybillDate = toQDate(doc.DocDat).toString(QStringLiteral("yyyy-MM-dd"));
  // The conditions are found by the id that SendRegion stored, so SendRegion and ReceiveRegion
  // have to come first if they are to be part of the consignment.
  if (st.keepsRegions()) c.conditions = st.regionConditions(doc.ReqRegionID);
  const TSubmitted s = submitConsignment(c);
  // Id and status are stored whatever the service answered. ReceiveDoc needs the id, and a
  // non-empty status makes the next SendDoc warn of a duplicate.
  doc.ReqID = s.id;
  doc.ReqStatus = s.status;
  st.storeMercuryDocResult(doc);
  return true;
}

void TMercuryHub::ReceiveDoc(TRecMercuryDoc& doc, std::vector<TRecMercuryDocItem>& lines) {
  PleaseWait wait;
  auto reply = client().Receive(Owner(), doc.ReqID, QStringLiteral("SOAP-Doc.xml"));
  if (!reply) return;
  say(QStringLiteral("Ответ на запрос оформления транспортной партии получен."));
  client().MemoResult(*reply);
  const QString status = reply->status();
  // A reply without a status leaves the earlier one in place, on screen and in the store.
  if (!status.trimmed().isEmpty()) {
    doc.ReqStatus = status;
    stateSysStorage().storeMercuryDocResult(doc);
  }
  if (status != QLatin1String("COMPLETED")) return;
  const QStringList ids = reply->vetDocuments();
  for (const QString& id : ids) say(QStringLiteral("Вет.документ - ") + id);
  // Certificates are matched to lines by position alone, so the lines have to be in the order in
  // which SendDoc sent them. With three lines and two ids the first two lines are filled and the
  // third keeps its value; surplus ids appear only in the memo.
  for (qsizetype k = 0; k < ids.size() && k < qsizetype(lines.size()); ++k) {
    lines[size_t(k)].DocGUID = ids[k];
    stateSysStorage().storeMercuryDocItemResult(doc.DocNom, lines[size_t(k)]);
  }
}

// Only the local record is deleted, after a confirmation; no request goes to the service.
void TMercuryHub::DeleteDoc(const TRecMercuryDoc& doc) {
  if (MesQuestionWarn(QStringLiteral("Удаление документа из списка приведет к потери информации из Меркурий.ХС о нем. "
                                     "Если документ исполнен(COMPLETED), то он останется в системе Меркурий.ХС. "
                                     "Продолжить ?")))
    stateSysStorage().deleteMercuryDoc(doc.DocNom);
}

void TMercuryHub::DeleteDocLine(const TRecMercuryDocItem& line) {
  if (MesQuestionWarn(QStringLiteral("Удаление строки из документа приведет к потери информации из Меркурий.ХС о ВСД на "
                                     "этот товар. Если документ исполнен(COMPLETED), то он останется в системе "
                                     "Меркурий.ХС. Продолжить ?")))
    stateSysStorage().deleteMercuryDocItem(line);
}

// First of the two steps for transport conditions. It asks for the route from the selected site to
// the document's receiver and stores the id, under which ReceiveRegion fetches the answer.
void TMercuryHub::SendRegion(TRecMercuryDoc& doc, const std::vector<TRecMercuryDocItem>& lines) {
  PleaseWait wait;
  const TAppHead h = head();
  auto reply = client().Submit(RegionalizationRequest(h, Site(), doc.KlGUID, lines), QStringLiteral("SOAP-Resp-3.xml"));
  const TSubmitted s = submitted(*reply, QStringLiteral("Запрос о возможности перевозки отправлен."), true);
  doc.ReqRegionID = s.id;
  stateSysStorage().storeRegionRequest(doc);
}

void TMercuryHub::ReceiveRegion(TRecMercuryDoc& doc) {
  PleaseWait wait;
  auto reply = client().Receive(Owner(), doc.ReqRegionID, QStringLiteral("SOAP-Doc.xml"));
  if (!reply) return;
  say(QStringLiteral("Ответ на запрос условий регионализации."));
  client().MemoResult(*reply);
  // Until the request is COMPLETED the stored conditions stay as they are, and the call can be
  // repeated.
  if (reply->status() != QLatin1String("COMPLETED")) return;
  const QStringList conds = reply->conditions();
  // The conditions are stored under the request id, not the document number; SendDoc reads them by
  // the same key.
  stateSysStorage().replaceRegionConditions(doc.ReqRegionID, conds);
  say(QStringLiteral("Количество условий перевозки - ") + QString::number(conds.size()));
}

std::vector<TRecDocNL> TMercuryHub::LinesWithoutLink(TDateTime begin, TDateTime end, int32_t docType) const {
  std::vector<TRecDocNL> rows = stateSysStorage().docsWithoutLink(BuildQuery(begin, end, docType, false));
  // Ordered by date, counterparty, document number and goods name, so the lines of one invoice
  // stand together. The names compare as Windows-1251 bytes without case folding, unlike in
  // OstBefore.
  std::stable_sort(rows.begin(), rows.end(), [](const TRecDocNL& a, const TRecDocNL& b) {
    if (a.Dat != b.Dat) return a.Dat < b.Dat;
    if (a.CodeKl != b.CodeKl) return a.CodeKl < b.CodeKl;
    if (a.DocN != b.DocN) return a.DocN < b.DocN;
    return cp::toCp1251(a.NameT) < cp::toCp1251(b.NameT);
  });
  return rows;
}

QString TMercuryHub::PrintHeading(const TRecMercuryDoc& doc) {
  return QStringLiteral("Приложение к накладной ") + QString::number(doc.DocNom) + QStringLiteral("  от  ") +
         dateText(doc.DocDat);
}

std::vector<TMercuryHub::PrintBlock> TMercuryHub::PrintBlocks(const std::vector<TRecMercuryDocItem>& lines,
                                                              int page) const {
  // Six blocks come back whatever the number of lines, so the template can address them by index;
  // unused ones stay empty.
  std::vector<PrintBlock> blocks(6);
  for (int i = 6 * page; i < 6 * page + 6 && i < int(lines.size()); ++i) {
    const TRecMercuryDocItem& l = lines[size_t(i)];
    // A line without a certificate leaves its block empty and the later lines do not move up.
    if (l.DocGUID.isEmpty()) continue;
    PrintBlock& b = blocks[size_t(i % 6)];
    const QString file = fs::resolveNoCase(fs::joinPath(globals().DirTemp, QrFileName(l.DocGUID)));
    // The picture name is set only when the file was written; otherwise the block carries its text
    // alone.
    if (report::writeQrBmp(report::qrBytes(VetDocumentUrl(l.DocGUID), false), file, 3, 4)) b.picture = file;
    b.text = l.DocGUID + QLatin1Char('\n') + l.TovName + QLatin1Char('\n') + QStringLiteral("Код поставщика ") +
             QString::number(l.LocalCode) + QLatin1Char('\n') + QStringLiteral("Штрих-код ") + l.LocalBarCode +
             QLatin1Char('\n') + QStringLiteral("Дата производства ") + dateText(l.TovProdDat) +
             QStringLiteral("    Срок годности ") + dateText(l.TovExpDat) + QLatin1Char('\n') +
             QStringLiteral("Количество ") + FmtKolZero(10, 3, QStringLiteral("- "), l.Kol) +
             QStringLiteral("     Количество с пересчетом ") + FmtKolZero(10, 3, QStringLiteral("- "), l.Kol * l.TovKf);
  }
  return blocks;
}

}  // namespace lmw::vet
