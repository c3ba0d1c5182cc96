#pragma once
// "Отчет о продажах с днями доставки": the active buyers of a branch (tag 1
// of the client groups) with their forwarder and delivery weekdays.
#include <QString>
#include <QStringList>
#include <vector>

#include "model/exchange/ElemPath.h"

namespace lmw {

class TRepDistr {
 public:
  static QStringList Branches();
  static std::vector<TRecKlDistr> Load(const QString& branch);
  static QStringList Titles();
  static QStringList Cells(const TRecKlDistr& r);
};

}  // namespace lmw
