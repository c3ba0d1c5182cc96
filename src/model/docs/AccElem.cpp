/*
 * Fills money operations for the journals and opening-balance rows for the editor's list. A
 * balance row built from a whole TInitOst keeps that record, while the other factories end in Row,
 * which sets just the code and leaves the rest of Rec at its defaults. The list has no row-type
 * field, so Gr and the text around the name tell clients, accounts and groups apart.
 */
#include "model/docs/AccElem.h"

#include "base/Dates.h"
#include "model/clients/KlientLookup.h"

namespace lmw {

namespace {
const QString kIndent = QStringLiteral("     ");
}

TAccElem TAccElem::CreateNew(const TAccountRec& b, int32_t RA) {
  TAccElem e;
  e.bl = b;
  e.RAccess = RA;
  // The record numbers organisations from 0.
  e.NOrg = DocOrgName(b.org_code()).left(40);
  e.Dat = EncodeDateSafe(b.d(), b.m(), b.g());
  return e;
}

bool TAccElem::FlagAvans() const { return bl.Coment2().contains(QStringLiteral("*AV*"), Qt::CaseSensitive); }
bool TAccElem::FlagOk() const { return bl.Coment2().contains(QStringLiteral("*Ok*"), Qt::CaseSensitive); }
// Works the date out from bl anew, while Dat and NOrg are copies taken in CreateNew and stay as
// they were when bl changes later.
TDateTime TAccElem::GetDat() const { return EncodeDateSafe(bl.d(), bl.m(), bl.g()); }

TInitOstElem TInitOstElem::Row(int32_t kod, int32_t gr, const QString& name) {
  TInitOstElem e;
  e.Rec.setKod(kod);
  e.Gr = gr;
  e.Name = name.left(255);
  return e;
}

TInitOstElem TInitOstElem::CreateNew(const TInitOst& NewRec, const QString& NewName) {
  TInitOstElem e;
  e.Rec = NewRec;
  const KlientSource* src = klientSource();
  // Without a client source the group becomes -1, the same value account rows carry.
  e.Gr = src ? src->GrupKl(NewRec.Kod()) : -1;
  e.Name = NewName.left(255);
  return e;
}

TInitOstElem TInitOstElem::CreateNewKl(int32_t CodeKl, int32_t GroupKl, const QString& NameKl) {
  return Row(CodeKl, GroupKl, kIndent + NameKl);
}
TInitOstElem TInitOstElem::CreateNewSh(int32_t CodeKl, const QString& NameKl) {
  return Row(CodeKl, -1, kIndent + NameKl);
}
TInitOstElem TInitOstElem::CreateNewGr(int32_t CodeKl, const QString& NameKl) {
  return Row(CodeKl, CodeKl, QStringLiteral("<< ") + NameKl + QStringLiteral(" >>"));
}
TInitOstElem TInitOstElem::CreateNewGrSh() { return Row(-1, -1, QStringLiteral("<< Учетные счета >>")); }
TInitOstElem TInitOstElem::CreateNewElem(int32_t Kod) { return Row(Kod, 0, QStringLiteral(" ")); }

TInitOstElem TInitOstElem::CreateNewKl(const Pk& KlRec) { return CreateNewKl(KlRec, KlRec.kod()); }
TInitOstElem TInitOstElem::CreateNewKl(const Pk& KlRec, int32_t CodeKl) {
  // The indent takes 5 of the 105 characters, which leaves 100 for the name.
  return Row(CodeKl, KlRec.GrKod(), (kIndent + KlRec.name()).left(105));
}
TInitOstElem TInitOstElem::CreateNewSh(const Pk& KlRec) {
  return Row(KlRec.kod(), -1, (kIndent + KlRec.name()).left(105));
}
TInitOstElem TInitOstElem::CreateNewGr(const Pk& KlRec) {
  // Cutting to 103 before the closing mark is added keeps " >>" whatever the name's length: 3 +
  // 100 + 3 gives at most 106.
  return Row(KlRec.kod(), KlRec.kod(), (QStringLiteral("<< ") + KlRec.name()).left(103) + QStringLiteral(" >>"));
}

}  // namespace lmw
