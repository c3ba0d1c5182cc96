#pragma once
// The rows of the editor of goods names for the accounting export: one goods
// item per code with its export name (table NAME_1C of the database, in
// both storage modes), their order and key text, and the saving of the
// changed rows.
#include <QString>
#include <functional>

namespace lmw {
class TBzElem;
class TStGCollect;
}  // namespace lmw

namespace lmw::exchange {

// The goods-name editors' order: false by name, true by the code (five
// digits at least) and a blank before the name.
bool& NameSortByCode();
QString Name1CKey(const TBzElem& e);
// Equal goods data: 0 (one row kept); otherwise -1 when A's key is not
// greater than B's, else 1, so rows of equal keys all stay.
int Name1CCompare(const TBzElem& a, const TBzElem& b);
// The newest batch of every goods code, each with its export name (cut to
// 250 characters), into rows sorted by Name1CCompare; progress in percent.
void LoadName1CRows(TStGCollect& rows, const std::function<void(int)>& progress = {});
// Every changed row's export name, trimmed, stored under its code; done
// rows counted to progress.
void SaveName1CRows(const TStGCollect& rows, const std::function<void(int, int)>& progress = {});

}  // namespace lmw::exchange
