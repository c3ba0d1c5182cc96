#pragma once
// The serial numbers of one goods item of one document, kept in the SQL
// database: the rules of the window "Серийные номера".
#include <QString>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/goods/RecGlass.h"

namespace lmw {

class TSnEdit {
 public:
  int32_t DocNom = 0;
  TDateTime DocDat = 0;
  QString DocInfo, DocPrim, SKUName;
  int32_t SKUCode = 0;
  QString GTD, Region;
  int32_t Art3 = 0;
  int32_t SelDocID = -1, SelItemsID = -1;
  bool FEdit = false;
  // The list, by ID ascending.
  std::vector<TRecSN> List;

  void SetParam(int32_t NewDocNom, TDateTime NewDocDat, int32_t NewSKUCode, const QString& NewDocInfo,
                const QString& NewDocPrim, const QString& NewSKUName, const QString& NewGTD, const QString& NewRegion,
                int32_t NewArt3, bool FlagEdit);
  // The document and item rows found or made, and the list read.
  void FormShow();
  void LoadList();
  QString LabInfo() const;
  QString LabName() const;
  QString LabRegionGTD() const;
  // "Добавить": a new empty number.
  void AddNum();
  // An edited cell of row i, stored at once (only with FEdit).
  bool SetSN(int i, const QString& sn);
  // Deletes row i (the caller asked).
  void DelNum(int i);
};

}  // namespace lmw
