/*
 * Binds an act editor's calls to the shared flow of TDocKind and to its traits K. Find, Save,
 * Accept and the two clicks hand over to the base's template members, while WriteFile goes
 * straight to the kind's storage and is what writeHere calls once the header is marked.
 * GuardRewrite installs the saveDialog that SaveDocument asks when the number is already stored.
 */
#pragma once
// The members of TDocAct; included by the act's posting .cpp after its
// traits, which names the instantiation once (template class TDocAct<D, K>;).
#include "base/Globals.h"
#include "common/StGCollect.h"
#include "docs/kind/DocAct.h"
#include "docs/kind/DocKindPost.h"
#include "model/journals/OperList.h"

namespace lmw {

template <class D, class K>
void TDocAct<D, K>::Find(uint8_t FindKod, int32_t FNum) {
  if (this->findStored(FindKod, FNum)) K::afterFind(static_cast<D&>(*this));
}

template <class D, class K>
void TDocAct<D, K>::WriteFile() {
  K::storage().Write(static_cast<D&>(*this));
}

template <class D, class K>
void TDocAct<D, K>::WriteHere() {
  this->writeHere();
}

template <class D, class K>
void TDocAct<D, K>::WriteNextFree(int32_t start) {
  this->writeNextFree(start, true);
}

template <class D, class K>
void TDocAct<D, K>::Save() {
  this->SaveDocument();
}

template <class D, class K>
void TDocAct<D, K>::Accept() {
  this->AcceptDocument();
}

template <class D, class K>
void TDocAct<D, K>::SaveClick() {
  this->SaveClickDocument();
}

template <class D, class K>
void TDocAct<D, K>::WorkClick() {
  this->WorkClickDocument();
}

template <class D, class K>
bool TDocAct<D, K>::ProvDocOn() {
  return K::head(static_cast<D&>(*this)).f1();
}

template <class D, class K>
bool TDocAct<D, K>::SaveDocOn() {
  return K::head(static_cast<D&>(*this)).f2();
}

template <class D, class K>
int32_t TDocAct<D, K>::GetDCode() {
  return K::kDCode;
}

template <class D, class K>
int32_t TDocAct<D, K>::GetHelpIndex() {
  return K::kHelpIndex;
}

// Each step can only lower rewrite: when it comes in true, FlagVideoS is on and the right is
// absent, chooseSave gets false and refuse is not asked at all. An empty refuse lowers nothing.
template <class D, class K>
void TDocAct<D, K>::GuardRewrite(int right, std::function<bool()> refuse) {
  saveDialog = [this, right, refuse](bool rewrite) {
    if (globals().FlagVideoS && !operList().IsDopRight(right, false)) rewrite = false;
    if (rewrite && refuse && refuse()) rewrite = false;
    return chooseSave ? chooseSave(rewrite) : 2;
  };
}

// The lines are freed before the test, so a false return still leaves the document without lines;
// only the goods list and h are then as they were.
template <class D, class K>
bool TDocAct<D, K>::ClearForNew(bool onlyLoaded) {
  this->StGBody().FreeAll();
  if (onlyLoaded && this->StGBaza().Count() == 0) return false;
  this->StGBaza().FreeAll();
  this->h = -1;
  return true;
}

template <class D, class K>
void TDocAct<D, K>::RefreshAll() {
  this->ZagRefresh();
  this->StGBody().GridRefresh();
  this->StGBaza().GridRefresh();
}

template <class D, class K>
void TDocAct<D, K>::LoadParamFor(int32_t account, int32_t second) {
  this->h = account;
  this->h2 = second;
  this->SelSek = 0;
  this->Filter = this->FlagOst = this->FlagMP = this->FlagNul = this->FlagMin = false;
  this->SelPrcName.clear();
}

}  // namespace lmw
