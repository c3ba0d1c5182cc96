#pragma once
// The trusted persons of the powers of attorney: loaded when the journal
// opens, offered to the editor and the person filters, read for the passport
// lines when printing. Kept in "filedl.dat" of the data folder or in FILEDL.
#include <QList>
#include <QString>
#include <utility>
#include <vector>

#include "model/docs/TrustElem.h"

namespace lmw {

class TTrustedPersons {
 public:
  std::vector<TRecDL> List;  // in the order loaded and added

  // From the store (under its read lock; a missing file is made empty) or
  // from the database.
  void LoadDL();
  // The whole list back: the file rewritten under the write lock, or one
  // upsert per person (persons no longer listed stay in the table).
  void SaveDL();
  // The first person with the code, or none.
  TRecDL* FindDL(int32_t code);
  // The larger of 20000 and the largest code + 1.
  int32_t NewCode() const;
  // "Добавить": a new person, stored only by a later save.
  TRecDL& AddNew();
  // "Сохранить запись": the edits into person i (texts cut to their widths),
  // then the whole list is stored.
  void SaveRec(size_t i, const QString& name, const QString& dname, const QString& pas1, const QString& pas2,
               const QString& pas3, const QString& dopCode);
  // A name typed in the grid: trimmed, cut to 50.
  void SetName(size_t i, const QString& name);
  // Each person's name with the code, in list order.
  QList<std::pair<QString, int32_t>> ListDL() const;
  // The person filters: "(все)" with -10 first, then the names sorted.
  QList<std::pair<QString, int32_t>> FilterItems() const;
};

}  // namespace lmw
