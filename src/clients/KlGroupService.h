#pragma once
// The directory's service commands over many client records at once: one
// value of the selected client set on every client of its group, a group
// copied with its clients, a sub-group of the client tree lifted to a real
// group, unused clients moved to the group of deleted clients, and the
// additional information of clients updated from a text file. In file mode
// each works on "klient.dat" under the store's write lock, held for the
// whole command and released on every way out.
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace lmw {

enum class KlServiceResult {
  Nothing,  // refused, cancelled or nothing to do: the window stays as it is
  Done,     // message 90 shown
};

enum class KlGroupField { Manager, Rights, ContractDate, Channel };

// "Установить ... на всех клиентах": the field of client SelCode written into
// every client of Listed (the clients of the open group), after the warning
// question.
KlServiceResult SetFieldOnAllClients(KlGroupField field, int32_t selCode, const std::vector<int32_t>& listed);

// "Копировать группу клиентов": a copy of group GrCode named with " (копия)"
// in the first free group slot and a copy of each of its clients appended.
// StopAutoRefresh is called once the operator agreed. Message 233 and
// nothing written when no group slot is free.
KlServiceResult CopyKlGroup(int32_t grCode, const std::function<void()>& stopAutoRefresh);
// "Переместить группу клиентов на верхний уровень": client Code, a parent in
// the client tree, copied into the first free group slot, its clients moved
// under the new group.
KlServiceResult MoveKlGroupTop(int32_t code, const std::function<void()>& stopAutoRefresh);
// "Удалить неиспользуемых клиентов": clients of group OpenGroup that no
// initial balance, posted receipt, revaluation act or invoice and no money
// operation names go to the group of deleted clients.
KlServiceResult DelNilKlients(int32_t openGroup);
// The lines "code;text" of a text file: codes above 1000 with a text are
// kept (the text cut to 100 characters).
std::vector<std::pair<int32_t, QString>> ReadPrim3Lines(const QString& path);
// "Обновление  из текстового файла": the kept lines of Path set "Доп.информ."
// of their clients (codes beyond the file skipped).
KlServiceResult SetPrim3OfText(const QString& path);

}  // namespace lmw
