#pragma once
// The steps of selling what is made by recipe, each done through its window.
#include <QString>

namespace lmw::shell {
class TMainF;
}

namespace lmw::test {

class Walk;

// Настройка › configuration (2): "Расходные накладные по калькуляции"
// switched on for the next start.
void SwitchOnFood(Walk& walk, shell::TMainF& m);
// Документы › Производственные нормы: a new saved norm of the product made
// of the quantity of the material per unit.
void FoodNorm(Walk& walk, shell::TMainF& m, const QString& product, const QString& material, const QString& qty);
// Справочники › Список готовой продукции: the product added from the goods
// picker at its accounting price, saved.
void FoodListAdd(Walk& walk, shell::TMainF& m, const QString& product);
// Документы › Расходные накладные по калькуляции: a new invoice of one
// product from the finished products picker, saved, written off and its
// standard view printed to the PDF file. Gives the PDF's text.
QString RecipeInvoice(Walk& walk, shell::TMainF& m, const QString& product, const QString& pdf);

}  // namespace lmw::test
