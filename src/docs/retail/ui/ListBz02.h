#pragma once
// "Список товаров": the goods picker of the goods discounts and the
// cash-mode invoice. Closing only hides it: its owner keeps the one window
// and shows it again, with the list already loaded.
#include "goods/ui/lists/FormListBz.h"

namespace lmw {

class TFormListBz02 : public goods::TFormListBz {
 public:
  explicit TFormListBz02(QWidget* parent = nullptr);
};

// The owner's picker, made on the first call (a child of the owner, so
// freed with it) and shown modally; the dialog result.
int ShowListBz02(QWidget* owner);

}  // namespace lmw
