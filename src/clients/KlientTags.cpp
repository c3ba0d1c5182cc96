// The directory's tags beside the records and its veterinary link list.
#include "base/Globals.h"
#include "clients/ClientStorageImpl.h"
#include "clients/KlientLookups.h"
#include "clients/KlientView.h"
#include "db/DataModSQLite.h"
#include "db/dm/Clients.h"
#include "model/exchange/RecMercuryOst.h"
#include "store/records/RecordsGoods.h"

namespace lmw {

namespace {
// A view of another kind gets an empty text without the storage being asked, so an empty result
// means either no tag or the wrong kind of view. SaveTag1 to SaveTag3 pass through the same gate
// in save, which drops the write silently.
QString tag(int view, int want, int32_t tagNo, int32_t code) {
  if (view != want) return QString();
  return clientStorage().klTag(tagNo, code);
}
void save(int view, int want, int32_t tagNo, int32_t code, const QString& v) {
  if (view == want) clientStorage().saveKlTag(tagNo, code, v);
}
}  // namespace

QString TKlientView::GetTag1(int32_t SelCode) const { return tag(VideoType, 3, 1, SelCode); }
QString TKlientView::GetTag2(int32_t SelCode) const { return tag(VideoType, 3, 2, SelCode); }
// Tag 3 is held as text: only exactly "1" reads as true, so an empty value, "0" and a view of a
// kind other than 2 all give false.
bool TKlientView::GetTag3(int32_t SelCode) const { return tag(VideoType, 2, 3, SelCode) == QLatin1String("1"); }
void TKlientView::SaveTag1(int32_t SelCode, const QString& NewTag) const { save(VideoType, 3, 1, SelCode, NewTag.trimmed()); }
void TKlientView::SaveTag2(int32_t SelCode, const QString& NewTag) const { save(VideoType, 3, 2, SelCode, NewTag.trimmed()); }
void TKlientView::SaveTag3(int32_t SelCode, bool NewTag) const {
  save(VideoType, 2, 3, SelCode, NewTag ? QStringLiteral("1") : QStringLiteral("0"));
}

// Loaded only while the hub is in use, so the colouring asks the list alone.
void TKlientView::LoadMercuryLink() {
  // Emptied before the check, so links loaded earlier do not stay behind once the hub is switched
  // off.
  ListMLink.clear();
  if (MercuryOn()) ListMLink = lmw::LoadMercuryLink();
}

bool TKlientView::TestMercuryLink(int32_t Code) const { return ListMLink.count(Code) > 0; }

TRecMercuryKl TKlientView::MercuryCard(int32_t Code) const { return DataModSQLite().SelectMercuryKl(Code); }

TRecMercuryKl TKlientView::DropMercuryLink(int32_t Code) const {
  DataModSQLite().DeleteMercuryKl(Code);
  // Read again after the delete, so the caller gets what the database holds now.
  return DataModSQLite().SelectMercuryKl(Code);
}

// Marks are only added, never taken away: calls made on rows of different organisations add up.
// The current row is marked too.
void TKlientView::MarkOrg() {
  if (Current < 0 || Current >= static_cast<int>(Rows.size())) return;
  const int32_t org = Rows[size_t(Current)].kl.OrgCode();
  for (TKlElem& e : Rows)
    if (e.kl.OrgCode() == org) e.FSel = true;
}

bool FileClientStorage::keepsTags() const { return false; }
bool SqlClientStorage::keepsTags() const { return true; }
QString FileClientStorage::klTag(int32_t, int32_t) { return QString(); }
QString SqlClientStorage::klTag(int32_t tagNo, int32_t code) { return DataModClients().SelectKlTag(tagNo, code); }
void FileClientStorage::saveKlTag(int32_t, int32_t, const QString&) {}
void SqlClientStorage::saveKlTag(int32_t tagNo, int32_t code, const QString& value) {
  DataModClients().UpdateKlTag(tagNo, code, value);
}
// False leaves the map untouched; the SQL counterpart gives true even when it finds no tags.
bool FileClientStorage::loadKlTagList(std::map<QString, TRecTreeKl>&) { return false; }
bool SqlClientStorage::loadKlTagList(std::map<QString, TRecTreeKl>& L) {
  DataModClients().SelectKlTagList(L);
  return true;
}

}  // namespace lmw
