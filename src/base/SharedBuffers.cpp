/*
 * Keeps three process-wide lists of owned objects, two of them paired with a time. The first two
 * exist only between their Create and Free calls, and their getters return null outside that span;
 * the third is built on first use. Nothing here locks.
 */
#include "base/SharedBuffers.h"

namespace lmw {

namespace {

std::unique_ptr<TOwnedObjectList>& mainList() {
  static std::unique_ptr<TOwnedObjectList> list;
  return list;
}

std::unique_ptr<TOwnedObjectList>& ostSpecList() {
  static std::unique_ptr<TOwnedObjectList> list;
  return list;
}

}  // namespace

TOwnedObjectList* MainFObjList() { return mainList().get(); }
void CreateMainFObjList() {
  // A repeated call keeps the existing list and its rows.
  if (!mainList()) mainList() = std::make_unique<TOwnedObjectList>();
}
void ClearMainFObjList() {
  if (mainList()) mainList()->Clear();
}
void FreeMainFObjList() { mainList().reset(); }

TOwnedObjectList* OstSpecBuf() { return ostSpecList().get(); }
TDateTime& OstSpecBufTime() {
  static TDateTime t = 0;
  return t;
}
void CreateOstSpecBuf() {
  if (!ostSpecList()) ostSpecList() = std::make_unique<TOwnedObjectList>();
}
void ClearOstSpecBuf() {
  if (ostSpecList()) ostSpecList()->Clear();
  // Reset even when no list exists, so the time never outlives the rows.
  OstSpecBufTime() = 0;
}
// Rows still held are freed with the list rather than lost.
void FreeOstSpecBuf() {
  ostSpecList().reset();
  OstSpecBufTime() = 0;
}

TOwnedObjectList& OstSpecPstBuf() {
  static TOwnedObjectList l;
  return l;
}
TDateTime& OstSpecPstBufTime() {
  static TDateTime t = 0;
  return t;
}
void ClearOstSpecPstBuf() {
  OstSpecPstBuf().Clear();
  OstSpecPstBufTime() = 0;
}

}  // namespace lmw
