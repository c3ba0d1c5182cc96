#pragma once
// "Формирование маршрутных листов" without a map: the shared forming
// window with a weight column and, for one customer, the document-type
// filter and the address column.
#include "logistics/ui/routes/FormGMLBase.h"

namespace lmw {

class TFormGML2017 : public TFormGMLBase {
 public:
  explicit TFormGML2017(QWidget* parent = nullptr);
};

}  // namespace lmw
