#pragma once
// Two program-wide object lists: MainFObjList, objects the main window keeps
// for the whole run, and OstSpecBuf, the rows the special stock report keeps
// between its runs with the time they were filled. The main window creates
// both when it is created and clears and frees them when it closes.
#include <memory>
#include <vector>

#include "base/dates/DateTime.h"

namespace lmw {

// What the lists own: any object with a virtual destructor (the row classes
// of the reports derive from it).
class TListObject {
 public:
  virtual ~TListObject() = default;
};

// A list that frees its objects; empty entries are allowed and skipped.
class TOwnedObjectList {
 public:
  void Add(std::unique_ptr<TListObject> obj) { items_.push_back(std::move(obj)); }
  int Count() const { return static_cast<int>(items_.size()); }
  TListObject* Items(int i) const { return items_[static_cast<size_t>(i)].get(); }
  void Clear() { items_.clear(); }

 private:
  std::vector<std::unique_ptr<TListObject>> items_;
};

// nullptr before the list is created and after it is freed.
TOwnedObjectList* MainFObjList();
void CreateMainFObjList();
void ClearMainFObjList();  // frees every object, keeps the list for reuse
void FreeMainFObjList();   // frees the list itself

TOwnedObjectList* OstSpecBuf();
// When OstSpecBuf was filled; 0 while it is empty.
TDateTime& OstSpecBufTime();
void CreateOstSpecBuf();
void ClearOstSpecBuf();  // frees every row and sets the time to 0
void FreeOstSpecBuf();   // frees the list and sets the time to 0

// The rows the supplier stock report keeps between runs, and when it filled
// them (0 = empty). The list exists for the whole run.
TOwnedObjectList& OstSpecPstBuf();
TDateTime& OstSpecPstBufTime();
void ClearOstSpecPstBuf();  // frees every row so the report builds them anew

}  // namespace lmw
